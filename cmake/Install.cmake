# Install.cmake -- what `cmake --install BUILD --prefix PREFIX` puts where, in two components:
#
#   game         the launcher PREFIX/bin/zarko, the game in PREFIX/libexec/zarko, its data files
#                (and the window's icon) in PREFIX/share/zarko, the menu entry in
#                PREFIX/share/applications and the icon in the hicolor theme;
#   development  the palette and font modules and what they are built on (run-time errors and
#                tables, the platform interface, the headless backend, the page and image-bank
#                operations) as static libraries, their headers under PREFIX/include/zarko and
#                the CMake package `zarko` in PREFIX/lib/cmake/zarko.
#
# Two more lay the game out for cpack (Package.cmake) and are installed only when named: deb, the
# Debian layout (/usr/games, /usr/lib/games/zarko, /usr/share/games/zarko), and archive, the
# game's tree for a .tar.gz that may be unpacked anywhere, its menu entry naming the launcher
# by name alone. The tests install single components, so that their installations leave the
# build's install_manifest.txt alone.
include(GNUInstallDirs)

# zarko_install_game(COMPONENT BINDIR GAMEDIR DATADIR SHAREDIR [EXCLUDE_FROM_ALL] [EXEC_BY_NAME])
# -- the game's install rules for one layout; the menu entry and the icon go under SHAREDIR. The launcher finds the game and its data from its own
# folder, so the installed tree can be moved; folders configured as absolute paths are written
# as they are. The menu entry starts the launcher by its full path, or with EXEC_BY_NAME as
# `zarko` found on the PATH.
function(zarko_install_game component bindir gamedir datadir sharedir)
  cmake_parse_arguments(G "EXCLUDE_FROM_ALL;EXEC_BY_NAME" "" "" ${ARGN})
  set(only)
  if(G_EXCLUDE_FROM_ALL)
    set(only EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS zarko RUNTIME DESTINATION ${gamedir} COMPONENT ${component} ${only})
  install(FILES
    ${ZARKO_DATA_DIR}/Kv.Pal ${ZARKO_DATA_DIR}/ZarkoShp.Put ${ZARKO_DATA_DIR}/ZarkEnem.Put
    ${ZARKO_DATA_DIR}/ZarkLvl.Put ${ZARKO_DATA_DIR}/ZarkoFnt.Put ${ZARKO_DATA_DIR}/ZarkoEX.Put
    ${ZARKO_DATA_DIR}/zarko.png
    DESTINATION ${datadir} COMPONENT ${component} ${only})
  install(FILES ${ZARKO_DATA_DIR}/zarko.png
    DESTINATION ${sharedir}/icons/hicolor/128x128/apps COMPONENT ${component} ${only})

  if(IS_ABSOLUTE "${bindir}" OR IS_ABSOLUTE "${gamedir}" OR IS_ABSOLUTE "${datadir}")
    foreach(dir gamedir datadir)
      if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
      endif()
    endforeach()
    set(ZARKO_LAUNCH_GAME "${gamedir}/zarko")
    set(ZARKO_LAUNCH_DATA "${datadir}")
  else()
    file(RELATIVE_PATH game_rel /p/${bindir} /p/${gamedir}/zarko)
    file(RELATIVE_PATH data_rel /p/${bindir} /p/${datadir})
    set(ZARKO_LAUNCH_GAME "$here/${game_rel}")
    set(ZARKO_LAUNCH_DATA "$here/${data_rel}")
  endif()
  set(launcher ${CMAKE_CURRENT_BINARY_DIR}/dist/${component}/zarko)
  configure_file(${PROJECT_SOURCE_DIR}/dist/zarko.in ${launcher} @ONLY)
  install(PROGRAMS ${launcher} DESTINATION ${bindir} COMPONENT ${component} ${only})

  # The launcher's full path is known only when installing (the prefix may be given then).
  install(CODE "set(ZARKO_DESKTOP_IN \"${PROJECT_SOURCE_DIR}/dist/zarko.desktop.in\")
    set(ZARKO_DESKTOP_DIR \"${CMAKE_CURRENT_BINARY_DIR}/dist\")
    set(ZARKO_BINDIR \"${bindir}\")
    set(ZARKO_APPS_DIR \"${sharedir}/applications\")
    set(ZARKO_EXEC_BY_NAME ${G_EXEC_BY_NAME})
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")"
    COMPONENT ${component} ${only})
endfunction()

if(WIN32 AND TARGET zarko AND TARGET zarko-data)
  # The Windows zip: the three programs with the data files beside them, and a README.
  install(TARGETS zarko zarko-sim zarko-assets RUNTIME DESTINATION . COMPONENT archive
    EXCLUDE_FROM_ALL)
  install(FILES
    ${ZARKO_DATA_DIR}/Kv.Pal ${ZARKO_DATA_DIR}/ZarkoShp.Put ${ZARKO_DATA_DIR}/ZarkEnem.Put
    ${ZARKO_DATA_DIR}/ZarkLvl.Put ${ZARKO_DATA_DIR}/ZarkoFnt.Put ${ZARKO_DATA_DIR}/ZarkoEX.Put
    DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/windows/README.txt DESTINATION . COMPONENT archive
    EXCLUDE_FROM_ALL)
elseif(TARGET zarko AND TARGET zarko-data)
  zarko_install_game(game ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR}/zarko
    ${CMAKE_INSTALL_DATADIR}/zarko ${CMAKE_INSTALL_DATADIR})
  zarko_install_game(deb games lib/games/zarko share/games/zarko share EXCLUDE_FROM_ALL)
  zarko_install_game(archive bin libexec/zarko share/zarko share EXCLUDE_FROM_ALL EXEC_BY_NAME)
endif()

# The development component. The targets are exported as zarko::runtime, zarko::platform,
# zarko::display, zarko::headless, zarko::palette and zarko::font; an installed palette or font
# also links the headless backend, so a program has a machine to run them on with nothing more
# than find_package(zarko COMPONENTS palette font).
set(ZARKO_EXPORTED zarko_runtime zarko_platform zarko_display zarko_headless zarko_palette
  zarko_font)
foreach(target ${ZARKO_EXPORTED})
  string(REPLACE "zarko_" "" short ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${short})
  target_compile_features(${target} INTERFACE cxx_std_20)
endforeach()
target_link_libraries(zarko_palette INTERFACE $<INSTALL_INTERFACE:zarko::headless>)
target_link_libraries(zarko_font INTERFACE $<INSTALL_INTERFACE:zarko::headless>)
install(TARGETS ${ZARKO_EXPORTED} EXPORT zarkoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The headers go to include/zarko/MODULE/, and their includes of each other ("runtime/table.h")
# become "zarko/runtime/table.h" on the way: a consumer has only PREFIX/include on its path, so
# no header of the system can be mistaken for one of its own folders of the same name.
install(CODE "set(ZARKO_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(ZARKO_STAGE_DIR \"${CMAKE_CURRENT_BINARY_DIR}/include-staged\")
  set(ZARKO_INCLUDE_DIR \"${CMAKE_INSTALL_INCLUDEDIR}/zarko\")
  set(ZARKO_HEADER_FOLDERS runtime platform platform/headless display palette font)
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallHeaders.cmake\")"
  COMPONENT development)

include(CMakePackageConfigHelpers)
set(ZARKO_CONFIG_DEST ${CMAKE_INSTALL_LIBDIR}/cmake/zarko)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zarkoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/cmake/zarkoConfig.cmake INSTALL_DESTINATION ${ZARKO_CONFIG_DEST})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/cmake/zarkoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cmake/zarkoConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/cmake/zarkoConfigVersion.cmake
  DESTINATION ${ZARKO_CONFIG_DEST} COMPONENT development)
install(EXPORT zarkoTargets NAMESPACE zarko:: DESTINATION ${ZARKO_CONFIG_DEST}
  COMPONENT development)
