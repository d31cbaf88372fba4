#pragma once
// Content in a zip archive read through SDL's file streams. On Android these reach the files
// inside the application package by name ("assets.zip"), where no file path exists; elsewhere
// they read an ordinary file.

#include <memory>
#include <string>

#include "engine/content.h"

namespace engine::sdl {

// Null, with `error` set, when the stream cannot be opened or is not a zip archive.
std::shared_ptr<const Content> OpenStreamContent(const std::string& name, std::string* error = nullptr);

}  // namespace engine::sdl
