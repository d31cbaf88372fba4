#include "engine/sdl/frame_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/render.h"
#include "engine/sdl/geometry.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace engine::sdl {

namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Color Scaled(Color c, float rgb, float alpha) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha}; }

// Vertices on whole pixels: the software renderer fills neighbouring triangles without gaps
// only when their shared edges sit on the pixel grid.
SDL_Vertex Vertex(Vec2 p, SDL_Color c) { return {{std::round(p.x), std::round(p.y)}, c, {0, 0}}; }

SDL_Rect RoundRect(const Rect& r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// How a control's own graphics look while it is held or disabled.
struct Tint {
  float rgb = 1, alpha = 1;
};
Tint TintOf(const GameObject* object) {
  const auto* s = object->GetComponent<Selectable>();
  if (!s) return {};
  if (!s->interactable) return {1, 0.5f};
  if (s->pressed) return {0.78f, 1};
  return {};
}

}  // namespace

std::unique_ptr<FrameDrawer> FrameDrawer::Create(SDL_Renderer* renderer, std::shared_ptr<const Content> content,
                                                 std::string& error) {
  auto text = TextRenderer::Create(renderer, *content, error);
  if (!text) return nullptr;
  return std::make_unique<FrameDrawer>(Token{}, renderer, std::move(content), std::move(text));
}

FrameDrawer::FrameDrawer(Token, SDL_Renderer* renderer, std::shared_ptr<const Content> content,
                         std::unique_ptr<TextRenderer> text)
    : renderer_(renderer), text_(std::move(text)), images_(renderer, std::move(content)) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool FrameDrawer::Draw(World& world) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = FitScreen(static_cast<float>(w), static_cast<float>(h), safe_);
  // The layer is laid out on the shape it is drawn at.
  world.screen = fit_.layer;
  world_ = &world;
  area_ = fit_.scale > 0 ? RoundRect(fit_.area) : SDL_Rect{0, 0, 0, 0};
  if (w != outputW_ || h != outputH_) invalid_ = true;
  outputW_ = w;
  outputH_ = h;
  const SDL_Rect whole{0, 0, w, h};
  // The first frame of a scene that has just come in needs most of its images at once.
  std::vector<int> scenes;
  for (const auto& scene : world.LoadedScenes()) scenes.push_back(scene.handle);
  if (scenes != scenesDrawn_) {
    scenesDrawn_ = std::move(scenes);
    if (decodeAhead_ && fit_.scale > 0) DecodeWhatTheFrameShows(world);
  }
  if (!software_ || !onlyChanges_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (fit_.scale > 0) {
      SDL_RenderSetClipRect(renderer_, &area_);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      DrawWorld(world);
      for (GameObject* root : world.CanvasRoots()) DrawWidgetTree(root);
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    pixelsDrawn_ = static_cast<int64_t>(w) * h;
    pixelsHidden_ = 0;
    invalid_ = true;  // a later frame that draws only changes has nothing to compare with
    text_->EndFrame();
    images_.EndFrame();
    return true;
  }

  listing_ = true;
  commands_.clear();
  listedVertices_.clear();
  listedIndices_.clear();
  listedRects_.clear();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  FillRects(&whole, 1, true);  // the clear, as an opaque fill that a clip rectangle bounds
  if (fit_.scale > 0) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawWorld(world);
    for (GameObject* root : world.CanvasRoots()) DrawWidgetTree(root);
  }
  listing_ = false;

  damage_.clear();
  if (invalid_)
    damage_.push_back(whole);
  else
    Damage(damage_);
  invalid_ = false;
  pixelsDrawn_ = 0;
  pixelsHidden_ = 0;
  for (const SDL_Rect& d : damage_) {
    DrawDamaged(d);
    pixelsDrawn_ += static_cast<int64_t>(d.w) * d.h;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  std::swap(previous_, commands_);
  text_->EndFrame();
  fitter_.EndFrame();
  images_.EndFrame();
  return !damage_.empty();
}

// ---- drawing only what changed -----------------------------------------------------------------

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
    std::memcpy(&v, p, 8);
    step(v);
  }
  if (size > 0) {
    uint64_t v = 0;
    std::memcpy(&v, p, size);
    step(v ^ (static_cast<uint64_t>(size) << 56));
  }
  return h;
}
template <class T>
uint64_t MixValue(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}

