/*
 * Owns the game's objects and runs them one frame at a time. A new component goes through
 * CallAwake into pendingStarts_, and ProcessStarts moves it to updateOrder_, the list that fixed
 * steps and updates walk by index. Destruction therefore empties slots in that list, and
 * FlushDestroyed closes the gaps once the walks are over. Frame fixes the order: input and clocks,
 * starts, fixed steps, updates, routines, pointers, and last the queued destructions and scene
 * loads. The hit tests that decide what a pointer presses follow drawing order.
 */
#include "engine/world.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/memory.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scene_loader.h"
#include "engine/widgets.h"

namespace engine {

// The lambda runs before any member of this world exists, so it may use only the constructor's
// parameters.
World::World(const ComponentRegistry& registry, std::filesystem::path assetsDir)
    : World(registry, [&] {
        std::string error;
        auto c = Content::Open(assetsDir, &error);
        if (c) return c;
        Log::Error(error);
        // Unreadable archive: an empty folder of the same name, so every read names it.
        return Content::Open(assetsDir / "");
      }()) {}

World::World(const ComponentRegistry& registry, std::shared_ptr<const Content> content)
    : registry_(registry), content_(std::move(content)) {
  LoadBuildList();
  LoadLateFiles();
  AddCache({"sounds", CachedSoundCount, ReleaseUnusedSounds});
  // Each entry is copied, so a cache added to the process list later is not known to a world that
  // already exists.
  for (const auto& c : ProcessCaches()) AddCache(c);
}

// A static inside the function is built at the first call, so the list is ready even for code that
// runs before main.
std::vector<World::Cache>& ProcessCaches() {
  static std::vector<World::Cache> caches;
  return caches;
}

World::~World() {
  // Scenes go as they would on a load: OnDestroy everywhere, routines first.
  scheduler.StopAll();
  // The roots are collected first because DestroyNow erases from objects_ as it goes.
  auto roots = Roots();
  for (GameObject* o : roots) DestroyNow(o);
  objects_.clear();
}

void World::LoadBuildList() {
  std::string text;
  // A missing list leaves buildList_ empty without a message here; CheckSceneList is what reports
  // it.
  if (!content_->Read("scenes/build.json", text)) return;
  try {
    auto j = nlohmann::json::parse(text);
    // The position in this array is the scene's build index, so the order in the file matters. If
    // a later entry is malformed, the names before it stay.
    for (const auto& name : j.at("scenes")) buildList_.push_back(name.get<std::string>());
    if (j.contains("checkedOnly"))
      for (const auto& name : j.at("checkedOnly")) checkedOnly_.push_back(name.get<std::string>());
  } catch (const std::exception& e) {
    Log::Errorf("%s: /scenes: %s", content_->Where("scenes/build.json").c_str(), e.what());
  }
}

void World::LoadLateFiles() {
  std::string text;
  if (!content_->Exists(kLateFilesList) || !content_->Read(kLateFilesList, text)) return;
  size_t at = 0;
  while (at < text.size()) {
    // Splits by hand so that either line ending works and the last line needs no newline.
    // "a\r\n#b\nc" gives "a" and "c": the '\r' is cut, the '#' line is skipped, and the end of the
    // text closes "c".
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lateFiles_.insert(line);
    at = end + 1;
  }
}

int World::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

// ---- objects ---------------------------------------------------------------------------

void World::Register(std::unique_ptr<GameObject> object) {
  // LoadSceneNow sets currentScene_ while it builds a scene, which is how loaded objects get that
  // scene's handle.
  object->scene_ = currentScene_;
  objects_.push_back(std::move(object));
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  Register(std::move(object));
  if (parent) raw->SetParent(parent, false);
  return raw;
}

void World::ComponentAdded(Component* c) {
  // The number settles the order of components with equal order_ in ProcessStarts: the one added
  // first goes first.
  c->sequence_ = nextSequence_++;
  if (building_ > 0) return;  // the loader wakes a whole scene at once
  CallAwake({c});
}

void World::CallAwake(const std::vector<Component*>& components) {
  // Two passes, so that every Awake in the group has run before the first OnEnable. Awake also
  // runs on hidden objects; OnEnable and the queue for Start wait until the object is active.
  for (Component* c : components)
    if (!c->destroyed_) {
      c->awoken_ = true;
      c->Awake();
    }
  for (Component* c : components) {
    if (c->destroyed_ || !c->gameObject()->activeInHierarchy()) continue;
    c->OnEnable();
    // startQueued_ keeps a component from entering the queue twice, for example when its object is
    // hidden and shown again before the next ProcessStarts.
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStarts_.push_back(c);
    }
  }
}

