# Installation under CMAKE_INSTALL_PREFIX (/usr/local unless told otherwise; ~/.local for one
# user; /usr in the Debian package): the program and the command-line renderer, the help pages,
# the desktop entry, the MIME package, the AppStream metainfo, the manual pages and the icons.
# Every install adds what it put in place to PREFIX/share/tessaron/install_record.txt, which
# cmake/TessaronUninstall.cmake reads to take away what all installs there put in place.
include(GNUInstallDirs)

set(TESSARON_APP_ID com.orvanta.Tessaron)
set(desktop_data ${CMAKE_BINARY_DIR}/desktop-data)

# The icons in every theme size and the MIME package, written by the program's own code; the
# manual pages compressed.
add_custom_command(
    OUTPUT ${desktop_data}/icons.stamp ${desktop_data}/${TESSARON_APP_ID}.xml
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${desktop_data}/icons
    COMMAND tessaron-desktop-files icons ${desktop_data}/icons
    COMMAND tessaron-desktop-files mime ${desktop_data}/${TESSARON_APP_ID}.xml
    COMMAND ${CMAKE_COMMAND} -E touch ${desktop_data}/icons.stamp
    DEPENDS tessaron-desktop-files
    VERBATIM)
# Compresses source into output as Debian's tools do: at most, without a name or a time.
function(tessaron_gzip source output)
    get_filename_component(folder "${output}" DIRECTORY)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${source} ${output}
        DEPENDS ${source}
        VERBATIM)
endfunction()
set(manual_pages)
foreach(page tessaron tessaron-render)
    tessaron_gzip(${CMAKE_SOURCE_DIR}/res/man/${page}.1 ${desktop_data}/man/${page}.1.gz)
    list(APPEND manual_pages ${desktop_data}/man/${page}.1.gz)
endforeach()
# The package's history, which Debian keeps beside its copyright notice.
set(changelog ${desktop_data}/doc/changelog.gz)
tessaron_gzip(${CMAKE_SOURCE_DIR}/res/package/changelog ${changelog})
add_custom_target(tessaron-desktop-data ALL
    DEPENDS ${desktop_data}/icons.stamp ${desktop_data}/${TESSARON_APP_ID}.xml ${manual_pages}
            ${changelog})

set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/tessaron)
# First the folders that are there already, so that uninstalling removes only those it made.
set(install_roots ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/tessaron
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/mime
    ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man1
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor ${doc_folder})
install(CODE "include(\"${CMAKE_SOURCE_DIR}/cmake/TessaronInstallSteps.cmake\")
tessaron_note_folders(\"${install_roots}\")")

install(TARGETS tessaron tessaron-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res/help DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaron)
install(DIRECTORY ${desktop_data}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${desktop_data}/${TESSARON_APP_ID}.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/res/${TESSARON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/res/package/copyright ${changelog} DESTINATION ${doc_folder})
# The entry names the installed program, so it is written once the prefix is known.
install(CODE "tessaron_install_desktop_entry(\"$<TARGET_FILE:tessaron-desktop-files>\"
    \"${desktop_data}/entry\" \"${TESSARON_APP_ID}.desktop\" \"${CMAKE_INSTALL_BINDIR}/tessaron\"
    \"${CMAKE_INSTALL_DATADIR}/applications\")
tessaron_refresh_desktop_caches(\"${CMAKE_INSTALL_DATADIR}\")
tessaron_record_installation(\"${CMAKE_INSTALL_DATADIR}\")")

# The Debian package (`make deb`, which configures with CMAKE_INSTALL_PREFIX=/usr and runs
# cpack): the files above as installed under the prefix, staged with DESTDIR; dpkg-shlibdeps
# finds the libraries the binaries need, and Qt's platform plugins, which Qt loads at run time,
# are named by hand. The desktop's caches are rebuilt by dpkg's triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaron)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvanta)
set(CPACK_PACKAGE_CONTACT "Orvanta <support@orvanta.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explore the Mandelbrot set")
set(CPACK_PACKAGE_DESCRIPTION "Tessaron shows a square image of a region of the Mandelbrot set,
coloured by escape time. Drag a square over it and zoom in; zoom out again
step by step. Documents keep the regions visited; tessaron-render writes
them as images.")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orvanta.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Help and the web site open in the user's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
# Stripped further as Debian strips: without the compilers' notes, which only say who built it.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/TessaronPackageStrip.cmake)
set(CPACK_TESSARON_PROGRAMS ${CMAKE_INSTALL_BINDIR}/tessaron ${CMAKE_INSTALL_BINDIR}/tessaron-render)
set(CPACK_TESSARON_STRIP ${CMAKE_STRIP})
include(CPack)
