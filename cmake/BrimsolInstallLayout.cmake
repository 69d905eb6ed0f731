# The install layout, chosen before the libraries are made because the settings code depends on
# it: portable (one folder the user can write, the default) or system (GNU folders, for a
# package). BrimsolInstall.cmake describes both.
set(BRIMSOL_INSTALL_LAYOUT "portable" CACHE STRING "Install layout: portable (one folder) or system (GNU folders)")
set_property(CACHE BRIMSOL_INSTALL_LAYOUT PROPERTY STRINGS portable system)
if(NOT BRIMSOL_INSTALL_LAYOUT MATCHES "^(portable|system)$")
  message(FATAL_ERROR "BRIMSOL_INSTALL_LAYOUT must be portable or system, not '${BRIMSOL_INSTALL_LAYOUT}'")
endif()
