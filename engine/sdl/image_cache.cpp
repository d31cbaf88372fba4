#include "engine/sdl/image_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/image_header.h"
#include "engine/log.h"

namespace engine::sdl {

namespace {

// 8x8 cells, magenta and black, scaled without smoothing so the squares stay sharp.
TexturePtr MakePlaceholder(SDL_Renderer* renderer) {
  constexpr int kCells = 8;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kCells, kCells, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return nullptr;
  for (int y = 0; y < kCells; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kCells; ++x) row[x] = ((x + y) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
  }
  TexturePtr t(SDL_CreateTextureFromSurface(renderer, s.get()));
  if (t) {
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  }
  return t;
}

std::string FileOf(const std::string& name) { return "images/" + name + ".png"; }

// Width and height from a PNG's header, within the size an image may have.
bool PngHeaderSize(const std::string& bytes, int& width, int& height) {
  PngHeader header;
  std::string problem;
  if (!ReadPngHeader(bytes, header, problem)) return false;
  width = static_cast<int>(header.width);
  height = static_cast<int>(header.height);
  return true;
}

size_t PixelBytes(SDL_Texture* t) {
  int w = 0, h = 0;
  if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

}  // namespace

// After each row, heights holds the run of opaque pixels ending at that row, and the stack finds
// the best rectangle with its bottom there. With heights 2, 1, 2 at row 1, column 1 closes column
// 0 as 1 wide and 2 high; the end closes column 2 the same way, then column 1 as 3 wide and 1
// high, giving {0, 1, 3, 1}.
SDL_Rect LargestOpaqueRect(const SDL_Surface& surface) {
  const int w = surface.w, h = surface.h;
  SDL_Rect best{0, 0, 0, 0};
  if (w <= 0 || h <= 0) return best;
  std::vector<int> heights(static_cast<size_t>(w) + 1, 0);  // the last stays 0: it empties the stack
  std::vector<int> stack;
  stack.reserve(static_cast<size_t>(w) + 1);
  int64_t bestArea = 0;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < w; ++x) heights[static_cast<size_t>(x)] = (row[x] >> 24) == 0xFF ? heights[static_cast<size_t>(x)] + 1 : 0;
    // Each column's height reaches left and right until a lower column: the stack holds the
    // columns still rising.
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      const int hx = heights[static_cast<size_t>(x)];
      // Equal heights are popped too, so the stack stays strictly rising. The earlier of two equal
      // columns is closed too narrow, but the later one reaches back over it and gets the full
      // width.
      while (!stack.empty() && heights[static_cast<size_t>(stack.back())] >= hx) {
        const int top = heights[static_cast<size_t>(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const int64_t area = static_cast<int64_t>(top) * (x - left);
        if (area > bestArea) {
          bestArea = area;
          best = {left, y - top + 1, x - left, top};
        }
      }
      stack.push_back(x);
    }
  }
  return best;
}

ImageCache::ImageCache(SDL_Renderer* renderer, std::shared_ptr<const Content> content)
    : renderer_(renderer), content_(std::move(content)), placeholder_(MakePlaceholder(renderer)) {}

ArgbImage ToArgb8888(SurfacePtr loaded) {
  if (!loaded) return {};
  const Uint32 format = loaded->format->format;
  if (format == SDL_PIXELFORMAT_ARGB8888) return {nullptr, std::move(loaded)};
  if (format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(loaded.get())) {
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32, loaded->pitch,
                                                       SDL_PIXELFORMAT_ARGB8888));
    if (view) {
      for (int y = 0; y < loaded->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(loaded->pixels) + y * loaded->pitch);
        for (int x = 0; x < loaded->w; ++x) {
          const Uint32 v = row[x];
          row[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
        }
      }
      return {std::move(loaded), std::move(view)};
    }
  }
  return {nullptr, SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0))};
}

