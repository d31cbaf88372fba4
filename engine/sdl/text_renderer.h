#pragma once
// Text drawn with the game's font (Vazirmatn) through SDL_ttf and HarfBuzz. A text block (all
// lines of one widget) is rendered once into a white texture and kept while it is drawn; the
// widget's colour and alpha are applied when drawing, so a fading or recoloured text does not
// rebuild its texture. Blocks unused for a while are dropped.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/text_layout.h"
#include "engine/widgets.h"

namespace engine::sdl {

inline constexpr const char* kRegularFontFile = "Vazirmatn-Regular.ttf";
inline constexpr const char* kBoldFontFile = "Vazirmatn-Bold.ttf";

struct TextStyle {
  int pixelSize = 48;  // the font size in output pixels
  bool bold = false;
  // Right-to-left layout (bidirectional reordering, wrapping to `wrapWidth`) or text drawn left
  // to right exactly as given.
  bool rtl = false;
  TextAlign alignment = TextAlign::Center;
  // Distance between baselines as a multiple of the font size (0: the font's own line height).
  float lineSpacing = 0;
  int wrapWidth = 0;  // pixels; 0 or less keeps each paragraph on one line
};

struct TextBlock {
  TexturePtr texture;  // white text on transparent; null when there is nothing to draw
  int width = 0;       // texture size in pixels
  int height = 0;
  int padding = 0;  // transparent margin left and right of the laid-out lines
  int lineCount = 0;
  uint64_t lastUsed = 0;
};

class TextRenderer {
 public:
  // Reads both font files from the content's fonts/. On failure returns null and sets `error` to
  // a line that names the missing or broken file.
  static std::unique_ptr<TextRenderer> Create(SDL_Renderer* renderer, const Content& content, std::string& error);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The block for a text in a style, built on first use. Never null.
  const TextBlock& Get(std::string_view text, const TextStyle& style);
  // Lines of a text as they would be drawn (for layout checks and tools).
  std::vector<TextLine> Layout(std::string_view text, const TextStyle& style);
  // Width of the widest line and height of all lines as they would be drawn, without the
  // transparent margin (what has to fit inside a widget).
  struct Extent {
    int width = 0, height = 0;
  };
  Extent Measure(std::string_view text, const TextStyle& style);
  // Ends a frame: blocks not drawn for `kKeepFrames` frames are dropped.
  void EndFrame();
  // A low-memory warning: drops the blocks not drawn in the last frame and the open font sizes
  // (both are made again when needed); returns how many blocks went.
  size_t ReleaseUnused();

  static constexpr uint64_t kKeepFrames = 120;

 private:
  struct Token {
    explicit Token() = default;
  };

 public:
  TextRenderer(Token, SDL_Renderer* renderer, std::vector<char> regular, std::vector<char> bold);

  size_t cachedBlocks() const { return blocks_.size(); }
  uint64_t blocksBuilt() const { return built_; }

 private:
  struct Key {
    std::string text;
    int pixelSize, wrapWidth, lineSpacingMilli;
    bool bold, rtl;
    TextAlign alignment;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  TTF_Font* Font(bool bold, int pixelSize);
  MeasureRun Measurer(TTF_Font* font);
  TextBlock Build(std::string_view text, const TextStyle& style);

  SDL_Renderer* renderer_;
  // Font files in memory; the open fonts below read from them, so these are declared first.
  std::vector<char> regularData_, boldData_;
  std::unordered_map<int, FontPtr> fonts_;  // by pixel size * 2 + bold
  std::unordered_map<Key, TextBlock, KeyHash> blocks_;
  Key probe_;  // reused for lookups so that a frame of cached text allocates nothing
  uint64_t frame_ = 0;
  uint64_t built_ = 0;
};

}  // namespace engine::sdl
