// page.test.mjs -- the page in headless chromium: the simulator mode draws zarko-sim's frames,
// demos play back and are checked, keys and gamepads reach the game's key table as set-1 bytes,
// pause, Escape, the page's own buttons
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { canvasPixels, crc32Hex, firstDifference, newPage, openBrowser, ROOT, runNativeSim,
         TEST_FILES } from "./browser.mjs";
import { readPng } from "./png.mjs";

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

const keyState = (page, code) => page.evaluate((c) => Module._zarko_key_state(c), code);
const frames = (page) => page.evaluate(() => window.zarkoFrames);

// A page playing the game, its first frame drawn.
async function playing(options) {
  const page = await newPage(session, options);
  await page.goto(session.url());
  await page.waitForFunction(() => window.zarkoFrames > 0);
  return page;
}

// Waits until the game has drawn `count` more frames, so a key change has been through a
// frame's input step.
async function framesPass(page, count = 3) {
  const start = await frames(page);
  await page.waitForFunction((n) => window.zarkoFrames >= n, start + count);
}

describe("the simulator mode", () => {
  // Each row: the page's query and zarko-sim's arguments for the same game.
  const runs = [
    ["sim&frames=1500&weave", ["--frames", "1500", "--weave"]],
    ["sim&frames=4000&random-keys=7&seed=3", ["--frames", "4000", "--random-keys", "7", "--seed", "3"]],
  ];
  for (const [query, args] of runs) {
    test(`?${query} ends on zarko-sim's last frame, pixel for pixel`, async () => {
      const count = Number(args[1]);
      const native = runNativeSim([...args, "--png-every", String(count - 1)]);
      const page = await newPage(session);
      await page.goto(session.url(query));
      await page.waitForFunction(() => document.title === "zarko: done", null, { timeout: 120000 });
      assert.equal(await frames(page), count);
      const want = readPng(join(native.pngs, `frame-${String(count).padStart(6, "0")}.png`));
      assert.equal(firstDifference(await canvasPixels(page), want.rgba), null);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  test("a bad address is named on the page and in the title", async () => {
    const cases = [
      ["sim&frames=12x", 'bad value "12x" for "frames"'],
      ["sim&weave=1", '"weave" takes no value'],
      ["sim&speed=2", 'unknown parameter "speed"'],
      ["frames=10", 'go with "sim"'],
    ];
    const page = await newPage(session);
    for (const [query, words] of cases) {
      await page.goto(session.url(query));
      await page.waitForFunction(() => document.title === "zarko: error");
      assert.match(await page.textContent("#ended-text"), new RegExp(words.replace(/"/g, '"')));
      assert.equal(await frames(page), 0);
    }
    await page.context().close();
  });
});

describe("demos", () => {
  // A demo as a file the page can fetch; its address.
  const offer = (name, text) => {
    writeFileSync(join(TEST_FILES, name), text);
    return "play=/test-files/" + name;
  };
  const played = async (query) => {
    const page = await newPage(session);
    await page.goto(session.url(query));
    await page.waitForFunction(() => /^zarko: (demo|error)/.test(document.title), null,
                               { timeout: 120000 });
    const result = { title: await page.title(), frames: await frames(page),
                     text: await page.textContent("#ended-text"), errors: page.errors };
    await page.context().close();
    return result;
  };

  test("a demo recorded by zarko-sim plays back equal at the game's pace", async () => {
    const recorded = join(TEST_FILES, "recorded.demo");
    runNativeSim(["--frames", "300", "--random-keys", "11", "--seed", "9", "--record", recorded],
                 { png: false });
    const r = await played("play=/test-files/recorded.demo");
    assert.equal(r.title, "zarko: demo equal");
    assert.equal(r.frames, 300);
    assert.match(r.text, /300 frames, 5 checkpoints/);
    assert.deepEqual(r.errors, []);
  });

  test("the whole level's replay plays back equal as fast as it goes", async () => {
    const text = readFileSync(join(ROOT, "replays/full-level.demo"), "latin1");
    const r = await played("sim&" + offer("full-level.demo", text));
    assert.equal(r.title, "zarko: demo equal");
    assert.equal(r.frames, Number(/^(\d+) end$/m.exec(text)[1]));
  });

  test("a changed checkpoint is found at its frame; a damaged demo is refused", async () => {
    const text = readFileSync(join(ROOT, "replays/weave.demo"), "latin1");
    // The checkpoint of frame 640 one off, the crc line made to match again.
    const body = text.slice(0, text.lastIndexOf("crc "));
    const changed = body.replace(/^640 check ([0-9a-f]{8})$/m,
                                 (_, c) => `640 check ${((parseInt(c, 16) ^ 1) >>> 0).toString(16).padStart(8, "0")}`);
    assert.notEqual(changed, body);
    const differs = await played("sim&" + offer("changed.demo", changed + `crc ${crc32Hex(changed)}\n`));
    assert.equal(differs.title, "zarko: demo differs at frame 640");

    const cut = await played(offer("cut.demo", text.slice(0, text.length / 2)));
    assert.equal(cut.title, "zarko: error");
    assert.match(cut.errors.join(" ") + cut.text, /cannot be played/);
    const missing = await played("play=/test-files/no-such.demo");
    assert.equal(missing.title, "zarko: error");
  });
});

describe("keys", () => {
  // Each row: KeyboardEvent.code, the bytes of its press, the key table entry it sets.
  const keys = [
    ["ArrowUp", [0xe0, 0x48], 0x48],
    ["ArrowDown", [0xe0, 0x50], 0x50],
    ["ArrowLeft", [0xe0, 0x4b], 0x4b],
    ["ArrowRight", [0xe0, 0x4d], 0x4d],
    ["Space", [0x39], 0x39],
    ["Numpad8", [0x48], 0x48],
    ["KeyA", [0x1e], 0x1e],
    ["ShiftRight", [0x36], 0x36],
    ["ControlRight", [0xe0, 0x1d], 0x1d],
  ];

  test("a held key is down in the game's key table until it is let go", async () => {
    const page = await playing();
    for (const [code, make, entry] of keys) {
      await page.evaluate(() => { window.zarkoKeyBytes.length = 0; });
      await page.keyboard.down(code);
      await framesPass(page);
      assert.equal(await keyState(page, entry), 1, `${code} down`);
      await page.keyboard.up(code);
      await framesPass(page);
      assert.equal(await keyState(page, entry), 0, `${code} up`);
      const breakBytes = [...make.slice(0, -1), make.at(-1) | 0x80];
      assert.deepEqual(await page.evaluate(() => window.zarkoKeyBytes), [...make, ...breakBytes],
                       code);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test("P pauses and P again goes on; a hidden page waits too", async () => {
    const page = await playing();
    await page.keyboard.press("KeyP");
    await page.waitForSelector("#paused", { state: "visible" });
    const held = await frames(page);
    await page.waitForTimeout(300);
    assert.equal(await frames(page), held);
    assert.deepEqual(await page.evaluate(() => window.zarkoKeyBytes), [], "P is the page's own");
    await page.keyboard.press("KeyP");
    await framesPass(page);
    assert.equal(await page.isVisible("#paused"), false);

    // Hidden: the key held meanwhile is let go, and the game stops until the page is back.
    await page.keyboard.down("Space");
    await framesPass(page);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true,
                                                           get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(100);
    const hiddenAt = await frames(page);
    await page.waitForTimeout(300);
    assert.equal(await frames(page), hiddenAt);
    assert.equal(await keyState(page, 0x39), 0);
    await setHidden(false);
    await framesPass(page);
    await page.keyboard.up("Space");
    await page.context().close();
  });

  test("Escape ends the game; the page says so and plays again", async (t) => {
    const page = await playing();
    // The live frame rate, for the record: CI's machines may be busy, so it is not asserted.
    const [f0, t0] = await page.evaluate(() => [window.zarkoFrames, performance.now()]);
    await page.waitForTimeout(2000);
    const [f1, t1] = await page.evaluate(() => [window.zarkoFrames, performance.now()]);
    t.diagnostic(`live: ${((f1 - f0) * 1000 / (t1 - t0)).toFixed(2)} frames/s`);

    await page.keyboard.down("Escape");
    await page.waitForFunction(() => document.title === "zarko: ended");
    await page.keyboard.up("Escape");
    assert.equal(await page.isVisible("#ended"), true);
    assert.match(await page.textContent("#ended-text"), /The game has ended/);
    await page.click("#again");
    await page.waitForFunction(() => window.zarkoFrames > 0 && document.title === "zarko");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

describe("gamepads", () => {
  test("a pad holds the cursor keys, Space and Escape as the keyboard would", async () => {
    const page = await newPage(session);
    // A standard-layout pad the test moves by hand.
    await page.addInitScript(() => {
      window.fakePad = { id: "test pad", index: 0, connected: true, mapping: "standard",
                         timestamp: 0, axes: [0, 0, 0, 0],
                         buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      navigator.getGamepads = () => [window.fakePad];
    });
    await page.goto(session.url());
    await page.waitForFunction(() => window.zarkoFrames > 0);
    const press = (button, down) => page.evaluate(([b, d]) => {
      window.fakePad.buttons[b] = { pressed: d, value: d ? 1 : 0 };
      window.fakePad.timestamp += 1;
    }, [button, down]);
    const stick = (x, y) => page.evaluate(([ax, ay]) => {
      window.fakePad.axes = [ax, ay, 0, 0];
      window.fakePad.timestamp += 1;
    }, [x, y]);

    // Each row: a button, the key table entry it holds.
    for (const [button, entry] of [[12, 0x48], [13, 0x50], [14, 0x4b], [15, 0x4d], [0, 0x39], [2, 0x39]]) {
      await press(button, true);
      await framesPass(page);
      assert.equal(await keyState(page, entry), 1, `button ${button}`);
      await press(button, false);
      await framesPass(page);
      assert.equal(await keyState(page, entry), 0, `button ${button} let go`);
    }

    // The stick engages past half way and lets go only back inside a third.
    for (const [x, right] of [[0.6, 1], [0.4, 1], [0.2, 0], [0.4, 0]]) {
      await stick(x, 0);
      await framesPass(page);
      assert.equal(await keyState(page, 0x4d), right, `stick at ${x}`);
    }
    await stick(0, 0);

    // The keyboard and the pad hold Space together: the pad letting go leaves it down.
    await page.keyboard.down("Space");
    await press(0, true);
    await framesPass(page);
    await press(0, false);
    await framesPass(page);
    assert.equal(await keyState(page, 0x39), 1);
    await page.keyboard.up("Space");
    await framesPass(page);
    assert.equal(await keyState(page, 0x39), 0);

    await press(9, true);
    await page.waitForFunction(() => document.title === "zarko: ended");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

describe("the page's own controls", () => {
  test("the screenshot button saves the picture and its 4:3 copy", async () => {
    const page = await playing();
    // Paused, so the picture stands still while it is saved.
    await page.keyboard.press("KeyP");
    await page.waitForSelector("#paused", { state: "visible" });
    const shown = await canvasPixels(page);
    const downloads = [];
    page.on("download", (d) => downloads.push(d));
    await page.click("#screenshot");
    while (downloads.length < 2) await page.waitForTimeout(50);
    const files = {};
    for (const d of downloads) files[d.suggestedFilename()] = readPng(await d.path());
    assert.deepEqual(Object.keys(files).sort(), ["zarko-0001-4x3.png", "zarko-0001.png"]);
    const small = files["zarko-0001.png"], big = files["zarko-0001-4x3.png"];
    assert.deepEqual([small.width, small.height, big.width, big.height], [320, 200, 1600, 1200]);
    assert.equal(firstDifference(small.rgba, shown), null);
    // Every pixel of the copy is the page's pixel it stands for, 5 across and 6 down.
    for (let y = 0; y < 1200; ++y) {
      for (let x = 0; x < 1600; ++x) {
        const got = big.rgba.readUInt32BE((y * 1600 + x) * 4);
        const want = shown.readUInt32BE((Math.floor(y / 6) * 320 + Math.floor(x / 5)) * 4);
        if (got !== want) assert.fail(`4:3 copy at ${x},${y}: ${got.toString(16)}, want ${want.toString(16)}`);
      }
    }
    await page.context().close();
  });

  test("F10 steps through the scalings, and the page remembers the last", async () => {
    const page = await playing({ viewport: { width: 1000, height: 700 } });
    const scaling = () => page.evaluate(() => {
      const c = document.getElementById("screen").getBoundingClientRect();
      return [document.getElementById("stage").dataset.scaling, c.width / c.height];
    });
    const [mode, ratio] = await scaling();
    assert.equal(mode, "aspect");
    assert.ok(Math.abs(ratio - 4 / 3) < 0.01, `4:3 picture, got ${ratio}`);
    await page.keyboard.press("F10");
    const [whole, wholeRatio] = await scaling();
    assert.equal(whole, "integer");
    assert.equal(await page.textContent("#scaling"), "Scaling: square pixels");
    assert.ok(Math.abs(wholeRatio - 1.6) < 0.01, `square pixels, got ${wholeRatio}`);
    await page.reload();
    await page.waitForFunction(() => window.zarkoFrames > 0);
    assert.equal((await scaling())[0], "integer");
    await page.keyboard.press("F10");
    assert.equal((await scaling())[0], "stretch");
    await page.context().close();
  });
});

describe("touch", () => {
  // Fingers through chromium's own touch input, each { id, x, y }: every call lists the fingers
  // down after it, so a finger left out is lifted and a new one lands.
  async function touchPage(stored = {}) {
    const page = await newPage(session, { viewport: { width: 844, height: 390 }, hasTouch: true });
    await page.goto(session.url().replace("zarko.html", "no-such-file"));
    await page.evaluate((all) => { for (const [k, v] of Object.entries(all)) localStorage.setItem(k, v); },
                        stored);
    await page.goto(session.url("touch"));
    await page.waitForFunction(() => window.zarkoFrames > 0);
    const cdp = await page.context().newCDPSession(page);
    const send = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
    let down = [];
    page.fingers = async (points) => {
      const lifted = down.filter((f) => !points.some((p) => p.id === f.id));
      if (lifted.length) await send("touchEnd", lifted);
      const stays = points.filter((p) => down.some((f) => f.id === p.id));
      if (stays.length) await send("touchMove", stays);
      if (stays.length < points.length) await send("touchStart", points);
      down = points;
    };
    page.centre = (selector) => page.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    return page;
  }
  const steering = async (page) => {
    const entries = [0x48, 0x50, 0x4b, 0x4d];
    return Promise.all(entries.map((e) => keyState(page, e)));
  };

  test("a finger on the left steers where it moves, one on the right fires, both at once", async () => {
    const page = await touchPage();
    assert.equal(await page.getAttribute("#touch", "data-place"), "beside");
    const stick = await page.centre("#touch .ring");
    const fire = await page.centre("#touch .fire");
    const id = 1;
    await page.fingers([{ id, ...stick }]);
    // Each row: where the stick finger goes from where it landed; Up, Down, Left, Right held.
    const moves = [
      [12, 0, [0, 0, 0, 0]],     // inside the dead zone
      [60, 0, [0, 0, 0, 1]],
      [60, 20, [0, 0, 0, 1]],    // mostly right is right only
      [45, 45, [0, 1, 0, 1]],
      [0, -60, [1, 0, 0, 0]],
      [0, 150, [0, 1, 0, 0]],    // far past the ring: it follows the finger (reach 64)
      [0, 40, [1, 0, 0, 0]],     // so turning back steers at once
    ];
    for (const [dx, dy, want] of moves) {
      await page.fingers([{ id, x: stick.x + dx, y: stick.y + dy }]);
      await framesPass(page);
      assert.deepEqual(await steering(page), want, `stick at ${dx},${dy}`);
    }
    const at = { id, x: stick.x, y: stick.y + 40 };
    await page.fingers([at, { id: 2, ...fire }]);
    await framesPass(page);
    assert.deepEqual([...await steering(page), await keyState(page, 0x39)], [1, 0, 0, 0, 1]);
    await page.fingers([at]);
    await framesPass(page);
    assert.deepEqual([...await steering(page), await keyState(page, 0x39)], [1, 0, 0, 0, 0]);
    await page.fingers([]);
    await framesPass(page);
    assert.deepEqual([...await steering(page), await keyState(page, 0x39)], [0, 0, 0, 0, 0]);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test("a game steered and fired by touch records, and zarko-sim --play finds it equal", async () => {
    const page = await touchPage();
    await page.click("#record");
    await page.waitForFunction(() => document.getElementById("record").textContent === "Stop and save");
    await page.waitForFunction(() => window.zarkoFrames > 10);
    const stick = await page.centre("#touch .ring"), fire = await page.centre("#touch .fire");
    await page.fingers([{ id: 1, ...stick }, { id: 2, ...fire }]);
    await page.fingers([{ id: 1, x: stick.x, y: stick.y - 60 }, { id: 2, ...fire }]);
    await page.waitForTimeout(400);
    await page.fingers([]);
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#record")]);
    const file = join(TEST_FILES, "touched.demo");
    writeFileSync(file, readFileSync(await download.path()));
    const text = readFileSync(file, "latin1");
    assert.match(text, /^\d+ up down$/m);
    assert.match(text, /^\d+ space down$/m);
    assert.match(runNativeSim(["--play", file], { png: false }).lastLine,
                 /^demo: \d+ frames, \d+ checkpoints equal$/);
    await page.context().close();
  });

  test("pause and, when set so, fire toggle; a key hides the controls and a touch brings them back", async () => {
    const page = await touchPage({ "zarko.settings": 'fire = "toggle"\ntouch-size = 0.75\n' });
    assert.equal(await page.$eval("#touch .ring", (e) => e.getBoundingClientRect().width), 96);
    const pause = await page.centre("#touch .pause");
    const tap = async (point) => {
      await page.fingers([{ id: 1, ...point }]);
      await page.fingers([]);
    };
    const fire = await page.centre("#touch .fire");
    for (const held of [1, 0]) {
      await tap(fire);
      await framesPass(page);
      assert.equal(await keyState(page, 0x39), held, "fire toggled");
    }
    await tap(pause);
    await page.waitForSelector("#paused", { state: "visible" });
    await tap(pause);
    await page.waitForSelector("#paused", { state: "hidden" });

    await page.keyboard.press("ArrowUp");
    await page.waitForSelector("#touch", { state: "hidden" });
    const bytes = await page.evaluate(() => window.zarkoKeyByteCount);
    await tap({ x: 100, y: 200 });
    await page.waitForSelector("#touch", { state: "visible" });
    await framesPass(page);
    assert.equal(await page.evaluate(() => window.zarkoKeyByteCount), bytes,
                 "the touch that brings them back steers nothing");
    await page.context().close();
  });
});

describe("the page's layout", () => {
  // Everything drawn lies within the screen (the settings panel's rows scroll within it); the
  // picture is as large as 4:3 allows on its stage.
  const fits = (page) => page.evaluate(() => {
    const w = innerWidth, h = innerHeight, out = [];
    const root = document.documentElement;
    if (root.scrollWidth > w || root.scrollHeight > h) out.push(`page ${root.scrollWidth}x${root.scrollHeight}`);
    for (const e of document.querySelectorAll("body *:not(#settings *)")) {
      const r = e.getBoundingClientRect();
      if (!e.getClientRects().length || r.width === 0 || r.height === 0) continue;
      if (r.left < -0.5 || r.top < -0.5 || r.right > w + 0.5 || r.bottom > h + 0.5)
        out.push(`${e.tagName.toLowerCase()}#${e.id}.${e.className}: ${r.left},${r.top} ${r.width}x${r.height}`);
    }
    const c = document.getElementById("screen").getBoundingClientRect();
    const s = document.getElementById("stage").getBoundingClientRect();
    if (Math.abs(c.width / c.height - 4 / 3) > 0.01 ||
        (Math.abs(c.width - s.width) > 1 && Math.abs(c.height - s.height) > 1))
      out.push(`picture ${c.width}x${c.height} on a stage of ${s.width}x${s.height}`);
    return out;
  });

  test("phones, small windows and a desktop show everything within the screen", async () => {
    for (const [width, height] of [[360, 640], [844, 390], [640, 360], [400, 300], [1920, 1080]]) {
      for (const query of ["", "touch"]) {
        const page = await newPage(session, { viewport: { width, height } });
        await page.goto(session.url(query));
        await page.waitForFunction(() => window.zarkoFrames > 0);
        assert.deepEqual(await fits(page), [], `${width}x${height} ?${query}`);
        if (query === "") {
          await page.click("#settings-open");
          assert.deepEqual(await fits(page), [], `${width}x${height} with the settings open`);
        }
        assert.deepEqual(page.errors, []);
        await page.context().close();
      }
    }
  });
});

describe("settings", () => {
  const storedItems = (page) => page.evaluate(() => ({
    text: localStorage.getItem("zarko.settings"), bad: localStorage.getItem("zarko.settings.bad"),
    scaling: localStorage.getItem("zarko.scaling") }));
  // A page whose storage holds items before the game first reads it.
  async function storing(items) {
    const page = await newPage(session);
    await page.goto(session.url().replace("zarko.html", "no-such-file"));
    await page.evaluate((all) => { for (const [k, v] of Object.entries(all)) localStorage.setItem(k, v); },
                        items);
    await page.goto(session.url());
    await page.waitForFunction(() => window.zarkoFrames > 0);
    return page;
  }
  const keysOf = (page, action) => page.$$eval(`#settings-keys tr:nth-child(${action + 1}) .key`,
                                               (keys) => keys.map((k) => k.textContent));

  test("a key bound in the panel steers after a reload, and the default it replaced is silent", async () => {
    const page = await playing();
    await page.click("#settings-open");
    await page.click('#settings-keys .add[data-action="up"]');
    await page.keyboard.press("KeyW");
    assert.deepEqual(await keysOf(page, 0), ["Up", "W"]);
    await page.click("#settings-keys tr:nth-child(1) .key"); // Up unbound: W alone
    assert.deepEqual(await keysOf(page, 0), ["W"]);
    await page.click("#settings-close");
    await page.reload();
    await page.waitForFunction(() => window.zarkoFrames > 0);
    for (const [code, held] of [["KeyW", 1], ["ArrowUp", 0]]) {
      await page.keyboard.down(code);
      await framesPass(page);
      assert.equal(await keyState(page, 0x48), held, code);
      await page.keyboard.up(code);
      await framesPass(page);
    }
    await page.click("#settings-open");
    assert.deepEqual(await keysOf(page, 0), ["W"]);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test("a bad entry is one line and the rest applies; a text that is not TOML is one line and never written", async () => {
    const bad = 'fire = 3\nscale = "integer"\n';
    const page = await storing({ "zarko.settings": bad });
    assert.equal(await page.textContent("#notice"),
                 'zarko.settings:1: fire: expected "hold" or "toggle"; it keeps its default');
    assert.equal(await page.getAttribute("#stage", "data-scaling"), "integer");
    await framesPass(page);
    assert.equal((await storedItems(page)).text, bad);

    // A write the browser refuses changes nothing stored and says so.
    await page.evaluate(() => {
      window.realSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = () => { throw new Error("quota"); };
    });
    await page.keyboard.press("F10");
    assert.match(await page.textContent("#notice"), /^zarko\.settings: cannot be written \(quota\)/m);
    assert.equal((await storedItems(page)).text, bad);
    await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
    await page.keyboard.press("F10");
    const rewritten = (await storedItems(page)).text;
    assert.match(rewritten, /^scale = "aspect"$/m);
    assert.match(rewritten, /^fire = 3$/m, "the bad entry kept as it was");
    await page.context().close();

    const broken = 'scale = [\n# the player\'s own\n';
    const other = await storing({ "zarko.settings": broken });
    assert.match(await other.textContent("#notice"),
                 /^zarko\.settings:\d+: .*; starting with the default settings$/);
    await other.keyboard.press("F10");
    assert.equal(await other.getAttribute("#stage", "data-scaling"), "integer");
    assert.equal((await storedItems(other)).text, broken);
    assert.match(await other.textContent("#notice"), /was left as it was: the change holds for this page only$/);
    await other.context().close();
  });

  test("the old page's scaling is taken in once; settings.toml downloads and loads; the defaults come back", async () => {
    const page = await storing({ "zarko.scaling": "whole" });
    const items = await storedItems(page);
    assert.equal(items.scaling, null);
    assert.match(items.text, /^scale = "integer"$/m);
    assert.equal(await page.getAttribute("#stage", "data-scaling"), "integer");

    await page.click("#settings-open");
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          page.click("#settings-download")]);
    assert.equal(download.suggestedFilename(), "settings.toml");
    assert.equal(readFileSync(await download.path(), "utf8"), items.text);

    const load = async (name, text) => {
      const [chooser] = await Promise.all([page.waitForEvent("filechooser"),
                                           page.click("#settings-load")]);
      await chooser.setFiles({ name, mimeType: "text/plain", buffer: Buffer.from(text) });
    };
    await load("mine.toml", "fire = 2\n");
    await page.waitForSelector("#settings-problem", { state: "visible" });
    assert.equal(await page.textContent("#settings-problem"),
                 'mine.toml:1: fire: expected "hold" or "toggle"; it keeps its default');
    assert.equal((await storedItems(page)).text, items.text);
    // A NUL is part of the file, not its end: named, and nothing taken.
    await load("nul.toml", 'fire = "toggle"\n\0junk\n');
    await page.waitForFunction(() =>
      document.querySelector("#settings-problem").textContent.startsWith("nul.toml:2:"));
    assert.match(await page.textContent("#settings-problem"), /^nul\.toml:2: .*'\\u0000'/);
    assert.equal((await storedItems(page)).text, items.text);
    await load("mine.toml", 'fire = "toggle"\n');
    await page.waitForFunction(() => localStorage.getItem("zarko.settings") === 'fire = "toggle"\n');
    assert.equal(await page.isChecked('input[name=fire][value=toggle]'), true);
    assert.equal(await page.getAttribute("#stage", "data-scaling"), "aspect");
    await page.click("#settings-defaults");
    assert.equal((await storedItems(page)).text, null);
    assert.equal(await page.isChecked('input[name=fire][value=hold]'), true);
    await page.context().close();
  });
});
