/*
 * Passes 2D draws to an SDL renderer, either at once or by way of a list of the frame. While a
 * listing is on, each draw method stores its arguments and SDL's current colour and blend state as
 * a Command, with vertices, indices and rectangles copied into shared arrays. DrawChanges then
 * compares that list with the previous frame's, reduces the differences to a few damaged
 * rectangles, and replays the commands inside each one, leaving out what later opaque rectangles
 * hide. The order per frame is StartListing, the draws, DrawChanges; SetOutput has to come first,
 * because the draws are tested against its sizes.
 */
#include "engine/sdl/draw_calls.h"

#include <algorithm>
#include <cstring>

namespace engine::sdl {

namespace {

// Eight bytes at a time: a standing frame hashes every listed vertex, so this is most of the
// listing's own work.
uint64_t Mix(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  auto step = [&h](uint64_t v) {
    h = (h ^ v) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
  };
  for (; size >= 8; p += 8, size -= 8) {
    uint64_t v;
    // memcpy reads the word without asking for an aligned pointer.
    std::memcpy(&v, p, 8);
    step(v);
  }
  if (size > 0) {
    uint64_t v = 0;
    std::memcpy(&v, p, size);
    // The last 1 to 7 bytes are padded with zeros, so their count goes into the top byte: three
    // bytes and the same three followed by a zero byte hash differently.
    step(v ^ (static_cast<uint64_t>(size) << 56));
  }
  return h;
}
template <class T>
uint64_t MixValue(uint64_t h, const T& v) {
  // Hashes the raw bytes of the value, so a type with padding would bring its padding into the
  // hash, and a pointer counts by its address, not by what it points to.
  return Mix(h, &v, sizeof v);
}

}  // namespace

// previous_ is left as it is, so a comparison with the last frame does not notice a new size or
// area; DrawChanges(true) covers that case.
void DrawCalls::SetOutput(int width, int height, const SDL_Rect& area) {
  outputW_ = width;
  outputH_ = height;
  area_ = area;
}

// Without `compare` the commands get no hash and Damage would have only their bounds to go by, so
// such a listing belongs with DrawChanges(true).
void DrawCalls::StartListing(bool compare) {
  DropListing();
  listing_ = true;
  hashing_ = compare;
}

// previous_ stays, so the next comparison is still with the last list that DrawChanges drew.
void DrawCalls::DropListing() {
  listing_ = false;
  commands_.clear();
  listedVertices_.clear();
  listedIndices_.clear();
  listedRects_.clear();
}

// Returns false when nothing differs, in which case no command was replayed. Textures and surfaces
// are listed as bare pointers and used here, so they must live until this returns.
bool DrawCalls::DrawChanges(bool whole) {
  listing_ = false;
  damage_.clear();
  if (whole)
    damage_.push_back({0, 0, outputW_, outputH_});
  else
    Damage(damage_);
  pixelsDrawn_ = 0;
  pixelsHidden_ = 0;
  for (const SDL_Rect& d : damage_) {
    DrawDamaged(d);
    pixelsDrawn_ += static_cast<int64_t>(d.w) * d.h;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The next comparison reads only hash and bounds from previous_, so it does not matter that its
  // offsets into the vertex, index and rectangle arrays go stale when the next listing clears
  // them.
  std::swap(previous_, commands_);
  return !damage_.empty();
}

// Sets the counters for a frame that was drawn directly, without DrawChanges. The cast comes
// before the product so that it is computed in 64 bits.
void DrawCalls::DrewEverything() {
  pixelsDrawn_ = static_cast<int64_t>(outputW_) * outputH_;
  pixelsHidden_ = 0;
}

// Applies to direct and listed draws alike: a draw with empty bounds, or one wholly outside its
// limits, is dropped before it reaches SDL or the list.
bool DrawCalls::Keep(const SDL_Rect& bounds, bool wholeOutput) const {
  if (bounds.w <= 0 || bounds.h <= 0) return false;
  if (wholeOutput) {
    const SDL_Rect output{0, 0, outputW_, outputH_};
    return SDL_HasIntersection(&bounds, &output) == SDL_TRUE;
  }
  return SDL_HasIntersection(&bounds, &area_) == SDL_TRUE;
}

void DrawCalls::List(Command c) {
  if (clipKeepsPixels_) c.piecewise = true;
  if (!hashing_) {
    commands_.push_back(c);
    return;
  }
  uint64_t h = 0xcbf29ce484222325ull;
  h = MixValue(h, c.kind);
  h = MixValue(h, c.wholeOutput);
  h = MixValue(h, c.texture);
  h = MixValue(h, c.color);
  h = MixValue(h, c.blend);
  h = MixValue(h, c.dst);
  h = MixValue(h, c.dstF);
  h = MixValue(h, c.flip);
  // The contents are hashed, not the offsets: an extra shape earlier in the frame moves `first`
  // and `firstIndex`, yet an unchanged shape after it must still match its old self.
  if (c.kind == Command::Kind::Geometry) {
    h = Mix(h, listedVertices_.data() + c.first, c.count * sizeof(SDL_Vertex));
    h = Mix(h, listedIndices_.data() + c.firstIndex, c.indexCount * sizeof(int));
  } else if (c.kind == Command::Kind::FillRects) {
    h = Mix(h, listedRects_.data() + c.first, c.count * sizeof(SDL_Rect));
  }
  c.hash = h;
  commands_.push_back(c);
}

// Puts back the state that Begin read when the command was listed, since later draws may have
// changed it. The texture or renderer keeps that state afterwards.
void DrawCalls::Replay(const Command& c) {
  if (c.texture) {
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
  } else {
    SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
    SDL_SetRenderDrawBlendMode(renderer_, c.blend);
  }
  switch (c.kind) {
    case Command::Kind::Copy:
      SDL_RenderCopy(renderer_, c.texture, nullptr, &c.dst);
      break;
    case Command::Kind::CopyF:
      SDL_RenderCopyF(renderer_, c.texture, nullptr, &c.dstF);
      break;
    case Command::Kind::CopyEx:
      SDL_RenderCopyExF(renderer_, c.texture, nullptr, &c.dstF, 0, nullptr, c.flip);
      break;
    case Command::Kind::Geometry:
      Triangles(c.texture, c.pixels, listedVertices_.data() + c.first, static_cast<int>(c.count),
                listedIndices_.data() + c.firstIndex, static_cast<int>(c.indexCount));
      break;
    case Command::Kind::FillRects:
      SDL_RenderFillRects(renderer_, listedRects_.data() + c.first, static_cast<int>(c.count));
      break;
    case Command::Kind::FillRectF:
      SDL_RenderFillRectF(renderer_, &c.dstF);
      break;
  }
}

void DrawCalls::Triangles(SDL_Texture* texture, const SDL_Surface* pixels, const SDL_Vertex* vertices, int vertexCount,
                          const int* indices, int indexCount) {
  // The span path needs both the texture and its pixels; when it returns false, SDL draws the
  // triangles instead.
  if (spanTriangles_ && texture && pixels && spans_.Draw(texture, *pixels, vertices, vertexCount, indices, indexCount))
    return;
  SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount);
}

void DrawCalls::Damage(std::vector<SDL_Rect>& out) const {
  // Lists alike at their start and end draw alike there: only the stretch between differs. Where
  // that stretch has one thing for one in both frames, only the pairs that differ count.
  const size_t n = commands_.size(), m = previous_.size();
  auto same = [&](size_t i, size_t j) {
    const Command& a = commands_[i];
    const Command& b = previous_[j];
    return a.hash == b.hash && SDL_RectEquals(&a.bounds, &b.bounds) == SDL_TRUE;
  };
  size_t head = 0;
  while (head < n && head < m && same(head, head)) ++head;
  // The limits n - head and m - head keep the tail from counting a command the head already took.
  // Example: now A B C D, before A C D. The head is 1 (A) and the tail 2 (C D), which leaves B
  // alone in the new list and nothing in the old, so only B's bounds are damaged.
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  std::vector<SDL_Rect> rects;
  if (n - tail - head == m - tail - head) {
    for (size_t i = head; i < n - tail; ++i)
      if (!same(i, i)) {
        // Both places count: the new one to show the command, the old one to uncover what lay
        // beneath it if it moved or shrank.
        rects.push_back(commands_[i].bounds);
        rects.push_back(previous_[i].bounds);
      }
  } else {
    for (size_t i = head; i < n - tail; ++i) rects.push_back(commands_[i].bounds);
    for (size_t j = head; j < m - tail; ++j) rects.push_back(previous_[j].bounds);
  }
  // Overlapping rectangles become one, and many become their bounding box: each is drawn from
  // the clear up, so fewer, larger ones cost less than many small passes.
  constexpr size_t kMostRectangles = 8;
  const SDL_Rect output{0, 0, outputW_, outputH_};
  out.clear();
  for (SDL_Rect r : rects) {
    SDL_Rect clipped{};
    if (SDL_IntersectRect(&r, &output, &clipped) != SDL_TRUE) continue;
    // A union can reach rectangles that were already passed over, so the scan starts again after
    // each merge. Example: `out` holds {0,0,10,10} and {8,20,10,10}, and {15,5,10,20} arrives. It
    // misses the first and meets the second, giving {8,5,17,25}, which now meets the first and
    // ends as {0,0,25,30}. The rectangles in `out` therefore never overlap, and DrawChanges counts
    // no pixel twice.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t k = 0; k < out.size(); ++k)
        if (SDL_HasIntersection(&out[k], &clipped)) {
          SDL_UnionRect(&out[k], &clipped, &clipped);
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
          merged = true;
          break;
        }
    }
    out.push_back(clipped);
  }
  if (out.size() > kMostRectangles) {
    SDL_Rect all = out[0];
    for (const SDL_Rect& r : out) SDL_UnionRect(&all, &r, &all);
    out.assign(1, all);
  }
}

