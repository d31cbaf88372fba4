#pragma once
// What the rest of the shop reaches in its order controller, whichever set-up the scene has:
// MarketManager (the counter of three boxes it times itself) or New_CustomerManager (self-timed
// boxes). The shift clock, the pause menu and the shift's end go through this, never through one
// set-up's own type.

class Timer;

class OrderController {
 public:
  // The order controller of the loaded shop: set in its Awake, cleared in its OnDestroy (only if
  // it still points at it). None outside the shop, and in the reduced set-ups that keep no clock.
  static inline OrderController* Instance = nullptr;

  // The clock of the shift these orders are taken in; null when the scene names none.
  virtual Timer* Clock() const = 0;
  // The shift is over: the customers fall silent (the voice channel's queue is emptied and the
  // line being spoken stops). The shift clock calls it again on every frame after its end.
  virtual void GameIsOver();

 protected:
  ~OrderController() = default;
  void Claim() { Instance = this; }
  void Release() {
    if (Instance == this) Instance = nullptr;
  }
};
