// palette_files.cpp -- palette files and colour registers (placeholder until the module lands)
#include "palette/palette.h"

void loadPalette(std::string&) {}
