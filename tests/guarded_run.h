// guarded_run.h -- the game run as main runs it, in a chosen folder, with its stderr captured
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "game/startup.h"
#include "game/state.h"
#include "input/keyboard.h"
#include "output/leave.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

// What a run left behind: its exit code, what it printed on stderr, and the machine's state.
struct GuardedRun {
    int exitCode = -1;
    std::string stderrText;
    long framesShown = 0;
    bool keyboardStillInstalled = true;
    bool vectorStillSet = true;
    VideoMode modeLeft = VIDEO_320X200X256;
    bool fileLeftOpen = true;
};

// Runs body (runZarko unless given) under runGuarded with `installed` as the platform (p itself,
// or a platform in front of it) and the working folder set to dir.
inline GuardedRun runGuardedIn(Platform& installed, HeadlessPlatform& p,
                               const std::filesystem::path& dir,
                               const std::function<void()>& body = runZarko) {
    GuardedRun r;
    resetGameState();
    installPlatform(&installed);
    auto back = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::string errPath = (std::filesystem::temp_directory_path() /
                           ("zarko-stderr-" + std::to_string(getpid()) + ".txt"))
                              .string();
    std::fflush(stderr);
    int saved = dup(2);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    ::close(err);
    r.exitCode = runGuarded("zarko", body);
    std::fflush(stderr);
    dup2(saved, 2);
    ::close(saved);
    std::filesystem::current_path(back);

    std::stringstream text;
    text << std::ifstream(errPath).rdbuf(); // closed before the remove, which Windows needs
    r.stderrText = text.str();
    std::filesystem::remove(errPath);
    r.framesShown = p.framesShown;
    r.keyboardStillInstalled = keyboardInstalled();
    r.vectorStillSet = p.keyboardVector() != nullptr || installed.keyboardVector() != nullptr;
    r.modeLeft = p.videoMode;
    r.fileLeftOpen = false;
    for (int16_t n = 1; n <= MAX_FILE_NUMBER; ++n) r.fileLeftOpen |= fileIsOpen(n);
    installPlatform(nullptr);
    resetGameState();
    return r;
}

inline GuardedRun runGuardedIn(HeadlessPlatform& p, const std::filesystem::path& dir,
                               const std::function<void()>& body = runZarko) {
    return runGuardedIn(p, p, dir, body);
}
