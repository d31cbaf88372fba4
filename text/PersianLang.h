#pragma once
// The scene's Persian text component: one shared display converter for the rest of the game
// and two text operations on top of it. The gift window converts each gift's reason with
// Instance->convertor.

#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "text/PersianChar.h"

namespace Kavel {

class PersianLang : public engine::Component {
 public:
  static inline PersianLang* Instance = nullptr;

  // Made when the component starts. A user that reaches it earlier (another component's
  // Awake, say) finds none.
  std::unique_ptr<PersianChar> convertor;

  void Awake() override { Instance = this; }
  void Start() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // The text ready for a left-to-right widget (UTF-8 in and out). Before the component has
  // started there is no converter: the miss is logged once and the result is empty.
  std::string GetText(std::string_view text) const;
  // The text's "$"-separated pieces, last first, each followed by a line break.
  std::string GetLines(std::string_view text) const;

 private:
  mutable bool reportedNoConvertor_ = false;
};

}  // namespace Kavel
