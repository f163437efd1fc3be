// text.cpp -- font text drawing (placeholder until the font module lands)
#include "font/text.h"

void drawText(uint8_t*, int16_t, int16_t, const std::string&, int16_t, const FontTable&,
              const FontTable&) {}
