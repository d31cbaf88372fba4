#pragma once
// The world: every loaded scene's objects, the engine services, and one frame of the loop.
//
// One frame, in this order:
//   1. input for the frame; frame time = min(real time since last frame, 1/3 s) * time scale
//   2. fixed steps of 0.02 s of game time (FixedUpdate, then bodies move)
//   3. Update of every active component, in start order
//   4. routines whose wait is over
//   5. taps: a press on a world collider calls OnClick of the top-most one; on-screen buttons
//      fire on release over the widget they were pressed on
//   6. destroyed objects go; scene loads requested during the frame take effect; scene-loaded
//      handlers run
// Drawing (7) is the front end's, after Frame() returns.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <typeindex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/content.h"
#include "engine/gameobject.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/screen.h"
#include "engine/store/store.h"

namespace engine {

class Body2D;
class Camera;

struct Time {
  double deltaTime = 0;          // scaled frame time, seconds
  double unscaledDeltaTime = 0;  // real frame time (capped), seconds
  double time = 0;               // scaled game time since the start
  double realtime = 0;           // unscaled time since the start
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;
  uint64_t frameCount = 0;
};

enum class LoadMode { Single, Additive };

struct SceneInfo {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
};

// Problems found in content, reported all at once as "file: json/path: problem".
struct ContentError {
  std::string file;
  std::string path;
  std::string problem;
  std::string Text() const { return file + ": " + path + ": " + problem; }
};

class World {
 public:
  // Content from a folder or a zip archive (see Content::Open).
  World(const ComponentRegistry& registry, std::filesystem::path assetsDir);
  World(const ComponentRegistry& registry, std::shared_ptr<const Content> content);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Services.
  Time time;
  Input input;
  Random random;
  LocalClock clock;
  Scheduler scheduler;
  AudioMixer audio;
  Store store;
  HttpClient http;
  const ComponentRegistry& registry() const { return registry_; }
  // Where the content comes from (a folder or an archive); read it through content() only.
  const std::filesystem::path& assetsDir() const { return content_->location(); }
  const Content& content() const { return *content_; }
  std::shared_ptr<const Content> sharedContent() const { return content_; }
  // Content files that may come after the start: the browser's first download leaves the voices
  // and music out and fetches them while the menu plays. The content names them in kLateFilesList
  // (one path a line); without that file, as on the desktop, none is late. A sound whose file is
  // late and not there yet plays as silence, without an error, and is looked for again the next
  // time it is asked for; the start's content check leaves such files to the build's own check.
  bool ArrivesLater(const std::string& path) const { return lateFiles_.contains(path); }
  static constexpr const char* kLateFilesList = "late-files.txt";

