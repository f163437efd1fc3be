// zarko.cpp -- the game in a window
//
// The game opens its files in the current folder. Installed, it is started by the launcher,
// which names the data folder in ZARKO_DATA: the game moves there, and screenshots still go to
// the folder the player started it from. Without ZARKO_DATA both are the current folder.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/command_line.h"
#include "app/game_command_line.h"
#include "app/window_backend.h"
#include "demo/demo_io.h"
#include "demo/demo_session.h"
#include "demo/game_run.h"
#include "game/startup.h"
#include "notes/note_images.h"
#include "output/leave.h"
#include "output/png_file.h"
#include "platform/problem_line.h"
#include "settings/settings_file.h"

namespace {
int playGame() {
    return runGameOn("zarko", platform());
}

// Where the player started the game; a folder removed under it leaves the home folder.
std::string screenshotFolder() {
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
        const char* home = std::getenv("HOME");
        return home ? home : "";
    }
    std::string folder = cwd;
    std::free(cwd);
    return folder;
}

// Keeps what the player changed in the game (the run started with started, its window ended
// as ended); one line on stderr when it cannot.
bool keepPlayerChoices(const SettingsFile& file, const Settings& started,
                       const WindowChoices& ended) {
    Settings last = started;
    last.window = ended;
    Settings next = withPlayerChoices(file.settings, started, last);
    // Without a home folder there is nowhere to keep them.
    if (next == file.settings || file.path.empty()) return true;
    if (file.keptAsItWas) {
        printProblem("zarko", file.path + " was left as it was: what changed in the game holds "
                                          "for this run only");
        return true;
    }
    std::string error;
    if (saveSettingsFile(file, next, error)) return true;
    printProblem("zarko", "the settings are not saved: " + error);
    return false;
}
} // namespace

int main(int argc, char** argv) {
    startWindowedProgram();
    // A write past the file-size limit fails like a full disk instead of killing the game.
    reportWriteFailuresAsErrors();
    GameCommandLine line;
    if (std::optional<int> code = readGameCommandLine(argc, argv, line)) return *code;
    if (line.listKeys) {
        std::fputs(bindingNamesText().c_str(), stdout);
        return stdoutWritten("zarko") ? 0 : 1;
    }
    // Named before the game moves into its data folder.
    std::string settingsPath = line.settingsPath.empty()
                                   ? defaultSettingsPath()
                                   : std::filesystem::absolute(line.settingsPath).string();
    SettingsFile file = readSettingsFile(settingsPath);
    // A file named on the command line that is no file at all leaves nothing to start with.
    if (file.notAFile && !line.settingsPath.empty()) {
        printProblem("zarko", "--config " + settingsPath + ": not a regular file");
        return 1;
    }
    for (const std::string& problem : file.problems) printProblem("zarko", problem);
    Settings settings = withCommandLine(file.settings, line);
    if (line.printSettings) {
        std::fputs(settingsText(settings).c_str(), stdout);
        return stdoutWritten("zarko") ? 0 : 1;
    }

    // The demo is read, and the recording's file opened, before the game changes folder.
    Demo demo;
    std::optional<DemoTarget> target;
    if (!line.playPath.empty()) {
        std::string error;
        if (!loadDemoFile(line.playPath, DemoKind::Demo, demo, error)) {
            printProblem("zarko", error);
            return 1;
        }
    }
    if (line.record) {
        try {
            target.emplace(openDemoTarget(line.recordPath));
        } catch (const OutputError& e) {
            printProblem("zarko", e.what());
            return 1;
        }
    }

    WindowSetup options;
    options.unpaced = line.timedemo;
    options.writePng = writeIndexedPngTo;
    options.screenshotFolder = screenshotFolder();
    options.settings = settings;
    options.stats = line.stats;
    // The controls the replayed demo holds, when its key row is shown.
    std::atomic<uint8_t> heldKeys{0};
    if (line.showKeys) options.heldKeys = &heldKeys;
    const char* data = std::getenv("ZARKO_DATA");
    if (!line.dataFolder.empty()) data = line.dataFolder.c_str();
    if (data && *data) {
        if (chdir(data) != 0) {
            printProblem("zarko", std::string("cannot enter the data folder ") + data + ": " +
                                      std::strerror(errno));
            return 1;
        }
    }
    std::error_code ec;
    setMissingDataHint("the game looked for its data files in " +
                       std::filesystem::current_path(ec).string() +
                       " (--data DIR or ZARKO_DATA names another folder)");
    loadWindowIcon(options);
    if (loadNoteFont()) options.drawNote = drawNoteImage;
    // Kept when the display is lost: the settings with the window's last choices, then the demo
    // being recorded.
    Keepers keepers;
    keepers.add([&file, started = settings](const WindowChoices& last) {
        keepPlayerChoices(file, started, last);
    });
    if (target) keepers.add([](const WindowChoices&) { saveRecordingNow(); });
    options.keepers = &keepers;
    WindowChoices ended = settings.window;
    auto game = [&] {
        if (target) return recordGame("zarko", *target, settings.speed);
        if (!line.playPath.empty())
            return playDemo("zarko", line.playPath, demo, line.timedemo,
                            line.showKeys ? &heldKeys : nullptr);
        return playGame();
    };
    int code = runInWindow("zarko", game, options, &ended);
    if (!keepPlayerChoices(file, settings, ended) && code == 0) code = 1;
    return code;
}
