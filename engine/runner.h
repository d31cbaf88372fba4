#pragma once
// The main loop around World::Frame: input from the front end and the script, stop conditions,
// quit on request or on SIGTERM, SIGINT or SIGHUP, and the screenshot and dump at the end.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform.h"
#include "engine/world.h"

namespace engine {

// One line of a script file (see docs/script-format.md).
struct ScriptStep {
  enum class When { Seconds, Frame };
  When when = When::Seconds;
  double at = 0;      // seconds of run time, or a frame number
  // tap, press, release, fingerdown, fingermove, fingerup, key, keydown, keyup, quit, pause,
  // resume, lowmemory, terminate
  std::string action;
  int finger = 0;     // finger steps: the finger's number, 1 and up
  std::string target; // object path, or empty when a point is given
  Vec2 point;
  bool hasPoint = false;
  int line = 0;
};

// Parses a script; on a bad line returns nothing and sets `error` to "file:line: problem".
std::optional<std::vector<ScriptStep>> ParseScript(const std::string& text, const std::string& file,
                                                   std::string& error);

// A player made of code (the game's autoplay): each frame it looks at the world and answers with
// the input events a player would give.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Events for the frame about to run, given the run time and frame number.
  virtual void EventsFor(World& world, double runTime, uint64_t frame, std::vector<InputEvent>& out) = 0;
  // Nothing left to play: the loop stops.
  virtual bool Finished() const = 0;
};

struct RunOptions {
  std::optional<uint64_t> frames;
  std::optional<double> seconds;
  std::vector<ScriptStep> script;
  std::filesystem::path screenshot;
  std::filesystem::path dump;
  InputSource* player = nullptr;  // plays along with the script, if given
};

// Runs until a stop condition, a quit request or one of the signals below; then quits the world (store
// committed), writes the screenshot and the dump. Returns the process exit code.
int RunLoop(World& world, Platform& platform, const RunOptions& options);
// The end of a run: quits the world (store committed), writes the screenshot and the dump.
// Returns the process exit code.
int FinishRun(World& world, Platform& platform, const RunOptions& options);

// Feeds script steps as input events, frame by frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  // Events for the frame about to run, given the run time and frame number.
  void EventsFor(World& world, double runTime, uint64_t frame, std::vector<InputEvent>& out);
  bool Finished() const { return next_ >= steps_.size() && pending_.empty(); }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  std::vector<InputEvent> pending_;  // releases of taps, sent one frame later
  std::map<int, Vec2> fingers_;      // where each scripted finger last touched
};

// The screen point of an object: a widget's centre, or a world object's position through the
// active camera.
std::optional<Vec2> ScreenPointOf(World& world, const std::string& path);

// Scene tree, visible texts, animator flags and store contents.
nlohmann::json DumpWorld(const World& world);

// Handlers of SIGTERM, SIGINT and SIGHUP that ask the loop to quit cleanly at its next frame
// (store committed). Installed first thing in main: a signal during the slow start (content
// check, store, window) is kept and honoured as soon as the loop begins.
void InstallTerminationHandler();
bool TerminationRequested();

}  // namespace engine
