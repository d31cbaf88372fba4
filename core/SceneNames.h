#pragma once
// The one table of the scene names that the game's code loads. Code that loads a scene by name
// takes it from here, and the content check refuses a scene list (assets/scenes/build.json) that
// does not list one of them: a missing name is found before play, not when the load is asked for.

#include <array>

namespace SceneNames {
// The splash: first in the scene list, so the game opens it; it adds the menu beside itself.
inline constexpr const char* kCore = "Core";
inline constexpr const char* kMenu = "Menu";
// The town.
inline constexpr const char* kGamePlay = "GamePlay";
// The grocery shop, where a shift is played (the work panel's default shop scene).
inline constexpr const char* kTorvan = "Torvan";

inline constexpr std::array kLoadedByCode = {kCore, kMenu, kGamePlay, kTorvan};
}  // namespace SceneNames
