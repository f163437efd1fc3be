// page_settings.cpp -- the calls into settings_panel.js
#include "platform/web/page_settings.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, js_settingsSize, (), { return lengthBytesUTF8(zarkoSettings.text) + 1; });
EM_JS(void, js_settingsCopy, (char* out, int size), {
    stringToUTF8(zarkoSettings.text, out, size);
});
// clang-format on

std::string pageSettingsText() {
    // The browser gets no turn between the two calls, so the text measured is the text copied.
    std::string text(std::size_t(js_settingsSize()), '\0');
    js_settingsCopy(text.data(), int(text.size()));
    // Drops the terminator, which size() would otherwise count.
    text.pop_back();
    return text;
}
