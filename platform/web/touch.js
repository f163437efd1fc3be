// touch.js -- the page's touch controls: a stick that floats to where a finger lands on the left,
// fire anywhere on the right, a pause button. They hold the game's keys through zarko_touch, as a
// pad does, so what a finger does reaches the game (and a demo) as key bytes like any other.
"use strict";

const zarkoTouch = (() => {
  // zarko_touch's controls.
  const UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, FIRE = 4, PAUSE = 5;
  // Of the stick's reach: a thumb resting near where it landed steers nowhere.
  const DEAD_ZONE = 0.3;
  // A direction holds while the finger is within 67.5 degrees of it, so each diagonal (both
  // keys) has a 45-degree wedge, as on an eight-way stick.
  const WEDGE = Math.cos(67.5 * Math.PI / 180);
  const RING = 128;        // CSS pixels across the stick's ring at size 1
  const MARGIN = 12;       // between the controls and the stage's edge
  const PAD_PUSH = 0.5;    // a pad's axis past this counts as the pad being used

  const query = new URLSearchParams(location.search);
  const wanted = query.has("touch") || navigator.maxTouchPoints > 0 ||
                 matchMedia("(pointer: coarse)").matches;

  let stage, relayout;
  let shown = wanted;
  let size = 1, opacity = 0.5;
  let place = "over";          // where the controls sit: "beside", "below" or "over"
  let stageWidth = 0;
  let ringSize = RING;
  const rest = { stick: [0, 0], fire: [0, 0], pause: [0, 0] };
  const held = [false, false, false, false, false];
  const fingers = new Map();   // pointerId -> "stick", "fire", "pause" or "none"
  let stick = null;            // the stick finger's ring: { x, y } in stage pixels

  const layer = document.createElement("div");
  layer.id = "touch";
  layer.innerHTML = '<div class="ring"><div class="knob"></div></div>' +
                    '<div class="fire">FIRE</div>' +
                    '<div class="pause" role="button" aria-label="Pause">II</div>';
  const ring = layer.querySelector(".ring"), knob = layer.querySelector(".knob");
  const fireButton = layer.querySelector(".fire"), pauseButton = layer.querySelector(".pause");

  function send(control, down) {
    const touch = window.Module?._zarko_touch;
    if (touch) touch(control, down ? 1 : 0);
  }
  function hold(control, down) {
    if (held[control] === down) return;
    held[control] = down;
    send(control, down);
  }

  // Lets go of what is let go before taking what is taken, so no two opposite keys overlap.
  function steer(dx, dy) {
    const reach = ringSize / 2;
    const d = Math.hypot(dx, dy);
    const on = d > DEAD_ZONE * reach;
    const want = [on && -dy > WEDGE * d, on && dy > WEDGE * d,
                  on && -dx > WEDGE * d, on && dx > WEDGE * d];
    for (const down of [false, true])
      want.forEach((w, control) => { if (w === down) hold(control, w); });
    const k = d > reach ? reach / d : 1;
    knob.style.transform = `translate(${dx * k}px, ${dy * k}px)`;
  }

  function moveTo(element, [x, y]) {
    element.style.left = x + "px";
    element.style.top = y + "px";
  }

  function stagePoint(e) {
    const r = stage.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }

  function fingerDown(e) {
    if (!shown) return;
    e.preventDefault();
    layer.setPointerCapture?.(e.pointerId);
    const [x, y] = stagePoint(e);
    let role = "none";
    if (e.target === pauseButton) {
      role = "pause";
      send(PAUSE, true);
    } else if (x >= stageWidth / 2) {
      role = "fire";
      fireButton.classList.add("down");
      hold(FIRE, true);
    } else if (!stick) {
      role = "stick";
      stick = { x, y };
      moveTo(ring, [x, y]);
      ring.classList.add("down");
      steer(0, 0);
    }
    fingers.set(e.pointerId, role);
  }

  function fingerMove(e) {
    if (fingers.get(e.pointerId) !== "stick") return;
    e.preventDefault();
    const [x, y] = stagePoint(e);
    // The ring follows a finger that goes past its reach, so turning back steers at once.
    const reach = ringSize / 2, dx = x - stick.x, dy = y - stick.y, d = Math.hypot(dx, dy);
    if (d > reach) {
      stick.x = x - dx * reach / d;
      stick.y = y - dy * reach / d;
      moveTo(ring, [stick.x, stick.y]);
    }
    steer(x - stick.x, y - stick.y);
  }

  function fingerUp(e) {
    const role = fingers.get(e.pointerId);
    if (role === undefined) return;
    fingers.delete(e.pointerId);
    if (role === "pause") send(PAUSE, false);
    if (role === "fire" && ![...fingers.values()].includes("fire")) {
      fireButton.classList.remove("down");
      hold(FIRE, false);
    }
    if (role === "stick") {
      stick = null;
      steer(0, 0);
      ring.classList.remove("down");
      moveTo(ring, rest.stick);
    }
  }

  function letGoAll() {
    for (const id of [...fingers.keys()]) fingerUp({ pointerId: id });
  }

  function show(on) {
    if (on === shown) return;
    if (!on) letGoAll();
    shown = on;
    layer.hidden = !on;
    document.body.classList.toggle("touch", on);
    relayout();
    if (on) watchPads();
  }

  // Pads have no events for being used: while the controls show, a frame's look at them.
  function watchPads() {
    if (!shown) return;
    const used = [...(navigator.getGamepads?.() ?? [])].some((pad) => pad && (
      pad.buttons.some((b) => b.pressed) || pad.axes.some((a) => Math.abs(a) > PAD_PUSH)));
    if (used) show(false);
    else requestAnimationFrame(watchPads);
  }

  return {
    // Called once by page.js with the stage the controls cover and its layout function.
    init(stageElement, layout) {
      stage = stageElement;
      relayout = layout;
      layer.hidden = !shown;
      document.body.classList.toggle("touch", shown);
      stage.appendChild(layer);
      layer.addEventListener("pointerdown", fingerDown);
      layer.addEventListener("pointermove", fingerMove);
      layer.addEventListener("pointerup", fingerUp);
      layer.addEventListener("pointercancel", fingerUp);
      layer.addEventListener("contextmenu", (e) => e.preventDefault());
      window.addEventListener("keydown", () => show(false), true);
      window.addEventListener("blur", letGoAll);
      document.addEventListener("visibilitychange", letGoAll);
      // Back on the next touch anywhere; that touch only brings them back.
      document.addEventListener("pointerdown", (e) => {
        if (!shown && wanted && (e.pointerType === "touch" || e.pointerType === "pen")) show(true);
      }, true);
      if (shown) watchPads();
    },

    // size: the controls' scale (1 as drawn); opacity: theirs over the picture.
    configure(settings) {
      size = settings.size;
      opacity = settings.opacity;
      relayout();
    },

    // Places the controls on a stage of w x h around a picture of pw x ph: in the bars beside
    // it when they are wide enough, below it when the stage is tall enough, else over it.
    // Returns the picture's top.
    arrange(w, h, pw, ph) {
      stageWidth = w;
      if (!shown) return (h - ph) / 2;
      ringSize = Math.min(RING * size, w * 0.4, h * 0.45);
      const need = ringSize + 2 * MARGIN;
      const side = (w - pw) / 2;
      place = side >= need ? "beside" : h - ph >= need ? "below" : "over";
      const fire = ringSize * 0.8, pause = Math.max(40, ringSize * 0.35);
      let top = (h - ph) / 2;
      if (place === "beside") {
        const y = Math.max(h * 0.6, pause * 2 + MARGIN + fire / 2);
        rest.stick = [side / 2, y];
        rest.fire = [w - side / 2, y];
        rest.pause = [w - side / 2, MARGIN + pause / 2];
      } else if (place === "below") {
        top = 0;
        const y = ph + (h - ph) / 2;
        rest.stick = [MARGIN + ringSize / 2, y];
        rest.fire = [w - MARGIN - ringSize / 2, y];
        rest.pause = [w / 2, y];
      } else {
        const y = h - MARGIN - ringSize / 2;
        rest.stick = [MARGIN + ringSize / 2, y];
        rest.fire = [w - MARGIN - ringSize / 2, y];
        rest.pause = [w - MARGIN - pause / 2, MARGIN + pause / 2];
      }
      layer.dataset.place = place;
      layer.style.setProperty("--ring", ringSize + "px");
      layer.style.setProperty("--fire", fire + "px");
      layer.style.setProperty("--pause", pause + "px");
      layer.style.opacity = place === "over" ? opacity : 1;
      if (!stick) moveTo(ring, rest.stick);
      moveTo(fireButton, rest.fire);
      moveTo(pauseButton, rest.pause);
      return top;
    },

    get shown() { return shown; },
  };
})();
