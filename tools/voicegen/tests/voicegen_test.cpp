// Runs the built voicegen on small dialogue folders and checks the clips it stores.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs voicegen as a separate process and judges it by its exit status, its error output and the
// clips it leaves. The fixture gives each test a folder of its own; the test writes JSON there,
// starts voicegen through one of the run methods, then decodes the clips or compares their file
// times. The helpers paste JSON together without escaping, which also lets the tests build broken
// input. Repeat runs are checked by write times: an unchanged time means a clip was not made
// again.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// A missing file reads as an empty string, so a log that was never created looks like one with no
// output.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream is closed when the statement ends, so the file is
// complete before voicegen starts, and a later flush can't undo a write time that a test sets by
// hand.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class VoicegenTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name together keep tests that run side by side from sharing a
    // folder.
    root_ = fs::path(testing::TempDir()) / ("voicegen_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left. Only the dialogues
    // folder and its parent are created; the output folder is left for voicegen to make.
    fs::remove_all(root_);
    fs::create_directories(dialogues());
  }
  // Runs after a failed test too, so the clips and logs are gone afterwards; that is why the
  // checks print result.err in their messages.
  void TearDown() override { fs::remove_all(root_); }

  fs::path dialogues() const { return root_ / "dialogues"; }
  fs::path out() const { return root_ / "out"; }
  fs::path clipPath(const std::string& name) const { return out() / "voice" / (name + ".ogg"); }

  // Just a path: no file exists here until a test writes one. It lies beside the dialogues folder,
  // not in it, so it is not picked up as a dialogue.
  fs::path customers() const { return root_ / "customers.json"; }
  fs::path shopClip(const std::string& name) const { return out() / "shop" / (name + ".ogg"); }

  Result Run() const { return RunWith("--dialogues '" + dialogues().string() + "'"); }
  Result RunCustomers() const { return RunWith("--customers '" + customers().string() + "'"); }

  // The inputs go into the shell command as they stand, so callers must quote their own paths.
  // Output and error text go to separate files, which lets tests search the error text alone.
  Result RunWith(const std::string& inputs) const {
    const fs::path outLog = root_ / "stdout", errLog = root_ / "stderr";
    const std::string command = "'" VOICEGEN_PATH "' " + inputs + " --out '" + out().string() + "' --jobs 2 > '" +
                                outLog.string() + "' 2> '" + errLog.string() + "'";
    const int raw = std::system(command.c_str());
    Result result;
    // std::system gives a wait status, not an exit code. A run ended by a signal becomes -1, which
    // no normal exit code (0 to 255) can equal.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(outLog);
    result.err = ReadText(errLog);
    return result;
  }

  fs::path root_;
};

struct Clip {
  bool ok = false;
  int rate = 0;
  int channels = 0;
  int format = 0;
  std::vector<float> samples;
  // Divides samples, not frames, by the rate, so it is the true length only for a clip with one
  // channel. The rate test avoids dividing by zero in a clip that was never decoded.
  double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
  // Root mean square, summed in double so that long clips don't lose precision: samples 0.3 and
  // -0.4 give the root of 0.125, about 0.35. An empty clip counts as 0 instead of dividing by
  // zero.
  double rms() const {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
  }
};

// A file that can't be opened comes back with ok false and the other fields at their defaults.
Clip Decode(const fs::path& path) {
  Clip clip;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return clip;
  clip.rate = info.samplerate;
  clip.channels = info.channels;
  clip.format = info.format;
  clip.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file, clip.samples.data(), info.frames);
  // Keeps only the frames really read, so a short read doesn't add zeros that would lengthen the
  // clip and lower its rms.
  clip.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  sf_close(file);
  // A file that opens but holds no frames counts as a failure too.
  clip.ok = got > 0;
  return clip;
}

// The raw strings end on the quote that opens a value and begin again on the one that closes it,
// so the arguments land between quotes. They are not escaped: a quote or backslash in the text
// would change the JSON.
std::string Line(const std::string& character, const std::string& text) {
  return R"({ "character": ")" + character + R"(", "direction": "Left", "faceState": "Idle", "dialogueText": ")" +
         text + R"(" })";
}