void World::ObjectActivated(GameObject* o) {
  if (building_ > 0) return;
  for (const auto& c : o->components_) {
    // A component that has not had its Awake is passed over; CallAwake will enable it when its
    // turn comes.
    if (c->destroyed_ || !c->awoken_) continue;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStarts_.push_back(c.get());
    }
  }
}

void World::ObjectDeactivated(GameObject* o) {
  if (building_ > 0) return;
  for (const auto& c : o->components_) {
    if (c->destroyed_ || !c->awoken_) continue;
    // Routines stop first, so none of them is still running when OnDisable is called.
    scheduler.StopOwnedBy(c.get());
    c->OnDisable();
  }
  // The finger forgets a hidden widget, so lifting it later sends that widget no PointerUp.
  for (auto& [id, w] : pressedWidgets_)
    if (w == o) w = nullptr;
}

// Marks the whole subtree at once, so Find and Roots skip it from now on, but frees nothing until
// FlushDestroyed. Only the top object is queued because DestroyNow takes its children along. A
// second call on a marked object does nothing.
void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  pendingDestroy_.push_back(object);
}

// Unlike an object, a component gets its callbacks at once. OnDisable comes before OnDestroy and
// is called only if the component was active; one that never had its Awake gets neither.
void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  scheduler.StopOwnedBy(component);
  if (component->awoken_) {
    if (component->IsActive()) component->OnDisable();
    component->OnDestroy();
  }
  component->destroyed_ = true;
  component->life_.reset();
  // The slot is emptied, not erased: this may run inside an update, and erasing would shift the
  // entries the loop has yet to reach.
  std::replace(updateOrder_.begin(), updateOrder_.end(), component, static_cast<Component*>(nullptr));
  std::erase(pendingStarts_, component);
  // bodies_ and cameras_ hold plain pointers, so they must be rebuilt before the next fixed step
  // uses them.
  steppedDirty_ = true;
  // The component's memory goes with its object; until then it is inert.
}

void World::DestroyNow(GameObject* object) {
  // Children first, so a parent's OnDestroy still finds nothing half-gone above it.
  auto children = object->children_;
  // Walks a copy, since each child removes itself from this object's children_.
  for (GameObject* c : children) DestroyNow(c);
  for (const auto& c : object->components_) {
    if (c->destroyed_) continue;
    scheduler.StopOwnedBy(c.get());
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    c->life_.reset();
  }
  if (object->parent_) std::erase(object->parent_->children_, object);
  object->parent_ = nullptr;
  object->destroyed_ = true;
  object->life_.reset();
  for (auto& [id, w] : pressedWidgets_)
    if (w == object) w = nullptr;
  // Runs after all the OnDestroy calls and before the object is freed. No pointer to its
  // components may stay in these lists, because their memory goes with the object below.
  for (const auto& c : object->components_) {
    std::replace(updateOrder_.begin(), updateOrder_.end(), c.get(), static_cast<Component*>(nullptr));
    std::erase(pendingStarts_, c.get());
  }
  steppedDirty_ = true;
  auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& p) { return p.get() == object; });
  if (it != objects_.end()) objects_.erase(it);
}

void World::FlushDestroyed() {
  // An OnDestroy may destroy further objects; they land in the fresh queue and go in the same
  // call.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (GameObject* o : batch) {
      // A queued object may be gone already, for instance a child whose root was removed by a
      // scene load since. The test compares addresses only and never reads through `o`.
      bool alive = std::any_of(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
      if (alive) DestroyNow(o);
    }
  }
  // Closing the gaps is possible here because Frame calls this after the loops over updateOrder_
  // have ended.
  std::erase(updateOrder_, nullptr);
}

void World::KeepAlive(GameObject* object) {
  if (!object) return;
  // A scene load looks at keepAlive_ on roots only, so the object has to become one; under a
  // parent it would go with that parent.
  if (object->parent_) object->SetParent(nullptr);
  object->keepAlive_ = true;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // The subtree leaves its scene, so Roots(sceneHandle) no longer lists the object for the scene
    // it came from.
    o->scene_ = 0;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
}

