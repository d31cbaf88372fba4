// The windowed front end, run on SDL's offscreen video and dummy sound drivers.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/sdl/sdl_platform.h"
#include "test_world.h"

namespace kavel_sdl_test {
namespace {

using engine::sdl::SdlPlatform;

// Restores an environment variable when it goes.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

class Platform : public SdlWorldTest {
 protected:
  std::unique_ptr<SdlPlatform> Open(bool sound = true) {
    SdlPlatform::Options options;
    options.hidden = true;
    options.sound = sound;
    return SdlPlatform::Create(*world, options);
  }
  // Four seconds of a mono tone, playing; returns once the sound device has moved it on (no frames
  // run here: only the device's callback can), or after five seconds.
  engine::AudioSource* PlayTone() {
    std::vector<float> samples(48000 * 4, 0.25f);
    auto clip = std::make_shared<engine::AudioClip>("tone", 48000, 1, std::move(samples));
    auto* source = world->CreateObject("Speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->Play();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source->time() <= 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return source;
  }
};

TEST_F(Platform, OpensAKavelWindowOfTheDefaultSize) {
  auto p = SdlPlatform::Create(*world, std::nullopt);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(p->window()), "Kavel");
  int w = 0, h = 0;
  SDL_GetWindowSize(p->window(), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_NE(SDL_GetWindowFlags(p->window()) & SDL_WINDOW_RESIZABLE, 0u);
  // Resizable, yet on a phone only ever turned between the two landscape sides.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
  EXPECT_FLOAT_EQ(p->inputFit().scale, 1280.0f / 1920.0f);
  p->StopSound();
}

// The world is laid out on the window's shape from the start, and again once the window changes.
TEST_F(Platform, TheWorldsScreenTakesTheWindowsShape) {
  SdlPlatform::Options options;
  options.hidden = true;
  options.sound = false;
  options.width = 2400;
  options.height = 1080;
  options.safeArea = {130, 0, 0, 0};
  auto p = SdlPlatform::Create(*world, options);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(world->screen.x, -175, 0.01f) << "before the first frame";
  EXPECT_NEAR(world->screen.w, 2270, 0.01f);
  EXPECT_NEAR(world->screen.h, 1080, 0.01f);
  SDL_SetWindowSize(p->window(), 1440, 1210);  // the cutout's 130 px leave a 1310x1210 area
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.data1 = 1440;
  resized.window.data2 = 1210;
  SDL_PushEvent(&resized);
  std::vector<engine::InputEvent> events;
  p->PollEvents(events);
  EXPECT_NEAR(world->screen.w, 1920, 0.01f) << "taller than 16:9: the layer is heightened";
  EXPECT_NEAR(world->screen.h, 1920.0f * 1210 / 1310, 0.5f);
}

TEST_F(Platform, ScreenshotIsTheDrawnFrame) {
  AddCamera({0, 1, 0, 1});
  auto p = Open(false);
  ASSERT_NE(p, nullptr);
  std::vector<engine::InputEvent> events;
  p->PollEvents(events);
  world->Frame(p->FrameSeconds(), events);
  p->Present(*world);
  auto file = OutputDir() / "platform_screenshot.png";
  ASSERT_TRUE(p->SaveScreenshot(*world, file));
  engine::sdl::SurfacePtr shot(IMG_Load(file.string().c_str()));
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 1280);
  EXPECT_EQ(shot->h, 720);
  engine::sdl::SurfacePtr argb(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  EXPECT_LE(Difference(*argb, 640, 360, {0, 255, 0}), 2) << "the camera's background";
}

TEST_F(Platform, ScreenshotToAnUnwritablePlaceFails) {
  auto p = Open(false);
  ASSERT_NE(p, nullptr);
  engine::LogCapture log;
  EXPECT_FALSE(p->SaveScreenshot(*world, "/nonexistent-folder/shot.png"));
  EXPECT_TRUE(log.Contains("/nonexistent-folder/shot.png"));
}

TEST_F(Platform, SoundDeviceDrivesTheMixer) {
  auto p = Open();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->soundOpen());
  EXPECT_FALSE(world->audio.headless);

  engine::AudioSource* source = PlayTone();
  EXPECT_GT(source->time(), 0);
  EXPECT_GT(p->soundFramesRendered(), 0u);

  p->StopSound();
  EXPECT_TRUE(world->audio.headless) << "the frame loop advances the mixer again";
}

// At the exit the device stops pulling the mixer at once, and the mixer is the frame loop's
// again, though the device is left open for the process's end.
TEST_F(Platform, PreparingForTheExitStopsTheSoundDeviceAtOnce) {
  auto p = Open();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->soundOpen());
  engine::AudioSource* source = PlayTone();
  ASSERT_GT(source->time(), 0) << "the device was playing";

