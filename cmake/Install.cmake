# Installing tessaran as a desktop program (cmake --install, cpack -G DEB):
# the programs, the desktop entry and the .syx file type, the icon in the
# hicolor theme, the AppStream metadata and the man page. Everything the
# program uses at run time is built in; nothing here is read from the source
# tree by the installed program.
include(GNUInstallDirs)

set(TESSARAN_APP_ID "invalid.tessaran.tessaran")
set(dist ${CMAKE_SOURCE_DIR}/dist)
set(generated ${CMAKE_BINARY_DIR}/dist)

if(TARGET tessaran)
  install(TARGETS tessaran RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET tessaran-sim)
  install(TARGETS tessaran-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${dist}/tessaran.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/tessaran-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME tessaran.xml)

foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/src/resources/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tessaran.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/src/resources/icons/tessaran.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(${dist}/tessaran.metainfo.xml.in ${generated}/${TESSARAN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${TESSARAN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page and the change log go in compressed, as Debian wants them
# (man reads either); -n keeps the time stamp out, so the files are the same
# from build to build.
find_program(GZIP gzip REQUIRED)
function(tessaran_gzipped in out)
  configure_file(${in} ${generated}/${out} @ONLY)
  add_custom_command(OUTPUT ${generated}/${out}.gz
                     COMMAND ${GZIP} -9nkf ${generated}/${out}
                     DEPENDS ${generated}/${out} VERBATIM)
endfunction()
tessaran_gzipped(${dist}/tessaran.1.in tessaran.1)
tessaran_gzipped(${dist}/tessaran-sim.1.in tessaran-sim.1)
tessaran_gzipped(${dist}/changelog.in changelog)
add_custom_target(tessaran_dist ALL DEPENDS ${generated}/tessaran.1.gz ${generated}/tessaran-sim.1.gz
                                            ${generated}/changelog.gz)
install(FILES ${generated}/tessaran.1.gz ${generated}/tessaran-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dist}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---------------------------------------------------------------------------
# The Debian package. Its dependencies are computed by dpkg-shlibdeps from
# the libraries the programs link.
set(CPACK_PACKAGE_NAME tessaran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the tessaran developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "editor and librarian for E-mu Proteus 2000 family synthesizers")
set(CPACK_PACKAGE_DESCRIPTION
    "tessaran talks to one synthesizer of the E-mu Proteus 2000 family at a time
over MIDI System Exclusive: it identifies the device and its sound ROMs,
caches the names of its programs, instruments, multisetups, arpeggiator
patterns and riffs, edits programs in the device's edit buffer, and stores,
copies, exports and imports them. tessaran-sim, a simulated synthesizer on
MIDI ports of its own, lets the editor be tried without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "tessaran developers <${TESSARAN_SUPPORT_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSARAN_MANUAL_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