GameObject* World::Find(std::string_view path) const {
  // "UI/Walk" looks for a root "UI", then for "Walk" below it. If several roots share the name,
  // the next one is tried when the child is not found. Hidden objects are found too.
  size_t slash = path.find('/');
  std::string_view root = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->destroyed_ || o->parent_ || o->name_ != root) continue;
    if (slash == std::string_view::npos) return o.get();
    if (GameObject* found = o->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->parent_ && !o->destroyed_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::Roots(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->parent_ && !o->destroyed_ && o->scene_ == sceneHandle) out.push_back(o.get());
  return out;
}

GameObject* World::Instantiate(GameObject* original, Vec3 position, GameObject* parent) {
  if (!original) return nullptr;
  GameObject* copy = SceneLoader::Clone(*this, original, parent);
  if (copy) copy->transform().SetPosition(position);
  return copy;
}

// ---- scenes ----------------------------------------------------------------------------

bool World::LoadScene(std::string_view name, LoadMode mode) {
  // A scene outside the build list is accepted when its file exists.
  if (BuildIndexOf(name) < 0 && !content_->Exists("scenes/" + std::string(name) + ".json")) {
    Log::Errorf("no scene named \"%.*s\"", static_cast<int>(name.size()), name.data());
    return false;
  }
  // True means accepted, not loaded: the load waits for ApplySceneLoads at the end of a frame, so
  // the caller's scene lives on until then.
  pendingLoads_.emplace_back(std::string(name), mode);
  return true;
}

bool World::LoadScene(int buildIndex, LoadMode mode) {
  // Checked while still signed; a negative index turned into size_t would become a huge one.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Errorf("no scene with build index %d", buildIndex);
    return false;
  }
  return LoadScene(buildList_[static_cast<size_t>(buildIndex)], mode);
}

bool World::IsSceneLoaded(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
}

int World::AddSceneLoadedListener(std::function<void(const SceneInfo&, LoadMode)> handler) {
  // The id stored and the id returned are the same; the counter moves on only in the return.
  sceneLoaded_.emplace_back(nextListener_, std::move(handler));
  return nextListener_++;
}

void World::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneLoaded_, [id](const auto& e) { return e.first == id; });
}

std::vector<ContentError> World::LoadSceneNow(std::string_view name, LoadMode mode) {
  if (mode == LoadMode::Single) {
    // Only noted here. Frame releases the caches at the start of the next frame, when the new
    // scene has been drawn and its things count as used.
    releaseAfterDraw_ = true;
    scheduler.SetNow(time.time, time.realtime, time.frameCount);
    for (GameObject* o : Roots())
      if (!o->keepAlive_) DestroyNow(o);
    // Erasing shifts entries, so a Single load belongs outside the loops that walk updateOrder_ by
    // index. ApplySceneLoads runs after them.
    std::erase(updateOrder_, nullptr);
    scenes_.clear();
  }
  SceneInfo info;
  info.handle = nextSceneHandle_++;
  info.name = std::string(name);
  info.buildIndex = BuildIndexOf(name);
  // Objects registered while the file is read get the new handle; the previous one is put back
  // straight after, whether or not the load succeeded.
  int previous = std::exchange(currentScene_, info.handle);
  std::vector<Component*> created;
  auto errors = SceneLoader::Load(*this, "scenes/" + info.name + ".json", created);
  currentScene_ = previous;
  // A failed load adds no scene, wakes nothing and tells no listener. With Single, the old scenes
  // are already gone by now.
  if (!errors.empty()) {
    for (const auto& e : errors) Log::Error(e.Text());
    return errors;
  }
  // Listed before the components wake, so IsSceneLoaded is already true for this scene inside
  // Awake and in the listeners.
  scenes_.push_back(info);
  CallAwake(created);
  // A copy is walked, so a handler may add or remove listeners; the change counts from the next
  // load.
  auto listeners = sceneLoaded_;
  for (auto& [id, handler] : listeners) handler(info, mode);
  return {};
}

void World::ApplySceneLoads() {
  // A load asked for by an Awake or a listener goes into the emptied queue and is done in another
  // round of the same call.
  while (!pendingLoads_.empty()) {
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (const auto& [name, mode] : loads) LoadSceneNow(name, mode);
  }
}

