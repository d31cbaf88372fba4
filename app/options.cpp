#include "app/options.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

}  // namespace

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
         "  --seed N              seed of the random numbers\n"
         "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
         "                        start the local clock at this moment\n"
         "  --script FILE         play timed input from FILE (see docs/script-format.md)\n"
         "  --screenshot FILE.png save the last frame as PNG\n"
         "  --dump FILE.json      write scene tree, visible texts, animator flags and store at the end\n"
         "  --check-content       check every scene and asset, print the problems, exit 2 if any\n"
         "  --list-components     print every component type, its fields and methods (Markdown)\n"
         "  --scene NAME          start in scene NAME instead of the splash\n"
         "  --dpi N               the screen's density, for sizing touch targets (a phone's: 400)\n"
         "  --fixed-step          in the window, each frame counts 1/fps s and none waits (scripted runs)\n"
         "  --window WIDTHxHEIGHT open the window at this size (a phone's screen, say 2400x1080)\n"
         "  --safe-area L,T,R,B   keep the picture out of these strips along the window's edges\n"
         "                        (pixels; simulates a display cutout)\n"
         "  --help                show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](double& out, bool whole, double min) {
      std::string v;
      if (!value(v)) return false;
      if (!ParseNumber(v, out) || out < min || (whole && out != static_cast<double>(static_cast<uint64_t>(out)))) {
        error = a + ": \"" + v + "\" is not a valid " + (whole ? "whole number" : "number");
        return false;
      }
      return true;
    };
    std::string s;
    double d = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--mix-sound") {
      o.mixSound = true;
    } else if (a == "--dpi") {
      if (!number(d, false, 1)) return std::nullopt;
      o.dpi = d;
    } else if (a == "--fixed-step") {
      o.fixedStep = true;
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
      if (!number(d, true, 0)) return std::nullopt;
      o.frames = static_cast<uint64_t>(d);
    } else if (a == "--seconds") {
      if (!number(d, false, 0)) return std::nullopt;
      o.seconds = d;
    } else if (a == "--fps") {
      if (!number(d, false, 1)) return std::nullopt;
      o.fps = d;
    } else if (a == "--seed") {
      if (!number(d, true, 0)) return std::nullopt;
      if (d > 4294967295.0) {
        error = "--seed: the seed must fit in 32 bits";
        return std::nullopt;
      }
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
    } else if (a == "--window") {
      if (!value(s)) return std::nullopt;
      unsigned w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(s.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 320 || h < 180 ||
          w > 16384 || h > 16384) {
        error = "--window: \"" + s + "\" is not a size WIDTHxHEIGHT of at least 320x180";
        return std::nullopt;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (a == "--safe-area") {
      if (!value(s)) return std::nullopt;
      float* v = o.safeArea;
      char extra = 0;
      if (std::sscanf(s.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &extra) != 4 || v[0] < 0 || v[1] < 0 ||
          v[2] < 0 || v[3] < 0) {
        error = "--safe-area: \"" + s + "\" is not four pixel counts LEFT,TOP,RIGHT,BOTTOM";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}
