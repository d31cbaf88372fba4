/*
 * Runs a dialogue from its first line to its completion callback. Begin flattens the dialogues
 * into a queue of lines, DisplayNextDialogue puts one line into the box, the voice and the
 * portrait, and EndDialogue gives the town back once the queue is empty. Presses arrive through
 * ReadOn, which Update and Next share. The rest turns on isDialogueActive: ReadOn shows nothing
 * without it, and Begin uses it with running_ to refuse a repeat. The queue holds pointers into
 * the assets' own lines, so the assets must outlive the dialogue.
 */
#include "story/Zemo_DialogueManager.h"

#include "story/DialogueHistory.h"

#include <cmath>

#include "core/SavedState.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "story/DialogueHistory.h"
#include "story/QuestProgress.h"
#include "story/StoryDatabase.h"
#include "story/TopEdgePull.h"
#include "story/Zemo_CharacterManager.h"

void Zemo_DialogueManager::Fields(engine::FieldVisitor& v) {
  v.Field("dialogueAudioSource", dialogueAudioSource);
  v.Field("ringingAudioSource", ringingAudioSource);
  v.Field("ringingClip", ringingClip);
  v.Field("ringingNotice", ringingNotice);
  v.Field("MainMusic_Source", MainMusic_Source);
  v.Field("HomeMusic_Source", HomeMusic_Source);
  v.Field("animator", animator);
  v.Field("animator_UI", animator_UI);
  v.Field("dialoguePlace", dialoguePlace);
  v.Field("skeletonGraphic", skeletonGraphic);
  v.Field("leftPos", leftPos);
  v.Field("rightPos", rightPos);
  v.Field("speakerPlate", speakerPlate);
  v.Field("speakerName", speakerName);
  v.Field("plateOffset", plateOffset);
  v.Field("callParts", callParts);
  v.Field("phonePortraitScale", phonePortraitScale);
  v.Field("firstDialogue", firstDialogue);
  v.Field("shagerdDialogueData", shagerdDialogueData);
  v.Field("shagerdDialogueData_Buy", shagerdDialogueData_Buy);
  v.Field("shagerdDialogueData_DontBuy", shagerdDialogueData_DontBuy);
  v.Method("Next", [this] { Next(); });
}

void Zemo_DialogueManager::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  auto& db = StoryDatabase::Get(world());
  // Taken before the lookups, which may add errors of their own. With 3 errors before and 5 after,
  // the last loop reports entries 3 and 4 and leaves the older ones out.
  const size_t before = db.Errors().size();
  auto check = [&](const char* field, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
      if (!db.Dialogue(world(), names[i]))
        report(std::string("/") + field + "/" + std::to_string(i), "no dialogue \"" + names[i] + "\"");
  };
  check("firstDialogue", firstDialogue);
  check("shagerdDialogueData", shagerdDialogueData);
  check("shagerdDialogueData_Buy", shagerdDialogueData_Buy);
  check("shagerdDialogueData_DontBuy", shagerdDialogueData_DontBuy);
  // Problems of the dialogues first read here (their lines, voices and portraits).
  for (size_t i = before; i < db.Errors().size(); ++i) report("", db.Errors()[i].Text());
}

DialogueList Zemo_DialogueManager::Named(const std::vector<std::string>& names) {
  return StoryDatabase::Get(world()).Dialogues(world(), names);
}

bool Zemo_DialogueManager::firstDialogueActive() const {
  return SavedState::ReadFlag(world().store, SavedState::kFirstDialogue);
}

void Zemo_DialogueManager::SetFirstDialogueActive(bool value) {
  SavedState::WriteFlag(world().store, SavedState::kFirstDialogue, value);
}

// Keeps the two flags opposite. StopHidingUI and BringUIBack change one each, so after
// SetUI(false) and StopHidingUI both are false until BringUIBack.
void Zemo_DialogueManager::SetUI(bool appear) {
  if (auto* a = animator_UI.get()) {
    a->SetBool("Disappear", !appear);
    a->SetBool("Appear", appear);
  }
}

void Zemo_DialogueManager::StopHidingUI() {
  if (auto* a = animator_UI.get()) a->SetBool("Disappear", false);
}

