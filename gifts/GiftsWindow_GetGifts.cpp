// The gifts window's request with callbacks of the caller's choosing.

#include "engine/world.h"
#include "gifts/Gifts.h"

namespace Pellor {

// Keeps an answer's gifts only if the whole answer was good. At most one of the two callbacks is
// called, an empty one is skipped, and the list has been set or dropped by then, so a callback may
// read it.
void GiftsWindow::GetGifts(const std::string& dialled, std::function<void()> successMethod,
                           std::function<void(const std::string&)> failMethod) {
  auto* fetch = FetchGifts::Instance;
  std::string url = fetch ? fetch->webserviceUrl : std::string();
  // Captured in place of the bare this, so that the answer can find out whether the window still
  // exists.
  engine::Ref<GiftsWindow> self(this);
  world().http.PostForm(url, GiftRequestFields(dialled, world().store),
                        [self, success = std::move(successMethod), fail = std::move(failMethod)](const engine::HttpResult& r) {
                          auto* w = self.get();
                          // A window gone with its scene takes no answer.
                          if (!w) return;
                          if (!r.ok) {
                            w->gifts.reset();
                            if (fail) fail(r.error);
                            return;
                          }
                          GiftAnswer answer = ReadGiftAnswer(r.body);
                          // A Broken answer may carry whole gifts read before the fault; they are
                          // dropped with it.
                          if (answer.kind != AnswerKind::Gifts) {
                            w->gifts.reset();
                            if (fail) fail(AnswerErrorText(answer));
                            return;
                          }
                          w->gifts = answer.gifts;
                          if (success) success();
                        });
}

}  // namespace Pellor
