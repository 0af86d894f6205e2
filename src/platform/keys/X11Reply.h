#pragma once

#include <cstdlib>
#include <memory>

namespace platform {

// xcb hands out its replies, errors and lists in memory the caller frees with free().
struct X11FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, X11FreeDeleter>;

}  // namespace platform
