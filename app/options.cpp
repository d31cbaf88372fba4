/*
 * Turns the command line into an Options value in one pass, and holds the help text. Each flag is
 * matched by name; one that needs a value takes the next argument through the value or number
 * lambda, which also moves the loop past it. The first bad flag or value ends the parse with a
 * message, which main prints above the usage text. Numbers are checked against their range before
 * they are cast to the type of their field. Whether a file can be read or a clock text is a real
 * moment is left to main.
 */
#include "app/options.h"

#include <cstdio>
#include <cstdlib>

#include "engine/number_parse.h"

namespace {

// How far each flag's number may go: beyond these a value is a typing slip, and converting a
// larger one to the type it is kept in would be undefined.
constexpr double kMostFrames = 1e15;       // some 500 000 years at 60 frames a second
// Some 317 years.
constexpr double kMostSeconds = 1e10;
constexpr double kMostFps = 1000;
constexpr double kMostDpi = 10000;
// The messages for --window and --safe-area spell this number out, so they have to change with it.
constexpr double kMostWindowSide = 16384;

// Whole numbers travel in a double too, which is exact up to 2^53, about 9e15; the largest limit
// used is 1e15, so no accepted value is rounded. A whole range needs whole limits, as the casts
// cut off a fraction.
std::optional<double> ParseNumber(std::string_view text, double min, double max, bool whole) {
  if (!whole) return engine::ParseReal(text, min, max);
  auto n = engine::ParseWhole(text, static_cast<int64_t>(min), static_cast<int64_t>(max));
  return n ? std::optional<double>(static_cast<double>(*n)) : std::nullopt;
}

// "WIDTHxHEIGHT" or "L,T,R,B": the parts between the separators, each read as a number.
std::optional<std::vector<double>> NumberList(const std::string& text, char separator, size_t count, double min,
                                              double max, bool whole) {
  std::vector<double> out;
  size_t from = 0;
  for (size_t i = 0; i < count; ++i) {
    // The last part takes the rest of the text. "2400x1080" with count 2 gives "2400" up to the x
    // at 4, then "1080" from 5. Too few separators end in nullopt; a surplus one stays inside the
    // last part, where ParseNumber has to refuse it.
    size_t to = i + 1 < count ? text.find(separator, from) : text.size();
    if (to == std::string::npos) return std::nullopt;
    std::string_view part = std::string_view(text).substr(from, to - from);
    auto v = ParseNumber(part, min, max, whole);
    if (!v) return std::nullopt;
    out.push_back(*v);
    // With a separator at the very end, from equals the text's length, and substr gives an empty
    // part there instead of throwing.
    from = to + 1;
  }
  return out;
}

}  // namespace

// Kept by hand: a flag added to ParseOptions appears in the help only when its lines are added
// here too.
const char* UsageText() {
  return "usage: kavel [options]\n"
         "\n"
         "With no options the game opens its window and plays.\n"
         "\n"
         "  --data-dir DIR        keep the saved game in DIR (default: the player's data folder)\n"
         "  --assets PATH         read the game's content from PATH, a folder or a zip of it\n"
         "                        (default: assets/ beside kavel)\n"
         "  --ca-bundle FILE      trust the certificate authorities in FILE (PEM) for HTTPS\n"
         "                        (default: the system's; the Android package passes its own)\n"
         "  --headless            run without a window or sound device (fixed frame time)\n"
         "  --mix-sound           headless: mix the sound nobody hears, as a device would\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of run time\n"
         "  --fps F               fixed frame time of 1/F seconds (headless default 60)\n"
         "  --seed N              seed of the random numbers (default: a new one each launch, logged)\n"
         "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
         "                        start the local clock at this moment\n"
         "  --script FILE         play timed input from FILE (see docs/script-format.md)\n"
         "  --autoplay            a player made of code plays from the save to the end of the\n"
         "                        story (taps, walk buttons, dialogues, quests, shifts) and quits\n"
         "  --autoplay-ledger FILE  append a line to FILE for every autoplay tap that can earn\n"
         "                        coins (\"serve 10\", \"deliver 20\"), written before the tap\n"
         "  --screenshot FILE.png save the last frame as PNG\n"
         "  --dump FILE.json      write scene tree, visible texts, animator flags and store at the end\n"
         "  --check-content       check every scene and asset, print the problems, exit 2 if any\n"
         "  --list-components     print every component type: fields, methods, scenes using it\n"
         "  --scene NAME          start in scene NAME instead of the splash\n"
         "  --gift-service URL    ask this gift service for the phone's codes (a local one:\n"
         "                        http://127.0.0.1:8080/gifts from tools/gift-service)\n"
         "  --dpi N               the screen's density, for sizing touch targets (a phone's: 400)\n"
         "  --fixed-step          in the window, each frame counts 1/fps s and none waits (scripted runs)\n"
         "  --window WIDTHxHEIGHT open the window at this size (a phone's screen, say 2400x1080)\n"
         "  --safe-area L,T,R,B   keep the picture out of these strips along the window's edges\n"
         "                        (pixels; simulates a display cutout)\n"
         "  --help                show this text\n";
}

