#include "story/Zemo_QuestManager.h"

#include "core/GameManager.h"
#include "core/SavedState.h"
#include "core/SceneNames.h"
#include "engine/log.h"
#include "engine/world.h"
#include "story/StoryDatabase.h"
#include "story/Zemo_CharacterManager.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_DialogueTrigger.h"
#include "story/Zemo_QuestPanel.h"
#include "story/Zemo_QuestPoint.h"
#include "street/NewGameplay.h"

namespace {
constexpr int kEpisodeTwoStart = 20;
constexpr int kLastPlayableQuest = 30;
constexpr int kGameOverQuest = 31;
constexpr int kTaxiQuest = 29;
constexpr int kApprenticeQuest = 3;
constexpr int kStreetGameplayQuest = 2;
constexpr int kPayamLeavesQuest = 10;

// The quest each dialogue trigger completes: the quest whose start (or, for trigger 1, the
// advance to it) makes it the active trigger; trigger 0 is the new game's. Trigger 2 completes
// none.
constexpr struct {
  int trigger, quest;
} kTriggerQuests[] = {{0, 0}, {1, 2}, {3, 6}, {4, 8}, {5, 13}, {6, 15}, {7, 17}, {8, 22}, {9, 26}};

int QuestCompletedBy(int trigger) {
  for (const auto& tq : kTriggerQuests)
    if (tq.trigger == trigger) return tq.quest;
  return -1;
}
}  // namespace

void Zemo_QuestManager::Fields(engine::FieldVisitor& v) {
  v.Field("currentQuestIndex", currentQuestIndex);
  v.Field("player", player);
  v.Field("questShowerText", questShowerText);
  v.Field("End_questText", End_questText);
  v.Field("questPanel", questPanel);
  v.Field("questPoint", questPoint);
}

void Zemo_QuestManager::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  auto& db = StoryDatabase::Get(world());
  for (const auto& e : db.Errors()) report("", e.Text());
  // The story's fixed events assume a list of at least 31 quests.
  if (db.Quests().size() < static_cast<size_t>(kGameOverQuest))
    report("", "the story has " + std::to_string(db.Quests().size()) + " quests; at least 31 are needed");
  for (size_t i = 0; i < db.Quests().size(); ++i) {
    const auto* q = db.Quests()[i];
    for (size_t k = 0; k < q->spawnedCharacters.size(); ++k)
      if (!world().Find(q->spawnedCharacters[k]))
        report("", "quest \"" + q->name + "\": /spawnedCharacters/" + std::to_string(k) + ": no character template at \"" +
                       q->spawnedCharacters[k] + "\"");
    for (size_t k = 0; k < q->charactersBetweenDialogues.size(); ++k)
      if (!world().Find(q->charactersBetweenDialogues[k]))
        report("", "quest \"" + q->name + "\": /charactersBetweenDialogues/" + std::to_string(k) +
                       ": no character template at \"" + q->charactersBetweenDialogues[k] + "\"");
  }
}

void Zemo_QuestManager::Awake() {
  Instance = this;
  allQuests = StoryDatabase::Get(world()).Quests();
}

Zemo_QuestData* Zemo_QuestManager::QuestAt(int index) const {
  if (index < 0 || index >= static_cast<int>(allQuests.size())) return nullptr;
  return allQuests[static_cast<size_t>(index)];
}

void Zemo_QuestManager::Start() {
  isGameEndedLoad();
  isEpisodeOne_DONE = SavedState::ReadFlag(world().store, SavedState::kIsEpisodeOneCompleted);
  LoadQuestIndex();
  Zemo_QuestData* quest = QuestAt(currentQuestIndex);
  if (!quest) return;  // the story is over: the town controller shows the end state
  ShowQuestTitle();
  currentQuest = quest;
  quest->isCharacterSpawned = true;
  if (auto* cm = Zemo_CharacterManager::Instance) cm->SpawnCharacter();
  StartQuest();
}

void Zemo_QuestManager::ShowQuestTitle() {
  Zemo_QuestData* quest = QuestAt(currentQuestIndex);
  if (!quest) return;
  if (auto* qp = questPoint.get())
    if (auto* marker = qp->questPosition.get()) marker->transform().SetPosition({quest->questPos.x, quest->questPos.y, 0});
  if (auto* t = questShowerText.get()) t->text = quest->questName;
}

