// art_file.h -- reading the text-grid art sources in art/: a colour legend, then pictures as grids
#pragma once

#include <map>
#include <string>

#include "tools/assets/picture.h"

// A source file's pictures, keyed by the number after "image" (or the character code after
// "glyph"). The format:
//   # a comment line
//   colour C B:S      the grid character C stands for band B, shade S ("colour . empty": 0)
//   image N label     starts picture N; its rows follow, one text line each, up to a blank line
//   glyph C           the same for the character C ("glyph space" for the space)
struct ArtSheet {
    std::string file;
    std::map<int, Picture> images;

    // Picture n; raises ArtError naming the file when it is missing.
    const Picture& get(int n) const;
};

ArtSheet readArtSheet(const std::string& path);
// The folder of the art sources: the source tree's, passed in by the build, until --art gives
// another. A build's folder is a path on the machine that built it, so a copy of the program
// elsewhere (the Windows zip's) is given its own.
std::string& artFolder();
// name in that folder.
std::string artPath(const std::string& name);
