#pragma once
// Content held in memory, file by file: what a fuzz target feeds the loaders instead of a folder
// on disk. Reads go through the same limits as the game's own content.

#include <map>
#include <string>

#include "engine/content.h"

class MemoryContent final : public engine::Content {
 public:
  MemoryContent() : Content("fuzz") {}
  std::map<std::string, std::string> files;

  bool Exists(const std::string& path) const override { return files.count(path) > 0; }
  using Content::Read;
  bool Read(const std::string& path, std::string& out, std::string* why) const override {
    auto it = files.find(path);
    if (it == files.end()) {
      if (why) *why = "missing";
      return false;
    }
    if (it->second.size() > engine::kMostFileBytes) {
      if (why) *why = "too large";
      return false;
    }
    out = it->second;
    return true;
  }
  std::string Where(const std::string& path) const override { return "fuzz:" + path; }
  bool IsArchive() const override { return false; }
  std::string Stamp() const override { return "memory"; }
};
