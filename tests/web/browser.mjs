// browser.mjs -- what the browser tests share: the built page served on a free local port,
// Debian's chromium (found on PATH, or ZARKO_CHROMIUM) driven by playwright-core, and the native
// zarko-sim to compare with
import { spawnSync } from "node:child_process";
import { accessSync, constants, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serveFolder } from "../../platform/web/serve.mjs";

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const PAGE_FOLDER = join(ROOT, "build-web");
export const NATIVE_BUILD = join(ROOT, "build");

function findChromium() {
  if (process.env.ZARKO_CHROMIUM) return process.env.ZARKO_CHROMIUM;
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch { /* not here */ }
    }
  }
  throw new Error("no chromium on PATH (./web.sh test installs Debian's); or set ZARKO_CHROMIUM");
}

// Files the tests write for the page to fetch, served under /test-files/.
export const TEST_FILES = mkdtempSync(join(tmpdir(), "zarko-web-files-"));

// Starts the server and the browser; close() stops both.
export async function openBrowser() {
  const { server, port } = await serveFolder(PAGE_FOLDER, 0, { "/test-files/": TEST_FILES });
  // Without the background services chromium keeps trying the network, which this machine's
  // closed network refuses.
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-gpu"],
  });
  return {
    browser,
    url: (query = "") => `http://127.0.0.1:${port}/zarko.html${query ? "?" + query : ""}`,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A new page in its own context, with the program's printed lines and page errors collected.
export async function newPage(session, options = {}) {
  const context = await session.browser.newContext({ acceptDownloads: true, ...options });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  return page;
}

// The canvas's 320 x 200 RGBA pixels.
export async function canvasPixels(page) {
  const bytes = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, 320, 200).data;
    return Array.from(data);
  });
  return Buffer.from(bytes);
}

// Runs the native zarko-sim with args in build/data; returns its PNG folder and last line.
export function runNativeSim(args, { png = true } = {}) {
  const pngs = mkdtempSync(join(tmpdir(), "zarko-web-"));
  const sim = join(NATIVE_BUILD, "zarko-sim");
  const run = spawnSync(sim, [...args, "--data", join(NATIVE_BUILD, "data"),
                              ...(png ? ["--png", pngs] : [])], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`zarko-sim ${args.join(" ")}: ${run.stderr}`);
  return { pngs, lastLine: run.stdout.trim().split("\n").pop() };
}

// Where two RGBA pictures first differ, as "x,y: got ... want ...", or null when equal.
export function firstDifference(got, want, width = 320) {
  for (let i = 0; i < want.length; i += 4) {
    if (got.readUInt32BE(i) !== want.readUInt32BE(i)) {
      const p = i / 4;
      const hex = (b) => b.subarray(i, i + 4).toString("hex");
      return `${p % width},${Math.floor(p / width)}: got ${hex(got)}, want ${hex(want)}`;
    }
  }
  return got.length === want.length ? null : `length ${got.length}, want ${want.length}`;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, i) => {
  let c = i;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

// zlib's CRC-32 of a string's bytes, as eight hex digits.
export function crc32Hex(text) {
  let c = 0xffffffff;
  for (const b of Buffer.from(text, "latin1")) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return ((c ^ 0xffffffff) >>> 0).toString(16).padStart(8, "0");
}
