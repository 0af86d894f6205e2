# Run by cpack on the package's staged files (CPACK_PRE_BUILD_SCRIPTS): takes the compilers'
# .comment and .note sections out of the programs, as Debian's own packages have them.
foreach(program IN LISTS CPACK_TESSARON_PROGRAMS)
    file(GLOB_RECURSE staged LIST_DIRECTORIES false
         "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${program}")
    foreach(file IN LISTS staged)
        execute_process(COMMAND "${CPACK_TESSARON_STRIP}" --remove-section=.comment
                                --remove-section=.note --strip-unneeded "${file}"
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${file} could not be stripped.")
        endif()
    endforeach()
endforeach()
