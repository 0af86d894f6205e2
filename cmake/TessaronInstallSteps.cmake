# Steps the installation script runs (see TessaronInstall.cmake). DESTDIR, when set, is a
# package's staging folder: its files are the package's, so nothing is recorded or refreshed.
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/TessaronDesktopCaches.cmake")

# Where the prefix's files land.
function(tessaron_staged_prefix out)
    get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    set(${out} "$ENV{DESTDIR}${prefix}" PARENT_SCOPE)
endfunction()

# Notes the folders that are already there under each root and on the way to it, up to the
# first that was there (the prefix itself may be new).
function(tessaron_note_folders roots)
    tessaron_staged_prefix(prefix)
    set(existing "/")
    foreach(root IN LISTS roots)
        set(folder "${prefix}/${root}")
        while(NOT IS_DIRECTORY "${folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
        list(APPEND existing "${folder}")
        if(IS_DIRECTORY "${prefix}/${root}")
            file(GLOB_RECURSE below LIST_DIRECTORIES true "${prefix}/${root}/*")
            list(APPEND existing ${below})
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY TESSARON_EXISTING_FOLDERS "${existing}")
endfunction()

# Installs the desktop entry named entry_name that starts the installed program. A macro, so that
# the entry joins the installation's list of files. Each prefix has its own work folder, so that
# installs into several prefixes may run at once.
macro(tessaron_install_desktop_entry tool work entry_name program applications)
    get_filename_component(tessaron_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    string(MD5 tessaron_work "$ENV{DESTDIR}${tessaron_prefix}")
    set(tessaron_entry "${work}/${tessaron_work}/${entry_name}")
    execute_process(COMMAND "${tool}" entry "${tessaron_prefix}/${program}" "${tessaron_entry}"
                    RESULT_VARIABLE tessaron_failed)
    if(tessaron_failed)
        message(FATAL_ERROR "The desktop entry could not be written.")
    endif()
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${applications}" TYPE FILE
         FILES "${tessaron_entry}")
endmacro()

# The desktop's caches of the prefix, so that its menu and file types know the program at once.
# An icon cache is only brought up to date: where there is none, the icons are read as they are.
function(tessaron_refresh_desktop_caches data)
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
        return()
    endif()
    tessaron_staged_prefix(prefix)
    tessaron_update_desktop_caches("${prefix}/${data}")
endfunction()

# Adds the data folder, the files installed and the folders this install made to the record
# in the data folder, which the record itself joins.
function(tessaron_record_installation data)
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
        return()
    endif()
    tessaron_staged_prefix(prefix)
    set(record "${prefix}/${data}/tessaron/install_record.txt")
    get_property(existing GLOBAL PROPERTY TESSARON_EXISTING_FOLDERS)
    set(lines)
    if(EXISTS "${record}")
        file(STRINGS "${record}" lines)
    endif()
    list(APPEND lines "data ${prefix}/${data}" "file ${record}")
    # update-mime-database makes the MIME database beside the package.
    if(NOT "${prefix}/${data}/mime" IN_LIST existing)
        list(APPEND lines "folder ${prefix}/${data}/mime")
    endif()
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        list(APPEND lines "file ${file}")
        get_filename_component(folder "${file}" DIRECTORY)
        while(NOT folder IN_LIST existing)
            list(APPEND lines "folder ${folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES lines)
    list(JOIN lines "\n" text)
    file(WRITE "${record}" "${text}\n")
endfunction()
