# Installation as one portable folder that the user can write:
#   cmake --install build/release --prefix ~/.local/opt/brimsol
# puts the executable, its help file and its icon side by side in the prefix (the program keeps
# its settings file beside itself), then adds the desktop entry, the icons and the AppStream
# metadata to the user's XDG data folder so that the program appears in the desktop's menu.

install(TARGETS brimsol RUNTIME DESTINATION .)
# Built beside the executable only when chmcmd was found.
install(FILES "$<TARGET_FILE_DIR:brimsol>/brimsol.chm" DESTINATION . OPTIONAL)
install(FILES "${PROJECT_SOURCE_DIR}/ui/icons/brimsol.svg" DESTINATION .)
install(FILES "${PROJECT_SOURCE_DIR}/ui/icons/brimsol-32.png" DESTINATION . RENAME brimsol.png)

add_subdirectory("${PROJECT_SOURCE_DIR}/packaging" "${CMAKE_BINARY_DIR}/packaging/desktop")

install(CODE "
  set(BRIMSOL_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/brimsol.desktop\")
  set(BRIMSOL_METAINFO \"${BRIMSOL_METAINFO_FILE}\")
  set(BRIMSOL_ICON_SVG \"${PROJECT_SOURCE_DIR}/ui/icons/brimsol.svg\")
  set(BRIMSOL_ICON_PNG \"${PROJECT_SOURCE_DIR}/ui/icons/brimsol-32.png\")
  set(BRIMSOL_STAGE \"${CMAKE_BINARY_DIR}/packaging/desktop\")")
install(SCRIPT "${PROJECT_SOURCE_DIR}/packaging/InstallDesktopIntegration.cmake")
