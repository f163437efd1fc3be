// zarko_web.cpp -- the game in a browser page
//
// The page's address picks what runs, in zarko-sim's words:
//   (nothing)                  the game on the page's backend, as in the window
//   ?sim&frames=N&weave        zarko-sim's game (also seed=S, random-keys=S) on the headless
//                              backend, as fast as it goes; the canvas ends on the last frame
//                              and the title reads "zarko: done"
//   ?play=URL                  the demo at URL replayed at the game's pace and checked; the
//                              title then reads "zarko: demo equal" or "... differs at frame N"
//   ?sim&play=URL              the same as fast as it goes, as zarko-sim --play
//   &touch                     the page shows its touch controls on any screen
// window.zarkoFrames counts the frames drawn in every mode. Without a query the page may start
// with a demo of its own (dropped, picked or in a shared link), replayed and checked as ?play=
// does, or to record the game (its Record button); demos.js says which.
#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "demo/demo_file.h"
#include "demo/demo_maker.h"
#include "demo/demo_player.h"
#include "demo/demo_recorder.h"
#include "demo/game_run.h"
#include "demo/key_script.h"
#include "demo/random_keys.h"
#include "game/startup.h"
#include "input/keyboard.h"
#include "output/leave.h"
#include "platform/headless/headless.h"
#include "platform/web/canvas.h"
#include "platform/web/key_codes.h"
#include "platform/web/page.h"
#include "platform/web/page_demos.h"
#include "platform/web/page_settings.h"
#include "platform/web/web_platform.h"
#include "settings/settings_file.h"
#include "settings/settings_json.h"

namespace {
constexpr const char* PROG = "zarko";
// A run on the headless backend keeps the page painted and window.zarkoFrames current this
// often.
constexpr double SIM_YIELD_MS = 250;

// The page keeps its settings under this name; problems name it as the window names its file.
constexpr const char* PAGE_SETTINGS = "zarko.settings";

Settings pageSettings() {
    return settingsFileOfText(PAGE_SETTINGS, pageSettingsText()).settings;
}

struct PageRun {
    bool sim = false;
    long frames = 700;
    uint64_t seed = 1;
    bool weave = false;
    std::optional<uint64_t> randomKeys;
    std::string play; // a demo's address
};

std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(uint8_t(s[i + 1])) &&
            std::isxdigit(uint8_t(s[i + 2]))) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}

