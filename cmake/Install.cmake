# What `cmake --install` puts where, and the Debian package built from it.

install(TARGETS kalkulyator kalkulyator-keys RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(resources ${PROJECT_SOURCE_DIR}/resources)
install(FILES ${resources}/desktop/${KALKULYATOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${resources}/desktop/${KALKULYATOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${resources}/icons/kalkulyator.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KALKULYATOR_APP_ID}.svg)
install(DIRECTORY ${resources}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/docs/kalkulyator.1 ${PROJECT_SOURCE_DIR}/docs/kalkulyator-keys.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME kalkulyator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kalkulyator developers")
set(CPACK_PACKAGE_CONTACT "Kalkulyator developers <kalkulyator@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop calculator with a Russian interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Kalkulyator is a small, exact desktop calculator: a one-line display, a\n"
    "sixteen-key keypad and a gear menu, in a purple theme. It also brings\n"
    "kalkulyator-keys, the same calculator on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Library dependencies come from dpkg-shlibdeps. The window also needs Qt's
# platform plugin, which no library links to: depend on whatever package
# ships the one this build was made with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(xcb_plugin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqxcb.so)
if(EXISTS ${xcb_plugin})
  execute_process(COMMAND dpkg-query -S ${xcb_plugin} OUTPUT_VARIABLE plugin_owner ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE ":.*" "" plugin_package "${plugin_owner}")
  if(plugin_package)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${plugin_package})
  endif()
endif()
include(CPack)
