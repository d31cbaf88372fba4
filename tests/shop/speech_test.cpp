// What a player who cannot hear sees in both shop set-ups ("Torvan" and "TorvanBoxes"): every
// customer line written in a speech bubble over the speaker's card for as long as it is spoken,
// through the one voice channel's queue; and a tap on an item nobody wants, which only shakes it.

#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "grocery/New_CustomerManager.h"
#include "grocery/ShopEffects.h"
#include "tests/shop/shop_fixture.h"

namespace {

// Every line of the customers file, by customer id and mood.
std::map<std::string, std::map<std::string, std::set<std::string>>> CustomerLines() {
  std::ifstream in(std::filesystem::path(KAVEL_ASSETS_OUT) / "shop" / "customers.json");
  auto file = nlohmann::json::parse(in);
  std::map<std::string, std::map<std::string, std::set<std::string>>> lines;
  for (const auto& c : file["customers"])
    for (const auto& [mood, said] : c["lines"].items())
      for (const auto& line : said) lines[c["id"].get<std::string>()][mood].insert(line.get<std::string>());
  return lines;
}

class ShopSpeech : public ShopTest {
 protected:
  // Quits as the app would and opens the same saved data again, with the same seed.
  void Restart() {
    world->Quit();
    MakeWorld();
  }
  std::string Bubble(int box) {
    auto* o = world->Find("Canvas/CustomersPanel/Box" + std::to_string(box) + "/Bubble");
    return o && o->activeInHierarchy() ? o->GetComponent<SpeechBubble>()->text->text : "";
  }
  int BubblesShown() {
    int shown = 0;
    for (int i = 0; i < 3; ++i) shown += !Bubble(i).empty();
    return shown;
  }
  engine::AudioSource* Voice() { return world->Find("Audio/Effects/Voice")->GetComponent<engine::AudioSource>(); }
  double VoiceLength() { return Voice()->clip.clip ? Voice()->clip.clip->length() : 0; }
};

}  // namespace

// Torvan: a serve is thanked at once over the served card, in the player's sight whether the
// sound is on or off, and the words go when the voice ends.
TEST_F(ShopSpeech, AThankYouShowsOverTheServedCardForExactlyAsLongAsItIsSpokenSoundOnOrOff) {
  const auto lines = CustomerLines();
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    world->store.SetInt(SavedState::kSFXEnabled, soundOn ? 1 : 0);
    OpenShop();
    StepSeconds(1);
    for (int box : {0, 2}) {
      SCOPED_TRACE(box);
      const std::string who = Market()->waitingCustomers[static_cast<size_t>(box)]->gameObject()->name();
      EXPECT_EQ(Bubble(box), "") << "nothing said yet";
      TapItem(Wanted(box));
      ASSERT_TRUE(Voice()->isPlaying()) << "the thanks is spoken (muted or not)";
      const std::string said = Bubble(box);
      EXPECT_EQ(lines.at(who.substr(std::string("Customer_").size())).at("ThanksLeft").count(said), 1u)
          << "\"" << said << "\" is one of " << who << "'s thanks in the customers file";
      EXPECT_EQ(BubblesShown(), 1) << "one line at a time";
      const double length = VoiceLength();
      ASSERT_GT(length, 0.3);
      StepSeconds(length - 0.15);
      EXPECT_EQ(Bubble(box), said) << "shown while spoken";
      StepSeconds(0.3);
      EXPECT_FALSE(Voice()->isPlaying());
      EXPECT_EQ(BubblesShown(), 0) << "gone when the voice ends";
    }
    Restart();
  }
}

