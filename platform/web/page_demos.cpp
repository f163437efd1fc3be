// page_demos.cpp -- the calls into demos.js
#include "platform/web/page_demos.h"

#include <emscripten.h>

// clang-format off
// The offered demo's name and text, each as UTF-8 (size with the terminator), or 0 for none.
EM_JS(int, js_offeredDemo, (), {
    const d = zarkoDemos.offered();
    if (!d) return 0;
    Module.zarkoOffered = d;
    return 1;
});
// Reads what js_offeredDemo left in Module.zarkoOffered, so it may only follow a call of that
// which returned 1. lengthBytesUTF8 leaves the terminator out, hence the + 1: "abc" gives 4.
EM_JS(int, js_offeredSize, (int which), {
    return lengthBytesUTF8(which ? Module.zarkoOffered.text : Module.zarkoOffered.name) + 1;
});
EM_JS(void, js_offeredCopy, (int which, char* out, int size), {
    stringToUTF8(which ? Module.zarkoOffered.text : Module.zarkoOffered.name, out, size);
});
EM_JS(int, js_recordAsked, (), { return zarkoDemos.recordAsked() ? 1 : 0; });
EM_JS(void, js_recordingStarted, (), { zarkoDemos.recordingStarted(); });
// UTF8ToString makes a JavaScript string of its own, so the page may keep the text after the
// caller's std::string is gone.
EM_JS(void, js_demoRecorded, (const char* text), { zarkoDemos.recorded(UTF8ToString(text)); });
EM_JS(void, js_demoNote, (const char* line), { zarkoDemos.refused(UTF8ToString(line)); });
// clang-format on

namespace {
// stringToUTF8 ends its output with a zero inside the size it is given, so the string is made one
// byte longer than the text and that byte is dropped at the end; an empty text has size 1 and
// comes back empty.
std::string offeredPart(int which) {
    std::string s(std::size_t(js_offeredSize(which)), '\0');
    js_offeredCopy(which, s.data(), int(s.size()));
    s.pop_back();
    return s;
}
} // namespace

std::optional<OfferedDemo> pageOfferedDemo() {
    // Comes first because it stores the demo that both offeredPart calls read.
    if (!js_offeredDemo()) return std::nullopt;
    return OfferedDemo{offeredPart(0), offeredPart(1)};
}
bool pageRecordAsked() {
    return js_recordAsked() != 0;
}
void pageRecordingStarted() {
    js_recordingStarted();
}
void pageDemoRecorded(const std::string& text) {
    js_demoRecorded(text.c_str());
}
void pageDemoNote(const std::string& line) {
    js_demoNote(line.c_str());
}
