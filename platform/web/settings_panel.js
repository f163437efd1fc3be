// settings_panel.js -- the player's settings in the page: the settings file's text kept in the
// browser's storage, read and changed through the game's own settings module (in the wasm, see
// zarko_web.cpp), and the panel that changes them
//
// As with the window's file: nothing is written until the player changes something; each bad
// entry is said in one line and keeps its default, and a rewrite keeps it as it was; a stored
// text that is not TOML is said in one line and never written, changes then holding for this
// page only; a write the browser refuses changes nothing stored. Only the player's own "Restore
// the defaults" or a loaded file replaces a text that is not TOML.
"use strict";

const zarkoSettings = (() => {
  const KEY = "zarko.settings", OLD_SCALING = "zarko.scaling";
  // The actions the module names, as the panel shows them; one it adds shows by its name.
  const ACTION_LABELS = {
    up: "Up", down: "Down", left: "Left", right: "Right", fire: "Fire", quit: "End the game",
    pause: "Pause", screenshot: "Screenshot", fullscreen: "Fullscreen", scale: "Scaling",
    look: "CRT look",
  };
  const MODIFIER_CODES = /^(Shift|Control|Alt|Meta|OS)(Left|Right)$/;

  const dialog = document.getElementById("settings");
  const notice = document.getElementById("notice");
  const problemLine = document.getElementById("settings-problem");
  const keyRows = document.getElementById("settings-keys");
  let stored = "";      // the text in the browser's storage, "" for none
  let kept = false;     // it is not TOML: never written over by a change
  let keptLine = "";    // what is wrong with it
  let text = "";        // the text in force: the stored one, unless it was not written
  let values = null;    // the settings in force, as the module reads them
  let capture = null;   // the action waiting for a key in the panel
  let onChange = () => {};

  function storedItem(key) {
    try { return localStorage.getItem(key); } catch { return null; }
  }

  // The module's answer to one question, as JSON. Called straight, not through ccall, which
  // would wait for the game's own sleeping call to end.
  // Each text goes as its bytes and their count, so that a file holding a NUL is read whole and
  // its problem named, as the window's file is.
  function ask(name, ...args) {
    const texts = args.filter((a) => typeof a === "string").map((a) => Module.allocateUTF8(a));
    let next = 0;
    const values = args.flatMap((a) =>
      typeof a === "string" ? [texts[next++], Module.lengthBytesUTF8(a)] : [a]);
    try {
      return JSON.parse(Module.UTF8ToString(Module["_" + name](...values)));
    } finally {
      for (const t of texts) Module._free(t);
    }
  }

  // In the panel only (a change refused), or over the page too (the settings in force), a line
  // each.
  function panelSays(lines) {
    problemLine.textContent = lines;
    problemLine.hidden = !lines;
  }
  function say(...lines) {
    const all = lines.filter((l) => l).join("\n");
    notice.textContent = all;
    notice.hidden = !all;
    panelSays(all);
  }

  // Stores newText; the line why not when the browser would not, else "".
  function write(newText) {
    try {
      if (newText === "") localStorage.removeItem(KEY);
      else localStorage.setItem(KEY, newText);
    } catch (e) {
      return `${KEY}: cannot be written (${e.message}); the change holds for this page only`;
    }
    stored = newText;
    kept = false;
    return "";
  }

  // The settings in force from now on, with what is wrong with them and with their writing.
  function take(newText, read, unwritten = "") {
    text = newText;
    values = read;
    say(read.problem, unwritten);
    // The panel's rows are made when it opens (open()), not at the page's start.
    if (dialog.open) showValues();
    onChange(values);
  }

  // As take, for settings the player changed: the game takes them too.
  function changeTo(newText, read, unwritten = "") {
    take(newText, read, unwritten);
    window.Module?._zarko_settings_changed?.();
  }

  // A change as TOML over the settings in force, checked by the module before it is written;
  // true once written.
  function change(toml) {
    const result = ask("zarko_settings_change", KEY, text, toml);
    if (result.problem) {
      panelSays(result.problem);
      return false;
    }
    const unwritten = kept ? `${keptLine}\n${KEY} was left as it was: the change holds for this `
                             + "page only" : write(result.text);
    changeTo(result.text, ask("zarko_settings_read", KEY, result.text), unwritten);
    return !unwritten;
  }

  const tomlString = (s) => JSON.stringify(s);
  const keysToml = (lists) => "[keys]\n" + Object.entries(lists)
    .map(([action, names]) => `${action} = [${names.map(tomlString).join(", ")}]`).join("\n");

  // name bound to action, and taken from any action that had it, as the window's rules want
  // each key on one action only.
  function bind(action, name) {
    const lists = { [action]: [...values.keys[action].filter((n) => n !== name), name] };
    for (const other of Object.keys(values.keys))
      if (other !== action && values.keys[other].includes(name))
        lists[other] = values.keys[other].filter((n) => n !== name);
    change(keysToml(lists));
  }

  function showValues() {
    const scale = document.getElementById("settings-scale");
    if (!scale.options.length)
      for (const [word, shown] of values.scalings) scale.add(new Option(shown, word));
    scale.value = values.scale;
    for (const input of dialog.querySelectorAll("input[name=fire]"))
      input.checked = input.value === values.fire;
    document.getElementById("settings-touch-size").value = values.touch.size;
    document.getElementById("settings-touch-opacity").value = values.touch.opacity;
    keyRows.replaceChildren(...Object.keys(values.keys).map((action) => {
      const label = ACTION_LABELS[action] ?? action;
      const row = document.createElement("tr");
      const head = document.createElement("th");
      head.textContent = label;
      const keys = document.createElement("td");
      for (const name of values.keys[action]) {
        const chip = document.createElement("button");
        chip.className = "key";
        chip.textContent = name;
        chip.title = `Unbind ${name}`;
        chip.addEventListener("click", () => change(keysToml({
          [action]: values.keys[action].filter((n) => n !== name) })));
        keys.appendChild(chip);
      }
      const add = document.createElement("button");
      add.className = "add";
      add.dataset.action = action;
      add.textContent = capture === action ? "Press a key…" : "+ key";
      add.addEventListener("click", () => {
        capture = capture === action ? null : action;
        showValues();
      });
      keys.appendChild(add);
      row.append(head, keys);
      return row;
    }));
  }

  // While the panel is open the game hears no key: a key pressed is the one being bound, if any.
  function onKey(e) {
    if (!dialog.open) return;
    e.stopImmediatePropagation();
    if (!capture) return;
    e.preventDefault();
    if (e.type !== "keydown" || MODIFIER_CODES.test(e.code)) return;
    const modifiers = (e.ctrlKey ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                      (e.metaKey ? 8 : 0);
    const name = ask("zarko_key_name", e.code, modifiers).name;
    const action = capture;
    capture = null;
    if (!name) {
      panelSays(`zarko has no name for the key ${e.code}`);
      showValues();
      return;
    }
    bind(action, name);
  }

  function download() {
    // A text that is not TOML as it is, for the player to mend.
    const body = kept ? stored : text || ask("zarko_settings_change", KEY, "", "").text;
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([body], { type: "application/toml" }));
    a.download = "settings.toml";
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  async function load(file) {
    const loaded = await file.text();
    const read = ask("zarko_settings_read", file.name, loaded);
    // Nothing half taken: a file with any problem is said and left out.
    if (read.problem) {
      panelSays(read.problem);
      return;
    }
    changeTo(loaded, read, write(loaded));
  }

  function open() {
    capture = null;
    showValues();
    panelSays(notice.textContent);
    dialog.showModal();
    window.Module?._zarko_page_holds?.(1);
  }

  function wire() {
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("keyup", onKey, true);
    dialog.addEventListener("close", () => {
      capture = null;
      window.Module?._zarko_page_holds?.(0);
      document.getElementById("screen").focus();
    });
    document.getElementById("settings-close").addEventListener("click", () => dialog.close());
    document.getElementById("settings-scale").addEventListener("change", (e) =>
      change(`scale = ${tomlString(e.target.value)}`));
    for (const input of dialog.querySelectorAll("input[name=fire]"))
      input.addEventListener("change", () => change(`fire = ${tomlString(input.value)}`));
    for (const part of ["size", "opacity"]) {
      const input = document.getElementById("settings-touch-" + part);
      // Seen while dragged, written once let go.
      input.addEventListener("input", () => zarkoTouch.configure({
        ...values.touch, [part]: Number(input.value) }));
      input.addEventListener("change", () => change(`[touch]\n${part} = ${Number(input.value)}`));
    }
    document.getElementById("settings-defaults").addEventListener("click", () => {
      const unwritten = write("");
      changeTo("", ask("zarko_settings_read", KEY, ""), unwritten);
    });
    document.getElementById("settings-download").addEventListener("click", download);
    const picker = document.getElementById("settings-file");
    document.getElementById("settings-load").addEventListener("click", () => picker.click());
    picker.addEventListener("change", () => {
      if (picker.files[0]) load(picker.files[0]);
      picker.value = "";
    });
  }
  wire();

  // The stored settings read, the old page's scaling folded in once; the panel opens from now on.
  function readStored() {
    const read = ask("zarko_settings_read", KEY, stored);
    kept = read.kept;
    keptLine = read.problem;
    // A text that is not TOML holds nothing: the defaults are in force, changes go over them.
    take(kept ? "" : stored, read);
    document.getElementById("settings-open").disabled = false;
    const old = storedItem(OLD_SCALING);
    if (old === null) return;
    if (!stored) {
      const scale = ask("zarko_scaling_of_old_name", old).scale;
      if (scale && !change(`scale = ${tomlString(scale)}`)) return;
    }
    try { localStorage.removeItem(OLD_SCALING); } catch { /* storage off */ }
  }

  return {
    // Once the wasm runs, before the game starts. With nothing stored the game and the page
    // start with the defaults, which they hold already: the reading waits (later) until the
    // game's first picture is shown, which it would otherwise delay.
    ready(changed, later) {
      onChange = changed;
      stored = storedItem(KEY) ?? "";
      if (!stored && storedItem(OLD_SCALING) === null) later(readStored);
      else readStored();
    },
    get values() { return values; },
    // What the game reads its bindings from (zarko_web.cpp).
    get text() { return text; },
    change,
    open,
  };
})();
