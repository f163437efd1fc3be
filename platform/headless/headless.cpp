// headless.cpp -- virtual clock, scripted keys and a display memory the tests can read
#include "platform/headless/headless.h"

#include "platform/quit_signal.h"

HeadlessPlatform::HeadlessPlatform(double start, uint64_t seed)
    : clockStart(start), fixedSeed(seed) {
    random.seed(seed);
}

float HeadlessPlatform::timeOfDay() {
    if (clockOverride >= 0) return float(clockOverride);
    return virtualTimeOfDay(clockStart, retraceWaits);
}

void HeadlessPlatform::waitRetrace() {
    checkQuitSignal();
    ++retraceWaits;
    deliverFrame(retraceWaits + 1);
}

void HeadlessPlatform::displayWritten() {
    ++framesShown;
    if (onFrameShown) onFrameShown();
}

void HeadlessPlatform::queueKeyBytes(long frame, std::vector<uint8_t> bytes) {
    auto& q = pendingKeys[frame < 1 ? 1 : frame];
    q.insert(q.end(), bytes.begin(), bytes.end());
    if (frame <= retraceWaits + 1 && keyboardVector()) deliverFrame(frame);
}

void HeadlessPlatform::keyboardVectorChanged() {
    if (keyboardVector()) deliverFrame(retraceWaits + 1);
}

void HeadlessPlatform::deliverFrame(long frame) {
    // Frames come in order, so the earliest pending frame is usually this one or a later one,
    // and the search down the tree is needed only when bytes wait for an earlier frame.
    if (pendingKeys.empty() || pendingKeys.begin()->first > frame) return;
    auto it = pendingKeys.begin()->first == frame ? pendingKeys.begin() : pendingKeys.find(frame);
    if (it == pendingKeys.end() || !keyboardVector()) return;
    std::vector<uint8_t> bytes = std::move(it->second);
    pendingKeys.erase(it);
    for (uint8_t b : bytes) deliverKeyByte(b);
}

int runHeadless(HeadlessPlatform& p, const std::function<int()>& body) {
    installPlatform(&p);
    int rc = body();
    installPlatform(nullptr);
    return rc;
}
