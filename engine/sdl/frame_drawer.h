#pragma once
// Draws one frame of a World onto an SDL_Renderer: the world through the active camera (sprites
// and shapes by sorting order, then farther z first), then the on-screen layer (canvases in
// order, each widget tree depth first, later siblings over earlier). Both fill the output's safe
// area (engine/sdl/screen_fit.h), whatever its shape; a cutout's strip stays black.
//
// The renderer may belong to a window or to a software surface (offscreen drawing for tests and
// tools); the drawer does not care which.
//
// Bodies and cameras are drawn where World::DrawOffset puts them: between their last two fixed
// step positions. What lies wholly outside the output is not handed to SDL, and its image is not
// decoded (see ImageCache).
//
// The drawer is three rooms: this one turns the scene's parts into drawing calls; DrawCalls
// (draw_calls.h) hands them to SDL, or, for the software renderer, which keeps its pixels between
// frames, records them, draws again only where they differ from the last frame's and leaves out
// what opaque copies drawn later hide; Fills (fills.h) makes filled shapes of them. A GPU
// renderer draws everything every frame, with what opaque copies and fills hide left out too.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/skeleton/draw_list.h"
#include "engine/sdl/draw_calls.h"
#include "engine/sdl/fills.h"
#include "engine/sdl/image_cache.h"
#include "engine/sdl/screen_fit.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/text_fit.h"
#include "engine/sdl/text_renderer.h"

namespace engine {
class World;
class GameObject;
class Camera;
class Component;
class Graphic;
class Panel;
class SkeletonGraphic;
}  // namespace engine

namespace engine::sdl {

// How a control's own graphics look while it is held or disabled.
struct WidgetTint {
  float rgb = 1, alpha = 1;
};

class FrameDrawer {
 public:
  // Fonts come from the content's fonts/, images from its images/. On failure returns null and
  // sets `error` (a missing font file is named).
  static std::unique_ptr<FrameDrawer> Create(SDL_Renderer* renderer, std::shared_ptr<const Content> content,
                                             std::string& error);

  // Clears the renderer's output and draws the world into it. False when the output already
  // shows this frame and nothing was drawn (the software renderer only).
  bool Draw(World& world);
  // Whether the software renderer draws only what changed (on by default); off draws everything.
  void SetDrawOnlyChanges(bool on) {
    onlyChanges_ = on;
    Invalidate();
  }
  // Whether drawing only what changed leaves out what opaque images drawn later hide (on by
  // default); the pixels are the same either way.
  void SetOcclusion(bool on) {
    occlusion_ = on;
    Invalidate();
  }
  // Whether the software renderer draws skeletons' textured triangles by spans itself (on by
  // default) or hands them all to SDL; the pixels are the same either way.
  void SetSpanTriangles(bool on) {
    calls_.SetSpanTriangles(on);
    Invalidate();
  }
  // Triangles drawn by spans so far.
  uint64_t spanTrianglesDrawn() const { return calls_.spanTrianglesDrawn(); }
  // Whether the first frame of a scene that has just come in decodes the images it shows all at
  // once, on several threads (on by default); the pixels are the same either way.
  void SetDecodeAhead(bool on) { decodeAhead_ = on; }
  // On a GPU renderer an image drawn at a new size within this many frames of the last change is
  // scaled from its texture instead of copied at each size (and uploaded) while it changes.
  static constexpr uint64_t kSettleFrames = 30;
  // The output no longer shows the last frame (the window was exposed or resized): the next
  // frame is drawn whole.
  void Invalidate() { invalid_ = true; }
  // Output pixels drawn by the last Draw (all of them when everything was drawn).
  int64_t pixelsDrawn() const { return calls_.pixelsDrawn(); }
  // Of the pixels the last Draw's commands would have painted, those left out because an opaque
  // image drawn later hides them (0 with occlusion off or when everything was drawn).
  int64_t pixelsHidden() const { return calls_.pixelsHidden(); }
  // How the on-screen layer lay on the output in the last drawn frame.
  const ScreenFit& fit() const { return fit_; }
  // The cutout to keep clear, in output pixels.
  void SetSafeInsets(const SafeInsets& safe) { safe_ = safe; }

