/*
 * Turns styled text into cached textures and sizes. Get builds a lookup key from the text and
 * style and calls Build only on a miss. Build takes a font from Font, lets Layout split the text
 * into measured runs, then renders the runs and merges them into one surface that becomes the
 * texture. Measure takes the same font and layout steps but draws nothing and leaves the block
 * cache alone. The frame counter stamps blocks in Get, and EndFrame and ReleaseUnused compare
 * against it to decide which ones go.
 */
#include "engine/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/log.h"

namespace engine::sdl {

namespace {

bool ReadFile(const Content& content, const std::string& file, std::vector<char>& out) {
  std::string bytes;
  if (!content.Read(file, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return !out.empty();
}

// Adds a white run's coverage onto the block, keeping the stronger alpha where glyphs of
// neighbouring runs overlap (a plain blit would darken the edges of transparent pixels).
void MergeCoverage(SDL_Surface* run, SDL_Surface* block, int x, int y) {
  // Both surfaces must hold 32-bit pixels with alpha in the top byte. Rows are found through the
  // pitch in bytes, since a row may be longer than its pixels, and whatever falls outside the
  // block is skipped.
  for (int sy = 0; sy < run->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= block->h) continue;
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(run->pixels) + sy * run->pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(block->pixels) + dy * block->pitch);
    for (int sx = 0; sx < run->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= block->w) continue;
      Uint32 a = src[sx] >> 24;
      if (a > (dst[dx] >> 24)) dst[dx] = (a << 24) | 0x00FFFFFFu;
    }
  }
}

}  // namespace

size_t TextRenderer::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(k.pixelSize));
  mix(static_cast<size_t>(k.wrapWidth));
  mix(static_cast<size_t>(k.lineSpacingMilli));
  // The two flags combine to 0 to 3, a different number for each pair.
  mix(static_cast<size_t>(k.bold) * 2 + static_cast<size_t>(k.rtl));
  mix(static_cast<size_t>(k.alignment));
  return h;
}

std::unique_ptr<TextRenderer> TextRenderer::Create(SDL_Renderer* renderer, const Content& content,
                                                   std::string& error) {
  std::vector<char> regular, bold;
  for (auto [name, data] : {std::pair{kRegularFontFile, &regular}, std::pair{kBoldFontFile, &bold}}) {
    std::string file = std::string("fonts/") + name;
    if (!ReadFile(content, file, *data)) {
      error = StrFormat("the font file %s is missing or unreadable", content.Where(file).c_str());
      return nullptr;
    }
  }
  auto out = std::make_unique<TextRenderer>(Token{}, renderer, std::move(regular), std::move(bold));
  // Opening one size now tells a broken file apart from a working one before play starts.
  for (bool b : {false, true}) {
    if (!out->Font(b, 32)) {
      error = StrFormat("the font file %s cannot be read as a font: %s",
                        content.Where(std::string("fonts/") + (b ? kBoldFontFile : kRegularFontFile)).c_str(),
                        TTF_GetError());
      return nullptr;
    }
  }
  return out;
}

TextRenderer::TextRenderer(Token, SDL_Renderer* renderer, std::vector<char> regular, std::vector<char> bold)
    : renderer_(renderer), regularData_(std::move(regular)), boldData_(std::move(bold)) {}

TextRenderer::~TextRenderer() {
  // Textures before fonts, fonts before the data they read.
  blocks_.clear();
  fonts_.clear();
}

