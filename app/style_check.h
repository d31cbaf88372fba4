#pragma once
// The written style check of the content check: every dialogue line, quest title, customer line
// and interface text held against the game's written style (text/WrittenStyle.h). Each problem
// names the file and the JSON place of the text («dialogues/q01_before.json:
// /dialogueDetails/4/dialogueText: ellipsis: ...»).

#include <vector>

#include "engine/content.h"
#include "engine/world.h"

std::vector<engine::ContentError> CheckWrittenStyle(const engine::Content& content);
