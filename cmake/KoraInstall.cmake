# `cmake --install`: the launcher in the installation folder, the three larger
# programs with their files in "drivers" below it (where the launcher and the
# programs look for each other), a command on the PATH, and the desktop's menu
# entry and icons. Test, tool and fake-service programs are not installed.
set(KORA_INSTALL_FOLDER "lib/kora-ai" CACHE STRING
    "Installation folder below the prefix: the launcher and its drivers/ folder")
if(IS_ABSOLUTE "${KORA_INSTALL_FOLDER}")
  message(FATAL_ERROR "KORA_INSTALL_FOLDER is a folder below the install prefix, not an absolute path")
endif()
set(kora_drivers_folder "${KORA_INSTALL_FOLDER}/drivers")

install(TARGETS KoraLauncher RUNTIME DESTINATION "${KORA_INSTALL_FOLDER}")
# The three larger programs side by side in "drivers".
install(TARGETS KoraLogin KoraMain Sweeper RUNTIME DESTINATION "${kora_drivers_folder}")
install(FILES .env.example DESTINATION "${kora_drivers_folder}")
# The splash logo is the wide picture the generator draws for the launcher.
install(FILES src/module/qrc/images/static/splash_logo.png DESTINATION "${kora_drivers_folder}/static/res"
        RENAME logo.png)
install(FILES src/module/tools/res/install_ok.wav DESTINATION "${kora_drivers_folder}/static/res")

# The desktop icons, drawn at build time in the sizes of an icon theme.
set(kora_icon_theme "${CMAKE_BINARY_DIR}/icons/hicolor")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/icons/drawn.stamp"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${kora_icon_theme}"
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kora_make_images> --icons "${kora_icon_theme}"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/icons/drawn.stamp"
  DEPENDS kora_make_images
  COMMENT "Drawing the application icons")
add_custom_target(kora_theme_icons ALL DEPENDS "${CMAKE_BINARY_DIR}/icons/drawn.stamp")
install(DIRECTORY "${kora_icon_theme}" DESTINATION share/icons)

# The link and the desktop entry name the launcher by the prefix in effect at
# install time (`cmake --install --prefix` may differ from the configured one).
install(CODE "set(KORA_INSTALL_FOLDER \"${KORA_INSTALL_FOLDER}\")")
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/KoraInstallEntries.cmake")
