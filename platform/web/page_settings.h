// page_settings.h -- the player's settings as the page keeps them (settings_panel.js)
#pragma once

#include <string>

// The settings file's text in force in the page: the one in the browser's storage, or the one
// the panel last made if the browser would not store it; "" for none.
std::string pageSettingsText();
