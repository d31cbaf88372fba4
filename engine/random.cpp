#include "engine/random.h"

namespace engine {

int Random::Range(int count) {
  if (count <= 0) return 0;
  std::uniform_int_distribution<int> dist(0, count - 1);
  return dist(gen_);
}

float Random::Range(float min, float max) {
  // Divide by the largest raw value so that both 0 and 1 can come out.
  double u = static_cast<double>(gen_() - std::mt19937::min()) /
             static_cast<double>(std::mt19937::max() - std::mt19937::min());
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

}  // namespace engine
