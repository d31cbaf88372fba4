#pragma once
// Textured triangles for the software renderer, drawn a row's span at a time.
//
// SDL's software renderer draws each triangle of SDL_RenderGeometry by walking every pixel of the
// triangle's bounding box, testing it against the three edges and blending it through its
// general pixel-format code: a skeleton's parts (rotated images, two triangles each) cost about
// twice their pixels in tests alone. This draws the same triangles with the same integer
// arithmetic (vertex snapping, top-left rule, texel choice, colour modulation, blending), but
// works out each row's first and last pixel inside from the edge equations and touches only
// those between, in ARGB8888 directly. The pixels are the ones SDL makes, bit for bit. The
// arithmetic is SDL 2.26's own (its software triangle code, under SDL's zlib licence), written
// again here: a new SDL version that rounds otherwise shows in the tests that compare with it.
//
// The pixels under the triangles are read back from the renderer's output into a streaming
// texture of the output's format (XRGB8888 or ARGB8888), drawn over there, and copied back
// unblended in one call; so this works on the software renderer's outputs (a window, a surface,
// a target texture) through SDL's public calls, and keeps to the renderer's clip rectangle.
//
// What SDL draws some other way is left to SDL: two triangles that form an upright rectangle of
// one colour (SDL copies those as a scaled image), other blend modes, a scaled renderer or a
// viewport off the origin, colours that vary over a triangle, outputs of other pixel formats,
// corners more than 8192 pixels out (where SDL's integers overflow).

#include <cstdint>
#include <vector>

#include "engine/sdl/sdl_handles.h"

namespace engine::sdl {

class SpanTriangles {
 public:
  explicit SpanTriangles(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Draws the triangles as SDL_RenderGeometry(renderer, texture, ...) would draw them with
  // `texture`'s blend mode, sampling `pixels` (the texture's own pixels, ARGB8888, the same
  // size). False, with nothing drawn, when the case is one SDL draws some other way: then the
  // caller hands it to SDL_RenderGeometry.
  bool Draw(SDL_Texture* texture, const SDL_Surface& pixels, const SDL_Vertex* vertices, int vertexCount,
            const int* indices, int indexCount);

  // Whether SDL's software renderer would draw some pair of these triangles as one scaled copy
  // (two triangles sharing an edge that make an upright rectangle of one colour).
  static bool SdlCopiesARectangle(const SDL_Vertex* vertices, const int* indices, int indexCount);

  // Triangles drawn here so far (not counting those left to SDL).
  uint64_t drawn() const { return drawn_; }

 private:
  // One triangle in SDL's fixed point: destination corners at twice their whole pixel, texels.
  struct Triangle {
    int dx[3], dy[3];
    int sx[3], sy[3];
    SDL_Color color;
    SDL_Rect box;  // pixels tested, clipped
  };
  struct SpanRun;
  template <bool kTintRgb, bool kTintAlpha, bool kClamped>
  static void Blend(SpanRun run, const Uint8* src, int srcPitch, int maxU, int maxV, SDL_Color c, Uint32 written,
                    Uint32* dst, int first, int last);
  // Draws one triangle into `out` (the pixels from originX, originY on), keeping `written` bits.
  void Raster(const Triangle& t, const SDL_Surface& pixels, Uint32* out, int pitch, int originX, int originY,
              Uint32 written) const;

  SDL_Renderer* renderer_;
  TexturePtr scratch_;
  int scratchW_ = 0, scratchH_ = 0;
  Uint32 scratchFormat_ = 0;
  uint64_t drawn_ = 0;
  std::vector<Triangle> triangles_;
};

}  // namespace engine::sdl
