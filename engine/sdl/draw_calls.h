#pragma once
// The SDL drawing calls a frame is made of (copies, triangle batches, fills), handed to SDL at
// once or, for the software renderer, recorded: each call listed with the pixels it may touch,
// the list compared with the last frame's, and only the rectangles where the two differ drawn
// again, clipped. Drawing such a rectangle starts from the opaque clear, so the pixels come out
// as when drawing everything; and what an opaque copy drawn later hides is left out there, each
// call clipped around the wholly opaque rectangles of the copies over it.
//
// A GPU renderer, which draws the whole frame every frame, lists it too and draws it whole with
// what opaque copies and fills hide left out. There a clip rectangle is the scissor test, which
// changes none of the pixels drawn inside it, so every call may be drawn in pieces, scaled copies
// and triangles too.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/span_triangles.h"

namespace engine::sdl {

inline Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }
inline SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Whole pixels around a box in floating point, with a pixel to spare on each side for rounding
// and soft edges.
inline SDL_Rect Around(float x0, float y0, float x1, float y1) {
  const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
  const int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
  return {l, t, r - l, b - t};
}

class DrawCalls {
 public:
  explicit DrawCalls(SDL_Renderer* renderer) : renderer_(renderer), spans_(renderer) {}
  SDL_Renderer* renderer() const { return renderer_; }

  // The output of the frame to come: its size, and the area drawn (the safe area, whole pixels).
  void SetOutput(int width, int height, const SDL_Rect& area);
  const SDL_Rect& area() const { return area_; }

  // Whether clipping a call changes none of the pixels it draws inside the clip (a GPU renderer's
  // scissor test; off for the software renderer, whose scaled copies and triangles may shift).
  void SetClipKeepsPixels(bool on) { clipKeepsPixels_ = on; }
  // While listing, calls are recorded instead of handed to SDL. `compare`: the listing will be
  // compared with the next one (off when every frame is drawn whole: nothing is hashed).
  void StartListing(bool compare = true);
  void StopListing() { listing_ = false; }
  // Forgets what was listed (a listing made only to see what a frame needs).
  void DropListing();
  // Draws the rectangles where the listed frame differs from the last one (the whole output
  // when `whole`), and keeps the listing as the last frame. False when nothing was drawn.
  bool DrawChanges(bool whole);
  // After a frame drawn whole without listing: the next listing has nothing to compare with.
  void DrewEverything();

  // The calls. What would fall outside the output is dropped. `cover`: the texture's wholly
  // opaque rectangle in its own pixels, when the texture is drawn at its own size.
  void Copy(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect* cover = nullptr);
  void CopyF(SDL_Texture* texture, const SDL_FRect& dst, SDL_RendererFlip flip);
  // `pixels`, when given, is the texture's own image in memory (software renderer): the
  // triangles are then drawn by spans from it (span_triangles.h), with the pixels SDL would make.
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                const SDL_Surface* pixels = nullptr);
  void FillRects(const SDL_Rect* rects, int count, bool wholeOutput = false);
  void FillRectF(const SDL_FRect& rect);
  // Whether anything within `bounds` would be drawn (the drawn area, or the whole output).
  bool Keep(const SDL_Rect& bounds, bool wholeOutput) const;

  // Whether textured triangles given their pixels are drawn by spans (on by default) or all
  // handed to SDL_RenderGeometry; the pixels are the same either way.
  void SetSpanTriangles(bool on) { spanTriangles_ = on; }
  uint64_t spanTrianglesDrawn() const { return spans_.drawn(); }
  // Whether drawing only what changed leaves out what opaque copies drawn later hide.
  void SetOcclusion(bool on) { occlusion_ = on; }
  // Output pixels drawn by the last frame, and pixels its calls would have painted that were
  // left out because an opaque copy drawn later hides them.
  int64_t pixelsDrawn() const { return pixelsDrawn_; }
  int64_t pixelsHidden() const { return pixelsHidden_; }

 private:
  // One call: what SDL is asked to do, and the pixels it may touch.
  struct Command {
    enum class Kind : uint8_t { Copy, CopyF, CopyEx, Geometry, FillRects, FillRectF };
    Kind kind = Kind::Copy;
    bool wholeOutput = false;  // drawn outside the safe area too (the clear)
    SDL_Texture* texture = nullptr;
    const SDL_Surface* pixels = nullptr;  // the texture's image in memory, for span triangles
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
  // A command of this kind drawing `texture` (null: a fill), with the colour, alpha and blending
  // it is drawn with now: the texture's, or the renderer's draw colour for a fill.
  Command Begin(Command::Kind kind, SDL_Texture* texture) const;
  // Whether what the command paints where it is opaque hides what lies under it: full alpha,
  // blended or copied.
  static bool Hides(const Command& c) {
    return c.color.a == 255 && (c.blend == SDL_BLENDMODE_BLEND || c.blend == SDL_BLENDMODE_NONE);
  }
  void List(Command c);
  void Replay(const Command& c);
  void Triangles(SDL_Texture* texture, const SDL_Surface* pixels, const SDL_Vertex* vertices, int vertexCount,
                 const int* indices, int indexCount);
  // The rectangles where this frame's list differs from the last one's.
  void Damage(std::vector<SDL_Rect>& out) const;
  // Draws the listed commands that touch one damaged rectangle, each clipped to the part of it
  // that no opaque image drawn later hides.
  void DrawDamaged(const SDL_Rect& d);

  SDL_Renderer* renderer_;
  SpanTriangles spans_;
  bool spanTriangles_ = true;
  bool listing_ = false;
  bool hashing_ = true;
  bool occlusion_ = true;
  bool clipKeepsPixels_ = false;
  int outputW_ = 0, outputH_ = 0;
  SDL_Rect area_{};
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
