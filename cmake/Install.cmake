# SPDX-License-Identifier: MIT
# What `cmake --install` puts where. The Debian packages (debian/) split it
# in two: kalkulyator, the window (component "window"), and kalkulyator-keys,
# the command-line tool (component "keys"), which needs only QtCore.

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

install(FILES ${PROJECT_SOURCE_DIR}/docs/kalkulyator.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT window)
install(FILES ${PROJECT_SOURCE_DIR}/docs/kalkulyator-keys.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT keys)
