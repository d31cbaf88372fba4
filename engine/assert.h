#pragma once
// Failure policy. Two kinds:
//  - a broken invariant in engine code is KAVEL_ASSERT: it calls a replaceable handler
//    (by default logs and aborts; tests may install one that throws);
//  - a missing thing in play (a null reference, an absent record) is logged once per call site
//    and skipped with a safe value: KAVEL_FAIL_COND / KAVEL_FAIL_COND_V, in the manner of
//    recoverable-error macros in other engines. Game logic never throws.

#include <string_view>

namespace engine {

using AssertHandler = void (*)(const char* expression, const char* file, int line);
// Installs a handler and returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);
void ReportFailedCondition(const char* expression, const char* file, int line, bool& reported);

}  // namespace engine

#define KAVEL_ASSERT(cond) \
  ((cond) ? static_cast<void>(0) : ::engine::AssertFailed(#cond, __FILE__, __LINE__))

#define KAVEL_FAIL_COND(cond)                                                 \
  do {                                                                        \
    if (cond) {                                                               \
      static bool kavel_reported_ = false;                                    \
      ::engine::ReportFailedCondition(#cond, __FILE__, __LINE__, kavel_reported_); \
      return;                                                                 \
    }                                                                         \
  } while (0)

#define KAVEL_FAIL_COND_V(cond, value)                                        \
  do {                                                                        \
    if (cond) {                                                               \
      static bool kavel_reported_ = false;                                    \
      ::engine::ReportFailedCondition(#cond, __FILE__, __LINE__, kavel_reported_); \
      return value;                                                           \
    }                                                                         \
  } while (0)
