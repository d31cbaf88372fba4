/*
 * Registers two component types with the caller's registry under fixed string names.
 */
#include "text/register_text.h"

#include "text/ConvertFa.h"
#include "text/PersianLang.h"

void RegisterTextComponents(engine::ComponentRegistry& registry) {
  registry.Add<Kavel::PersianLang>("Kavel.PersianLang");
  registry.Add<ConvertFa>("ConvertFa");
}
