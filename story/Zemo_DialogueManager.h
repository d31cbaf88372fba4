#pragma once
// Plays every spoken dialogue of the town: opens the dialogue box, shows the speaker's animated
// portrait and the line's text, plays its voice, and moves on one line per tap anywhere (a tap
// along the screen's top edge at its release: see TopEdgePull). While a dialogue runs the
// movement controls and the tappable places are hidden. When the lines run out the box closes
// and the caller's completion callback runs: that is how the story moves on.

#include <deque>
#include <functional>
#include <vector>

#include "core/TownListener.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/widgets.h"
#include "story/DialogueDetails.h"

class Zemo_CharacterBehaviour;

// Marks the opening dialogue's objects; no data, no behaviour.
class Zemo_FirstDialogue : public engine::Component {};

class Zemo_DialogueManager : public engine::Component, public DialoguePlayer {
 public:
  static inline Zemo_DialogueManager* Instance = nullptr;

  // Its sounds: the lines' voice, the phone's ring before a call (with the notice shown while it
  // rings, so the wait says what it is), and the street's and the home's music.
  engine::Ref<engine::AudioSource> dialogueAudioSource;
  engine::Ref<engine::AudioSource> ringingAudioSource;
  engine::AudioClipAsset ringingClip;
  engine::Ref<engine::GameObject> ringingNotice;
  engine::Ref<engine::AudioSource> MainMusic_Source;
  engine::Ref<engine::AudioSource> HomeMusic_Source;

  bool isDialogueActive = false;
  engine::Ref<engine::Animator> animator;     // the box: "isOpen", "isClose"
  engine::Ref<engine::Animator> animator_UI;  // the controls: "Appear", "Disappear"
  engine::Ref<engine::RtlText> dialoguePlace;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  engine::Ref<engine::GameObject> leftPos, rightPos;
  // The speaker's name on a plate beside the portrait, on the box's top edge; it moves to the
  // speaker's side by plateOffset from the portrait's place.
  engine::Ref<engine::GameObject> speakerPlate;
  engine::Ref<engine::RtlText> speakerName;
  float plateOffset = 330;
  // Shown for a line of a caller on the phone (the phone around the portrait, the call bar).
  std::vector<engine::Ref<engine::GameObject>> callParts;
  float phonePortraitScale = 0.8f;
  std::vector<std::string> firstDialogue, shagerdDialogueData, shagerdDialogueData_Buy, shagerdDialogueData_DontBuy;
  std::deque<const DialogueDetails*> dialogueDetailsQueue;
  const DialogueDetails* shownLine = nullptr;  // the line in the box; null when none is
  int linesShown = 0;                          // lines shown since the scene began
  std::function<void()> OnDialogueComplete;
  std::vector<engine::Ref<Zemo_CharacterBehaviour>> betweenChar;
  engine::Ref<engine::GameObject> payamBetween;

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Awake() override {
    Instance = this;
    RegisterDialoguePlayer();
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
    UnregisterDialoguePlayer();
  }
  void Start() override;
  void Update() override;
  bool DialoguePlaying() const override { return isDialogueActive; }

  void StartDialogue(const DialogueList& dialogues, std::function<void()> _onComplete);
  void StartDialogue_Shagerd(std::function<void()> _onComplete);
  void StartDialogue_Shagerd_IsActive(std::function<void()> _onComplete);
  void StartDialogue_Shagerd_DontBuy(std::function<void()> _onComplete);
  void DisplayNextDialogue();
  void Next();
  // How a dialogue ends: a story dialogue (its in-between characters go, the places show as the
  // quest index has them, the controls come back, the box closes, then the caller's completion
  // runs), or a street delivery's reward, which took neither the controls nor the box (the
  // street's next target is placed, the places show without the delivery point, the coin pop goes).
  enum class DialogueEnd { kStory, kDeliveryReward };
  void EndDialogue(DialogueEnd how = DialogueEnd::kStory);
  void DisplayCharacter(Character _character, Direction _direction);
  void PlayCharacterAnimation(FaceState _faceState);
  // The line's speaker named on the plate, and the call shown when the line comes by phone.
  void ShowSpeaker(const DialogueDetails& line);
  void HideSpeaker();
  static const char* GetAnimationName(FaceState _faceState) { return FaceAnimationName(_faceState); }
  engine::Routine MoveCharactersBetween(engine::Ref<Zemo_CharacterBehaviour> _char, engine::Vec2 _targetPoint);
  // The phone rings for the length of the ringing clip with its notice shown; the call's
  // dialogue follows in the awaiting routine.
  static engine::Routine RingPhone();
  // The home's music instead of the street's, or the street's again.
  void PlayHomeMusic(bool home);

  bool firstDialogueActive() const;
  void SetFirstDialogueActive(bool value);

  // The two animators' states: controls shown or hidden, box open or closed.
  void SetUI(bool appear);
  void SetBox(bool open);
  // The controls' two states one at a time, for a return whose controls come back after a fade:
  // first no longer hidden, later shown.
  void StopHidingUI();
  void BringUIBack();

 private:
  float portraitScale_ = -1;  // the portrait's scale in the scene, before a call made it smaller
  // Reads on by one line for a press of this frame, which is then the dialogue's alone.
  void ReadOn();
  DialogueList running_;         // the assets of the dialogue under way
  uint64_t lineShownFrame_ = 0;  // the frame in which the current line was shown
  double doubleTapUntil_ = -1;   // game time until which a press belongs to the starting tap
  int heldLine_ = -1;            // linesShown when a press along the top edge began, or -1
  engine::Routine Opening();
  void Begin(const DialogueList& dialogues, std::function<void()> onComplete, bool hideGameplay);
  void BringInBetweenCharacters();
  DialogueList Named(const std::vector<std::string>& names);
};
