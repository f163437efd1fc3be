// page_demos.h -- what the game asks of demos.js: the demo the page was started with, and the
// recording the page asked for
#pragma once

#include <optional>
#include <string>

struct OfferedDemo {
    std::string name; // for messages: the file's name, or "the shared link"
    std::string text;
};

// The demo dropped, picked or carried by a link for this start of the page, if any.
std::optional<OfferedDemo> pageOfferedDemo();
// The page was started by its Record button: the game is to be recorded.
bool pageRecordAsked();
void pageRecordingStarted();
// The recorded game as a demo's text, for the page to download and to share.
void pageDemoRecorded(const std::string& text);
// The offered demo cannot be played: line, one line in the page, says why.
void pageDemoNote(const std::string& line);