  p->PrepareForExit();
  EXPECT_FALSE(p->soundOpen());
  EXPECT_TRUE(world->audio.headless);
  const float stoppedAt = source->time();
  // A few buffers' length: a callback still running would move the voice on.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(source->time(), stoppedAt) << "the callback no longer runs";
  p.reset();
  EXPECT_EQ(source->time(), stoppedAt);
}

// A mono 16-bit WAV file of `seconds` of a square wave.
void WriteSquareWave(const std::filesystem::path& file, double seconds) {
  const uint32_t rate = 48000, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(bytes);
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

// With a sound device, a scene's sounds are read when it loads and decoded once its first frame is
// on the screen, before the next is drawn; one that plays on awake starts then, from its start. A
// file that does not decode is named in the log then, and stays silent.
TEST_F(Platform, AScenesSoundsAreDecodedAfterItsFirstFrameAndPlayFromTheirStart) {
  std::filesystem::create_directories(TestAssets() / "sounds");
  std::filesystem::create_directories(TestAssets() / "scenes");
  WriteSquareWave(TestAssets() / "sounds" / "after_first_frame.wav", 2);
  std::ofstream(TestAssets() / "sounds" / "not_a_sound.wav") << "RIFF, but nothing after it";
  std::ofstream(TestAssets() / "scenes" / "Speakers.json") << R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "after_first_frame", "playOnAwake": true, "loop": true}]},
      {"name": "Broken", "components": [{"type": "AudioSource", "clip": "not_a_sound", "playOnAwake": true}]}]})";
  auto p = Open();
  ASSERT_NE(p, nullptr);
  // A device an earlier test of this process left open for the exit keeps others from opening.
  if (!p->soundOpen()) GTEST_SKIP() << "no sound device in this process";
  engine::LogCapture log;
  ASSERT_TRUE(world->LoadSceneNow("Speakers").empty()) << "a sound that does not decode is found when it is decoded";
  auto* music = world->Find("Music")->GetComponent<engine::AudioSource>();
  auto* broken = world->Find("Broken")->GetComponent<engine::AudioSource>();
  ASSERT_NE(music->clip.clip, nullptr);
  EXPECT_FALSE(music->clip.clip->ready()) << "not decoded with the scene";
  world->Frame(1.0 / 60, {});
  p->Present(*world);
  EXPECT_FALSE(music->clip.clip->ready()) << "nor for its first frame";
  // The device runs meanwhile, and keeps a sound not decoded where it is.
  const uint64_t rendered = p->soundFramesRendered();
  for (int i = 0; i < 500 && p->soundFramesRendered() == rendered; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(p->soundFramesRendered(), rendered) << "the device pulled the mixer within 5 s";
  EXPECT_FALSE(music->clip.clip->ready());

  world->Frame(1.0 / 60, {});
  p->Present(*world);
  ASSERT_TRUE(music->clip.clip->ready()) << "decoded before the second frame";
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->clip.clip->length(), 2.0f, 1e-3f);
  EXPECT_LT(music->time(), 1.0f) << "from its start";
  for (int i = 0; i < 500 && music->time() <= 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(music->time(), 0) << "the device plays it";

  EXPECT_TRUE(broken->clip.clip->ready());
  EXPECT_EQ(broken->clip.clip->frames(), 0) << "silent";
  const std::string file = (TestAssets() / "sounds" / "not_a_sound.wav").lexically_normal().string();
  int named = 0;
  for (const auto& l : log.Lines()) named += l.text.find(file) != std::string::npos;
  EXPECT_EQ(named, 1) << "the broken file is named once";
}

TEST_F(Platform, WithoutASoundDriverTheGameRunsSilent) {
  ScopedEnv noDriver("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture log;
  auto p = Open();
  ASSERT_NE(p, nullptr) << "no sound is not a reason to stop";
  EXPECT_FALSE(p->soundOpen());
  EXPECT_TRUE(world->audio.headless);
  int soundLines = 0;
  for (const auto& l : log.Lines()) soundLines += l.text.find("sound") != std::string::npos;
  EXPECT_EQ(soundLines, 1);
}

TEST_F(Platform, MissingFontStopsStartUpWithItsName) {
  auto bare = std::filesystem::path(::testing::TempDir()) / "kavel_sdl_bare_assets";
  std::filesystem::create_directories(bare);
  engine::World empty(registry, bare);
  engine::LogCapture log;
  SdlPlatform::Options options;
  options.hidden = true;
  options.sound = false;
  EXPECT_EQ(SdlPlatform::Create(empty, options), nullptr);
  EXPECT_TRUE(log.Contains("Vazirmatn-Regular.ttf"));
  EXPECT_EQ(log.ErrorCount(), 1);
}

// What starts at the screen's top edge (the pull down to the dialogue history) starts at the safe
// area's top: the world is told where that lies in reference pixels, and the touch size from the
// density and the picture's scale.
TEST_F(Platform, TheSafeAreasTopAndTheTouchSizeReachTheWorld) {
  struct Case {
    int width, height;
    float safeTop;
    float expectedTop;  // reference pixels
    float expectedTouch;
  };
  // A 400 dpi screen: 9 mm is 141.7 pixels, which at scale 1 are reference pixels.
  const float nineMm = 9 / 25.4f * 400;
  const Case cases[] = {
      {2400, 1080, 0, 0, nineMm},                 // wider: the layer widens, its top stays
      {1920, 1440, 0, -180, nineMm},              // taller: the layer reaches 180 above the reference area
      {1920, 1440, 100, -130, nineMm},            // a cutout of 100 over it: the safe area starts 130 above it
      {3840, 2160, 0, 0, nineMm / 2},             // twice the size: half the reference pixels
  };
  for (const Case& c : cases) {
    SdlPlatform::Options options;
    options.hidden = true;
    options.sound = false;
    options.width = c.width;
    options.height = c.height;
    options.safeArea.top = c.safeTop;
    options.dpi = 400;
    world->safeTop = 1;
    auto p = SdlPlatform::Create(*world, options);
    ASSERT_NE(p, nullptr);
    std::vector<engine::InputEvent> events;
    p->PollEvents(events);
    EXPECT_NEAR(world->safeTop, c.expectedTop, 0.01f) << c.width << "x" << c.height << " cut " << c.safeTop;
    EXPECT_NEAR(world->minTouchSize, c.expectedTouch, 0.01f) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace kavel_sdl_test