// A whole decimal number in [lo, hi], nothing around it.
template <class T> bool parseNumber(const std::string& text, T lo, T hi, T& out) {
    if (text.empty() || text.size() > 20 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long long v = 0;
    try {
        v = std::stoull(text);
    } catch (const std::out_of_range&) { return false; }
    if (v < static_cast<unsigned long long>(lo) || v > static_cast<unsigned long long>(hi))
        return false;
    out = T(v);
    return true;
}

// "sim&frames=1500&weave": zarko-sim's option names, the flags without values. On a bad part
// error names it.
bool parseQuery(const std::string& query, PageRun& run, std::string& error) {
    bool simOption = false;
    std::size_t at = 0;
    while (at < query.size()) {
        std::size_t end = std::min(query.find('&', at), query.size());
        std::string part = query.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        std::size_t eq = part.find('=');
        std::string name = percentDecoded(part.substr(0, eq));
        bool flag = eq == std::string::npos;
        std::string value = flag ? "" : percentDecoded(part.substr(eq + 1));
        // The page's own: touch controls shown without a touch screen (touch.js).
        if (name == "touch" && flag) continue;
        if (name == "sim" || name == "weave") {
            if (!flag) {
                error = "\"" + name + "\" takes no value";
                return false;
            }
            (name == "sim" ? run.sim : run.weave) = true;
            simOption = simOption || name == "weave";
            continue;
        }
        bool ok = true;
        if (name == "frames") {
            ok = parseNumber<long>(value, 1, 2147483647, run.frames);
        } else if (name == "seed") {
            ok = parseNumber<uint64_t>(value, 0, UINT64_MAX, run.seed);
        } else if (name == "random-keys") {
            uint64_t seed = 0;
            ok = parseNumber<uint64_t>(value, 0, UINT64_MAX, seed);
            run.randomKeys = seed;
        } else if (name == "play") {
            ok = !value.empty();
            run.play = value;
        } else {
            error = "unknown parameter \"" + name + "\"";
            return false;
        }
        if (!ok) {
            error = "bad value \"" + value + "\" for \"" + name + "\"";
            return false;
        }
        simOption = simOption || name != "play";
    }
    if (!run.play.empty() && simOption) {
        error = "\"play\" goes without frames, seed, weave and random-keys: the demo holds them";
        return false;
    }
    if (simOption && !run.sim) {
        error = "frames, seed, weave and random-keys go with \"sim\"";
        return false;
    }
    return true;
}

// The headless backend's frames on the canvas: every SIM_YIELD_MS one painted while the page
// gets a turn, and the last one. Nothing writes the display memory or the registers between a
// frame shown and the next one's, so they hold the last frame shown whenever they are read.
struct HeadlessCanvas {
    explicit HeadlessCanvas(HeadlessPlatform& backend) : p(backend) {}

    // From the backend's onFrameShown; the clock is read every CLOCK_EVERY frames only.
    void frameShown() {
        if (p.framesShown % CLOCK_EVERY != 0 || pageNowMs() - lastYield < SIM_YIELD_MS) return;
        showLast();
        pageYield();
        lastYield = pageNowMs();
    }
    void showLast() {
        p.dac.snapshot(rgb);
        canvas.show(p.display.data(), rgb, p.dac.generation());
        pageFramesDrawn(p.framesShown);
    }

    static constexpr long CLOCK_EVERY = 16;
    HeadlessPlatform& p;
    CanvasPicture canvas;
    std::array<uint8_t, 768> rgb{};
    double lastYield = pageNowMs();
};

// zarko-sim's game: virtual clock from noon, the run's seed, its keys, Escape before the last
// frame.
int runSimulation(const PageRun& run) {
    HeadlessPlatform p(43200.0, run.seed);
    if (run.weave)
        for (const KeyEvent& e : weavingFlight(run.frames)) p.queueKeyBytes(e.frame, e.bytes);
    std::optional<RandomKeys> randomKeys;
    if (run.randomKeys) {
        randomKeys.emplace(*run.randomKeys);
        p.queueKeyBytes(1, randomKeys->nextFrame());
    }
    p.queueKeyBytes(run.frames, namedKeyBytes("esc", true));
    HeadlessCanvas shown(p);
    p.onFrameShown = [&] {
        if (randomKeys)
            if (std::vector<uint8_t> bytes = randomKeys->nextFrame(); !bytes.empty())
                p.queueKeyBytes(p.framesShown + 1, std::move(bytes));
        shown.frameShown();
    };

    pageRunsUnpaced(true);
    double start = pageNowMs();
    int rc = runHeadless(p, [&] { return runGameOn(PROG, p); });
    double secs = (pageNowMs() - start) / 1000;
    shown.showLast();
    pageRunsUnpaced(false);
    std::printf("sim: %ld frames in %.3f s (%.0f frames/s)\n", p.framesShown, secs,
                secs > 0 ? double(p.framesShown) / secs : 0.0);
    std::fflush(stdout);
    pageTitle(rc == 0 ? "zarko: done" : "zarko: error");
    if (rc != 0) pageEnded("The game stopped on an error.");
    return rc;
}

// The demo being played and what the playback found, for the body runInPage runs.
struct DemoRun {
    std::string address;
    Demo demo;
    DemoOutcome outcome;
    int rc = 0;
};
DemoRun demoRun;
// The controls the demo replayed holds, for the page's key row.
std::atomic<uint8_t> demoHeldKeys{0};

// Replays the demo in front of whichever backend is installed.
int playDemoOnInstalled() {
    Platform& backend = platform();
    DemoPlayer player(backend, demoRun.demo);
    player.heldOut = &demoHeldKeys;
    demoRun.rc = runGameOn(PROG, player);
    demoRun.outcome = player.outcome();
    return demoRun.rc;
}

// The version in "zarko VERSION TARGET".
std::string makerVersion(const std::string& maker) {
    std::size_t at = maker.find(' ');
    return maker.rfind("zarko ", 0) == 0 ? maker.substr(at + 1, maker.find(' ', at + 1) - at - 1)
                                         : maker;
}

// Reads text as the demo called name into demoRun; false with error saying why it cannot be
// played: damaged, no demo, or recorded by another version of the game.
bool readDemo(const std::string& name, const std::string& text, std::string& error) {
    DemoRun& d = demoRun;
    d.address = name;
    DemoError bad;
    if (!parseDemo(text, d.demo, bad)) {
        error =
            name + (bad.line ? ":" + std::to_string(bad.line) : std::string()) + ": " + bad.reason;
    } else if (!d.demo.hasHeader) {
        error = name + ":1: not a demo (a demo begins with a \"zarko-demo\" line)";
    } else if (!d.demo.madeBy.empty() && makerVersion(d.demo.madeBy) != makerVersion(demoMaker())) {
        error = name + ": made by " + d.demo.madeBy + ", and this is " + demoMaker() +
                ": another version plays another game";
    }
    return error.empty();
}

// Replays demoRun's demo and checks it; says on the page and in the title how it went.
int replayDemo(bool sim) {
    DemoRun& d = demoRun;
    if (sim) {
        HeadlessPlatform p;
        HeadlessCanvas shown(p);
        p.onFrameShown = [&] { shown.frameShown(); };
        pageRunsUnpaced(true);
        runHeadless(p, playDemoOnInstalled);
        shown.showLast();
        pageRunsUnpaced(false);
    } else {
        runInPage(playDemoOnInstalled, pageSettings(), &demoHeldKeys);
    }
    const DemoOutcome& o = d.outcome;
    std::string title, message;
    if (o.differsAt != 0) {
        std::fprintf(stderr, "%s: %s: %s\n", PROG, d.address.c_str(), o.differenceLine().c_str());
        title = "zarko: demo differs at frame " + std::to_string(o.differsAt);
        message = "The demo differs from the game at frame " + std::to_string(o.differsAt) + ".";
    } else if (o.stoppedEarly) {
        title = "zarko: demo stopped at frame " + std::to_string(o.frames);
        message = "The playback stopped at frame " + std::to_string(o.frames) + ".";
    } else {
        title = "zarko: demo equal";
        message = "The demo played back equal: " + std::to_string(o.frames) + " frames, " +
                  std::to_string(o.checkpointsEqual) + " checkpoints.";
    }
    if (o.differsAt == 0) std::printf("%s\n", o.endLine(PROG, d.demo.lastFrame).c_str());
    std::fflush(stdout);
    pageTitle(title);
    if (!sim) pageEnded(title + ". " + message);
    return d.rc ? d.rc : o.differsAt != 0 ? 1 : 0;
}

// Fetches, checks and replays the demo at ?play=URL; one that cannot be played ends the page.
int playDemo(const PageRun& run) {
    std::string text, error;
    if (!pageFetch(run.play, text, error)) error = run.play + ": cannot fetch it";
    if (error.empty()) readDemo(run.play, text, error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", PROG, error.c_str());
        pageTitle("zarko: error");
        pageEnded("The demo cannot be played.");
        return 1;
    }
    return replayDemo(run.sim);
}

// The game recorded from its start; the demo goes to the page when it asks (Record pressed
// again) or when the game ends, whichever comes first.
struct PageRecording {
    DemoRecorder* recorder = nullptr;
    bool saved = false;
};
PageRecording recording;

void saveRecording() {
    if (!recording.recorder || recording.saved) return;
    recording.saved = true;
    pageDemoRecorded(writeDemo(recording.recorder->demo()));
}

int recordGame() {
    Platform& backend = platform();
    DemoRecorder recorder(backend, std::nullopt);
    recorder.madeAtSpeed(pageSettings().speed);
    recording.recorder = &recorder;
    pageRecordingStarted();
    int rc = runGameOn(PROG, recorder);
    saveRecording();
    recording.recorder = nullptr;
    return rc;
}

int playGame() {
    return runGameOn(PROG, platform());
}

// The page's settings panel (settings_panel.js) asks the settings module through the calls
// below; each answer is JSON, good until the next call.
std::string panelAnswer;

const char* answered(std::string json) {
    panelAnswer = std::move(json);
    return panelAnswer.c_str();
}

// The panel hands each text as its bytes and their count: a text may hold a NUL.
std::string panelText(const char* bytes, int size) {
    return {bytes, std::size_t(size)};
}
} // namespace

