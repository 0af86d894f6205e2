#pragma once

#include <string>

namespace platform {

// The start of every temporary file name of this program's: a dot and the executable's name,
// cut short so that a target near the length limit still saves, then a dash. The rest is
// "PID-COUNTER-RANDOM".
std::string TemporaryPrefix();

// Removes from the folder the user's own temporaries of this program whose process is gone, as
// a save that was killed leaves them.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace platform
