#pragma once
// The main menu: the play button shows the episode choice; either episode fades to black and
// opens the town, where the saved quest index decides where the story goes on. The second
// episode stays locked until the story is far enough. Collected gifts are granted here.

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"

class Menu : public engine::Component {
 public:
  static inline Menu* Instance = nullptr;
  static constexpr int kGiftNormalApprentice = 702;
  static constexpr int kGiftVipApprentice = 703;
  static constexpr int kGiftCoins = -1;

  engine::Ref<engine::GameObject> shagerdPanel;
  engine::Ref<engine::Image> blackScreen;
  float fadeDuration = 1;
  engine::Ref<engine::AudioSource> UIClick_1_Source, UIClick_2_Source;
  engine::Ref<engine::GameObject> episodeSection;
  engine::Ref<engine::GameObject> e2_LockedPanel;
  // Says why the second episode is locked; shown when the lock is tapped.
  engine::Ref<engine::GameObject> e2_LockedHint;
  // After the story's end: the offer of a new game and the window that asks before it starts.
  engine::Ref<engine::GameObject> newGameButton;
  engine::Ref<engine::GameObject> newGamePanel;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override;
  void Start() override;
  // Escape or Back closes the episode choice.
  void Update() override;

  void PlayGame();
  // After the story's end the first episode is played again only from the start: its button asks
  // for a new game (the menu's own offer). The second episode's button opens the town as the end left it.
  void StartEpisode_One();
  void StartEpisode_Two() { FadeToBlack(); }
  // One press starts once: a second would queue a second fade and a second load of the town.
  void FadeToBlack() {
    if (!starting_) StartRoutine(FadeBlackScreenToStart());
  }
  void OpenShagerdPanel();
  void CloseEpisodeSection();
  void ShowEpisodeTwoLocked();
  void OpenNewGameConfirm();
  void CancelNewGame();
  // Keeps the ended game's save aside (never deleted) and opens the menu on a fresh one.
  void ConfirmNewGame();
  void FetchGifts_OnCollected(int categoryIndex, int item);

 private:
  engine::Routine FadeBlackScreenToStart();
  int questIndex_ = 0;
  bool gameEnded_ = false;
  bool starting_ = false;  // an episode was chosen: the fade to the town runs
  int giftListener_ = 0;  // exactly one menu listens to collected gifts while the menu is open
};
