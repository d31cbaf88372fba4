#include "text/ConvertFa.h"

#include <string_view>

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "text/Fa.h"

void ConvertFa::Start() {
  // Only the plain widget: a right-to-left widget orders and shapes its text itself and would
  // undo the conversion.
  auto* widget = GetComponent<engine::Text>();
  if (!widget) {
    engine::Log::Warningf("%s: ConvertFa: no Text widget on the object; nothing converted",
                          gameObject()->name().c_str());
    return;
  }
  widget->text = Fa::faConvert(std::string_view(widget->text));
}
