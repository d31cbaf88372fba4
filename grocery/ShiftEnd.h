#pragma once
// What the shift clock and the pause menu reach in whichever order set-up the shop scene has,
// through its OrderController.

namespace engine {
class World;
}
class Timer;

// Ends the orders of the shift through the order controller the scene has (the customers fall
// silent); with none, the voice channel alone is shut down.
void EndShiftOrders(engine::World& world);

// The shop's shift clock: the order controller's, or the scene's only one.
Timer* ShiftClock(engine::World& world);
