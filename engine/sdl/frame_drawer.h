#pragma once
// Draws one frame of a World onto an SDL_Renderer: the world through the active camera (sprites
// and shapes by sorting order, then farther z first), then the on-screen layer (canvases in
// order, each widget tree depth first, later siblings over earlier). Both are scaled into the
// 16:9 letterbox of the output; the bars stay black.
//
// The renderer may belong to a window or to a software surface (offscreen drawing for tests and
// tools); the drawer does not care which.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/skeleton/draw_list.h"
#include "engine/sdl/image_cache.h"
#include "engine/sdl/letterbox.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/text_fit.h"
#include "engine/sdl/text_renderer.h"

namespace engine {
class World;
class GameObject;
class Camera;
class Component;
class Graphic;
}  // namespace engine

namespace engine::sdl {

class FrameDrawer {
 public:
  // Fonts come from assetsDir/fonts, images from assetsDir/images. On failure returns null and
  // sets `error` (a missing font file is named).
  static std::unique_ptr<FrameDrawer> Create(SDL_Renderer* renderer, const std::filesystem::path& assetsDir,
                                             std::string& error);

  // Clears the renderer's output and draws the world into it.
  void Draw(World& world);
  // The letterbox of the last drawn frame.
  const Letterbox& letterbox() const { return box_; }

  TextRenderer& text() { return *text_; }
  ImageCache& images() { return images_; }

 private:
  struct Token {
    explicit Token() = default;
  };

 public:
  FrameDrawer(Token, SDL_Renderer* renderer, const std::filesystem::path& assetsDir,
              std::unique_ptr<TextRenderer> text);

 private:
  struct WorldItem {
    int sortingOrder;
    float z;
    size_t sequence;
    const Component* renderer;
  };

  void DrawWorld(World& world);
  void DrawSprite(const Camera& camera, const Component* sprite);
  void DrawShape(const Camera& camera, const Component* shape);
  void DrawSkeleton(const Camera& camera, const Component* skeleton);
  // Draws a posed skeleton's triangles: `place` maps a skeleton-space point to window pixels.
  template <class Place>
  void DrawSkeletonItems(const DrawList& list, Color tint, Place place);
  void DrawWidgetTree(const GameObject* object);
  void DrawWidget(const GameObject* object);
  void DrawText(const Rect& rect, const std::string& text, float fontSize, bool bold, TextAlign alignment,
                float lineSpacing, bool rtl, Color color);
  void DrawImage(const Rect& rect, const std::string& name, Color color, bool preserveAspect);
  void DrawSliderAndToggle(const GameObject* object, const Rect& rect);

  // Pixel-space filling, through SDL_RenderGeometry.
  void FillPolygon(const std::vector<Vec2>& points, Color color);
  void FillConvex(const std::vector<Vec2>& outline, Color color, bool soften = true);
  // A band one pixel wide outside an outline, fading from the colour to transparent: soft edges
  // without multisampling, which the software renderer does not have.
  void Feather(const std::vector<Vec2>& outline, Color color);
  void FillRing(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color);
  void FillRoundedRect(const Rect& r, float radius, Color color);
  void FillEllipse(Vec2 centre, Vec2 radii, Color color);
  Vec2 WorldToPixels(const Camera& camera, Vec3 world) const;
  Vec2 PixelsPerUnit(const Camera& camera) const;

  SDL_Renderer* renderer_;
  std::unique_ptr<TextRenderer> text_;
  TextFitter fitter_;
  ImageCache images_;
  Letterbox box_;
  // Reused every frame so that drawing does not allocate once warmed up.
  std::vector<WorldItem> items_;
  DrawList skeletonList_;
  bool software_ = false;  // the renderer draws in software: scaled copies are made once
  std::vector<SDL_Vertex> skeletonVertices_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vec2> outline_, inner_;
  std::vector<SDL_Rect> rects_;
};

}  // namespace engine::sdl
