# SPDX-License-Identifier: MIT
# Windows: a folder that runs as it is (the programs beside every DLL they
# load, Qt's plugins in their sub-folders), installed with
# `cmake --install BUILD --prefix FOLDER --strip`; scripts/windows-build packs it as
# a zip and an NSIS installer (resources/windows/kalkulyator.nsi).

install(TARGETS kalkulyator kalkulyator-keys RUNTIME DESTINATION .)

# Qt's libraries and the plugins the window needs: the platform (required)
# and the native style under the purple style sheet.
set(qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
install(FILES ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll DESTINATION .)
install(FILES ${qt_plugins}/platforms/qwindows.dll DESTINATION platforms)
# Qt 6.8's one style plugin holds windowsvista and windows11.
install(FILES ${qt_plugins}/styles/qmodernwindowsstyle.dll DESTINATION styles)

# The compiler's run-time libraries, wherever this compiler keeps them.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "The compiler does not know where ${runtime} is")
  endif()
  install(FILES ${runtime_path} DESTINATION .)
endforeach()

# The resource script names the icon and manifest it embeds: rebuild when they change.
set_source_files_properties(${KALKULYATOR_WINDOWS_RC} TARGET_DIRECTORY kalkulyator PROPERTIES
  OBJECT_DEPENDS "${KALKULYATOR_WINDOWS_DIR}/kalkulyator.ico;${KALKULYATOR_WINDOWS_DIR}/kalkulyator.manifest")
