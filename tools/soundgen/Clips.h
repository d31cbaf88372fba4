// The game's sound effects and music, each made from scratch by a function of its own.

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

struct Clip {
  std::string file;              // name inside the sounds folder, e.g. "ring.ogg"
  std::function<Stereo()> make;  // a clip with an empty right channel is mono
};

// Every clip soundgen writes, in a fixed order.
const std::vector<Clip>& allClips();

}  // namespace soundgen