// Whole pixels around a box in floating point, with a pixel to spare on each side for rounding
// and soft edges.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
  const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
  const int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
  return {l, t, r - l, b - t};
}

}  // namespace

void FrameDrawer::DecodeWhatTheFrameShows(World& world) {
  // Listed, never drawn: what the listing notes is the images not decoded yet.
  listing_ = true;
  images_.StartCollecting();
  DrawWorld(world);
  for (GameObject* root : world.CanvasRoots()) DrawWidgetTree(root);
  listing_ = false;
  commands_.clear();
  listedVertices_.clear();
  listedIndices_.clear();
  listedRects_.clear();
  images_.DecodeCollected();
}

bool FrameDrawer::Keep(const SDL_Rect& bounds, bool wholeOutput) const {
  if (bounds.w <= 0 || bounds.h <= 0) return false;
  if (wholeOutput) {
    const SDL_Rect output{0, 0, outputW_, outputH_};
    return SDL_HasIntersection(&bounds, &output) == SDL_TRUE;
  }
  return SDL_HasIntersection(&bounds, &area_) == SDL_TRUE;
}

void FrameDrawer::List(Command c) {
  uint64_t h = 0xcbf29ce484222325ull;
  h = MixValue(h, c.kind);
  h = MixValue(h, c.wholeOutput);
  h = MixValue(h, c.texture);
  h = MixValue(h, c.color);
  h = MixValue(h, c.blend);
  h = MixValue(h, c.dst);
  h = MixValue(h, c.dstF);
  h = MixValue(h, c.flip);
  if (c.kind == Command::Kind::Geometry) {
    h = Mix(h, listedVertices_.data() + c.first, c.count * sizeof(SDL_Vertex));
    h = Mix(h, listedIndices_.data() + c.firstIndex, c.indexCount * sizeof(int));
  } else if (c.kind == Command::Kind::FillRects) {
    h = Mix(h, listedRects_.data() + c.first, c.count * sizeof(SDL_Rect));
  }
  c.hash = h;
  commands_.push_back(c);
}

