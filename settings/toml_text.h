// toml_text.h -- a TOML table written out as the settings file has it since its first version:
// the layout of toml++'s formatter with basic strings ("..."), without iostreams (on the page
// they bring in the C++ library's locales, a fifth of its download)
#pragma once

#include <string>
#include <toml++/toml.h>

// The table's text, ending without a newline. Its strings are UTF-8, as toml++ keeps them.
std::string tomlText(const toml::table& table);