ArgbImage ImageCache::Decode(const std::string& name) {
  if (IsMissing(name)) return {};
  const std::string file = FileOf(name);
  std::string bytes, why;
  ArgbImage argb;
  PngHeader header;
  if (!content_->Read(file, bytes, &why)) {
    SDL_SetError("the file is missing or unreadable (%s)", why.c_str());
  } else if (!ReadPngHeader(bytes, header, why)) {
    // Refused from its header, before any pixel memory is taken for it.
    SDL_SetError("%s", why.c_str());
  } else {
    ++decodes_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    argb = ToArgb8888(SurfacePtr(rw ? IMG_Load_RW(rw, 1) : nullptr));
  }
  if (!argb.surface) {
    Log::Errorf("image \"%s\" cannot be drawn (%s): %s", name.c_str(), content_->Where(file).c_str(), SDL_GetError());
    missing_.insert(name);
    return {};
  }
  sizes_[name] = {argb.surface->w, argb.surface->h};
  return argb;
}

SDL_Surface* ImageCache::Source(const std::string& name) {
  auto it = sources_.find(name);
  if (it == sources_.end()) {
    if (collecting_) {
      if (!IsMissing(name) && std::find(wanted_.begin(), wanted_.end(), name) == wanted_.end()) wanted_.push_back(name);
      return nullptr;
    }
    ArgbImage decoded = Decode(name);
    if (!decoded.surface) return nullptr;
    it = sources_.emplace(name, Decoded{std::move(decoded), frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.surface();
}

SDL_Texture* ImageCache::Get(const std::string& name) {
  if (IsMissing(name)) return placeholder_.get();
  auto it = textures_.find(name);
  if (it == textures_.end()) {
    SDL_Surface* s = Source(name);
    if (!s && collecting_) return nullptr;
    if (!s) return placeholder_.get();
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, s));
    if (!t) {
      Log::Errorf("image \"%s\" cannot be drawn (%s): %s", name.c_str(), content_->Where(FileOf(name)).c_str(),
                  SDL_GetError());
      missing_.insert(name);
      return placeholder_.get();
    }
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    it = textures_.emplace(name, Held{std::move(t), frame_, false, s->w, s->h, {}}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture.get();
}

// A 1000x800 image drawn at 200x150 allows 500x400 and then 250x200, but 125x100 would be too
// small, so k ends at 4. A failure on the way falls back to Get.
SDL_Texture* ImageCache::GetForSize(const std::string& name, float drawnWidth, float drawnHeight) {
  int w = 0, h = 0;
  if (IsMissing(name) || !Size(name, w, h)) return Get(name);
  // Raising the drawn size to at least 1 makes the loop end: with a drawn size of 0, the integer
  // division would reach 0 and still pass the test.
  int k = 1;
  while (w / (2 * k) >= std::max(drawnWidth, 1.0f) && h / (2 * k) >= std::max(drawnHeight, 1.0f)) k *= 2;
  if (k == 1) return Get(name);
  const std::string key = name + "|/" + std::to_string(k);
  if (auto it = sized_.find(key); it != sized_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  SDL_Surface* src = Source(name);
  if (!src) return Get(name);
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, w / k, h / k, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  if (!scaled || SDL_SoftStretchLinear(src, nullptr, scaled.get(), nullptr) != 0) return Get(name);
  TexturePtr t(SDL_CreateTextureFromSurface(renderer_, scaled.get()));
  if (!t) return Get(name);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_Texture* raw = t.get();
  sized_[key] = Held{std::move(t), frame_, false, w / k, h / k, {}};
  return raw;
}

// Sizes stay in sizes_ after the pixels are gone, so later calls need no file. A header can parse
// although the pixels are broken; the name then turns missing at the first decode.
bool ImageCache::Size(const std::string& name, int& width, int& height) {
  if (IsMissing(name)) return false;
  auto it = sizes_.find(name);
  if (it == sizes_.end()) {
    std::string bytes;
    int w = 0, h = 0;
    if (content_->Read(FileOf(name), bytes) && PngHeaderSize(bytes, w, h)) {
      it = sizes_.emplace(name, std::pair{w, h}).first;
    } else {
      // Not a PNG header we know: decoding tells (and logs a broken file).
      if (!Source(name)) return false;
      it = sizes_.find(name);
    }
  }
  width = it->second.first;
  height = it->second.second;
  return true;
}

namespace {

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

std::string PartKey(const std::string& whole, const SDL_Rect& r) {
  return whole + "@" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
         std::to_string(r.h);
}

// What of a copy of `width` x `height` to keep when `visible` of it shows: the whole, unless the
// visible part with its margin is at most half of it.
SDL_Rect PartToKeep(int width, int height, const SDL_Rect* visible, int margin) {
  const SDL_Rect whole{0, 0, width, height};
  if (!visible) return whole;
  SDL_Rect shown{};
  if (!SDL_IntersectRect(visible, &whole, &shown)) return whole;
  const SDL_Rect around{shown.x - margin, shown.y - margin, shown.w + 2 * margin, shown.h + 2 * margin};
  SDL_Rect part{};
  SDL_IntersectRect(&around, &whole, &part);
  const int64_t kept = static_cast<int64_t>(part.w) * part.h, all = static_cast<int64_t>(width) * height;
  return 2 * kept <= all ? part : whole;
}

}  // namespace

bool ImageCache::HasSized(const std::string& name, int width, int height, bool mirrored) const {
  const std::string whole = name + "|" + std::to_string(width) + "x" + std::to_string(height) + (mirrored ? "|m" : "");
  if (sized_.count(whole) != 0) return true;
  auto parts = parts_.find(whole);
  return parts != parts_.end() && std::any_of(parts->second.begin(), parts->second.end(), [&](const SDL_Rect& r) {
           return sized_.count(PartKey(whole, r)) != 0;
         });
}

ImageCache::Held* ImageCache::FindOrPlanSized(const std::string& name, int width, int height, bool mirrored,
                                              const SDL_Rect* visible, SizedJob& job) {
  const std::string whole = name + "|" + std::to_string(width) + "x" + std::to_string(height) + (mirrored ? "|m" : "");
  const SDL_Rect wanted = visible ? *visible : SDL_Rect{0, 0, width, height};
  if (auto it = sized_.find(whole); it != sized_.end()) return &it->second;
  // Parts of this copy held now (one for each place it shows at, such as a layer's two ends);
  // a part that went with the rest of the unused copies is forgotten here.
  auto partsIt = parts_.find(whole);
  std::vector<SDL_Rect> none;
  std::vector<SDL_Rect>& held = partsIt != parts_.end() ? partsIt->second : none;
  std::erase_if(held, [&](const SDL_Rect& r) { return sized_.count(PartKey(whole, r)) == 0; });
  for (const SDL_Rect& r : held)
    if (Contains(r, wanted)) return &sized_.at(PartKey(whole, r));
  job = SizedJob{};
  job.name = name;
  job.whole = whole;
  job.width = width;
  job.height = height;
  job.mirrored = mirrored;
  job.kept = PartToKeep(width, height, visible, kPartMargin);
  if (collecting_) return nullptr;  // planned again when it is made
  // A new part: what it overlaps of the parts held (the same layer, moved) goes into it, so that
  // two places that show the copy do not keep cutting it in turn.
  SDL_Rect& kept = job.kept;
  for (bool grew = true; grew && (kept.w != width || kept.h != height);) {
    grew = false;
    for (auto r = held.begin(); r != held.end();) {
      if (!SDL_HasIntersection(&*r, &kept)) {
        ++r;
        continue;
      }
      SDL_Rect both{};
      SDL_UnionRect(&kept, &*r, &both);
      Retire(PartKey(whole, *r));
      r = held.erase(r);
      kept = PartToKeep(width, height, &both, 0);
      grew = true;
    }
  }
  if (kept.w == width && kept.h == height) {
    // Made whole: the parts held go.
    for (const SDL_Rect& r : held) Retire(PartKey(whole, r));
    parts_.erase(whole);
  }
  return nullptr;
}

bool ImageCache::StartSized(SizedJob& job) {
  job.source = Source(job.name);
  if (!job.source) return false;
  // The copy is made straight in the texture's own pixels (a software texture is a surface), with
  // no second surface of its size.
  job.texture.reset(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, job.kept.w, job.kept.h));
  if (!job.texture || SDL_LockTexture(job.texture.get(), nullptr, &job.pixels, &job.pitch) != 0) {
    job.texture.reset();
    return false;
  }
  // Copies are made from the source as it is, pixel for pixel.
  SDL_SetSurfaceBlendMode(job.source, SDL_BLENDMODE_NONE);
  return true;
}

void ImageCache::MakeSized(SizedJob& job) {
  const int width = job.width, height = job.height;
  const SDL_Rect& kept = job.kept;
  const bool cutting = kept.w != width || kept.h != height;
  SurfacePtr copy(
      SDL_CreateRGBSurfaceWithFormatFrom(job.pixels, kept.w, kept.h, 32, job.pitch, SDL_PIXELFORMAT_ARGB8888));
  // A part is cut from the copy made whole, so that its pixels are the whole copy's.
  SurfacePtr full(cutting ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr);
  SDL_Surface* scaled = cutting ? full.get() : copy.get();
  if (!copy || !scaled || SDL_SoftStretchLinear(job.source, nullptr, scaled, nullptr) != 0) return;
  if (job.mirrored) {
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(scaled->pixels) + y * scaled->pitch);
      std::reverse(row, row + width);
    }
  }
  if (cutting) {
    for (int y = 0; y < kept.h; ++y)
      std::memcpy(static_cast<Uint8*>(copy->pixels) + y * copy->pitch,
                  static_cast<const Uint8*>(scaled->pixels) + (kept.y + y) * scaled->pitch + kept.x * 4,
                  static_cast<size_t>(kept.w) * 4);
    full.reset();
  }
  bool solid = true;
  for (int y = 0; y < kept.h && solid; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(copy->pixels) + y * copy->pitch);
    for (int x = 0; x < kept.w && solid; ++x) solid = (row[x] >> 24) == 0xFF;
  }
  job.solid = solid;
  job.cover = solid ? SDL_Rect{0, 0, kept.w, kept.h} : LargestOpaqueRect(*copy);
  job.made = true;
}