void FrameDrawer::Replay(const Command& c) {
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
      SDL_RenderGeometry(renderer_, c.texture, listedVertices_.data() + c.first, static_cast<int>(c.count),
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

void FrameDrawer::Damage(std::vector<SDL_Rect>& out) const {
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
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  std::vector<SDL_Rect> rects;
  if (n - tail - head == m - tail - head) {
    for (size_t i = head; i < n - tail; ++i)
      if (!same(i, i)) {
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
  if (in.y > r.y) out.push_back({r.x, r.y, r.w, in.y - r.y});
  if (inB < b1) out.push_back({r.x, inB, r.w, b1 - inB});
  if (in.x > r.x) out.push_back({r.x, in.y, in.x - r.x, in.h});
  if (in1 < r1) out.push_back({in1, in.y, r1 - in1, in.h});
}

}  // namespace

void FrameDrawer::DrawDamaged(const SDL_Rect& d) {
  SDL_Rect inArea{};
  const bool hasArea = SDL_IntersectRect(&d, &area_, &inArea) == SDL_TRUE;
  // From the last command down: each is drawn only where no opaque rectangle of a later one lies.
  // Blending an opaque source pixel gives the source whatever lies under it, so what such a
  // rectangle hides never shows. The biggest few rectangles seen so far are kept.
  constexpr size_t kMostCovers = 4;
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
      pieces_.push_back(clip);
    } else {
      // What is left of the region once the covers are taken out, biggest first.
      const size_t start = pieces_.size();
      pieces_.push_back(region);
      for (size_t k = 0; k < coverCount && pieces_.size() > start; ++k) {
        splitting_.clear();
        for (size_t j = start; j < pieces_.size(); ++j) Subtract(pieces_[j], covers[k], splitting_);
        if (splitting_.size() > kMostPieces) break;  // drawn in fewer pieces, a little more of it
        pieces_.resize(start);
        pieces_.insert(pieces_.end(), splitting_.begin(), splitting_.end());
      }
      // A command whose pixels could shift when clipped is drawn whole unless hidden entirely.
      if (pieces_.size() > start && !c.piecewise) {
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
    if (occlusion_ && c.cover.w > 0 && c.cover.h > 0) {
      SDL_Rect cover{};
      if (SDL_IntersectRect(&c.cover, &clip, &cover) == SDL_TRUE) {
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
      if (!current || SDL_RectEquals(current, &piece) != SDL_TRUE) SDL_RenderSetClipRect(renderer_, &piece);
      current = &piece;
      Replay(commands_[p.command]);
    }
  }
}

void FrameDrawer::Copy(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect* cover) {
  if (!Keep(dst, false)) return;
  if (!listing_) {
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    return;
  }
  Command c;
  c.kind = Command::Kind::Copy;
  c.texture = texture;
  SDL_GetTextureColorMod(texture, &c.color.r, &c.color.g, &c.color.b);
  SDL_GetTextureAlphaMod(texture, &c.color.a);
  SDL_GetTextureBlendMode(texture, &c.blend);
  c.dst = dst;
  c.bounds = dst;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  c.piecewise = tw == dst.w && th == dst.h;
  if (cover && c.piecewise && c.color.a == 255 && (c.blend == SDL_BLENDMODE_BLEND || c.blend == SDL_BLENDMODE_NONE))
    c.cover = {dst.x + cover->x, dst.y + cover->y, cover->w, cover->h};
  List(c);
}

void FrameDrawer::CopyF(SDL_Texture* texture, const SDL_FRect& dst, SDL_RendererFlip flip) {
  const SDL_Rect bounds = Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
  if (!Keep(bounds, false)) return;
  if (!listing_) {
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    else
      SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr, flip);
    return;
  }
  Command c;
  c.kind = flip == SDL_FLIP_NONE ? Command::Kind::CopyF : Command::Kind::CopyEx;
  c.texture = texture;
  SDL_GetTextureColorMod(texture, &c.color.r, &c.color.g, &c.color.b);
  SDL_GetTextureAlphaMod(texture, &c.color.a);
  SDL_GetTextureBlendMode(texture, &c.blend);
  c.dstF = dst;
  c.flip = flip;
  c.bounds = bounds;
  List(c);
}

void FrameDrawer::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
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
    SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount);
    return;
  }
  Command c;
  c.kind = Command::Kind::Geometry;
  c.texture = texture;
  if (texture) {
    SDL_GetTextureColorMod(texture, &c.color.r, &c.color.g, &c.color.b);
    SDL_GetTextureAlphaMod(texture, &c.color.a);
    SDL_GetTextureBlendMode(texture, &c.blend);
  } else {
    SDL_GetRenderDrawColor(renderer_, &c.color.r, &c.color.g, &c.color.b, &c.color.a);
    SDL_GetRenderDrawBlendMode(renderer_, &c.blend);
  }
  c.first = listedVertices_.size();
  c.count = static_cast<size_t>(vertexCount);
  listedVertices_.insert(listedVertices_.end(), vertices, vertices + vertexCount);
  c.firstIndex = listedIndices_.size();
  c.indexCount = static_cast<size_t>(indexCount);
  listedIndices_.insert(listedIndices_.end(), indices, indices + indexCount);
  c.bounds = bounds;
  List(c);
}

void FrameDrawer::FillRects(const SDL_Rect* rects, int count, bool wholeOutput) {
  if (count <= 0) return;
  SDL_Rect bounds = rects[0];
  for (int i = 1; i < count; ++i) SDL_UnionRect(&bounds, &rects[i], &bounds);
  if (!Keep(bounds, wholeOutput)) return;
  if (!listing_) {
    SDL_RenderFillRects(renderer_, rects, count);
    return;
  }
  Command c;
  c.kind = Command::Kind::FillRects;
  c.wholeOutput = wholeOutput;
  SDL_GetRenderDrawColor(renderer_, &c.color.r, &c.color.g, &c.color.b, &c.color.a);
  SDL_GetRenderDrawBlendMode(renderer_, &c.blend);
  c.first = listedRects_.size();
  c.count = static_cast<size_t>(count);
  listedRects_.insert(listedRects_.end(), rects, rects + count);
  c.bounds = bounds;
  c.piecewise = true;
  List(c);
}

