// offline.test.mjs -- the page as an installed app: its manifest and icons, and its service
// worker, which keeps it playable without the network and takes up a new build on the next visit
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { serveFolder } from "../../platform/web/serve.mjs";
import { newPage, openBrowser, PAGE_FOLDER, ROOT } from "./browser.mjs";

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

test("the manifest names the game, landscape and fullscreen, and its icons load at their sizes", async () => {
  const page = await newPage(session);
  await page.goto(session.url());
  const found = await page.evaluate(async () => {
    const href = document.querySelector('link[rel="manifest"]').href;
    const response = await fetch(href);
    const manifest = await response.json();
    const icons = [];
    for (const icon of manifest.icons) {
      const image = new Image();
      image.src = new URL(icon.src, href).href;
      await image.decode();
      icons.push([icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`]);
    }
    return { type: response.headers.get("Content-Type"), manifest, icons };
  });
  assert.match(found.type, /^application\/manifest\+json/);
  const { name, short_name: short, display, orientation } = found.manifest;
  assert.deepEqual([name, short, display, orientation], ["zarko", "zarko", "fullscreen", "landscape"]);
  assert.deepEqual(found.icons, [["192x192", "192x192"], ["512x512", "512x512"]]);
  await page.context().close();
});

// The page's files in a folder of its own, served on one port that outlives its servers, so
// that the test can stop the network and put a new build in place.
function pageCopy() {
  const folder = mkdtempSync(join(tmpdir(), "zarko-web-offline-"));
  const worker = readFileSync(join(PAGE_FOLDER, "service-worker.js"), "utf8");
  const files = JSON.parse(/^const FILES = (\[.*\]);$/m.exec(worker)[1]);
  for (const f of [...files, "service-worker.js"]) cpSync(join(PAGE_FOLDER, f), join(folder, f));
  return { folder, files };
}

// What the build does after a change: the worker written again for the files as they are now.
function rebuildWorker({ folder, files }) {
  const run = spawnSync("cmake", [`-DFOLDER=${folder}`, `-DFILES=${files.join(";")}`,
                                  `-DTEMPLATE=${join(ROOT, "platform/web/service-worker.js.in")}`,
                                  "-P", join(ROOT, "scripts/web-service-worker.cmake")],
                        { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
}

test("after one visit the page plays without the network; a new build replaces the kept one on the next visit", async () => {
  const copy = pageCopy();
  let served = await serveFolder(copy.folder, 0);
  const port = served.port;
  const stop = async () => {
    served.server.closeAllConnections();
    await new Promise((done) => served.server.close(done));
  };
  const url = `http://127.0.0.1:${port}/zarko.html`;
  const page = await newPage(session);
  const playsAfterReload = async () => {
    await page.reload();
    await page.waitForFunction(() => window.zarkoFrames > 10);
  };
  const build = () => page.evaluate(() => document.querySelector('meta[name="zarko-build"]')?.content);
  const caches = () => page.evaluate(() => caches.keys());

  await page.goto(url);
  await page.waitForFunction(() => window.zarkoFrames > 0);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const [first] = await caches();
  await stop();
  await page.context().setOffline(true);
  await playsAfterReload();
  assert.deepEqual(page.errors, []);

  // A new build: another page, and the worker the build writes for it.
  const html = join(copy.folder, "zarko.html");
  writeFileSync(html, readFileSync(html, "utf8").replace("<head>", '<head>\n<meta name="zarko-build" content="next">'));
  rebuildWorker(copy);
  served = await serveFolder(copy.folder, port);
  assert.equal(served.port, port);
  await page.context().setOffline(false);
  await playsAfterReload();
  assert.equal(await build(), "next");
  // The new worker has taken over once the old build's cache is gone.
  while ((await caches()).includes(first)) await page.waitForTimeout(50);

  await stop();
  await page.context().setOffline(true);
  await playsAfterReload();
  assert.equal(await build(), "next");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("a run as fast as it goes installs the worker once it has ended, not in its turns of the page", async () => {
  const page = await newPage(session);
  await page.addInitScript(() => {
    const worker = navigator.serviceWorker;
    const register = worker.register.bind(worker);
    worker.register = (...args) => {
      window.registeredAt = { title: document.title, frames: window.zarkoFrames };
      return register(...args);
    };
  });
  // Long enough that the run gives the page turns (and shows frames) before it ends.
  await page.goto(session.url("sim&frames=40000&weave"));
  await page.waitForFunction(() => window.registeredAt !== undefined, null, { timeout: 60000 });
  assert.deepEqual(await page.evaluate(() => window.registeredAt), { title: "zarko: done", frames: 40000 });
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()) !== undefined);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