std::vector<ContentError> World::CheckSceneList() const {
  std::vector<ContentError> all;
  // A missing list is reported once, not again for each scene the game requires.
  if (!content_->Exists("scenes/build.json"))
    all.push_back({content_->Where("scenes/build.json"), "/", "the scene list is missing"});
  else
    for (const auto& name : registry_.RequiredScenes())
      if (BuildIndexOf(name) < 0)
        all.push_back({content_->Where("scenes/build.json"), "/scenes",
                       "the game loads \"" + name + "\", which is not listed"});
  return all;
}

std::vector<ContentError> World::CheckContent() {
  std::vector<ContentError> all = CheckSceneList();
  checking_ = true;
  for (const auto& list : {buildList_, checkedOnly_})
    for (const auto& name : list) {
      // Errors are gathered over all the scenes, so one bad scene does not hide those in the next.
      auto errors = SceneLoader::Check(*this, "scenes/" + name + ".json");
      all.insert(all.end(), errors.begin(), errors.end());
    }
  checking_ = false;
  return all;
}

// ---- the frame -------------------------------------------------------------------------

void World::ProcessStarts() {
  // A Start may create more components; they are queued anew and started in this same call.
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    // Lower order_ goes first, then lower sequence_. As (order, sequence), the batch (0,5),
    // (-1,9), (0,2) becomes (-1,9), (0,2), (0,5).
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
      return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
    });
    for (Component* c : batch) {
      // Cleared before the check below, so a component skipped because it is hidden can be queued
      // again by ObjectActivated. The check covers components destroyed by an earlier Start too,
      // as Destroy cannot reach into this batch.
      c->startQueued_ = false;
      // A component hidden before it started starts when it is shown again.
      if (c->destroyed_ || c->started_ || !c->IsActive()) continue;
      c->started_ = true;
      // Listed before Start runs: if Start destroys its own component, Destroy finds the slot and
      // empties it.
      updateOrder_.push_back(c);
      updateOrderDirty_ = true;
      steppedDirty_ = true;
      c->Start();
    }
  }
  if (updateOrderDirty_) {
    // Must come before the sort, whose comparison reads through both pointers.
    std::erase(updateOrder_, nullptr);
    std::stable_sort(updateOrder_.begin(), updateOrder_.end(), [](const Component* a, const Component* b) {
      return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
    });
    updateOrderDirty_ = false;
  }
}

void World::RefreshSteppedLists() {
  bodies_.clear();
  cameras_.clear();
  // The type tests are made only after a change, not in every step. Components that have not
  // started are not in updateOrder_, so they are neither moved nor tracked here.
  for (Component* c : updateOrder_) {
    if (!c) continue;
    if (auto* body = dynamic_cast<Body2D*>(c)) bodies_.push_back(body);
    if (auto* camera = dynamic_cast<Camera*>(c)) cameras_.push_back(camera);
  }
  steppedDirty_ = false;
}

void World::BeginStep() {
  stepped_.clear();
  auto add = [&](Component* c) {
    if (!c->IsActive()) return;
    GameObject* o = c->gameObject();
    // An object with both a body and a camera is recorded once. Both positions begin equal, and
    // EndStep overwrites `current` after the movement.
    for (const auto& s : stepped_)
      if (s.object == o) return;
    Vec3 p = o->transform().position();
    stepped_.push_back({Ref<GameObject>(o), p, p});
  };
  for (Body2D* b : bodies_) add(b);
  for (Camera* c : cameras_) add(c);
}

void World::EndStep() {
  for (auto& s : stepped_)
    if (GameObject* o = s.object.get()) s.current = o->transform().position();
}

Vec3 World::DrawOffset(const GameObject* object) const {
  if (stepped_.empty() || time.fixedDeltaTime <= 0) return {};
  // The share of a step that drawing lags behind. With steps of 0.02 s and 0.005 s left over, it
  // is 0.75: an object that went from x 1 to x 2 gets an offset of -0.75 and is drawn at 1.25.
  const float behind = 1 - static_cast<float>(std::clamp(fixedAccumulator_ / time.fixedDeltaTime, 0.0, 1.0));
  // Looks up through the parents, so what hangs on a moving body shifts with it. The nearest
  // recorded ancestor decides.
  for (const GameObject* o = object; o; o = o->parent())
    for (const auto& s : stepped_) {
      if (s.object.get() != o) continue;
      // Something moved the object after the step, so it is drawn exactly where it was put.
      if (!(o->transform().position() == s.current)) return {};
      return (s.previous - s.current) * behind;
    }
  return {};
}

