#include "engine/sdl/span_triangles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::sdl {

namespace {

// SDL's software triangles keep one bit of fraction: pixel centres fall on odd numbers.
constexpr int kFixedBits = 1;
// The farthest a corner may lie from the output's origin, in pixels: edge functions (products
// of two differences of fixed-point corners) stay well inside an int.
constexpr float kFarthest = 8192;

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
int ColorBits(SDL_Color c) {
  int v;
  std::memcpy(&v, &c, sizeof v);
  return v;
}

// The cross product (b - a) x (c - a), as SDL's rasteriser takes it.
int Cross(int ax, int ay, int bx, int by, int cx, int cy) { return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax); }

// SDL's top-left rule: whether the edge a->b owns the pixels lying exactly on it.
bool TopLeft(int ax, int ay, int bx, int by, bool clockwise) {
  if (clockwise) return (ay == by && ax < bx) || by < ay;
  return (ay == by && bx < ax) || ay < by;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// x / 255 for x up to 255 * 255, on two 16-bit lanes at once.
inline Uint32 Div255Pair(Uint32 x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

}  // namespace

// A span's texel, stepped one pixel at a time as a quotient and remainder of the division SDL
// makes at every pixel.
struct SpanTriangles::SpanRun {
  int u, ur, v, vr;
  int du, dur, dv, dvr;
  int area;
  void Step() {
    u += du;
    ur += dur;
    const int cu = ur >= area ? 1 : 0;
    u += cu;
    ur -= cu * area;
    v += dv;
    vr += dvr;
    const int cv = vr >= area ? 1 : 0;
    v += cv;
    vr -= cv * area;
  }
};

// SDL_BlitTriangle_Slow's blend for an ARGB8888 texel over a 32-bit pixel: the texel's colour
// and alpha times the tint (each / 255), the colour times its alpha unless opaque, then
// source + (255 - alpha) * destination / 255 on all four channels. Unchanged where the alpha is 0.
// `written` keeps the bits a pixel of the output's format has (no alpha byte in XRGB8888, which
// SDL writes as 0).
template <bool kTintRgb, bool kTintAlpha, bool kClamped>
void SpanTriangles::Blend(SpanRun run, const Uint8* src, int srcPitch, int maxU, int maxV, SDL_Color c, Uint32 written,
                          Uint32* dst, int first, int last) {
  for (int x = first; x <= last; ++x, run.Step()) {
    const int u = kClamped ? std::clamp(run.u, 0, maxU) : run.u, v = kClamped ? std::clamp(run.v, 0, maxV) : run.v;
    const Uint32 s = reinterpret_cast<const Uint32*>(src + static_cast<ptrdiff_t>(v) * srcPitch)[u];
    Uint32 sa = s >> 24;
    if constexpr (kTintAlpha) sa = sa * c.a / 255;
    if (sa == 0) continue;
    Uint32 rb, g;
    if constexpr (kTintRgb) {
      rb = (((s >> 16) & 0xFF) * c.r / 255) << 16 | (s & 0xFF) * c.b / 255;
      g = ((s >> 8) & 0xFF) * c.g / 255;
    } else {
      rb = s & 0x00FF00FFu;
      g = (s >> 8) & 0xFF;
    }
    if (sa == 255) {
      dst[x] = (0xFF000000u | rb | g << 8) & written;
      continue;
    }
    rb = Div255Pair(rb * sa);
    g = (g * sa + 1) * 257 >> 16;  // g * sa / 255
    const Uint32 d = dst[x], keep = 255 - sa;
    const Uint32 drb = Div255Pair((d & 0x00FF00FFu) * keep), dag = Div255Pair(((d >> 8) & 0x00FF00FFu) * keep);
    dst[x] = ((rb + drb) | (((sa << 16 | g) + dag) << 8)) & written;
  }
}

bool SpanTriangles::SdlCopiesARectangle(const SDL_Vertex* v, const int* indices, int indexCount) {
  // SDL_RenderGeometry on the software renderer pairs each triangle with the one before it; a
  // pair sharing two corners whose corners make an upright rectangle of one colour is drawn as a
  // scaled copy or a filled rectangle, and the next triangle starts a new pair.
  int prev[3] = {-1, -1, -1};
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int k0 = indices[i], k1 = indices[i + 1], k2 = indices[i + 2];
    if (prev[0] == -1) {
      prev[0] = k0, prev[1] = k1, prev[2] = k2;
      continue;
    }
    int shared = 0;
    for (int p : prev) shared += (p == k0 || p == k1 || p == k2) ? 1 : 0;
    bool quad = shared == 2;
    if (quad) {
      const float x0 = v[k0].position.x, y0 = v[k0].position.y;
      const float x1 = v[k1].position.x, y1 = v[k1].position.y;
      const float x2 = v[k2].position.x, y2 = v[k2].position.y;
      int a, b, c, c2;
      if (x0 <= x1 && y0 <= y1)
        a = (x0 <= x2 && y0 <= y2) ? k0 : k2;
      else
        a = (x1 <= x2 && y1 <= y2) ? k1 : k2;
      if (x0 >= x1 && y0 >= y1)
        b = (x0 >= x2 && y0 >= y2) ? k0 : k2;
      else
        b = (x1 >= x2 && y1 >= y2) ? k1 : k2;
      c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
      c2 = (prev[0] != a && prev[0] != b) ? prev[0] : (prev[1] != a && prev[1] != b) ? prev[1] : prev[2];
      const float ax = v[a].position.x, ay = v[a].position.y, bx = v[b].position.x, by = v[b].position.y;
      auto rectangle = [&](int k) {
        const float cx = v[k].position.x, cy = v[k].position.y;
        return (ax == cx && by == cy) || (ay == cy && bx == cx);
      };
      quad = rectangle(c) && rectangle(c2);
      if (quad) {
        const int col = ColorBits(v[a].color);
        quad = col == ColorBits(v[b].color) && col == ColorBits(v[c].color) && col == ColorBits(v[c2].color);
      }
    }
    if (quad) return true;
    prev[0] = k0, prev[1] = k1, prev[2] = k2;
  }
  return false;
}

