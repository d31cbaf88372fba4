#pragma once
// The town's controller: the hub through which the town's components reach its shared objects,
// the start-up of the town by the saved quest index, the three black-screen fades, and the
// left/right movement buttons with their double-tap run. It is the story's listener (core/TownListener.h):
// the story, the street and the apprentice reach the town only through that interface.

#include <functional>
#include <optional>
#include <utility>

#include "core/PlayerMovement.h"
#include "core/StoryIndex.h"
#include "core/TownListener.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/widgets.h"
#include "town/Camera_Main.h"
#include "town/WorkManager.h"

class GameManager : public engine::Component, public TownListener {
 public:
  static inline GameManager* Instance = nullptr;

  engine::Ref<Camera_Main> mainCamera;
  engine::Ref<PlayerMovement> playerMovement;
  engine::Ref<WorkManager> workManager;
  // The tappable places that dialogues hide: the apprentice point, the three promotion points,
  // the street gameplay point with its tutorial and capacity display, and the work point (the
  // shop's tap target here, its pointer through `workManager`).
  engine::Ref<engine::GameObject> shagerdPoint;
  engine::Ref<engine::GameObject> melvraPoint, dornikPoint, karvoPoint;
  engine::Ref<engine::GameObject> workPoint;
  engine::Ref<engine::GameObject> gameplayPoint, gameplayTutorial, gameplayCapacity;
  engine::Ref<engine::Image> blackScreen;
  float fadeDuration = 1;
  engine::Ref<engine::AudioSource> SFX_AudioSource;
  engine::Ref<engine::AudioSource> BuyAudioSource;
  engine::Ref<engine::AudioSource> gameplayCoin_Source;
  engine::Ref<engine::GameObject> coinCanvas;
  engine::Ref<engine::AudioSource> FootStep_Source;
  engine::Ref<engine::GameObject> shagerdObj;
  engine::Ref<engine::GameObject> endSplash;
  engine::Ref<engine::GameObject> shagerdActivePanel;
  engine::Ref<engine::RtlText> collectedCoinText;
  engine::Ref<engine::GameObject> taxi;
  // The two sets of movement buttons: the ordinary player's and the suitcase carrier's.
  engine::Ref<engine::GameObject> ordinaryControls, suitcaseControls;
  // What holds both sets, and the home view: the walk buttons steer the street's player, whom the
  // home view covers, so they are put away while it shows.
  engine::Ref<engine::GameObject> walkControls, homeView;
  // The suitcase carrier's movement: the body the player steers during suitcase quests.
  engine::Ref<PlayerMovement> suitcasePlayer;
  int tapCounter = 0;
  float resetTimer = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override {
    Instance = this;
    RegisterTown();
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
    UnregisterTown();
  }
  void Start() override;
  void Update() override;

  void FadeToBlack() override { StartRoutine(FadeBlackScreenToStart()); }
  bool BeginLeaving() override { return !std::exchange(leaving_, true); }
  void PlayClick() override {
    if (auto* click = SFX_AudioSource.get()) click->Play();
  }
  bool Leaving() const { return leaving_; }
  // The black screen is put away, black again for the next fade.
  void ResetBlackScreen() override;
  engine::Routine FadeBlackScreenToStart();
  void FadeToBlackGAME() { StartRoutine(FadeBlackScreenToStartGame()); }
  engine::Routine FadeBlackScreenToStartGame();
  // After a purchase: the fade to black, then what the story plays after the purchase
  // (Zemo_QuestManager::AfterPurchase), asked by this never-hidden controller once it is black.
  void FadeToBlackAfterPurchase() override { StartRoutine(FadeBlackScreenToDelete()); }
  engine::Routine FadeBlackScreenToDelete();
  void GoTargetPos(engine::Vec3 target, std::function<void()> onEnd);
  // Makes `next` the body the player steers, with its own walk buttons shown and the other set
  // hidden. A different body steered until now stops and leaves the street.
  void UsePlayer(PlayerMovement* next) override;
  void UseSuitcasePlayer() override { UsePlayer(suitcasePlayer.get()); }
  PlayerMovement* SteeredPlayer() const override { return playerMovement.get(); }
  bool SteersSuitcaseCarrier() const override { return IsSuitcasePlayer(ActivePlayer()); }
  void StopWalking() override {
    StopMovingLeft();
    StopMovingRight();
  }
  float DoubleTapSeconds() const override { return resetTimer; }
  bool IsSuitcasePlayer(const PlayerMovement* pm) const { return pm && pm == suitcasePlayer.get(); }

  void MoveLeft() { Press(true); }
  void MoveRight() { Press(false); }
  void StopMovingLeft() { Release(true); }
  void StopMovingRight() { Release(false); }

  // Shows the places a dialogue hid (or hides them): the apprentice point, the promotion points
  // with the work point, the street gameplay point.
  void ShowPlaces(bool apprentice, bool promotions, bool gameplay) override;
  void HidePlaces(bool apprentice, bool promotions, bool gameplay) override;
  // The places as a dialogue's end leaves them at that quest index: the promotion and work points
  // always, the apprentice's place and the street gameplay point once the story has them
  // (core/StoryIndex.h).
  void ShowPlacesAfterDialogue(int questIndex) override;
  // The taxi waiting in the street shows or goes.
  void ShowTaxi(bool shown) override;
  // The delivery game's order circles and the apprentice show.
  void ShowDeliveryGame();
  // The story has just reached the delivery game: its tutorial, the delivery game and the
  // apprentice's place show.
  void OpenDeliveries() override;
  void PlaceNextDelivery() override;
  engine::GameObject* DeliveryPoint() const override { return gameplayPoint.get(); }
  engine::GameObject* Apprentice() const override { return shagerdObj.get(); }
  std::optional<ViewSpan> View() const override;
  void PlaceCamera(engine::Vec3 position) override;
  void QuestBought() override;
  void DeliveryPaid() override;
  void HideCoinPop() override;
  void ShowEndSplash() override;
  void ShowApprenticeEarnings(int coins) override;
  void HideApprenticeEarnings() override;
  void GoToWork() override;

 private:
  void ShowTownPlaces(bool shown);
  // The walk button of that side a finger could press right now, or null.
  engine::Button* WalkButtonUnderFinger(bool left) const;
  engine::Ref<engine::Button> keyPressedButtons_[2];  // left, right: pressed by a key, not yet released
  engine::Routine Fade();
  engine::Routine ResetTapCounter();
  void Press(bool left);
  void Release(bool left);
  bool leaving_ = false;
};
