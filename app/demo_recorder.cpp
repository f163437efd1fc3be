// demo_recorder.cpp -- the recorder's side of each platform call
#include "app/demo_recorder.h"

#include <bit>

#include "app/state_dump.h"

// Passes platform calls on to the wrapped backend and notes what a replay needs: key bytes, clock
// readings, the seed and picture checksums. Bytes from the backend wait in a queue until a retrace
// wait or the handler's installation hands them on, which gives them a definite frame number. The
// queue and the recording have a lock each, and demo() returns a trimmed copy.
DemoRecorder::DemoRecorder(Platform& backend, std::optional<double> virtualClockFrom)
    : WrappedPlatform(backend) {
    recording.hasHeader = true;
    recording.clockRecorded = !virtualClockFrom;
    if (virtualClockFrom) recording.clockStart = *virtualClockFrom;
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
        // With waits retraces done, the bytes belong to the frame being made: 0 waits gives frame
        // 1, 5 waits frame 6.
        recording.keys.push_back({waits + 1, bytes});
    }
    // Both locks are released by now, so a key handler may call back into the recorder.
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
    uint32_t crc = pageCrc(inner.displayMemory());
    std::lock_guard g(recordingLock);
    lastCrc = crc;
    if (++shown % DEMO_CHECK_EVERY == 0) recording.checkpoints[shown] = lastCrc;
}

long DemoRecorder::framesShown() const {
    std::lock_guard g(recordingLock);
    return shown;
}

Demo DemoRecorder::demo() const {
    std::lock_guard g(recordingLock);
    Demo d = recording;
    d.lastFrame = shown;
    // What came after the last frame shown (a quit signal or a lost window in the middle of a
    // frame) never reached a picture.
    std::erase_if(d.keys, [&](const KeyEvent& k) { return k.frame > shown; });
    std::erase_if(d.clock, [&](const auto& c) { return c.first > shown; });
    // The last frame gets a checkpoint even when it is no multiple of DEMO_CHECK_EVERY.
    if (shown > 0) d.checkpoints[shown] = lastCrc;
    return d;
}
