// status_line.h -- the status line, its glyphs kept from frame to frame as one sprite
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Draws what drawText(dest, 0, 176, text, 0, fontBank, fontIndex) draws. The glyphs of a text are
// drawn once over a clear page, and the rectangle that holds their pixels is kept as one sprite,
// drawn transparent while the text stays the same: where glyphs overlap, the page keeps the last
// one's pixel either way. The font bank must stay the same while one is in use (the game loads
// its banks before it starts).
class StatusLine {
  public:
    void draw(uint8_t* dest, const std::string& text);

  private:
    void compose(const std::string& text);

    bool composed = false;
    std::string shown;
    int16_t left = 0, top = 0;
    std::vector<uint8_t> sprite;  // an image as a bank holds it; empty when the text has no pixels
    std::vector<uint8_t> scratch; // the clear page the glyphs are drawn on
};