std::string Dialogue(const std::vector<std::string>& lines) {
  std::string body = "{ \"dialogueDetails\": [";
  // The comma goes before every entry but the first, so an empty list still gives valid JSON.
  for (size_t i = 0; i < lines.size(); ++i) body += (i ? ", " : "") + lines[i];
  return body + "] }";
}

// Shared by two tests: long enough to outlast a two-word line clearly, and spoken by two
// characters so that just the voice differs.
const std::string kSentence = "سلام قاسم! بیا برویم از مغازهٔ میرزا نان تازه بخریم.";

TEST_F(VoicegenTest, WritesOneDecodableClipPerLine) {
  WriteText(dialogues() / "talk.json",
            Dialogue({Line("Kavel", kSentence),
                      Line("Atefe", "خانه‌ها را ببین، چه قشنگ‌اند."), Line("Mirza", "")}));
  WriteText(dialogues() / "short.json", Dialogue({Line("Ghasem", "باشه داداش!")}));
  const Result result = Run();
  ASSERT_EQ(result.status, 0) << result.err;

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out() / "voice")) names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so the names are sorted before the comparison. Comparing the
  // full list also catches clips that should not be there.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"short_0.ogg", "talk_0.ogg", "talk_1.ogg", "talk_2.ogg"}));

  // talk_2 is left out because its text is empty: it must still get a clip, but a silent one,
  // checked separately below.
  for (const char* name : {"talk_0", "talk_1", "short_0"}) {
    const Clip clip = Decode(clipPath(name));
    ASSERT_TRUE(clip.ok) << name;
    EXPECT_EQ(clip.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS) << name;
    EXPECT_EQ(clip.channels, 1) << name;
    EXPECT_GT(clip.rms(), 0.01) << name << " is silent";
    EXPECT_GT(clip.seconds(), 0.3) << name;
    EXPECT_LT(clip.seconds(), 10.0) << name;
  }
  // The long sentence takes clearly longer to say than the two-word one.
  EXPECT_GT(Decode(clipPath("talk_0")).seconds(), 2 * Decode(clipPath("short_0")).seconds());

  const Clip empty = Decode(clipPath("talk_2"));
  ASSERT_TRUE(empty.ok);
  // An empty line becomes a short silence of about 0.3 s, so its clip still decodes like the
  // others.
  EXPECT_NEAR(empty.seconds(), 0.3, 0.02);
  EXPECT_LT(empty.rms(), 1e-4);
}

TEST_F(VoicegenTest, SpeakersSoundDifferent) {
  WriteText(dialogues() / "same.json", Dialogue({Line("Ghasem", kSentence), Line("Mirza", kSentence)}));
  const Result result = Run();
  ASSERT_EQ(result.status, 0) << result.err;
  const Clip quick = Decode(clipPath("same_0")), slow = Decode(clipPath("same_1"));
  ASSERT_TRUE(quick.ok && slow.ok);
  // The little brother talks fast, the old shopkeeper slowly: the same words take him far longer.
  EXPECT_GT(slow.seconds(), 1.3 * quick.seconds());

  // And higher: count rising zero crossings in the voiced parts as a rough pitch.
  auto crossingsPerSecond = [](const Clip& c) {
    size_t crossings = 0, voiced = 0;
    // A fiftieth of a second, 20 ms: 441 samples at 22050 Hz. The loop drops a last window that is
    // not full.
    const size_t window = static_cast<size_t>(c.rate / 50);
    for (size_t start = 0; start + window <= c.samples.size(); start += window) {
      double energy = 0;
      for (size_t i = start; i < start + window; ++i) energy += static_cast<double>(c.samples[i]) * c.samples[i];
      // Pauses and quiet sounds are skipped, since noise around zero would add crossings that have
      // nothing to do with pitch.
      if (std::sqrt(energy / static_cast<double>(window)) < 0.05) continue;
      ++voiced;
      // Counting only the step from negative to non-negative gives one crossing per cycle of a
      // simple wave. Pairs that straddle two windows are not counted, which affects both clips
      // alike.
      for (size_t i = start + 1; i < start + window; ++i)
        if (c.samples[i - 1] < 0 && c.samples[i] >= 0) ++crossings;
    }
    // Divides by the time of the counted windows, not the whole clip, so pauses don't lower the
    // result. 100 windows of 441 samples at 22050 Hz are 2 s, so 400 crossings give 200 a second.
    // With no loud window the result is 0.
    return voiced ? static_cast<double>(crossings) / (static_cast<double>(voiced) * window / c.rate) : 0.0;
  };
  EXPECT_GT(crossingsPerSecond(quick), crossingsPerSecond(slow));
}

