# Which folders of src each folder may include, and the check that holds every file to them:
#   cmake -DSOURCE_DIR=src -P cmake/IncludeDirections.cmake
# fails, naming each include that goes against them. The build runs it (the target
# include_directions), so a forbidden include fails the build. A folder may always include its
# own files; "platform/*" stands for every folder of the layer.

set(uses_app model render view platform/* app/render-cli)
set(uses_app/desktop-files app platform/*)
set(uses_app/render-cli app model render platform/*)
set(uses_view model render view platform/*)
set(uses_render model platform/drawing platform/keys platform/process)
set(uses_model platform/commands platform/document platform/drawing platform/settings)

# The user's folders (platform/process) hold the registration and the settings file.
set(uses_platform/desktop platform/document platform/files platform/process)
# The Save As dialog names the file a save writes.
set(uses_platform/dialogs platform/files)
set(uses_platform/document platform/dialogs platform/files platform/settings)
set(uses_platform/export platform/drawing platform/files)
set(uses_platform/printing platform/dialogs platform/drawing)
# A launch's window activation holds its X11 replies as the keys do.
set(uses_platform/windows platform/keys)
set(uses_platform/settings platform/process)
# These use no other folder.
foreach(service commands drawing files help keys process requests)
    set(uses_platform/${service} "")
endforeach()

# Whether the folder may include what lies in the folder used.
function(may_use folder used result)
    set(allowed FALSE)
    if(used STREQUAL folder OR used STREQUAL "")
        set(allowed TRUE)
    endif()
    foreach(pattern IN LISTS uses_${folder})
        string(REGEX REPLACE "\\*$" "[^/]+" expression "${pattern}")
        if(used MATCHES "^${expression}$")
            set(allowed TRUE)
        endif()
    endforeach()
    set(${result} ${allowed} PARENT_SCOPE)
endfunction()

# Appends to the list named by out each include of the file that its folder may not use.
function(check_file path out)
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${path})
    get_filename_component(folder ${relative} DIRECTORY)
    if(NOT DEFINED uses_${folder})
        set(${out} ${${out}} "${relative}: the folder ${folder} has no directions" PARENT_SCOPE)
        return()
    endif()
    set(found ${${out}})
    file(STRINGS ${path} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
        get_filename_component(used "${included}" DIRECTORY)
        may_use(${folder} "${used}" allowed)
        if(NOT allowed)
            list(APPEND found "${relative} includes ${included}")
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "SOURCE_DIR must name the source folder")
endif()
file(GLOB_RECURSE sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(problems)
foreach(path IN LISTS sources)
    check_file(${path} problems)
endforeach()
if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Includes against the directions in cmake/IncludeDirections.cmake:\n"
                        "  ${text}")
endif()
