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
// decoded (see ImageCache). The software
// renderer keeps its pixels between frames, so with it a frame is first listed (every copy, fill
// and triangle batch with the pixels it may touch), compared with the frame before, and only the
// rectangles where the two lists differ are drawn again, clipped; an unchanged frame is not drawn
// at all. Drawing a rectangle starts from the opaque clear and background, so the pixels come out
// as when drawing everything. What an opaque image drawn later hides is left out there: each
// command is clipped around the wholly opaque rectangles of the copies over it (ImageCache finds
// them). A GPU renderer draws everything every frame.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/skeleton/draw_list.h"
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
}  // namespace engine

namespace engine::sdl {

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
  // Whether the first frame of a scene that has just come in decodes the images it shows all at
  // once, on several threads (on by default); the pixels are the same either way.
  void SetDecodeAhead(bool on) { decodeAhead_ = on; }
  // The output no longer shows the last frame (the window was exposed or resized): the next
  // frame is drawn whole.
  void Invalidate() { invalid_ = true; }
  // Output pixels drawn by the last Draw (all of them when everything was drawn).
  int64_t pixelsDrawn() const { return pixelsDrawn_; }
  // Of the pixels the last Draw's commands would have painted, those left out because an opaque
  // image drawn later hides them (0 with occlusion off or when everything was drawn).
  int64_t pixelsHidden() const { return pixelsHidden_; }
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

  // One thing drawn: what SDL is asked to do, and the pixels it may touch.
  struct Command {
    enum class Kind : uint8_t { Copy, CopyF, CopyEx, Geometry, FillRects, FillRectF };
    Kind kind = Kind::Copy;
    bool wholeOutput = false;  // drawn outside the safe area too (the clear)
    SDL_Texture* texture = nullptr;
    SDL_Color color{};  // texture colour and alpha, or draw colour
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Rect dst{};
    SDL_FRect dstF{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    size_t first = 0, count = 0;            // vertices or rectangles in the frame's store
    size_t firstIndex = 0, indexCount = 0;  // indices in the frame's store
    SDL_Rect bounds{};
    // Output pixels this command certainly paints opaque (empty when none): what it hides of
    // the commands before it.
    SDL_Rect cover{};
    // Clipping it to part of its bounds changes none of the pixels it paints there (a copy at
    // its own size, a fill), so it can be drawn in pieces.
    bool piecewise = false;
    uint64_t hash = 0;
  };
  // The SDL drawing calls, through which everything is drawn: handed to SDL at once, or listed
  // while a software frame is being listed. What would fall outside the output is dropped.
  // `cover`: the texture's wholly opaque rectangle in its own pixels, when the texture is drawn
  // at its own size.
  void Copy(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect* cover = nullptr);
  void CopyF(SDL_Texture* texture, const SDL_FRect& dst, SDL_RendererFlip flip);
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
  void FillRects(const SDL_Rect* rects, int count, bool wholeOutput = false);
  void FillRectF(const SDL_FRect& rect);
  bool Keep(const SDL_Rect& bounds, bool wholeOutput) const;
  void List(Command c);
  void Replay(const Command& c);
  // The rectangles where this frame's list differs from the last one's.
  void Damage(std::vector<SDL_Rect>& out) const;
  // Draws the listed commands that touch one damaged rectangle, each clipped to the part of it
  // that no opaque image drawn later hides.
  void DrawDamaged(const SDL_Rect& d);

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
  void DrawImage(const Rect& rect, const std::string& name, Color color, bool preserveAspect, bool cover = false);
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
  // Where an object is drawn this frame (see World::DrawOffset).
  Vec3 DrawnPosition(const Component* c) const;
  Vec2 PixelsPerUnit(const Camera& camera) const;

  SDL_Renderer* renderer_;
  std::unique_ptr<TextRenderer> text_;
  TextFitter fitter_;
  ImageCache images_;
  ScreenFit fit_;
  SafeInsets safe_;
  // Reused every frame so that drawing does not allocate once warmed up.
  std::vector<WorldItem> items_, shapeItems_, skeletonItems_;
  DrawList skeletonList_;
  bool software_ = false;  // the renderer draws in software: scaled copies are made once
  std::vector<SDL_Vertex> skeletonVertices_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vec2> outline_, inner_;
  std::vector<SDL_Rect> rects_;
  // Drawing only what changed.
  const World* world_ = nullptr;
  Vec3 cameraAt_;  // where the camera is drawn from this frame
  bool onlyChanges_ = true;
  bool occlusion_ = true;
  bool invalid_ = true;
  bool decodeAhead_ = true;
  std::vector<int> scenesDrawn_;  // handles of the scenes the last frame drew
  // Lists the frame once with the image cache collecting, and decodes what it noted.
  void DecodeWhatTheFrameShows(World& world);
  bool listing_ = false;
  int outputW_ = 0, outputH_ = 0;
  SDL_Rect area_{};  // the drawn area (the safe area) in whole pixels
  int64_t pixelsDrawn_ = 0, pixelsHidden_ = 0;
  std::vector<Command> commands_, previous_;
  std::vector<SDL_Vertex> listedVertices_;
  std::vector<int> listedIndices_;
  std::vector<SDL_Rect> listedRects_, damage_;
  // Drawing a damaged rectangle: the commands touching it, and the clip pieces of each.
  struct Planned {
    size_t command;
    uint32_t first = 0, count = 0;  // pieces; none: hidden, not drawn
  };
  std::vector<Planned> plan_;
  std::vector<SDL_Rect> pieces_, splitting_;
};

}  // namespace engine::sdl