ImageCache::Held* ImageCache::FinishSized(SizedJob& job) {
  SDL_UnlockTexture(job.texture.get());
  if (!job.made) return nullptr;
  SDL_SetTextureBlendMode(job.texture.get(), SDL_BLENDMODE_BLEND);
  const bool cutting = job.kept.w != job.width || job.kept.h != job.height;
  if (cutting) parts_[job.whole].push_back(job.kept);
  Held& held = sized_[cutting ? PartKey(job.whole, job.kept) : job.whole];
  held = Held{std::move(job.texture), frame_, job.solid, job.kept.w, job.kept.h, job.cover, job.kept};
  return &held;
}

SDL_Texture* ImageCache::GetSized(const std::string& name, int width, int height, bool mirrored, bool* opaque,
                                  SDL_Rect* cover, const SDL_Rect* visible, SDL_Rect* part) {
  if (opaque) *opaque = false;
  if (cover) *cover = {0, 0, 0, 0};
  if (part) *part = {0, 0, width, height};
  if (width <= 0 || height <= 0) return nullptr;
  SizedJob job;
  Held* held = FindOrPlanSized(name, width, height, mirrored, visible, job);
  if (!held && collecting_) {
    // Noted, with its source, and made with the others when collecting ends.
    Source(name);
    const SDL_Rect wanted = visible ? *visible : SDL_Rect{0, 0, width, height};
    auto same = [&](const SizedWant& w) {
      return w.name == name && w.width == width && w.height == height && w.mirrored == mirrored &&
             SDL_RectEquals(&w.visible, &wanted);
    };
    if (!IsMissing(name) && std::none_of(wantedSized_.begin(), wantedSized_.end(), same))
      wantedSized_.push_back({name, width, height, mirrored, wanted});
    return nullptr;
  }
  if (!held) {
    if (!StartSized(job)) return nullptr;
    MakeSized(job);
    held = FinishSized(job);
    if (!held) return nullptr;
  }
  held->lastUsed = frame_;
  if (opaque) *opaque = held->opaque;
  if (cover) *cover = held->cover;
  if (part) *part = held->part;
  return held->texture.get();
}

