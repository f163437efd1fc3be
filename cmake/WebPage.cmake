# WebPage.cmake -- the page's own files: zarko.html with its scripts (minified by terser, named
# `terser` by the includer) and its style sheet written into it, so that the page's start waits
# for no file of its own; and its manifest. ZARKO_PAGE_FILES names them for the service worker.
set(page_scripts touch.js settings_panel.js page.js look.js demos.js offline.js)
set(minified "")
foreach(f ${page_scripts})
  set(out ${CMAKE_BINARY_DIR}/page-scripts/${f})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/page-scripts
    COMMAND ${terser} ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/${f} --compress --mangle -o ${out}
    DEPENDS platform/web/${f} VERBATIM)
  list(APPEND minified ${out})
endforeach()
set(page_template ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/zarko.html)
set(page_style ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page.css)
set(page_script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-page.cmake)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zarko.html
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${page_template} -DSTYLE=${page_style}
    -DSCRIPTS=${CMAKE_BINARY_DIR}/page-scripts -DOUT=${CMAKE_BINARY_DIR}/zarko.html -P ${page_script}
  DEPENDS ${page_template} ${page_style} ${minified} ${page_script}
  COMMENT "Writing the page with its scripts and style sheet" VERBATIM)
configure_file(platform/web/zarko.webmanifest ${CMAKE_BINARY_DIR}/zarko.webmanifest COPYONLY)
set(ZARKO_PAGE_FILES zarko.html zarko.webmanifest)
