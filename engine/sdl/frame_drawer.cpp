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

// Colour and alpha are scaled apart: darkening a held control must not make it see-through, and
// fading a disabled one must not darken it.
Color Scaled(Color c, float rgb, float alpha) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha}; }

// The edges are rounded, not the size, so rectangles that share an edge still meet. With x 0.4 and
// width 10.3 the edges fall on 0 and 11, and a neighbour starting at 10.7 also starts at 11;
// rounding the width alone would give 10 and leave a gap.
SDL_Rect RoundRect(const Rect& r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

WidgetTint TintOf(const GameObject* object) {
  const auto* s = object->GetComponent<Selectable>();
  if (!s) return {};
  if (!s->interactable) return {1, 0.5f};
  if (s->pressed) return {0.78f, 1};
  return {};
}

}  // namespace

// Returns null, with the reason left to TextRenderer::Create in `error`, when text cannot be set
// up. The text renderer is made first because it reads *content, which the last line moves away.
std::unique_ptr<FrameDrawer> FrameDrawer::Create(SDL_Renderer* renderer, std::shared_ptr<const Content> content,
                                                 std::string& error) {
  auto text = TextRenderer::Create(renderer, *content, error);
  if (!text) return nullptr;
  return std::make_unique<FrameDrawer>(Token{}, renderer, std::move(content), std::move(text));
}

FrameDrawer::FrameDrawer(Token, SDL_Renderer* renderer, std::shared_ptr<const Content> content,
                         std::unique_ptr<TextRenderer> text)
    : renderer_(renderer), text_(std::move(text)), images_(renderer, std::move(content)), calls_(renderer), fills_(calls_) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  calls_.SetClipKeepsPixels(!software_);
}

bool FrameDrawer::Draw(World& world) {
  ++frames_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = FitScreen(static_cast<float>(w), static_cast<float>(h), safe_);
  // The layer is laid out on the shape it is drawn at.
  world.screen = fit_.layer;
  world_ = &world;
  if (w != outputW_ || h != outputH_) invalid_ = true;
  outputW_ = w;
  outputH_ = h;
  calls_.SetOutput(w, h, fit_.scale > 0 ? RoundRect(fit_.area) : SDL_Rect{0, 0, 0, 0});
  calls_.SetOcclusion(occlusion_);
  const SDL_Rect whole{0, 0, w, h};
  // The first frame of a scene that has just come in needs most of its images at once. (Compared
  // in place: a frame of the same scenes allocates nothing for it.)
  const auto& loaded = world.LoadedScenes();
  const bool sameScenes = std::equal(loaded.begin(), loaded.end(), scenesDrawn_.begin(), scenesDrawn_.end(),
                                     [](const SceneInfo& scene, int handle) { return scene.handle == handle; });
  if (!sameScenes) {
    scenesDrawn_.clear();
    for (const auto& scene : loaded) scenesDrawn_.push_back(scene.handle);
    if (decodeAhead_ && fit_.scale > 0) DecodeWhatTheFrameShows(world);
  }
  if (!software_ && occlusion_) {
    // A GPU renderer draws the whole frame, listed first so that what opaque images and fills
    // hide is left out: on a phone's GPU, as on Mesa's, painting is what a frame costs.
    calls_.StartListing(false);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    calls_.FillRects(&whole, 1, true);
    if (fit_.scale > 0) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      DrawScene(world);
    }
    calls_.StopListing();
    calls_.DrawChanges(true);
    invalid_ = true;
    text_->EndFrame();
    fitter_.EndFrame();
    images_.EndFrame();
    return true;
  }
  if (!software_ || !onlyChanges_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (fit_.scale > 0) {
      SDL_RenderSetClipRect(renderer_, &calls_.area());
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      DrawScene(world);
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    calls_.DrewEverything();
    invalid_ = true;  // a later frame that draws only changes has nothing to compare with
    text_->EndFrame();
    fitter_.EndFrame();
    images_.EndFrame();
    return true;
  }

  calls_.StartListing();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  calls_.FillRects(&whole, 1, true);  // the clear, as an opaque fill that a clip rectangle bounds
  if (fit_.scale > 0) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawScene(world);
  }
  calls_.StopListing();
  const bool drawn = calls_.DrawChanges(invalid_);
  invalid_ = false;
  text_->EndFrame();
  fitter_.EndFrame();
  images_.EndFrame();
  return drawn;
}

void FrameDrawer::DrawScene(World& world) {
  DrawWorld(world);
  for (GameObject* root : world.CanvasRoots()) DrawWidgetTree(root);
}

