// wrapped_platform.cpp -- the bridge from the backend's keyboard vector to the wrapper
#include "demo/wrapped_platform.h"

#include <atomic>

namespace {
// The vector is a plain routine, so the bridge finds its wrapper here; one game runs at a time.
std::atomic<WrappedPlatform*> bridged{nullptr};
} // namespace

WrappedPlatform::WrappedPlatform(Platform& backend) : Platform(backend), inner(backend) {
    keyboardStatus.store(backend.keyboardStatus.load());
}

WrappedPlatform::~WrappedPlatform() {
    WrappedPlatform* self = this;
    if (bridged.compare_exchange_strong(self, nullptr)) inner.setKeyboardVector(nullptr);
}

void WrappedPlatform::bridge(uint8_t b) {
    if (WrappedPlatform* w = bridged.load()) w->backendByte(b);
}

void WrappedPlatform::keyboardVectorChanged() {
    if (keyboardVector()) {
        bridged.store(this);
        inner.setKeyboardVector(bridge);
        handlerInstalled();
    } else {
        inner.setKeyboardVector(nullptr);
        bridged.store(nullptr);
    }
}
