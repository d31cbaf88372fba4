#pragma once
// The command line of kavel.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool headless = false;
  bool mixSound = false;  // headless: mix the sound instead of only moving it on
  bool checkContent = false;
  bool autoplay = false;  // the autoplay player plays the game to the end of the story
  std::filesystem::path autoplayLedger;  // --autoplay-ledger: its earning taps, one a line
  bool listComponents = false;
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::filesystem::path caBundle;  // --ca-bundle; empty: the system's certificate authorities
  std::optional<uint64_t> frames;
  std::optional<double> seconds;
  std::optional<double> fps;
  std::optional<uint32_t> seed;
  std::string clock;
  std::filesystem::path script;
  std::filesystem::path screenshot;
  std::filesystem::path dump;
  std::string scene;
  std::string giftService;  // --gift-service: the gift service's address instead of the scene's
  bool fixedStep = false;
  double dpi = 0;  // --dpi; 0: as the display reports
  int windowWidth = 0, windowHeight = 0;      // --window; 0: the default size
  float safeArea[4] = {0, 0, 0, 0};           // --safe-area: left, top, right, bottom pixels
};

// Parses argv; on a bad or unknown flag returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
