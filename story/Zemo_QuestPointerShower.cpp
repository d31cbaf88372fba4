/*
 * Each frame Update decides whether an arrow makes sense at all, then handles two independent
 * pairs: one for the current quest, one for the delivery point. For each pair, Point compares the
 * target's x with the visible span of the street, lights the arrow on that side and scales it by
 * the player's distance. When Point returns false, Update hides that pair, so a full pass leaves
 * at most one arrow of a pair lit.
 */
#include "story/Zemo_QuestPointerShower.h"

#include <algorithm>

#include "core/PlayerMovement.h"
#include "core/StoryIndex.h"
#include "core/TownListener.h"
#include "engine/world.h"
#include "story/QuestProgress.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_QuestPoint.h"

namespace {
// The delivery target is worth pointing at only while its parcel shows (an order in hand).
bool ParcelShown(const engine::GameObject& marker) {
  // NewGameplay::Update switches these children on and off with the orders in hand. A marker
  // without children has no parcel to hide, so it counts as shown.
  for (const auto* part : marker.children())
    if (part->activeSelf()) return true;
  return marker.children().empty();
}

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
  if (auto* i = image.get()) i->gameObject()->SetActive(shown);
}
}  // namespace

void Zemo_QuestPointerShower::Show(const engine::Ref<engine::Image>& shown, const engine::Ref<engine::Image>& hidden) {
  SetShown(shown, true);
  SetShown(hidden, false);
}

void Zemo_QuestPointerShower::Show(std::nullptr_t, const engine::Ref<engine::Image>& a,
                                   const engine::Ref<engine::Image>& b) {
  SetShown(a, false);
  SetShown(b, false);
}

float Zemo_QuestPointerShower::SizeFor(float distance) const {
  // With the default sizes and range, a player at distance 0 gets 1.2, at 30 gets 0.9, and at 60
  // or more 0.6. A range of zero or less skips the division and gives minSize.
  float t = maxDistance > 0 ? std::clamp(distance / maxDistance, 0.0f, 1.0f) : 1.0f;
  return maxSize + (minSize - maxSize) * t;
}

bool Zemo_QuestPointerShower::Point(engine::Vec3 target, const engine::Ref<engine::Image>& right,
                                    const engine::Ref<engine::Image>& left, bool gameplay) {
  TownListener* town = TownListener::Current();
  PlayerMovement* pm = TownListener::ActivePlayer();
  const std::optional<TownListener::ViewSpan> view = town ? town->View() : std::nullopt;
  if (!view || !pm) return false;
  const engine::Ref<engine::Image>* chosen = nullptr;
  // Both comparisons are strict, so a target exactly on an edge of the view counts as visible and
  // gets no arrow.
  if (view->right < target.x) {
    gameplay ? ActivateRightCircleGameplay() : ActivateRightCircle();
    chosen = &right;
  } else if (view->left > target.x) {
    gameplay ? ActivateLeftCircleGameplay() : ActivateLeftCircle();
    chosen = &left;
  } else {
    return false;
  }
  // The side is chosen by x alone, but the size uses the full distance, height included.
  float size = SizeFor(engine::Vec3::Distance(pm->transform().position(), target));
  if (auto* image = chosen->get()) image->transform().localScale = {size, size, size};
  return true;
}

void Zemo_QuestPointerShower::Update() {
  auto* qm = QuestProgress::Current();
  if (!qm) return;
  // Away from the street (at home or in the café, whose views cover it) or while a dialogue plays,
  // an arrow would lie over the room or the portraits and point at nothing to walk to.
  auto* qp = qm->questPoint.get();
  auto inRoom = [](const engine::Ref<engine::GameObject>& view) { return view && view->activeInHierarchy(); };
  const bool onStreet = !qp || !(inRoom(qp->agahiCamera) || inRoom(qp->carsCamera));
  auto* dm = Zemo_DialogueManager::Instance;
  if (!onStreet || (dm && dm->isDialogueActive)) {
    HideCircles();
    HideGameplayCircles();
    return;
  }
  int index = qm->currentQuestIndex;
  // An index past the last quest hides only the quest pair; the delivery pair below is still
  // worked out.
  bool storyOver = index >= static_cast<int>(qm->allQuests.size());
  if (storyOver || !qm->currentQuest) {
    HideCircles();
  } else {
    engine::Vec3 target{qm->currentQuest->questPos.x, qm->currentQuest->questPos.y, 0};
    if (!Point(target, rightCircle, leftCircle, false)) HideCircles();
  }
  // The street delivery point has its own pair once the delivery game runs.
  TownListener* town = TownListener::Current();
  engine::GameObject* deliveryPoint = town ? town->DeliveryPoint() : nullptr;
  if (!StoryIndex::DeliveriesRun(index) || !deliveryPoint || !deliveryPoint->activeInHierarchy() ||
      !ParcelShown(*deliveryPoint)) {
    HideGameplayCircles();
    return;
  }
  if (!Point(deliveryPoint->transform().position(), rightCircleGameplay, leftCircleGameplay, true))
    HideGameplayCircles();
}
