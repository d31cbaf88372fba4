// Plays the web build in Debian's headless Chromium, served on 127.0.0.1 only, and compares it
// with the desktop build. Called by web/test.sh, which makes the desktop reference files first.
//   node web/test.mjs SITE WORK
// WORK holds the desktop's results (native-dump.json, native-store.txt, native-menu.png,
// native-town.png) and receives the browser's. Fails with a message naming what differed or
// what it waited for.
import { spawn, execFileSync } from "node:child_process";
import fs, { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createRequire } from "node:module";

const [site, work] = process.argv.slice(2);
const require = createRequire(process.env.KAVEL_WEB_NODE_MODULES + "/");
const { chromium } = require("playwright-core");
const here = new URL(".", import.meta.url).pathname;

let failures = 0;
function check(ok, what) {
  if (ok) {
    console.log("  ok   " + what);
  } else {
    console.log("  FAIL " + what);
    failures++;
  }
}

// The page's server, on a free port of 127.0.0.1.
async function serve() {
  const server = spawn("node", [join(here, "serve.mjs"), site, "--host", "127.0.0.1", "--port", "0"]);
  const address = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = /http:\/\/[\d.]+:\d+\//.exec(String(d));
      if (m) resolve(m[0]);
    });
    server.on("exit", (code) => reject(new Error("the server ended with " + code)));
  });
  return { server, address };
}

// Waits for `test` in the page; `what` names the wait in the failure. The limits are generous
// wall-clock bounds against a hung page (a slow machine only waits longer): what is compared is
// played in fixed steps of game time, never timed.
async function waitFor(page, test, what, arg, limitSeconds = 600) {
  const started = Date.now();
  for (;;) {
    if (await page.evaluate(test, arg)) return true;
    if ((Date.now() - started) / 1000 > limitSeconds) throw new Error("gave up waiting for " + what);
    await page.waitForTimeout(200);
  }
}

async function openGame(context, address, run, prepare) {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("  page error: " + e.message));
  await page.addInitScript((r) => { window.kavelRun = r; }, run);
  if (prepare) await prepare(page);
  await page.goto(address);
  return page;
}

async function readFile(page, path) {
  const bytes = await page.evaluate((p) => Array.from(window.Module.FS.readFile(p)), path);
  return Buffer.from(bytes);
}

async function dumpNow(page) {
  const written = await page.evaluate(() => {
    window.Module.FS.mkdirTree("/run");
    return window.Module.ccall("kavel_web_dump", "number", ["string"], ["/run/now.json"]);
  });
  if (!written) {
    const log = await page.evaluate(() => window.kavelLog.slice(-5).join(" | "));
    throw new Error("the game wrote no dump (not running?): " + log);
  }
  return JSON.parse(String(await readFile(page, "/run/now.json")));
}

async function where(page, path) {
  return page.evaluate((p) => {
    const M = window.Module;
    const xy = M._malloc(8);
    const ok = M.ccall("kavel_web_where", "number", ["string", "number"], [p, xy]);
    const out = ok ? [M.HEAPF32[xy >> 2], M.HEAPF32[(xy >> 2) + 1]] : null;
    M._free(xy);
    return out;
  }, path);
}

function storeText(dbFile) {
  return execFileSync("sqlite3", [dbFile, "SELECT key, kind, value FROM prefs ORDER BY key"]).toString();
}

// Mean difference per channel and the share of pixels that differ by more than 48 in a channel.
function comparePngs(a, b) {
  const out = execFileSync("python3", [join(here, "png_diff.py"), a, b]).toString().trim().split(" ");
  return { mean: Number(out[0]), share: Number(out[1]) };
}

const SAVE = "/libsdl/Kavel/kavel/kavel.db";
// An object of the dump by its path ("Audio/Effects/Dialogue"), in any loaded scene.
function dumpedObject(dump, path) {
  const names = path.split("/");
  for (const scene of dump.scenes) {
    let list = scene.objects, found = null;
    for (const name of names) {
      found = (list || []).find((o) => o.name === name);
      if (!found) break;
      list = found.children;
    }
    if (found) return found;
  }
  return null;
}

// KAVEL_WEB_TEST_ONLY=touch,late,gifts,screens,offline runs only those parts (the reload needs the quests).
const only = (process.env.KAVEL_WEB_TEST_ONLY || "").split(",").filter(Boolean);
const want = (part) => only.length === 0 || only.includes(part);
const script = readFileSync(join(here, "..", "tests", "play", "first_quests.script"), "utf8");
const common = ["--fixed-step", "--seed", "7", "--clock", "2026-12-22 10:00:00"];