void World::RunFixedSteps() {
  // With time stopped there are no fixed steps, and the leftover time is kept for later.
  if (time.timeScale <= 0) return;
  fixedAccumulator_ += time.deltaTime;
  const double step = time.fixedDeltaTime;
  // Kept because FixedUpdate must see the step length in time.deltaTime; the updates that follow
  // need the frame's own value back. A frame of 0.05 s with 0.02 s steps runs two steps and
  // carries 0.01 s over.
  double frameDelta = time.deltaTime;
  // A small tolerance keeps 0.02 s frames from drifting to zero or two steps.
  while (fixedAccumulator_ + 1e-9 >= step) {
    // Because of the tolerance this can end a hair below zero, which DrawOffset clamps.
    fixedAccumulator_ -= step;
    time.deltaTime = step;
    if (steppedDirty_) RefreshSteppedLists();
    BeginStep();
    // The size holds for the whole loop: a destroyed component only leaves a null, and new ones
    // are listed by ProcessStarts, after the steps.
    size_t count = updateOrder_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = updateOrder_[i];
      if (c && c->IsActive()) c->FixedUpdate();
    }
    // A fixed update may have destroyed a body: the list is found again before it is used.
    if (steppedDirty_) RefreshSteppedLists();
    // Bodies move after all the FixedUpdate calls, so a velocity set there already counts in this
    // step. At 5 units a second and 0.02 s, that is 0.1 units; z stays.
    for (Body2D* body : bodies_) {
      if (!body->IsActive()) continue;
      Vec3 p = body->transform().position();
      body->transform().SetPosition({p.x + body->velocity.x * static_cast<float>(step),
                                     p.y + body->velocity.y * static_cast<float>(step), p.z});
    }
    EndStep();
  }
  time.deltaTime = frameDelta;
}

void World::RunUpdates() {
  // A component created by an Update is not in the list yet; it starts in the next frame. One
  // destroyed here leaves a null, which is skipped.
  size_t count = updateOrder_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updateOrder_[i];
    if (c && c->IsActive()) c->Update();
  }
}

namespace {
Selectable* SelectableAt(GameObject* hit) {
  // A hit on a label or picture counts for the nearest control above it. A control that is not
  // interactable ends the search, so the press does not pass to one further up.
  for (GameObject* o = hit; o; o = o->parent())
    if (auto* s = o->GetComponent<Selectable>()) return s->interactable ? s : nullptr;
  return nullptr;
}
}  // namespace

void World::HandlePointer() {
  for (const auto& pointer : input.pointers()) HandlePointer(pointer);
  // After the releases are handled, entries of fingers no longer held are dropped; the handler
  // makes one for every pointer it sees, pressed on a widget or not.
  std::erase_if(pressedWidgets_, [this](const auto& e) {
    for (const auto& p : input.pointers())
      if (p.id == e.first && p.held) return false;
    return true;
  });
}

void World::HandlePointer(const Input::Pointer& pointer) {
  Vec2 p = pointer.position;
  Ref<GameObject>& pressedWidget_ = pressedWidgets_[pointer.id];
  if (pointer.pressed) {
    if (Selectable* s = SelectableAt(HitTestWidgets(p))) {
      pressedWidget_ = s->gameObject();
      s->pressed = true;
      s->PointerDown(p);
    }
    // A press on the on-screen layer (a control, a panel, a window's backdrop) is the layer's
    // alone; it does not also tap the world object drawn under it.
    GameObject* overLayer = HitTestWidgets(p);
    if (GameObject* hit = overLayer ? nullptr : HitTestWorld(p)) {
      Ref<GameObject> target(hit);
      // The size is read again each time because an OnClick may add components. One that has not
      // started yet is not clicked.
      for (size_t i = 0; i < hit->components().size() && target; ++i) {
        Component* c = hit->components()[i].get();
        if (c->started_ && c->IsActive()) c->OnClick();
      }
    }
  }
  // Read again because PointerDown may have hidden or destroyed the widget. A press and a release
  // within one frame both pass through here, so a quick tap still clicks.
  GameObject* pressed = pressedWidget_.get();
  Selectable* s = pressed ? pressed->GetComponent<Selectable>() : nullptr;
  if (!s) return;
  bool over = SelectableAt(HitTestWidgets(p)) == s;
  // A finger that slides off a button lets go of it, as it would of a real one; a slider keeps
  // following its finger wherever it goes.
  bool slidOff = pointer.held && !pointer.pressed && !over && !s->DragsOutside();
  if (pointer.held && !pointer.pressed && !slidOff) s->PointerDrag(p);
  if (pointer.released || slidOff) {
    // The press is cleared before PointerUp because its listeners may destroy the widget; `s` is
    // not used after the call. The click needs both a real release and a finger still over the
    // control.
    s->pressed = false;
    pressedWidget_ = nullptr;
    s->PointerUp(p, over && pointer.released);
  }
}

