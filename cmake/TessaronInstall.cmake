# Installation under CMAKE_INSTALL_PREFIX (/usr/local unless told otherwise; ~/.local for one
# user): the program and the command-line renderer in bin, the help pages in share/tessaron, the
# icons in the desktop's icon theme.
include(GNUInstallDirs)

install(TARGETS tessaron tessaron-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res/help DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaron)
foreach(size 16 32)
    set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size})
    install(FILES ${CMAKE_SOURCE_DIR}/res/icons/tessaron-${size}.xpm DESTINATION ${theme}/apps
            RENAME com.orvanta.Tessaron.xpm)
    install(FILES ${CMAKE_SOURCE_DIR}/res/icons/document-${size}.xpm
            DESTINATION ${theme}/mimetypes RENAME application-x-tessaron.xpm)
endforeach()
