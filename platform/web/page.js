// page.js -- the page around the game: the canvas and its scaling, fullscreen, screenshots, the
// pause note, the end of the game; what the game's C++ calls (zarkoPage) and emscripten's Module.
// The settings come from settings_panel.js, the touch controls from touch.js.
"use strict";

window.zarkoFrames = 0;     // frames drawn so far
window.zarkoKeyBytes = [];  // the last bytes handed to the game's keyboard handler
window.zarkoKeyByteCount = 0; // every byte handed to it so far
window.zarkoLog = [];       // what the program printed

const zarkoPage = (() => {
  const KEY_BYTES_KEPT = 256;
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const image = context.createImageData(320, 200);
  const scalingButton = document.getElementById("scaling");
  const errors = [];

  function stored(key, fallback) {
    try { return localStorage.getItem(key) ?? fallback; } catch { return fallback; }
  }
  function store(key, value) {
    try { localStorage.setItem(key, value); } catch { /* storage off: kept for this page only */ }
  }

  // The settings' words: "aspect", "integer", "stretch"; with the names shown for them, in F10's
  // order, once the settings are read.
  let scaling = "aspect";
  let scalings = [["aspect", "4:3"]];

  // The canvas keeps 320 x 200 pixels; CSS sizes it for the scaling mode, centred across and
  // placed down the stage where the touch controls leave room.
  function layout() {
    const w = stage.clientWidth, h = stage.clientHeight, dpr = window.devicePixelRatio || 1;
    let cw, ch;
    if (scaling === "stretch") {
      cw = w; ch = h;
    } else if (scaling === "integer" && Math.min(w * dpr / 320, h * dpr / 200) >= 1) {
      // Square pixels, each the same whole number of device pixels.
      const k = Math.floor(Math.min(w * dpr / 320, h * dpr / 200));
      cw = k * 320 / dpr; ch = k * 200 / dpr;
    } else if (scaling === "integer") {
      const s = Math.min(w / 320, h / 200);
      cw = 320 * s; ch = 200 * s;
    } else {
      // The VGA's monitor showed the 320 x 200 pixels 1.2 times taller than wide.
      const s = Math.min(w / 4, h / 3);
      cw = 4 * s; ch = 3 * s;
    }
    const top = zarkoTouch.arrange(w, h, cw, ch);
    Object.assign(canvas.style, { width: cw + "px", height: ch + "px",
                                  left: (w - cw) / 2 + "px", top: top + "px" });
    scalingButton.textContent = "Scaling: " + scalings.find(([s]) => s === scaling)[1];
    stage.dataset.scaling = scaling;
  }
  zarkoTouch.init(stage, layout);
  new ResizeObserver(layout).observe(stage);
  layout();

  function download(blob, name) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // Work the game's first picture does not wait for, each in a task of its own once that
  // picture is shown, or once the page ends without one; in a run as fast as it goes, once the
  // run ends, as the tasks would take their time from the run's turns of the page.
  let startedUp = false, unpaced = false, due = false;
  const afterStart = [];
  function started() {
    if (startedUp) return;
    if (unpaced) {
      due = true;
      return;
    }
    startedUp = true;
    for (const work of afterStart.splice(0)) setTimeout(work);
  }

  const page = {
    afterStart(work) {
      if (startedUp) setTimeout(work);
      else afterStart.push(work);
    },
    draw(rgba) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
    },
    framesDrawn(frames) {
      if (window.zarkoFrames === 0 && frames > 0) {
        window.zarkoFirstFrameMs = performance.now();
        document.getElementById("loading").hidden = true;
        started();
      }
      window.zarkoFrames = frames;
    },
    runsUnpaced(running) {
      unpaced = running;
      if (!running && due) started();
    },
    keyBytes(bytes) {
      window.zarkoKeyByteCount += bytes.length;
      window.zarkoKeyBytes.push(...bytes);
      window.zarkoKeyBytes.splice(0, window.zarkoKeyBytes.length - KEY_BYTES_KEPT);
    },
    showPicture(shown) {
      canvas.style.visibility = shown ? "visible" : "hidden";
    },
    paused(paused) {
      document.getElementById("paused").hidden = !paused;
    },
    ended(message) {
      document.getElementById("loading").hidden = true;
      document.getElementById("paused").hidden = true;
      const text = errors.length ? message + " " + errors.join(" ") : message;
      document.getElementById("ended-text").textContent = text;
      document.getElementById("ended").hidden = false;
      document.getElementById("again").focus();
      started();
    },
    toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else stage.requestFullscreen?.().catch(() => {});
    },
    cycleScaling() {
      const next = (scalings.findIndex(([s]) => s === scaling) + 1) % scalings.length;
      zarkoSettings.change(`scale = "${scalings[next][0]}"`);
    },
    // The settings in force, read or changed.
    settingsChanged(values) {
      scaling = values.scale;
      scalings = values.scalings;
      zarkoTouch.configure(values.touch);
    },
    // The picture as the page shows it at 320 x 200, and its 4:3 copy at 1600 x 1200 with every
    // pixel repeated 5 across and 6 down, as the monitor showed it.
    screenshot() {
      const number = Number(stored("zarko.screenshot", "0")) + 1;
      store("zarko.screenshot", String(number));
      const name = "zarko-" + String(number).padStart(4, "0");
      const big = document.createElement("canvas");
      big.width = 1600;
      big.height = 1200;
      const g = big.getContext("2d");
      g.imageSmoothingEnabled = false;
      g.drawImage(canvas, 0, 0, 1600, 1200);
      canvas.toBlob((blob) => download(blob, name + ".png"), "image/png");
      big.toBlob((blob) => download(blob, name + "-4x3.png"), "image/png");
    },
    printed(line) {
      window.zarkoLog.push(line);
      console.log(line);
    },
    printedError(line) {
      window.zarkoLog.push(line);
      errors.push(line);
      console.error(line);
    },
  };

  function button(id, action) {
    document.getElementById(id).addEventListener("click", (e) => {
      action();
      e.currentTarget.blur();
      canvas.focus();
    });
  }
  button("fullscreen", page.toggleFullscreen);
  button("screenshot", page.screenshot);
  button("scaling", page.cycleScaling);
  document.getElementById("settings-open").addEventListener("click", zarkoSettings.open);
  document.getElementById("again").addEventListener("click", () => location.reload());
  stage.addEventListener("pointerdown", () => canvas.focus());
  canvas.focus();
  return page;
})();

var Module = {
  canvas: document.getElementById("screen"),
  // The program the page's head began compiling, instantiated with zarko.js's imports.
  instantiateWasm: (imports, instantiated) => {
    zarkoProgram.then((program) => WebAssembly.instantiate(program, imports)
      .then((instance) => instantiated(instance, program)))
      .catch((e) => Module.onAbort(String(e)));
    return {};
  },
  onRuntimeInitialized: () => {
    window.zarkoRuntimeReadyMs = performance.now();
    zarkoSettings.ready((values) => zarkoPage.settingsChanged(values), zarkoPage.afterStart);
  },
  print: (line) => zarkoPage.printed(line),
  printErr: (line) => zarkoPage.printedError(line),
  onAbort: (what) => {
    document.title = "zarko: error";
    zarkoPage.ended("The game could not run here: " + what);
  },
};