// The returned pointer is owned by fonts_ and ends when ReleaseUnused or the destructor clears the
// map. A failed open returns null and is not stored, so the next call tries again.
TTF_Font* TextRenderer::Font(bool bold, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  // Size 32 gives key 64 for regular and 65 for bold, so no two fonts share a key.
  int key = pixelSize * 2 + (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const std::vector<char>& data = bold ? boldData_ : regularData_;
  // The stream reads the bytes in place, so the vector must not change while the font is open. The
  // 1 given to TTF_OpenFontRW makes SDL_ttf close the stream, also when opening fails.
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  // SDL_ttf's point size is at 72 dpi, so points are pixels here.
  FontPtr font(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
  if (!font) return nullptr;
  TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  TTF_Font* raw = font.get();
  fonts_.emplace(key, std::move(font));
  return raw;
}

// The returned function holds the raw font pointer, so it must not be called once fonts_ has been
// cleared. Empty text and a failed measurement both count as width 0.
MeasureRun TextRenderer::Measurer(TTF_Font* font) {
  return [font](const std::string& text, bool rtl, const char* script) {
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script);
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
  };
}

std::vector<TextLine> TextRenderer::Layout(std::string_view text, const TextStyle& style) {
  TTF_Font* font = Font(style.bold, style.pixelSize);
  if (!font) return {};
  MeasureRun measure = Measurer(font);
  return style.rtl ? LayoutRtlText(text, style.wrapWidth, measure) : LayoutPlainText(text, measure);
}

TextRenderer::Extent TextRenderer::Measure(std::string_view text, const TextStyle& style) {
  Extent extent;
  TTF_Font* font = Font(style.bold, style.pixelSize);
  if (!font || text.empty()) return extent;
  std::vector<TextLine> lines = Layout(text, style);
  for (const auto& l : lines) extent.width = std::max(extent.width, l.width);
  const int pitch = style.lineSpacing > 0 ? static_cast<int>(std::lround(style.pixelSize * style.lineSpacing))
                                          : TTF_FontLineSkip(font);
  // Only the steps between lines use the pitch: size 48 with spacing 1.5 gives 72, so three lines
  // in a font 60 high take 60 + 2 * 72 = 204 pixels.
  extent.height = TTF_FontHeight(font) + pitch * std::max(0, static_cast<int>(lines.size()) - 1);
  return extent;
}

TextBlock TextRenderer::Build(std::string_view text, const TextStyle& style) {
  ++built_;
  TextBlock block;
  TTF_Font* font = Font(style.bold, style.pixelSize);
  if (!font || text.empty()) return block;
  std::vector<TextLine> lines = Layout(text, style);
  block.lineCount = static_cast<int>(lines.size());
  int widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);
  const int fontHeight = TTF_FontHeight(font);
  const int pitch = style.lineSpacing > 0 ? static_cast<int>(std::lround(style.pixelSize * style.lineSpacing))
                                          : TTF_FontLineSkip(font);
  // The margin leaves room for glyphs that reach past their measured width, which MergeCoverage
  // would otherwise cut off. Size 48 gives 6 a side, so a widest line of 100 makes a block 112
  // wide.
  block.padding = std::max(2, style.pixelSize / 8);
  block.width = widest + 2 * block.padding;
  block.height = fontHeight + pitch * std::max(0, block.lineCount - 1);
  if (widest <= 0 || block.height <= 0) return block;

  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    Log::Errorf("text: cannot make a %dx%d surface: %s", block.width, block.height, SDL_GetError());
    return block;
  }
  // Transparent white, not transparent black: with every pixel white, a scaled texture does not
  // pick up dark edges from its empty parts.
  SDL_FillRect(surface.get(), nullptr, 0x00FFFFFFu);
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    int x = block.padding;
    // With a widest line of 200, a line of 120 moves 80 to the right when right-aligned and 40
    // when centred.
    if (style.alignment == TextAlign::Right) x += widest - line.width;
    if (style.alignment == TextAlign::Center) x += (widest - line.width) / 2;
    const int y = static_cast<int>(i) * pitch;
    for (const TextRun& run : line.runs) {
      // Direction and script are state of the shared font, and measuring left them as the last
      // measured run needed, so they are set again here.
      TTF_SetFontDirection(font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(font, run.script);
      SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, run.text.c_str(), white));
      if (glyphs) {
        // MergeCoverage reads raw 32-bit pixels, so other formats must be converted first.
        if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
          glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (glyphs) MergeCoverage(glyphs.get(), surface.get(), x, y);
      }
      // The position moves on even if the run could not be rendered, so the runs after it keep
      // their places.
      x += run.width;
    }
  }
  block.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!block.texture) {
    Log::Errorf("text: cannot make a texture: %s", SDL_GetError());
    return block;
  }
  SDL_SetTextureBlendMode(block.texture.get(), SDL_BLENDMODE_BLEND);
  return block;
}

const TextBlock& TextRenderer::Get(std::string_view text, const TextStyle& style) {
  probe_.text.assign(text);
  probe_.pixelSize = style.pixelSize;
  // Plain layout ignores the wrap width, so it is zeroed here to let such texts share one block.
  probe_.wrapWidth = style.rtl ? style.wrapWidth : 0;
  // Spacing is compared in thousandths, 1.25 as 1250, which keeps floats out of the key.
  probe_.lineSpacingMilli = static_cast<int>(std::lround(style.lineSpacing * 1000));
  probe_.bold = style.bold;
  probe_.rtl = style.rtl;
  probe_.alignment = style.alignment;
  auto it = blocks_.find(probe_);
  // A block without a texture is stored too, so empty text is not built again each frame. The
  // returned reference holds until EndFrame or ReleaseUnused erases the block.
  if (it == blocks_.end()) it = blocks_.emplace(probe_, Build(text, style)).first;
  it->second.lastUsed = frame_;
  return it->second;
}

size_t TextRenderer::ReleaseUnused() {
  fonts_.clear();
  // Blocks drawn in the last frame were stamped with the frame before EndFrame counted on.
  return std::erase_if(blocks_, [this](const auto& entry) { return entry.second.lastUsed + 1 < frame_; });
}

void TextRenderer::EndFrame() {
  ++frame_;
  // A block last drawn in frame 0 survives frame 120 and goes when the counter reaches 121.
  std::erase_if(blocks_, [this](const auto& entry) { return frame_ - entry.second.lastUsed > kKeepFrames; });
}

}  // namespace engine::sdl
