// presenter.cpp -- one pass of the main thread: events, the window's state, the newest frame
#include "platform/sdl/presenter.h"

#include <algorithm>
#include <chrono>

#include "host/scaling.h"
#include "platform/sdl/frame_mailbox.h"

Presenter::Presenter(const char* prog, SdlPlatform& platform, GameWindow& w,
                     const WindowSetup& options)
    : p(platform), window(w), input(options.settings.controls, platform.keyBytes),
      follower(w, options), notes(prog, options), kept(follower.chosen()) {}

void Presenter::takeFrame() {
    if (const PublishedFrame* f = p.mailbox.take()) {
        shown = f;
        fresh = true;
    }
}

void Presenter::act(int action) {
    switch (action) {
    case ACTION_PAUSE:
        follower.focus.paused = !follower.focus.paused;
        notes.board.setPaused(follower.focus.paused);
        dirty = true;
        holdWhileAway();
        break;
    // The game must see its Escape: quitting ends a pause.
    case ACTION_QUIT:
        follower.focus.paused = false;
        notes.board.setPaused(false);
        holdWhileAway();
        break;
    case ACTION_FULLSCREEN:
        follower.flipFullscreenWish();
        break;
    case ACTION_SCALE:
        window.cycleScaling();
        notes.post(scalingShownName(window.scaling), steadyNowNs());
        dirty = true;
        break;
    case ACTION_LOOK:
        window.toggleLook();
        notes.post(lookNote(window.look), steadyNowNs());
        dirty = true;
        break;
    case ACTION_SCREENSHOT:
        // The newest frame is taken first, so the file holds what the game last showed.
        takeFrame();
        if (shown) {
            notes.screenshot(*shown, steadyNowNs());
            dirty = true;
        }
        break;
    default:
        break;
    }
}

void Presenter::actAll(uint16_t actions) {
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (actions & (1u << a)) act(a);
}

void Presenter::fail() {
    reportWindowFailure(p, window.error);
}

void Presenter::windowEvent(const SDL_WindowEvent& w) {
    uint8_t follow = follower.onWindowEvent(w);
    if (follow & WindowFollower::FOLLOW_RELEASE_KEYS) input.releaseAll();
    if (follow & WindowFollower::FOLLOW_CLOSE) requestClose();
    if (follow & WindowFollower::FOLLOW_REDRAW) dirty = true;
    holdWhileAway();
}

void Presenter::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        requestClose();
        break;
    case SDL_KEYDOWN:
        follower.keyPressed();
        holdWhileAway();
        actAll(input.handle(e));
        break;
    case SDL_MOUSEMOTION:
        follower.pointerMoved(steadyNowNs());
        break;
    case SDL_WINDOWEVENT:
        windowEvent(e.window);
        break;
    case SDL_RENDER_DEVICE_RESET:
        if (!window.recreateTextures()) fail();
        dirty = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
        dirty = true;
        break;
    default:
        actAll(input.handle(e));
        break;
    }
}

void Presenter::requestClose() {
    if (p.closeRequested.exchange(true)) return;
    holdWhileAway();
}

bool Presenter::holdWhileAway() {
    bool shut = follower.holdsGame() && !p.closeRequested.load();
    if (shut != p.away.shut()) {
        p.away.setShut(shut);
        dirty = true;
    }
    return shut;
}

void Presenter::sleepUntilDue() {
    int64_t now = steadyNowNs();
    int64_t due = p.retrace.firstTickAfter(now + PUMP_LEAD_NS) - PUMP_LEAD_NS;
    due = std::min(due, now + PUMP_SLICE_NS);
    p.mailbox.waitUntil(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
}

void Presenter::pumpEvents() {
    // SDL_PollEvent would read the window system again for every event it returns.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(e);
    kept = follower.chosen();
}

void Presenter::followWindow(int64_t now) {
    bool wanted = p.wantedMode.load() == VIDEO_320X200X256;
    if (follower.followVideoMode(wanted)) {
        dirty = true;
        if (wanted) notes.windowShown(now);
    }
    if (follower.followFullscreenWish(now)) dirty = true;
    follower.followPointer(now);
}

void Presenter::showNewest(int64_t now) {
    // Taken even while nothing is drawn, or the waiting frame would wake the next sleep at once.
    takeFrame();
    // A held game shows nothing new; the wait is no interval between shown frames.
    if (holdWhileAway()) stats.pauseBetweenFrames();
    // Paused, the picture stands with its note; away or hidden, nobody sees it.
    if (follower.unseen()) return;
    if (!shown || !(fresh || dirty || notes.board.fading(now))) return;
    if (!window.present(*shown, fresh, {notes.layer(now), notes.keyRow(*shown)})) return fail();
    if (fresh) stats.frameShown(steadyNowNs());
    fresh = false;
    dirty = false;
}

void Presenter::step() {
    sleepUntilDue();
    pumpEvents();
    if (p.windowFailed.load()) return;
    int64_t now = steadyNowNs();
    followWindow(now);
    showNewest(now);
    // A renderer's present may have waited for the display's refresh: what came meanwhile is
    // queued for the game's next tick now, not at the next pass.
    if (!window.throughSurface()) pumpEvents();
}

bool Presenter::serviceDue(int64_t now, int64_t& next) {
    if (!p.unpaced) return true;
    if (now < next) return false;
    next = p.retrace.firstTickAfter(now);
    return true;
}

void Presenter::atTick() {
    int64_t now = steadyNowNs();
    if (!serviceDue(now, nextTickServiceNs)) return;
    pumpEvents();
    if (p.windowFailed.load()) return;
    followWindow(now);
    holdWhileAway();
}

void Presenter::show() {
    int64_t now = steadyNowNs();
    if (serviceDue(now, nextShowNs) && !p.windowFailed.load()) showNewest(now);
}

void Presenter::whileHeld() {
    // Held, the game waits here a tick at a time: events, and the paused note or an exposed
    // window drawn again.
    p.steady.sleepUntilNs(p.retrace.firstTickAfter(steadyNowNs()));
    pumpEvents();
    if (p.windowFailed.load()) return;
    int64_t now = steadyNowNs();
    followWindow(now);
    showNewest(now);
}