namespace {

int64_t Area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

// `r` less `hole`: up to four rectangles (the bands above and below the hole, then its left and
// right between them) appended to `out`.
void Subtract(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
  SDL_Rect in{};
  if (SDL_IntersectRect(&r, &hole, &in) != SDL_TRUE) {
    out.push_back(r);
    return;
  }
  const int r1 = r.x + r.w, b1 = r.y + r.h, in1 = in.x + in.w, inB = in.y + in.h;
  // Example: r {0,0,10,10} less hole {3,2,4,5} gives {0,0,10,2} above, {0,7,10,3} below, {0,2,3,5}
  // left and {7,2,3,5} right, together 80 of the 100 pixels. A hole over all of r appends nothing.
  if (in.y > r.y) out.push_back({r.x, r.y, r.w, in.y - r.y});
  if (inB < b1) out.push_back({r.x, inB, r.w, b1 - inB});
  if (in.x > r.x) out.push_back({r.x, in.y, in.x - r.x, in.h});
  if (in1 < r1) out.push_back({in1, in.y, r1 - in1, in.h});
}

}  // namespace

// Works in two passes. The first goes from the top command down, collecting covers and noting in
// plan_ which pieces of each command still show; the second replays the plan backwards, which
// restores the order of listing that blending depends on.
void DrawCalls::DrawDamaged(const SDL_Rect& d) {
  SDL_Rect inArea{};
  const bool hasArea = SDL_IntersectRect(&d, &area_, &inArea) == SDL_TRUE;
  // From the last command down: each is drawn only where no opaque rectangle of a later one lies.
  // Blending an opaque source pixel gives the source whatever lies under it, so what such a
  // rectangle hides never shows. The biggest few rectangles seen so far are kept.
  constexpr size_t kMostCovers = 8;
  constexpr size_t kMostPieces = 8;
  SDL_Rect covers[kMostCovers];
  size_t coverCount = 0;
  plan_.clear();
  pieces_.clear();
  for (size_t i = commands_.size(); i-- > 0;) {
    const Command& c = commands_[i];
    if (!c.wholeOutput && !hasArea) continue;
    const SDL_Rect& clip = c.wholeOutput ? d : inArea;
    SDL_Rect region{};
    if (SDL_IntersectRect(&c.bounds, &clip, &region) != SDL_TRUE) continue;
    Planned p{i};
    p.first = static_cast<uint32_t>(pieces_.size());
    if (!occlusion_ || coverCount == 0) {
      // The whole clip is used, not the command's own region, so that neighbouring commands share
      // one clip rectangle.
      pieces_.push_back(clip);
    } else {
      // What is left of the region once the covers are taken out, biggest first.
      const size_t start = pieces_.size();
      pieces_.push_back(region);
      for (size_t k = 0; k < coverCount && pieces_.size() > start; ++k) {
        splitting_.clear();
        for (size_t j = start; j < pieces_.size(); ++j) Subtract(pieces_[j], covers[k], splitting_);
        // Stopping here keeps the pieces from before this cover. They may include hidden pixels
        // but miss no visible one.
        if (splitting_.size() > kMostPieces) break;  // drawn in fewer pieces, a little more of it
        pieces_.resize(start);
        pieces_.insert(pieces_.end(), splitting_.begin(), splitting_.end());
      }
      // A command whose pixels could shift when clipped is drawn whole unless hidden entirely;
      // one that nothing hides is too, under the same clip as its neighbours, so that SDL can
      // send them to the GPU together.
      const bool untouched = pieces_.size() == start + 1 && SDL_RectEquals(&pieces_[start], &region) == SDL_TRUE;
      // Three outcomes: nothing left gives no pieces and no draw; untouched, or partly hidden but
      // not piecewise, gives one draw under the full clip; partly hidden and piecewise gives one
      // draw per piece. Only the first and last add to pixelsHidden_.
      if (pieces_.size() > start && (!c.piecewise || untouched)) {
        pieces_.resize(start);
        pieces_.push_back(clip);
      } else {
        int64_t left = 0;
        for (size_t j = start; j < pieces_.size(); ++j) left += Area(pieces_[j]);
        pixelsHidden_ += Area(region) - left;
      }
    }
    p.count = static_cast<uint32_t>(pieces_.size()) - p.first;
    plan_.push_back(p);
    // The cover is added after the command's own pieces are settled, so it hides only commands
    // listed earlier and not the command itself.
    if (occlusion_ && c.cover.w > 0 && c.cover.h > 0) {
      SDL_Rect cover{};
      if (SDL_IntersectRect(&c.cover, &clip, &cover) == SDL_TRUE) {
        // Keeps the covers sorted by area, largest first. When all eight places are taken, a
        // larger newcomer pushes out the smallest, and one no larger than the smallest is not
        // kept.
        size_t at = coverCount;
        while (at > 0 && Area(covers[at - 1]) < Area(cover)) --at;
        if (at < kMostCovers) {
          const size_t last = std::min(coverCount, kMostCovers - 1);
          for (size_t k = last; k > at; --k) covers[k] = covers[k - 1];
          covers[at] = cover;
          coverCount = std::min(coverCount + 1, kMostCovers);
        }
      }
    }
  }
  const SDL_Rect* current = nullptr;
  for (size_t k = plan_.size(); k-- > 0;) {
    const Planned& p = plan_[k];
    for (uint32_t j = p.first; j < p.first + p.count; ++j) {
      const SDL_Rect& piece = pieces_[j];
      // The clip is set only when it differs from the last one. `current` points into pieces_,
      // which must not change during this loop.
      if (!current || SDL_RectEquals(current, &piece) != SDL_TRUE) SDL_RenderSetClipRect(renderer_, &piece);
      current = &piece;
      Replay(commands_[p.command]);
    }
  }
}

