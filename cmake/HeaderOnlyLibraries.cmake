# HeaderOnlyLibraries.cmake -- header-only libraries (toml++, CLI11) for builds that find no
# package of them for their target: the page and the cross builds take the build machine's
# headers, each reached through a folder of its own holding a link to them, never
# -I/usr/include, which would put the build machine's C library before the target's.

# zarko_header_folder(VAR HEADER) -- VAR: a folder of the build's own holding a link to the
# build machine's folder of HEADER ("toml++/toml.h": the folder toml++).
function(zarko_header_folder var header)
  string(REGEX MATCH "^[^/]+" subfolder "${header}")
  string(MAKE_C_IDENTIFIER "${subfolder}" id)
  find_path(ZARKO_${id}_HEADERS ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(dir ${CMAKE_BINARY_DIR}/header-only/${id})
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${ZARKO_${id}_HEADERS}/${subfolder} ${dir}/${subfolder} SYMBOLIC)
  set(${var} ${dir} PARENT_SCOPE)
endfunction()