// From the page's Record button while the game is recorded.
extern "C" void zarko_save_recording() {
    saveRecording();
}

extern "C" const char* zarko_settings_read(const char* name, int nameSize, const char* text,
                                           int textSize) {
    return answered(
        settingsJson(settingsFileOfText(panelText(name, nameSize), panelText(text, textSize))));
}

extern "C" const char* zarko_settings_change(const char* name, int nameSize, const char* text,
                                             int textSize, const char* change, int changeSize) {
    std::string problem;
    std::optional<std::string> changed = settingsFileTextWith(
        settingsFileOfText(panelText(name, nameSize), panelText(text, textSize)),
        panelText(change, changeSize), problem);
    return answered("{\"problem\": " + jsonString(problem) +
                    ", \"text\": " + jsonString(changed.value_or("")) + "}");
}

// A KeyboardEvent.code with the ChordModifier bits held, by the settings' name for it; "" for a
// key the page does not hear.
extern "C" const char* zarko_key_name(const char* code, int codeSize, int modifiers) {
    std::optional<KeyId> key = webKeyOf(panelText(code, codeSize));
    std::string name = key ? keyChordName(KeyChord{*key, uint8_t(modifiers)}) : "";
    return answered("{\"name\": " + jsonString(name) + "}");
}

// The scaling an older page stored ("4:3", "whole", "stretch") by the settings' word for it;
// "" for none.
extern "C" const char* zarko_scaling_of_old_name(const char* old, int oldSize) {
    std::optional<ScalingMode> mode = scalingOfShownName(panelText(old, oldSize));
    return answered("{\"scale\": " + jsonString(mode ? scalingSettingName(*mode) : "") + "}");
}

