// window_backend_win32.cpp -- the windowed game on Win32, a GUI program that still writes to the
// console it was started from
#include <cstdio>
#include <windows.h>

#include "app/window_backend.h"
#include "platform/win32/win32_platform.h"

// A GUI program has no console of its own. Started from one, its lines go there; where stdout
// or stderr already lead somewhere (a file, a pipe) they stay.
void startWindowedProgram() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr) std::freopen("CONOUT$", "w", stdout);
    if (GetStdHandle(STD_ERROR_HANDLE) == nullptr) std::freopen("CONOUT$", "w", stderr);
}

// The window takes the program's own icon, from its resources.
void loadWindowIcon(WindowSetup&) {}

int runInWindow(const char* prog, const std::function<int()>& body, const WindowSetup& options,
                WindowChoices* chosen) {
    return runWithWin32(prog, body, options, chosen);
}