TEST_F(VoicegenTest, SecondRunRewritesOnlyChangedDialogues) {
  WriteText(dialogues() / "a.json", Dialogue({Line("Kavel", "اول"), Line("Payam", "دوم")}));
  WriteText(dialogues() / "b.json", Dialogue({Line("Javad", "سوم")}));
  ASSERT_EQ(Run().status, 0);

  // Write times after the first run, by file name. They are the reference for both the untouched
  // rerun and the edit that follows.
  std::map<std::string, fs::file_time_type> before;
  for (const auto& entry : fs::directory_iterator(out() / "voice"))
    before[entry.path().filename().string()] = fs::last_write_time(entry.path());
  ASSERT_EQ(before.size(), 3u);

  const Result again = Run();
  ASSERT_EQ(again.status, 0) << again.err;
  for (const auto& [name, time] : before) EXPECT_EQ(fs::last_write_time(out() / "voice" / name), time) << name;

  // Editing one dialogue (it becomes newer than its clips) speaks only that one again; dropping a
  // line removes its clip.
  WriteText(dialogues() / "a.json", Dialogue({Line("Kavel", "اول، دوباره")}));
  // The time is set by hand because an edit made moments after the first run might not come out
  // clearly newer on a file system with coarse times. Five seconds past the clip leaves no doubt.
  fs::last_write_time(dialogues() / "a.json", before["a_0.ogg"] + std::chrono::seconds(5));
  ASSERT_EQ(Run().status, 0);
  EXPECT_NE(fs::last_write_time(clipPath("a_0")), before["a_0.ogg"]);
  EXPECT_FALSE(fs::exists(clipPath("a_1")));
  EXPECT_EQ(fs::last_write_time(clipPath("b_0")), before["b_0.ogg"]);
}

TEST_F(VoicegenTest, MalformedDialogueFailsAndNamesTheFile) {
  WriteText(dialogues() / "good.json", Dialogue({Line("Kavel", "سلام")}));
  // The text breaks off inside the first entry, so the file fails as JSON before any speaker or
  // line can be looked at.
  WriteText(dialogues() / "broken.json", R"({ "dialogueDetails": [ { "character": "Kavel", )");
  const Result result = Run();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("broken.json"), std::string::npos) << result.err;
  // The error must point to the broken file alone, so that whoever reads it isn't sent to a
  // dialogue that is fine.
  EXPECT_EQ(result.err.find("good.json"), std::string::npos) << result.err;
  // The good dialogue is still spoken.
  EXPECT_TRUE(Decode(clipPath("good_0")).ok);
}