void Zemo_QuestManager::StartQuest() {
  currentQuest = QuestAt(currentQuestIndex);
  if (!currentQuest) {
    // An index past the list (the story is over) still runs the game-over path below.
    if (currentQuestIndex >= kGameOverQuest) {
      isGameEnded = true;
      GameIsEnded();
      StartRoutine(LoadMenu());
      if (auto* gm = GameManager::Instance)
        if (auto* s = gm->endSplash.get()) s->SetActive(true);
    }
    return;
  }
  if (!currentQuest->isCharacterSpawned) {
    if (auto* cm = Zemo_CharacterManager::Instance) cm->SpawnCharacter();
    currentQuest->isCharacterSpawned = true;
  }
  auto& store = world().store;
  if (currentQuestIndex >= kEpisodeTwoStart) {
    isEpisodeOne_DONE = true;
    SavedState::WriteFlag(store, SavedState::kIsEpisodeOneCompleted, true);
    store.Save();
  }
  isGameEnded = currentQuestIndex >= kGameOverQuest;
  if (auto* qp = questPoint.get()) qp->gameObject()->SetActive(currentQuestIndex <= kLastPlayableQuest);

  switch (currentQuestIndex) {
    case 6: ActivateTrigger(3); break;
    case 8: ActivateTrigger(4); break;
    case 13: ActivateTrigger(5); break;
    case 15: ActivateTrigger(6); break;
    case 17: ActivateTrigger(7); break;
    case 22: ActivateTrigger(8); break;
    case 26: ActivateTrigger(9); break;
    case 24: PlaceAt({-188.35f, -5.74f, 0}, {-188.35f, -1.04f, -10}, true); break;
    case 30:
      if (auto* gm = GameManager::Instance)
        if (auto* taxi = gm->taxi.get()) taxi->SetActive(false);
      PlaceAt({-203.83f, -5.74f, 0}, {-197.2282f, -1.04f, -10}, true);
      break;
    default: break;
  }
  if (currentQuestIndex >= kGameOverQuest) {
    GameIsEnded();
    StartRoutine(LoadMenu());
    if (auto* gm = GameManager::Instance)
      if (auto* s = gm->endSplash.get()) s->SetActive(true);
  }
  // A suitcase quest is played with the suitcase carrier, every other quest with the ordinary
  // player.
  if (!currentQuest->isJavadChamedoon)
    UseNormalPlayer();
  else if (auto* gm = GameManager::Instance)
    gm->UsePlayer(gm->suitcasePlayer.get());
}

void Zemo_QuestManager::UseNormalPlayer() {
  auto* gm = GameManager::Instance;
  auto* p = player.get();
  if (!gm || !p) return;
  engine::Vec3 at = p->transform().position();
  if (auto* active = gm->playerMovement.get()) at = active->transform().position();
  gm->UsePlayer(p);
  p->transform().SetPosition(at);
}

void Zemo_QuestManager::PlaceAt(engine::Vec3 playerPos, engine::Vec3 cameraPos, bool placePlayer) {
  if (placePlayer)
    if (auto* p = player.get()) p->transform().SetPosition(playerPos);
  if (auto* gm = GameManager::Instance)
    if (auto* cam = gm->mainCamera.get()) cam->transform().SetPosition(cameraPos);
}

void Zemo_QuestManager::ActivateTrigger(int index) {
  auto* tm = Zemo_DialogueTriggerManager::Instance;
  if (!tm) return;
  tm->currentIndex = index;
  if (auto* t = tm->TriggerAt(index)) t->gameObject()->SetActive(true);
  tm->SaveState();
}