void Zemo_DialogueManager::BringUIBack() {
  if (auto* a = animator_UI.get()) a->SetBool("Appear", true);
}

void Zemo_DialogueManager::SetBox(bool open) {
  if (auto* a = animator.get()) {
    a->SetBool("isOpen", open);
    a->SetBool("isClose", !open);
  }
}

// The saved flag means that the opening has already been started. A returning player gets the
// street's music at once and nothing more; on a first visit the music waits for the opening's
// completion callback. The flag is written while the opening is still under way, so a later Start
// skips it even if it was cut short.
void Zemo_DialogueManager::Start() {
  if (firstDialogueActive() && TownListener::Current()) PlayHomeMusic(false);
  dialogueDetailsQueue.clear();
  if (firstDialogueActive()) return;
  SetUI(false);
  StartRoutine(Opening());
  if (auto* qm = QuestProgress::Current()) qm->StartQuest();
  SetFirstDialogueActive(true);
}

engine::Routine Zemo_DialogueManager::RingPhone() {
  // The dialogue manager is held by reference over the ring: the scene may go meanwhile.
  engine::Ref<Zemo_DialogueManager> dm(Instance);
  // Stays 0 without a manager or a clip, and the call then follows without a ring's delay.
  double ring = 0;
  if (auto* d = dm.get()) {
    if (auto* s = d->ringingAudioSource.get()) s->Play();
    if (const auto* clip = d->ringingClip.get()) ring = clip->length();
    if (auto* n = d->ringingNotice.get()) n->SetActive(true);
  }
  co_await engine::WaitSeconds(ring);
  if (auto* d = dm.get())
    if (auto* n = d->ringingNotice.get()) n->SetActive(false);
}

engine::Routine Zemo_DialogueManager::Opening() {
  co_await RingPhone();
  // The callback looks the manager up when the dialogue ends instead of holding on to this one.
  StartDialogue(Named(firstDialogue), [] {
    if (auto* dm = Instance; dm && TownListener::Current())
      if (auto* s = dm->MainMusic_Source.get()) s->Play();
  });
}

void Zemo_DialogueManager::Update() {
  // A paused game (time scale 0) does not read on: the tap belongs to the pause panel.
  if (world().time.timeScale <= 0) return;
  ReadOn();
}

// Next and Update may both run in the frame of one press. Whichever comes first shows a line, and
// lineShownFrame_ then turns the other away, so the dialogue moves on by one line and not two.
void Zemo_DialogueManager::Next() { ReadOn(); }

void Zemo_DialogueManager::ReadOn() {
  auto& in = world().input;
  // A press along the screen's top edge may become a pull that opens the history over this very
  // line, so it reads on at its release, and only when it was not pulled and its line still shows.
  const TopEdgePull& pull = TopEdgePull::Of(world());
  const bool tapAtTopEnded = pull.tapped() && heldLine_ == linesShown;
  if (!pull.pending()) heldLine_ = -1;
  if (isDialogueActive && tapAtTopEnded) {
    DisplayNextDialogue();
    return;
  }
  // Outside a dialogue the press is left to others. Inside one it is used up even when the checks
  // below refuse to read on, so a press that comes too early does not fall through to the town.
  if (!isDialogueActive || !in.pointerPressedThisFrame()) return;
  // One press acts once: the line it reads on (or the end of the dialogue) is all it does, so
  // it cannot also press a control or tap a place that the dialogue's end shows under it.
  in.ConsumePointerPress();
  // A line is read before it is read on: not by a press in the frame it appeared, nor by the
  // second press of the double tap that started the dialogue.
  if (world().time.frameCount == lineShownFrame_ || world().time.time < doubleTapUntil_) return;
  // A press that could still become a pull only notes its line; the tap test above decides at the
  // release.
  if (pull.pressedAlone()) {
    heldLine_ = linesShown;
    return;
  }
  DisplayNextDialogue();
}