  TextRenderer& text() { return *text_; }
  ImageCache& images() { return images_; }

 private:
  struct Token {
    explicit Token() = default;
  };

 public:
  FrameDrawer(Token, SDL_Renderer* renderer, std::shared_ptr<const Content> content,
              std::unique_ptr<TextRenderer> text);

 private:
  struct WorldItem {
    enum class Kind : uint8_t { Sprite, Shape, Skeleton };
    int sortingOrder;
    float z;
    size_t sequence;
    const Component* renderer;
    Kind kind;
  };

  void DrawWorld(World& world);
  void DrawSprite(const Camera& camera, const Component* sprite);
  void DrawShape(const Camera& camera, const Component* shape);
  void DrawSkeleton(const Camera& camera, const Component* skeleton);
  // Draws a posed skeleton's triangles: `place` maps a skeleton-space point to window pixels.
  template <class Place>
  void DrawSkeletonItems(const DrawList& list, Color tint, Place place);
  void DrawScene(World& world);
  // Lists the frame once with the image cache collecting, and decodes what it noted.
  void DecodeWhatTheFrameShows(World& world);
  void DrawWidgetTree(const GameObject* object);
  void DrawWidget(const GameObject* object);
  void DrawPanel(const Panel& panel, const Rect& rect, const WidgetTint& tint);
  void DrawPortrait(const SkeletonGraphic& portrait, const Rect& rect);
  void DrawText(const Rect& rect, const std::string& text, float fontSize, bool bold, TextAlign alignment,
                float lineSpacing, bool rtl, Color color);
  void DrawImage(const Rect& rect, const std::string& name, Color color, bool preserveAspect, bool cover = false);
  // An image at `dst`: from a copy made once at the drawn size (and facing), at whole pixels; a
  // missing image's placeholder scaled by SDL.
  void CopyImage(const std::string& name, const SDL_FRect& dst, SDL_Color color, bool mirror);
  // The image's texture scaled by SDL over `dst`.
  void DrawScaled(const std::string& name, const SDL_FRect& dst, SDL_Color color, bool mirror);
  // Whether the image was drawn at another size within the last kSettleFrames frames.
  bool Resizing(const std::string& name, const SDL_Rect& at);
  void DrawSliderAndToggle(const GameObject* object, const Rect& rect);

  Vec2 WorldToPixels(const Camera& camera, Vec3 world) const;
  // Where an object is drawn this frame (see World::DrawOffset).
  Vec3 DrawnPosition(const Component* c) const;
  Vec2 PixelsPerUnit(const Camera& camera) const;

  SDL_Renderer* renderer_;
  std::unique_ptr<TextRenderer> text_;
  TextFitter fitter_;
  ImageCache images_;
  ScreenFit fit_;
  SafeInsets safe_;
  DrawCalls calls_;
  Fills fills_;
  // Reused every frame so that drawing does not allocate once warmed up.
  std::vector<WorldItem> items_, shapeItems_, skeletonItems_;
  DrawList skeletonList_;
  bool software_ = false;  // the renderer draws in software and keeps its pixels between frames
  std::vector<SDL_Vertex> skeletonVertices_;
  std::vector<Vec2> outline_, inner_;
  // Drawing only what changed.
  const World* world_ = nullptr;
  Vec3 cameraAt_;  // where the camera is drawn from this frame
  bool onlyChanges_ = true;
  bool occlusion_ = true;
  bool invalid_ = true;
  bool decodeAhead_ = true;
  std::vector<int> scenesDrawn_;  // handles of the scenes the last frame drew
  // The size each image was last copied at, and the frame that size changed (0: never).
  struct DrawnSize {
    int w = 0, h = 0;
    uint64_t changed = 0;
  };
  std::unordered_map<std::string, DrawnSize> drawnSizes_;
  uint64_t frames_ = 0;
  int outputW_ = 0, outputH_ = 0;
};

}  // namespace engine::sdl