  // Data that lives for the whole run (authored records loaded once, shared by every scene):
  // one value of each type, created on first use.
  template <class T>
  T& Shared() {
    auto& slot = shared_[typeid(T)];
    if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
    return *static_cast<T*>(slot.get());
  }

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of an object and its subtree at a world position; references inside the copied
  // subtree point at the copies, others stay. Awake runs on the copy's components.
  GameObject* Instantiate(GameObject* original, Vec3 position, GameObject* parent = nullptr);
  // Destroyed at the end of the frame (OnDestroy then); hidden from lookups at once.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Survives single scene loads.
  void KeepAlive(GameObject* object);
  // The object at "Root/Child" in any loaded scene, active or not.
  GameObject* Find(std::string_view path) const;
  std::vector<GameObject*> Roots() const;
  std::vector<GameObject*> Roots(int sceneHandle) const;
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
      if (!o->destroyed_)
        for (auto* c : o->GetComponents<T>()) out.push_back(c);
    return out;
  }
  // Calls f(Component*) for every component of every object not destroyed, in the order of
  // FindAll: objects as created, each one's components in order. Nothing is allocated.
  template <class F>
  void ForEachComponent(F&& f) const {
    for (const auto& o : objects_)
      if (!o->destroyed_)
        for (const auto& c : o->components())
          if (!c->IsDestroyed()) f(c.get());
  }
  template <class T>
  T* FindFirst() const {
    for (const auto& o : objects_)
      if (!o->destroyed_)
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  size_t ObjectCount() const { return objects_.size(); }

  // Scenes. Build indices come from assets/scenes/build.json.
  const std::vector<std::string>& BuildList() const { return buildList_; }
  // Scenes the content check reads that no play loads (a record screen kept for its checks).
  const std::vector<std::string>& CheckedOnlyList() const { return checkedOnly_; }
  int BuildIndexOf(std::string_view name) const;
  // Queued; takes effect at the end of the frame. False for an unknown scene.
  bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  bool LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  // Loads a scene now (start-up and tests); errors are logged and returned.
  std::vector<ContentError> LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
  const std::vector<SceneInfo>& LoadedScenes() const { return scenes_; }
  const SceneInfo* ActiveScene() const { return scenes_.empty() ? nullptr : &scenes_.back(); }
  bool IsSceneLoaded(std::string_view name) const;
  int AddSceneLoadedListener(std::function<void(const SceneInfo&, LoadMode)> handler);
  void RemoveSceneLoadedListener(int id);

  // Content checks without running anything: every scene of the build list is parsed, its
  // objects and components built and every field, reference and asset checked.
  std::vector<ContentError> CheckContent();
  // The cheap part of that, without building any scene: the scene list is there and lists every
  // scene the game's code loads.
  std::vector<ContentError> CheckSceneList() const;
  // True while CheckContent runs (nothing will play, so nothing needs decoding).
  bool CheckingContent() const { return checking_; }

  // One frame (steps 1 to 6). `realDelta` is the real time since the previous frame.
  void Frame(double realDelta, const std::vector<InputEvent>& events);
  // The app is quitting: OnApplicationQuit everywhere, then the store commits.
  void Quit();
  // The app goes to the background (true) or comes back (false): OnApplicationPause everywhere;
  // leaving commits the store and silences sound, coming back lets sound play on. A repeat of the
  // current state does nothing (a phone may report one trip more than once).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // The system is short of memory: every cache that can be rebuilt lets go of what is not in use
  // now. Returns how many entries went, all caches together.
  size_t LowMemory();
  // Caches that a low-memory warning shrinks: the engine's own (decoded sounds, skeletons) and
  // those a front end adds (images, text). `release` returns how many entries went.
  struct Cache {
    std::string name;
    std::function<size_t()> size;
    std::function<size_t()> release;
  };
  int AddCache(Cache cache);
  void RemoveCache(int id);
  std::map<std::string, size_t> CacheSizes() const;
  int lowMemoryWarnings = 0;
  // After a scene replaces the others, its first drawn frame shows what it needs: at the start of
  // the next frame every cache lets go of what that frame did not draw (the old scene's images,
  // texts, skeletons and sounds) and the allocator gives the freed memory back to the system.
  int sceneChangeReleases = 0;
  bool quitRequested = false;
  // Opens an address in the store app or the browser. The front end sets it (SDL_OpenURL on a
  // device); without one the address is only logged. Every request is kept, for tests and dumps.
  std::function<bool(const std::string&)> openUrl;
  std::vector<std::string> openedUrls;
  bool OpenUrl(const std::string& address);

  // The on-screen layer in reference pixels (engine/screen.h): the 1920x1080 reference area on a
  // 16:9 screen and in headless runs, widened or heightened about it on a screen of another shape.
  // The front end sets it to the shape it draws at. Widgets are laid out on it, cameras show the
  // world over it, and pointer positions are in its coordinates.
  Rect screen{0, 0, kReferenceWidth, kReferenceHeight};

  // The camera that draws: the active one with the highest depth.
  Camera* ActiveCamera() const;
  // Bodies and cameras move in fixed steps, which do not fall on every drawn frame; they are
  // drawn between their positions before and after the last step, by the fraction of a step
  // that has passed since. This is the offset from where an object is to where it is drawn
  // (through its nearest stepped ancestor); zero for everything else, and for an object that
  // has been moved since the step. Only drawing uses it: the game sees where things are.
  Vec3 DrawOffset(const GameObject* object) const;
  // The top-most on-screen widget object under a screen point that takes pointer hits, or null.
  // A control smaller than minTouchSize takes hits over that much, about its centre.
  GameObject* HitTestWidgets(Vec2 screenPoint) const;
  // The smallest a finger can hit reliably, in reference pixels: the front end sets it from the
  // screen's density (kMinTouchMillimetres); 0 for a mouse.
  float minTouchSize = 0;
  static constexpr float kMinTouchMillimetres = 9;
  // The top edge of the screen's safe area (below a cutout or status bar), in reference
  // coordinates: 0 where the picture reaches it, negative where a bar lies above the picture.
  float safeTop = 0;
  // The top-most world collider object under a screen point (through the active camera), or null.
  GameObject* HitTestWorld(Vec2 screenPoint) const;

  // Objects in draw order for the front end: canvases by sorting order, widgets in tree order.
  std::vector<GameObject*> CanvasRoots() const;

  // Lifecycle plumbing used by GameObject and Component.
  void ComponentAdded(Component* c);
  void ObjectActivated(GameObject* o);
  void ObjectDeactivated(GameObject* o);
  void Register(std::unique_ptr<GameObject> object);

 private:
  friend class SceneLoader;
  void ProcessStarts();
  void RunFixedSteps();
  void RunUpdates();
  void HandlePointer();
  void HandlePointer(const Input::Pointer& pointer);
  void FlushDestroyed();
  void ApplySceneLoads();
  void DestroyNow(GameObject* object);
  void CallAwake(const std::vector<Component*>& components);
  void LoadBuildList();
  void LoadLateFiles();
  // The started bodies and cameras in update order, found once after the started components
  // change rather than by looking at every component at every fixed step.
  void RefreshSteppedLists();
  // Positions of the bodies' and cameras' objects before (BeginStep) and after (EndStep) a step.
  void BeginStep();
  void EndStep();

  const ComponentRegistry& registry_;
  std::shared_ptr<const Content> content_;
  std::map<std::type_index, std::shared_ptr<void>> shared_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> updateOrder_;  // started components, by (order, sequence)
  bool updateOrderDirty_ = false;
  std::vector<Body2D*> bodies_;
  std::vector<Camera*> cameras_;
  bool steppedDirty_ = true;  // updateOrder_ changed since bodies_ and cameras_ were found
  struct SteppedPosition {
    Ref<GameObject> object;
    Vec3 previous, current;
  };
  std::vector<SteppedPosition> stepped_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<std::pair<std::string, LoadMode>> pendingLoads_;
  std::vector<SceneInfo> scenes_;
  std::vector<std::string> buildList_;
  std::set<std::string> lateFiles_;
  // Scenes outside the build order (no build index) that the content check covers all the same.
  std::vector<std::string> checkedOnly_;
  bool releaseAfterDraw_ = false;
  size_t ReleaseCaches(std::string* what);
  std::vector<std::pair<int, std::function<void(const SceneInfo&, LoadMode)>>> sceneLoaded_;
  int nextListener_ = 1;
  int nextSceneHandle_ = 1;
  uint64_t nextSequence_ = 1;
  double fixedAccumulator_ = 0;
  int currentScene_ = 0;  // the scene that new objects join
  int building_ = 0;      // a scene is being built: lifecycle calls wait until it is whole
  bool checking_ = false; // content is only checked: sounds are looked at, not decoded
  // The on-screen control each pointer holds down.
  std::map<int, Ref<GameObject>> pressedWidgets_;
  bool paused_ = false;
  std::vector<std::pair<int, Cache>> caches_;
  int nextCache_ = 1;
};

// Caches shared by every world of the process that live in libraries above the engine (skeleton
// data): each adds itself once at start-up, and every world made afterwards lists it.
std::vector<World::Cache>& ProcessCaches();

template <class T>
T* GameObject::AddComponent() {
  const auto* entry = world_->registry().Find(typeid(T));
  static const std::string unregistered = "(unregistered)";
  auto component = std::make_unique<T>();
  T* raw = component.get();
  Attach(std::move(component), entry ? &entry->name : &unregistered, entry ? entry->order : 0);
  return raw;
}

}  // namespace engine
