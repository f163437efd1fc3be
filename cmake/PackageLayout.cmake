# PackageLayout.cmake -- read by cpack for each generator: the Debian package holds the game in
# the Debian layout; every other package holds the game's install tree as `cmake --install` makes
# it, in a folder named for the package, with a menu entry that starts `zarko` from the PATH.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL deb)
else()
  set(CPACK_COMPONENTS_ALL archive)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
