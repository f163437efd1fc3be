// demo_recorder.cpp -- the recorder's side of each platform call
#include "demo/demo_recorder.h"

#include <bit>

#include "demo/demo_maker.h"
#include "demo/page_crc.h"
#include "host/game_speed.h"

DemoRecorder::DemoRecorder(Platform& backend, std::optional<double> virtualClockFrom)
    : WrappedPlatform(backend) {
    recording.hasHeader = true;
    recording.madeBy = demoMaker();
    recording.clockRecorded = !virtualClockFrom;
    if (virtualClockFrom) recording.clockStart = *virtualClockFrom;
}

void DemoRecorder::madeAtSpeed(int hundredths) {
    recording.madeBy += " speed " + speedText(hundredths);
}

void DemoRecorder::backendByte(uint8_t b) {
    std::lock_guard g(queueLock);
    queued.push_back(b);
}

void DemoRecorder::handQueuedBytes() {
    std::vector<uint8_t> bytes;
    {
        std::lock_guard g(queueLock);
        bytes.swap(queued);
    }
    if (bytes.empty()) return;
    {
        std::lock_guard g(recordingLock);
        recording.keys.push_back({waits + 1, bytes});
    }
    for (uint8_t b : bytes) deliverKeyByte(b);
}

void DemoRecorder::handlerInstalled() {
    handQueuedBytes();
}

void DemoRecorder::waitRetrace() {
    inner.waitRetrace();
    {
        std::lock_guard g(recordingLock);
        ++waits;
    }
    handQueuedBytes();
}

float DemoRecorder::timeOfDay() {
    float t = inner.timeOfDay();
    std::lock_guard g(recordingLock);
    if (recording.clockRecorded) recording.clock[waits + 1].push_back(std::bit_cast<uint32_t>(t));
    return t;
}

void DemoRecorder::seedRandom(float seed) {
    {
        std::lock_guard g(recordingLock);
        recording.seed = inner.randomSeedFor(seed);
    }
    inner.seedRandom(seed);
}

void DemoRecorder::displayWritten() {
    inner.displayWritten();
    // The page's crc is taken at the checkpoints only; the last frame's when the game ends.
    bool checkpoint = (shown + 1) % DEMO_CHECK_EVERY == 0;
    uint32_t crc = checkpoint ? pageCrc(inner.displayMemory()) : 0;
    {
        std::lock_guard g(recordingLock);
        if (++shown % DEMO_CHECK_EVERY == 0) recording.checkpoints[shown] = crc;
    }
    // A backend that takes the keys after the copy (the window) hands them to the frame drawn
    // next; nothing reads the keys between a retrace wait and the copy that follows it.
    handQueuedBytes();
}

long DemoRecorder::framesShown() const {
    std::lock_guard g(recordingLock);
    return shown;
}

Demo DemoRecorder::endedAt(long last) const {
    Demo d = recording;
    d.lastFrame = last;
    // What came after the last frame (a quit signal or a lost window in the middle of a frame)
    // never reached a picture.
    std::erase_if(d.keys, [&](const KeyEvent& k) { return k.frame > last; });
    std::erase_if(d.clock, [&](const auto& c) { return c.first > last; });
    std::erase_if(d.checkpoints, [&](const auto& c) { return c.first > last; });
    return d;
}

Demo DemoRecorder::demo() const {
    std::lock_guard g(recordingLock);
    Demo d = endedAt(shown);
    // The game has ended: display memory still holds its last frame.
    if (shown > 0) d.checkpoints[shown] = pageCrc(inner.displayMemory());
    return d;
}

Demo DemoRecorder::demoSoFar() const {
    std::lock_guard g(recordingLock);
    return endedAt(shown - shown % DEMO_CHECK_EVERY);
}