void FrameDrawer::FillRectF(const SDL_FRect& rect) {
  const SDL_Rect bounds = Around(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
  if (!Keep(bounds, false)) return;
  if (!listing_) {
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  Command c;
  c.kind = Command::Kind::FillRectF;
  SDL_GetRenderDrawColor(renderer_, &c.color.r, &c.color.g, &c.color.b, &c.color.a);
  SDL_GetRenderDrawBlendMode(renderer_, &c.blend);
  c.dstF = rect;
  c.bounds = bounds;
  c.piecewise = true;
  List(c);
}

// ---- the world ---------------------------------------------------------------------------------

Vec2 FrameDrawer::PixelsPerUnit(const Camera& camera) const {
  float halfH = std::max(camera.HalfHeight(), 1e-6f), halfW = std::max(camera.HalfWidth(), 1e-6f);
  return {fit_.scale * fit_.layer.w / (2 * halfW), fit_.scale * fit_.layer.h / (2 * halfH)};
}

Vec2 FrameDrawer::WorldToPixels(const Camera& camera, Vec3 world) const {
  // Camera::WorldToScreen from where the camera is drawn this frame.
  const Vec3 c = cameraAt_;
  const float halfH = camera.HalfHeight(), halfW = camera.HalfWidth();
  const Rect& s = fit_.layer;
  const Vec2 screen{((world.x - c.x) / halfW + 1) / 2 * s.w + s.x, (1 - (world.y - c.y) / halfH) / 2 * s.h + s.y};
  return ReferenceToWindow(fit_, screen);
}

Vec3 FrameDrawer::DrawnPosition(const Component* c) const {
  const Vec3 p = c->transform().position();
  return world_ ? p + world_->DrawOffset(c->gameObject()) : p;
}

void FrameDrawer::DrawWorld(World& world) {
  Camera* camera = world.ActiveCamera();
  SDL_Color bg = camera ? ToSdl(camera->background) : SDL_Color{0, 0, 0, 255};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  FillRects(&area_, 1);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (!camera) return;
  cameraAt_ = DrawnPosition(camera);

  // One walk over the world's components; the sequence numbers are as when listing all sprites,
  // then all shapes, then all skeletons.
  items_.clear();
  shapeItems_.clear();
  skeletonItems_.clear();
  using Kind = WorldItem::Kind;
  world.ForEachComponent([this](const Component* c) {
    if (const auto* s = dynamic_cast<const SpriteRenderer*>(c); s && s->IsActive())
      items_.push_back({s->sortingOrder, s->transform().position().z, 0, s, Kind::Sprite});
    if (const auto* s = dynamic_cast<const ShapeRenderer*>(c); s && s->IsActive())
      shapeItems_.push_back({s->sortingOrder, s->transform().position().z, 0, s, Kind::Shape});
    if (const auto* s = dynamic_cast<const SkeletonAnimation*>(c); s && s->IsActive())
      skeletonItems_.push_back({s->sortingOrder, s->transform().position().z, 0, s, Kind::Skeleton});
  });
  items_.insert(items_.end(), shapeItems_.begin(), shapeItems_.end());
  items_.insert(items_.end(), skeletonItems_.begin(), skeletonItems_.end());
  for (size_t i = 0; i < items_.size(); ++i) items_[i].sequence = i;
  // Lower sorting orders first; within one order the farther (larger z) first; then as created.
  std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
  });
  for (const WorldItem& item : items_) {
    if (item.kind == Kind::Sprite || dynamic_cast<const SpriteRenderer*>(item.renderer))
      DrawSprite(*camera, item.renderer);
    else if (item.kind == Kind::Skeleton || dynamic_cast<const SkeletonAnimation*>(item.renderer))
      DrawSkeleton(*camera, item.renderer);
    else
      DrawShape(*camera, item.renderer);
  }
}

