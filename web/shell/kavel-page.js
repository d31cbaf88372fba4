// The page around the game: loads the program and its content with progress, keeps the save in
// IndexedDB, lets one tab play a save at a time, and tells the game what the browser does
// (leaving the page, the back gesture, the safe area). The voices and music come after the game
// has started, under a line of their own. Tests set window.kavelRun before the page loads:
// { args: [...], files: { "/path": "text" }, noServiceWorker: true, waitForVoices: true } (the
// last starts the game only once the voices and music are in, for runs compared with the desktop).
"use strict";

(function () {
  const run = window.kavelRun || {};
  const $ = (id) => document.getElementById(id);
  // The saved store lives in SDL's data folder, under /libsdl; IndexedDB keeps it between visits.
  const SAVE_ROOT = "/libsdl";
  const lines = [];
  window.kavelLog = lines;

  function fail(text) {
    $("loading").style.display = "none";
    $("failed").textContent = text;
    $("failed").style.display = "flex";
  }

  // Sizes in Persian digits, with the Persian decimal separator, as every number the game shows.
  const fa = (text) => text.replace(/[0-9]/g, (d) => "۰۱۲۳۴۵۶۷۸۹"[d]).replace(".", "٫");
  const mb = (n) => fa((n / 1048576).toFixed(1));
  function progress(loaded, total) {
    if (total > 0) $("progress").value = loaded / total;
    if (total > 0) $("status").textContent = "در حال بارگذاری… " + mb(loaded) + " از " + mb(total) + " مگابایت";
  }

  // One tab plays a save: the other says so (as a second copy on the desktop does).
  function holdSave(start) {
    if (!navigator.locks) return start();
    navigator.locks.request("kavel-save", { ifAvailable: true }, (lock) => {
      if (!lock) {
        $("loading").style.display = "none";
        $("othertab").style.display = "flex";
        window.kavelExit = 1;
        return undefined;
      }
      start();
      return new Promise(() => {});  // held until the tab closes
    });
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error("cannot load " + src));
      document.body.appendChild(s);
    });
  }

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // The whole of a file, with its progress as it comes. `size` is its length as the build made it
  // (0 when unknown: then the answer's length, unless it was compressed for the transfer).
  async function download(url, size, onProgress) {
    const answer = await fetch(url);
    if (!answer.ok) throw new Error(url + ": HTTP " + answer.status);
    const total = size || (answer.headers.get("Content-Encoding") ? 0 : Number(answer.headers.get("Content-Length")) || 0);
    if (!answer.body) return answer.arrayBuffer();
    const reader = answer.body.getReader();
    const parts = [];
    let loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      loaded += value.length;
      onProgress(loaded, total);
    }
    if (total && loaded !== total) throw new Error(url + ": " + loaded + " of " + total + " bytes");
    const all = new Uint8Array(loaded);
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    return all.buffer;
  }

  // The voices and music (voices.data) while the game plays. The page downloads the package
  // itself, so its progress has a line of its own at the bottom, and hands it to the file
  // packager's loader (voices.js), which puts every file in the game's file system at once. A
  // sound asked for before then is silent, and heard the next time it is asked for. A failed
  // download is tried again, at growing intervals; the game plays on meanwhile.
  const LATE = "voices.data";
  const LATE_BYTES = Number("@KAVEL_LATE_BYTES@") || 0;  // written in by web/build.sh
  async function loadLate(Module) {
    const line = $("late");
    const show = (text) => { line.textContent = text; line.style.display = text ? "block" : "none"; };
    for (let wait = 2000; ; wait = Math.min(wait * 2, 60000)) {
      try {
        show("صدا و موسیقی در راه است…");
        const data = await download(LATE, LATE_BYTES, (loaded, total) =>
          show("بارگذاری صدا و موسیقی… " + mb(loaded) + (total ? " از " + mb(total) : "") + " مگابایت"));
        Module.getPreloadedPackage = (name, size) => (name === LATE && data.byteLength === size ? data : null);
        await loadScript("voices.js");
        show("");
        window.kavelVoicesIn = true;
        return;
      } catch (e) {
        console.log("the voices and music did not load (" + e.message + "); trying again");
        show("صدا و موسیقی بارگذاری نشد؛ دوباره تلاش می‌شود…");
        await sleep(wait);
      }
    }
  }

  // Installed for offline play once the game's files are all in, so that the worker's copies
  // come from the browser's cache rather than a second download beside the first.
  function keepOffline() {
    if ("serviceWorker" in navigator && !run.noServiceWorker) {
      navigator.serviceWorker.register("sw.js").catch(() => {});
    }
  }

  function start() {
    let syncing = false, again = false;
    const Module = {
      canvas: $("canvas"),
      arguments: run.args || [],
      print: (t) => { lines.push(t); console.log(t); },
      printErr: (t) => { lines.push(t); console.warn(t); },
      setStatus: (t) => {
        const m = /\((\d+)\/(\d+)\)/.exec(t || "");
        if (m) progress(+m[1], +m[2]);
      },
      preRun: [],
      // Written after each commit of the store (engine/store), one copy to IndexedDB at a time.
      kavelCommitted: () => {
        if (syncing) { again = true; return; }
        syncing = true;
        Module.FS.syncfs(false, (err) => {
          syncing = false;
          if (err) console.warn("the save could not be copied to IndexedDB", err);
          window.kavelSaved = (window.kavelSaved || 0) + 1;
          if (again) { again = false; Module.kavelCommitted(); }
        });
      },
      kavelEnded: (code) => { Module.kavelCommitted(); window.kavelExit = code; },
      onAbort: (what) => fail("بازی نتوانست اجرا شود: " + what),
    };
    Module.preRun.push(() => {
      const FS = Module.FS;
      FS.mkdir(SAVE_ROOT);
      FS.mount(Module.IDBFS || FS.filesystems.IDBFS, {}, SAVE_ROOT);
      for (const [path, text] of Object.entries(run.files || {})) {
        const dir = path.substring(0, path.lastIndexOf("/"));
        if (dir) FS.mkdirTree(dir);
        FS.writeFile(path, text);
      }
      Module.addRunDependency("kavel-save");
      FS.syncfs(true, (err) => {
        if (err) console.warn("the save could not be read from IndexedDB", err);
        Module.removeRunDependency("kavel-save");
      });
    });
    Module.onRuntimeInitialized = () => {
      $("loading").style.display = "none";
      $("canvas").focus();
      watchPage(Module);
      // The game starts now: the voices and music follow while the menu plays.
      if (!run.waitForVoices) loadLate(Module).then(keepOffline);
    };
    // content.js (the emscripten file packager's loader) adds its download to this Module.
    window.Module = Module;
    // The game starts once content.data is in; voices.data comes after (see loadLate).
    (run.waitForVoices ? loadLate(Module).then(keepOffline) : Promise.resolve())
      .then(() => loadScript("content.js"))
      .then(() => createKavel(Module))
      .catch((e) => fail("بارگذاری بازی نشد: " + e.message));
  }

  // What the browser does, told to the game.
  function watchPage(Module) {
    const safeArea = () => {
      const s = getComputedStyle($("safe"));
      Module._kavel_web_safe_area(parseFloat(s.paddingLeft) || 0, parseFloat(s.paddingTop) || 0,
                                  parseFloat(s.paddingRight) || 0, parseFloat(s.paddingBottom) || 0);
    };
    safeArea();
    window.addEventListener("resize", safeArea);
    window.addEventListener("orientationchange", () => setTimeout(safeArea, 100));
    // Leaving the page is the phone's trip to the background: commit, silence, pause.
    let hidden = false;
    const away = (now) => {
      if (now === hidden) return;
      hidden = now;
      Module._kavel_web_background(now ? 1 : 0);
    };
    document.addEventListener("visibilitychange", () => away(document.visibilityState === "hidden"));
    window.addEventListener("pagehide", () => away(true));
    window.addEventListener("pageshow", () => away(document.visibilityState === "hidden"));
    // The browser's back gesture or button is the phone's back key: one history entry stays
    // pushed so that going back stays on the page.
    history.pushState({ kavel: true }, "");
    window.addEventListener("popstate", () => {
      Module._kavel_web_back();
      history.pushState({ kavel: true }, "");
    });
    // Sound may only start after a tap; the first one wakes SDL's audio.
    const wake = () => {
      const sdl = Module.SDL2;
      if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    };
    for (const ev of ["pointerdown", "touchend", "keydown"]) document.addEventListener(ev, wake, { capture: true });
  }

  holdSave(start);
})();
