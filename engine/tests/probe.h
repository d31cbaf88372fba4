/*
 * Provides a component that turns calls from the world into text lines a test can check. Its hooks
 * go through Record, which appends "label:event" to one ProbeLog shared by all probes through a
 * static pointer, so the log shows order across objects. Fixed updates are only counted, and
 * updates are logged once, so the log does not grow with the frame count.
 */
#pragma once
// A test component that records what the world calls on it.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"

struct ProbeLog {
  std::vector<std::string> lines;
  bool Has(const std::string& l) const {
    for (const auto& x : lines)
      if (x == l) return true;
    return false;
  }
  // Gives the first match, or -1 when the line was never logged; comparing two indexes tells which
  // event came first.
  int IndexOf(const std::string& l) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == l) return static_cast<int>(i);
    return -1;
  }
};

class Probe : public engine::Component {
 public:
  static inline ProbeLog* log = nullptr;
  std::string label = "probe";
  float speed = 0;
  engine::Ref<Probe> other;
  int updates = 0, fixedUpdates = 0, clicks = 0;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("speed", speed);
    v.Field("other", other);
    v.Method("Poke", [this] { Record("poke"); });
    v.MethodPoint("GoTo", [this](engine::Vec2 p) { Record("goto " + std::to_string(p.x) + " " + std::to_string(p.y)); });
    v.MethodFloat("Set", [this](float f) { Record("set " + std::to_string(f)); });
  }
  void Awake() override { Record("awake"); }
  void Start() override { Record("start"); }
  void Update() override {
    ++updates;
    // Later updates only raise the counter, which keeps one line marking where updates began.
    if (updates == 1) Record("first-update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnClick() override {
    ++clicks;
    Record("click");
  }
  void OnDestroy() override { Record("destroy"); }
  void OnApplicationQuit() override { Record("quit"); }
  void Record(const std::string& what) {
    // Without a log the probe stays silent. The label is read at the call, so a line carries the
    // label the probe has at that moment.
    if (log) log->lines.push_back(label + ":" + what);
  }
};

// Same as Probe but registered with other start orders.
class EarlyProbe : public Probe {};
class LateProbe : public Probe {};
