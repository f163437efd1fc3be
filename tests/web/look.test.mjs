// look.test.mjs -- the page's CRT look over the picture (the screenshots stay the raw page) and
// the key row of a replayed demo
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { canvasPixels, firstDifference, newPage, openBrowser, runNativeSim,
         TEST_FILES } from "./browser.mjs";

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

// The CRT canvas's size, whether it shows, and the mean brightness of each of its rows.
const crtState = (page) => page.evaluate(() => {
  const crt = document.getElementById("crt");
  const data = crt.getContext("2d").getImageData(0, 0, crt.width, crt.height).data;
  const rows = [];
  for (let y = 0; y < crt.height; ++y) {
    let sum = 0;
    for (let x = 0; x < crt.width; ++x) {
      const i = (y * crt.width + x) * 4;
      sum += data[i] + data[i + 1] + data[i + 2];
    }
    rows.push(sum / crt.width);
  }
  return { width: crt.width, height: crt.height, hidden: crt.hidden, rows,
           button: document.getElementById("look").textContent };
});

test("F9 draws the CRT look over the picture, the page's canvas stays the raw page, and the look is kept", async () => {
  const page = await newPage(session, { viewport: { width: 1000, height: 700 } });
  await page.goto(session.url());
  await page.waitForFunction(() => window.zarkoFrames > 0);
  // The game alone offers no key row.
  assert.equal(await page.isVisible("#keys"), false);
  assert.equal(await page.isVisible("#keyrow"), false);
  await page.keyboard.press("KeyP");
  await page.waitForSelector("#paused", { state: "visible" });
  const raw = await canvasPixels(page);
  await page.keyboard.press("F9");
  const crt = await crtState(page);
  assert.equal(crt.hidden, false);
  assert.equal(crt.button, "Look: CRT");
  const box = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect());
  assert.deepEqual([crt.width, crt.height], [Math.round(box.width), Math.round(box.height)]);
  // 200 beam lines with dark gaps: each lit line's rows are not all alike, as sharp rows are.
  const lines = Array.from({ length: 200 }, () => []);
  crt.rows.forEach((v, y) => lines[Math.floor((y + 0.5) * 200 / crt.height)].push(v));
  const lit = lines.filter((rows) => Math.max(...rows) > 0);
  const shaded = lit.filter((rows) => Math.min(...rows) < Math.max(...rows));
  assert.ok(lit.length > 50 && shaded.length > 0.9 * lit.length,
            `${shaded.length} of ${lit.length} lit lines shaded`);
  assert.equal(firstDifference(await canvasPixels(page), raw), null);
  await page.reload();
  await page.waitForFunction(() => window.zarkoFrames > 0);
  assert.equal((await crtState(page)).button, "Look: CRT");
  await page.keyboard.press("F9");
  assert.equal((await crtState(page)).hidden, true);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("a replayed demo offers its key row, which shows the controls its bytes hold", async () => {
  // Fire held from frame 2 and Up from frame 40 to the end of a demo long enough to watch.
  writeFileSync(join(TEST_FILES, "held.keys"), "2 space down\n40 up down\n");
  const demo = join(TEST_FILES, "held.demo");
  runNativeSim(["--frames", "700", "--keys", join(TEST_FILES, "held.keys"), "--record", demo],
               { png: false });
  const page = await newPage(session);
  await page.goto(session.url("play=/test-files/held.demo"));
  await page.waitForFunction(() => window.zarkoFrames > 60);
  assert.equal(await page.isVisible("#keyrow"), false);
  await page.click("#keys");
  await page.waitForSelector("#keyrow", { state: "visible" });
  const held = await page.evaluate(() =>
    [...document.querySelectorAll("#keyrow span.held")].map((s) => s.textContent));
  assert.deepEqual(held, ["UP", "FIRE"]);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
