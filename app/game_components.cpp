/*
 * Fills the one registry that main hands to the World, by calling the register function of the
 * engine and of each game folder in turn. The content stamp hashes the catalog of that registry,
 * so a component type added here brings a new full check.
 */
#include "app/game_components.h"

#include "apprentice/register_apprentice.h"
#include "core/register_core.h"
#include "engine/skeleton/register_skeleton.h"
#include "gifts/Gifts.h"
#include "grocery/register_grocery.h"
#include "promo/PromoPoints.h"
#include "story/register_story.h"
#include "street/register_street.h"
#include "text/register_text.h"
#include "town/register_town.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  engine::RegisterEngineComponents(registry);
  RegisterCoreComponents(registry);
  RegisterTownComponents(registry);
  RegisterStoryComponents(registry);
  RegisterApprenticeComponents(registry);
  RegisterStreetComponents(registry);
  RegisterGroceryComponents(registry);
  RegisterPromoComponents(registry);
  Pellor::RegisterGiftComponents(registry);
  engine::RegisterSkeletonComponents(registry);
  RegisterTextComponents(registry);
}
