#pragma once
// The content check at start. `kavel --check-content` (and the build, and the tests) run the full
// check: every scene of the list built and every field, reference and asset looked at. An
// ordinary start runs it only when the content (or the program) differs from the last start that
// found it clean: a stamp of what was checked is kept in the data folder. The scene list is
// checked at every start, and a scene that is loaded is checked as it loads, so broken content
// is still named with its file and place.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
}

// Returns the exit code when the program stops here (a check-only run, or problems found), or
// nothing to go on. Problems are printed to standard error, one a line.
std::optional<int> CheckContentAtStart(engine::World& world, bool checkOnly, const std::filesystem::path& dataDir);

// What the stamp of a clean check holds: the content's stamp and the program's (its components
// and fields, and the program file), so a new build checks again.
std::string ContentCheckStamp(const engine::World& world);

// The file in the data folder that keeps the stamp of the last clean check.
inline constexpr const char* kContentCheckFile = "content-checked.txt";
