#pragma once
// The engine log: one line per message, written to a replaceable sink (stderr by default).
// Error lines are what the game prints when something a player or author should know about
// went wrong; tests swap the sink to read them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // printf-style helpers; the formatted line is passed to Write.
  [[gnu::format(printf, 1, 2)]] static void Infof(const char* format, ...);
  [[gnu::format(printf, 1, 2)]] static void Warningf(const char* format, ...);
  [[gnu::format(printf, 1, 2)]] static void Errorf(const char* format, ...);

  // Replaces the sink and returns the previous one. An empty sink restores stderr.
  static Sink SetSink(Sink sink);
  // Info lines are dropped below this level (errors and warnings always pass).
  static void SetQuiet(bool quiet);
};

// Collects log lines for as long as it lives; restores the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int ErrorCount() const;

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

// Formats like snprintf into a std::string (the toolchain has no <format>).
[[gnu::format(printf, 1, 2)]] std::string StrFormat(const char* format, ...);

}  // namespace engine
