// The gift service's answer: any bytes as a response body. At most kMaxGiftCoins coins a gift,
// reasons shown as valid UTF-8, whatever the body says.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "gifts/GiftProtocol.h"
#include "text/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetQuiet(true);
    return true;
  }();
  (void)quiet;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  (void)Pellor::ClassifyError(body);
  auto gifts = Pellor::ParseGifts(body);
  if (!gifts) return 0;
  for (const auto& gift : *gifts) {
    if (!gift.isFull) continue;
    if (gift.CategoryID == Pellor::kCoinsCategory && (gift.ItemID < 0 || gift.ItemID > Pellor::kMaxGiftCoins))
      __builtin_trap();
    std::u16string shown;
    if (!utf::Utf8ToUtf16(Pellor::ShownReason(gift.Reason), shown)) __builtin_trap();
  }
  return 0;
}
