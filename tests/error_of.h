// error_of.h -- the run-time error a call raises, for tests that check number and subject
#pragma once

#include <gtest/gtest.h>

#include "runtime/error.h"

template <typename F> RuntimeError errorOf(F f) {
    try {
        f();
    } catch (const RuntimeError& e) { return e; }
    ADD_FAILURE() << "no run-time error";
    return RuntimeError(0, "");
}
