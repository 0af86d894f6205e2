#pragma once

#include <string>

namespace platform {

// The file a save to path writes: the end of its chain of symbolic links, also one that does
// not exist yet, not a link itself. error is the system's error number when a link may not be
// followed (EACCES for another user's link in a shared sticky folder), else 0.
std::string SaveTarget(const std::string& path, int& error);

}  // namespace platform
