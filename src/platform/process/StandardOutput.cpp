/*
 * Flushes the standard output and turns a failed stream into exit status 1; errno is cleared first
 * so that an older error is not reported as the reason.
 */
#include "StandardOutput.h"

#include <cerrno>
#include <iostream>
#include <system_error>

namespace platform {

int StandardOutputStatus(const std::string& program) {
    errno = 0;
    if (std::cout.flush()) {
        return 0;
    }
    const int error = errno;
    std::cerr << program << ": cannot write to standard output"
              << (error != 0 ? ": " + std::generic_category().message(error) : "") << '\n';
    return 1;
}

}  // namespace platform
