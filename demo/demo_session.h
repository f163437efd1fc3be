// demo_session.h -- a whole game recorded or replayed on the installed platform (the window's)
//
// recordGame and playDemo run on the game's thread (inside runWithSdl's body): each puts the
// recorder or the player in front of the installed backend, runs the game as main does, puts
// the backend back and reports. Messages start with prog.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "demo/demo_file.h"
#include "output/whole_file.h"

// Where a recording goes, opened before the game starts (and before it changes folder).
struct DemoTarget {
    std::optional<WholeFile> file;
    // Non-empty: the default name "BASE.demo", else "BASE-2.demo", "BASE-3.demo", ... when
    // taken.
    std::string numberedBase;
};

// path, refused when a file is there; empty: $XDG_DATA_HOME/zarko/demos (by default
// ~/.local/share/zarko/demos, made when missing) and zarko-YYYYMMDD-HHMMSS of the local time
// now. OutputError ("PATH: reason") when it cannot be opened.
DemoTarget openDemoTarget(const std::string& path);

// Plays the game and writes the demo when it ends, however it ends; prints "prog: demo of N
// frames written to PATH" on stdout; the demo says the speed (game_speed.h) the window ran
// at. Returns the game's exit code, or 1 when the demo could not
// be written (one line on stderr, no file left).
int recordGame(const char* prog, DemoTarget& target, int speed);

// For a way out that never returns (the display lost): writes the demo of the game being
// recorded as recordGame would, up to its last checkpoint (the frame being drawn cannot be
// checked). Does nothing when no game is recorded.
void saveRecordingNow();

// Replays demo (read from path) and checks its checkpoints. timed: the last line is
// "timedemo: N frames in S s (F frames/s)". Returns 0 when every checkpoint was equal or the
// player stopped early (saying at which frame), 1 at a difference.
// held, when given, follows the controls the demo's key bytes hold (DemoPlayer::heldOut).
int playDemo(const char* prog, const std::string& path, const Demo& demo, bool timed,
             std::atomic<uint8_t>* held = nullptr);
