# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the two Debian packages built from it:
# kalkulyator (the window, component "window") and kalkulyator-keys (the
# command-line tool, component "keys", which needs only QtCore).

# The packages' maintainer. Set it to a real address for a package that is
# handed to others: cmake -DKALKULYATOR_MAINTAINER="Name <address>". The
# default is the Debian tools' own convention (DEBFULLNAME and DEBEMAIL, as
# dch reads them); without those it is a local address that lintian reports
# as bogus-mail-host, so an unset maintainer never goes unnoticed.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(maintainer_default "Kalkulyator developers <$ENV{DEBEMAIL}>")
  endif()
else()
  set(maintainer_default "Kalkulyator developers <kalkulyator@localhost>")
endif()
set(KALKULYATOR_MAINTAINER "${maintainer_default}" CACHE STRING "Maintainer of the Debian packages: Name <address>")

install(TARGETS kalkulyator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
install(TARGETS kalkulyator-keys RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT keys)

set(resources ${PROJECT_SOURCE_DIR}/resources)
install(FILES ${resources}/desktop/${KALKULYATOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES ${resources}/desktop/${KALKULYATOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
install(FILES ${resources}/icons/kalkulyator.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KALKULYATOR_APP_ID}.svg COMPONENT window)
install(DIRECTORY ${resources}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        COMPONENT window)

# Man pages and the Debian changelog are installed compressed, as Debian
# does: gzip -9, without a time stamp, so that builds are reproducible.
set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
set(KALKULYATOR_DEB_PACKAGE kalkulyator)
configure_file(cmake/debian/changelog.in ${packaging_dir}/changelog @ONLY)
set(compressed)
foreach(source IN ITEMS ${PROJECT_SOURCE_DIR}/docs/kalkulyator.1 ${PROJECT_SOURCE_DIR}/docs/kalkulyator-keys.1
                        ${packaging_dir}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${packaging_dir}/gz/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${packaging_dir}/gz/${name}
                     COMMAND gzip -9 -n -f ${packaging_dir}/gz/${name}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed ${packaging_dir}/gz/${name}.gz)
endforeach()
add_custom_target(kalkulyator_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${packaging_dir}/gz/kalkulyator.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT window)
install(FILES ${packaging_dir}/gz/kalkulyator-keys.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT keys)
foreach(component_package IN ITEMS window:kalkulyator keys:kalkulyator-keys)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${packaging_dir}/gz/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# A stripped install (cpack, cmake --install --strip) drops the sections
# Debian's dh_strip drops too: the compiler's notes and comments.
set(strip_code [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program IN ITEMS kalkulyator kalkulyator-keys)
      set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}")
      if(EXISTS "${path}")
        execute_process(COMMAND "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note "${path}"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
]])
string(CONFIGURE "${strip_code}" strip_code @ONLY)
install(CODE "${strip_code}" COMPONENT window)
install(CODE "${strip_code}" COMPONENT keys)

set(CPACK_PACKAGE_NAME kalkulyator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kalkulyator developers")
set(CPACK_PACKAGE_CONTACT "${KALKULYATOR_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL window keys)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE kalkulyator)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME kalkulyator)
set(CPACK_DEBIAN_KEYS_PACKAGE_NAME kalkulyator-keys)
# Each description is one string: its first line is the synopsis. (The
# summary is left empty so that CPack does not put one in front of both.)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
string(CONCAT CPACK_DEBIAN_WINDOW_DESCRIPTION
       "small desktop calculator with a Russian interface\n"
       "Kalkulyator is a small desktop calculator: a one-line display, a\n"
       "sixteen-key keypad and a gear menu, in a purple theme. It computes\n"
       "in double precision and shows results to 15 significant digits.")
string(CONCAT CPACK_DEBIAN_KEYS_DESCRIPTION
       "Kalkulyator's calculator on the command line\n"
       "kalkulyator-keys presses the keys of the Kalkulyator desktop\n"
       "calculator given on its command line or standard input, and prints\n"
       "what the calculator's display would show. It needs no display.")
# Library dependencies come from dpkg-shlibdeps. The window also needs Qt's
# platform plugin, which no library links to: depend on the package that
# ships the one this build was made with, unless that package already holds
# QtGui (which the program links to, so shlibdeps names it). The gear of the
# menu is drawn from DejaVu Sans, which the window asks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(window_depends fonts-dejavu-core)
set(xcb_plugin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqxcb.so)
if(EXISTS ${xcb_plugin})
  get_target_property(qtgui_library Qt6::Gui LOCATION)
  set(owners)
  foreach(file IN ITEMS ${xcb_plugin} ${qtgui_library})
    execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    list(APPEND owners "${owner}")
  endforeach()
  list(GET owners 0 plugin_package)
  list(GET owners 1 qtgui_package)
  if(plugin_package AND NOT plugin_package STREQUAL qtgui_package)
    list(APPEND window_depends ${plugin_package})
  endif()
endif()
list(JOIN window_depends ", " CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS)
# Native Wayland sessions run the window through Qt's Wayland plugin.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS kalkulyator-keys)
include(CPack)
