# Installation, in one of two layouts chosen by BRIMSOL_INSTALL_LAYOUT:
#
# portable (the default): one folder that the user can write, for example
#     cmake --install build/release --prefix ~/.local/opt/brimsol
#   puts the executable, its help file, the help pages and the icon side by side in the prefix
#   (the program keeps its settings file beside itself), then adds the desktop entry, the icons
#   and the AppStream metadata to the user's XDG data folder so that the program is in the menu.
#
# system: the GNU folders under CMAKE_INSTALL_PREFIX (/usr for a package), everything inside the
#   prefix and DESTDIR:
#     <prefix>/lib/brimsol/brimsol         the program, with brimsol.chm and help/ beside it, where
#                                          Help > Content looks (the real executable's name + .chm)
#     <prefix>/bin/brimsol                 a relative link to it, the command users start
#     <datadir>/applications, icons/hicolor, metainfo, man/man1, doc/brimsol
#   The program's folder is not the user's to write, so settings go to each user's config folder
#   (BrimsolInstallLayout.cmake, read before the libraries are made).

include(GNUInstallDirs)

set(icons "${PROJECT_SOURCE_DIR}/ui/icons")
set(stage "${CMAKE_BINARY_DIR}/packaging/desktop")
add_subdirectory("${PROJECT_SOURCE_DIR}/packaging" "${stage}")

if(BRIMSOL_INSTALL_LAYOUT STREQUAL "portable")
  set(program_dir ".")
else()
  set(program_dir "lib/brimsol")
endif()

# The program and what lies beside it.
install(TARGETS brimsol RUNTIME DESTINATION "${program_dir}")
# Built beside the executable only when chmcmd was found.
install(FILES "$<TARGET_FILE_DIR:brimsol>/brimsol.chm" DESTINATION "${program_dir}" OPTIONAL)
install(DIRECTORY "${BRIMSOL_HTML_HELP_FOLDER}/" DESTINATION "${program_dir}/help")

if(BRIMSOL_INSTALL_LAYOUT STREQUAL "portable")
  install(FILES "${icons}/brimsol.svg" DESTINATION .)
  install(FILES "${icons}/brimsol-32.png" DESTINATION . RENAME brimsol.png)
  install(CODE "
    set(BRIMSOL_DESKTOP_TEMPLATE \"${BRIMSOL_DESKTOP_TEMPLATE}\")
    set(BRIMSOL_APP_ID \"${BRIMSOL_APP_ID}\")
    set(BRIMSOL_METAINFO \"${BRIMSOL_METAINFO_FILE}\")
    set(BRIMSOL_ICONS \"${icons}\")
    set(BRIMSOL_STAGE \"${stage}\")")
  install(SCRIPT "${PROJECT_SOURCE_DIR}/packaging/InstallDesktopIntegration.cmake")
  return()
endif()

# The command: a relative link, so the package can be unpacked anywhere and still point home.
file(RELATIVE_PATH link_target "/${CMAKE_INSTALL_BINDIR}" "/${program_dir}/brimsol")
file(MAKE_DIRECTORY "${stage}/bin")
file(CREATE_LINK "${link_target}" "${stage}/bin/brimsol" SYMBOLIC)
install(FILES "${stage}/bin/brimsol" DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The desktop entry starts the command by its full path inside the prefix.
include("${PROJECT_SOURCE_DIR}/packaging/DesktopEntry.cmake")
set(entry "${stage}/system/${BRIMSOL_APP_ID}.desktop")
brimsol_write_desktop_entry("${BRIMSOL_DESKTOP_TEMPLATE}" "${entry}"
                            "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brimsol")
install(FILES "${entry}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${BRIMSOL_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
include("${PROJECT_SOURCE_DIR}/packaging/HicolorIcons.cmake")
foreach(size IN LISTS BRIMSOL_ICON_SIZES)
  brimsol_icon_file("${icons}" ${size} png)
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${BRIMSOL_APP_ID}.png")
endforeach()
install(FILES "${icons}/brimsol.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${BRIMSOL_APP_ID}.svg")
install(FILES "${BRIMSOL_MAN_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/deb/copyright" "${BRIMSOL_CHANGELOG}"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/brimsol")

include(BrimsolPackage)
