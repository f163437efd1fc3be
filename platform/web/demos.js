// demos.js -- demos in and out of the page: the Record button downloads the game played as a
// .demo; a .demo dropped on the page, opened with the Open button or carried by a shared link's
// fragment (#demo=, deflated and base64url) replays and is checked; Share makes that link.
//
// A demo opened here reaches the game on a fresh start of the page: the page hands it over
// before the game's main runs (zarkoDemos.offered), so the game begins as the demo did.
"use strict";

const zarkoDemos = (() => {
  const LINK_LIMIT = 64 * 1024; // characters of a whole link; longer ones are refused by some
  const HANDOVER = "zarko.demo"; // sessionStorage: a picked or dropped demo, across the reload
  const RECORD = "zarko.record"; // sessionStorage: the page was reloaded to record
  const recordButton = document.getElementById("record");
  const shareButton = document.getElementById("share");
  const openButton = document.getElementById("open-demo");
  const picker = document.getElementById("demo-file");
  const note = document.getElementById("demo-note");

  let offered = null;    // { name, text } for the game, or null
  let kept = null;       // the last demo recorded or opened: what Share shares
  let recording = false; // the game is being recorded

  function say(line) {
    note.textContent = line;
    note.hidden = !line;
  }

  // A sessionStorage entry, read once (it is removed), or null.
  function taken(key) {
    try {
      const v = sessionStorage.getItem(key);
      sessionStorage.removeItem(key);
      return v;
    } catch {
      return null;
    }
  }

  // Keeps value for the next start of the page; false where the storage refuses it.
  function handOver(key, value) {
    try {
      sessionStorage.setItem(key, value);
      return true;
    } catch {
      return false;
    }
  }

  // Bytes through a CompressionStream or DecompressionStream.
  async function through(stream, bytes) {
    const out = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(out).arrayBuffer());
  }

  function base64url(bytes) {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(s).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error("not base64url");
    const s = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(s, (c) => c.charCodeAt(0));
  }

  const latin1 = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join("");
  const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xff);

  async function linkFor(text) {
    const packed = await through(new CompressionStream("deflate"), bytesOf(text));
    return location.href.split("#")[0] + "#demo=" + base64url(packed);
  }

  async function fromLink(fragment) {
    try {
      return latin1(await through(new DecompressionStream("deflate"), fromBase64url(fragment)));
    } catch {
      return null;
    }
  }

  function download(text, name) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // zarko-YYYYMMDD-HHMMSS.demo in local time, as the window names its demos.
  function demoName() {
    const d = new Date(), two = (n) => String(n).padStart(2, "0");
    return `zarko-${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
           `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}.demo`;
  }

  function showRecording() {
    recordButton.textContent = recording ? "Stop and save" : "Record";
    recordButton.classList.toggle("recording", recording);
    shareButton.disabled = !kept;
  }

  // Starts the page afresh with the demo (or the recording) handed to the game: the game
  // itself, without a fragment or a query that would run something else.
  function restartWith(key, value) {
    if (!handOver(key, value)) {
      say("zarko: the browser's session storage refused it, so the page cannot start afresh with it");
      return;
    }
    const runs = ["sim", "play", "frames", "seed", "weave", "random-keys"];
    const rest = location.search.slice(1).split("&")
      .filter((part) => part && !runs.includes(part.split("=")[0]));
    location.replace(location.pathname + (rest.length ? "?" + rest.join("&") : ""));
  }

  async function open(file) {
    if (!file) return;
    let text;
    try {
      text = latin1(new Uint8Array(await file.arrayBuffer()));
    } catch {
      say(`zarko: ${file.name}: cannot be read`);
      return;
    }
    restartWith(HANDOVER, JSON.stringify({ name: file.name, text }));
  }

  async function share() {
    if (!kept) return;
    const link = await linkFor(kept.text);
    if (link.length >= LINK_LIMIT) {
      say(`zarko: this demo would make a link of ${Math.ceil(link.length / 1024)} KiB, ` +
          "over the 64 KiB a link may hold: share the .demo file instead");
      return;
    }
    window.zarkoShareLink = link; // for the tests
    let copied = false;
    try {
      await navigator.clipboard.writeText(link);
      copied = true;
    } catch { /* no clipboard here: the link below is there to copy */ }
    say(copied ? "zarko: copied a link that replays this demo: "
               : "zarko: a link that replays this demo (copy it): ");
    const a = document.createElement("a");
    a.href = link;
    a.textContent = `${kept.name}, ${Math.ceil(link.length / 1024)} KiB`;
    note.append(a);
  }

  function control(button, action) {
    button.addEventListener("click", (e) => {
      action();
      e.currentTarget.blur();
      document.getElementById("screen").focus();
    });
  }
  control(recordButton, () => {
    if (recording) Module._zarko_save_recording();
    else restartWith(RECORD, "1");
  });
  control(shareButton, share);
  control(openButton, () => picker.click());
  picker.addEventListener("change", () => open(picker.files[0]));
  // A shared link opened over this page changes only its fragment: start afresh with it.
  addEventListener("hashchange", () => {
    if (location.hash.startsWith("#demo=")) location.reload();
  });
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    open(e.dataTransfer?.files[0]);
  });

  // What the page was opened with, read before the game starts.
  const recordAsked = taken(RECORD) === "1";
  async function arrival() {
    const handed = taken(HANDOVER);
    if (handed) {
      try {
        offered = JSON.parse(handed);
      } catch {
        say("zarko: the demo handed over was lost");
      }
      return;
    }
    const m = /^#demo=(.*)$/.exec(location.hash);
    if (!m) return;
    const text = await fromLink(m[1]);
    if (text === null) say("zarko: the shared link: damaged (its demo does not unpack)");
    else offered = { name: "the shared link", text };
  }
  const arrived = arrival();
  Module.preRun = [...(Module.preRun ?? []), () => {
    Module.addRunDependency("demo");
    arrived.then(() => Module.removeRunDependency("demo"));
  }];
  // The buttons start as the page's html has them (Record, Share disabled): nothing recorded or
  // opened yet.

  return {
    // For the game: the demo to replay (taken once), and whether to record.
    offered() {
      const d = offered;
      kept = d;
      offered = null;
      showRecording();
      return d;
    },
    // The offered demo cannot be played: line says why.
    refused(line) {
      kept = null;
      showRecording();
      say(line);
    },
    recordAsked: () => recordAsked,
    recordingStarted() {
      recording = true;
      showRecording();
    },
    // The game's demo, when Record is pressed again or the game ends.
    recorded(text) {
      recording = false;
      kept = { name: demoName(), text };
      download(text, kept.name);
      showRecording();
    },
  };
})();
