# Runs the include check on a small tree (include-directions/src) and fails unless it rejects
# exactly the includes against the directions, and the folder that has none.
execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/include-directions/src
            -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/IncludeDirections.cmake
    RESULT_VARIABLE result
    ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with forbidden includes")
endif()
foreach(expected "model/UsesTheWindow.h includes app/MainFrame.h"
                 "model/UsesTheWindow.h includes platform/windows/WaitCursor.h"
                 "gadgets/Gadget.h: the folder gadgets has no directions")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The check did not say \"${expected}\":\n${output}")
    endif()
endforeach()
foreach(allowed "UsesTheSettings.h" "platform/drawing/Bitmap.h")
    string(FIND "${output}" "${allowed}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "The check rejected an allowed include (${allowed}):\n${output}")
    endif()
endforeach()
