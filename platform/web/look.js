// look.js -- the page's CRT look and the key row of a demo being replayed
//
// The game's C++ draws the CRT look at the picture's size in device pixels onto a canvas of its
// own laid exactly over the page's 320 x 200 one, which keeps the raw page for the screenshots.
// The key row shows which controls the demo's key bytes hold, as the page shows its notes; a
// button offers it while a demo plays.
"use strict";

const zarkoLook = (() => {
  const KEYS = ["UP", "DOWN", "LEFT", "RIGHT", "FIRE"];
  const screen = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const bar = document.getElementById("bar");

  const style = document.createElement("style");
  style.textContent = `
    #crt { position: absolute; pointer-events: none; }
    #crt[hidden] { display: none; }
    #keyrow { position: absolute; right: 0.8em; bottom: 0.6em; display: flex; gap: 0.7em;
              font: bold 14px monospace; color: #fff; text-shadow: 1px 1px #000;
              pointer-events: none; }
    #keyrow[hidden] { display: none; }
    #keyrow span { opacity: 0.3; }
    #keyrow span.held { opacity: 1; }`;
  document.head.appendChild(style);

  const crt = document.createElement("canvas");
  crt.id = "crt";
  crt.hidden = true;
  screen.after(crt);
  const context = crt.getContext("2d");
  let image = null;

  const row = document.createElement("div");
  row.id = "keyrow";
  row.hidden = true;
  const labels = KEYS.map((k) => {
    const span = document.createElement("span");
    span.textContent = k;
    row.appendChild(span);
    return span;
  });
  stage.appendChild(row);

  function button(id, title, action) {
    const b = document.createElement("button");
    b.id = id;
    b.title = title;
    b.addEventListener("click", (e) => {
      action();
      e.currentTarget.blur();
      screen.focus();
    });
    bar.insertBefore(b, document.getElementById("settings-open"));
    return b;
  }

  const lookButton = button("look", "F9", () => window.Module?._zarko_toggle_look?.());
  lookButton.textContent = "Look: sharp";
  let keysShown = false;
  const keysButton = button("keys", "The keys the demo holds", () => {
    keysShown = !keysShown;
    keysButton.textContent = keysShown ? "Keys: shown" : "Keys: hidden";
    row.hidden = !keysShown;
  });
  keysButton.textContent = "Keys: hidden";
  keysButton.hidden = true;

  return {
    // The picture's size in device pixels, as the page's layout placed it.
    size() {
      const r = screen.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
      return [Math.round(r.width * dpr), Math.round(r.height * dpr)];
    },
    // width x height RGBA pixels over the page's canvas, where it lies now.
    draw(pixels, width, height) {
      if (crt.width !== width || crt.height !== height || !image) {
        crt.width = width;
        crt.height = height;
        image = context.createImageData(width, height);
      }
      image.data.set(pixels);
      context.putImageData(image, 0, 0);
      const s = screen.style;
      Object.assign(crt.style, { left: s.left, top: s.top, width: s.width, height: s.height,
                                 visibility: s.visibility });
    },
    shown(isCrt) {
      crt.hidden = !isCrt;
      stage.dataset.look = isCrt ? "crt" : "sharp";
      lookButton.textContent = isCrt ? "Look: CRT" : "Look: sharp";
    },
    // Kept with the page's other settings (settings_panel.js).
    keep(isCrt) {
      zarkoSettings.change(`look = "${isCrt ? "crt" : "sharp"}"`);
    },
    demoPlaying(on) {
      keysButton.hidden = !on;
      if (!on) row.hidden = true;
      else row.hidden = !keysShown;
    },
    // bits: bit k set while KEYS[k] is held.
    keys(bits) {
      labels.forEach((span, k) => span.classList.toggle("held", (bits >> k & 1) !== 0));
    },
  };
})();
