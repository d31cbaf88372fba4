#include "engine/sdl/frame_drawer.h"

#include <algorithm>
#include <cmath>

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

std::unique_ptr<FrameDrawer> FrameDrawer::Create(SDL_Renderer* renderer, const std::filesystem::path& assetsDir,
                                                 std::string& error) {
  auto text = TextRenderer::Create(renderer, assetsDir / "fonts", error);
  if (!text) return nullptr;
  return std::make_unique<FrameDrawer>(Token{}, renderer, assetsDir, std::move(text));
}

FrameDrawer::FrameDrawer(Token, SDL_Renderer* renderer, const std::filesystem::path& assetsDir,
                         std::unique_ptr<TextRenderer> text)
    : renderer_(renderer), text_(std::move(text)), images_(renderer, assetsDir / "images") {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void FrameDrawer::Draw(World& world) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  box_ = FitLetterbox(static_cast<float>(w), static_cast<float>(h));
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (box_.scale > 0) {
    SDL_Rect clip = RoundRect(box_.area);
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawWorld(world);
    for (GameObject* root : world.CanvasRoots()) DrawWidgetTree(root);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  text_->EndFrame();
  fitter_.EndFrame();
  images_.EndFrame();
}

// ---- the world ---------------------------------------------------------------------------------

Vec2 FrameDrawer::PixelsPerUnit(const Camera& camera) const {
  float halfH = std::max(camera.orthographicSize, 1e-6f), halfW = std::max(camera.HalfWidth(), 1e-6f);
  return {box_.scale * kReferenceWidth / (2 * halfW), box_.scale * kReferenceHeight / (2 * halfH)};
}

Vec2 FrameDrawer::WorldToPixels(const Camera& camera, Vec3 world) const {
  return ReferenceToWindow(box_, camera.WorldToScreen(world));
}

void FrameDrawer::DrawWorld(World& world) {
  Camera* camera = world.ActiveCamera();
  SDL_Color bg = camera ? ToSdl(camera->background) : SDL_Color{0, 0, 0, 255};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_Rect area = RoundRect(box_.area);
  SDL_RenderFillRect(renderer_, &area);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (!camera) return;

  items_.clear();
  size_t sequence = 0;
  for (auto* s : world.FindAll<SpriteRenderer>())
    if (s->IsActive()) items_.push_back({s->sortingOrder, s->transform().position().z, sequence++, s});
  for (auto* s : world.FindAll<ShapeRenderer>())
    if (s->IsActive()) items_.push_back({s->sortingOrder, s->transform().position().z, sequence++, s});
  for (auto* s : world.FindAll<SkeletonAnimation>())
    if (s->IsActive()) items_.push_back({s->sortingOrder, s->transform().position().z, sequence++, s});
  // Lower sorting orders first; within one order the farther (larger z) first; then as created.
  std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
  });
  for (const WorldItem& item : items_) {
    if (dynamic_cast<const SpriteRenderer*>(item.renderer))
      DrawSprite(*camera, item.renderer);
    else if (dynamic_cast<const SkeletonAnimation*>(item.renderer))
      DrawSkeleton(*camera, item.renderer);
    else
      DrawShape(*camera, item.renderer);
  }
}

void FrameDrawer::DrawSprite(const Camera& camera, const Component* component) {
  const auto* sprite = static_cast<const SpriteRenderer*>(component);
  if (sprite->image.Empty() || sprite->color.a <= 0) return;
  const Transform& t = sprite->transform();
  Vec3 p = t.position();
  p.x += camera.transform().position().x * sprite->parallax;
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
    if (SDL_Texture* sized = images_.GetSized(sprite->image.name, at.w, at.h, mirror)) {
      SDL_SetTextureColorMod(sized, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(sized, c.a);
      SDL_RenderCopy(renderer_, sized, nullptr, &at);
      return;
    }
  }
  SDL_Texture* texture = images_.Get(sprite->image.name);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void FrameDrawer::DrawShape(const Camera& camera, const Component* component) {
  const auto* shape = static_cast<const ShapeRenderer*>(component);
  if (shape->color.a <= 0) return;
  const Transform& t = shape->transform();
  Vec3 p = t.position();
  p.x += camera.transform().position().x * shape->parallax;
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
    SDL_Texture* texture = item.IsImage() ? images_.Get(item.image) : nullptr;
    if (item.IsImage() && !texture) continue;
    skeletonVertices_.clear();
    for (const DrawVertex& v : item.vertices) {
      Vec2 p = place(v.position);
      Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
      skeletonVertices_.push_back({{p.x, p.y}, ToSdl(c), {v.uv.x, v.uv.y}});
    }
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, skeletonVertices_.data(), static_cast<int>(skeletonVertices_.size()),
                       item.indices.data(), static_cast<int>(item.indices.size()));
  }
}

