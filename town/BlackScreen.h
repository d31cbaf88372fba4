#pragma once
// The fade to black that the town and the menu share: the black screen is shown and its opacity
// rises from 0 to 1 over `duration` seconds of game time, its red, green and blue kept. The
// routine ends in the frame after the opacity reached 1; a duration of 0 ends at once.

#include "engine/routine.h"
#include "engine/widgets.h"

namespace engine {
class World;
}

engine::Routine RaiseBlackScreen(engine::World& world, engine::Ref<engine::Image> screen, float duration);