bool SpanTriangles::Draw(SDL_Texture* texture, const SDL_Surface& pixels, const SDL_Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount) {
  if (!texture || vertexCount < 3 || indexCount < 3 || indexCount % 3 != 0) return false;
  Uint32 format = 0;
  int texW = 0, texH = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  if (SDL_QueryTexture(texture, &format, nullptr, &texW, &texH) != 0 || SDL_GetTextureBlendMode(texture, &blend) != 0)
    return false;
  if (blend != SDL_BLENDMODE_BLEND || !pixels.format || pixels.format->format != SDL_PIXELFORMAT_ARGB8888 ||
      pixels.w != texW || pixels.h != texH || texW <= 0 || texH <= 0)
    return false;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return false;
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return false;
  for (int i = 0; i < vertexCount; ++i) {
    const SDL_FPoint uv = vertices[i].tex_coord;
    if (!(uv.x >= 0 && uv.y >= 0 && uv.x <= 1 && uv.y <= 1)) return false;  // SDL refuses these
    // Corners this far out (or not numbers) overflow the integers of SDL's edge functions: what
    // SDL then draws is its own affair.
    const SDL_FPoint p = vertices[i].position;
    if (!(std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest)) return false;
  }
  if (SdlCopiesARectangle(vertices, indices, indexCount)) return false;

  // The output's format: a target texture's, a window's, or (a renderer on a surface, the
  // offscreen one) ARGB8888. Reading it back and copying over it are then plain copies. Other
  // formats are SDL's to draw: their conversions need not round as SDL's blending does.
  Uint32 output = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
    SDL_QueryTexture(target, &output, nullptr, nullptr, nullptr);
  else if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
    output = SDL_GetWindowPixelFormat(window);
  if (output != SDL_PIXELFORMAT_RGB888 && output != SDL_PIXELFORMAT_ARGB8888) return false;

  // Where SDL would draw: the output, within the viewport and the clip rectangle.
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
  SDL_Rect clip{0, 0, outW, outH};
  SDL_IntersectRect(&clip, &viewport, &clip);
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect r{};
    SDL_RenderGetClipRect(renderer_, &r);
    if (SDL_IntersectRect(&clip, &r, &clip) != SDL_TRUE) return true;
  }

  // The triangles as SDL's software renderer queues them: corners cut to whole pixels toward
  // zero, texels cut the same way from the image's size.
  triangles_.clear();
  SDL_Rect region{};
  bool any = false;
  for (int i = 0; i < indexCount; i += 3) {
    Triangle t{};
    for (int k = 0; k < 3; ++k) {
      const SDL_Vertex& v = vertices[indices[i + k]];
      t.dx[k] = static_cast<int>(v.position.x * scaleX) * (1 << kFixedBits);
      t.dy[k] = static_cast<int>(v.position.y * scaleY) * (1 << kFixedBits);
      t.sx[k] = static_cast<int>(v.tex_coord.x * static_cast<float>(texW));
      t.sy[k] = static_cast<int>(v.tex_coord.y * static_cast<float>(texH));
    }
    const SDL_Color c0 = vertices[indices[i]].color;
    if (!SameColor(c0, vertices[indices[i + 1]].color) || !SameColor(c0, vertices[indices[i + 2]].color)) return false;
    t.color = c0;
    if (Cross(t.dx[0], t.dy[0], t.dx[1], t.dy[1], t.dx[2], t.dy[2]) == 0) continue;  // flat: nothing
    // The texel range ends one short of the largest texel named, so that u = 1 stays inside.
    const int maxSx = std::max({t.sx[0], t.sx[1], t.sx[2]}), minSx = std::min({t.sx[0], t.sx[1], t.sx[2]});
    const int maxSy = std::max({t.sy[0], t.sy[1], t.sy[2]}), minSy = std::min({t.sy[0], t.sy[1], t.sy[2]});
    for (int k = 0; k < 3; ++k) {
      if (maxSx > minSx && t.sx[k] == maxSx) --t.sx[k];
      if (maxSy > minSy && t.sy[k] == maxSy) --t.sy[k];
    }
    const int minX = std::min({t.dx[0], t.dx[1], t.dx[2]}), maxX = std::max({t.dx[0], t.dx[1], t.dx[2]});
    const int minY = std::min({t.dy[0], t.dy[1], t.dy[2]}), maxY = std::max({t.dy[0], t.dy[1], t.dy[2]});
    const SDL_Rect box{minX >> kFixedBits, minY >> kFixedBits, (maxX - minX) >> kFixedBits,
                       (maxY - minY) >> kFixedBits};
    if (SDL_IntersectRect(&box, &clip, &t.box) != SDL_TRUE) continue;
    if (any)
      SDL_UnionRect(&region, &t.box, &region);
    else
      region = t.box;
    any = true;
    triangles_.push_back(t);
  }
  if (!any) return true;

  // The pixels under the triangles, drawn over in a texture of the output's own kind and copied
  // back as they are.
  if (!scratch_ || scratchW_ < region.w || scratchH_ < region.h || scratchFormat_ != output) {
    const int w = std::max(region.w, scratchW_), h = std::max(region.h, scratchH_);
    scratchFormat_ = output;
    scratch_.reset(SDL_CreateTexture(renderer_, output, SDL_TEXTUREACCESS_STREAMING, w, h));
    scratchW_ = scratch_ ? w : 0;
    scratchH_ = scratch_ ? h : 0;
    if (!scratch_) return false;
    SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_NONE);
  }
  void* out = nullptr;
  int pitch = 0;
  const SDL_Rect at{0, 0, region.w, region.h};
  if (SDL_LockTexture(scratch_.get(), &at, &out, &pitch) != 0) return false;
  if (SDL_RenderReadPixels(renderer_, &region, output, out, pitch) != 0) {
    SDL_UnlockTexture(scratch_.get());
    return false;
  }
  const Uint32 written = output == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
  for (const Triangle& t : triangles_) Raster(t, pixels, static_cast<Uint32*>(out), pitch, region.x, region.y, written);
  SDL_UnlockTexture(scratch_.get());
  SDL_RenderCopy(renderer_, scratch_.get(), &at, &region);
  drawn_ += triangles_.size();
  return true;
}

