// soundgen, run as the build runs it: every clip is made, decodes, has the length the game
// expects, is audible without clipping, loops without a seam, and a second run rewrites nothing.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Expected {
  const char* file;
  double seconds;
  bool loop;
};

// The lengths the game is built around (the ring's length is how long the phone scene waits).
const Expected kClips[] = {
    {"ring.ogg", 3.0, false},
    {"footstep.ogg", 1.0, true},
    {"buy.ogg", 0.8, false},
    {"coin.ogg", 0.4, false},
    {"click.ogg", 0.08, false},
    {"music_town.ogg", 30.0, true},
    {"music_home.ogg", 30.0, true},
    {"bell.ogg", 1.5, false},
    {"whoosh.ogg", 0.6, false},
    // The grocery shop: an item's sound plays as it is picked, so each is short; the clock ticks
    // in a one-second loop under the shift.
    {"item_bread.ogg", 0.35, false},
    {"item_milk.ogg", 0.3, false},
    {"item_cheese.ogg", 0.3, false},
    {"item_eggs.ogg", 0.22, false},
    {"item_tea.ogg", 0.25, false},
    {"item_rice.ogg", 0.5, false},
    {"item_dates.ogg", 0.25, false},
    {"item_yogurt.ogg", 0.2, false},
    {"item_tomatopaste.ogg", 0.4, false},
    {"item_sugar.ogg", 0.45, false},
    {"shop_coin.ogg", 0.4, false},
    {"shop_tick.ogg", 1.0, true},
    {"shop_bell.ogg", 1.5, false},
    {"shop_win.ogg", 2.0, false},
    {"shop_music.ogg", 25.7, true},
};

struct ToolRun {
  int status;
  std::string output;
};

ToolRun runSoundgen(const std::string& args) {
  const std::string command = std::string("'") + SOUNDGEN_PATH + "' " + args + " 2>&1";
  ToolRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

struct Decoded {
  bool ok = false;
  int rate = 0;
  int channels = 0;
  std::vector<std::vector<float>> channel;  // one vector per channel
  double seconds() const { return rate > 0 && !channel.empty() ? static_cast<double>(channel[0].size()) / rate : 0; }
};

Decoded decode(const fs::path& path) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return d;
  d.rate = info.samplerate;
  d.channels = info.channels;
  std::vector<float> frames(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  d.channel.assign(static_cast<std::size_t>(info.channels), {});
  for (sf_count_t i = 0; i < got; ++i)
    for (int c = 0; c < info.channels; ++c)
      d.channel[static_cast<std::size_t>(c)].push_back(frames[static_cast<std::size_t>(i * info.channels + c)]);
  d.ok = got == info.frames && got > 0 && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG &&
         (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS;
  return d;
}

double maxAbs(const std::vector<float>& v, std::size_t from, std::size_t to) {
  double m = 0.0;
  for (std::size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, static_cast<double>(std::abs(v[i])));
  return m;
}

std::map<std::string, fs::file_time_type> mtimes(const fs::path& dir) {
  std::map<std::string, fs::file_time_type> times;
  for (const Expected& e : kClips) times[e.file] = fs::last_write_time(dir / e.file);
  return times;
}

class Soundgen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("soundgen_test_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static fs::path sounds() { return dir_ / "sounds"; }
  // The first full run, made when a test first needs it (each test runs in its own process).
  static const ToolRun& firstRun() {
    static const ToolRun run = runSoundgen("--out '" + sounds().string() + "'");
    return run;
  }

  static inline fs::path dir_;
};

TEST_F(Soundgen, MakesEveryClipAtItsLengthAudibleWithHeadroomAndWithoutEdgeClicks) {
  ASSERT_EQ(firstRun().status, 0) << firstRun().output;
  const double minus1dB = std::pow(10.0, -1.0 / 20.0);
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.file);
    const Decoded d = decode(sounds() / e.file);
    ASSERT_TRUE(d.ok) << "does not decode as OGG Vorbis";
    EXPECT_TRUE(d.rate == 44100 || d.rate == 48000) << d.rate;
    EXPECT_NEAR(d.seconds(), e.seconds, e.seconds * 0.1);
    double peak = 0.0;
    for (const auto& ch : d.channel) peak = std::max(peak, maxAbs(ch, 0, ch.size()));
    EXPECT_LT(peak, minus1dB);
    EXPECT_GT(peak, 0.1) << "nearly silent";
    if (e.loop) continue;
    for (const auto& ch : d.channel) {
      EXPECT_LT(std::abs(ch.front()), 0.01) << "starts with a click";
      EXPECT_LT(std::abs(ch.back()), 0.01) << "ends with a click";
    }
  }

  // The phone rings twice: two loud bursts with a clear pause between them.
  const Decoded ring = decode(sounds() / "ring.ogg");
  ASSERT_TRUE(ring.ok);
  auto level = [&](double from, double to) {
    const auto& ch = ring.channel[0];
    return maxAbs(ch, static_cast<std::size_t>(from * ring.rate), static_cast<std::size_t>(to * ring.rate));
  };
  const double pause = level(1.25, 1.4);
  EXPECT_GT(level(0.2, 0.9), 4 * pause);
  EXPECT_GT(level(1.6, 2.3), 4 * pause);
}

