# WebApp.cmake -- the page as an installable app that plays without the network: the icons of
# its manifest (drawn by the native zarko-assets into ZARKO_WEB_ICONS) and the service worker
# that keeps every file the page loads, versioned by a hash of them all
set(ZARKO_WEB_ICONS "" CACHE PATH "The folder of the page's icons (zarko-assets --icon)")
# The page's own icon and the bar's picture are the 192-pixel one: one file fewer to download.
set(icons zarko-192.png zarko-512.png)
foreach(f ${icons})
  set(from "${ZARKO_WEB_ICONS}/${f}")
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "no ${from}: ./web.sh builds the icons with the native zarko-assets")
  endif()
  configure_file("${from}" ${CMAKE_BINARY_DIR}/${f} COPYONLY)
endforeach()

# zarko.wasm and zarko.data are written with zarko.js, on which the worker depends as the target.
set(kept ${ZARKO_PAGE_FILES} ${icons} zarko.js zarko.wasm zarko.data)
set(copied ${ZARKO_PAGE_FILES} ${icons})
list(TRANSFORM copied PREPEND "${CMAKE_BINARY_DIR}/" OUTPUT_VARIABLE copied_paths)
set(worker_template ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/service-worker.js.in)
set(worker_script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-service-worker.cmake)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_BINARY_DIR} "-DFILES=${kept}"
    -DTEMPLATE=${worker_template} -P ${worker_script}
  DEPENDS zarko ${copied_paths} ${worker_template} ${worker_script}
  COMMENT "Writing the page's service worker" VERBATIM)
add_custom_target(zarko-service-worker ALL DEPENDS ${CMAKE_BINARY_DIR}/service-worker.js)