void Zemo_QuestManager::NextQuest() {
  auto& store = world().store;
  if (currentQuestIndex == kStreetGameplayQuest)
    if (auto* street = NewGameplay::Instance) street->SpawnManager();
  SavedState::WriteTime(store, SavedState::kLastExitTime, world().clock.Now());
  int count = static_cast<int>(allQuests.size());
  if (currentQuestIndex < count) {
    EndQuest();
    if (auto* cm = Zemo_CharacterManager::Instance)
      if (previousQuest && (previousQuest->isLeavingLeft || previousQuest->isLeavingRight || previousQuest->isFollowing))
        for (auto& c : cm->_previousCharacter)
          if (auto* o = c.get()) world().Destroy(o->gameObject());
    previousQuest = QuestAt(currentQuestIndex);
    ++currentQuestIndex;
    if (currentQuestIndex == count) {
      SaveQuestIndex();
      isGameEndedSave();
      if (auto* gm = GameManager::Instance)
        if (auto* s = gm->endSplash.get()) s->SetActive(true);
      StartRoutine(LoadMenu());
      if (auto* dm = Zemo_DialogueManager::Instance) dm->SetBox(false);
      if (auto* qp = questPoint.get()) qp->gameObject()->SetActive(false);
      return;
    }
    currentQuest = QuestAt(currentQuestIndex);
    StartRoutine(ActiveLeftOrRight());
    auto* gm = GameManager::Instance;
    if (currentQuestIndex == kApprenticeQuest && gm) {
      if (auto* o = gm->gameplayTutorial.get()) o->SetActive(true);
      // The delivery game has just started: its order circles show, as on a later start.
      if (auto* o = gm->gameplayCapacity.get()) o->SetActive(true);
      if (auto* o = gm->shagerdObj.get()) o->SetActive(true);
      if (auto* o = gm->shagerdPoint.get()) o->SetActive(true);
    }
    if (currentQuestIndex == kPayamLeavesQuest)
      if (auto* dm = Zemo_DialogueManager::Instance)
        if (auto* payam = dm->payamBetween.get()) world().Destroy(payam);
    if (currentQuestIndex >= kEpisodeTwoStart) {
      isEpisodeOne_DONE = true;
      store.SetInt(SavedState::kCurrentQuestIndex, currentQuestIndex);
      SavedState::WriteFlag(store, SavedState::kIsEpisodeOneCompleted, true);
      store.Save();
    }
    if (currentQuestIndex == kTaxiQuest && gm)
      if (auto* taxi = gm->taxi.get()) taxi->SetActive(true);
    if (currentQuestIndex == kLastPlayableQuest) PlaceAt({}, {-197.2282f, -1.04f, -10}, false);
    if (currentQuestIndex == kStreetGameplayQuest) ActivateTrigger(1);
    StartQuest();
    SaveQuestIndex();
    ShowQuestTitle();
  }
  if (auto* panel = questPanel.get()) panel->HideQuestWindow();
}

void Zemo_QuestManager::EndQuest() {
  if (currentQuest && currentQuest->isFollowing)
    if (auto* cm = Zemo_CharacterManager::Instance) cm->isFollowed = true;
}

void Zemo_QuestManager::GameIsEnded() {
  isGameEndedSave();
  currentQuest = previousQuest;
  if (isGameEnded) {
    if (auto* t = questShowerText.get()) t->gameObject()->SetActive(false);
    if (auto* t = End_questText.get()) t->gameObject()->SetActive(true);
  }
}

engine::Routine Zemo_QuestManager::LoadMenu() {
  co_await engine::WaitSeconds(4);
  world().LoadScene(SceneNames::kMenu);
}

engine::Routine Zemo_QuestManager::ActiveLeftOrRight() {
  co_await engine::WaitSeconds(1.2);
  auto* cm = Zemo_CharacterManager::Instance;
  if (!cm || !previousQuest) co_return;
  if (previousQuest->isLeavingLeft) {
    cm->isLeft = true;
    cm->isRight = false;
  } else if (previousQuest->isLeavingRight) {
    cm->isLeft = false;
    cm->isRight = true;
  }
}

void Zemo_QuestManager::ShowActiveDialogueTrigger() {
  auto* tm = Zemo_DialogueTriggerManager::Instance;
  if (!tm) return;
  int index = world().store.HasKey(SavedState::kCurrentIndex) ? world().store.GetInt(SavedState::kCurrentIndex)
                                                                : tm->currentIndex;
  auto* t = tm->TriggerAt(index);
  if (!t) return;
  // Only while its own quest is current: a trigger left from an earlier quest would complete
  // the current one and skip it. This runs before the quest manager has loaded the index.
  auto& store = world().store;
  int quest = store.HasKey(SavedState::kCurrentQuestIndex) ? store.GetInt(SavedState::kCurrentQuestIndex)
                                                             : currentQuestIndex;
  t->gameObject()->SetActive(QuestCompletedBy(index) == quest);
}

void Zemo_QuestManager::SaveQuestIndex() {
  world().store.SetInt(SavedState::kCurrentQuestIndex, currentQuestIndex);
  world().store.Save();
}

void Zemo_QuestManager::LoadQuestIndex() {
  if (world().store.HasKey(SavedState::kCurrentQuestIndex))
    currentQuestIndex = world().store.GetInt(SavedState::kCurrentQuestIndex);
}

void Zemo_QuestManager::isGameEndedSave() {
  SavedState::WriteFlag(world().store, SavedState::kIsGameEnded, isGameEnded);
  world().store.Save();
}

void Zemo_QuestManager::isGameEndedLoad() {
  isGameEnded = SavedState::ReadFlag(world().store, SavedState::kIsGameEnded);
}
