# check-includes.cmake -- fails when a module's file includes a module the module may not use
#
#   cmake -DROOT=SOURCE_DIR -DFOLDER=font -DALLOWED=font,display,platform,runtime
#         [-DEXCLUDE=REGEX] [-DSTAMP=FILE] -P check-includes.cmake
#
# Reads every .cpp and .h directly in ROOT/FOLDER but those whose paths match EXCLUDE (the
# programs' mains beside app/'s command lines). A quoted include "a/b.h" belongs to the
# deepest module folder it starts with (platform/sdl/x.h to platform/sdl, platform/x.h to
# platform); it must be one of ALLOWED. SDL's and emscripten's headers belong to their backends.
# Prints one line per offending include and fails; on success touches STAMP.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" allowed "${ALLOWED}")
set(backends platform/headless platform/sdl platform/web platform/win32)
file(GLOB files "${ROOT}/${FOLDER}/*.cpp" "${ROOT}/${FOLDER}/*.h")
if(EXCLUDE)
  list(FILTER files EXCLUDE REGEX "${EXCLUDE}")
endif()
list(SORT files)
set(bad "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  file(RELATIVE_PATH shown "${ROOT}" "${file}")
  foreach(line ${lines})
    if(line MATCHES "include[ \t]*\"([^\"]+/)[^\"/]+\"")
      string(REGEX REPLACE "/$" "" dir "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" module "${dir}")
      foreach(b ${backends})
        if(dir STREQUAL b OR dir MATCHES "^${b}/")
          set(module ${b})
        endif()
      endforeach()
      if(NOT module IN_LIST allowed)
        string(STRIP "${line}" line)
        list(APPEND bad "${shown}: ${line}: ${FOLDER}/ may not use ${module}/")
      endif()
    elseif(line MATCHES "include[ \t]*<(SDL|emscripten)")
      set(owner platform/sdl)
      if(CMAKE_MATCH_1 STREQUAL "emscripten")
        set(owner platform/web)
      endif()
      if(NOT FOLDER STREQUAL owner)
        string(STRIP "${line}" line)
        list(APPEND bad "${shown}: ${line}: only ${owner}/ talks to ${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(NOTICE "${text}")
  list(LENGTH bad count)
  message(FATAL_ERROR "${FOLDER}/: ${count} include(s) against the layers")
endif()
if(STAMP)
  # a fresh build folder has no include-check/ yet, and make does not create it
  get_filename_component(stampDir "${STAMP}" DIRECTORY)
  file(MAKE_DIRECTORY "${stampDir}")
  file(TOUCH "${STAMP}")
endif()
