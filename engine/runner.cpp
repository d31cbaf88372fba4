/*
 * Drives the game from its first frame to its exit, with input from the platform and from a
 * script. ParseScript turns the script's text into ordered steps, and ScriptPlayer releases those
 * that are due as input events before each frame. RunLoop hands them to the platform, steps the
 * world and has it drawn, until a limit, a quit request or a termination signal stops it.
 * FinishRun then quits the world and writes the screenshot and the JSON dump if they were asked
 * for. Signals reach the loop through one atomic flag, read between frames.
 */
#include "engine/runner.h"

#include <signal.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/number_parse.h"
#include "engine/physics.h"
#include "engine/scene_loader.h"
#include "engine/widgets.h"

namespace engine {

namespace {
// Bounds of a script's numbers: far beyond any run, and each converts exactly.
constexpr double kMostScriptSeconds = 1e10;
// A frame number is kept as a double in ScriptStep::at and cast back when compared; 1e15 is below
// 2^53 (about 9.007e15), so it survives both ways.
constexpr int64_t kMostScriptFrames = 1000000000000000;
constexpr int64_t kMostFingers = 100;
constexpr double kMostScriptPoint = 1e6;

// Written as a number ("12", "-3.5e9"), whether or not it is in range.
bool LooksNumeric(const std::string& word) {
  // Looks at characters, not at form: "1-2" passes as well, while "-" or "e" has no digit and
  // fails.
  return word.find_first_of("0123456789") != std::string::npos &&
         word.find_first_not_of("0123456789.eE+-") == std::string::npos;
}

// Nothing sets it back to false, so after one signal any later loop in the same process ends
// before its first frame.
std::atomic<bool> g_terminate{false};
extern "C" void OnTerminate(int) { g_terminate = true; }
}  // namespace

void InstallTerminationHandler() {
  // A closed terminal or a logout (SIGHUP) ends the game the way the system's stop (SIGTERM) and
  // Ctrl+C (SIGINT) do: the loop stops at the next frame and the store is committed.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    // The handler does no more than set the flag, since few calls are allowed inside a signal
    // handler. SA_RESTART lets many interrupted system calls carry on instead of failing with
    // EINTR.
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
  }
}
bool TerminationRequested() { return g_terminate; }

