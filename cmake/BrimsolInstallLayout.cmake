# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The install layout, chosen before the libraries are made because the settings code depends on
# it: portable (one folder the user can write, the default) or system (GNU folders, for a
# package). BrimsolInstall.cmake describes both.
set(BRIMSOL_INSTALL_LAYOUT "portable" CACHE STRING "Install layout: portable (one folder) or system (GNU folders)")
set_property(CACHE BRIMSOL_INSTALL_LAYOUT PROPERTY STRINGS portable system)
if(NOT BRIMSOL_INSTALL_LAYOUT MATCHES "^(portable|system)$")
  message(FATAL_ERROR "BRIMSOL_INSTALL_LAYOUT must be portable or system, not '${BRIMSOL_INSTALL_LAYOUT}'")
endif()

# The architecture-independent files (the help file and the HTML help pages): beside the program
# in the portable layout, in <datadir>/brimsol in the system layout. The program finds the
# latter through BRIMSOL_HELP_FOLDER, the same folder relative to the program's own, so that an
# installed tree unpacked elsewhere (a DESTDIR, a package extracted for a look) still finds it.
include(GNUInstallDirs)
if(BRIMSOL_INSTALL_LAYOUT STREQUAL "system")
  set(BRIMSOL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/brimsol")
  file(RELATIVE_PATH BRIMSOL_HELP_FOLDER "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/brimsol")
else()
  set(BRIMSOL_DATA_DIR ".")
  set(BRIMSOL_HELP_FOLDER "")
endif()
# It becomes a C++ string literal.
if(BRIMSOL_HELP_FOLDER MATCHES "[\"\\\\]")
  message(FATAL_ERROR "The data folder '${BRIMSOL_HELP_FOLDER}' holds a quote or a backslash")
endif()
