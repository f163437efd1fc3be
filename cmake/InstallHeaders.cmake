# InstallHeaders.cmake -- run while installing: copies the headers of each folder in
# ZARKO_HEADER_FOLDERS to ZARKO_INCLUDE_DIR/FOLDER (under the install prefix), each include of a
# module's header ("runtime/table.h") written as "zarko/runtime/table.h". The rewritten copies
# are staged in ZARKO_STAGE_DIR, and a copy whose text has not changed keeps its time stamp, so a
# second installation finds the headers up to date.
if(NOT IS_ABSOLUTE "${ZARKO_INCLUDE_DIR}")
  set(ZARKO_INCLUDE_DIR "${CMAKE_INSTALL_PREFIX}/${ZARKO_INCLUDE_DIR}")
endif()
foreach(folder ${ZARKO_HEADER_FOLDERS})
  file(GLOB headers "${ZARKO_SOURCE_DIR}/${folder}/*.h")
  set(staged)
  foreach(header ${headers})
    file(READ "${header}" text)
    string(REGEX REPLACE "#include \"(runtime|platform|display|palette|font)/" "#include \"zarko/\\1/" text "${text}")
    get_filename_component(name "${header}" NAME)
    set(copy "${ZARKO_STAGE_DIR}/${folder}/${name}")
    set(old)
    if(EXISTS "${copy}")
      file(READ "${copy}" old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE "${copy}" "${text}")
    endif()
    list(APPEND staged "${copy}")
  endforeach()
  file(INSTALL DESTINATION "${ZARKO_INCLUDE_DIR}/${folder}" TYPE FILE FILES ${staged})
endforeach()