// Stops at the first bad line and returns nothing, with `error` as "file:line: reason". For
// example "at 1.5 tap Menu/Play" becomes a Seconds step with at = 1.5, action "tap" and target
// "Menu/Play". Blank and comment-only lines make no step but still count, so the reported numbers
// match the file.
std::optional<std::vector<ScriptStep>> ParseScript(const std::string& text, const std::string& file,
                                                   std::string& error) {
  std::vector<ScriptStep> steps;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = file + ":" + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    // The cut is made at the first '#' anywhere in the line, so an object path containing one
    // cannot be written.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string when;
    if (!(words >> when)) continue;
    ScriptStep s;
    s.line = number;
    if (when == "at") s.when = ScriptStep::When::Seconds;
    else if (when == "frame") s.when = ScriptStep::When::Frame;
    else return fail("a step starts with \"at SECONDS\" or \"frame N\"");
    // Times and frame numbers are bounded, so every one converts to the frame counter exactly.
    std::string at;
    // With no word left `at` stays empty, which the number parsers refuse, so a missing time needs
    // no check of its own.
    words >> at;
    if (s.when == ScriptStep::When::Seconds) {
      auto seconds = ParseReal(at, 0, kMostScriptSeconds);
      if (!seconds) return fail("expected a time in seconds from 0 to 1e10 after \"at\", found \"" + at + "\"");
      s.at = *seconds;
    } else {
      auto frame = ParseWhole(at, 0, kMostScriptFrames);
      if (!frame) return fail("expected a whole frame number from 0 to 1e15 after \"frame\", found \"" + at + "\"");
      s.at = static_cast<double>(*frame);
    }
    if (!(words >> s.action)) return fail("expected an action");
    static const std::vector<std::string> pointerActions = {"tap", "press", "release"};
    static const std::vector<std::string> keyActions = {"key", "keydown", "keyup"};
    static const std::vector<std::string> bareActions = {"quit", "pause", "resume", "lowmemory", "terminate"};
    static const std::vector<std::string> fingerActions = {"fingerdown", "fingermove", "fingerup"};
    auto in_list = [&](const std::vector<std::string>& l) { return std::find(l.begin(), l.end(), s.action) != l.end(); };
    std::string rest;
    // The remainder is taken whole rather than word by word, because an object path may contain
    // spaces.
    std::getline(words, rest);
    // Text that is all blanks comes out empty: the first erase gets npos as its count and clears
    // it. "\r" is included for scripts with Windows line ends.
    auto trim = [](std::string t) {
      t.erase(0, t.find_first_not_of(" \t\r"));
      t.erase(t.find_last_not_of(" \t\r") + 1);
      return t;
    };
    rest = trim(rest);
    if (in_list(fingerActions)) {
      std::istringstream f(rest);
      std::string finger;
      f >> finger;
      // Numbers start at 1 because EventsFor() recognises a finger step by a finger above 0.
      auto n = ParseWhole(finger, 1, kMostFingers);
      if (!n) return fail("\"" + s.action + "\" needs a finger number from 1 to 100");
      s.finger = static_cast<int>(*n);
      rest.clear();
      std::getline(f, rest);
      rest = trim(rest);
      if (rest.empty() && s.action != "fingerup")
        return fail("\"" + s.action + "\" needs an object path or a point \"X Y\" after the finger");
    }
    if (in_list(pointerActions) || (in_list(fingerActions) && !rest.empty())) {
      std::istringstream p(rest);
      std::string first, second, extra;
      p >> first >> second;
      // A point is exactly two words that both parse. "100 200" is a point, while "Play Button"
      // and "100 200 3" fall through and are taken as object paths.
      const bool twoWords = !second.empty() && !(p >> extra);
      auto x = ParseReal(first, -kMostScriptPoint, kMostScriptPoint), y = ParseReal(second, -kMostScriptPoint, kMostScriptPoint);
      if (twoWords && x && y) {
        s.point = {static_cast<float>(*x), static_cast<float>(*y)};
        s.hasPoint = true;
      } else if (twoWords && LooksNumeric(first) && LooksNumeric(second)) {
        // Two numbers, one of them out of any screen's reach: a slip, not an object's name.
        return fail("a point's coordinates go from -1e6 to 1e6, found \"" + rest + "\"");
      } else if (!rest.empty()) {
        s.target = rest;
      } else {
        return fail("\"" + s.action + "\" needs an object path or a point \"X Y\"");
      }
    } else if (in_list(fingerActions)) {
      // A finger lifted where it last was.
    } else if (in_list(keyActions)) {
      if (rest.empty() || rest.find(' ') != std::string::npos) return fail("\"" + s.action + "\" needs one key name");
      s.target = rest;
    } else if (in_list(bareActions)) {
      if (!rest.empty()) return fail("\"" + s.action + "\" takes nothing more");
    } else {
      return fail("unknown action \"" + s.action + "\"");
    }
    steps.push_back(s);
  }
  // Puts frame steps before timed ones, each kind by rising value: "at 2", "frame 5", "at 1"
  // becomes frame 5, at 1, at 2. The sort is stable, so a press and a release written for the same
  // moment keep their written order.
  std::stable_sort(steps.begin(), steps.end(), [](const ScriptStep& a, const ScriptStep& b) {
    return a.when != b.when ? a.when == ScriptStep::When::Frame : a.at < b.at;
  });
  return steps;
}

// Where a scripted touch on this object should land, in screen coordinates. An object on a canvas
// gives the centre of its screen rectangle; any other is projected through the active camera.
// Nothing comes back when the path finds no object, or when a camera is needed and none is active.
std::optional<Vec2> ScreenPointOf(World& world, const std::string& path) {
  GameObject* o = world.Find(path);
  if (!o) return std::nullopt;
  if (CanvasOf(o)) return ScreenRect(o).Center();
  Camera* cam = world.ActiveCamera();
  if (!cam) return std::nullopt;
  // A tappable object is tapped on the upper part of its collider, where on-screen controls at
  // the bottom of the screen are least likely to cover it.
  Vec3 at = o->transform().position();
  if (auto* c = o->GetComponent<Collider2D>()) {
    // A box with size.y = 2 raises the point by 0.6 above the collider's centre; a circle is aimed
    // at its centre.
    float up = c->shape == Collider2D::Shape::Circle ? 0 : c->size.y * 0.3f;
    at = at + Vec3{c->offset.x, c->offset.y + up, 0};
  }
  return cam->WorldToScreen(at);
}

