// The delivery target's parcel on the real town, through taps: it shows only while Kavel carries
// an order, its arrow with it, and the target stays placed either way.

#include "town_fixture.h"

namespace {

bool ParcelShows(engine::GameObject* marker) {
  if (!marker->activeInHierarchy()) return false;
  for (auto* part : marker->children())
    if (!part->activeInHierarchy()) return false;
  return !marker->children().empty();
}

}  // namespace

TEST_F(TownTest, TheParcelOverTheDeliveryTargetShowsOnlyWhileAnOrderIsInHand) {
  SaveAt(4);
  LoadTown();
  auto* capacity = NewGameplay::Instance->gameplayCapacity.get();
  auto* marker = Town()->gameplayPoint.get();
  auto* pointer = Zemo_QuestPointerShower::Instance;
  auto* crate = world->Find("Places/RefreshPoint");
  const int coins = world->store.GetInt(SavedState::kCoins);
  const float away = 30;  // far enough that the target is off screen and its arrow would show
  auto arrow = [&] {
    return pointer->leftCircleGameplay->gameObject()->activeSelf() ||
           pointer->rightCircleGameplay->gameObject()->activeSelf();
  };

  // A new day: no order in hand. The target is placed but no parcel shows, nor its arrow.
  ASSERT_TRUE(capacity->AreAllObjectsInactive());
  ASSERT_TRUE(marker->activeInHierarchy()) << "the target is placed all the same";
  Player()->transform().SetPosition({marker->transform().position().x + away, -5.74f, 0});
  StepSeconds(2);
  EXPECT_FALSE(ParcelShows(marker)) << "no parcel with nothing to deliver";
  EXPECT_FALSE(arrow()) << "no arrow to an empty target";

  // Orders from the crate: the parcel and its arrow show.
  Player()->transform().SetPosition({crate->transform().position().x + 2, -5.74f, 0});
  StepSeconds(2);
  Tap("Places/RefreshPoint");
  StepSeconds(1);
  ASSERT_FALSE(capacity->AreAllObjectsInactive()) << "the crate gave orders";
  EXPECT_TRUE(ParcelShows(marker));
  Player()->transform().SetPosition({marker->transform().position().x + away, -5.74f, 0});
  StepSeconds(2);
  EXPECT_TRUE(arrow()) << "the arrow points at the parcel";

  // Every order delivered: the next target is placed, without a parcel.
  for (int order = 0; order < 3; ++order) {
    Player()->transform().SetPosition({marker->transform().position().x + 2, -5.74f, 0});
    StepSeconds(2);
    ASSERT_TRUE(ParcelShows(marker)) << "order " << order;
    Tap("Places/GameplayPoint");
    StepSeconds(1);
  }
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), coins + 60) << "three deliveries paid";
  EXPECT_TRUE(capacity->AreAllObjectsInactive());
  EXPECT_TRUE(marker->activeInHierarchy()) << "a next target is placed";
  EXPECT_FALSE(ParcelShows(marker)) << "but shows no parcel until the next refill";
}