// Reads the colour and blend mode from SDL at the time of the call, so callers set them in the
// usual way whether or not a listing is on.
DrawCalls::Command DrawCalls::Begin(Command::Kind kind, SDL_Texture* texture) const {
  Command c;
  c.kind = kind;
  c.texture = texture;
  if (texture) {
    SDL_GetTextureColorMod(texture, &c.color.r, &c.color.g, &c.color.b);
    SDL_GetTextureAlphaMod(texture, &c.color.a);
    SDL_GetTextureBlendMode(texture, &c.blend);
  } else {
    SDL_GetRenderDrawColor(renderer_, &c.color.r, &c.color.g, &c.color.b, &c.color.a);
    SDL_GetRenderDrawBlendMode(renderer_, &c.blend);
  }
  return c;
}

void DrawCalls::Copy(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect* cover) {
  if (!Keep(dst, false)) return;
  if (!listing_) {
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    return;
  }
  Command c = Begin(Command::Kind::Copy, texture);
  c.dst = dst;
  c.bounds = dst;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // Only an unscaled copy is marked here as fit to be drawn in pieces. `cover` is given relative
  // to the corner of dst in unscaled pixels, so it too is used only at this size: a cover at {4,4}
  // with dst at {100,50} lies at {104,54}.
  c.piecewise = tw == dst.w && th == dst.h;
  if (cover && c.piecewise && Hides(c)) c.cover = {dst.x + cover->x, dst.y + cover->y, cover->w, cover->h};
  List(c);
}

