# InstallTests.cmake -- the suite's checks of what gets installed: test_install.cpp installs the
# game; the example program is built against an installed development component; the Debian
# package is made and its contents and Depends read back.
if(TARGET zarko AND TARGET zarko-data)
  target_compile_definitions(zarko-linux-tests PRIVATE ZARKO_CMAKE_COMMAND="${CMAKE_COMMAND}")
endif()

set(ZARKO_EXAMPLE_FLAGS "")
if(ZARKO_SANITIZE)
  set(ZARKO_EXAMPLE_FLAGS "-fsanitize=address,undefined")
endif()
add_test(NAME example-against-installed-tree COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
  -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/test-example
  -DCXX=${CMAKE_CXX_COMPILER} -DFLAGS=${ZARKO_EXAMPLE_FLAGS} -DDATA=${CMAKE_BINARY_DIR}/data
  -P ${PROJECT_SOURCE_DIR}/tests/example_against_install.cmake)

if(TARGET zarko AND TARGET zarko-data)
  add_test(NAME packages COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND}
    -DBUILD=${CMAKE_BINARY_DIR}
    -DWORK=${CMAKE_BINARY_DIR}/test-packages -DVERSION=${PROJECT_VERSION}
    -P ${PROJECT_SOURCE_DIR}/tests/packages.cmake)
endif()
