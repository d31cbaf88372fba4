/*
 * Hit-tests the pointer's current position against the world's on-screen widgets.
 */
#include "grocery/Torvan_Items.h"

#include "engine/world.h"

bool Torvan_Items::IsMouseOverUI() const { return world().HitTestWidgets(world().input.pointerPosition()) != nullptr; }
