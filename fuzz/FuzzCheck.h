#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run as a crash does, so that libFuzzer keeps the input.
#define FUZZ_REQUIRE(condition)                                                          \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "broken invariant: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
    } while (false)