// Each return of nullopt comes with error filled in, by the lambdas or by the branch itself. A
// flag given twice keeps its later value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: in "--script --headless" the script's name
    // becomes "--headless". Moving i here lets the loop's own step land on the next flag, while a
    // stays bound to the flag's own text for the messages.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // Writes out only on success; when the value is missing, the message from value stands.
    auto number = [&](double& out, bool whole, double min, double max) {
      std::string v;
      if (!value(v)) return false;
      auto n = ParseNumber(v, min, max, whole);
      if (!n) {
        char range[80];
        // %.15g prints a limit such as 4294967295 in full, where a plain %g would give
        // 4.29497e+09.
        std::snprintf(range, sizeof range, "%.15g to %.15g", min, max);
        error = a + ": \"" + v + "\" is not a " + (whole ? "whole number" : "number") + " from " + range;
        return false;
      }
      out = *n;
      return true;
    };
    std::string s;
    double d = 0;
    if (a == "--help" || a == "-h") {
      // The parse goes on, so a bad flag further along still gives an error instead of the help.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--mix-sound") {
      o.mixSound = true;
    } else if (a == "--dpi") {
      if (!number(d, false, 1, kMostDpi)) return std::nullopt;
      o.dpi = d;
    } else if (a == "--fixed-step") {
      o.fixedStep = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--autoplay-ledger") {
      if (!value(s)) return std::nullopt;
      // Takes effect only together with --autoplay, since main passes it to the player it makes
      // for that flag.
      o.autoplayLedger = s;
    } else if (a == "--check-content") {
      o.checkContent = true;
    } else if (a == "--list-components") {
      o.listComponents = true;
    } else if (a == "--data-dir") {
      if (!value(s)) return std::nullopt;
      o.dataDir = s;
    } else if (a == "--assets") {
      if (!value(s)) return std::nullopt;
      o.assetsDir = s;
    } else if (a == "--ca-bundle") {
      if (!value(s)) return std::nullopt;
      o.caBundle = s;
    } else if (a == "--frames") {
      if (!number(d, true, 0, kMostFrames)) return std::nullopt;
      o.frames = static_cast<uint64_t>(d);
    } else if (a == "--seconds") {
      if (!number(d, false, 0, kMostSeconds)) return std::nullopt;
      o.seconds = d;
    } else if (a == "--fps") {
      // The lower limit of 1 keeps zero out of the frame time 1/F and no frame longer than a
      // second.
      if (!number(d, false, 1, kMostFps)) return std::nullopt;
      o.fps = d;
    } else if (a == "--seed") {
      // The upper limit is the largest uint32_t, so any seed that main logs can be typed back.
      // Seed 0 counts as given, because main tests whether the optional is set and not its value.
      if (!number(d, true, 0, 4294967295.0)) return std::nullopt;
      o.seed = static_cast<uint32_t>(d);
    } else if (a == "--clock") {
      if (!value(o.clock)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(s)) return std::nullopt;
      o.script = s;
    } else if (a == "--screenshot") {
      if (!value(s)) return std::nullopt;
      o.screenshot = s;
    } else if (a == "--dump") {
      if (!value(s)) return std::nullopt;
      o.dump = s;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--gift-service") {
      if (!value(o.giftService)) return std::nullopt;
      if (o.giftService.rfind("http://", 0) != 0 && o.giftService.rfind("https://", 0) != 0) {
        error = a + ": \"" + o.giftService + "\" is not an http:// or https:// address";
        return std::nullopt;
      }
    } else if (a == "--window") {
      if (!value(s)) return std::nullopt;
      // NumberList has one lower limit for both sides, but width and height have different ones,
      // so it is given 0 and the real minimums are tested after it: "319x1080" passes here and is
      // refused below.
      auto size = NumberList(s, 'x', 2, 0, kMostWindowSide, true);
      if (!size || (*size)[0] < 320 || (*size)[1] < 180) {
        error = "--window: \"" + s + "\" is not a size WIDTHxHEIGHT from 320x180 to 16384x16384";
        return std::nullopt;
      }
      o.windowWidth = static_cast<int>((*size)[0]);
      o.windowHeight = static_cast<int>((*size)[1]);
    } else if (a == "--safe-area") {
      if (!value(s)) return std::nullopt;
      // Fractions are accepted here, unlike in --window. The order left, top, right, bottom has to
      // stay, as main copies the four to the platform by index.
      auto strips = NumberList(s, ',', 4, 0, kMostWindowSide, false);
      if (!strips) {
        error = "--safe-area: \"" + s + "\" is not four pixel counts LEFT,TOP,RIGHT,BOTTOM from 0 to 16384";
        return std::nullopt;
      }
      for (size_t k = 0; k < 4; ++k) o.safeArea[k] = static_cast<float>((*strips)[k]);
    } else {
      // Also reached by a bare word and by the form "--fps=30", since a flag and its value must be
      // separate arguments.
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}