void FrameDrawer::DrawSprite(const Camera& camera, const Component* component) {
  const auto* sprite = static_cast<const SpriteRenderer*>(component);
  if (sprite->image.Empty() || sprite->color.a <= 0) return;
  const Transform& t = sprite->transform();
  Vec3 p = DrawnPosition(sprite);
  p.x += cameraAt_.x * sprite->parallax;
  Vec3 scale = t.lossyScale();
  Vec2 ppu = PixelsPerUnit(camera);
  Vec2 centre = WorldToPixels(camera, p);
  float w = sprite->size.x * std::abs(scale.x) * ppu.x, h = sprite->size.y * std::abs(scale.y) * ppu.y;
  // Facing left (a turn of 180 degrees about the vertical axis) shows the mirror image.
  bool mirror = sprite->flipX != (t.right().x < 0);
  if (scale.x < 0) mirror = !mirror;
  SDL_Color c = ToSdl(sprite->color);
  SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  if (software_ && !images_.IsMissing(sprite->image.name)) {
    // The software renderer copies a texture of the right size and facing quickly and scales or
    // mirrors one slowly, so it draws from copies made once at the drawn size.
    SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
    // Off the output: not drawn, so not decoded either.
    if (!Keep(at, false)) return;
    bool opaque = false;
    SDL_Rect cover{};
    if (SDL_Texture* sized = images_.GetSized(sprite->image.name, at.w, at.h, mirror, &opaque, &cover)) {
      SDL_SetTextureColorMod(sized, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(sized, c.a);
      // Blending an opaque pixel gives the source: an opaque copy at full alpha is a plain copy.
      SDL_SetTextureBlendMode(sized, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      Copy(sized, at, &cover);
      return;
    }
  }
  if (!Keep(Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h), false)) return;
  SDL_Texture* texture = images_.GetForSize(sprite->image.name, dst.w, dst.h);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  CopyF(texture, dst, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void FrameDrawer::DrawShape(const Camera& camera, const Component* component) {
  const auto* shape = static_cast<const ShapeRenderer*>(component);
  if (shape->color.a <= 0) return;
  const Transform& t = shape->transform();
  Vec3 p = DrawnPosition(shape);
  p.x += cameraAt_.x * shape->parallax;
  Vec3 scale = t.lossyScale();
  Vec2 ppu = PixelsPerUnit(camera);
  Vec2 centre = WorldToPixels(camera, p);
  Vec2 half{shape->size.x * std::abs(scale.x) * ppu.x / 2, shape->size.y * std::abs(scale.y) * ppu.y / 2};
  Rect r{centre.x - half.x, centre.y - half.y, half.x * 2, half.y * 2};
  switch (shape->shape) {
    case ShapeRenderer::Shape::Rect:
      FillRoundedRect(r, 0, shape->color);
      break;
    case ShapeRenderer::Shape::RoundedRect:
      FillRoundedRect(r, shape->cornerRadius * std::min(ppu.x, ppu.y), shape->color);
      break;
    case ShapeRenderer::Shape::Circle:
      FillEllipse(centre, half, shape->color);
      break;
    case ShapeRenderer::Shape::Polygon: {
      float sx = scale.x * ppu.x, sy = scale.y * ppu.y;
      if (t.right().x < 0) sx = -sx;
      std::vector<Vec2> points;
      points.reserve(shape->points.size());
      for (Vec2 q : shape->points) points.push_back({centre.x + q.x * sx, centre.y - q.y * sy});
      FillPolygon(points, shape->color);
      break;
    }
  }
}

template <class Place>
void FrameDrawer::DrawSkeletonItems(const DrawList& list, Color tint, Place place) {
  for (const DrawItem& item : list.items) {
    skeletonVertices_.clear();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const DrawVertex& v : item.vertices) {
      Vec2 p = place(v.position);
      Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
      if (skeletonVertices_.empty()) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
      }
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
      skeletonVertices_.push_back({{p.x, p.y}, ToSdl(c), {v.uv.x, v.uv.y}});
    }
    // A part off the output is not drawn, so its image is not decoded.
    if (skeletonVertices_.empty() || !Keep(Around(x0, y0, x1, y1), false)) continue;
    SDL_Texture* texture = item.IsImage() ? images_.Get(item.image) : nullptr;
    if (item.IsImage() && !texture) continue;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Geometry(texture, skeletonVertices_.data(), static_cast<int>(skeletonVertices_.size()), item.indices.data(),
             static_cast<int>(item.indices.size()));
  }
}

void FrameDrawer::DrawSkeleton(const Camera& camera, const Component* component) {
  const auto* anim = static_cast<const SkeletonAnimation*>(component);
  if (!anim->GetSkeleton().HasData()) return;
  BuildDrawList(anim->GetSkeleton(), skeletonList_);
  const Transform& t = anim->transform();
  Vec3 origin = DrawnPosition(anim);
  Vec3 scale = t.lossyScale();
  // Facing left (a turn of 180 degrees about the vertical axis) shows the mirror image.
  float flip = (anim->flipX != (t.right().x < 0)) ? -1.0f : 1.0f;
  float sx = anim->scale * std::abs(scale.x) * flip, sy = anim->scale * std::abs(scale.y);
  DrawSkeletonItems(skeletonList_, Color::White(), [&](Vec2 p) {
    return WorldToPixels(camera, {origin.x + p.x * sx, origin.y + p.y * sy, origin.z});
  });
}

// ---- the on-screen layer ---------------------------------------------------------------------

void FrameDrawer::DrawWidgetTree(const GameObject* object) {
  if (!object->activeInHierarchy() || object->IsDestroyed()) return;
  DrawWidget(object);
  for (const GameObject* child : object->children()) DrawWidgetTree(child);
}

void FrameDrawer::DrawWidget(const GameObject* object) {
  const Rect ref = ScreenRect(object);
  const Rect rect = ReferenceToWindow(fit_, ref);
  const Tint tint = TintOf(object);
  // Components draw in the order they sit on the object (a panel before its text).
  for (const auto& owned : object->components()) {
    const Component* c = owned.get();
    if (c->IsDestroyed()) continue;
    if (const auto* panel = dynamic_cast<const Panel*>(c)) {
      Color color = Scaled(panel->color, tint.rgb, tint.alpha);
      if (!panel->image.Empty()) {
        DrawImage(rect, panel->image.name, color, false);
        continue;
      }
      float radius = panel->cornerRadius * fit_.scale;
      float border = panel->borderWidth * fit_.scale;
      if (border > 0 && panel->border.a > 0) {
        const int segments = ArcSegments(radius);
        const Color edge = Scaled(panel->border, tint.rgb, tint.alpha);
        RoundedRectOutline(rect, radius, segments, outline_);
        Rect innerRect{rect.x + border, rect.y + border, rect.w - 2 * border, rect.h - 2 * border};
        if (innerRect.w > 0 && innerRect.h > 0) {
          // The fill reaches halfway under the border so no pixel between them stays empty, and
          // stops there so that a see-through fill does not show a border behind it.
          Rect under{rect.x + border / 2, rect.y + border / 2, rect.w - border, rect.h - border};
          RoundedRectOutline(under, std::max(0.0f, radius - border / 2), segments, inner_);
          FillConvex(inner_, color, false);
          RoundedRectOutline(innerRect, std::max(0.0f, radius - border), segments, inner_);
          FillRing(outline_, inner_, edge);
        } else {
          FillConvex(outline_, edge);
        }
      } else {
        FillRoundedRect(rect, radius, color);
      }
    } else if (const auto* image = dynamic_cast<const Image*>(c)) {
      Color color = Scaled(image->color, tint.rgb, tint.alpha);
      if (image->image.Empty())
        FillRoundedRect(rect, 0, color);
      else
        DrawImage(rect, image->image.name, color, image->preserveAspect, image->cover);
    } else if (const auto* text = dynamic_cast<const Text*>(c)) {
      DrawText(rect, text->text, text->fontSize, text->bold, text->alignment, 0, false, text->color);
    } else if (const auto* rtl = dynamic_cast<const RtlText*>(c)) {
      DrawText(rect, rtl->text, rtl->fontSize, rtl->bold, rtl->alignment, rtl->lineSpacing, true, rtl->color);
    } else if (const auto* portrait = dynamic_cast<const SkeletonGraphic*>(c)) {
      if (!portrait->IsValid()) continue;
      BuildDrawList(portrait->GetSkeleton(), skeletonList_);
      // The skeleton stands on the bottom middle of its rectangle, y up; a turned widget mirrors.
      float flip = object->transform().right().x < 0 ? -1.0f : 1.0f;
      float k = portrait->scale * fit_.scale;
      Vec2 base{rect.x + rect.w / 2, rect.y + rect.h};
      DrawSkeletonItems(skeletonList_, portrait->color,
                        [&](Vec2 p) { return Vec2{base.x + p.x * k * flip, base.y - p.y * k}; });
    }
  }
  if (object->GetComponent<Slider>() || object->GetComponent<Toggle>()) DrawSliderAndToggle(object, rect);
}

void FrameDrawer::DrawText(const Rect& rect, const std::string& text, float fontSize, bool bold, TextAlign alignment,
                           float lineSpacing, bool rtl, Color color) {
  if (text.empty() || color.a <= 0) return;
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * fit_.scale)));
  style.bold = bold;
  style.rtl = rtl;
  style.alignment = alignment;
  style.lineSpacing = lineSpacing;
  style.wrapWidth = rtl ? static_cast<int>(std::floor(rect.w)) : 0;
  // Too big for its widget: drawn smaller rather than over the widget's edges.
  const FittedText& fitted =
      fitter_.Fit(*text_, text, style, static_cast<int>(std::floor(rect.w)), static_cast<int>(std::floor(rect.h)));
  style.pixelSize = fitted.pixelSize;
  const TextBlock& block = text_->Get(fitted.cut ? std::string_view(fitted.shown) : std::string_view(text), style);
  if (!block.texture) return;
  float x = rect.x + rect.w / 2 - block.width / 2.0f;
  if (alignment == TextAlign::Left) x = rect.x - block.padding;
  if (alignment == TextAlign::Right) x = rect.x + rect.w - block.width + block.padding;
  float y = rect.y + rect.h / 2 - block.height / 2.0f;
  SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(block.texture.get(), c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(block.texture.get(), c.a);
  // Whole pixels keep the glyphs as sharp as they were rasterised.
  SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), block.width, block.height};
  Copy(block.texture.get(), dst);
}

