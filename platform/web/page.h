// page.h -- what the game's C++ asks of the page around it (zarko.html and page.js)
//
// Every call lands in page.js's zarkoPage object; nothing here keeps state of its own.
#pragma once

#include <cstdint>
#include <string>

// The page's query string without the "?", as the address bar has it.
std::string pageQuery();
// Local time of day in seconds since midnight, from the browser's clock.
double pageTimeOfDay();
// Milliseconds on the page's monotonic clock.
double pageNowMs();
// Lets the browser run its events and paint; returns on its next turn.
void pageYield();

// 320 x 200 RGBA pixels onto the canvas.
void pageDrawPixels(const uint32_t* rgba);
// window.zarkoFrames: how many frames the page has drawn.
void pageFramesDrawn(long frames);
// Bytes handed to the game's keyboard handler, kept in window.zarkoKeyBytes.
void pageKeyBytes(const uint8_t* bytes, int count);
void pageTitle(const std::string& title);
// The picture is up (mode 13h) or gone (text mode).
void pageShowPicture(bool shown);
// "PAUSED" over the picture while the game waits.
void pagePaused(bool paused);
// The game is over: the page says message and offers to play again.
void pageEnded(const std::string& message);
// A run as fast as it goes begins (true) or ends: until it ends, the page's own work after its
// first picture waits, so that it does not compete with the run.
void pageRunsUnpaced(bool running);

void pageToggleFullscreen();
void pageCycleScaling();
void pageScreenshot();

// Fetches url from the page's own server; false with error saying why.
bool pageFetch(const std::string& url, std::string& body, std::string& error);
