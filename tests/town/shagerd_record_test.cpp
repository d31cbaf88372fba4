// The older apprentice record played through its own scene, "ShagerdRecord": the hire panel's two
// choices, the apprentice's hand-over button and quitting, with the saved store read back from
// its file.

#include "apprentice/Zemo_ShagerdManager.h"
#include "text/Numbers.h"
#include "town_fixture.h"

namespace {

constexpr const char* kCanvas = "RecordCanvas";

class ShagerdRecord : public TownTest {
 protected:
  void LoadRecord() {
    auto errors = world->LoadSceneNow("ShagerdRecord");
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    Step();
  }
  // A saved game with a hired apprentice whose reference moment is `since`.
  void SaveHired(int kind, const std::string& since) {
    auto& s = world->store;
    s.SetInt(SavedState::kIsFirstTime, 1);
    s.SetInt(SavedState::kCoins, 1000);
    s.SetInt(SavedState::kPurchaseType, kind);
    s.SetString(SavedState::kLastQuit, since);
    s.Save();
  }
  // What the store holds, checked to be committed (the world's own connection: a second one on the
  // same file would compete with it for the lock).
  int Committed(const char* key) {
    EXPECT_FALSE(world->store.HasPendingWrites()) << key << " is not committed";
    return world->store.GetInt(key, -12345);
  }
  std::string CommittedText(const char* key) {
    EXPECT_FALSE(world->store.HasPendingWrites()) << key << " is not committed";
    return world->store.GetString(key, "(none)");
  }
  int64_t SecondsSinceStart(const std::string& text) {
    auto moment = engine::ParseTimeText(text);
    EXPECT_TRUE(moment) << text;
    return moment ? moment->ToSeconds() - engine::DateTime{2026, 12, 22, 10, 0, 0}.ToSeconds() : -1;
  }
  bool Shown(const std::string& path) {
    auto* o = world->Find(path);
    return o && o->activeInHierarchy();
  }
  std::string Path(const std::string& rest) { return std::string(kCanvas) + "/" + rest; }
  void CollectFromTheApprentice() { Tap(Path("ApprenticeButton")); }
  // Both choices of the hire panel carry the "hired" mark.
  bool Marked() {
    auto* normal = world->Find(Path("HirePanel/Normal/Hired"));
    auto* vip = world->Find(Path("HirePanel/VIP/Hired"));
    EXPECT_TRUE(normal && vip);
    return normal && vip && normal->activeSelf() && vip->activeSelf();
  }
};

}  // namespace

TEST_F(ShagerdRecord, HiringEachKindStoresItsNumberAndTheMomentAndSaves) {
  struct Case {
    const char* choice;
    int stored;
  } cases[] = {{"Normal", 1}, {"VIP", 2}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(dataDir);
    MakeWorld();
    LoadRecord();
    EXPECT_FALSE(Marked()) << "nobody hired yet";
    Tap(Path("HireButton"));
    ASSERT_TRUE(Shown(Path("HirePanel"))) << c.choice;
    Tap(Path(std::string("HirePanel/") + c.choice));
    EXPECT_FALSE(Shown(Path("HirePanel"))) << "a choice closes the panel";
    EXPECT_EQ(Committed(SavedState::kPurchaseType), c.stored) << c.choice;
    EXPECT_EQ(SecondsSinceStart(CommittedText(SavedState::kLastQuit)), 0) << c.choice;
    EXPECT_TRUE(Marked()) << c.choice;
    EXPECT_EQ(Zemo_ShagerdManager::Instance->purchaseType, static_cast<Zemo_ShagerdManager::PurchaseType>(c.stored));
    // The next start reads the hire back.
    Restart();
    LoadRecord();
    EXPECT_EQ(Zemo_ShagerdManager::Instance->purchaseType, static_cast<Zemo_ShagerdManager::PurchaseType>(c.stored));
  }
}

