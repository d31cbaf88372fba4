/*
 * Shapes text with a converter that exists only once Start has run, while line splitting goes to a
 * static function and works before that.
 */
#include "text/PersianLang.h"

#include "engine/gameobject.h"
#include "engine/log.h"
#include "text/PersianLines.h"

namespace Kavel {

void PersianLang::Start() { convertor = std::make_unique<PersianChar>(); }

std::string PersianLang::GetText(std::string_view text) const {
  if (!convertor) {
    // The flag is mutable so that this const method can limit the error to one per component.
    if (!reportedNoConvertor_) {
      engine::Log::Errorf("%s: PersianLang: GetText before the component started; no converter yet",
                          gameObject() ? gameObject()->name().c_str() : "?");
      reportedNoConvertor_ = true;
    }
    return {};
  }
  return convertor->DisplayPersianText(text);
}

std::string PersianLang::GetLines(std::string_view text) const { return PersianLines::GetLines(text); }

}  // namespace Kavel
