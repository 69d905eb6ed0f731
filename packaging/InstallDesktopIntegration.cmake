# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Install-time step of the portable layout: makes the program installed under
# CMAKE_INSTALL_PREFIX appear in the desktop's menu. Writes the desktop entry with the absolute
# path of the installed executable and puts it, the icons and the AppStream metadata into the
# user's XDG data folder ($XDG_DATA_HOME, or ~/.local/share when it is unset), under DESTDIR when
# one is given. Set by BrimsolInstall.cmake: BRIMSOL_DESKTOP_TEMPLATE, BRIMSOL_APP_ID,
# BRIMSOL_METAINFO, BRIMSOL_ICONS, BRIMSOL_STAGE.

include("${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/HicolorIcons.cmake")

if(IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
  set(data_home "$ENV{XDG_DATA_HOME}")
elseif(IS_ABSOLUTE "$ENV{HOME}")
  set(data_home "$ENV{HOME}/.local/share")
else()
  message(FATAL_ERROR "Neither XDG_DATA_HOME nor HOME names a folder for the desktop entry")
endif()

get_filename_component(program "${CMAKE_INSTALL_PREFIX}/brimsol" ABSOLUTE)
set(entry "${BRIMSOL_STAGE}/portable/${BRIMSOL_APP_ID}.desktop")
brimsol_write_desktop_entry("${BRIMSOL_DESKTOP_TEMPLATE}" "${entry}" "${program}")

# file(INSTALL) puts DESTDIR in front by itself.
set(root "${data_home}")
file(INSTALL DESTINATION "${root}/applications" TYPE FILE FILES "${entry}")
file(INSTALL DESTINATION "${root}/icons/hicolor/scalable/apps" TYPE FILE
     RENAME "${BRIMSOL_APP_ID}.svg" FILES "${BRIMSOL_ICONS}/brimsol.svg")
foreach(size IN LISTS BRIMSOL_ICON_SIZES)
  brimsol_icon_file("${BRIMSOL_ICONS}" ${size} png)
  file(INSTALL DESTINATION "${root}/icons/hicolor/${size}x${size}/apps" TYPE FILE
       RENAME "${BRIMSOL_APP_ID}.png" FILES "${png}")
endforeach()
file(INSTALL DESTINATION "${root}/metainfo" TYPE FILE FILES "${BRIMSOL_METAINFO}")

# Menus read the folder directly; the MIME cache is refreshed where the tool exists.
find_program(update_desktop_database update-desktop-database)
if(update_desktop_database AND "$ENV{DESTDIR}" STREQUAL "")
  execute_process(COMMAND "${update_desktop_database}" -q "${root}/applications" RESULT_VARIABLE ignored)
endif()