void FrameDrawer::DecodeWhatTheFrameShows(World& world) {
  // Listed, never drawn: what the listing notes is the images not decoded yet.
  calls_.StartListing();
  images_.StartCollecting();
  DrawScene(world);
  calls_.DropListing();
  images_.DecodeCollected();
}

// ---- the world ---------------------------------------------------------------------------------

Vec2 FrameDrawer::PixelsPerUnit(const Camera& camera) const {
  // The floor keeps a camera of no size from dividing by zero. With a layer 1080 high, a scale of
  // 0.5 and a half height of 5, one unit is 0.5 * 1080 / 10 = 54 pixels.
  float halfH = std::max(camera.HalfHeight(), 1e-6f), halfW = std::max(camera.HalfWidth(), 1e-6f);
  return {fit_.scale * fit_.layer.w / (2 * halfW), fit_.scale * fit_.layer.h / (2 * halfH)};
}

// Maps the camera's view onto the layer and then to output pixels, turning y over since the
// screen's y runs down. With the camera at 0 and a half height of 5, y = 5 lands on the layer's
// top edge and y = 0 on its middle. DrawWorld must have set cameraAt_ first.
Vec2 FrameDrawer::WorldToPixels(const Camera& camera, Vec3 world) const {
  // Camera::WorldToScreen from where the camera is drawn this frame.
  const Vec3 c = cameraAt_;
  const float halfH = camera.HalfHeight(), halfW = camera.HalfWidth();
  const Rect& s = fit_.layer;
  const Vec2 screen{((world.x - c.x) / halfW + 1) / 2 * s.w + s.x, (1 - (world.y - c.y) / halfH) / 2 * s.h + s.y};
  return ReferenceToWindow(fit_, screen);
}

// Where a component is drawn, which may differ from its transform by the world's draw offset for
// its object. The transform itself is not touched. Before the first Draw there is no world to ask,
// and the plain position is used.
Vec3 FrameDrawer::DrawnPosition(const Component* c) const {
  const Vec3 p = c->transform().position();
  return world_ ? p + world_->DrawOffset(c->gameObject()) : p;
}

void FrameDrawer::DrawWorld(World& world) {
  Camera* camera = world.ActiveCamera();
  SDL_Color bg = camera ? ToSdl(camera->background) : SDL_Color{0, 0, 0, 255};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  calls_.FillRects(&calls_.area(), 1);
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
  CopyImage(sprite->image.name, {centre.x - w / 2, centre.y - h / 2, w, h}, ToSdl(sprite->color), mirror);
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
      fills_.RoundedRect(r, 0, shape->color);
      break;
    case ShapeRenderer::Shape::RoundedRect:
      fills_.RoundedRect(r, shape->cornerRadius * std::min(ppu.x, ppu.y), shape->color);
      break;
    case ShapeRenderer::Shape::Circle:
      fills_.Ellipse(centre, half, shape->color);
      break;
    case ShapeRenderer::Shape::Polygon: {
      float sx = scale.x * ppu.x, sy = scale.y * ppu.y;
      if (t.right().x < 0) sx = -sx;
      std::vector<Vec2> points;
      points.reserve(shape->points.size());
      for (Vec2 q : shape->points) points.push_back({centre.x + q.x * sx, centre.y - q.y * sy});
      fills_.Polygon(points, shape->color);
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
    if (skeletonVertices_.empty() || !calls_.Keep(Around(x0, y0, x1, y1), false)) continue;
    SDL_Texture* texture = item.IsImage() ? images_.Get(item.image) : nullptr;
    if (item.IsImage() && !texture) continue;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // In software the triangles are drawn by spans from the image in memory, unless SDL copies
    // them as an upright rectangle (then the image is not held twice for nothing).
    const SDL_Surface* pixels =
        software_ && texture && texture != images_.placeholder() &&
                !SpanTriangles::SdlCopiesARectangle(skeletonVertices_.data(), item.indices.data(),
                                                    static_cast<int>(item.indices.size()))
            ? images_.Pixels(item.image)
            : nullptr;
    calls_.Geometry(texture, skeletonVertices_.data(), static_cast<int>(skeletonVertices_.size()), item.indices.data(),
                    static_cast<int>(item.indices.size()), pixels);
  }
}