TEST_F(VoicegenTest, UnknownSpeakerNamesTheFileAndLine) {
  WriteText(dialogues() / "who.json", Dialogue({Line("Kavel", "سلام"), Line("Nobody", "سلام")}));
  const Result result = Run();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("who.json: line 1"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Nobody"), std::string::npos) << result.err;
}

// The voice of a line is its speaker's in the cast file given; a speaker the cast gives no voice is
// refused, and a broken cast is named with the JSON place and speaks nothing.
TEST_F(VoicegenTest, SpeakersSoundAsTheCastFileSays) {
  // Kept outside the dialogues folder, or it would be read as a dialogue itself.
  const fs::path cast = root_ / "characters.json";
  WriteText(dialogues() / "talk.json", Dialogue({Line("Stranger", "سلام")}));
  WriteText(cast, R"([{"id": "Stranger", "voice": {"variant": "f2", "pitch": 70, "speed": 150}}])");
  Result result = RunWith("--dialogues '" + dialogues().string() + "' --cast '" + cast.string() + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Decode(clipPath("talk_0")).ok);
  // Removes the clip of the good run; otherwise the checks below that no clip exists would find
  // this one.
  fs::remove_all(out());

  // The expected text names the file, then the place as a JSON path counted from 0:
  // "/0/voice/pitch" is the pitch of the first speaker, and "/" is the whole document. The last
  // cast is well formed but lacks the speaker, so there the message names the dialogue and its
  // line instead.
  const struct {
    const char* file;
    const char* expected;
  } broken[] = {
      {"{}", "characters.json: /: expected a list of speakers"},
      {R"([{"voice": {"variant": "f2", "pitch": 70, "speed": 150}}])", "characters.json: /0: expected the speaker's id"},
      {R"([{"id": "Stranger"}])", "characters.json: /0: missing \"voice\""},
      {R"([{"id": "Stranger", "voice": {"variant": "f2", "pitch": 170, "speed": 150}}])",
       "characters.json: /0/voice/pitch: expected a whole number from 0 to 99"},
      {R"([{"id": "Stranger", "voice": {"variant": "f2", "pitch": 70, "speed": 150}},
          {"id": "Stranger", "voice": {"variant": "m2", "pitch": 70, "speed": 150}}])",
       "characters.json: /1/id: \"Stranger\" is given by an earlier speaker too"},
      {R"([{"id": "Kavel", "voice": {"variant": "f2", "pitch": 70, "speed": 150}}])",
       "talk.json: line 0: no voice for speaker \"Stranger\" (not in the cast)"},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.file);
    WriteText(cast, b.file);
    result = RunWith("--dialogues '" + dialogues().string() + "' --cast '" + cast.string() + "'");
    EXPECT_NE(result.status, 0);
    // Looks for the text anywhere in the error output, because the file name may come with its
    // folder in front.
    EXPECT_NE(result.err.find(b.expected), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(clipPath("talk_0")));
  }
}

// A customers file from its entries.
std::string Customers(const std::vector<std::string>& entries) {
  std::string body = R"({ "customers": [)";
  for (size_t i = 0; i < entries.size(); ++i) body += (i ? ", " : "") + entries[i];
  return body + "] }";
}

// The id is put between quotes, but lines and voice are pasted in as raw JSON. That lets the
// malformed cases pass a value of the wrong type or leave a field out.
std::string Customer(const std::string& id, const std::string& lines,
                     const std::string& voice = R"({ "variant": "f2", "pitch": 40, "speed": 140 })") {
  return R"({ "id": ")" + id + R"(", "name": "مشتری", "voice": )" + voice + R"(, "lines": )" + lines + " }";
}

// A valid set with two greetings and one line for each of the other moods, so one customer with it
// makes four clips.
const std::string kMoods =
    R"({ "Hi": ["سلام آقا کاول", "یه چیزی می‌خواستم"], "AngryLeft": ["من رفتم"], "ThanksLeft": ["دستت درد نکنه"] })";

