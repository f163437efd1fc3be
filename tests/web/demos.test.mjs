// demos.test.mjs -- demos in and out of the page: Record downloads the game as a demo, Share
// makes a link that replays it, a file dropped or picked replays and is checked, and what cannot
// be played is one line above a game that plays
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { crc32Hex, newPage, openBrowser, runNativeSim, TEST_FILES } from "./browser.mjs";

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

const note = (page) => page.textContent("#demo-note");
const checked = (page) => page.waitForFunction(() => /^zarko: (demo|error)/.test(document.title),
                                               null, { timeout: 60000 });
const playing = (page) => page.waitForFunction(() => window.zarkoFrames > 10);

// A demo zarko-sim records: its text.
function simDemo(name, args) {
  const file = join(TEST_FILES, name);
  runNativeSim([...args, "--record", file], { png: false });
  return readFileSync(file, "latin1");
}

// text with its crc line made to match again after a change.
function resealed(text) {
  const body = text.slice(0, text.lastIndexOf("crc "));
  return body + `crc ${crc32Hex(body)}\n`;
}

async function drop(page, name, text) {
  const files = await page.evaluateHandle(([n, t]) => {
    const d = new DataTransfer();
    d.items.add(new File([t], n));
    return d;
  }, [name, text]);
  await page.dispatchEvent("#stage", "drop", { dataTransfer: files });
}

async function pick(page, name, text) {
  await page.setInputFiles("#demo-file", { name, mimeType: "text/plain", buffer: Buffer.from(text, "latin1") });
}

// Records a game from the Record button, fire held and the ship climbing, until `stop` ends it:
// the downloaded demo's file.
async function recorded(page, stop) {
  await page.click("#record");
  await page.waitForFunction(() => document.getElementById("record").textContent === "Stop and save");
  await playing(page);
  await page.keyboard.down("Space");
  await page.keyboard.down("ArrowUp");
  await page.waitForTimeout(400);
  await page.keyboard.up("ArrowUp");
  await page.waitForTimeout(200);
  await page.keyboard.up("Space");
  const download = page.waitForEvent("download");
  if (stop === "Escape") {
    await page.keyboard.down("Escape");
    await page.waitForFunction(() => document.title === "zarko: ended");
    await page.keyboard.up("Escape");
  } else {
    await page.click("#record");
  }
  const file = join(TEST_FILES, (await download).suggestedFilename());
  assert.match(file, /zarko-\d{8}-\d{6}\.demo$/);
  writeFileSync(file, readFileSync(await (await download).path()));
  return file;
}

test("Record downloads the game as a demo that zarko-sim --play finds equal; Share's link replays it equal", async () => {
  const page = await newPage(session);
  await page.goto(session.url());
  await playing(page);
  // Pressed again, the game goes on; at the game's end the demo comes by itself.
  for (const stop of ["the button", "Escape"]) {
    const file = await recorded(page, stop);
    const text = readFileSync(file, "latin1");
    assert.match(text, /^zarko-demo 1 seed \d+ clock recorded\n# made by zarko \S+ web speed 1\.00\n/, stop);
    assert.match(text, /^\d+ space down$/m, stop);
    assert.match(runNativeSim(["--play", file], { png: false }).lastLine,
                 /^demo: \d+ frames, \d+ checkpoints equal$/, stop);
    assert.equal(await page.textContent("#record"), "Record", stop);
  }
  assert.equal(await page.title(), "zarko: ended");

  await page.click("#share");
  await page.waitForFunction(() => window.zarkoShareLink);
  const link = await page.evaluate(() => window.zarkoShareLink);
  assert.match(link, /#demo=[A-Za-z0-9_-]+$/);
  assert.match(await note(page), /a link that replays this demo/);
  const shared = await newPage(session);
  await shared.goto(link);
  await checked(shared);
  assert.equal(await shared.title(), "zarko: demo equal");
  assert.match(await shared.textContent("#ended-text"), /^zarko: demo equal/);
  assert.deepEqual([...page.errors, ...shared.errors], []);
  await shared.context().close();
  await page.context().close();
});

test("a demo dropped on the page replays and is checked at its frames", async () => {
  const text = simDemo("dropped.demo", ["--frames", "200", "--random-keys", "5", "--seed", "4"]);
  const changed = resealed(text.replace(/^128 check ([0-9a-f]{8})$/m,
                                        (_, c) => `128 check ${((parseInt(c, 16) ^ 1) >>> 0).toString(16).padStart(8, "0")}`));
  assert.notEqual(changed, text);
  const page = await newPage(session);
  await page.goto(session.url());
  await playing(page);
  await drop(page, "changed.demo", changed);
  await checked(page);
  assert.equal(await page.title(), "zarko: demo differs at frame 128");
  assert.match(await page.textContent("#ended-text"), /^zarko: demo differs at frame 128/);
  await page.context().close();
});

test("a damaged link or file, or a demo of another version, is one line and the game plays", async () => {
  const good = simDemo("good.demo", ["--frames", "100"]);
  const older = resealed(good.replace(/^# made by zarko \S+/m, "# made by zarko 0.9.0"));
  // Each row: how the demo comes, its name, its text (or a link's fragment), the line.
  const cases = [
    ["link", "", "#demo=eJzLSM3JyddRKM8vyknhAgAh5wST", /^zarko: the shared link:1: /],
    ["link", "", "#demo=not%20base64", /^zarko: the shared link: damaged/],
    ["pick", "cut.demo", good.slice(0, good.length / 2), /^zarko: cut\.demo:\d+: .*cut short/],
    ["drop", "older.demo", older, /^zarko: older\.demo: made by zarko 0\.9\.0 [^,]+, and this is zarko \S+ web/],
  ];
  for (const [how, name, text, line] of cases) {
    const page = await newPage(session);
    if (how === "link") {
      await page.goto(session.url() + text);
    } else {
      await page.goto(session.url());
      await playing(page);
      await (how === "pick" ? pick : drop)(page, name, text);
      await page.waitForFunction(() => !document.getElementById("demo-note").hidden);
    }
    await playing(page);
    assert.match(await note(page), line, `${how} ${name}`);
    assert.equal(await page.title(), "zarko", `${how} ${name}`);
    assert.equal(await page.isDisabled("#share"), true, "nothing to share");
    await page.context().close();
  }
});

test("a demo too long for a link says to share the file", async () => {
  const text = simDemo("long.demo", ["--frames", "120000", "--random-keys", "2"]);
  const page = await newPage(session);
  await page.goto(session.url());
  await playing(page);
  await pick(page, "long.demo", text);
  await page.waitForFunction(() => !document.getElementById("share").disabled);
  await page.click("#share");
  await page.waitForFunction(() => !document.getElementById("demo-note").hidden);
  assert.match(await note(page), /share the \.demo file instead/);
  await page.context().close();
});
