#pragma once
// The game's one written style for Persian text (docs/story.md, "Written style"): how words
// are spelled, the ezafe after a silent «ه», the ellipsis, numbers, and how the interface
// addresses the player. The content check runs it over every dialogue line, quest title,
// customer line and interface text, and refuses text that breaks it.

#include <string>
#include <string_view>
#include <vector>

namespace style {

// Dialogue and customer lines are speech (colloquial, anyone may say «شما»); interface text and
// titles speak to the player, who is always «تو».
enum class TextKind { Speech, Interface };

// What is wrong with the text, one sentence each naming the rule and the place («…» quoted);
// empty when it keeps to the style.
std::vector<std::string> Problems(std::string_view text, TextKind kind);

}  // namespace style
