# Installation under CMAKE_INSTALL_PREFIX (/usr/local unless told otherwise; ~/.local for one
# user): the program and the command-line renderer in bin, the help pages in share/tessaron, the
# icons in the desktop's icon theme.
include(GNUInstallDirs)

install(TARGETS tessaron tessaron-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