void Zemo_DialogueManager::BringInBetweenCharacters() {
  auto* qm = QuestProgress::Current();
  Zemo_QuestData* quest = qm ? qm->currentQuest : nullptr;
  if (!quest || !quest->isBetweenDialogues) return;
  // Cleared on the quest itself and before the lists are checked, so the quest's later dialogues
  // do not bring these characters in again.
  quest->isBetweenDialogues = false;
  size_t n = quest->charactersBetweenSpawnPoints.size(), m = quest->charactersBetweenGoPoint.size();
  // An empty list would make the remainders below divide by zero. Points are reused in turn: with
  // three characters, two spawn points and one goal, the third (i = 2) starts at point 0 and walks
  // to goal 0.
  if (n == 0 || m == 0) return;
  for (size_t i = 0; i < quest->charactersBetweenDialogues.size(); ++i) {
    engine::GameObject* templ = world().Find(quest->charactersBetweenDialogues[i]);
    if (!templ) continue;
    engine::Vec2 spawn = quest->charactersBetweenSpawnPoints[i % n];
    engine::Vec2 target = quest->charactersBetweenGoPoint[i % m];
    engine::GameObject* copy = world().Instantiate(templ, {spawn.x, spawn.y, 0});
    copy->SetActive(true);
    copy->transform().localRotationY = 0;
    auto* behaviour = copy->GetComponent<Zemo_CharacterBehaviour>();
    if (!behaviour) continue;
    betweenChar.push_back(behaviour);
    payamBetween = copy;
    StartRoutine(MoveCharactersBetween(behaviour, target));
  }
}

void Zemo_DialogueManager::Begin(const DialogueList& dialogues, std::function<void()> onComplete, bool hideGameplay) {
  // The dialogue under way is not started again over itself (a second tap on what started it).
  if (isDialogueActive && dialogues == running_) return;
  running_ = dialogues;
  auto& in = world().input;
  // A press or release in this frame may be the first half of a double tap, so presses are ignored
  // for a while: without a town, a dialogue begun at time 10 takes none before 10.5. A dialogue
  // begun otherwise gets -1, which shuts nothing out.
  if (in.pointerPressedThisFrame() || in.pointerReleasedThisFrame()) {
    TownListener* town = TownListener::Current();
    doubleTapUntil_ = world().time.time + (town ? town->DoubleTapSeconds() : 0.5f);
  } else {
    doubleTapUntil_ = -1;
  }
  // The apprentice's own dialogues leave the street delivery point alone; every dialogue hides
  // the quest point, whose tap would start another dialogue over this one.
  if (TownListener* town = TownListener::Current()) town->HidePlaces(true, true, hideGameplay);
  if (auto* qm = QuestProgress::Current()) qm->ShowQuestPoint(false);
  isDialogueActive = true;
  SetUI(false);
  SetBox(true);
  // Beginning a different dialogue over a running one drops the lines still queued, and the old
  // completion callback is replaced below without having run.
  dialogueDetailsQueue.clear();
  for (const auto* asset : dialogues)
    if (asset)
      for (const auto& line : asset->dialogueDetails) dialogueDetailsQueue.push_back(&line);
  // Must be in place before the first line is asked for: with no lines at all, DisplayNextDialogue
  // goes straight to EndDialogue, which runs this callback.
  OnDialogueComplete = std::move(onComplete);
  DisplayNextDialogue();
}

void Zemo_DialogueManager::StartDialogue(const DialogueList& dialogues, std::function<void()> _onComplete) {
  BringInBetweenCharacters();
  Begin(dialogues, std::move(_onComplete), true);
}

// Unlike StartDialogue, this and the two below do not bring in the in-between characters, so the
// quest's isBetweenDialogues flag stays set for its next story dialogue.
void Zemo_DialogueManager::StartDialogue_Shagerd(std::function<void()> _onComplete) {
  Begin(Named(shagerdDialogueData), std::move(_onComplete), false);
}
void Zemo_DialogueManager::StartDialogue_Shagerd_IsActive(std::function<void()> _onComplete) {
  Begin(Named(shagerdDialogueData_Buy), std::move(_onComplete), false);
}
void Zemo_DialogueManager::StartDialogue_Shagerd_DontBuy(std::function<void()> _onComplete) {
  Begin(Named(shagerdDialogueData_DontBuy), std::move(_onComplete), false);
}

