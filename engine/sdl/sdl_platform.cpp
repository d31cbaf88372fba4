#include "engine/sdl/sdl_platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/memory.h"
#include "engine/world.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/runner.h"
#endif

namespace engine::sdl {

namespace {

constexpr double kFallbackFps = 60;

bool IsWindowless(const char* driver) {
  return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}
bool IsWindowlessDriver() { return IsWindowless(SDL_GetCurrentVideoDriver()); }

RendererPtr MakeRenderer(SDL_Window* window) {
  // Drivers without a display have no GPU to speak of; their software renderer is the one that
  // works everywhere.
  if (!IsWindowlessDriver()) {
    if (RendererPtr r{SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)}) return r;
    Log::Infof("no accelerated renderer (%s); drawing in software", SDL_GetError());
  } else {
    // Without a display the software renderer draws straight into the window's own pixels.
    // Left to itself SDL would first open a hidden OpenGL window to see whether a texture could
    // back them, which loads (and leaks) the system's GL driver for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return RendererPtr{SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)};
}

double Seconds(Uint64 counter) {
  return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(World& world, std::optional<double> fps) {
  Options options;
  options.fps = fps;
  return Create(world, options);
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(World& world, const Options& options) {
  // Decoded images and frames are the big blocks: freed, they go straight back to the system.
  KeepLargeBlocksApart();
  // Before SDL starts: a mouse must not pose as a finger (touches already pose as a mouse, and
  // those are skipped), and Android's back button should reach the game as a key.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A resizable window would otherwise let SDL on Android ask for every orientation, overriding
  // the activity's landscape-only setting: the game is drawn for landscape and turns only between
  // its two sides.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // With no display: there is no screen saver to hold off, and the window's pixels should stay
  // a plain surface in memory. Otherwise SDL opens a D-Bus connection and a GL driver for
  // nothing, and both libraries keep globals that leak checkers report at exit.
  if (IsWindowless(SDL_getenv("SDL_VIDEODRIVER"))) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  auto p = std::make_unique<SdlPlatform>(Token{});
  if (!p->libraries_.ok()) {
    Log::Errorf("cannot open the game window: %s", p->libraries_.error().c_str());
    return nullptr;
  }
  Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  p->window_.reset(
      SDL_CreateWindow("Kavel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags));
  if (!p->window_) {
    Log::Errorf("cannot open the game window: %s", SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(p->window_.get(), 320, 180);
  p->renderer_ = MakeRenderer(p->window_.get());
  if (!p->renderer_) {
    Log::Errorf("cannot draw in the game window: %s", SDL_GetError());
    return nullptr;
  }
  std::string error;
  p->drawer_ = FrameDrawer::Create(p->renderer_.get(), world.sharedContent(), error);
  if (!p->drawer_) {
    Log::Errorf("cannot draw text: %s", error.c_str());
    return nullptr;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(p->window_.get(), &w, &h);
  p->input_.SetWindowSize(w, h);
  p->input_.SetSafeInsets(options.safeArea);
  p->drawer_->SetSafeInsets(options.safeArea);
  world.screen = p->input_.fit().layer;

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(p->renderer_.get(), &info);
  // The software renderer claims vsync but cannot wait for a display; it is paced here.
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0 &&
                     !IsWindowlessDriver();
  p->fixedStep_ = options.fixedStep;
  p->touchDpi_ = options.dpi;
  if (options.fps && *options.fps > 0)
    p->period_ = 1.0 / *options.fps;
  else if (options.fixedStep)
    p->period_ = 1.0 / kFallbackFps;
  else if (!vsync)
    p->period_ = 1.0 / kFallbackFps;
#ifdef __EMSCRIPTEN__
  // The browser's animation frames pace the loop; a wait here would stop the page.
  if (!options.fixedStep) p->period_ = 0;
#endif
  Log::Infof("drawing with the %s renderer%s", info.name ? info.name : "?", vsync ? " (vsync)" : "");

  // A device plays in real time; with fixed steps the frames drive the mixer instead, so voices
  // last as long in run time as everything else.
  if (options.sound && !options.fixedStep) p->audio_ = AudioDevice::Open(world.audio);
  // With a device, a scene's sounds are decoded once its first frame is on the screen.
  world.audio.deferDecoding = p->audio_ != nullptr;
  p->world_ = &world;
  auto& images = p->drawer_->images();
  auto& text = p->drawer_->text();
  p->caches_.push_back(world.AddCache({"images", [&images] { return images.cachedImages(); },
                                       [&images] { return images.ReleaseUnused(); }}));
  p->caches_.push_back(world.AddCache({"textBlocks", [&text] { return text.cachedBlocks(); },
                                       [&text] { return text.ReleaseUnused(); }}));
  SDL_AddEventWatch(WatchAppEvents, p.get());
  world.openUrl = [](const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Log::Errorf("cannot open %s: %s", address.c_str(), SDL_GetError());
    return false;
  };
  return p;
}

SdlPlatform::~SdlPlatform() {
  SDL_DelEventWatch(WatchAppEvents, this);
  if (world_)
    for (int id : caches_) world_->RemoveCache(id);
  if (frameOwner_.load() == std::this_thread::get_id()) {
    frameOwner_ = std::thread::id{};
    frameMutex_.unlock();
  }
  // The sound device goes first: its callback must not run while the rest is torn down.
  audio_.reset();
  drawer_.reset();
  renderer_.reset();
  window_.reset();
}

void SdlPlatform::StopSound() {
  if (audio_) audio_->Close();
  audio_.reset();
}

void SdlPlatform::PrepareForExit() {
#if !defined(__ANDROID__)
  if (audio_) audio_->LeaveForExit();
#endif
  audio_.reset();
}

void SdlPlatform::PollEvents(std::vector<InputEvent>& out) {
  // The wait for events (where a phone blocks the loop while the app is away) runs unlocked.
  if (frameOwner_.load() == std::this_thread::get_id()) {
    frameOwner_ = std::thread::id{};
    frameMutex_.unlock();
  }
  SDL_PumpEvents();
  frameMutex_.lock();
  frameOwner_ = std::this_thread::get_id();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Shown again, resized or uncovered: what the window holds is not the last frame any more.
    if (e.type == SDL_WINDOWEVENT) drawer_->Invalidate();
    if (input_.Translate(e, out) == EventTranslator::Request::ToggleFullscreen) SetFullscreen(!fullscreen_);
  }
  UpdateScreen();
}

void SdlPlatform::UpdateScreen() {
  if (world_) world_->screen = input_.fit().layer;
  // Nine millimetres at the display's density, in reference pixels of the drawn picture. Drivers
  // that know no density (offscreen) leave it to the given one, or to none.
  float dpi = touchDpi_;
  if (dpi <= 0) {
    int display = SDL_GetWindowDisplayIndex(window_.get());
    float ddpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) dpi = ddpi;
  }
  float scale = input_.fit().scale;
  if (dpi > 0 && scale > 0 && world_) world_->minTouchSize = World::kMinTouchMillimetres / 25.4f * dpi / scale;
  // Where the safe area begins, for what starts at the screen's top edge (the pull that opens
  // the dialogue history): the layer fills the safe area, so its top is the safe area's.
  if (scale > 0 && world_) world_->safeTop = std::min(0.0f, input_.fit().layer.y);
}

void SdlPlatform::Inject(const std::vector<InputEvent>& scripted, std::vector<InputEvent>& out) {
  for (const auto& s : scripted) {
    Uint32 type = 0;
    switch (s.type) {
      case InputEvent::Type::Pause:
        type = SDL_APP_WILLENTERBACKGROUND;
        break;
      case InputEvent::Type::Resume:
        type = SDL_APP_DIDENTERFOREGROUND;
        break;
      case InputEvent::Type::LowMemory:
        type = SDL_APP_LOWMEMORY;
        break;
      case InputEvent::Type::Terminate:
        type = SDL_APP_TERMINATING;
        break;
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::PointerUp:
      case InputEvent::Type::PointerMove:
        if (s.pointer > 0) {
          PushFinger(s);
          continue;
        }
        [[fallthrough]];
      default:
        out.push_back(s);
        continue;
    }
    // As a phone does: from outside the frame (the watch runs at once, inside the push), and
    // queued for the next poll.
    SDL_Event e{};
    e.type = type;
    frameOwner_ = std::thread::id{};
    frameMutex_.unlock();
    SDL_PushEvent(&e);
    frameMutex_.lock();
    frameOwner_ = std::this_thread::get_id();
  }
}

void SdlPlatform::PushFinger(const InputEvent& s) {
  // Scripted fingers touch the window as real ones do: in window fractions, through the queue.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  if (w <= 0 || h <= 0) return;
  Vec2 at = ReferenceToWindow(input_.fit(), s.position);
  SDL_Event e{};
  e.type = s.type == InputEvent::Type::PointerDown ? SDL_FINGERDOWN
           : s.type == InputEvent::Type::PointerUp ? SDL_FINGERUP
                                                   : SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = s.pointer;
  e.tfinger.x = at.x / static_cast<float>(w);
  e.tfinger.y = at.y / static_cast<float>(h);
  e.tfinger.pressure = e.type == SDL_FINGERUP ? 0.0f : 1.0f;
  SDL_PushEvent(&e);
}

int SDLCALL SdlPlatform::WatchAppEvents(void* self, SDL_Event* event) {
  switch (event->type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
    case SDL_APP_LOWMEMORY:
    case SDL_APP_TERMINATING:
      static_cast<SdlPlatform*>(self)->HandleAppEvent(*event);
      break;
    default:
      break;
  }
  return 1;
}

void SdlPlatform::HandleAppEvent(const SDL_Event& e) {
  // Called from the loop's own thread (inside a poll, unlocked) or from the system's.
  std::unique_lock lock(frameMutex_, std::defer_lock);
  if (frameOwner_.load() != std::this_thread::get_id()) lock.lock();
  World& world = *world_;
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      world.SetPaused(true);
      if (audio_) audio_->SetPaused(true);
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      if (audio_) audio_->SetPaused(false);
      world.SetPaused(false);
      break;
    case SDL_APP_LOWMEMORY:
      world.LowMemory();
      break;
    case SDL_APP_TERMINATING:
      // The app may be gone before the loop sees the quit that follows.
      world.store.Save();
      break;
    default:
      break;
  }
}

double SdlPlatform::FrameSeconds() {
  if (fixedStep_) return period_;
  if (period_ > 0 && last_ != 0) {
    // Sleep to the deadline rather than for a period, so the average rate stays exact even
    // though SDL_Delay works in whole milliseconds.
    double now = Seconds(SDL_GetPerformanceCounter());
    if (now > deadline_ + period_) deadline_ = now;  // far behind: do not try to catch up
    double wait = deadline_ - now;
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  Uint64 counter = SDL_GetPerformanceCounter();
  double now = Seconds(counter);
  double dt = last_ == 0 ? (period_ > 0 ? period_ : 1.0 / kFallbackFps) : Seconds(counter - last_);
  last_ = counter;
  deadline_ = (deadline_ == 0 ? now : deadline_) + period_;
  return dt;
}

void SdlPlatform::Present(World& world) {
  // An unchanged frame is already on the screen (the software renderer keeps its pixels).
  // The sounds of a scene that has come in, now that its first frame has been shown: decoded
  // before the next frame is drawn, never between a scene's load and its first frame.
  if (soundsAfterFrame_) world.audio.DecodeDeferred();
  if (drawer_->Draw(world)) SDL_RenderPresent(renderer_.get());
  soundsAfterFrame_ = world.audio.HasDeferred();
}

SurfacePtr SdlPlatform::Capture(World& world) {
  // What a window holds after presenting is undefined for some renderers, so the frame is drawn
  // again (nothing has changed since it was presented) and read before presenting.
  drawer_->Draw(world);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
    Log::Errorf("cannot read the frame back: %s", SDL_GetError());
    return nullptr;
  }
  return surface;
}

bool SdlPlatform::SaveScreenshot(World& world, const std::filesystem::path& file) {
  SurfacePtr frame = Capture(world);
  if (!frame) return false;
  if (IMG_SavePNG(frame.get(), file.string().c_str()) != 0) {
    Log::Errorf("cannot write %s: %s", file.string().c_str(), IMG_GetError());
    return false;
  }
  return true;
}

void SdlPlatform::SetSafeArea(const SafeInsets& safe) {
  input_.SetSafeInsets(safe);
  // Input is in window units, drawing in output pixels (more of them on a dense screen).
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
  const float k = w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
  drawer_->SetSafeInsets({safe.left * k, safe.top * k, safe.right * k, safe.bottom * k});
  drawer_->Invalidate();
  UpdateScreen();
}

#ifdef __EMSCRIPTEN__
namespace {
SdlPlatform* webPlatform = nullptr;  // the page's calls below reach the running front end here
}  // namespace

// web/shell/kavel-library.js: brings in the JavaScript helpers SDL's audio needs.
extern "C" void kavel_link_audio_helpers();

int SdlPlatform::RunFrames(const std::function<bool()>& frame, const std::function<int()>& finish) {
  struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
  };
  webPlatform = this;
  kavel_link_audio_helpers();
  auto* loop = new Loop{frame, finish};
  emscripten_set_main_loop_arg(
      [](void* data) {
        auto* l = static_cast<Loop*>(data);
        if (l->frame()) return;
        emscripten_cancel_main_loop();
        int code = l->finish();
        delete l;
        EM_ASM({ if (Module["kavelEnded"]) Module["kavelEnded"]($0); }, code);
      },
      loop, 0, 0);
  if (fixedStep_) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  // main() ends here for the page; the world and this front end stay for the loop.
  emscripten_exit_with_live_runtime();
}
#endif

void SdlPlatform::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warningf("cannot switch fullscreen: %s", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  input_.SetWindowSize(w, h);
}

}  // namespace engine::sdl

#ifdef __EMSCRIPTEN__
// What the page (web/shell/kavel-page.js) tells the game.
extern "C" {

// The page left the screen (hidden, page hide) or came back: the lifecycle's background and
// foreground, through the same events a phone sends.
EMSCRIPTEN_KEEPALIVE void kavel_web_background(int hidden) {
  SDL_Event e{};
  e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_WILLENTERFOREGROUND;
  SDL_PushEvent(&e);
  e.type = hidden ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
}

// The browser's back gesture or button: the phone's back key.
EMSCRIPTEN_KEEPALIVE void kavel_web_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
  }
}

// For the page's tests: the world's dump (as --dump writes it) into `file`, and where an object
// is on the page (CSS pixels; false when it is not on the screen).
EMSCRIPTEN_KEEPALIVE int kavel_web_dump(const char* file) {
  if (!engine::sdl::webPlatform || !engine::sdl::webPlatform->world()) return 0;
  std::ofstream out(file);
  out << engine::DumpWorld(*engine::sdl::webPlatform->world()).dump(2, ' ', false,
                                                                    nlohmann::json::error_handler_t::replace);
  return out ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int kavel_web_where(const char* path, float* xy) {
  auto* p = engine::sdl::webPlatform;
  if (!p || !p->world()) return 0;
  auto at = engine::ScreenPointOf(*p->world(), path);
  if (!at) return 0;
  engine::Vec2 w = engine::sdl::ReferenceToWindow(p->inputFit(), *at);
  xy[0] = w.x;
  xy[1] = w.y;
  return 1;
}

// The CSS environment insets (safe-area-inset-*), in CSS pixels.
EMSCRIPTEN_KEEPALIVE void kavel_web_safe_area(float left, float top, float right, float bottom) {
  if (engine::sdl::webPlatform) engine::sdl::webPlatform->SetSafeArea({left, top, right, bottom});
}
}
#endif
