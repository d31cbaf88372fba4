#pragma once
// The allocator's side of memory: a freed block goes back to the allocator, which keeps it for
// the next request rather than giving it back to the system. After a scene goes, or when the
// system warns of low memory, that kept memory is what a phone needs back.

namespace engine {

// Large blocks (decoded images, frames, sound) get pages of their own, given back to the system
// the moment they are freed, instead of joining the heap where smaller blocks allocated after
// them keep the heap from shrinking. Called once by a front end that draws.
void KeepLargeBlocksApart();

// Gives the system the memory the allocator holds free. False where the allocator has no way to
// (it then keeps it, as before).
bool ReturnFreeMemory();

}  // namespace engine
