// zarko_web.cpp -- the game in a browser page
//
// The page's query picks what runs: nothing, the game on the page's backend; "sim" (with
// "frames=N", "weave", "seed=S", "random-keys=S"), exactly zarko-sim's game on the headless
// backend, as fast as it goes, ending on the last frame and the title "zarko: done".
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "app/key_script.h"
#include "app/leave.h"
#include "app/random_keys.h"
#include "game/startup.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/web/canvas.h"
#include "platform/web/page.h"
#include "platform/web/web_platform.h"

namespace {
// The simulator's run keeps the page painted and window.zarkoFrames current this often.
constexpr double SIM_YIELD_MS = 250;

struct PageRun {
    bool sim = false;
    long frames = 700;
    uint64_t seed = 1;
    bool weave = false;
    std::optional<uint64_t> randomKeys;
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
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    auto v = T(std::stoull(text));
    if (v < lo || v > hi) return false;
    out = v;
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
        bool ok = true;
        if (name == "sim" || name == "weave") {
            if (!flag) {
                error = "\"" + name + "\" takes no value";
                return false;
            }
            (name == "sim" ? run.sim : run.weave) = true;
            simOption = simOption || name == "weave";
            continue;
        }
        if (name == "frames") {
            ok = parseNumber<long>(value, 1, 100000000, run.frames);
        } else if (name == "seed") {
            ok = parseNumber<uint64_t>(value, 0, UINT64_MAX, run.seed);
        } else if (name == "random-keys") {
            uint64_t seed = 0;
            ok = parseNumber<uint64_t>(value, 0, UINT64_MAX, seed);
            run.randomKeys = seed;
        } else {
            error = "unknown parameter \"" + name + "\"";
            return false;
        }
        simOption = true;
        if (!ok) {
            error = "bad value \"" + value + "\" for \"" + name + "\"";
            return false;
        }
    }
    if (simOption && !run.sim) {
        error = "frames, seed, weave and random-keys go with \"sim\"";
        return false;
    }
    return true;
}

// zarko-sim's game: virtual clock from noon, the run's seed, its keys, Escape before the last
// frame. The canvas ends on the last frame with the registers it was shown with.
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

    CanvasPicture canvas;
    std::array<uint8_t, PAGE_BYTES> lastPage{};
    std::array<uint8_t, 768> lastRgb{};
    uint32_t lastGeneration = 0;
    double lastYield = pageNowMs();
    p.onFrameShown = [&] {
        long frame = p.framesShown;
        if (randomKeys)
            if (std::vector<uint8_t> bytes = randomKeys->nextFrame(); !bytes.empty())
                p.queueKeyBytes(frame + 1, std::move(bytes));
        lastPage = p.display;
        lastGeneration = p.dac.generation();
        p.dac.snapshot(lastRgb);
        pageFramesDrawn(frame);
        if (double now = pageNowMs(); now - lastYield >= SIM_YIELD_MS) {
            canvas.show(lastPage.data(), lastRgb, lastGeneration);
            pageYield();
            lastYield = pageNowMs();
        }
    };

    installPlatform(&p);
    double start = pageNowMs();
    int rc = runGuarded("zarko", runZarko);
    double secs = (pageNowMs() - start) / 1000;
    installPlatform(nullptr);
    canvas.show(lastPage.data(), lastRgb, lastGeneration);
    pageFramesDrawn(p.framesShown);
    std::printf("sim: %ld frames in %.3f s (%.0f frames/s)\n", p.framesShown, secs,
                secs > 0 ? double(p.framesShown) / secs : 0.0);
    std::fflush(stdout);
    pageTitle(rc == 0 ? "zarko: done" : "zarko: error");
    return rc;
}

int playGame() {
    return runGuarded("zarko", runZarko);
}
} // namespace

// For the browser tests: the game's keyboard state table entry for a make code.
extern "C" int zarko_key_state(int scanCode) {
    return keyDown(int16_t(scanCode));
}

int main() {
    PageRun run;
    std::string error;
    if (!parseQuery(pageQuery(), run, error)) {
        std::fprintf(stderr, "zarko: the address: %s\n", error.c_str());
        pageTitle("zarko: error");
        pageEnded("The address is not one zarko knows: " + error + ".");
        return 2;
    }
    if (run.sim) return runSimulation(run);
    int rc = runInPage(playGame);
    pageTitle(rc == 0 ? "zarko: ended" : "zarko: error");
    pageEnded(rc == 0 ? "The game has ended." : "The game stopped on an error.");
    return rc;
}
