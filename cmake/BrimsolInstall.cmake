# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installation, in one of two layouts chosen by BRIMSOL_INSTALL_LAYOUT:
#
# portable (the default): one folder that the user can write, for example
#     cmake --install build/release --prefix ~/.local/opt/brimsol
#   puts the executable, its help file, the help pages and the icon side by side in the prefix
#   (the program keeps its settings file beside itself), then adds the desktop entry, the icons
#   and the AppStream metadata to the user's XDG data folder so that the program is in the menu.
#
# system: the GNU folders under CMAKE_INSTALL_PREFIX (/usr for the Debian package, debian/),
#   everything inside the prefix and DESTDIR:
#     <prefix>/bin/brimsol                 the program
#     <prefix>/bin/brimsol-solve           the command-line solver
#     <datadir>/brimsol/brimsol.chm, help/ the help, where Help > Content looks for it
#     <datadir>/applications, icons/hicolor, metainfo, man/man1
#     <datadir>/bash-completion/completions/brimsol-solve
#   The program's folder is not the user's to write, so settings go to each user's config folder
#   (BrimsolInstallLayout.cmake, read before the libraries are made). The package adds the
#   copyright file and its changelog from debian/.

set(icons "${PROJECT_SOURCE_DIR}/ui/icons")
set(stage "${CMAKE_BINARY_DIR}/packaging/desktop")

if(BRIMSOL_INSTALL_LAYOUT STREQUAL "portable")
  set(program_dir ".")
else()
  set(program_dir "${CMAKE_INSTALL_BINDIR}")
endif()

# The program and its help (BRIMSOL_DATA_DIR: beside the program or in <datadir>/brimsol), and
# the command-line solver beside it.
install(TARGETS brimsol brimsol-solve RUNTIME DESTINATION "${program_dir}")
# Built only when chmcmd was found.
install(FILES "$<TARGET_FILE_DIR:brimsol>/brimsol.chm" DESTINATION "${BRIMSOL_DATA_DIR}" OPTIONAL)
install(DIRECTORY "${BRIMSOL_HTML_HELP_FOLDER}/" DESTINATION "${BRIMSOL_DATA_DIR}/help")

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
install(FILES "${BRIMSOL_MAN_PAGE}" "${BRIMSOL_SOLVE_MAN_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# Where bash-completion looks for a command's completion when it is first completed.
install(FILES "${BRIMSOL_SOLVE_COMPLETION}" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
        RENAME brimsol-solve)
