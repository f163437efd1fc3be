// note_images.h -- the notes the window shows over the picture, drawn with the game's own font
#pragma once

#include <string>

#include "host/notes.h"

// Loads the glyphs from the font bank file and their colours from the palette file in the
// current folder. False when either cannot be read: the game then shows no notes, and says
// nothing, as its own start-up reports a bad data file.
bool loadNoteFont(const std::string& fontFile = "ZarkoFnt.Put",
                  const std::string& paletteFile = "Kv.Pal");

// text in the font's own colours, as the status line shows them, on a clear background; an
// empty image for a text the font cannot draw, or before loadNoteFont succeeded.
NoteImage drawNoteImage(const std::string& text);
