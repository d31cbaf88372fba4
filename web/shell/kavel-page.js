// The page around the game: loads the program and its content with progress, keeps the save in
// IndexedDB, lets one tab play a save at a time, and tells the game what the browser does
// (leaving the page, the back gesture, the safe area). Tests set window.kavelRun before the page
// loads: { args: [...], files: { "/path": "text" }, noServiceWorker: true }.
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

  function progress(loaded, total) {
    if (total > 0) $("progress").value = loaded / total;
    const mb = (n) => (n / 1048576).toFixed(1);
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
    };
    // content.js (the emscripten file packager's loader) adds its download to this Module.
    window.Module = Module;
    // Both packages download side by side before the game starts: its content check at the
    // first start reads every file the scenes name, voices and music included.
    Promise.all([loadScript("content.js"), loadScript("voices.js")])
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

  if ("serviceWorker" in navigator && !run.noServiceWorker) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
  holdSave(start);
})();
