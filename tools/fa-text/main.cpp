// fa-text: converts Persian text the way the game does, for content authors.
//
// Reads UTF-8 lines on standard input and prints each one converted on standard output.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "text/Fa.h"
#include "text/PersianChar.h"
#include "text/PersianLines.h"
#include "text/utf.h"

namespace {

constexpr const char* kUsage =
    "Usage: fa-text [--codes] MODE\n"
    "\n"
    "Reads UTF-8 text on standard input and prints every line converted.\n"
    "\n"
    "Modes:\n"
    "  display   shaped and in visual order, as the game's gift window and text lines\n"
    "            show it (PersianChar::DisplayPersianText)\n"
    "  reshape   shaped, still in reading order (PersianChar::reshape)\n"
    "  fa        as scene text widgets show it: shaped, in visual order, with\n"
    "            Arabic-Indic digits (Fa::faConvert)\n"
    "  lines     split at every \"$\" and printed last piece first, one piece per line\n"
    "            (PersianLines::GetLines)\n"
    "\n"
    "Options:\n"
    "  --codes   print code points (U+XXXX separated by spaces) instead of text\n"
    "  --help    print this help and exit\n"
    "\n"
    "A CR before a line end and a byte order mark at the start are dropped. A line\n"
    "that is not valid UTF-8 is reported on standard error with its line number and\n"
    "nothing is printed for it; the other lines are still converted.\n"
    "\n"
    "Exit status: 0 when every line was converted, 1 when some line was not valid UTF-8,\n"
    "2 on a usage error.\n";

enum class Mode { Display, Reshape, Fa, Lines };

struct Options {
  // Display is only a starting value; main refuses to run unless a mode was named.
  Mode mode = Mode::Display;
  bool codes = false;
};

// Returns false for an unknown name and leaves mode as it was.
bool ParseMode(std::string_view name, Mode& mode) {
  if (name == "display") mode = Mode::Display;
  else if (name == "reshape") mode = Mode::Reshape;
  else if (name == "fa") mode = Mode::Fa;
  else if (name == "lines") mode = Mode::Lines;
  else return false;
  return true;
}

// Returns the exit status for main to pass on, so a caller can report and leave in one statement.
int UsageError(const std::string& message) {
  std::cerr << "fa-text: " << message << "\n" << "Try 'fa-text --help'.\n";
  return 2;
}

// Goes by code point, not by UTF-16 unit, so a surrogate pair prints as one entry such as U+1F600.
std::string CodePoints(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // The longest entry, "U+10FFFF", needs 8 characters and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(utf::NextCodePoint(text, i)));
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

void PrintLine(std::u16string_view text, bool codes) {
  std::cout << (codes ? CodePoints(text) : utf::Utf16ToUtf8(text)) << '\n';
}

// Expects one line without its line break; PrintLine adds the break back. Only the lines mode can
// print more than one line for it.
void Convert(const PersianChar& convertor, const Options& options, std::u16string_view line) {
  switch (options.mode) {
    case Mode::Display:
      PrintLine(convertor.DisplayPersianText(line), options.codes);
      return;
    case Mode::Reshape:
      PrintLine(convertor.reshape(line), options.codes);
      return;
    case Mode::Fa:
      PrintLine(Fa::faConvert(line), options.codes);
      return;
    case Mode::Lines: {
      // Every piece ends with a line break, so the text splits into whole lines.
      const std::u16string lines = PersianLines::GetLines(line);
      std::size_t start = 0;
      // For "a$b$c" the text is "c\nb\na\n": breaks are found at 1, 3 and 5, start moves to 2, 4
      // and 6, and the next search finds nothing. An empty piece gives an empty view and so prints
      // as an empty line.
      for (std::size_t end = lines.find(u'\n'); end != std::u16string::npos; end = lines.find(u'\n', start)) {
        PrintLine(std::u16string_view(lines).substr(start, end - start), options.codes);
        start = end + 1;
      }
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool haveMode = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    // Arguments are handled from left to right, so help is printed only if nothing before it was
    // refused.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--codes") {
      options.codes = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to count as an option and is refused further down as an unknown
      // mode.
      return UsageError("unknown option '" + std::string(arg) + "'");
    } else if (haveMode) {
      return UsageError("more than one mode given ('" + std::string(arg) + "')");
    } else if (!ParseMode(arg, options.mode)) {
      return UsageError("unknown mode '" + std::string(arg) + "'");
    } else {
      haveMode = true;
    }
  }
  if (!haveMode) return UsageError("no mode given (display, reshape, fa or lines)");

  // Has to come before the first read from standard input, since changing it after input or output
  // has begun is not reliable.
  std::ios::sync_with_stdio(false);
  const PersianChar convertor;
  int status = 0;
  std::string line;
  std::u16string text;
  // The count goes up for rejected lines too, so the reported number matches the input. A last
  // line without a line break is still read, and its output ends with one.
  for (long number = 1; std::getline(std::cin, line); ++number) {
    // getline removes only the LF, so the CR of a CRLF line end would otherwise be converted as
    // text, and reversed to the front in display order.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Some editors start a UTF-8 file with a byte order mark; it is not part of the text.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    std::size_t errorOffset = 0;
    // The strict decoder clears text first, so one buffer serves for each line and nothing is
    // carried over from the line before.
    if (!utf::Utf8ToUtf16(line, text, &errorOffset)) {
      // Pushes out the lines converted so far, so that the message appears after them when both
      // streams go to the same place.
      std::cout.flush();
      std::cerr << "fa-text: line " << number << ", byte " << errorOffset + 1 << ": invalid UTF-8\n";
      // Nothing sets this back to 0, so one bad line decides the exit status even when later lines
      // convert.
      status = 1;
      continue;
    }
    Convert(convertor, options, text);
  }
  return status;
}