// The panel changed the settings: the game takes the new bindings at once.
extern "C" void zarko_settings_changed() {
    rebindPage(pageSettings().controls);
}

// For the browser tests: the game's keyboard state table entry for a make code.
extern "C" int zarko_key_state(int scanCode) {
    return keyDown(int16_t(scanCode));
}

int main() {
    PageRun run;
    std::string error;
    if (!parseQuery(pageQuery(), run, error)) {
        std::fprintf(stderr, "%s: the address: %s\n", PROG, error.c_str());
        pageTitle("zarko: error");
        pageEnded("The address is not one zarko knows.");
        return 2;
    }
    if (!run.play.empty()) return playDemo(run);
    if (run.sim) return runSimulation(run);
    if (std::optional<OfferedDemo> offered = pageOfferedDemo()) {
        if (readDemo(offered->name, offered->text, error)) return replayDemo(false);
        // The game plays instead, the line above it saying why.
        std::fprintf(stderr, "%s: %s\n", PROG, error.c_str());
        pageDemoNote("zarko: " + error);
    }
    int rc = runInPage(pageRecordAsked() ? recordGame : playGame, pageSettings());
    pageTitle(rc == 0 ? "zarko: ended" : "zarko: error");
    pageEnded(rc == 0 ? "The game has ended." : "The game stopped on an error.");
    return rc;
}
