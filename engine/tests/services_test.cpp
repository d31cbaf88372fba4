#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "world_fixture.h"

TEST(TimeText, RoundTripsToTheSecond) {
  for (auto t : {engine::DateTime{2026, 12, 22, 21, 3, 42}, engine::DateTime{2024, 2, 29, 0, 0, 0},
                 engine::DateTime{1999, 12, 31, 23, 59, 59}}) {
    auto text = engine::FormatTimeText(t);
    auto back = engine::ParseTimeText(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, t);
    EXPECT_EQ(engine::DateTime::FromSeconds(t.ToSeconds()), t);
  }
  EXPECT_EQ(engine::FormatTimeText({2026, 1, 2, 3, 4, 5}), "2026-01-02 03:04:05");
}

TEST(TimeText, RejectsAnythingButItsOwnForm) {
  for (const char* bad : {"", "2026-02-30 10:00:00", "2026-13-01 10:00:00", "2026-01-01 24:00:00",
                          "2026-01-01T10:00:00", "2026-1-01 10:00:00", "1/2/2026 10:00:00 PM", "2026-01-01 10:00"})
    EXPECT_FALSE(engine::ParseTimeText(bad)) << bad;
}

TEST(LocalClock, APinnedClockMovesWithRunTime) {
  engine::LocalClock clock;
  clock.SetStart({2026, 12, 31, 23, 59, 58});
  clock.Advance(1.5);
  EXPECT_EQ(clock.Now(), (engine::DateTime{2026, 12, 31, 23, 59, 59}));
  clock.Advance(1.0);
  EXPECT_EQ(clock.Now(), (engine::DateTime{2027, 1, 1, 0, 0, 0}));
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
  engine::Random a(7), b(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int x = a.Range(5);
    EXPECT_EQ(x, b.Range(5));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 5);
    seen.insert(x);
    float f = a.Range(-1.0f, 1.0f);
    b.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(a.Range(0), 0);
  EXPECT_EQ(a.Range(3.0f, 3.0f), 3.0f);
}

namespace {
// A constant clip: every sample has the same value, so mixed output is easy to predict.
std::shared_ptr<engine::AudioClip> Constant(float value, double seconds, int rate = engine::AudioMixer::kSampleRate) {
  return std::make_shared<engine::AudioClip>("c", rate, 1,
                                             std::vector<float>(static_cast<size_t>(seconds * rate), value));
}
}  // namespace

TEST(Mixer, GroupsMixAtTheirDecibelLevels) {
  engine::AudioMixer mixer;
  ASSERT_TRUE(mixer.SetFloat("MusicVolume", -6.0206f));  // half
  ASSERT_TRUE(mixer.SetFloat("SFXVolume", -std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(mixer.SetFloat("NoSuchParameter", 0));
  int music = mixer.CreateVoice(), sfx = mixer.CreateVoice();
  mixer.WithVoice(music, [&](auto& v) {
    v.clip = Constant(0.8f, 1);
    v.group = "Music";
    v.playing = true;
  });
  mixer.WithVoice(sfx, [&](auto& v) {
    v.clip = Constant(0.3f, 1);
    v.group = "SFX";
    v.volume = 0.5f;
    v.playing = true;
  });
  std::vector<float> out(2 * 64);
  mixer.Render(out.data(), 64);
  EXPECT_NEAR(out[10], 0.4f, 1e-4) << "music at half, effects silent";
  mixer.SetFloat("SFXVolume", 0);
  mixer.Render(out.data(), 64);
  EXPECT_NEAR(out[10], 0.4f + 0.15f, 1e-4);
  EXPECT_NEAR(out[11], out[10], 1e-6) << "mono clips play on both channels";
}

TEST(Mixer, PitchScalesPlayingTimeAndClipRatesAreResampled) {
  struct Case {
    float pitch;
    int clipRate;
    double clipSeconds, expectedSeconds;
  } cases[] = {{1.5f, 48000, 1.5, 1.0}, {1.0f, 24000, 1.0, 1.0}, {0.5f, 48000, 0.5, 1.0}};
  for (const auto& c : cases) {
    engine::AudioMixer mixer;
    int id = mixer.CreateVoice();
    mixer.WithVoice(id, [&](auto& v) {
      v.clip = Constant(0.5f, c.clipSeconds, c.clipRate);
      v.pitch = c.pitch;
      v.playing = true;
    });
    mixer.Advance(c.expectedSeconds - 0.01);
    EXPECT_TRUE(mixer.WithVoice(id, [](auto& v) { return v.playing; })) << c.pitch;
    mixer.Advance(0.02);
    EXPECT_FALSE(mixer.WithVoice(id, [](auto& v) { return v.playing; })) << c.pitch;
  }
}

TEST_F(WorldTest, SourcesPauseWhereTheyStopAndResumeThere) {
  auto* source = world->CreateObject("S")->AddComponent<engine::AudioSource>();
  source->SetClip(Constant(0.1f, 3));
  EXPECT_FLOAT_EQ(source->clip.get()->length(), 3.0f);
  source->Play();
  Step(60);  // one second of headless playback
  EXPECT_NEAR(source->time(), 1.0, 0.01);
  source->Pause();
  Step(60);
  EXPECT_NEAR(source->time(), 1.0, 0.01);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  Step(30);
  EXPECT_NEAR(source->time(), 1.5, 0.01);
  source->SetTime(2.9f);
  Step(12);
  EXPECT_FALSE(source->isPlaying()) << "a clip that is not looping stops at its end";
}
