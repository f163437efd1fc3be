// bench.mjs -- the page's figures, each beside its peer in the same run: the files' sizes (raw
// and gzipped), the time from navigation to the first frame, the live frame rate against the
// 70.086 Hz retrace, and the unpaced simulator mode against the native zarko-sim; with the
// machine's load average before and after
//
//   node tests/web/bench.mjs        (./web.sh bench builds first)
import { readFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { newPage, openBrowser, PAGE_FOLDER, runNativeSim } from "./browser.mjs";

const RETRACE_HZ = 25175000 / (800 * 449);
// Each load is a first visit (a new browser context); 11 of them keep the median steady on a
// busy machine, in about 5 s.
const LOADS = 11;
const LIVE_SECONDS = 5;
const SIM_FRAMES = [20000, 100000];
const SIM_ROUNDS = 3;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
// The middle half of xs, as "lo..hi".
const quartiles = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return `${s[Math.floor((s.length - 1) / 4)].toFixed(0)}..${s[Math.ceil((s.length - 1) * 3 / 4)].toFixed(0)}`;
};
const kb = (n) => (n / 1024).toFixed(1) + " KiB";

// Every file the page loads: those its service worker keeps, and the worker itself.
const worker = readFileSync(join(PAGE_FOLDER, "service-worker.js"), "utf8");
const files = [...JSON.parse(/^const FILES = (\[.*\]);$/m.exec(worker)[1]), "service-worker.js"];
let raw = 0, gzipped = 0;
for (const name of files) {
  const bytes = readFileSync(join(PAGE_FOLDER, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzipped += packed;
  console.log(`size: ${name.padEnd(17)} ${kb(bytes.length).padStart(10)} raw ${kb(packed).padStart(10)} gzipped`);
}
console.log(`size: ${"all".padEnd(17)} ${kb(raw).padStart(10)} raw ${kb(gzipped).padStart(10)} gzipped`);

// The figures move with what else the machine runs: its load beside them, before and after.
const load = () => loadavg().map((x) => x.toFixed(2)).join(", ");
console.log(`load: ${load()} (1, 5 and 15 minutes) before the runs`);
const session = await openBrowser();
try {
  const firsts = [], readies = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await newPage(session);
    await page.goto(session.url());
    await page.waitForFunction(() => window.zarkoFrames > 0);
    const [first, ready] = await page.evaluate(() => [window.zarkoFirstFrameMs,
                                                      window.zarkoRuntimeReadyMs]);
    firsts.push(first);
    readies.push(ready);
    if (i < LOADS - 1) await page.context().close();
    else {
      // Every frame's moment, from the page's own hook.
      await page.evaluate(() => {
        window.frameTimes = [];
        const drawn = zarkoPage.framesDrawn;
        zarkoPage.framesDrawn = (n) => { window.frameTimes.push(performance.now()); drawn(n); };
      });
      const [f0, t0] = await page.evaluate(() => [window.zarkoFrames, performance.now()]);
      await page.waitForTimeout(LIVE_SECONDS * 1000);
      const [f1, t1] = await page.evaluate(() => [window.zarkoFrames, performance.now()]);
      const fps = ((f1 - f0) * 1000) / (t1 - t0);
      const times = await page.evaluate(() => window.frameTimes);
      const gaps = times.slice(1).map((t, i) => t - times[i]);
      const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
      const sorted = [...gaps].sort((a, b) => a - b);
      console.log(`first frame: median ${median(firsts).toFixed(0)} ms after navigation ` +
                  `(middle half ${quartiles(firsts)} ms, all ${Math.min(...firsts).toFixed(0)}..` +
                  `${Math.max(...firsts).toFixed(0)} ms, ${LOADS} loads)`);
      // Before the program's main: the page, its scripts and the program's compiling; after it,
      // the program's start-up.
      const mains = firsts.map((f, i) => f - readies[i]);
      console.log(`first frame: the program ready ${median(readies).toFixed(0)} ms after ` +
                  `navigation, its first frame ${median(mains).toFixed(0)} ms after that (medians)`);
      console.log(`live: ${fps.toFixed(2)} frames/s over ${LIVE_SECONDS} s, ` +
                  `${(fps / RETRACE_HZ * 100).toFixed(2)}% of the ${RETRACE_HZ.toFixed(3)} Hz retrace`);
      console.log(`live: frame interval mean ${mean.toFixed(3)} ms (the retrace's ` +
                  `${(1000 / RETRACE_HZ).toFixed(3)} ms), 1st..99th percentile ` +
                  `${sorted[Math.floor(gaps.length * 0.01)].toFixed(1)}..` +
                  `${sorted[Math.floor(gaps.length * 0.99)].toFixed(1)} ms, longest ` +
                  `${sorted.at(-1).toFixed(1)} ms`);
      await page.context().close();
    }
  }

  // Rounds alternate between the two so that a busy moment of the machine hits both alike. The
  // short weave is the game's first minutes, start-up and the browser's compiling of the hot
  // code included; the long one is mostly the game at full speed.
  for (const frames of SIM_FRAMES) {
    const pageRates = [], nativeRates = [];
    const rate = (line) => Number(/\(([\d.]+) frames\/s\)/.exec(line)[1]);
    for (let round = 0; round < SIM_ROUNDS; ++round) {
      const page = await newPage(session);
      await page.goto(session.url(`sim&frames=${frames}&weave`));
      await page.waitForFunction(() => document.title === "zarko: done", null, { timeout: 300000 });
      pageRates.push(rate((await page.evaluate(() => window.zarkoLog)).find((l) => l.startsWith("sim:"))));
      await page.context().close();
      nativeRates.push(rate(runNativeSim(["--frames", String(frames), "--weave"],
                                         { png: false }).lastLine));
    }
    const rounds = (xs) => xs.map((x) => x.toFixed(0)).join(", ");
    console.log(`unpaced: page ${median(pageRates).toFixed(0)} frames/s, native zarko-sim ` +
                `${median(nativeRates).toFixed(0)} frames/s (${frames}-frame weave, median of ` +
                `${SIM_ROUNDS} alternating rounds: page ${rounds(pageRates)}, native ` +
                `${rounds(nativeRates)}): the page at ` +
                `${(median(pageRates) / median(nativeRates)).toFixed(2)} x native`);
  }
} finally {
  await session.close();
}
console.log(`load: ${load()} after the runs`);
