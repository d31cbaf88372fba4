#pragma once
// Draws of the self-timed order boxes' controllers: picks that avoid the last few draws, and the
// short histories that remember them.

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/log.h"
#include "engine/random.h"

namespace shop_draws {

// `pick()` drawn again while it equals one of `recent` (at most engine::kMostRedraws times, so a
// pool no larger than its history cannot hang the shift; the content check refuses such pools).
template <class Pick, class T>
T Avoiding(Pick pick, std::initializer_list<T> recent) {
  return engine::DrawAvoiding(
      pick, [&](const T& drawn) { return std::find(recent.begin(), recent.end(), drawn) != recent.end(); });
}

// Shifts a history by one, newest first: the oldest entry drops and `drawn` becomes the newest.
template <class T, class... Older>
void Remember(const T& drawn, T& newest, Older&... older) {
  std::array<T*, 1 + sizeof...(Older)> entries{&newest, &older...};
  for (size_t i = entries.size() - 1; i > 0; --i) *entries[i] = *entries[i - 1];
  *entries[0] = drawn;
}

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
