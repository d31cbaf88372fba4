/*
 * Parses two semicolon-separated Unicode files into maps and answers lookups from them. The
 * constructor reads the character file first and the shaping file second, and stops at the first
 * one that cannot be opened or yields no entries, leaving error set and ok false. Check ok before
 * trusting a lookup, because a failed load still answers with ordinary-looking defaults.
 * JoiningType draws on both files: the shaping entries come first, then the general category.
 */
#include "text/tests/unicode_data.h"

#include <fstream>
#include <sstream>

namespace {

// Empty fields in the middle are kept, so positions stay right: "a;;b" gives three fields. An
// empty field after a final ";" is not produced, so callers check the count before indexing.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ';')) fields.push_back(field);
  return fields;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// std::stoul throws when the text does not start with a hexadecimal number, so a malformed code
// ends the load with an exception rather than through error.
char32_t ParseCode(const std::string& hex) { return static_cast<char32_t>(std::stoul(hex, nullptr, 16)); }

}  // namespace

UnicodeData::UnicodeData(const std::string& folder) {
  const std::string dataPath = folder + "/UnicodeData.txt";
  std::ifstream data(dataPath);
  if (!data) {
    error = "cannot read " + dataPath + " (Debian package unicode-data)";
    return;
  }
  std::string line;
  while (std::getline(data, line)) {
    const std::vector<std::string> fields = SplitFields(line);
    // Field 5, the decomposition, is the highest index read below.
    if (fields.size() < 6) continue;
    const char32_t codePoint = ParseCode(fields[0]);
    characters[codePoint] = {fields[1], fields[2]};

    // A compatibility decomposition such as "<final> 0644 0627".
    const std::string& decomposition = fields[5];
    if (decomposition.empty() || decomposition[0] != '<') continue;
    const auto close = decomposition.find('>');
    // For "<final> 0644 0627" the ">" is at index 6, so the tag is the 5 characters "final" and
    // the rest parses to {0x0644, 0x0627}. Tag and sequence together form the key.
    const std::string tag = decomposition.substr(1, close - 1);
    std::istringstream codes(decomposition.substr(close + 1));
    std::vector<char32_t> sequence;
    std::string hex;
    while (codes >> hex) sequence.push_back(ParseCode(hex));
    forms[{tag, sequence}] = codePoint;
  }
  if (characters.empty()) {
    error = dataPath + " holds no characters";
    return;
  }

  const std::string shapingPath = folder + "/ArabicShaping.txt";
  std::ifstream shaping(shapingPath);
  if (!shaping) {
    error = "cannot read " + shapingPath + " (Debian package unicode-data)";
    return;
  }
  while (std::getline(shaping, line)) {
    // Without a "#", find returns npos and substr keeps the whole line. Lines that hold only a
    // comment become empty and are skipped.
    const std::string content = Trim(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const std::vector<std::string> fields = SplitFields(content);
    if (fields.size() < 3) continue;
    joiningTypes[ParseCode(Trim(fields[0]))] = Trim(fields[2]).at(0);
  }
  if (joiningTypes.empty()) {
    error = shapingPath + " holds no joining types";
    return;
  }
  ok = true;
}

char32_t UnicodeData::Form(const std::string& tag, const std::vector<char32_t>& sequence) const {
  const auto found = forms.find({tag, sequence});
  return found == forms.end() ? 0 : found->second;
}

std::string UnicodeData::Name(char32_t codePoint) const {
  const auto found = characters.find(codePoint);
  return found == characters.end() ? std::string() : found->second.name;
}

std::string UnicodeData::Category(char32_t codePoint) const {
  const auto found = characters.find(codePoint);
  return found == characters.end() ? std::string("Cn") : found->second.category;
}

char UnicodeData::JoiningType(char32_t codePoint) const {
  const auto found = joiningTypes.find(codePoint);
  if (found != joiningTypes.end()) return found->second;
  const std::string category = Category(codePoint);
  return (category == "Mn" || category == "Me" || category == "Cf") ? 'T' : 'U';
}

const UnicodeData& SharedUnicodeData() {
  // Built on the first call and kept until the program ends; a failed load is kept as well and is
  // not retried.
  static const UnicodeData data(KAVEL_UNICODE_DATA_DIR);
  return data;
}
