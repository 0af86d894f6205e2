# Flags shared by every target of the project.

# The image is bit-exact: no FMA contraction anywhere, never -ffast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

option(TESSARON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TESSARON_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors in our own code (not in third-party headers).
function(tessaron_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                           -Woverloaded-virtual -Werror)
endfunction()