void ImageCache::DecodeCollected() {
  collecting_ = false;
  struct Job {
    std::string name, bytes;
    ArgbImage decoded;
  };
  std::vector<Job> jobs;
  for (const std::string& name : wanted_) {
    if (sources_.count(name) || IsMissing(name)) continue;
    Job job{name, {}, {}};
    PngHeader header;
    std::string why;
    // The content is read here, on this thread: an archive's reader is not shared across threads.
    // What its header refuses is left to the ordinary path, which names it.
    if (!content_->Read(FileOf(name), job.bytes) || !ReadPngHeader(job.bytes, header, why)) continue;
    jobs.push_back(std::move(job));
  }
  wanted_.clear();
  if (jobs.empty()) return;
  auto decode = [](Job& job) {
    SDL_RWops* rw = SDL_RWFromConstMem(job.bytes.data(), static_cast<int>(job.bytes.size()));
    job.decoded = ToArgb8888(SurfacePtr(rw ? IMG_Load_RW(rw, 1) : nullptr));
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  for (Job& job : jobs) decode(job);
#else
  // The decoder's set-up is not safe to race: it is done here before the threads start.
  IMG_Init(IMG_INIT_PNG);
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) decode(jobs[i]);
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < std::min(threads, jobs.size()); ++t) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();
#endif
  for (Job& job : jobs) {
    if (!job.decoded.surface) continue;
    ++decodes_;
    sizes_[job.name] = {job.decoded.surface->w, job.decoded.surface->h};
    sources_.emplace(job.name, Decoded{std::move(job.decoded), frame_});
  }
  MakeWantedSized();
}

