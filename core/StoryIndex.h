#pragma once
// The one table of story indices. Every rule that compares the player's place in the story (the
// saved quest index) with a quest number asks here: the town's start, the quest manager's events,
// the dialogue manager, the street game, the pointer and the menu. Nowhere else is a quest number
// compared against.

namespace StoryIndex {

// The quest at which the delivery game is introduced: reaching it activates its dialogue trigger,
// a delivery during it hides the quest point, and leaving it places the first street target.
inline constexpr int kStreetGameplayQuest = 2;
// From this quest on the delivery game runs and the apprentice's place shows.
inline constexpr int kFirstDeliveryQuest = 3;
// Reaching this quest sends away the character who came in between the dialogues.
inline constexpr int kPayamLeavesQuest = 10;
// The menu unlocks the second episode from this saved index on, one before the story itself
// records the first episode as completed.
inline constexpr int kMenuUnlocksEpisodeTwo = 19;
// The second episode's first quest: reaching or starting it records the first episode as done.
inline constexpr int kEpisodeTwoStart = 20;
// The quest during which the taxi waits in the street.
inline constexpr int kTaxiQuest = 29;
// The last quest the quest point offers.
inline constexpr int kLastPlayableQuest = 30;
// An index from here on is past the story: starting it ends the game.
inline constexpr int kGameOver = 31;
// The story's fixed events name quests up to kLastPlayableQuest: at least this many are needed.
inline constexpr int kQuestsNeeded = kGameOver;

// The opening plays in the home view; from quest 1 on the town starts on the street.
constexpr bool StartsOnStreet(int quest) { return quest > 0; }
constexpr bool DeliveriesRun(int quest) { return quest >= kFirstDeliveryQuest; }
constexpr bool ShowsApprenticePlace(int quest) { return quest >= kFirstDeliveryQuest; }
constexpr bool IsDeliveryTutorial(int quest) { return quest == kStreetGameplayQuest; }
constexpr bool InEpisodeTwo(int quest) { return quest >= kEpisodeTwoStart; }
constexpr bool MenuOffersEpisodeTwo(int savedQuest) { return savedQuest >= kMenuUnlocksEpisodeTwo; }
constexpr bool TaxiWaits(int quest) { return quest == kTaxiQuest; }
constexpr bool QuestPointShows(int quest) { return quest <= kLastPlayableQuest; }
constexpr bool IsGameOver(int quest) { return quest >= kGameOver; }

// What happens in the town when a quest starts (every time it starts, also on a later launch) or
// when the story advances to it. Several entries of one quest happen in the table's order.
enum class StoryEvent {
  kActivateTrigger,      // the dialogue trigger `trigger` becomes the active one
  kOpenDeliveries,       // the delivery game, its tutorial and the apprentice appear
  kPayamLeaves,          // the character brought in between the dialogues goes
  kTaxiArrives,          // the taxi shows
  kTaxiLeaves,           // the taxi goes
  kPlaceAtStation,       // player and camera to the station street
  kPlaceAtTaxiStand,     // player and camera to the taxi stand
  kCameraToTaxiStand,    // the camera alone to the taxi stand
};

struct QuestEvent {
  int quest;
  StoryEvent what;
  int trigger = -1;  // for kActivateTrigger
};

// Whenever quest `quest` starts.
inline constexpr QuestEvent kWheneverStarted[] = {
    {6, StoryEvent::kActivateTrigger, 3},
    {8, StoryEvent::kActivateTrigger, 4},
    {13, StoryEvent::kActivateTrigger, 5},
    {15, StoryEvent::kActivateTrigger, 6},
    {17, StoryEvent::kActivateTrigger, 7},
    {22, StoryEvent::kActivateTrigger, 8},
    {24, StoryEvent::kPlaceAtStation},
    {26, StoryEvent::kActivateTrigger, 9},
    {kLastPlayableQuest, StoryEvent::kTaxiLeaves},
    {kLastPlayableQuest, StoryEvent::kPlaceAtTaxiStand},
};

// When the story advances to quest `quest` (not on a later launch), before the quest starts.
inline constexpr QuestEvent kOnReaching[] = {
    {kFirstDeliveryQuest, StoryEvent::kOpenDeliveries},
    {kPayamLeavesQuest, StoryEvent::kPayamLeaves},
    {kTaxiQuest, StoryEvent::kTaxiArrives},
    {kLastPlayableQuest, StoryEvent::kCameraToTaxiStand},
    {kStreetGameplayQuest, StoryEvent::kActivateTrigger, 1},
};

// The new game's dialogue trigger, active before any event has run.
inline constexpr int kNewGameTrigger = 0;

// The quest a dialogue trigger completes: the quest whose start (or the advance to which) makes it
// the active trigger; the new game's trigger completes quest 0. -1 for a trigger no event
// activates.
constexpr int QuestCompletedBy(int trigger) {
  if (trigger == kNewGameTrigger) return 0;
  for (const auto& e : kOnReaching)
    if (e.what == StoryEvent::kActivateTrigger && e.trigger == trigger) return e.quest;
  for (const auto& e : kWheneverStarted)
    if (e.what == StoryEvent::kActivateTrigger && e.trigger == trigger) return e.quest;
  return -1;
}

// The highest trigger number the story's events activate.
constexpr int HighestStoryTrigger() {
  int highest = kNewGameTrigger;
  for (const auto& e : kOnReaching)
    if (e.what == StoryEvent::kActivateTrigger && e.trigger > highest) highest = e.trigger;
  for (const auto& e : kWheneverStarted)
    if (e.what == StoryEvent::kActivateTrigger && e.trigger > highest) highest = e.trigger;
  return highest;
}

// A trigger activated by two events would complete only the first of their quests; an event
// past the last playable quest would never happen.
constexpr bool EventsAreConsistent() {
  int activations[HighestStoryTrigger() + 1] = {};
  ++activations[kNewGameTrigger];
  for (const auto& e : kOnReaching) {
    if (e.quest < 0 || e.quest > kLastPlayableQuest) return false;
    if (e.what == StoryEvent::kActivateTrigger && ++activations[e.trigger] > 1) return false;
  }
  for (const auto& e : kWheneverStarted) {
    if (e.quest < 0 || e.quest > kLastPlayableQuest) return false;
    if (e.what == StoryEvent::kActivateTrigger && ++activations[e.trigger] > 1) return false;
  }
  return true;
}
static_assert(EventsAreConsistent(), "each dialogue trigger is activated by one story event, at a playable quest");

}  // namespace StoryIndex