// The end comes one call after the last line, so that line stays until it is read on. With three
// lines, Begin shows the first, two presses show the others and a third press ends the dialogue.
void Zemo_DialogueManager::DisplayNextDialogue() {
  if (dialogueDetailsQueue.empty()) {
    EndDialogue();
    return;
  }
  const DialogueDetails* line = dialogueDetailsQueue.front();
  dialogueDetailsQueue.pop_front();
  lineShownFrame_ = world().time.frameCount;
  shownLine = line;
  // Counts on across dialogues and is not reset by Begin, so a number kept in heldLine_ cannot
  // match a line of a later dialogue.
  ++linesShown;
  if (auto* t = dialoguePlace.get()) t->text = line->dialogueText;
  if (auto* voice = dialogueAudioSource.get()) {
    voice->Stop();
    voice->SetClip(LoadVoice(world(), *line));
    voice->Play();
  }
  // The portrait comes first: PlayCharacterAnimation sets the face on the skeleton that
  // DisplayCharacter has just loaded.
  DisplayCharacter(line->character, line->direction);
  ShowSpeaker(*line);
  PlayCharacterAnimation(line->faceState);
}

// Only the plate's x follows the speaker. With plateOffset 330, a right-hand portrait at x 400
// puts the plate at 70, and a left-hand one at -400 puts it at -70.
void Zemo_DialogueManager::ShowSpeaker(const DialogueDetails& line) {
  const engine::GameObject* side = line.direction == Direction::Right ? rightPos.get() : leftPos.get();
  if (auto* plate = speakerPlate.get()) {
    plate->SetActive(true);
    auto* rt = plate->GetComponent<engine::RectTransform>();
    const auto* srt = side ? side->GetComponent<engine::RectTransform>() : nullptr;
    // Beside the portrait, toward the middle of the box.
    if (rt && srt) rt->position.x = srt->position.x + (line.direction == Direction::Right ? -plateOffset : plateOffset);
  }
  if (auto* name = speakerName.get()) name->text = SpeakerName(line.character);
  for (auto& part : callParts)
    if (auto* p = part.get()) p->SetActive(line.onPhone);
  // Smaller inside the phone's screen; the scene's own scale otherwise.
  if (auto* portrait = skeletonGraphic.get()) {
    // The scene's scale is read once, while the stored value is still negative, and later lines
    // work from it. Two phone lines in a row at scale 1 both give 0.8; multiplying the current
    // scale would give 0.64 on the second.
    if (portraitScale_ < 0) portraitScale_ = portrait->scale;
    portrait->scale = line.onPhone ? portraitScale_ * phonePortraitScale : portraitScale_;
  }
}

void Zemo_DialogueManager::HideSpeaker() {
  if (auto* plate = speakerPlate.get()) plate->SetActive(false);
  for (auto& part : callParts)
    if (auto* p = part.get()) p->SetActive(false);
}

void Zemo_DialogueManager::DisplayCharacter(Character _character, Direction _direction) {
  auto* portrait = skeletonGraphic.get();
  if (!portrait) return;
  portrait->gameObject()->SetActive(true);
  engine::GameObject* holder = portrait->gameObject()->parent();
  const engine::GameObject* side = _direction == Direction::Right ? rightPos.get() : leftPos.get();
  // The portrait's parent is what moves to the speaker's side; the portrait itself is only turned
  // and scaled. A parent without a RectTransform is placed by its world position instead.
  if (holder && side) {
    if (auto* rt = holder->GetComponent<engine::RectTransform>()) {
      if (auto* srt = side->GetComponent<engine::RectTransform>()) rt->position = srt->position;
    } else {
      holder->transform().SetPosition(side->transform().position());
    }
  }
  // Right-hand speakers face the other way; a left-hand line turns the portrait back.
  portrait->transform().localRotationY = _direction == Direction::Right ? 180 : 0;
  portrait->transform().localScale = {1, 1, 1};
  const char* skeletonName = PortraitSkeletonName(_character);
  bool loaded = skeletonName && portrait->SetSkeletonData(skeletonName);
  if (!loaded) {
    // No portrait rather than the previous speaker's, who would take this line's face.
    portrait->ClearSkeleton();
    // Named by the file it wanted, so the missing or broken asset can be found.
    if (!skeletonName) {
      engine::Log::Errorf("Skeleton Null (character %d has no portrait)", static_cast<int>(_character));
    } else {
      const std::string file = std::string("skeletons/") + skeletonName + ".json";
      engine::Log::Errorf("Skeleton Null (%s: %s)", world().content().Where(file).c_str(),
                          world().content().Exists(file) ? "cannot be loaded" : "missing");
    }
    return;
  }
  portrait->Initialize(true);
}