const { server, address } = await serve();
const browser = await chromium.launch({
  executablePath: process.env.KAVEL_CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--autoplay-policy=no-user-gesture-required"],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true });

  let page, now;
  if (want("quests")) {
  console.log("web: the seeded first-quests script, as on the desktop");
  page = await openGame(context, address, {
    args: [...common, "--script", "/run/first_quests.script", "--seconds", "225", "--dump", "/run/dump.json"],
    files: { "/run/first_quests.script": script },
    waitForVoices: true, noServiceWorker: true,
  });
  await waitFor(page, () => window.kavelExit !== undefined && (window.kavelSaved || 0) > 0, "the end of the script");
  check(await page.evaluate(() => window.kavelExit) === 0, "the run ends with exit status 0");
  const web = JSON.parse(String(await readFile(page, "/run/dump.json")));
  writeFileSync(join(work, "web-dump.json"), JSON.stringify(web, null, 2));
  writeFileSync(join(work, "web.db"), await readFile(page, SAVE));
  const native = JSON.parse(readFileSync(join(work, "native-dump.json"), "utf8"));
  for (const part of ["store", "time", "loadedScenes", "visibleTexts", "animators", "lowMemoryWarnings", "scenes"])
    check(JSON.stringify(web[part]) === JSON.stringify(native[part]), "the dump's " + part + " is the desktop's");
  check(storeText(join(work, "web.db")) === readFileSync(join(work, "native-store.txt"), "utf8"),
        "the saved store is the desktop's");
  const warnings = (await page.evaluate(() => window.kavelLog)).filter((l) => /warning|error/i.test(l));
  writeFileSync(join(work, "web-log.txt"), (await page.evaluate(() => window.kavelLog)).join("\n"));
  check(warnings.length === Number(readFileSync(join(work, "native-warnings.txt"), "utf8").trim()),
        "as many warnings and errors as on the desktop (" + warnings.length + ")");

  console.log("web: a reload keeps the save; a second tab on it says so");
  const CHECKED = SAVE.replace(/kavel\.db$/, "content-checked.txt");
  const checkedFirst = String(await readFile(page, CHECKED));
  await page.close();
  page = await openGame(context, address, { args: ["--fixed-step", "--seconds", "600"], noServiceWorker: true });
  await waitFor(page, () => window.Module && window.Module.calledRun, "the reloaded game to start");
  await page.waitForTimeout(500);
  const checkedAgain = String(await readFile(page, CHECKED));
  check(checkedAgain === checkedFirst,
        "the reloaded content is the content checked at the first start (its package, not its files' times)" +
        (checkedAgain === checkedFirst ? "" : ": " + JSON.stringify(checkedFirst) + " then " + JSON.stringify(checkedAgain)));
  now = await dumpNow(page);
  check(now.store.CurrentQuestIndex === 6 && now.store.Coins === 100,
        "after the reload the save holds quest 6 and 100 coins (" + now.store.CurrentQuestIndex + ", " + now.store.Coins + ")");
  const second = await openGame(context, address, { args: ["--fixed-step", "--seconds", "5"], noServiceWorker: true });
  await waitFor(second, () => window.kavelExit !== undefined, "the second tab to answer");
  check(await second.isVisible("#othertab"), "the second tab says the game is open in another tab");
  check(await second.evaluate(() => !(window.Module && window.Module.calledRun)), "the second tab does not start the game");
  await second.close();
  await page.close();
  }

  if (want("touch")) {
  console.log("web: fingers, a rotation and a page hide");
  // A save of its own inside the IndexedDB folder: a new game, whose first grant waits in the
  // store for the next commit (the trip to the background below).
  page = await openGame(context, address, { args: ["--scene", "Menu", "--data-dir", "/libsdl/touch"], noServiceWorker: true });
  await waitFor(page, () => window.Module && window.Module.calledRun, "the menu");
  await page.waitForTimeout(1000);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y], i) => ({ x, y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 })),
  });
  const play = await where(page, "MenuCanvas/PlayButton");
  check(play !== null, "the play button is on the page");
  if (!play) throw new Error("the menu is not on the page: " + (await page.evaluate(() => window.kavelLog.slice(-5).join(" | "))));
  const inEpisodes = (d) => d.visibleTexts.some((t) => t.path.includes("EpisodeSection"));
  check(!inEpisodes(await dumpNow(page)), "the menu starts without the episodes");
  // A second finger rests elsewhere while the first one taps the button.
  await touch("touchStart", [[20, 20]]);
  await touch("touchStart", [[20, 20], play]);
  await page.waitForTimeout(150);
  await touch("touchEnd", [[20, 20]]);
  await page.waitForTimeout(150);
  await touch("touchEnd", []);
  await waitFor(page, async () => true, "a frame");
  await page.waitForTimeout(800);
  now = await dumpNow(page);
  check(inEpisodes(now), "a tap with a second finger down opens the episodes");
  // Turned to portrait: the hint covers the page and the game's screen takes the new shape.
  await page.setViewportSize({ width: 720, height: 1280 });
  await page.waitForTimeout(500);
  check(await page.isVisible("#rotate"), "in portrait the page asks to turn the phone");
  const portrait = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  check(portrait[0] === 720 && portrait[1] === 1280, "the canvas follows the turn (" + portrait.join("x") + ")");
  const tall = await dumpNow(page);
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.waitForTimeout(500);
  check(!(await page.isVisible("#rotate")), "in landscape the hint is gone");
  check(tall.loadedScenes.join() === now.loadedScenes.join() && inEpisodes(tall), "the turn keeps the game where it was");
  // Hidden: the game goes to the background (saved, silent, paused) and comes back.
  const savedBefore = await page.evaluate(() => window.kavelSaved || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForTimeout(300);
  now = await dumpNow(page);
  check(now.inBackground === true, "a hidden page is the game in the background");
  await waitFor(page, (n) => (window.kavelSaved || 0) > n, "the save to be copied to IndexedDB", savedBefore, 30);
  check(true, "leaving the page commits the save to IndexedDB");
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForTimeout(300);
  now = await dumpNow(page);
  check(now.inBackground === false, "shown again, the game plays on");
  // The browser's back button is the phone's back key: it closes the episodes panel.
  await page.evaluate(() => history.back());
  await page.waitForTimeout(800);
  now = await dumpNow(page);
  check(!inEpisodes(now) && now.loadedScenes.includes("Menu"), "the browser's back closes the episodes and stays on the page");
  await page.close();
  }

  if (want("late")) {
  console.log("web: the menu plays while the voices and music download; a dialogue after they came speaks");
  // The download of voices.data is held back until the game has drawn its menu and begun the
  // first dialogue; the game gets there by a script of the player's taps. The first request for
  // it is answered with a server error, which the page says and tries again. The game runs at the
  // pace of the page's frames, as for a player: with fixed steps as fast as the page turns, the
  // browser would leave the page's own timers (the retry's wait) for later.
  let release, asked = false, requests = 0;
  const held = new Promise((resolve) => { release = resolve; });
  const begin = "at 3.5 tap MenuCanvas/PlayButton\nat 4.0 tap MenuCanvas/EpisodeSection/EpisodeOneButton\n";
  page = await openGame(context, address, {
    args: ["--data-dir", "/libsdl/late", "--script", "/run/begin.script"],
    files: { "/run/begin.script": begin }, noServiceWorker: true,
  }, async (p) => {
    // What the page's line says, as it changes.
    await p.addInitScript(() => document.addEventListener("DOMContentLoaded", () => {
      const line = document.getElementById("late"), seen = (window.kavelLateTexts = []);
      new MutationObserver(() => seen.push(line.textContent)).observe(line, { childList: true, characterData: true, subtree: true });
    }));
    await p.route(/\/voices\.data$/, async (route) => {
      if (++requests === 1) return route.fulfill({ status: 503, body: "busy" });
      asked = true;
      await held;
      await route.continue();
    });
  });
  await waitFor(page, () => window.Module && window.Module.calledRun, "the game to start with the voices held back");
  const lines = JSON.parse(readFileSync(join(here, "..", "assets", "story", "dialogues", "first_dialogue.json"), "utf8")).dialogueDetails;
  const shows = (d, text) => d.visibleTexts.some((t) => t.text === text);
  const voiceClip = (d) => {
    const o = dumpedObject(d, "Audio/Effects/Dialogue");
    const source = o && o.components.find((c) => c.type === "AudioSource");
    return source ? source.clip : undefined;
  };
  let menu = null;
  for (let tries = 0; tries < 3000 && !(asked && menu && menu.time.frames > 0 && menu.loadedScenes.includes("Menu")); ++tries) {
    await page.waitForTimeout(20);
    menu = await dumpNow(page);
  }
  const stillHeld = async () => asked && !(await page.evaluate(() => window.kavelVoicesIn));
  check(menu.time.frames > 0 && menu.loadedScenes.includes("Menu") && await stillHeld(),
        "the menu is drawn (frame " + menu.time.frames + ") while voices.data is still on its way");
  check(await page.isVisible("#late") && !(await page.isVisible("#loading")),
        "the page shows the download of the voices and music on a line of its own over the game");
  const lateTexts = () => page.evaluate(() => window.kavelLateTexts || []);
  check((await lateTexts()).includes("صدا و موسیقی بارگذاری نشد؛ دوباره تلاش می‌شود…") && requests === 2,
        "a failed download of voices.data is said on that line and tried again (" + requests + " requests)");
  await waitFor(page, (text) => {
    window.Module.FS.mkdirTree("/run");
    if (!window.Module.ccall("kavel_web_dump", "number", ["string"], ["/run/line.json"])) return false;
    const d = JSON.parse(new TextDecoder().decode(window.Module.FS.readFile("/run/line.json")));
    return d.visibleTexts.some((t) => t.text === text);
  }, "the first dialogue's first line", lines[0].dialogueText, 300);
  now = await dumpNow(page);
  check(await stillHeld() && shows(now, lines[0].dialogueText) && voiceClip(now) === "",
        "the first line shows without its voice while voices.data is held (clip \"" + voiceClip(now) + "\")");
  const soundNotes = (await page.evaluate(() => window.kavelLog)).filter((l) => /warning|error/i.test(l) && /sound|voice|music/i.test(l));
  check(soundNotes.length === 0, "sounds asked for before their files came are silent, without a word in the log (" +
        soundNotes.slice(0, 2).join(" | ") + ")");
  release();
  await waitFor(page, () => window.kavelVoicesIn === true, "voices.data to be in", undefined, 120);
  const mib = (fs.statSync(join(site, "voices.data")).size / 1048576).toFixed(1)
    .replace(/[0-9]/g, (d) => "۰۱۲۳۴۵۶۷۸۹"[d]).replace(".", "٫");
  check((await lateTexts()).some((t) => t.endsWith(" از " + mib + " مگابایت")) && !(await page.isVisible("#late")),
        "the line counts the download against its " + mib + " MiB and goes once the voices and music are in");
  // The next line, a tap away (the script's dialogue tap: reference point 960 200 on 1920x1080).
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 640, y: 133, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  await page.waitForTimeout(100);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await waitFor(page, (text) => {
    if (!window.Module.ccall("kavel_web_dump", "number", ["string"], ["/run/line.json"])) return false;
    const d = JSON.parse(new TextDecoder().decode(window.Module.FS.readFile("/run/line.json")));
    return !d.visibleTexts.some((t) => t.text === text);
  }, "the dialogue to move on from its first line", lines[0].dialogueText, 120);
  now = await dumpNow(page);
  check(/^first_dialogue_[1-9]$/.test(voiceClip(now)), "the next line, after voices.data came, opens its voice (" + voiceClip(now) + ")");
  await page.close();
  }

  if (want("gifts")) {
  console.log("web: the gift client through fetch(), against a service on 127.0.0.1 that answers CORS");
  const { createServer } = await import("node:http");
  const seen = [];
  const gifts = createServer((req, res) => {
    let body = "";
    req.on("data", (d) => { body += d; });
    req.on("end", () => {
      seen.push({ path: req.url, type: req.headers["content-type"], body });
      const cors = req.url === "/nocors" ? {} : { "Access-Control-Allow-Origin": req.headers.origin || "*" };
      if (req.url === "/slow") return;  // never answers
      if (req.url === "/missing") { res.writeHead(404, "Not Found", cors); res.end("no"); return; }
      res.writeHead(200, { ...cors, "Content-Type": "application/json" });
      res.end(req.url === "/big" ? "x".repeat(5000) : '{"gifts":[]}');
    });
  });
  await new Promise((r) => gifts.listen(0, "127.0.0.1", r));
  const service = "http://127.0.0.1:" + gifts.address().port;
  page = await openGame(context, address, { args: ["--scene", "Menu"], noServiceWorker: true });
  await waitFor(page, () => window.Module && window.Module.calledRun, "the game to start");
  const post = (url, maxBytes = 65536, seconds = 5) => page.evaluate(async ([u, m, t]) => {
    const M = window.Module;
    const answer = new Promise((resolve) => { M.kavelHttpAnswer = (ok, status, body, error) => resolve({ ok, status, body, error }); });
    M.ccall("kavel_web_http_post", "number", ["string", "string", "number", "number"], [u, "*1404", m, t]);
    const poll = setInterval(() => M._kavel_web_http_poll(), 20);
    const r = await answer;
    clearInterval(poll);
    return r;
  }, [url, maxBytes, seconds]);
  const cases = [
    ["an answer", service + "/gifts", 65536, (r) => r.ok === 1 && r.status === 200 && r.body === '{"gifts":[]}'],
    ["a missing page", service + "/missing", 65536, (r) => !r.ok && r.error === "HTTP/1.1 404 Not Found"],
    ["an answer over the limit", service + "/big", 1000, (r) => !r.ok && r.error === "the answer is larger than 1000 bytes"],
    ["a service that does not answer", service + "/slow", 65536, (r) => !r.ok && r.error === "Operation timed out after 1000 milliseconds", 1],
    ["a service without CORS", service + "/nocors", 65536, (r) => !r.ok && r.error.startsWith("Failed to connect to 127.0.0.1:")],
    ["a closed port", "http://127.0.0.1:1/gifts", 65536, (r) => !r.ok && r.error.startsWith("Failed to connect to 127.0.0.1:1")],
    ["an address that is not HTTP", "ftp://127.0.0.1/gifts", 65536, (r) => !r.ok && /not supported/.test(r.error)],
  ];
  for (const [what, url, max, ok, seconds] of cases) {
    const r = await post(url, max, seconds || 5);
    check(ok(r), what + ": " + JSON.stringify(r).slice(0, 120));
  }
  const first = seen.find((x) => x.path === "/gifts");
  check(first && first.body === "email=%2A1404" && first.type === "application/x-www-form-urlencoded",
        "the request is the desktop's form post (" + (first && first.body) + ")");
  await page.close();
  gifts.close();
  }

  if (want("screens")) {
  console.log("web: the menu and the town look as on the desktop");
  for (const [name, extra] of [["menu", ["--scene", "Menu", "--seconds", "2"]], ["town", ["--scene", "GamePlay", "--seconds", "3"]]]) {
    const shot = await openGame(context, address, {
      args: [...common, ...extra, "--data-dir", "/run/shot", "--screenshot", "/run/" + name + ".png"], noServiceWorker: true,
      waitForVoices: true,
      files: { "/run/shot/.keep": "" },
    });
    await waitFor(shot, () => window.kavelExit !== undefined, "the " + name + " screenshot");
    const file = join(work, "web-" + name + ".png");
    writeFileSync(file, await readFile(shot, "/run/" + name + ".png"));
    const d = comparePngs(file, join(work, "native-" + name + ".png"));
    check(d.mean < 3 && d.share < 0.02,
          `the ${name} differs from the desktop's by ${d.mean.toFixed(2)} on average, ${(d.share * 100).toFixed(2)}% of pixels`);
    await shot.close();
  }
  }

  if (want("offline")) {
  console.log("web: installed once, the game starts offline");
  const fresh = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  let visit = await fresh.newPage();
  await visit.goto(address);
  const ready = await visit.evaluate(async () => !!(await navigator.serviceWorker.ready).active);
  check(ready, "the service worker is installed on the first visit");
  await waitFor(visit, () => window.Module && window.Module.calledRun, "the first visit to start");
  await visit.close();
  await fresh.setOffline(true);
  visit = await fresh.newPage();
  await visit.goto(address);
  await waitFor(visit, () => window.Module && window.Module.calledRun, "the game to start offline", undefined, 120);
  check(true, "with the network gone the page and the game come from the cache");
  await fresh.close();
  }
} catch (e) {
  console.log("  FAIL " + e.message);
  failures++;
} finally {
  await browser.close();
  server.kill();
}
console.log(failures ? `web: ${failures} checks failed` : "web: all checks passed");
process.exit(failures ? 1 : 0);
