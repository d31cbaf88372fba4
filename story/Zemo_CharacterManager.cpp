/*
 * Brings a quest's characters into the street by copying scene templates, then moves or removes
 * the characters of the quest before. SpawnCharacter shifts the current list into
 * _previousCharacter, and Update acts on that list by the flags of QuestProgress's previousQuest,
 * so the two have to advance together. Walking off and following also wait for isLeft, isRight or
 * isFollowed on this component; the dialogue trigger sets the first two.
 */
#include "story/Zemo_CharacterManager.h"

#include <algorithm>

#include "core/PlayerMovement.h"
#include "core/TownListener.h"
#include "engine/log.h"
#include "engine/world.h"
#include "story/QuestProgress.h"

namespace {
engine::Transform* PlayerBody() {
  auto* pm = TownListener::ActivePlayer();
  return pm ? pm->playerTransform() : nullptr;
}
}  // namespace

void Zemo_CharacterManager::SpawnCharacter() {
  // The handover comes before the quest check, so a call without a current quest still turns the
  // present characters into previous ones. Those who drop off _previousCharacter here stay in
  // made_, where InStreet can find them again.
  _previousCharacter = _spawnedCharacter;
  _spawnedCharacter.clear();
  auto* qm = QuestProgress::Current();
  const Zemo_QuestData* quest = qm ? qm->currentQuest : nullptr;
  if (!quest) return;
  for (size_t i = 0; i < quest->spawnedCharacters.size(); ++i) {
    const std::string& path = quest->spawnedCharacters[i];
    engine::GameObject* templ = world().Find(path);
    if (!templ) {
      engine::Log::Errorf("quest \"%s\": no character template at \"%s\"", quest->name.c_str(), path.c_str());
      continue;
    }
    // Points are matched to characters by position: with three characters and two points, the
    // third (i = 2) gets a default Vec2.
    engine::Vec2 at = i < quest->spawnPoints.size() ? quest->spawnPoints[i] : engine::Vec2{};
    // A story character is in the street once: one who is still there from an earlier quest
    // becomes this quest's, at its spawn point, and no longer leaves with the one before.
    if (auto* there = InStreet(path)) {
      std::erase_if(_previousCharacter, [there](const auto& c) { return c.get() == there; });
      auto& t = there->transform();
      t.localPosition = {at.x, at.y, 0};
      t.localRotationY = templ->transform().localRotationY;
      // He may have been caught in mid-walk by Walk or Follow, which no longer touch him once he
      // is off the previous list, so his animation is stopped here.
      there->SetBool("walk", false);
      there->SetBool("run", false);
      _spawnedCharacter.push_back(there);
      _character = there;
      continue;
    }
    engine::GameObject* copy = world().Instantiate(templ, {at.x, at.y, 0});
    copy->transform().localPosition = {at.x, at.y, 0};
    copy->SetActive(true);
    // The lists hold behaviours, not objects, so a template without one gets one with the default
    // speeds.
    auto* behaviour = copy->GetComponent<Zemo_CharacterBehaviour>();
    if (!behaviour) behaviour = copy->AddComponent<Zemo_CharacterBehaviour>();
    _spawnedCharacter.push_back(behaviour);
    _character = behaviour;
    made_.emplace_back(path, behaviour);
  }
}

// If a quest lists the same template twice, the first entry may take the character already there.
// The second finds him in _spawnedCharacter, gets null, and a new copy is made.
Zemo_CharacterBehaviour* Zemo_CharacterManager::InStreet(const std::string& templatePath) const {
  for (const auto& [path, ref] : made_) {
    auto* c = ref.get();
    if (path != templatePath || !c || c->IsDestroyed() || c->gameObject()->IsDestroyed()) continue;
    // Not one this quest has already taken.
    if (std::find_if(_spawnedCharacter.begin(), _spawnedCharacter.end(), [c](const auto& s) { return s.get() == c; }) !=
        _spawnedCharacter.end())
      continue;
    return c;
  }
  return nullptr;
}

void Zemo_CharacterManager::Update() {
  CheckVisibility();
  auto* qm = QuestProgress::Current();
  if (!qm || !qm->previousQuest) return;
  if (qm->previousQuest->isLeavingLeft) {
    if (isLeft) GoLeft();
  } else if (qm->previousQuest->isLeavingRight) {
    if (isRight) GoRight();
  }
  if (qm->previousQuest->isFollowing && isFollowed) Follow();
}

void Zemo_CharacterManager::CheckVisibility() {
  auto* qm = QuestProgress::Current();
  if (!qm || !qm->previousQuest) return;
  qm->RecallPreviousQuest();
  if (!qm->previousQuest->isBecomingDestroy) return;
  engine::Transform* body = PlayerBody();
  if (!body) return;
  for (auto& c : _previousCharacter) {
    auto* ch = c.get();
    if (!ch) continue;
    // One character out of range removes the whole group: with maxDistance 30, one at 31 takes
    // another at 5 with him. The return is needed because the list being looped over has just been
    // cleared.
    if (engine::Vec3::Distance(ch->transform().position(), body->position()) > maxDistance) {
      for (auto& other : _previousCharacter)
        if (auto* o = other.get()) world().Destroy(o->gameObject());
      _previousCharacter.clear();
      return;
    }
  }
}

void Zemo_CharacterManager::Walk(const engine::GameObject* end, float facing) {
  if (!end) return;
  float target = end->transform().localPosition.x;
  for (auto& c : _previousCharacter) {
    auto* ch = c.get();
    if (!ch) continue;
    auto& t = ch->transform();
    float step = ch->speed * static_cast<float>(world().time.deltaTime);
    // Only x changes, so he keeps his own height in the street. At speed 2 and a frame of 0.02 s
    // the step is 0.04.
    t.localPosition = {engine::MoveTowards(t.localPosition.x, target, step), t.localPosition.y, 0};
    t.localRotationY = facing;
    ch->SetBool("walk", true);
  }
}

void Zemo_CharacterManager::Follow() {
  engine::Transform* body = PlayerBody();
  auto* pm = TownListener::ActivePlayer();
  if (!body || !pm) return;
  bool running = pm->isRunning;
  for (auto& c : _previousCharacter) {
    auto* ch = c.get();
    if (!ch) continue;
    auto& t = ch->transform();
    float d = engine::Vec3::Distance(body->position(), t.position());
    if (d > followDistance) {
      float v = running ? ch->runSpeed : ch->speed;
      t.localPosition =
          engine::MoveTowards(t.localPosition, body->localPosition, v * static_cast<float>(world().time.deltaTime));
      // 180 faces left, as in GoLeft: a follower to the right of the player, or level with him,
      // turns left toward him.
      t.localRotationY = t.localPosition.x >= body->localPosition.x ? 180 : 0;
      ch->SetBool("run", running);
      ch->SetBool("walk", !running);
    } else {
      ch->SetBool("run", false);
      ch->SetBool("walk", false);
    }
  }
}
