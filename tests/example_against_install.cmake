# example_against_install.cmake -- run by ctest (cmake -P): the development component installed
# into a fresh prefix with a space in its name, used as another project uses it.
#
#   -DBUILD= the build folder  -DSOURCE= the source folder  -DWORK= a scratch folder
#   -DCXX= the compiler  -DFLAGS= extra compile and link flags (the sanitizers)  -DDATA= data
#
# The prefix holds only headers under include/zarko, the static libraries and the package files;
# every installed header compiles on its own includes; a project asking for a component the
# package lacks is refused naming it; examples/ builds, and its program writes a 320 x 200
# indexed PNG from the build's palette and font bank, touching no other file.
set(prefix "${WORK}/installed zarko")
file(REMOVE_RECURSE "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)
set(configure ${CMAKE_COMMAND} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
  "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror ${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")

run("installing the development component"
  ${CMAKE_COMMAND} --install ${BUILD} --component development --prefix ${prefix})
file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
foreach(file ${installed})
  if(NOT file MATCHES "^(include/zarko/(runtime|platform|platform/headless|display|palette|font)/[a-z0-9_]+\\.h|lib/libzarko_[a-z]+\\.a|lib/cmake/zarko/zarko[A-Za-z-]+\\.cmake)$")
    message(FATAL_ERROR "the development component installed ${file}")
  endif()
endforeach()

# A consumer of every installed header, through the package.
set(consumer "${WORK}/consumer")
set(includes "")
foreach(file ${installed})
  if(file MATCHES "^include/(.*)$")
    string(APPEND includes "#include <${CMAKE_MATCH_1}>\n")
  endif()
endforeach()
file(WRITE "${consumer}/every_header.cpp" "${includes}")
file(WRITE "${consumer}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(consumer LANGUAGES CXX)
find_package(zarko REQUIRED COMPONENTS \${COMPONENTS})
add_library(every_header OBJECT every_header.cpp)
target_link_libraries(every_header PRIVATE zarko::palette zarko::font)
")
execute_process(COMMAND ${configure} "-DCOMPONENTS=palette;sound" -S ${consumer}
  -B ${consumer}/refused RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0 OR NOT out MATCHES "zarko has no component \"sound\" \\(its components: palette, font\\)")
  message(FATAL_ERROR "a request for the component sound was not refused by name (${status}):\n${out}")
endif()
run("configuring a consumer of every header" ${configure} "-DCOMPONENTS=palette;font"
  -S ${consumer} -B ${consumer}/build)
run("compiling every installed header" ${CMAKE_COMMAND} --build ${consumer}/build)

run("configuring examples/" ${configure} -S ${SOURCE}/examples -B ${WORK}/example)
run("building examples/" ${CMAKE_COMMAND} --build ${WORK}/example)
# A file that happens to bear a temporary's likely name is not the program's to take.
file(WRITE "${WORK}/line.png.part" "mine")
run("running palette_and_font" ${WORK}/example/palette_and_font ${DATA} ${WORK}/line.png)
file(READ "${WORK}/line.png.part" kept)
if(NOT kept STREQUAL "mine")
  message(FATAL_ERROR "palette_and_font wrote over line.png.part")
endif()
# Nor is a FIFO (or a device) given as the output replaced by a picture.
execute_process(COMMAND mkfifo "${WORK}/fifo.png")
execute_process(COMMAND ${WORK}/example/palette_and_font ${DATA} ${WORK}/fifo.png
  RESULT_VARIABLE status ERROR_VARIABLE err)
execute_process(COMMAND test -p "${WORK}/fifo.png" RESULT_VARIABLE still_fifo)
if(status EQUAL 0 OR NOT still_fifo EQUAL 0 OR NOT err MATCHES "fifo.png: not a regular file")
  message(FATAL_ERROR "a FIFO as the output was not refused and kept (${status}): ${err}")
endif()
# The PNG signature, then IHDR: 320 x 200, 8 bits, colour type 3 (indexed).
file(READ "${WORK}/line.png" header LIMIT 26 HEX)
if(NOT header STREQUAL "89504e470d0a1a0a0000000d4948445200000140000000c80803")
  message(FATAL_ERROR "line.png does not start as a 320 x 200 indexed PNG: ${header}")
endif()
