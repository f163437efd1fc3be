# Package.cmake -- cpack in a build folder: `cpack -G DEB` makes zarko_VERSION_ARCH.deb from the
# component deb (the game in the Debian layout, nothing of the development component), and
# `cpack -G TGZ` makes zarko-VERSION-Linux.tar.gz of the game's install tree (component archive),
# in a folder of that name.
# PackageLayout.cmake picks the component for each generator.
set(ZARKO_PACKAGE_MAINTAINER "zarko developers <zarko@example.org>" CACHE STRING
  "The Maintainer of the Debian package")

set(CPACK_PACKAGE_NAME zarko)
set(CPACK_PACKAGE_VENDOR "zarko developers")
set(CPACK_PACKAGE_CONTACT "${ZARKO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "horizontally scrolling shoot-'em-up over a mechanical moon")
# The package's long description, as lines of its own (dpkg shows them as they stand).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "You fly a small fighter low over a mechanical moon at night; the landscape"
  "scrolls past in three layers. Fire volleys from the ship and from the two"
  "options that orbit it, and homing missiles that chase whatever comes in"
  "from the right; every contact is decided pixel by pixel. A 320 x 200,"
  "256-colour picture paced by its own 70.086 Hz retrace, in a window that"
  "keeps it 4:3; keyboard or gamepad.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
if(WIN32)
  # zarko-VERSION-win64.zip: the component archive (Install.cmake) in a folder of that name.
  set(CPACK_GENERATOR ZIP)
endif()

# One package of the chosen components, named as Debian names its files.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the shared libraries the game links (dpkg-shlibdeps: SDL2, libpng, zlib, the C
# and C++ run-times).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build's package is for the machine it was built for, not the one that built it (cpack
# asks dpkg, which answers the host's).
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
# `cpack --config CPackSourceConfig.cmake`: the sources without the git folder and build folders.
set(CPACK_SOURCE_GENERATOR TGZ)
# Bracketed dots: a backslash would reach CPackSourceConfig.cmake unescaped.
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/[.]git$" "/build[^/]*/" "/out/")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageLayout.cmake)
include(CPack)
