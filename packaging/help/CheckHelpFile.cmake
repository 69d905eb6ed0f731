# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks a compiled help file: -DCHM=<path of brimsol.chm> -DPAGES=<list of page paths>.
# A CHM file starts with the signature "ITSF" and names every page it holds in its directory; one
# built here also has the compiler's clock reading cleared.
if(NOT EXISTS "${CHM}")
  message(FATAL_ERROR "help file missing: ${CHM}")
endif()
file(READ "${CHM}" signature LIMIT 4 HEX)
if(NOT signature STREQUAL "49545346")  # "ITSF"
  message(FATAL_ERROR "not a compiled help file (first bytes ${signature}): ${CHM}")
endif()
# The compiler's clock reading in the header is cleared (clear-chm-times), so builds agree.
file(READ "${CHM}" clock OFFSET 16 LIMIT 4 HEX)
if(NOT clock STREQUAL "00000000")
  message(FATAL_ERROR "the help file keeps the compiler's time stamp (${clock}): ${CHM}")
endif()
file(STRINGS "${CHM}" names REGEX "\\.(html|css)")
string(JOIN "\n" names ${names})
foreach(page IN LISTS PAGES)
  string(FIND "${names}" "/${page}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "page ${page} not in ${CHM}")
  endif()
endforeach()