TEST_F(Soundgen, ShopItemSoundsAreShortAndTheClockTicksInExactlyOneSecond) {
  ASSERT_EQ(firstRun().status, 0) << firstRun().output;
  for (const Expected& e : kClips) {
    const std::string name = e.file;
    if (name.rfind("item_", 0) != 0) continue;
    SCOPED_TRACE(name);
    const Decoded d = decode(sounds() / name);
    ASSERT_TRUE(d.ok);
    EXPECT_GE(d.seconds(), 0.15);
    EXPECT_LE(d.seconds(), 0.5);
  }
  // The shift clock loops under a whole shift: any sample more or less drifts against the clock.
  const Decoded tick = decode(sounds() / "shop_tick.ogg");
  ASSERT_TRUE(tick.ok);
  EXPECT_EQ(tick.channel[0].size(), static_cast<std::size_t>(tick.rate));
  // Two strokes, tick and tock, half a second apart, with quiet between them.
  auto level = [&](double from, double to) {
    return maxAbs(tick.channel[0], static_cast<std::size_t>(from * tick.rate),
                  static_cast<std::size_t>(to * tick.rate));
  };
  EXPECT_GT(level(0.02, 0.1), 10 * level(0.2, 0.45));
  EXPECT_GT(level(0.52, 0.6), 10 * level(0.7, 0.95));
}

TEST_F(Soundgen, LoopsMeetWithoutASeam) {
  ASSERT_EQ(firstRun().status, 0) << firstRun().output;
  for (const Expected& e : kClips) {
    if (!e.loop) continue;
    SCOPED_TRACE(e.file);
    const Decoded d = decode(sounds() / e.file);
    ASSERT_TRUE(d.ok);
    const auto edge = static_cast<std::size_t>(d.rate * 0.01);
    for (const auto& ch : d.channel) {
      const std::size_t n = ch.size();
      ASSERT_GT(n, 2 * edge);
      // Played round, the last sample runs straight into the first.
      EXPECT_LT(std::abs(ch.back() - ch.front()), 0.01);
      // And the loop turns over at a quiet moment, not in the middle of a note.
      EXPECT_LT(maxAbs(ch, 0, edge), 0.05);
      EXPECT_LT(maxAbs(ch, n - edge, n), 0.05);
    }
  }
}

TEST_F(Soundgen, RemakesOnlyMissingOrStaleClips) {
  ASSERT_EQ(firstRun().status, 0) << firstRun().output;
  const auto before = mtimes(sounds());
  const ToolRun again = runSoundgen("--out '" + sounds().string() + "'");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(mtimes(sounds()), before) << "a run with nothing changed rewrote clips";

  // A clip older than soundgen (as after soundgen is rebuilt) and a deleted clip are remade.
  const auto stale = fs::last_write_time(SOUNDGEN_PATH) - std::chrono::hours(1);
  fs::last_write_time(sounds() / "coin.ogg", stale);
  fs::remove(sounds() / "click.ogg");
  const ToolRun third = runSoundgen("--out '" + sounds().string() + "'");
  ASSERT_EQ(third.status, 0) << third.output;
  const auto after = mtimes(sounds());
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.file);
    const std::string name = e.file;
    if (name == "coin.ogg" || name == "click.ogg") {
      EXPECT_GT(after.at(name), fs::last_write_time(SOUNDGEN_PATH));
      EXPECT_TRUE(decode(sounds() / name).ok);
    } else {
      EXPECT_EQ(after.at(name), before.at(name));
    }
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(sounds())) ++files;
  EXPECT_EQ(files, std::size(kClips)) << "temporary files left behind";
}

TEST_F(Soundgen, AFolderThatCannotBeMadeIsNamed) {
  const fs::path blocker = dir_ / "not-a-folder";
  std::ofstream(blocker) << "x";
  const fs::path target = blocker / "sounds";
  const ToolRun run = runSoundgen("--out '" + target.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(target.string()), std::string::npos) << run.output;
}

}  // namespace
