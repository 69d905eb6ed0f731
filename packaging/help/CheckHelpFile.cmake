# Checks a compiled help file: -DCHM=<path of brimsol.chm> -DPAGES=<list of page paths>.
# A CHM file starts with the signature "ITSF" and names every page it holds in its directory.
if(NOT EXISTS "${CHM}")
  message(FATAL_ERROR "help file missing: ${CHM}")
endif()
file(READ "${CHM}" signature LIMIT 4 HEX)
if(NOT signature STREQUAL "49545346")  # "ITSF"
  message(FATAL_ERROR "not a compiled help file (first bytes ${signature}): ${CHM}")
endif()
file(STRINGS "${CHM}" names REGEX "\\.(html|css)")
string(JOIN "\n" names ${names})
foreach(page IN LISTS PAGES)
  string(FIND "${names}" "/${page}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "page ${page} not in ${CHM}")
  endif()
endforeach()