namespace {

// The output pixels a filled rectangle in floating point certainly paints, two pixels in from
// its edges whatever the renderer rounds its corners to.
SDL_Rect InsideOf(const SDL_FRect& r) {
  // Example: {10.4, 5, 20, 8} runs to x 30.4 and y 13, and gives x from 13 to 28 and y from 7 to
  // 11, so {13,7,15,4}. A rectangle too thin for the margins gives an empty one, which DrawDamaged
  // does not take as a cover.
  const int x0 = static_cast<int>(std::ceil(r.x)) + 2, y0 = static_cast<int>(std::ceil(r.y)) + 2;
  const int x1 = static_cast<int>(std::floor(r.x + r.w)) - 2, y1 = static_cast<int>(std::floor(r.y + r.h)) - 2;
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Sets no cover, so a copy placed in floating point hides nothing beneath it.
void DrawCalls::CopyF(SDL_Texture* texture, const SDL_FRect& dst, SDL_RendererFlip flip) {
  const SDL_Rect bounds = Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
  if (!Keep(bounds, false)) return;
  if (!listing_) {
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    else
      SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr, flip);
    return;
  }
  Command c = Begin(flip == SDL_FLIP_NONE ? Command::Kind::CopyF : Command::Kind::CopyEx, texture);
  c.dstF = dst;
  c.flip = flip;
  c.bounds = bounds;
  List(c);
}

void DrawCalls::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                         int indexCount, const SDL_Surface* pixels) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  // The bounds take in every vertex passed, including those no index uses.
  float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
  for (int i = 1; i < vertexCount; ++i) {
    x0 = std::min(x0, vertices[i].position.x);
    x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    y1 = std::max(y1, vertices[i].position.y);
  }
  const SDL_Rect bounds = Around(x0, y0, x1, y1);
  if (!Keep(bounds, false)) return;
  if (!listing_) {
    Triangles(texture, pixels, vertices, vertexCount, indices, indexCount);
    return;
  }
  Command c = Begin(Command::Kind::Geometry, texture);
  c.pixels = pixels;
  // Offsets are stored, not pointers, because the arrays may move as they grow. The indices stay
  // relative to the command's first vertex, which is how Replay hands them on. The caller may
  // reuse its vertices and indices at once, but `pixels` is kept as a pointer.
  c.first = listedVertices_.size();
  c.count = static_cast<size_t>(vertexCount);
  listedVertices_.insert(listedVertices_.end(), vertices, vertices + vertexCount);
  c.firstIndex = listedIndices_.size();
  c.indexCount = static_cast<size_t>(indexCount);
  listedIndices_.insert(listedIndices_.end(), indices, indices + indexCount);
  c.bounds = bounds;
  List(c);
}

