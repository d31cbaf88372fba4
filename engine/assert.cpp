#include "engine/assert.h"

#include <cstdlib>

#include "engine/log.h"

namespace engine {
namespace {

void DefaultHandler(const char* expression, const char* file, int line) {
  Log::Errorf("assertion failed: %s (%s:%d)", expression, file, line);
}

AssertHandler& Handler() {
  static AssertHandler handler = &DefaultHandler;
  return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = Handler();
  Handler() = handler ? handler : &DefaultHandler;
  return previous;
}

void AssertFailed(const char* expression, const char* file, int line) {
  Handler()(expression, file, line);
  // A handler that returns (instead of throwing) still may not continue past a broken invariant.
  std::abort();
}

void ReportFailedCondition(const char* expression, const char* file, int line, bool& reported) {
  if (reported) return;
  reported = true;
  Log::Errorf("skipped: %s (%s:%d)", expression, file, line);
}

}  // namespace engine
