/*
 * Tests the time text and clock, the seeded random numbers, and the audio mixer with its clips and
 * sources. The mixer tests set up voices inside WithVoice and then pull output with Render or only
 * move time with Advance, so no sound device is involved. Encoded audio is made on the spot by
 * writing a tone with libsndfile, and a full decode of it serves as the reference for what the
 * mixer plays.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "world_fixture.h"

TEST(TimeText, RoundTripsToTheSecond) {
  // The dates cover a leap day and the last second of a year, where a conversion to seconds and
  // back is most likely to slip.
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
  // Each text breaks one thing: empty, a day or month that does not exist, hour 24, a T separator,
  // a missing leading zero, another layout, or missing seconds.
  for (const char* bad : {"", "2026-02-30 10:00:00", "2026-13-01 10:00:00", "2026-01-01 24:00:00",
                          "2026-01-01T10:00:00", "2026-1-01 10:00:00", "1/2/2026 10:00:00 PM", "2026-01-01 10:00"})
    EXPECT_FALSE(engine::ParseTimeText(bad)) << bad;
}

TEST(LocalClock, APinnedClockMovesWithRunTime) {
  engine::LocalClock clock;
  clock.SetStart({2026, 12, 31, 23, 59, 58});
  // 58 s plus 1.5 s is 59.5 s, and Now drops the fraction. The next 1.0 s gives 60.5 s, which
  // rolls minute, hour, day, month and year over together.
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
    // The result is not needed, but the draw is: both generators must make the same calls in the
    // same order, or the next comparison of x would be between different points of the sequence.
    b.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  // 2000 draws over five values make a missing value practically impossible, so this shows that
  // both ends, 0 and 4, are reached.
  EXPECT_EQ(seen.size(), 5u);
  // An empty integer range gives 0 and a float range of no width gives its one value, so callers
  // need no special case.
  EXPECT_EQ(a.Range(0), 0);
  EXPECT_EQ(a.Range(3.0f, 3.0f), 3.0f);
}

namespace {
// A constant clip: every sample has the same value, so mixed output is easy to predict.
std::shared_ptr<engine::AudioClip> Constant(float value, double seconds, int rate = engine::AudioMixer::kSampleRate) {
  // One channel, so the sample count is seconds times rate: 1.5 s at 48000 gives 72000 samples.
  return std::make_shared<engine::AudioClip>("c", rate, 1,
                                             std::vector<float>(static_cast<size_t>(seconds * rate), value));
}
}  // namespace

TEST(Mixer, GroupsMixAtTheirDecibelLevels) {
  engine::AudioMixer mixer;
  // Decibels turn into gain as 10^(dB/20), so -6.0206 gives 0.5, and minus infinity on the next
  // line gives exactly 0.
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
  // The output interleaves left and right, so indexes 10 and 11 are the two channels of frame 5.
  // Here 0.8 times 0.5 is 0.4.
  EXPECT_NEAR(out[10], 0.4f, 1e-4) << "music at half, effects silent";
  mixer.SetFloat("SFXVolume", 0);
  mixer.Render(out.data(), 64);
  // At 0 dB the effects group passes its voice unchanged, which adds 0.3 times the voice volume
  // 0.5, or 0.15.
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
    // The voice is checked 10 ms before and 10 ms after the expected end, which bounds the
    // duration from both sides.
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
  // From 2.9 s, 12 frames add 0.2 s and pass the end of the 3 s clip.
  Step(12);
  EXPECT_FALSE(source->isPlaying()) << "a clip that is not looping stops at its end";
}

namespace {
// An OGG Vorbis file's bytes: a tone whose pitch slides, so that neighbouring stretches differ.
std::string OggTone(double seconds, int rate, int channels) {
  // The length is part of the name, so tones of different lengths do not overwrite each other.
  const auto file = std::filesystem::path(::testing::TempDir()) / ("kavel_tone_" + std::to_string(seconds) + ".ogg");
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* snd = sf_open(file.c_str(), SFM_WRITE, &info);
  EXPECT_NE(snd, nullptr) << sf_strerror(nullptr);
  // The expectation above does not stop the test, so the empty result keeps the code below from
  // using a null handle.
  if (!snd) return {};
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    for (int c = 0; c < channels; ++c)
      samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<float>(0.6 * std::sin(2 * M_PI * (220 + 40 * c + 30 * t) * t));
  }
  sf_writef_float(snd, samples.data(), static_cast<sf_count_t>(frames));
  // Closing writes out what the encoder still holds; reading the file before this could give a
  // cut-off stream.
  sf_close(snd);
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(Mixer, AStreamedTrackPlaysTheSamplesOfTheWholeDecodedTrackAcrossPausesAndItsLoop) {
  // Half a second over the limit makes the loader choose streaming for this track.
  const std::string bytes = OggTone(engine::kStreamedClipSeconds + 0.5, engine::AudioMixer::kSampleRate, 2);
  ASSERT_FALSE(bytes.empty());
  std::string error;
  const engine::DecodedAudio whole = engine::DecodeAudio(bytes, &error);
  ASSERT_FALSE(whole.samples.empty()) << error;
  auto clip = engine::LoadAudioClip("track", bytes, &error);
  ASSERT_NE(clip, nullptr) << error;
  ASSERT_TRUE(clip->streamed()) << "a track this long is not decoded at load";
  EXPECT_EQ(clip->bytes(), bytes.size()) << "it holds its encoded file only";
  const int64_t frames = clip->frames();
  // Frames count both channels as one, while the decoded samples count each channel.
  ASSERT_EQ(static_cast<size_t>(frames) * 2, whole.samples.size());

  // The mixer pulls blocks as a device does, over the end of the track and on from its start;
  // at pitch 1 and the mixer's rate every output frame is one frame of the track.
  engine::AudioMixer mixer;
  const int voice = mixer.CreateVoice();
  mixer.WithVoice(voice, [&](auto& v) {
    v.clip = clip;
    v.loop = true;
    v.playing = true;
  });
  constexpr int kBlock = 1024;
  std::vector<float> out(2 * kBlock);
  int64_t played = 0;
  int mismatches = 0;
  // Three blocks more than the track make the voice wrap to the start and play on from there.
  const int64_t total = frames + 3 * kBlock;
  for (int block = 0; played < total; ++block) {
    // A pause halfway: silence, and the track goes on from where it stopped.
    const bool paused = block == 300 || block == 301;
    mixer.WithVoice(voice, [&](auto& v) { v.paused = paused; });
    mixer.Render(out.data(), kBlock);
    if (paused) {
      for (float f : out) ASSERT_EQ(f, 0.0f);
      // `played` stays where it is during a pause, so the first block afterwards is compared with
      // the very next frame of the track.
      continue;
    }
    for (int i = 0; i < kBlock; ++i, ++played) {
      // The remainder maps output past the end back to the start: with 1000 frames, output frame
      // 1002 is compared with track frame 2.
      const size_t at = static_cast<size_t>(played % frames) * 2;
      // Exact equality is meant, as at this pitch and rate nothing is interpolated. Each
      // comparison adds 0 or 1, so a failure reports how many samples differ instead of stopping
      // at the first.
      mismatches += out[2 * static_cast<size_t>(i)] != whole.samples[at];
      mismatches += out[2 * static_cast<size_t>(i) + 1] != whole.samples[at + 1];
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Mixer, SixteenBitEffectsMixWithinOneStepOfTheirFloatSamples) {
  // Not at the mixer's rate, so every output frame lies between two of the clip's.
  const int rate = 44100;
  const std::string bytes = OggTone(0.5, rate, 1);
  std::string error;
  const engine::DecodedAudio whole = engine::DecodeAudio(bytes, &error);
  auto clip = engine::LoadAudioClip("effect", bytes, &error);
  ASSERT_NE(clip, nullptr) << error;
  ASSERT_FALSE(clip->streamed());
  ASSERT_EQ(clip->samples().size(), whole.samples.size());
  EXPECT_EQ(clip->bytes(), whole.samples.size() * 2) << "two bytes a sample";

  engine::AudioMixer mixer;
  ASSERT_TRUE(mixer.SetFloat("SFXVolume", -3));
  // The voice's volume and its group's level multiply into a single gain, which the reference mix
  // applies after interpolating.
  const float gain = 0.7f * engine::DecibelsToGain(-3);
  const float pitch = 1.25f;
  const int voice = mixer.CreateVoice();
  mixer.WithVoice(voice, [&](auto& v) {
    v.clip = clip;
    v.group = "SFX";
    v.volume = 0.7f;
    v.pitch = pitch;
    v.playing = true;
  });
  const int frames = 12000;  // past the clip's end: the rest is silence
  std::vector<float> out(2 * static_cast<size_t>(frames));
  mixer.Render(out.data(), frames);
  // The float mix the effect had before: the same interpolation over the decoded samples.
  const double step = static_cast<double>(pitch) * rate / engine::AudioMixer::kSampleRate;
  const auto n = static_cast<int64_t>(whole.samples.size());
  double position = 0;
  float worst = 0;
  for (int i = 0; i < frames; ++i, position += step) {
    float expected = 0;
    if (position < static_cast<double>(n)) {
      const auto k = static_cast<int64_t>(position);
      const float t = static_cast<float>(position - static_cast<double>(k));
      const float a = whole.samples[static_cast<size_t>(k)];
      // The last sample has no neighbour to blend with, so it stands in for its own and holds its
      // value.
      const float b = k + 1 < n ? whole.samples[static_cast<size_t>(k + 1)] : a;
      expected = (a + (b - a) * t) * gain;
    }
    worst = std::max({worst, std::abs(out[2 * static_cast<size_t>(i)] - expected),
                      std::abs(out[2 * static_cast<size_t>(i) + 1] - expected)});
  }
  EXPECT_LE(worst, 1.0f / 32768) << "within one 16-bit step";
  // A difference of exactly zero would mean the clip still plays the float samples, so the lower
  // bound matters as much as the upper one.
  EXPECT_GT(worst, 0.0f) << "the samples are kept in 16 bits";
}
