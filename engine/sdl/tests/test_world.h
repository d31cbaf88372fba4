#pragma once
// A small world for front-end tests: engine components registered, an in-memory store, and an
// assets folder in the test's temp dir holding the game's fonts and a few generated images.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/registry.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace kavel_sdl_test {

// The assets folder shared by the tests (made once per process).
const std::filesystem::path& TestAssets();
// Where tests write the frames they draw, so a person can look at them.
std::filesystem::path OutputDir();

class SdlWorldTest : public ::testing::Test {
 protected:
  SdlWorldTest();
  ~SdlWorldTest() override;

  // An object with a Canvas (the on-screen layer).
  engine::GameObject* AddCanvas(int sortingOrder = 0);
  // A widget with a RectTransform placed by its top-left corner in reference pixels.
  engine::GameObject* AddWidget(engine::GameObject* parent, const std::string& name, engine::Rect rect);
  engine::RtlText* AddRtlText(engine::GameObject* parent, const std::string& text, engine::Rect rect,
                              float fontSize = 48);
  engine::Camera* AddCamera(engine::Color background, float orthographicSize = 5);

  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
};

// Pixels of an ARGB8888 surface.
Uint32 PixelAt(const SDL_Surface& s, int x, int y);
struct Rgb {
  int r, g, b;
};
Rgb RgbAt(const SDL_Surface& s, int x, int y);
// Distance of a pixel from a colour (largest channel difference).
int Difference(const SDL_Surface& s, int x, int y, Rgb colour);

// Where pixels differ from a background colour inside a rectangle (ink).
struct Ink {
  int pixels = 0;
  int left = 0, right = -1, top = 0, bottom = -1;  // bounding box, inclusive
  int rows = 0;                                    // rows holding any ink
  bool empty() const { return pixels == 0; }
};
Ink FindInk(const SDL_Surface& s, engine::Rect area, Rgb background, int threshold = 60);

}  // namespace kavel_sdl_test
