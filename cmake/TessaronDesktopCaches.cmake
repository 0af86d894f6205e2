# The desktop's caches under a data folder (PREFIX/share): the MIME database, the desktop
# entries' MIME cache, and the icon cache where there is one.
function(tessaron_update_mime_database data)
    find_program(update_mime update-mime-database)
    if(update_mime AND IS_DIRECTORY "${data}/mime/packages")
        execute_process(COMMAND "${update_mime}" "${data}/mime")
    endif()
endfunction()

function(tessaron_update_desktop_database data)
    find_program(update_desktop update-desktop-database)
    if(update_desktop AND IS_DIRECTORY "${data}/applications")
        execute_process(COMMAND "${update_desktop}" "${data}/applications")
    endif()
endfunction()

# Where there is no icon cache the icons are read as they are, so none is made.
function(tessaron_update_icon_cache data)
    find_program(update_icons gtk-update-icon-cache)
    if(update_icons AND EXISTS "${data}/icons/hicolor/icon-theme.cache")
        execute_process(COMMAND "${update_icons}" -q -t -f "${data}/icons/hicolor")
    endif()
endfunction()

function(tessaron_update_desktop_caches data)
    tessaron_update_mime_database("${data}")
    tessaron_update_desktop_database("${data}")
    tessaron_update_icon_cache("${data}")
endfunction()