void DrawCalls::FillRects(const SDL_Rect* rects, int count, bool wholeOutput) {
  if (count <= 0) return;
  SDL_Rect bounds = rects[0];
  // The union also spans any gaps between the rectangles, so with several of them it serves for
  // tests and damage but not as a cover.
  for (int i = 1; i < count; ++i) SDL_UnionRect(&bounds, &rects[i], &bounds);
  if (!Keep(bounds, wholeOutput)) return;
  if (!listing_) {
    SDL_RenderFillRects(renderer_, rects, count);
    return;
  }
  Command c = Begin(Command::Kind::FillRects, nullptr);
  c.wholeOutput = wholeOutput;
  c.first = listedRects_.size();
  c.count = static_cast<size_t>(count);
  listedRects_.insert(listedRects_.end(), rects, rects + count);
  c.bounds = bounds;
  c.piecewise = true;
  // One rectangle (the clear, a background) hides what it is filled over.
  if (count == 1 && Hides(c)) c.cover = rects[0];
  List(c);
}

void DrawCalls::FillRectF(const SDL_FRect& rect) {
  const SDL_Rect bounds = Around(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
  if (!Keep(bounds, false)) return;
  if (!listing_) {
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  Command c = Begin(Command::Kind::FillRectF, nullptr);
  c.dstF = rect;
  c.bounds = bounds;
  c.piecewise = true;
  // The cover is smaller than the bounds on purpose: bounds must miss no painted pixel, while a
  // cover must claim none that is left unpainted.
  if (Hides(c)) c.cover = InsideOf(rect);
  List(c);
}

}  // namespace engine::sdl