void World::Frame(double realDelta, const std::vector<InputEvent>& events) {
  ++time.frameCount;
  input.BeginFrame(events);
  if (input.quitRequested()) quitRequested = true;
  // Set by a Single load in an earlier frame; clearing it here makes the release happen once per
  // change.
  if (std::exchange(releaseAfterDraw_, false)) {
    ReleaseCaches(nullptr);
    ++sceneChangeReleases;
  }
  for (const auto& e : events) {
    if (e.type == InputEvent::Type::Pause) SetPaused(true);
    if (e.type == InputEvent::Type::Resume) SetPaused(false);
    if (e.type == InputEvent::Type::LowMemory) LowMemory();
    if (e.type == InputEvent::Type::Terminate) {
      // Saved at once, as the system may end the process before another frame or Quit.
      store.Save();
      quitRequested = true;
    }
  }
  // A long stall counts as at most maximumDeltaTime, which also bounds the number of fixed steps;
  // a negative delta counts as 0.
  double real = std::clamp(realDelta, 0.0, time.maximumDeltaTime);
  time.unscaledDeltaTime = real;
  time.deltaTime = real * time.timeScale;
  time.time += time.deltaTime;
  time.realtime += real;
  clock.Advance(real);
  if (audio.headless) audio.Advance(real);
  scheduler.SetNow(time.time, time.realtime, time.frameCount);

  // Answers are handed over here, before the starts, so components created by one start in the
  // same frame.
  http.Poll();
  ProcessStarts();
  RunFixedSteps();
  // Components created during the fixed steps get their Start before the first Update.
  ProcessStarts();
  RunUpdates();
  scheduler.Step();
  HandlePointer();
  // Destroyed objects go before the loads, so a new scene does not begin among the remains of the
  // old one.
  FlushDestroyed();
  ApplySceneLoads();
}

bool World::OpenUrl(const std::string& address) {
  // Recorded whether or not a handler is set. Without one the address is only logged and the
  // result is false.
  openedUrls.push_back(address);
  if (openUrl) return openUrl(address);
  Log::Infof("open address: %s", address.c_str());
  return false;
}

void World::Quit() {
  // A pending request would hold up the exit for as long as its time limit; nothing waits for it.
  http.CancelAll();
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (!c->destroyed_ && c->awoken_) c->OnApplicationQuit();
  // Saved last, so that what the components store in OnApplicationQuit is kept.
  store.Save();
}

void World::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Sound comes back before the components hear of the resume. On the way out the order is
  // reversed: they are told first, then what they stored is saved, then the sound stops.
  if (!paused) audio.SetSuspended(false);
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (!c->destroyed_ && c->awoken_) c->OnApplicationPause(paused);
  if (!paused) return;
  store.Save();
  audio.SetSuspended(true);
  Log::Info("the app went to the background: progress saved, sound silenced");
}

size_t World::ReleaseCaches(std::string* what) {
  size_t gone = 0;
  for (const auto& [id, cache] : caches_) {
    size_t n = cache.release();
    gone += n;
    // `what` may be null. Otherwise it collects text such as "2 sounds, 0 things", with a comma
    // only between entries.
    if (what) *what += (what->empty() ? "" : ", ") + std::to_string(n) + " " + cache.name;
  }
  // Comes after the loop, when the memory the caches let go of is free to be returned.
  ReturnFreeMemory();
  return gone;
}

size_t World::LowMemory() {
  ++lowMemoryWarnings;
  std::string what;
  size_t gone = ReleaseCaches(&what);
  Log::Infof("low memory: let go of %s", what.c_str());
  return gone;
}

int World::AddCache(Cache cache) {
  caches_.emplace_back(nextCache_, std::move(cache));
  return nextCache_++;
}

void World::RemoveCache(int id) {
  std::erase_if(caches_, [id](const auto& e) { return e.first == id; });
}