void Zemo_DialogueManager::PlayCharacterAnimation(FaceState _faceState) {
  auto* portrait = skeletonGraphic.get();
  // A line whose portrait failed to load ends here quietly, since DisplayCharacter has already
  // logged the error. Text and voice are not affected.
  if (!portrait || !portrait->IsValid()) return;
  const char* face = GetAnimationName(_faceState);
  if (!portrait->GetSkeleton().SetAnimation(1, face, true))
    engine::Log::Errorf("portrait \"%s\" has no face animation \"%s\"; the face stays as it was",
                        portrait->skeletonDataAsset.name.c_str(), face);
}

// The delivery reward shares the cleanup but skips the steps for what it never took: it leaves the
// controls, the box and the in-between characters alone, and does not run OnDialogueComplete.
void Zemo_DialogueManager::EndDialogue(DialogueEnd how) {
  const bool reward = how == DialogueEnd::kDeliveryReward;
  TownListener* town = TownListener::Current();
  auto* qm = QuestProgress::Current();
  if (reward) {
    if (town) {
      town->PlaceNextDelivery();
      town->ShowPlaces(false, true, false);
    }
  } else {
    for (auto& c : betweenChar)
      if (auto* b = c.get()) world().Destroy(b);
    betweenChar.clear();
    if (town) town->ShowPlacesAfterDialogue(qm ? qm->currentQuestIndex : 0);
  }
  if (auto* voice = dialogueAudioSource.get()) voice->Stop();
  if (qm) qm->ShowQuestPoint(true);
  if (!reward) {
    SetUI(true);
    SetBox(false);
  }
  // Cleared before the callback runs. If the callback starts the same dialogues again, Begin would
  // otherwise refuse them as a repeat.
  isDialogueActive = false;
  shownLine = nullptr;
  if (auto* t = dialoguePlace.get()) t->text.clear();
  if (auto* portrait = skeletonGraphic.get()) portrait->gameObject()->SetActive(false);
  HideSpeaker();
  if (reward) {
    if (town) town->HideCoinPop();
  } else if (OnDialogueComplete) {
    // The callback may start the next dialogue, which replaces OnDialogueComplete.
    auto done = OnDialogueComplete;
    // Runs last, so the cleanup above cannot wipe the line, portrait or box of a dialogue that the
    // callback opens. The local copy keeps the function alive while Begin assigns over the member.
    done();
  }
}

engine::Routine Zemo_DialogueManager::MoveCharactersBetween(engine::Ref<Zemo_CharacterBehaviour> _char,
                                                             engine::Vec2 _targetPoint) {
  if (auto* c = _char.get())
    if (auto* a = c->animator.get()) a->SetBool("walk", true);
  engine::Vec3 target{_targetPoint.x, _targetPoint.y, 0};
  for (;;) {
    // Fetched anew after each wait, because the dialogue may end and remove him between two
    // frames.
    auto* c = _char.get();
    if (!c || c->IsDestroyed()) co_return;
    auto& t = c->transform();
    engine::Vec3 p = t.position();
    float d = engine::Vec3::Distance(p, target);
    // Near enough counts as arrived. At speed 2 and frames of 0.02 s he moves 0.04 at a time, so
    // from 0.13 away he goes to 0.09 and stops.
    if (d <= 0.1f) {
      if (auto* a = c->animator.get()) a->SetBool("walk", false);
      co_return;
    }
    t.SetPosition(engine::MoveTowards(p, target, c->speed * static_cast<float>(world().time.deltaTime)));
    co_await engine::NextFrame();
  }
}

// One source is stopped before the other plays, so the two tracks do not overlap. Either may be
// missing without holding up the other.
void Zemo_DialogueManager::PlayHomeMusic(bool home) {
  if (home) {
    if (auto* s = MainMusic_Source.get()) s->Stop();
    if (auto* s = HomeMusic_Source.get()) s->Play();
  } else {
    if (auto* s = HomeMusic_Source.get()) s->Stop();
    if (auto* s = MainMusic_Source.get()) s->Play();
  }
}