void FrameDrawer::DrawSkeleton(const Camera& camera, const Component* component) {
  const auto* anim = static_cast<const SkeletonAnimation*>(component);
  if (!anim->GetSkeleton().HasData()) return;
  BuildDrawList(anim->GetSkeleton(), skeletonList_);
  const Transform& t = anim->transform();
  Vec3 origin = t.position();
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
  const Rect rect = ReferenceToWindow(box_, ref);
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
      float radius = panel->cornerRadius * box_.scale;
      float border = panel->borderWidth * box_.scale;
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
        DrawImage(rect, image->image.name, color, image->preserveAspect);
    } else if (const auto* text = dynamic_cast<const Text*>(c)) {
      DrawText(rect, text->text, text->fontSize, text->bold, text->alignment, 0, false, text->color);
    } else if (const auto* rtl = dynamic_cast<const RtlText*>(c)) {
      DrawText(rect, rtl->text, rtl->fontSize, rtl->bold, rtl->alignment, rtl->lineSpacing, true, rtl->color);
    } else if (const auto* portrait = dynamic_cast<const SkeletonGraphic*>(c)) {
      if (!portrait->IsValid()) continue;
      BuildDrawList(portrait->GetSkeleton(), skeletonList_);
      // The skeleton stands on the bottom middle of its rectangle, y up; a turned widget mirrors.
      float flip = object->transform().right().x < 0 ? -1.0f : 1.0f;
      float k = portrait->scale * box_.scale;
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
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * box_.scale)));
  style.bold = bold;
  style.rtl = rtl;
  style.alignment = alignment;
  style.lineSpacing = lineSpacing;
  style.wrapWidth = rtl ? static_cast<int>(std::floor(rect.w)) : 0;
  // Too big for its widget: drawn smaller rather than over the widget's edges.
  style.pixelSize = fitter_.PixelSize(*text_, text, style, static_cast<int>(std::floor(rect.w)),
                                      static_cast<int>(std::floor(rect.h)));
  const TextBlock& block = text_->Get(text, style);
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
  SDL_RenderCopy(renderer_, block.texture.get(), nullptr, &dst);
}

void FrameDrawer::DrawImage(const Rect& rect, const std::string& name, Color color, bool preserveAspect) {
  if (color.a <= 0) return;
  SDL_Texture* texture = images_.Get(name);
  if (!texture) return;
  SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
  if (preserveAspect) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw > 0 && th > 0) {
      float s = std::min(rect.w / static_cast<float>(tw), rect.h / static_cast<float>(th));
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
    if (SDL_Texture* sized = images_.GetSized(name, at.w, at.h, false)) {
      SDL_SetTextureColorMod(sized, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(sized, c.a);
      SDL_RenderCopy(renderer_, sized, nullptr, &at);
      return;
    }
  }
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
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
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void FrameDrawer::FillRing(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color) {
  if (outer.size() != inner.size() || outer.size() < 3 || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  vertices_.clear();
  for (Vec2 p : outer) vertices_.push_back(Vertex(p, c));
  for (Vec2 p : inner) vertices_.push_back(Vertex(p, c));
  indices_ = RingTriangles(static_cast<int>(outer.size()));
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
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
    SDL_RenderFillRects(renderer_, rects_.data(), static_cast<int>(rects_.size()));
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
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void FrameDrawer::FillRoundedRect(const Rect& r, float radius, Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
  if (radius < 0.5f) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &f);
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
