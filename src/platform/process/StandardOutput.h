#pragma once

#include <string>

namespace platform {

// The exit status of a run whose result is the text it wrote to the standard output: 0 once
// all of it is written, else 1, with the reason on the standard error after the program's name
// (a full disk, say).
int StandardOutputStatus(const std::string& program);

}  // namespace platform
