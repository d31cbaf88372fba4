#pragma once
// Draws of the self-timed order boxes' controllers: the short histories of the last few picks
// that a draw avoids, and the content checks of the pools they draw from.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/log.h"
#include "engine/random.h"

namespace shop_draws {

// The last N picks of a draw, newest first, and draws that avoid them: the customers' faces that
// came last, so the same few do not keep coming back, or the orders last opened.
template <class T, size_t N>
class RecentDraws {
 public:
  // Every place holds `start` until N picks have come, so `start` is avoided too until then.
  explicit RecentDraws(const T& start = T{}) { Clear(start); }
  void Clear(const T& start = T{}) { entries_.fill(start); }

  bool Holds(const T& pick) const { return std::find(entries_.begin(), entries_.end(), pick) != entries_.end(); }
  // The i-th pick back, 0 the newest.
  const T& operator[](size_t i) const { return entries_[i]; }

  // `pick()` drawn again while it is one of the last N (at most engine::kMostRedraws times, so a
  // pool no larger than the history cannot hang the shift; the content check refuses such pools),
  // then remembered as the newest.
  template <class Pick>
  T Draw(Pick pick) {
    T drawn = engine::DrawAvoiding(pick, [this](const T& p) { return Holds(p); });
    Remember(drawn);
    return drawn;
  }
  // The oldest pick drops and `drawn` becomes the newest.
  void Remember(const T& drawn) {
    std::move_backward(entries_.begin(), entries_.end() - 1, entries_.end());
    entries_[0] = drawn;
  }

 private:
  std::array<T, N> entries_;
};

using Report = std::function<void(const std::string&, const std::string&)>;

// Refuses a pool that a draw avoiding its last `history` picks could not draw from.
inline void CheckPoolSize(const Report& report, const std::string& path, size_t count, int history, const char* what) {
  if (count <= static_cast<size_t>(history))
    report(path, engine::StrFormat("a draw avoids the last %d %s drawn, so it needs more than %d; there are %zu",
                                   history, what, history, count));
}

// Refuses entries of a list that name nothing.
template <class T>
void CheckEntries(const Report& report, const std::string& path, const std::vector<engine::Ref<T>>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]) report(path + "/" + std::to_string(i), "names nothing");
}

}  // namespace shop_draws