void SpanTriangles::Raster(const Triangle& t, const SDL_Surface& pixels, Uint32* out, int pitch, int originX,
                           int originY, Uint32 written) const {
  // As SDL_SW_BlitTriangle: edge functions at the centre of the box's first pixel, stepped per
  // pixel and per row; a pixel is inside when all three, less their top-left bias, are >= 0.
  const int* dx = t.dx;
  const int* dy = t.dy;
  int area = Cross(dx[0], dy[0], dx[1], dy[1], dx[2], dy[2]);
  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  // Edge k is the one opposite corner k: w0 from corner 1 to 2, w1 from 2 to 0, w2 from 0 to 1.
  const int a[3] = {1, 2, 0}, b[3] = {2, 0, 1};
  int64_t stepX[3], stepY[3], row[3], bias[3];
  const int px = (t.box.x << kFixedBits) + (1 << kFixedBits) / 2, py = (t.box.y << kFixedBits) + (1 << kFixedBits) / 2;
  for (int k = 0; k < 3; ++k) {
    const int i = a[k], j = b[k];
    stepX[k] = sign * ((dy[i] - dy[j]) * (1 << kFixedBits));
    stepY[k] = sign * ((dx[j] - dx[i]) * (1 << kFixedBits));
    row[k] = sign * Cross(dx[i], dy[i], dx[j], dy[j], px, py);
    bias[k] = TopLeft(dx[i], dy[i], dx[j], dy[j], clockwise) ? 0 : -1;
  }
  // Texel = (w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area) / area: never negative inside, so it
  // is stepped along a span as a quotient and remainder.
  const int64_t us0 = t.sx[0] - t.sx[2], us1 = t.sx[1] - t.sx[2], vs0 = t.sy[0] - t.sy[2], vs1 = t.sy[1] - t.sy[2];
  const int64_t uBase = static_cast<int64_t>(t.sx[2]) * area, vBase = static_cast<int64_t>(t.sy[2]) * area;
  const int64_t du = stepX[0] * us0 + stepX[1] * us1, dv = stepX[0] * vs0 + stepX[1] * vs1;
  const int64_t duQ = FloorDiv(du, area), duR = du - duQ * area;
  const int64_t dvQ = FloorDiv(dv, area), dvR = dv - dvQ * area;

  const SDL_Color c = t.color;
  const bool tintRgb = c.r != 255 || c.g != 255 || c.b != 255, tintAlpha = c.a != 255;
  const Uint8* src = static_cast<const Uint8*>(pixels.pixels);
  const int srcPitch = pixels.pitch;
  const int64_t maxU = pixels.w - 1, maxV = pixels.h - 1;
  const int area32 = area;

  for (int y = 0; y < t.box.h; ++y) {
    // The run of x where every edge holds.
    int64_t lo = 0, hi = t.box.w - 1;
    for (int k = 0; k < 3 && lo <= hi; ++k) {
      const int64_t w = row[k] + stepY[k] * y + bias[k];
      if (stepX[k] > 0)
        lo = std::max(lo, -FloorDiv(w, stepX[k]));  // ceil(-w / step)
      else if (stepX[k] < 0)
        hi = std::min(hi, FloorDiv(w, -stepX[k]));
      else if (w < 0)
        hi = -1;
    }
    if (lo > hi) continue;
    const int64_t w0 = row[0] + stepY[0] * y + stepX[0] * lo, w1 = row[1] + stepY[1] * y + stepX[1] * lo;
    const int64_t un = w0 * us0 + w1 * us1 + uBase, vn = w0 * vs0 + w1 * vs1 + vBase;
    const int64_t un1 = un + du * (hi - lo), vn1 = vn + dv * (hi - lo);
    Uint32* dst = reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(out) + (t.box.y + y - originY) * pitch) +
                  (t.box.x - originX);
    const int64_t uq = FloorDiv(un, area), vq = FloorDiv(vn, area);
    SpanRun run{static_cast<int>(uq),
                static_cast<int>(un - uq * area),
                static_cast<int>(vq),
                static_cast<int>(vn - vq * area),
                static_cast<int>(duQ),
                static_cast<int>(duR),
                static_cast<int>(dvQ),
                static_cast<int>(dvR),
                area32};
    // Inside the triangle every texel lies in the image; the ends of a run are checked all the same,
    // and a run that would leave it (never, in SDL's own arithmetic) is held to its edge.
    const bool inImage = un >= 0 && vn >= 0 && un1 >= 0 && vn1 >= 0 && un / area <= maxU && un1 / area <= maxU &&
                         vn / area <= maxV && vn1 / area <= maxV;
    const int first = static_cast<int>(lo), last = static_cast<int>(hi);
    const int mu = static_cast<int>(maxU), mv = static_cast<int>(maxV);
    if (!inImage)
      Blend<true, true, true>(run, src, srcPitch, mu, mv, c, written, dst, first, last);
    else if (tintAlpha)
      Blend<true, true, false>(run, src, srcPitch, mu, mv, c, written, dst, first, last);
    else if (tintRgb)
      Blend<true, false, false>(run, src, srcPitch, mu, mv, c, written, dst, first, last);
    else
      Blend<false, false, false>(run, src, srcPitch, mu, mv, c, written, dst, first, last);
  }
}

}  // namespace engine::sdl