// TorvanBoxes: the first three customers greet through the queue; each greeting shows over its own
// card in turn, one at a time, following the voice; the end of the shift silences the words too.
TEST_F(ShopSpeech, TheGreetingsOfTheSelfTimedBoxesShowInTurnOverEachCardAsTheQueueSpeaksThem) {
  const auto lines = CustomerLines();
  OpenShop(true, "TorvanBoxes");
  auto* orders = New_CustomerManager::Instance;
  ASSERT_NE(orders, nullptr);
  std::vector<int> spokeOver;
  std::string last;
  for (int frame = 0; frame < 60 * 8 && spokeOver.size() < 3; ++frame) {
    ASSERT_LE(BubblesShown(), 1) << "one line at a time";
    ASSERT_EQ(BubblesShown() == 1, Voice()->isPlaying()) << "words exactly while a line plays, frame " << frame;
    for (int box = 0; box < 3; ++box) {
      const std::string said = Bubble(box);
      if (said.empty() || said == last) continue;
      bool greeting = false;
      for (const auto& [who, moods] : lines) greeting = greeting || moods.at("Hi").count(said) == 1;
      EXPECT_TRUE(greeting) << "\"" << said << "\" is a greeting of the customers file";
      spokeOver.push_back(box);
      last = said;
    }
    Step();
  }
  // Every box greets, in the order the controller filled them (the queue keeps its order); a line
  // waits 2.5 s at most, so the third may be dropped when the second is long.
  ASSERT_GE(spokeOver.size(), 2u);
  for (size_t k = 0; k < spokeOver.size(); ++k) EXPECT_EQ(spokeOver[k], static_cast<int>(k));

  Tap("Canvas/Hud/PauseButton");
  Tap("Canvas/PausePanel/EndDayButton");
  EXPECT_FALSE(Voice()->isPlaying());
  EXPECT_EQ(BubblesShown(), 0) << "the shift's end takes the words with the voice";
}

// In both set-ups a tap on an item no card wants moves only that item, briefly, and puts it back:
// the coins, the voice, the item sound, the clock, the patience bars and the orders are what they
// are in the same shift without the tap.
TEST_F(ShopSpeech, AWrongTapOnlyShakesTheItemAndChangesNothingElse) {
  struct Seen {
    int coins;
    std::string coinText, clockText;
    std::vector<std::string> orders;
    std::vector<float> bars;
    std::vector<bool> playing;
    bool operator==(const Seen&) const = default;
  };
  for (const char* scene : {"Torvan", "TorvanBoxes"}) {
    SCOPED_TRACE(scene);
    Seen seen[2];
    std::string tappedName;
    for (int run = 0; run < 2; ++run) {
      const bool tap = run == 0;
      OpenShop(true, scene);
      StepSeconds(1);
      // An item no card wants, found by name the same way in both runs.
      engine::GameObject* item = nullptr;
      std::set<std::string> wanted;
      for (int i = 0; i < 3; ++i)
        wanted.insert(world->Find("Canvas/CustomersPanel/Box" + std::to_string(i) + "/Item")
                          ->GetComponent<engine::RtlText>()
                          ->text);
      for (auto* candidate : world->Find("Shelves")->children()) {
        std::string farsi = candidate->GetComponent<MarketItems>() ? candidate->GetComponent<MarketItems>()->farsiName
                                                                    : candidate->GetComponent<Torvan_Items>()->farsiName;
        if (!wanted.count(farsi)) {
          item = candidate;
          break;
        }
      }
      ASSERT_NE(item, nullptr);
      const engine::Vec3 at = item->transform().position();
      if (tap) {
        tappedName = item->name();
        Tap("Shelves/" + item->name());
        float furthest = 0;
        for (int f = 0; f < 30; ++f) {
          furthest = std::max(furthest, std::abs(item->transform().position().x - at.x));
          EXPECT_EQ(item->transform().position().y, at.y);
          Step();
        }
        EXPECT_GT(furthest, 0.05f) << "the tapped item shakes";
        EXPECT_EQ(item->transform().position(), at) << "and comes back exactly";
      } else {
        EXPECT_EQ(item->name(), tappedName);
        Step(32);  // the same frames as the tap's two and the shake's thirty
        EXPECT_EQ(item->transform().position(), at);
      }
      Seen& s = seen[run];
      s.coins = ShiftCoins();
      s.coinText = world->Find("Canvas/Hud/Coins/Count")->GetComponent<engine::Text>()->text;
      s.clockText = world->Find("Canvas/Hud/Clock/Time")->GetComponent<engine::Text>()->text;
      for (int i = 0; i < 3; ++i) {
        const std::string box = "Canvas/CustomersPanel/Box" + std::to_string(i);
        s.orders.push_back(world->Find(box + "/Item")->GetComponent<engine::RtlText>()->text);
        s.bars.push_back(world->Find(box + "/Bar")->GetComponent<engine::Slider>()->value);
      }
      for (auto* source : world->FindAll<engine::AudioSource>()) s.playing.push_back(source->isPlaying());
      Restart();
    }
    EXPECT_TRUE(seen[0] == seen[1]) << "the wrong tap changed something besides the item's place";
    EXPECT_EQ(seen[0].coins, seen[1].coins);
    EXPECT_EQ(seen[0].orders, seen[1].orders);
    EXPECT_EQ(seen[0].bars, seen[1].bars);
  }
}