// Draws a skeleton with its own origin on the object's position. The list is built into
// skeletonList_, a buffer shared with the widget portraits, so it has to be drawn before the next
// one is built.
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
  // A hidden parent hides its whole subtree. Children come after their parent and so lie on top of
  // it, and later siblings lie over earlier ones.
  if (!object->activeInHierarchy() || object->IsDestroyed()) return;
  DrawWidget(object);
  for (const GameObject* child : object->children()) DrawWidgetTree(child);
}

void FrameDrawer::DrawWidget(const GameObject* object) {
  const Rect ref = ScreenRect(object);
  const Rect rect = ReferenceToWindow(fit_, ref);
  const WidgetTint tint = TintOf(object);
  // Components draw in the order they sit on the object (a panel before its text).
  for (const auto& owned : object->components()) {
    if (owned->IsDestroyed()) continue;
    const auto* graphic = dynamic_cast<const Graphic*>(owned.get());
    if (!graphic) continue;
    switch (graphic->Kind()) {
      case GraphicKind::Panel:
        DrawPanel(static_cast<const Panel&>(*graphic), rect, tint);
        break;
      case GraphicKind::Image: {
        const auto& image = static_cast<const Image&>(*graphic);
        Color color = Scaled(image.color, tint.rgb, tint.alpha);
        if (image.image.Empty())
          fills_.RoundedRect(rect, 0, color);
        else
          DrawImage(rect, image.image.name, color, image.preserveAspect, image.cover);
        break;
      }
      case GraphicKind::Text: {
        const auto& text = static_cast<const Text&>(*graphic);
        DrawText(rect, text.text, text.fontSize, text.bold, text.alignment, 0, false, text.color);
        break;
      }
      case GraphicKind::RtlText: {
        const auto& rtl = static_cast<const RtlText&>(*graphic);
        DrawText(rect, rtl.text, rtl.fontSize, rtl.bold, rtl.alignment, rtl.lineSpacing, true, rtl.color);
        break;
      }
      case GraphicKind::Skeleton:
        DrawPortrait(static_cast<const SkeletonGraphic&>(*graphic), rect);
        break;
    }
  }
  if (object->GetComponent<Slider>() || object->GetComponent<Toggle>()) DrawSliderAndToggle(object, rect);
}

void FrameDrawer::DrawPanel(const Panel& panel, const Rect& rect, const WidgetTint& tint) {
  Color color = Scaled(panel.color, tint.rgb, tint.alpha);
  if (!panel.image.Empty()) {
    DrawImage(rect, panel.image.name, color, false);
    return;
  }
  float radius = panel.cornerRadius * fit_.scale;
  float border = panel.borderWidth * fit_.scale;
  if (border <= 0 || panel.border.a <= 0) {
    fills_.RoundedRect(rect, radius, color);
    return;
  }
  const int segments = ArcSegments(radius);
  const Color edge = Scaled(panel.border, tint.rgb, tint.alpha);
  RoundedRectOutline(rect, radius, segments, outline_);
  Rect innerRect{rect.x + border, rect.y + border, rect.w - 2 * border, rect.h - 2 * border};
  if (innerRect.w > 0 && innerRect.h > 0) {
    // The fill reaches halfway under the border so no pixel between them stays empty, and
    // stops there so that a see-through fill does not show a border behind it.
    Rect under{rect.x + border / 2, rect.y + border / 2, rect.w - border, rect.h - border};
    RoundedRectOutline(under, std::max(0.0f, radius - border / 2), segments, inner_);
    fills_.Convex(inner_, color, false);
    RoundedRectOutline(innerRect, std::max(0.0f, radius - border), segments, inner_);
    fills_.Ring(outline_, inner_, edge);
  } else {
    fills_.Convex(outline_, edge);
  }
}

void FrameDrawer::DrawPortrait(const SkeletonGraphic& portrait, const Rect& rect) {
  if (!portrait.IsValid()) return;
  BuildDrawList(portrait.GetSkeleton(), skeletonList_);
  // The skeleton stands on the bottom middle of its rectangle, y up; a turned widget mirrors.
  float flip = portrait.transform().right().x < 0 ? -1.0f : 1.0f;
  float k = portrait.scale * fit_.scale;
  Vec2 base{rect.x + rect.w / 2, rect.y + rect.h};
  DrawSkeletonItems(skeletonList_, portrait.color, [&](Vec2 p) { return Vec2{base.x + p.x * k * flip, base.y - p.y * k}; });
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
  calls_.Copy(block.texture.get(), dst);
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
  CopyImage(name, dst, ToSdl(color), false);
}

