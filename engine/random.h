#pragma once
// Seeded uniform random numbers. Integers are drawn in [0, count); floats in [min, max] with
// both ends reachable. One generator per world, so a seed replays a whole run.

#include <cstdint>
#include <random>

namespace engine {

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
