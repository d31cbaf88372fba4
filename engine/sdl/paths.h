#pragma once
// Where the program and the player's data live, as the platform says (SDL's base and pref paths).

#include <filesystem>

namespace engine::sdl {

// The folder of the running executable (empty if the platform cannot tell).
std::filesystem::path BasePath();
// The player's data folder for this game, created if missing (empty if it cannot be had).
std::filesystem::path PrefPath();

}  // namespace engine::sdl