void FrameDrawer::CopyImage(const std::string& name, const SDL_FRect& dst, SDL_Color c, bool mirror) {
  if (!images_.IsMissing(name)) {
    // Drawn from copies made once at the drawn size and facing, at whole pixels: the software
    // renderer copies such a texture quickly and scales or mirrors one slowly, and a GPU paints
    // it texel for texel, without filtering, which on a phone's GPU as on Mesa's costs much less
    // than sampling a scaled texture. Both renderers show the same picture.
    SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
    // Off the output: not drawn, so not decoded either.
    if (!calls_.Keep(at, false)) return;
    if (!software_ && Resizing(name, at) && !images_.HasSized(name, at.w, at.h, mirror)) {
      // An image whose drawn size keeps changing (a pointer growing as the player walks) would
      // make and upload a copy every few frames: a GPU scales its texture until it settles.
      DrawScaled(name, dst, c, mirror);
      return;
    }
    bool opaque = false;
    SDL_Rect cover{}, part{};
    // Of a wide layer at the screen's edge only the part the drawn area shows is kept.
    SDL_Rect shown{};
    SDL_IntersectRect(&at, &calls_.area(), &shown);
    shown.x -= at.x;
    shown.y -= at.y;
    if (SDL_Texture* sized = images_.GetSized(name, at.w, at.h, mirror, &opaque, &cover, &shown, &part)) {
      SDL_SetTextureColorMod(sized, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(sized, c.a);
      // Blending an opaque pixel gives the source: an opaque copy at full alpha is a plain copy.
      SDL_SetTextureBlendMode(sized, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      const SDL_Rect dst{at.x + part.x, at.y + part.y, part.w, part.h};
      calls_.Copy(sized, dst, &cover);
      return;
    }
    // Listed only to see what the frame needs: the copy is noted, nothing else is made for it.
    if (images_.collecting()) return;
  }
  DrawScaled(name, dst, c, mirror);
}

bool FrameDrawer::Resizing(const std::string& name, const SDL_Rect& at) {
  auto [it, first] = drawnSizes_.try_emplace(name, DrawnSize{at.w, at.h, 0});
  DrawnSize& s = it->second;
  if (!first && (s.w != at.w || s.h != at.h)) {
    s = {at.w, at.h, frames_};
    return true;
  }
  return s.changed != 0 && frames_ - s.changed < kSettleFrames;
}

void FrameDrawer::DrawScaled(const std::string& name, const SDL_FRect& dst, SDL_Color c, bool mirror) {
  if (!calls_.Keep(Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h), false)) return;
  SDL_Texture* texture = images_.GetForSize(name, dst.w, dst.h);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  calls_.CopyF(texture, dst, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void FrameDrawer::DrawSliderAndToggle(const GameObject* object, const Rect& r) {
  const WidgetTint tint = TintOf(object);
  const Color white = Scaled({1, 1, 1, 1}, tint.rgb, tint.alpha);
  if (const auto* slider = object->GetComponent<Slider>(); slider && !slider->fillRect) {
    float range = slider->maxValue - slider->minValue;
    float t = range != 0 ? Clamp01((slider->value - slider->minValue) / range) : 0;
    float trackH = std::max(4.0f, r.h * 0.3f);
    Rect track{r.x, r.y + (r.h - trackH) / 2, r.w, trackH};
    fills_.RoundedRect(track, trackH / 2, Scaled({0.2f, 0.16f, 0.14f, 0.55f}, tint.rgb, tint.alpha));
    Rect filled{track.x, track.y, track.w * t, track.h};
    if (filled.w > 0) fills_.RoundedRect(filled, trackH / 2, Scaled({1.0f, 0.82f, 0.48f, 1}, tint.rgb, tint.alpha));
    float knob = std::min(r.h * 0.45f, std::max(trackH, r.h * 0.45f));
    fills_.Ellipse({r.x + r.w * t, r.y + r.h / 2}, {knob, knob}, white);
  }
  if (const auto* toggle = object->GetComponent<Toggle>()) {
    float h = std::min(r.h, r.w / 1.8f), w = h * 1.8f;
    Rect pill{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    Color on{0.30f, 0.69f, 0.31f, 1}, off{0.55f, 0.55f, 0.55f, 1};
    fills_.RoundedRect(pill, h / 2, Scaled(toggle->isOn ? on : off, tint.rgb, tint.alpha));
    float knob = h * 0.4f;
    float cx = toggle->isOn ? pill.x + pill.w - h / 2 : pill.x + h / 2;
    fills_.Ellipse({cx, pill.y + h / 2}, {knob, knob}, white);
  }
}

}  // namespace engine::sdl
