# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A build for the system layout (an install under a system prefix by hand) is compiled as
# Debian compiles its packages: with the flags of dpkg-buildflags, every hardening feature on
# (stack protector, fortified calls, read-only relocations with immediate binding, and the
# rest). A build that brings its own flags keeps them: the package build (dpkg-buildpackage
# exports them, debian/rules), or CXXFLAGS / LDFLAGS given in the environment or the cache.
if(NOT BRIMSOL_INSTALL_LAYOUT STREQUAL "system" OR NOT CMAKE_CXX_FLAGS STREQUAL ""
   OR NOT CMAKE_EXE_LINKER_FLAGS STREQUAL "")
  return()
endif()
find_program(BRIMSOL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT BRIMSOL_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found (package dpkg-dev): the system layout is built without hardening flags")
  return()
endif()
# Run in the source folder, so that its file-prefix map turns the source paths into relative ones.
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "${BRIMSOL_DPKG_BUILDFLAGS}" --get ${kind}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE dpkg_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "System layout: compiler and linker flags from dpkg-buildflags")
set(CMAKE_CXX_FLAGS "${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS}")
set(CMAKE_EXE_LINKER_FLAGS "${dpkg_LDFLAGS}")
