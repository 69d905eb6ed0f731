# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# brimsol_write_desktop_entry(TEMPLATE OUTPUT EXECUTABLE): the desktop entry TEMPLATE with its
# Exec and TryExec keys pointing at the absolute path EXECUTABLE, written to OUTPUT.
#
# Exec is a command line that the desktop splits into arguments, so the path is quoted as the
# Desktop Entry Specification asks: inside double quotes a '"', '`', '$' or '\' gets a backslash,
# '%' (a field code) is doubled, and every backslash is then doubled once more because the value
# itself is a string with escapes. Whatever folder the user picked, the entry starts exactly
# that program and nothing else. Control characters cannot be written into the value at all.
function(brimsol_write_desktop_entry TEMPLATE OUTPUT EXECUTABLE)
  if(NOT IS_ABSOLUTE "${EXECUTABLE}")
    message(FATAL_ERROR "The desktop entry needs an absolute program path, not '${EXECUTABLE}'")
  endif()
  string(ASCII 1 first_control)
  string(ASCII 31 last_control)
  string(ASCII 127 delete)
  if(EXECUTABLE MATCHES "[${first_control}-${last_control}${delete}]")
    message(FATAL_ERROR "The program path holds a control character, which a desktop entry cannot name: '${EXECUTABLE}'")
  endif()

  # String escapes of the value: only the backslash occurs in a path.
  string(REPLACE "\\" "\\\\" try_exec "${EXECUTABLE}")

  set(argument "${EXECUTABLE}")
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "\"" "\\\"" argument "${argument}")
  string(REPLACE "`" "\\`" argument "${argument}")
  string(REPLACE "$" "\\$" argument "${argument}")
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "%" "%%" argument "${argument}")

  file(STRINGS "${TEMPLATE}" lines ENCODING UTF-8)
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Exec=")
      string(APPEND text "TryExec=${try_exec}\nExec=\"${argument}\"\n")
    elseif(NOT line MATCHES "^TryExec=")
      string(APPEND text "${line}\n")
    endif()
  endforeach()
  file(WRITE "${OUTPUT}" "${text}")
endfunction()

# Run as a script, it writes one entry:
#   cmake -DTEMPLATE=... -DOUTPUT=... -DEXECUTABLE=... -P DesktopEntry.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  brimsol_write_desktop_entry("${TEMPLATE}" "${OUTPUT}" "${EXECUTABLE}")
endif()
