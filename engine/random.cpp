#include "engine/random.h"

namespace engine {

int Random::Range(int count) {
  if (count <= 0) return 0;
  // The standard's uniform_int_distribution draws differently in each library (the browser build
  // links libc++), so a seed would replay another run there. This is the same multiply-and-reject
  // mapping GCC's library uses for a 32-bit generator, written out: the desktop's draws stay as
  // they were and every build draws the same.
  const auto range = static_cast<uint32_t>(count);
  uint64_t product = static_cast<uint64_t>(gen_()) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(gen_()) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(product >> 32);
}

float Random::Range(float min, float max) {
  // Divide by the largest raw value so that both 0 and 1 can come out.
  double u = static_cast<double>(gen_() - std::mt19937::min()) /
             static_cast<double>(std::mt19937::max() - std::mt19937::min());
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

}  // namespace engine
