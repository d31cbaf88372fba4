#pragma once
// The one start-order table of the game. Components with a smaller number start (and update)
// earlier; equal numbers keep scene order. The town depends on: the dialogue-trigger manager
// hides all triggers and shows the saved one, then quest progression loads the saved index and
// starts the current quest, then the town controller lays the town out by that index.

namespace StartOrder {
inline constexpr int kDialogueTriggerManager = -300;
inline constexpr int kQuestManager = -200;
// The street game's components reset their capacity and markers before the town controller may
// place the first target.
inline constexpr int kStreetGameplay = -150;
inline constexpr int kGameManager = -100;
inline constexpr int kDefault = 0;
// Effect players are registered with the switch keeper once the keeper has read the switches.
inline constexpr int kSFXManager = 10;
}  // namespace StartOrder
