// demo_player.cpp -- the player's side of each platform call
#include "demo/demo_player.h"

#include <bit>
#include <cstdio>

#include "demo/page_crc.h"
#include "platform/virtual_clock.h"

namespace {
// Serves in both directions: coming from the backend it asks for playback to stop, and handFrame
// delivers it to the game when playback is over.
constexpr uint8_t ESCAPE_MAKE = 0x01;

} // namespace

std::string DemoOutcome::equalLine() const {
    return "demo: " + std::to_string(frames) + " frames, " + std::to_string(checkpointsEqual) +
           " checkpoints equal";
}

// differsAt plays no part here, so a caller has to tell a difference apart before asking for this
// line.
std::string DemoOutcome::endLine(const char* prog, long lastFrame) const {
    if (!stoppedEarly) return equalLine();
    return std::string(prog) + ": playback stopped at frame " + std::to_string(frames) + " of " +
           std::to_string(lastFrame);
}

DemoPlayer::DemoPlayer(Platform& backend, const Demo& d) : WrappedPlatform(backend), demo(d) {
    for (const KeyEvent& k : demo.keys) {
        std::vector<uint8_t>& bytes = keys[k.frame];
        bytes.insert(bytes.end(), k.bytes.begin(), k.bytes.end());
    }
}

// Live keys do not reach the game during playback. The stop is only noted here and takes effect at
// the next handFrame.
void DemoPlayer::backendByte(uint8_t b) {
    if (b == ESCAPE_MAKE) stopAsked.store(true);
}

// Hands over the recorded keys first and the closing escape last, so the last frame still gets its
// own keys. The stop counts as early only if neither the demo's end nor a difference would have
// ended playback anyway.
void DemoPlayer::handFrame(long frame) {
    if (auto k = keys.find(frame); k != keys.end())
        for (uint8_t b : k->second) {
            held.feed(b);
            deliverKeyByte(b);
        }
    if (heldOut) heldOut->store(held.bits);
    if (frame >= demo.lastFrame || result.differsAt != 0 || stopAsked.load()) {
        if (frame < demo.lastFrame && result.differsAt == 0) result.stoppedEarly = true;
        deliverKeyByte(ESCAPE_MAKE);
    }
}

void DemoPlayer::handlerInstalled() {
    // Frames are numbered one above the retraces waited for, so before any wait this hands over
    // the keys of frame 1.
    handFrame(waits + 1);
}

void DemoPlayer::waitRetrace() {
    inner.waitRetrace();
    ++waits;
    handFrame(waits + 1);
}

float DemoPlayer::timeOfDay() {
    if (!demo.clockRecorded) return lastReading = virtualTimeOfDay(demo.clockStart, waits);
    // Recorded readings are dealt out in order within a frame, and the count starts again when the
    // frame changes. A frame without any gives 0.0.
    long frame = waits + 1;
    if (frame != readingFrame) {
        readingFrame = frame;
        readingsTaken = 0;
    }
    auto c = demo.clock.find(frame);
    size_t have = c == demo.clock.end() ? 0 : c->second.size();
    uint32_t bits = 0;
    if (readingsTaken < have)
        bits = c->second[readingsTaken];
    else if (have > 0)
        bits = c->second.back(); // read once more than recorded: counted as a difference below
    ++readingsTaken;
    return lastReading = std::bit_cast<float>(bits);
}

// The game's own argument is ignored; the demo's seed makes the random numbers repeat.
void DemoPlayer::seedRandom(float) {
    random.seed(demo.seed);
}

void DemoPlayer::differ(std::string what) {
    if (result.differsAt != 0) return;
    // displayWritten has already counted the frame, so this is at least 1 and cannot be mistaken
    // for 0, no difference.
    result.differsAt = result.frames;
    result.difference = std::move(what);
}

void DemoPlayer::displayWritten() {
    inner.displayWritten();
    long frame = ++result.frames;
    if (result.differsAt != 0) return;
    if (demo.clockRecorded) {
        auto c = demo.clock.find(frame);
        size_t have = c == demo.clock.end() ? 0 : c->second.size();
        // If the game did not read the clock in this frame, readingsTaken still belongs to an
        // earlier one and counts as 0.
        size_t taken = readingFrame == frame ? readingsTaken : 0;
        if (taken != have)
            return differ("the game read the clock " + std::to_string(taken) +
                          " times, the demo says " + std::to_string(have));
    }
    auto want = demo.checkpoints.find(frame);
    if (want == demo.checkpoints.end()) return;
    uint32_t crc = pageCrc(inner.displayMemory());
    if (crc != want->second)
        return differ("picture CRC " + hex8(crc) + ", the demo says " + hex8(want->second));
    ++result.checkpointsEqual;
}

// Works on a copy, so asking changes nothing. A game that ends by itself after 150 of 200 frames
// is reported as differing at 150.
DemoOutcome DemoPlayer::outcome() const {
    DemoOutcome o = result;
    if (o.differsAt == 0 && !o.stoppedEarly && o.frames < demo.lastFrame) {
        o.differsAt = o.frames;
        o.difference =
            "the game ended, the demo goes on to frame " + std::to_string(demo.lastFrame);
    }
    return o;
}
