#pragma once
// The autoplay player (--autoplay): plays the game from wherever the save stands to the end of
// the story as a player does. Each frame it looks at what is shown (the loaded scenes, the
// visible panels and buttons, the dialogue box, the shop's order boxes, the coin counter, the
// quest arrows) and answers with input events only: taps on what is on the screen, the walk
// buttons held and let go, taps through dialogue lines. It calls nothing in the game to skip.
// Its choices and its pace come from its own generator, so a run is the same under one seed.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/random.h"
#include "engine/runner.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class AutoPlayer final : public engine::InputSource {
 public:
  // `ledger`: a file that gets one line ("serve 10", "deliver 20") for every tap that can earn
  // coins, before the tap; none when empty. Checks of the balance add it up.
  explicit AutoPlayer(uint32_t seed, std::filesystem::path ledger = {});
  // At the story's end, start a new game (the menu's «بازی تازه», confirmed) and play again,
  // without end: for long runs.
  void PlayAgainAtTheEnd() { playAgain_ = true; }
  ~AutoPlayer() override;
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  void EventsFor(engine::World& world, double runTime, uint64_t frame, std::vector<engine::InputEvent>& out) override;
  // The menu offers a new game after the story's end: there is nothing left to play.
  bool Finished() const override { return finished_; }

  // What the player has done so far, for its log.
  struct Tally {
    int shifts = 0, served = 0, deliveries = 0, dialogueTaps = 0, questsTaken = 0, hires = 0, stories = 0;
  };
  const Tally& tally() const { return tally_; }

 private:
  void Menu(engine::World& world, std::vector<engine::InputEvent>& out);
  void Shop(engine::World& world, std::vector<engine::InputEvent>& out);
  void Town(engine::World& world, std::vector<engine::InputEvent>& out);

  // A tap on a shown object (a widget's centre, a world object's collider); false when it is not
  // shown or off the screen.
  bool TapShown(engine::World& world, const std::string& path, std::vector<engine::InputEvent>& out);
  void TapAt(engine::Vec2 p, std::vector<engine::InputEvent>& out);
  // A tap on a place of the street (a world object Kavel walks to).
  bool TapPlace(engine::World& world, const std::string& path, bool ordersInHand, std::vector<engine::InputEvent>& out);
  // Holds the walk button towards a point of the street (-1 left, +1 right, 0 lets go).
  void Walk(engine::World& world, int direction, std::vector<engine::InputEvent>& out);
  bool Shown(engine::World& world, const std::string& path) const;
  bool OnScreen(engine::World& world, const std::string& path) const;
  // The wait before the next action: a player's reaction, from a fifth to two fifths of a second.
  void Pause(double base = 0.2);
  void Ledger(const char* what, int coins);

  engine::Random random_;
  std::vector<engine::InputEvent> pending_;  // the second half of a tap, sent the next frame
  double now_ = 0, nextAction_ = 0, nextReport_ = 0;
  int walking_ = 0;               // the walk button held: -1 left, +1 right
  std::string walkButton_;        // its path
  double walkSince_ = 0;          // since when Kavel has not moved while it is held
  float walkFromX_ = 0;
  bool finished_ = false;
  bool playAgain_ = false;
  bool wantsWork_ = false;        // the next quest costs more than the wallet holds
  int lastQuest_ = -1;
  int targetTaps_ = 0;            // taps on the quest's place during this quest
  int deliveryTaps_ = 0;          // deliveries tried during this quest
  int exploring_ = 0;             // walking the street to find what the story asks: -1 left, +1 right
  std::string lastScene_;
  bool vip_ = false;              // the kind of apprentice this player hires
  double lastDelivery_ = -100, lastRefill_ = -100, lastApprentice_ = -1000;
  std::filesystem::path ledgerPath_;
  std::FILE* ledger_ = nullptr;
  Tally tally_;
};