// Appends to `out` the events of the steps due by this run time and frame number, each step being
// used once. The releases that the previous call held back go first, so they come before anything
// new.
void ScriptPlayer::EventsFor(World& world, double runTime, uint64_t frame, std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // Frame steps sort first, then timed ones; walk both kinds.
  for (size_t i = next_; i < steps_.size(); ++i) {
    const ScriptStep& s = steps_[i];
    // Run time is a sum of frame times and can fall just short: ten steps of 0.1 add up to
    // 0.9999999999999999. The 1e-9 keeps a step "at 1" from slipping a frame for that.
    bool due = s.when == ScriptStep::When::Frame ? frame >= static_cast<uint64_t>(s.at) : runTime + 1e-9 >= s.at;
    // Goes on rather than stopping, since a frame step that still waits says nothing about the
    // timed steps behind it.
    if (!due) continue;
    // Slots below next_ are spent. If frame 100 waits in slot 0 and a timed step in slot 1 is due,
    // the two change places and next_ becomes 1, which leaves the frame step still to come.
    if (i != next_) std::swap(steps_[i], steps_[next_]);
    ++next_;
    // After a swap `s` refers to the step that was moved out of the way, so the due one is read
    // again from its new slot. From here on use `step`.
    const ScriptStep& step = steps_[next_ - 1];
    Vec2 p = step.point;
    const bool fingerStep = step.finger > 0;
    // A finger lifted without a place uses the position its last step stored in fingers_.
    if (fingerStep && !step.hasPoint && step.target.empty()) p = fingers_[step.finger];
    if (!step.hasPoint && !step.target.empty() &&
        (fingerStep || step.action == "tap" || step.action == "press" || step.action == "release")) {
      GameObject* target = world.Find(step.target);
      // next_ has already moved on, so a step skipped here or below is spent and not tried again
      // in a later frame.
      if (target && !target->activeInHierarchy()) {
        Log::Infof("script line %d: \"%s\" is not shown", step.line, step.target.c_str());
        continue;
      }
      auto found = ScreenPointOf(world, step.target);
      if (!found) {
        Log::Errorf("script line %d: no object at \"%s\"", step.line, step.target.c_str());
        continue;
      }
      p = *found;
      // A player can only touch what is on the screen.
      if (!world.screen.Contains(p)) {
        Log::Infof("script line %d: \"%s\" is off the screen", step.line, step.target.c_str());
        continue;
      }
    }
    using T = InputEvent::Type;
    if (fingerStep) {
      // Stored after the checks above, so a skipped step leaves the finger's last position as it
      // was.
      fingers_[step.finger] = p;
      T type = step.action == "fingerdown" ? T::PointerDown : step.action == "fingerup" ? T::PointerUp : T::PointerMove;
      out.push_back({type, p, {}, step.finger});
    } else if (step.action == "tap") {
      // The release waits in pending_ for the next call, so the press and the release arrive in
      // different frames. A "key" step is split the same way.
      out.push_back({T::PointerDown, p, {}});
      pending_.push_back({T::PointerUp, p, {}});
    } else if (step.action == "press") {
      out.push_back({T::PointerDown, p, {}});
    } else if (step.action == "release") {
      out.push_back({T::PointerUp, p, {}});
    } else if (step.action == "key") {
      out.push_back({T::KeyDown, {}, step.target});
      pending_.push_back({T::KeyUp, {}, step.target});
    } else if (step.action == "keydown") {
      out.push_back({T::KeyDown, {}, step.target});
    } else if (step.action == "keyup") {
      out.push_back({T::KeyUp, {}, step.target});
    } else if (step.action == "quit") {
      out.push_back({T::Quit, {}, {}});
    } else if (step.action == "pause") {
      out.push_back({T::Pause, {}, {}});
    } else if (step.action == "resume") {
      out.push_back({T::Resume, {}, {}});
    } else if (step.action == "lowmemory") {
      out.push_back({T::LowMemory, {}, {}});
    } else if (step.action == "terminate") {
      out.push_back({T::Terminate, {}, {}});
    }
  }
}

