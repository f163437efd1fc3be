// game_side.cpp -- the game's thread on an emulated retrace, publishing its frames as copied
#include "platform/sdl/game_side.h"

#include <cstring>
#include <stdexcept>

#include "host/time_of_day.h"
#include "platform/quit_signal.h"

namespace {
constexpr uint8_t ESCAPE_MAKE = 0x01;
} // namespace

void SdlPlatform::publish() {
    PublishedFrame& f = mailbox.back();
    std::memcpy(f.pixels.data(), display.data(), PAGE_BYTES);
    // The generation is read first: a register written meanwhile shows as a change next time.
    f.dacGeneration = dac.generation();
    dac.snapshot(f.rgb);
    f.heldKeys = heldKeys ? heldKeys->load() : 0;
    publishedGeneration = f.dacGeneration;
    published = true;
    ++framesMade;
    mailbox.publish();
}

void SdlPlatform::throwIfWindowFailed() {
    if (!windowFailed.load()) return;
    std::lock_guard g(failureLock);
    throw std::runtime_error(failure);
}

void SdlPlatform::takeKeys() {
    keyBytes.drain([&](uint8_t b) { deliverKeyByte(b); });
    // A closed window holds Escape down until the game has seen it, even one whose handler
    // was installed after the close.
    if (closeRequested.load()) deliverKeyByte(ESCAPE_MAKE);
}

void SdlPlatform::displayWritten() {
    publish();
    if (service) service->show();
    if (!unpaced) order.afterCopy();
    if (service) service->atTick();
    takeKeys();
}

void SdlPlatform::passGate() {
    auto check = [&] {
        checkQuitSignal();
        throwIfWindowFailed();
    };
    if (!service) return away.pass(check);
    while (away.shut()) {
        service->whileHeld();
        check();
    }
}

void SdlPlatform::waitRetrace() {
    checkQuitSignal();
    throwIfWindowFailed();
    passGate();
    bool slept = unpaced || order.atWait();
    if (slept && service) service->atTick();
    takeKeys();
    checkQuitSignal();
    throwIfWindowFailed();
    // Colour registers changed without a new page (a fade over a still picture) show too; a
    // wait that follows a copy is followed by the next copy at once.
    if (slept && wantedMode.load() == VIDEO_320X200X256 &&
        (!published || dac.generation() != publishedGeneration))
        publish();
    if (slept && service) service->show();
}

void SdlPlatform::setVideoMode(VideoMode mode) {
    wantedMode.store(mode);
    mailbox.nudge();
    // The window shows (or hides) at once; the game may build its level before its next wait.
    if (service) service->atTick();
}

float SdlPlatform::timeOfDay() {
    return localTimeOfDay();
}

void reportWindowFailure(SdlPlatform& p, const std::string& failure) {
    {
        std::lock_guard g(p.failureLock);
        p.failure = failure;
    }
    p.windowFailed.store(true);
}
