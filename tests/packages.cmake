# packages.cmake -- run by ctest (cmake -P): cpack makes its packages (the .deb and the .tar.gz) from
# the build, and what they hold is read back.
#
#   -DCPACK= cpack  -DBUILD= the build folder  -DWORK= a scratch folder  -DVERSION= the version
#
# The .deb is named as Debian names it and holds the game alone in the Debian layout (no
# development files), with Depends on SDL2 and libpng computed from the game, a maintainer and
# a description; its menu entry starts /usr/games/zarko, whose launcher names the data beside
# it and, unpacked, starts the game. The .tar.gz holds the game's install tree in one folder.
file(REMOVE_RECURSE "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)
function(expect_files what actual)
  list(SORT actual)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT actual STREQUAL expected)
    string(REPLACE ";" "\n  " actual "${actual}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "${what} holds\n  ${actual}\ninstead of\n  ${expected}")
  endif()
endfunction()
set(data Kv.Pal ZarkoShp.Put ZarkEnem.Put ZarkLvl.Put ZarkoFnt.Put ZarkoEX.Put zarko.png)

run("cpack" ${CPACK} --config ${BUILD}/CPackConfig.cmake -B ${WORK})
run("dpkg --print-architecture" dpkg --print-architecture)
string(STRIP "${out}" arch)
set(deb "${WORK}/zarko_${VERSION}_${arch}.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made RELATIVE "${WORK}" "${WORK}/*.*")
  message(FATAL_ERROR "no ${deb}; cpack made: ${made}")
endif()

run("dpkg-deb -c" dpkg-deb -c ${deb})
string(REGEX MATCHALL "\n-[^\n]*" entries "\n${out}")
set(files)
foreach(entry ${entries})
  string(REGEX REPLACE "^\n(.).* \\./" "\\1 " entry "${entry}")
  list(APPEND files "${entry}")
endforeach()
list(TRANSFORM data PREPEND "- usr/share/games/zarko/" OUTPUT_VARIABLE deb_data)
expect_files("the .deb" "${files}" "- usr/games/zarko" "- usr/lib/games/zarko/zarko"
  "- usr/share/applications/zarko.desktop" "- usr/share/icons/hicolor/128x128/apps/zarko.png"
  ${deb_data})
if(NOT out MATCHES "\n-rwxr-xr-x root/root [^\n]* \\./usr/games/zarko\n"
   OR NOT out MATCHES "\n-rwxr-xr-x root/root [^\n]* \\./usr/lib/games/zarko/zarko\n")
  message(FATAL_ERROR "the launcher and the game are not executables owned by root:\n${out}")
endif()

run("dpkg-deb -f" dpkg-deb -f ${deb} Package Version Section Maintainer Depends Description)
foreach(field "Package: zarko\n" "Version: ${VERSION}\n" "Section: games\n" "Maintainer: [^\n]+<"
    "Depends: [^\n]*libsdl2-2\\.0-0" "Depends: [^\n]*libpng16-16" "Description: [^\n]+\n [^\n]+")
  if(NOT out MATCHES "${field}")
    message(FATAL_ERROR "the .deb's control fields miss ${field}:\n${out}")
  endif()
endforeach()

run("dpkg-deb -x" dpkg-deb -x ${deb} ${WORK}/root)
file(READ "${WORK}/root/usr/share/applications/zarko.desktop" entry)
file(READ "${WORK}/root/usr/games/zarko" launcher)
if(NOT entry MATCHES "\nExec=\"/usr/games/zarko\"\n"
   OR NOT launcher MATCHES "\nZARKO_DATA=\"\\$here/\\.\\./share/games/zarko\"\n"
   OR NOT launcher MATCHES "\nexec \"\\$here/\\.\\./lib/games/zarko/zarko\" \"\\$@\"\n")
  message(FATAL_ERROR "the .deb's menu entry or launcher names the wrong places:\n${entry}\n${launcher}")
endif()
# The unpacked tree runs: its launcher starts its game.
run("the unpacked .deb's zarko --version" ${WORK}/root/usr/games/zarko --version)
if(NOT out STREQUAL "zarko ${VERSION}\n")
  message(FATAL_ERROR "the unpacked .deb's zarko --version printed: ${out}")
endif()

set(folder zarko-${VERSION}-Linux)
run("listing the .tar.gz" ${CMAKE_COMMAND} -E tar tf ${WORK}/${folder}.tar.gz)
string(REGEX MATCHALL "[^\n]*[^/\n]\n" listed "${out}")
string(REPLACE "\n" "" listed "${listed}")
list(TRANSFORM data PREPEND "${folder}/share/zarko/" OUTPUT_VARIABLE tgz_data)
expect_files("the .tar.gz" "${listed}" ${folder}/bin/zarko ${folder}/libexec/zarko/zarko
  ${folder}/share/applications/zarko.desktop
  ${folder}/share/icons/hicolor/128x128/apps/zarko.png ${tgz_data})
