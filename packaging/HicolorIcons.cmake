# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The sizes of the program's PNG icons in the hicolor theme, and where each one is drawn
# (ui/icons/make-icons.py makes them all): 32 is the smooth picture, not the 16-colour one that
# the windows keep.
set(BRIMSOL_ICON_SIZES 16 24 32 48 64 128 256)

# brimsol_icon_file(ICONS SIZE OUT): the PNG in the folder ICONS for the size SIZE.
function(brimsol_icon_file ICONS SIZE OUT)
  if(SIZE EQUAL 32)
    set(${OUT} "${ICONS}/brimsol-32-hicolor.png" PARENT_SCOPE)
  else()
    set(${OUT} "${ICONS}/brimsol-${SIZE}.png" PARENT_SCOPE)
  endif()
endfunction()