// A JSON snapshot of the world: its objects, loaded scenes, visible texts, animator flags, store,
// cache sizes and clock.
nlohmann::json DumpWorld(const World& world) {
  using nlohmann::json;
  json out;
  out["scenes"] = SceneLoader::DumpObjects(world);
  json loaded = json::array();
  for (const auto& s : world.LoadedScenes()) loaded.push_back(s.name);
  out["loadedScenes"] = loaded;
  // Given their type at once: a default json value is null, so a world without texts or animators
  // would otherwise dump null instead of [] and {}.
  json texts = json::array();
  json animators = json::object();
  // A std::function rather than a plain lambda, because the walk calls itself by name. It returns
  // at an inactive object before reaching its children, so a hidden branch adds neither texts nor
  // animators.
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    if (!o->activeInHierarchy()) return;
    for (auto* t : o->GetComponents<Text>())
      if (!t->text.empty()) texts.push_back({{"path", o->Path()}, {"text", t->text}});
    for (auto* t : o->GetComponents<RtlText>())
      if (!t->text.empty()) texts.push_back({{"path", o->Path()}, {"text", t->text}});
    if (auto* a = o->GetComponent<Animator>()) {
      json flags = json::object();
      for (const auto& p : a->parameters) flags[p.name] = p.value;
      // Keyed by path, so of two active objects with the same path the one walked later replaces
      // the earlier.
      animators[o->Path()] = flags;
    }
    for (GameObject* c : o->children()) walk(c);
  };
  for (GameObject* r : world.Roots()) walk(r);
  out["visibleTexts"] = texts;
  out["animators"] = animators;
  json store = json::object();
  for (const auto& e : world.store.Entries()) {
    // The kind tells which of the entry's fields holds its value, so each is written with its own
    // JSON type.
    switch (e.kind) {
      case Store::Kind::Int:
        store[e.key] = e.i;
        break;
      case Store::Kind::Float:
        store[e.key] = e.f;
        break;
      case Store::Kind::Text:
        store[e.key] = e.text;
        break;
    }
  }
  out["store"] = store;
  json caches = json::object();
  for (const auto& [name, size] : world.CacheSizes()) caches[name] = size;
  out["caches"] = caches;
  out["lowMemoryWarnings"] = world.lowMemoryWarnings;
  out["inBackground"] = world.paused();
  out["time"] = {{"frames", world.time.frameCount}, {"gameTime", world.time.time}, {"realTime", world.time.realtime},
                 {"timeScale", world.time.timeScale}};
  return out;
}

// Returns the exit code from FinishRun() where the platform runs the loop itself. `world` and
// `platform` are captured by reference and must outlive the loop, while the options are copied
// into both callbacks.
int RunLoop(World& world, Platform& platform, const RunOptions& options) {
  // The loop's state lives on the heap: a front end whose host owns the loop returns to it
  // between frames.
  struct State {
    ScriptPlayer script;
    std::vector<InputEvent> events, scripted;
    double runTime = 0;
    uint64_t frame = 0;
  };
  // Shared rather than captured by value: std::function copies its callable, and all copies have
  // to advance the same counters and script.
  auto state = std::make_shared<State>(State{ScriptPlayer(options.script), {}, {}, 0, 0});
  auto frame = [&world, &platform, options, state]() {
    State& s = *state;
    // The limits are tested before a frame, not after: with frames = 3 three frames run and the
    // fourth call answers false, and with 0 none runs.
    if (options.frames && s.frame >= *options.frames) return false;
    if (options.seconds && s.runTime + 1e-9 >= *options.seconds) return false;
    if (world.quitRequested || TerminationRequested()) return false;
    if (options.player && options.player->Finished()) return false;
    double dt = platform.FrameSeconds();
    s.events.clear();
    platform.PollEvents(s.events);
    s.scripted.clear();
    // Frames are numbered from 1 for scripts, so "frame 0" and "frame 1" both fall due in the
    // first frame. The run time passed is that before this frame, which makes "at 0" due there
    // too.
    s.script.EventsFor(world, s.runTime, s.frame + 1, s.scripted);
    if (options.player) options.player->EventsFor(world, s.runTime, s.frame + 1, s.scripted);
    // Has to come before world.Frame(), which sees just what is in s.events: the polled input and
    // whatever the platform adds there from the script.
    platform.Inject(s.scripted, s.events);
    world.Frame(dt, s.events);
    platform.Present(world);
    s.runTime += dt;
    ++s.frame;
    return true;
  };
  return platform.RunFrames(frame, [&world, &platform, options] { return FinishRun(world, platform, options); });
}

// Quits the world first, so the dump shows the state that quitting leaves behind. The result is 0,
// or 1 if either file could not be written; a failed screenshot does not keep the dump from being
// tried.
int FinishRun(World& world, Platform& platform, const RunOptions& options) {
  world.Quit();
  int code = 0;
  if (!options.screenshot.empty() && !platform.SaveScreenshot(world, options.screenshot)) {
    Log::Errorf("could not write the screenshot %s (a build without the window front end draws no frames)",
                options.screenshot.string().c_str());
    code = 1;
  }
  if (!options.dump.empty()) {
    std::ofstream out(options.dump);
    // Texts may come from outside (a gift's reason from the service): bytes that are not UTF-8
    // are written as U+FFFD instead of ending the dump.
    out << DumpWorld(world).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // A file that could not be opened leaves the stream failed and the write above without effect,
    // so this one test covers both.
    if (!out) {
      Log::Errorf("could not write the dump %s", options.dump.string().c_str());
      code = 1;
    }
  }
  return code;
}

}  // namespace engine
