#pragma once
// Seeded uniform random numbers. Integers are drawn in [0, count); floats in [min, max] with
// both ends reachable. One generator per world, so a seed replays a whole run.

#include <cstdint>
#include <random>

namespace engine {

// A draw that keeps landing on something to avoid (what is on display, what came last) is taken
// as it is after this many redraws, so no small pool can hang a frame. Content checks refuse the
// pools too small to draw from.
inline constexpr int kMostRedraws = 101;

// `pick()`, drawn again while `avoid` holds for what it drew, at most kMostRedraws times; the last
// draw stands even when it is to be avoided (the caller may check it again).
template <class Pick, class Avoid>
auto DrawAvoiding(Pick pick, Avoid avoid) {
  auto drawn = pick();
  for (int redraw = 0; redraw < kMostRedraws && avoid(drawn); ++redraw) drawn = pick();
  return drawn;
}

class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }

  // A value in [0, count); 0 when count <= 0.
  int Range(int count);
  // A value in [min, max], both included.
  float Range(float min, float max);

 private:
  std::mt19937 gen_;
};

}  // namespace engine
