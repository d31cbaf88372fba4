// The script parser: any bytes as a --script file; a bad line is an error naming it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto steps = engine::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script", error);
  if (!steps && error.rfind("fuzz.script:", 0) != 0) __builtin_trap();  // every refusal names its line
  return 0;
}
