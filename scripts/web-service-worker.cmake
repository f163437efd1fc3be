# web-service-worker.cmake -- writes the page's service worker with the list of files it keeps
# and a version that is a hash of their bytes, so that every change of a file makes a new worker
#
#   cmake -DFOLDER=BUILD_WEB -DFILES="a;b;..." -DTEMPLATE=service-worker.js.in -P this file
set(hashes "")
set(ZARKO_PAGE_FILE_LIST "")
foreach(f ${FILES})
  file(SHA256 "${FOLDER}/${f}" h)
  string(APPEND hashes "${f} ${h}\n")
  if(ZARKO_PAGE_FILE_LIST)
    string(APPEND ZARKO_PAGE_FILE_LIST ", ")
  endif()
  string(APPEND ZARKO_PAGE_FILE_LIST "\"${f}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 ZARKO_PAGE_VERSION)
configure_file("${TEMPLATE}" "${FOLDER}/service-worker.js" @ONLY)
