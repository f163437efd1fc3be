# web-page.cmake -- writes the page with its style sheet and its own scripts inside it: each
# <link rel="stylesheet" href="page.css"> and <script src="NAME.js"></script> of the template
# becomes the file's text (the scripts as SCRIPTS holds them, minified)
#
#   cmake -DTEMPLATE=zarko.html -DSTYLE=page.css -DSCRIPTS=FOLDER -DOUT=zarko.html -P this file
file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
set(link "<link rel=\"stylesheet\" href=\"page.css\">")
string(FIND "${page}" "${link}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE}: no ${link} to put the style sheet in")
endif()
string(REPLACE "${link}" "<style>\n${style}</style>" page "${page}")
string(REGEX MATCHALL "<script src=\"[a-z_]+\\.js\"></script>" tags "${page}")
foreach(tag ${tags})
  string(REGEX REPLACE "^<script src=\"([a-z_]+\\.js)\"></script>$" "\\1" name "${tag}")
  file(READ "${SCRIPTS}/${name}" script)
  # The script's text ends the element where it holds this.
  string(TOLOWER "${script}" lower)
  string(FIND "${lower}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${SCRIPTS}/${name}: holds \"</script\", which would end it in the page")
  endif()
  string(REPLACE "${tag}" "<script>${script}</script>" page "${page}")
endforeach()
file(WRITE "${OUT}" "${page}")