std::map<std::string, size_t> World::CacheSizes() const {
  std::map<std::string, size_t> out;
  // Caches that share a name share one entry, and the one added last gives its size.
  for (const auto& [id, cache] : caches_) out[cache.name] = cache.size();
  return out;
}

// ---- queries ---------------------------------------------------------------------------

Camera* World::ActiveCamera() const {
  // The greatest depth wins; at equal depth it is the camera found last, as the comparison is >=.
  Camera* best = nullptr;
  for (const auto& o : objects_) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (auto* cam : o->GetComponents<Camera>())
      if (!best || cam->depth >= best->depth) best = cam;
  }
  return best;
}

std::vector<GameObject*> World::CanvasRoots() const {
  std::vector<GameObject*> out;
  // Only outermost canvases are taken. A nested one is reached through its parent's children, and
  // listing it here would test it twice. Equal sorting orders keep the order of objects_.
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy() && o->GetComponent<Canvas>() &&
        !(o->parent_ && CanvasOf(o->parent_)))
      out.push_back(o.get());
  std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
    return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
  });
  return out;
}

namespace {
// Depth-first in draw order; the last hit drawn is the top-most.
// A control's rectangle grown about its centre to at least `minSize` each way.
Rect TouchRect(Rect r, float minSize) {
  // Half of what is missing goes on each side: x 930 and width 60 with a minimum of 140 give x 890
  // and width 140. A side already long enough stays as it is.
  if (r.w < minSize) r = {r.x - (minSize - r.w) / 2, r.y, minSize, r.h};
  if (r.h < minSize) r = {r.x, r.y - (minSize - r.h) / 2, r.w, minSize};
  return r;
}

void HitWidgets(GameObject* o, Vec2 p, float minTouchSize, GameObject*& top) {
  if (!o->activeInHierarchy() || o->IsDestroyed()) return;
  bool control = o->GetComponent<Selectable>() != nullptr;  // a control takes hits by its rectangle
  bool takesHits = control;
  for (auto* g : o->GetComponents<Graphic>()) takesHits |= g->raycastTarget;
  Rect r = ScreenRect(o);
  // Each later hit replaces the earlier one, so children win over their parent and later siblings
  // over earlier ones. Only controls are grown to the touch size. A miss does not stop the search,
  // since children may reach outside their parent.
  if (takesHits && (control ? TouchRect(r, minTouchSize) : r).Contains(p)) top = o;
  for (GameObject* c : o->children()) HitWidgets(c, p, minTouchSize, top);
}
}  // namespace

GameObject* World::HitTestWidgets(Vec2 screenPoint) const {
  GameObject* top = nullptr;
  // Roots come in rising sorting order and share `top`, so a hit on a higher canvas replaces one
  // on a lower canvas.
  for (GameObject* root : CanvasRoots()) HitWidgets(root, screenPoint, minTouchSize, top);
  return top;
}

namespace {
// The highest sorting order drawn by an object and what it holds: a tappable marker is on top
// when its pictures are.
int DrawnOrder(const GameObject* o) {
  // The lowest int means that nothing drawn was found, which keeps it apart from real negative
  // orders; such an object counts as 0.
  int order = std::numeric_limits<int>::min();
  for (auto* s : o->GetComponents<SpriteRenderer>()) order = std::max(order, s->sortingOrder);
  for (auto* s : o->GetComponents<ShapeRenderer>()) order = std::max(order, s->sortingOrder);
  for (const GameObject* c : o->children())
    if (c->activeInHierarchy()) order = std::max(order, DrawnOrder(c));
  return order == std::numeric_limits<int>::min() ? 0 : order;
}
}  // namespace

GameObject* World::HitTestWorld(Vec2 screenPoint) const {
  Camera* cam = ActiveCamera();
  if (!cam) return nullptr;
  Vec2 w = cam->ScreenToWorld(screenPoint).xy();
  GameObject* best = nullptr;
  int bestOrder = 0;
  for (const auto& o : objects_) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    auto* col = o->GetComponent<Collider2D>();
    if (!col || !col->OverlapPoint(w)) continue;
    int order = DrawnOrder(o.get());
    // At equal order the later object in objects_ wins. `bestOrder` means nothing until there is a
    // first hit, so that one is taken even when its order is negative.
    if (!best || order >= bestOrder) {
      best = o.get();
      bestOrder = order;
    }
  }
  return best;
}

}  // namespace engine