void FrameDrawer::DrawImage(const Rect& rect, const std::string& name, Color color, bool preserveAspect,
                            bool cover) {
  if (color.a <= 0) return;
  SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
  if (preserveAspect || cover) {
    // The size comes from the file's header: nothing is decoded for it.
    int tw = 0, th = 0;
    if (!images_.Size(name, tw, th)) SDL_QueryTexture(images_.placeholder(), nullptr, nullptr, &tw, &th);
    if (tw > 0 && th > 0) {
      const float sx = rect.w / static_cast<float>(tw), sy = rect.h / static_cast<float>(th);
      float s = cover ? std::max(sx, sy) : std::min(sx, sy);
      dst.w = static_cast<float>(tw) * s;
      dst.h = static_cast<float>(th) * s;
      dst.x = rect.x + (rect.w - dst.w) / 2;
      dst.y = rect.y + (rect.h - dst.h) / 2;
    }
  }
  SDL_Color c = ToSdl(color);
  if (software_ && !images_.IsMissing(name)) {
    SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
    if (!Keep(at, false)) return;
    bool opaque = false;
    SDL_Rect cover{};
    if (SDL_Texture* sized = images_.GetSized(name, at.w, at.h, false, &opaque, &cover)) {
      SDL_SetTextureColorMod(sized, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(sized, c.a);
      SDL_SetTextureBlendMode(sized, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      Copy(sized, at, &cover);
      return;
    }
  }
  if (!Keep(Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h), false)) return;
  SDL_Texture* texture = images_.GetForSize(name, dst.w, dst.h);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  CopyF(texture, dst, SDL_FLIP_NONE);
}

void FrameDrawer::DrawSliderAndToggle(const GameObject* object, const Rect& r) {
  const Tint tint = TintOf(object);
  const Color white = Scaled({1, 1, 1, 1}, tint.rgb, tint.alpha);
  if (const auto* slider = object->GetComponent<Slider>(); slider && !slider->fillRect) {
    float range = slider->maxValue - slider->minValue;
    float t = range != 0 ? Clamp01((slider->value - slider->minValue) / range) : 0;
    float trackH = std::max(4.0f, r.h * 0.3f);
    Rect track{r.x, r.y + (r.h - trackH) / 2, r.w, trackH};
    FillRoundedRect(track, trackH / 2, Scaled({0.2f, 0.16f, 0.14f, 0.55f}, tint.rgb, tint.alpha));
    Rect filled{track.x, track.y, track.w * t, track.h};
    if (filled.w > 0) FillRoundedRect(filled, trackH / 2, Scaled({1.0f, 0.82f, 0.48f, 1}, tint.rgb, tint.alpha));
    float knob = std::min(r.h * 0.45f, std::max(trackH, r.h * 0.45f));
    FillEllipse({r.x + r.w * t, r.y + r.h / 2}, {knob, knob}, white);
  }
  if (const auto* toggle = object->GetComponent<Toggle>()) {
    float h = std::min(r.h, r.w / 1.8f), w = h * 1.8f;
    Rect pill{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    Color on{0.30f, 0.69f, 0.31f, 1}, off{0.55f, 0.55f, 0.55f, 1};
    FillRoundedRect(pill, h / 2, Scaled(toggle->isOn ? on : off, tint.rgb, tint.alpha));
    float knob = h * 0.4f;
    float cx = toggle->isOn ? pill.x + pill.w - h / 2 : pill.x + h / 2;
    FillEllipse({cx, pill.y + h / 2}, {knob, knob}, white);
  }
}

// ---- filling -----------------------------------------------------------------------------------

void FrameDrawer::FillPolygon(const std::vector<Vec2>& points, Color color) {
  if (points.size() < 3 || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  vertices_.clear();
  for (Vec2 p : points) vertices_.push_back(Vertex(p, c));
  indices_ = Triangulate(points);
  if (indices_.empty()) return;
  Geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
}

void FrameDrawer::FillRing(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color) {
  if (outer.size() != inner.size() || outer.size() < 3 || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  vertices_.clear();
  for (Vec2 p : outer) vertices_.push_back(Vertex(p, c));
  for (Vec2 p : inner) vertices_.push_back(Vertex(p, c));
  indices_ = RingTriangles(static_cast<int>(outer.size()));
  Geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
  Feather(outer, color);
}

void FrameDrawer::FillConvex(const std::vector<Vec2>& outline, Color color, bool soften) {
  if (outline.size() < 3 || color.a <= 0) return;
  // Filled as one row of pixels at a time: a batch of one-pixel-high rectangles is the fastest
  // thing the software renderer fills, and rows never leave gaps between them.
  ConvexRows(outline, rects_);
  if (!rects_.empty()) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    FillRects(rects_.data(), static_cast<int>(rects_.size()));
  }
  if (soften) Feather(outline, color);
}

void FrameDrawer::Feather(const std::vector<Vec2>& outline, Color color) {
  const size_t n = outline.size();
  if (n < 3) return;
  float area = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
  const float outward = area > 0 ? 1.0f : -1.0f;  // clockwise on screen has positive area here
  SDL_Color inside = ToSdl(color), outside = inside;
  outside.a = 0;
  vertices_.clear();
  for (Vec2 p : outline) vertices_.push_back(Vertex(p, inside));
  for (size_t i = 0; i < n; ++i) {
    // The outward normal at a point: the mean of its two edges' normals.
    Vec2 prev = outline[(i + n - 1) % n], here = outline[i], next = outline[(i + 1) % n];
    Vec2 a = here - prev, b = next - here;
    float la = a.Length(), lb = b.Length();
    Vec2 normal;
    if (la > 1e-4f) normal = normal + Vec2{a.y / la, -a.x / la};
    if (lb > 1e-4f) normal = normal + Vec2{b.y / lb, -b.x / lb};
    float ln = normal.Length();
    if (ln > 1e-4f) normal = normal * (outward / ln);
    const SDL_FPoint edge = vertices_[i].position;  // the snapped point the fill ends at
    vertices_.push_back({{edge.x + normal.x, edge.y + normal.y}, outside, {0, 0}});
  }
  indices_ = RingTriangles(static_cast<int>(n));
  Geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
}

void FrameDrawer::FillRoundedRect(const Rect& r, float radius, Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
  if (radius < 0.5f) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    FillRectF(f);
    return;
  }
  RoundedRectOutline(r, radius, ArcSegments(radius), outline_);
  FillConvex(outline_, color);
}

void FrameDrawer::FillEllipse(Vec2 centre, Vec2 radii, Color color) {
  if (radii.x <= 0 || radii.y <= 0 || color.a <= 0) return;
  EllipseOutline(centre, radii, 4 * ArcSegments(std::max(radii.x, radii.y)), outline_);
  FillConvex(outline_, color);
}

}  // namespace engine::sdl
