// The shop's one voice channel: a line at a time, a queue with waiting times, lines that cut in,
// and silence once the shift is over.

#include <memory>
#include <vector>

#include "tests/shop/shop_fixture.h"

namespace {
std::shared_ptr<const engine::AudioClip> Clip(const char* name, double seconds) {
  const int rate = 22050;
  return std::make_shared<engine::AudioClip>(name, rate, 1, std::vector<float>(static_cast<size_t>(seconds * rate), 0.1f));
}
}  // namespace

TEST_F(ShopTest, TheVoiceChannelQueuesDropsAndCutsIn) {
  OpenShop();
  auto* channel = Torvan_DialoguesManager::Instance;
  ASSERT_NE(channel, nullptr);
  auto* source = channel->source.get();
  auto speaking = [&] { return source->isPlaying() ? source->clip.clip->name() : std::string("-"); };
  auto a = Clip("a", 1.0), b = Clip("b", 0.5), c = Clip("c", 0.5);

  struct Case {
    const char* what;
    float waitB;      // how long b may wait behind a
    bool instantB;
    double listenAt;  // seconds after b was asked for
    const char* heard;
  };
  const Case cases[] = {
      {"an idle channel plays at once", 0, false, 0.2, "a"},
      {"a line waits its turn", 2.0, false, 1.2, "b"},
      {"a line that waited too long is dropped", 0.5, false, 1.2, "-"},
      {"an instant line cuts in", 0, true, 0.1, "b"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    channel->ShutDown();
    channel->Play(a, 0, false);
    if (std::string(k.what) != "an idle channel plays at once") channel->Play(b, k.waitB, k.instantB);
    StepSeconds(k.listenAt);
    EXPECT_EQ(speaking(), k.heard);
  }

  // An instant line also empties the queue: what waited behind the old line never plays.
  channel->ShutDown();
  channel->Play(a, 0, false);
  channel->Play(c, 5, false);
  channel->Play(b, 0, true);
  EXPECT_TRUE(channel->WaitingList.empty());
  StepSeconds(0.7);
  EXPECT_EQ(speaking(), "-");

  // A line asked for while idle plays at once even when marked instant or not.
  channel->Play(c, 0, true);
  EXPECT_EQ(speaking(), "c");
}

TEST_F(ShopTest, AfterTheEndTheCustomersStaySilent) {
  OpenShop();
  Clock()->timeValue = 0.05f;
  StepSeconds(0.2);
  auto* channel = Torvan_DialoguesManager::Instance;
  channel->Play(std::make_shared<engine::AudioClip>("late", 22050, 1, std::vector<float>(22050, 0.1f)), 5, false);
  Step();
  EXPECT_FALSE(channel->source->isPlaying());
  EXPECT_TRUE(channel->WaitingList.empty());
}

TEST_F(ShopTest, CustomersSpeakTheirOwnLinesForEachMood) {
  OpenShop();
  for (auto& c : Market()->customers) {
    auto* voice = c->sounds.get();
    ASSERT_NE(voice, nullptr) << c->gameObject()->name();
    for (auto mood : {Torvan_CustomersSounds::CustomerState::Hi, Torvan_CustomersSounds::CustomerState::AngryLeft,
                      Torvan_CustomersSounds::CustomerState::ThanksLeft}) {
      Torvan_DialoguesManager::Instance->ShutDown();
      voice->PlaySound(mood);
      EXPECT_TRUE(Torvan_DialoguesManager::Instance->source->isPlaying())
          << c->gameObject()->name() << " mood " << static_cast<int>(mood);
    }
  }
}