std::vector<std::string> ShopClips(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that doesn't exist gives an empty list instead of an exception.
  // The malformed cases rely on this, as they may leave no shop folder at all.
  for (const auto& entry : fs::directory_iterator(dir, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(VoicegenTest, SpeaksEveryCustomerLineIntoTheShopFolderBesideTheDialogues) {
  WriteText(dialogues() / "talk.json", Dialogue({Line("Kavel", "سلام")}));
  // The second customer lists the moods in another order and has two angry lines, so the names
  // checked below must come from the mood and the place within its list, not from the order in the
  // file.
  WriteText(customers(), Customers({Customer("hajkhanom", kMoods),
                                    Customer("worker2", R"({ "ThanksLeft": ["دمت گرم"], "Hi": ["سلام داداش"],
                                                             "AngryLeft": ["رفتم", "اینجوری نمی‌شه"] })",
                                             R"({ "variant": "m7", "pitch": 38, "speed": 165 })")}));
  const Result result =
      RunWith("--dialogues '" + dialogues().string() + "' --customers '" + customers().string() + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Decode(clipPath("talk_0")).ok);
  // Written in sorted order, because ShopClips sorts what it finds and the two lists are compared
  // entry by entry.
  const std::vector<std::string> expected = {"hajkhanom_angry_1.ogg",  "hajkhanom_hi_1.ogg",  "hajkhanom_hi_2.ogg",
                                             "hajkhanom_thanks_1.ogg", "worker2_angry_1.ogg", "worker2_angry_2.ogg",
                                             "worker2_hi_1.ogg",       "worker2_thanks_1.ogg"};
  ASSERT_EQ(ShopClips(out() / "shop"), expected);
  for (const std::string& name : expected) {
    const Clip clip = Decode(out() / "shop" / name);
    ASSERT_TRUE(clip.ok) << name;
    EXPECT_EQ(clip.channels, 1) << name;
    EXPECT_GT(clip.rms(), 0.01) << name << " is silent";
    EXPECT_GT(clip.seconds(), 0.3) << name;
  }

  // Nothing changed: nothing is spoken again. A line taken out of the file takes its clip along.
  std::map<std::string, fs::file_time_type> before;
  for (const std::string& name : expected) before[name] = fs::last_write_time(out() / "shop" / name);
  ASSERT_EQ(RunCustomers().status, 0);
  for (const auto& [name, time] : before) EXPECT_EQ(fs::last_write_time(out() / "shop" / name), time) << name;
  // Drops the second customer and one greeting of the first, so eight clips must shrink to three.
  // The greeting that stays has a new text.
  WriteText(customers(), Customers({Customer("hajkhanom", R"({ "Hi": ["سلام"], "AngryLeft": ["من رفتم"],
                                                               "ThanksLeft": ["دستت درد نکنه"] })")}));
  // Makes the file clearly newer than its clips, however coarse the file times are.
  fs::last_write_time(customers(), before["hajkhanom_hi_1.ogg"] + std::chrono::seconds(5));
  const Result shorter = RunCustomers();
  ASSERT_EQ(shorter.status, 0) << shorter.err;
  EXPECT_EQ(ShopClips(out() / "shop"),
            (std::vector<std::string>{"hajkhanom_angry_1.ogg", "hajkhanom_hi_1.ogg", "hajkhanom_thanks_1.ogg"}));
  EXPECT_NE(fs::last_write_time(shopClip("hajkhanom_hi_1")), before["hajkhanom_hi_1.ogg"]);
}

TEST_F(VoicegenTest, AMalformedCustomersFileIsNamedWithTheJsonPlaceAndWritesNothing) {
  // Placed before the faulty entry in several cases, which moves the fault to index 1. That shows
  // that the place is really counted, and that a valid customer ahead of a fault is not spoken.
  const std::string good = Customer("hajkhanom", kMoods);
  // Each message holds the JSON place and the fault; the path of the file is added in the check.
  // "/customers/0/lines/Hi/1" is the second greeting of the first customer.
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } kCases[] = {
      {"bad JSON", R"({ "customers": [ { "id": )", "not valid JSON"},
      {"no customers list", R"({ "people": [] })", R"(/: expected an object with a "customers" list)"},
      {"customers not a list", R"({ "customers": {} })", "/customers: expected a list of customers"},
      {"entry not an object", Customers({good, "7"}), "/customers/1: expected a customer (an object)"},
      {"missing id", Customers({R"({ "name": "x" })"}), R"(/customers/0: missing "id")"},
      {"id with capitals", Customers({good, Customer("Haj-Khanom", kMoods)}),
       "/customers/1/id: expected an id of lower-case letters and digits"},
      {"id twice", Customers({good, good}), R"(/customers/1/id: "hajkhanom" is used by an earlier customer)"},
      {"pitch as text", Customers({Customer("a", kMoods, R"({ "variant": "f2", "pitch": "40", "speed": 140 })")}),
       "/customers/0/voice/pitch: expected a whole number from 0 to 99"},
      {"missing speed", Customers({Customer("a", kMoods, R"({ "variant": "f2", "pitch": 40 })")}),
       R"(/customers/0/voice: missing "speed")"},
      {"mood lines not a list",
       Customers({good, Customer("b", R"({ "Hi": "سلام", "AngryLeft": ["رفتم"], "ThanksLeft": ["مرسی"] })")}),
       "/customers/1/lines/Hi: expected a list of texts"},
      {"unknown mood",
       Customers({Customer(
           "a", R"({ "Hi": ["سلام"], "Happy": ["آخ جون"], "AngryLeft": ["رفتم"], "ThanksLeft": ["مرسی"] })")}),
       "/customers/0/lines/Happy: unknown mood"},
      {"missing mood", Customers({Customer("a", R"({ "Hi": ["سلام"], "AngryLeft": ["رفتم"] })")}),
       R"(/customers/0/lines: missing "ThanksLeft")"},
      {"empty line list", Customers({Customer("a", R"({ "Hi": [], "AngryLeft": ["رفتم"], "ThanksLeft": ["مرسی"] })")}),
       "/customers/0/lines/Hi: expected at least one line"},
      {"a line not text",
       Customers({Customer("a", R"({ "Hi": ["سلام", 3], "AngryLeft": ["رفتم"], "ThanksLeft": ["مرسی"] })")}),
       "/customers/0/lines/Hi/1: expected a text"},
      {"a blank line", Customers({Customer("a", R"({ "Hi": ["  "], "AngryLeft": ["رفتم"], "ThanksLeft": ["مرسی"] })")}),
       "/customers/0/lines/Hi/0: the line is empty"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case starts without output, so a clip found afterwards can only come from that case.
    fs::remove_all(out());
    WriteText(customers(), c.text);
    const Result result = RunCustomers();
    // Asks for exactly 1, not just any failure, so a crash, which RunWith turns into -1, does not
    // pass as a refusal.
    EXPECT_EQ(result.status, 1) << result.err;
    // Requires the full path right before the place and message, so the wording and the file named
    // are checked together.
    EXPECT_NE(result.err.find(customers().string() + ": " + c.message), std::string::npos) << result.err;
    // The good customers before the mistake are not spoken either: the shop is all or nothing.
    EXPECT_TRUE(ShopClips(out() / "shop").empty());
  }
}

}  // namespace

namespace {

// The table of spoken forms is content too: a mistake in it is named with its JSON place, and
// nothing is spoken with a half-read table.
TEST_F(VoicegenTest, AMalformedTableOfSpokenFormsIsNamedAndNothingIsSpoken) {
  WriteText(dialogues() / "talk.json", Dialogue({Line("Kavel", "سلام")}));
  // The valid sections that follow "words", without the outer braces: a case puts its own faulty
  // "words" in front and the closing brace behind, so that is the only mistake in the table.
  const std::string good = R"("clitics": { "letters": ["ش"] },
                              "shortVerbs": { "prefixes": ["می"], "maxStemLetters": 2, "ending": "ه" })";
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } kCases[] = {
      {"not JSON", "{ \"words\": ", "not valid JSON"},
      {"words not an object", R"({ "words": [], )" + good + "}", "/words: expected an object"},
      {"a spoken form not text", R"({ "words": { "رو": 3 }, )" + good + "}", "/words/رو: expected one word"},
      {"a clitic of two letters", R"({ "words": {}, "clitics": { "letters": ["شون"] },
          "shortVerbs": { "prefixes": ["می"], "maxStemLetters": 2, "ending": "ه" } })",
       "/clitics/letters/0: expected a single letter"},
      {"stem length out of range", R"({ "words": {}, "clitics": { "letters": [] },
          "shortVerbs": { "prefixes": ["می"], "maxStemLetters": 0, "ending": "ه" } })",
       "/shortVerbs/maxStemLetters: expected a whole number from 1 to 9"},
  };
  // Lies outside both the dialogues and the output folder, so it is not read as a dialogue and
  // clearing the output doesn't touch it.
  const fs::path table = root_ / "spoken.json";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out());
    WriteText(table, c.text);
    const Result result = RunWith("--dialogues '" + dialogues().string() + "' --spoken '" + table.string() + "'");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(table.string() + ": " + c.message), std::string::npos) << result.err;
    // The dialogue itself is valid, so a missing clip shows that the table is checked before
    // anything is spoken.
    EXPECT_FALSE(fs::exists(clipPath("talk_0")));
  }
}

}  // namespace