TEST_F(ShagerdRecord, CoinsCountedFromTheStoredMomentCappedByKindAreHandedOverOnce) {
  struct Case {
    int kind;
    const char* since;
    int expected;
  } cases[] = {
      {1, "2026-12-22 07:00:00", 10800},  // three hours
      {1, "2026-12-22 04:00:00", 20000},  // six hours: a Normal apprentice's cap
      {2, "2026-12-21 20:00:00", 50000},  // fourteen hours: a VIP apprentice's cap
      {2, "2026-12-22 07:00:00", 10800},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dataDir);
    MakeWorld();
    SaveHired(c.kind, c.since);
    LoadRecord();
    CollectFromTheApprentice();
    EXPECT_EQ(Committed(SavedState::kCoins), 1000 + c.expected) << c.since << ": committed at once";
    EXPECT_TRUE(Shown(Path("HandOverPanel")));
    EXPECT_EQ(world->Find(Path("HandOverPanel/Amount"))->GetComponent<engine::RtlText>()->text,
              PersianNumber(c.expected));
    EXPECT_EQ(world->Find(Path("CoinDisplay/CoinText"))->GetComponent<engine::Text>()->text,
              PersianNumber(1000 + c.expected));
    Tap(Path("HandOverPanel/CloseButton"));
    EXPECT_FALSE(Shown(Path("HandOverPanel")));

    // The same hours are not paid again: not in this scene, nor after quitting and coming back.
    CollectFromTheApprentice();
    EXPECT_EQ(Committed(SavedState::kCoins), 1000 + c.expected) << c.since;
    Restart();
    LoadRecord();
    CollectFromTheApprentice();
    EXPECT_EQ(Committed(SavedState::kCoins), 1000 + c.expected) << c.since;
  }
}

TEST_F(ShagerdRecord, QuittingWritesTheMomentAndKeepsWhatIsOwed) {
  // Nobody hired: the moment of quitting.
  LoadRecord();
  StepSeconds(2);
  Restart();
  EXPECT_EQ(SecondsSinceStart(CommittedText(SavedState::kLastQuit)), 2);

  // Three hours owed and not collected: the moment is back-dated by them, and they are paid next time.
  std::filesystem::remove_all(dataDir);
  MakeWorld();
  SaveHired(1, "2026-12-22 07:00:00");
  LoadRecord();
  StepSeconds(2);
  Restart();
  EXPECT_EQ(SecondsSinceStart(CommittedText(SavedState::kLastQuit)), 2 - 3 * 3600);
  world->clock.SetStart({2026, 12, 22, 10, 0, 2});  // coming back at once
  LoadRecord();
  CollectFromTheApprentice();
  EXPECT_EQ(Committed(SavedState::kCoins), 1000 + 10800);
}

TEST_F(ShagerdRecord, AMomentInTheFutureOrUnreadableCountsNothingAndKeepsTheHire) {
  struct Case {
    const char* since;
    bool logged;
  } cases[] = {{"2026-12-22 13:00:00", false}, {"yesterday at noon", true}, {"2026-02-30 10:00:00", true}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(dataDir);
    MakeWorld();
    SaveHired(1, c.since);
    engine::LogCapture log;
    LoadRecord();
    CollectFromTheApprentice();
    EXPECT_EQ(Committed(SavedState::kCoins), 1000) << c.since;
    EXPECT_FALSE(Shown(Path("HandOverPanel"))) << c.since;
    EXPECT_EQ(log.ErrorCount(), c.logged ? 1 : 0) << c.since;
    EXPECT_EQ(Zemo_ShagerdManager::Instance->purchaseType, Zemo_ShagerdManager::PurchaseType::Normal) << c.since;
    // Quitting leaves a good moment: the apprentice earns from then on.
    Restart();
    EXPECT_EQ(Committed(SavedState::kPurchaseType), 1) << c.since;
    EXPECT_EQ(SecondsSinceStart(CommittedText(SavedState::kLastQuit)), 0) << c.since;
  }
}
