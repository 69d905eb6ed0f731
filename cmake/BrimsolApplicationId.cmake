# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# brimsol_application_id(ADDRESS OUT): the program's application id, the host of the web address
# ADDRESS in reverse order with the program's name added:
#   https://brimsol.example.org/        -> org.example.brimsol
#   https://tools.example.net:8080/pool -> net.example.tools.brimsol
# The desktop entry's file name, the icon name, the AppStream id and the name the program gives
# the desktop for its windows all use it. A leading "www." is dropped and the program's name is
# not repeated. Each part becomes what a desktop file id allows: letters, digits and '_' ('-' and
# other characters become '_'), never starting with a digit.
function(brimsol_application_id ADDRESS OUT)
  if(NOT ADDRESS MATCHES "^[A-Za-z][A-Za-z0-9+.-]*://([^/?#]*@)?([^/?#:]+)")
    message(FATAL_ERROR "No host in the web address '${ADDRESS}' to make the application id from")
  endif()
  string(TOLOWER "${CMAKE_MATCH_2}" host)
  string(REGEX REPLACE "^www\\." "" host "${host}")
  string(REPLACE "." ";" labels "${host}")
  list(REVERSE labels)
  list(GET labels -1 last)
  if(NOT last STREQUAL "brimsol")
    list(APPEND labels brimsol)
  endif()
  set(parts "")
  foreach(label IN LISTS labels)
    string(REGEX REPLACE "[^a-z0-9_]" "_" label "${label}")
    if(label MATCHES "^[0-9]")
      set(label "_${label}")
    endif()
    if(NOT label STREQUAL "")
      list(APPEND parts "${label}")
    endif()
  endforeach()
  list(LENGTH parts count)
  if(count LESS 2)
    message(FATAL_ERROR "The web address '${ADDRESS}' gives no application id of two or more parts")
  endif()
  list(JOIN parts "." id)
  set(${OUT} "${id}" PARENT_SCOPE)
endfunction()

# Run as a script, it prints the id of one address (used by the tests):
#   cmake -DADDRESS=... -P BrimsolApplicationId.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  brimsol_application_id("${ADDRESS}" id)
  message("${id}")
endif()
