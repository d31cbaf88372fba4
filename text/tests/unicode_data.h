#pragma once
// Unicode's character data, read from UnicodeData.txt and ArabicShaping.txt, as an
// independent description of the letter tables: the presentation forms of a letter come
// from its <isolated>, <final>, <initial> and <medial> compatibility decompositions.

#include <map>
#include <string>
#include <utility>
#include <vector>

class UnicodeData {
 public:
  // Reads both files from a folder; on failure ok is false and error says which file and why.
  explicit UnicodeData(const std::string& folder);

  bool ok = false;
  std::string error;

  // The presentation form whose decomposition is <tag> followed by sequence, or 0 if Unicode
  // has none. tag is "isolated", "final", "initial" or "medial".
  char32_t Form(const std::string& tag, const std::vector<char32_t>& sequence) const;
  char32_t Form(const std::string& tag, char32_t codePoint) const {
    return Form(tag, std::vector<char32_t>{codePoint});
  }

  std::string Name(char32_t codePoint) const;
  std::string Category(char32_t codePoint) const;
  // The joining type (R, L, D, C, U or T). Code points the shaping file does not list are
  // T when their category is Mn, Me or Cf and U otherwise, as that file specifies.
  char JoiningType(char32_t codePoint) const;

 private:
  struct Character {
    std::string name;
    std::string category;
  };
  std::map<char32_t, Character> characters;
  std::map<std::pair<std::string, std::vector<char32_t>>, char32_t> forms;
  std::map<char32_t, char> joiningTypes;
};

// The data of the folder given at build time, read once for all tests.
const UnicodeData& SharedUnicodeData();
