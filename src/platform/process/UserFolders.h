#pragma once

#include <string>
#include <string_view>

namespace platform {

// The user's home: $HOME when it is an absolute path, else the password database's entry for
// the user, else empty (no home to write in).
std::string UserHome();

// A folder the environment variable names when it holds an absolute path, else underHome
// below the user's home; empty when there is no home.
std::string UserFolder(const char* variable, std::string_view underHome);

}  // namespace platform
