# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A library the program opens while it runs (platform/SharedLibrary.h) instead of linking it:
# the target gets the library's headers from pkg-config and the name to open it by, the soname
# read from the library file found now, as the compile definition <DEFINITION>.
#   brimsol_runtime_library(<target> <pkg-config module> <DEFINITION>)
function(brimsol_runtime_library target module definition)
  find_package(PkgConfig REQUIRED)
  string(MAKE_C_IDENTIFIER "BRIMSOL_RUNTIME_${module}" prefix)
  pkg_check_modules(${prefix} REQUIRED ${module})
  find_library(${prefix}_FILE NAMES ${${prefix}_LIBRARIES} HINTS ${${prefix}_LIBRARY_DIRS} REQUIRED)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${${prefix}_FILE}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed OR NOT headers MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no soname read from ${${prefix}_FILE} (${module}) with ${CMAKE_OBJDUMP}")
  endif()
  target_include_directories(${target} SYSTEM PRIVATE ${${prefix}_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE ${definition}="${CMAKE_MATCH_1}")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()
