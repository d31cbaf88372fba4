/*
 * Formats messages and sends them to one replaceable sink, or to stderr when none is set. The
 * formatted variants build their text first and pass it to Write, which applies the quiet flag.
 * LogCapture puts its own sink in place for its lifetime and restores the previous one afterwards.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

// Built on first use, so logging works even while other static objects are being constructed.
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

bool& Quiet() {
  static bool quiet = false;
  return quiet;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

// Measures first, then writes. The first pass uses up its argument list, hence the copy; an empty
// result or a format error gives an empty string.
std::string VFormat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  if (level == LogLevel::Info && Quiet()) return;
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

// A macro because va_start must run in the variadic function itself, with its last named
// parameter.
#define KAVEL_LOG_FORMATTED(level)              \
  va_list args;                                 \
  va_start(args, format);                       \
  std::string text = VFormat(format, args);     \
  va_end(args);                                 \
  Write(level, text)

void Log::Infof(const char* format, ...) { KAVEL_LOG_FORMATTED(LogLevel::Info); }
void Log::Warningf(const char* format, ...) { KAVEL_LOG_FORMATTED(LogLevel::Warning); }
void Log::Errorf(const char* format, ...) { KAVEL_LOG_FORMATTED(LogLevel::Error); }

#undef KAVEL_LOG_FORMATTED

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetQuiet(bool quiet) { Quiet() = quiet; }

LogCapture::LogCapture() {
  // The sink holds this, so the capture must stay at its address. Nested captures must end in
  // reverse order, or a sink would be restored out of turn.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::ErrorCount() const {
  int count = 0;
  for (const auto& line : lines_)
    if (line.level == LogLevel::Error) ++count;
  return count;
}

std::string StrFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  return text;
}

}  // namespace engine
