// Runs the built fa-text program on prepared input and checks what it prints and returns.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

struct Result {
  // Stays -1 for a program that did not exit normally, which no real exit status can equal.
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands the input over in a file, lets the shell redirect both output streams to files, then reads
// these back and deletes all three.
Result RunFaText(const std::string& arguments, const std::string& input) {
  // The process id and test name keep tests that run at the same time apart. Calls within one test
  // share the names, which works because each call finishes before the next.
  const std::string base = testing::TempDir() + "fa_text_" + std::to_string(getpid()) + "_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
  // The temporary stream is destroyed at the end of this statement, so the input is written and
  // closed before the program starts.
  std::ofstream(inPath, std::ios::binary) << input;

  // The paths are quoted but the arguments are not, so the shell splits "--codes fa" into two.
  const std::string command =
      "'" FA_TEXT_PATH "' " + arguments + " < '" + inPath + "' > '" + outPath + "' 2> '" + errPath + "'";
  const int raw = std::system(command.c_str());

  Result result;
  // std::system returns a wait status, from which the exit status has to be extracted.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

TEST(FaText, ConvertsEachLineAndReportsAnInvalidOne) {
  // Line 2 is not UTF-8; the last line has no line end.
  const Result result = RunFaText("display", "\u0628\u0628\n\xFF\xFE\nab 12\n\u0644\u0627");
  // The invalid line leaves no empty line behind, and lam followed by alef comes out as the single
  // ligature U+FEFB.
  EXPECT_EQ(result.out, "\uFE90\uFE91\n12 ba\n\uFEFB\n");
  EXPECT_EQ(result.err, "fa-text: line 2, byte 1: invalid UTF-8\n");
  EXPECT_EQ(result.status, 1);
}

TEST(FaText, PrintsCodePoints) {
  const Result result = RunFaText("--codes fa", "\u0628\u0628 7\n\U0001F600\n");
  // The digit 7 becomes U+0667, and the emoji is listed as one code point although it takes two
  // UTF-16 units.
  EXPECT_EQ(result.out, "U+0020 U+0667 U+FE90 U+FE91\nU+1F600\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(FaText, ModesReshapeAndLines) {
  const struct {
    const char* arguments;
    std::string input;
    std::string out;
  } cases[] = {
      {"reshape", "\u0628\u0628\r\n", "\uFE91\uFE90\n"},
      {"reshape", "\xEF\xBB\xBF\u0628\n", "\uFE8F\n"},
      {"lines", "a$b$c\n$\n", "c\nb\na\n\n\n"},
      {"lines --codes", "\u0628$x\n", "U+0078\nU+0628\n"},
  };
  for (const auto& c : cases) {
    const Result result = RunFaText(c.arguments, c.input);
    EXPECT_EQ(result.out, c.out) << c.arguments;
    EXPECT_EQ(result.status, 0) << c.arguments;
  }
}

TEST(FaText, RejectsBadUsage) {
  // One case for each refusal: no mode, an unknown mode, an unknown option and a second mode.
  for (const char* arguments : {"", "bogus", "--nope display", "display fa"}) {
    const Result result = RunFaText(arguments, "a\n");
    EXPECT_EQ(result.status, 2) << "'" << arguments << "'";
    // Arguments are checked before any input is read, so the waiting "a" must not be converted.
    EXPECT_EQ(result.out, "") << "'" << arguments << "'";
    EXPECT_NE(result.err.find("Try 'fa-text --help'"), std::string::npos) << result.err;
  }
}

TEST(FaText, PrintsHelp) {
  const Result result = RunFaText("--help", "");
  EXPECT_EQ(result.status, 0);
  // rfind with position 0 can match only at the very start, which makes this a prefix check.
  EXPECT_EQ(result.out.rfind("Usage: fa-text", 0), 0u) << result.out;
}

}  // namespace
