// note_images.h -- the notes the window shows over the picture, drawn with the game's own font
#pragma once

#include <string>

#include "platform/sdl/notes.h"

// Loads the glyphs from the font bank file (ZarkoFnt.Put) in the current folder. False when it
// cannot be read: the game then shows no notes, and says nothing, as its own start-up reports
// a bad font file.
bool loadNoteFont(const std::string& fontFile = "ZarkoFnt.Put");

// text in white glyphs with a black shadow one pixel down and right, on a clear background;
// an empty image for a text the font cannot draw, or before loadNoteFont succeeded.
NoteImage drawNoteImage(const std::string& text);
