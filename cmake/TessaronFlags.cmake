# Flags shared by every target of the project.

# The image is bit-exact: no FMA contraction anywhere, never -ffast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

option(TESSARON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TESSARON_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Hardened binaries, as a distribution builds them: position-independent executables, a
# read-only relocation table bound at start-up, a guarded stack and, where the code is optimised
# (glibc checks nothing without it) and no sanitizer replaces them, checked string and memory
# functions.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong)
add_link_options(-Wl,-z,relro -Wl,-z,now)
if(NOT TESSARON_SANITIZE AND NOT TESSARON_FUZZ)
    add_compile_options(
        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

# Warnings are errors in our own code (not in third-party headers).
function(tessaron_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                           -Woverloaded-virtual -Werror)
endfunction()
