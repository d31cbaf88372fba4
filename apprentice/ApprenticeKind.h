#pragma once
// The kinds of apprentice the player can hire and the most coins each one keeps before they are
// handed over, written once for the apprentice (Zemo_NewShagerdManager) and for the older
// apprentice record (Zemo_ShagerdManager, whose `PurchaseType` is this same enumeration).
// The stored forms depend on the numbering and the names: "ShagerdType" holds the name,
// "PurchaseType" the number.

#include <cstdint>
#include <span>

#include "engine/fields.h"

enum class ShagerdType { None = 0, Normal = 1, VIP = 2 };

template <>
struct engine::EnumNames<ShagerdType> {
  static constexpr const char* list[] = {"None", "Normal", "VIP"};
  static constexpr std::span<const char* const> names{list};
};

// The most coins an apprentice of the kind holds; 0 when none is hired.
constexpr int32_t ApprenticeCap(ShagerdType kind) {
  switch (kind) {
    case ShagerdType::Normal:
      return 20000;
    case ShagerdType::VIP:
      return 50000;
    case ShagerdType::None:
      break;
  }
  return 0;
}