void ImageCache::MakeWantedSized() {
  // The drawn-size copies the frame needs, made on threads too (scaling, mirroring and finding
  // the opaque part of a copy touch only its own pixels and read its source); their textures are
  // made and locked here, on this thread, as the renderer is not shared. A second part of the
  // same copy is left to the frame, which makes it as usual.
  std::vector<SizedJob> jobs;
  std::unordered_set<std::string> planned;
  for (const SizedWant& want : wantedSized_) {
    SizedJob job;
    if (FindOrPlanSized(want.name, want.width, want.height, want.mirrored, &want.visible, job)) continue;
    if (!planned.insert(job.whole).second || !StartSized(job)) continue;
    jobs.push_back(std::move(job));
  }
  wantedSized_.clear();
  if (jobs.empty()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  for (SizedJob& job : jobs) MakeSized(job);
#else
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) MakeSized(jobs[i]);
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < std::min(threads, jobs.size()); ++t) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();
#endif
  for (SizedJob& job : jobs) FinishSized(job);
}

void ImageCache::Retire(const std::string& key) {
  auto it = sized_.find(key);
  if (it == sized_.end()) return;
  retired_.push_back(std::move(it->second.texture));
  sized_.erase(it);
}

void ImageCache::EndFrame() {
  ++frame_;
  retired_.clear();
  // A source is only needed while copies are made from it: a sprite whose drawn size keeps
  // changing keeps it, one drawn at one size lets go of it soon.
  std::erase_if(sources_, [this](const auto& e) { return frame_ - e.second.lastUsed > kSourceFrames; });
  // Sizes change only when the window does or a sprite is resized; an image left undrawn for a
  // few seconds is not coming back soon, and is decoded again if it does.
  if (frame_ % 60 != 0) return;
  auto old = [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; };
  std::erase_if(sized_, old);
  std::erase_if(textures_, old);
  ForgetPartsGone();
}

void ImageCache::ForgetPartsGone() {
  for (auto it = parts_.begin(); it != parts_.end();) {
    std::erase_if(it->second, [&](const SDL_Rect& r) { return sized_.count(PartKey(it->first, r)) == 0; });
    it = it->second.empty() ? parts_.erase(it) : std::next(it);
  }
}

size_t ImageCache::ReleaseUnused() {
  // Drawn in the last frame: stamped with the frame number before EndFrame counted on. Missing
  // images stay known as missing, so they are not logged again.
  auto unused = [this](const auto& e) { return e.second.lastUsed + 1 < frame_; };
  size_t gone = std::erase_if(textures_, unused);
  gone += std::erase_if(sized_, unused);
  ForgetPartsGone();
  retired_.clear();
  sources_.clear();
  return gone;
}

bool ImageCache::Holds(const std::string& name) const {
  if (textures_.count(name) || sources_.count(name)) return true;
  // The bar keeps "cat" from matching the keys of "cat2", and both kinds of sized key have it
  // right after the name.
  const std::string prefix = name + "|";
  return std::any_of(sized_.begin(), sized_.end(), [&](const auto& e) { return e.first.rfind(prefix, 0) == 0; });
}

size_t ImageCache::bytesHeld() const {
  size_t bytes = 0;
  for (const auto& [key, held] : textures_) bytes += PixelBytes(held.texture.get());
  for (const auto& [key, held] : sized_) bytes += PixelBytes(held.texture.get());
  for (const auto& [key, source] : sources_)
    bytes += static_cast<size_t>(source.surface()->h) * static_cast<size_t>(source.surface()->pitch);
  return bytes;
}

}  // namespace engine::sdl
