/*
 * Checks how the text of a gift answer is read, with no world or server. ParseGifts gives no list
 * unless the text opens with "done"; after that it keeps the gifts read before a fault.
 * ReadGiftAnswer reads the same format but also says whether the answer was whole, which decides
 * if its gifts may be used. ShownReason and ClassifyError turn reasons and failures into what can
 * be displayed. Lists have slots that exist even when empty, so the tests look at isFull before
 * they trust an entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gifts/GiftProtocol.h"

using Pellor::ClassifyError;
using Pellor::GiftError;
using Pellor::ParseGifts;

TEST(GiftAnswer, DoneOpensTheListInAnyCaseAndBlocksFillIt) {
  EXPECT_FALSE(ParseGifts(""));
  EXPECT_FALSE(ParseGifts("error\n-1\n5\n---\n"));
  // Leading spaces, case and words after "done" do not matter. With no block behind it the list is
  // there, but its first slot is not full.
  for (const char* done : {"done", "Done", "  DONE  ", "done and more"}) {
    auto gifts = ParseGifts(done);
    ASSERT_TRUE(gifts) << done;
    EXPECT_FALSE((*gifts)[0].isFull);
  }
  // A block is category, item, reason lines, then a line starting with "---". Carriage returns and
  // the spaces around 500 are trimmed, and the two reason lines are joined by a newline.
  auto one = ParseGifts("done\r\n-1\r\n 500 \r\nfor the new year\r\nfrom the studio\r\n--- end\r\n");
  ASSERT_TRUE(one);
  EXPECT_TRUE((*one)[0].isFull);
  EXPECT_EQ((*one)[0].CategoryID, -1);
  EXPECT_EQ((*one)[0].ItemID, 500);
  EXPECT_EQ((*one)[0].Reason, "for the new year\nfrom the studio");
  EXPECT_FALSE((*one)[1].isFull);
}

TEST(GiftAnswer, ReasonsKeepInnerEmptyLinesAndDropLeadingOnes) {
  struct Case {
    const char* body;
    // The last row has no reason line at all: the block still counts as a gift, with an empty
    // reason.
    const char* reason;
  } cases[] = {
      {"done\n703\n1\nfirst\n\nthird\n---\n", "first\n\nthird"},
      {"done\n703\n1\n\nsecond\n---\n", "second"},
      {"done\n703\n1\n---\n", ""},
  };
  for (const auto& c : cases) {
    auto gifts = ParseGifts(c.body);
    ASSERT_TRUE(gifts && (*gifts)[0].isFull) << c.body;
    EXPECT_EQ((*gifts)[0].Reason, c.reason);
  }
}

TEST(GiftAnswer, AtMostTenGiftsAndABrokenBlockEndsTheList) {
  std::string twelve = "done\n";
  // Items run from 1 to 12, so slot i must hold i + 1: the first ten are kept in the order sent.
  for (int i = 0; i < 12; ++i) twelve += "-1\n" + std::to_string(i + 1) + "\nwhy\n---\n";
  auto gifts = ParseGifts(twelve);
  ASSERT_TRUE(gifts);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ((*gifts)[i].ItemID, static_cast<int>(i + 1));
  // The first block is whole and stays in slot 0; "seven" fails as an item number, so slot 1 stays
  // empty.
  auto cut = ParseGifts("done\n-1\n5\n---\n702\nseven\n---\n");
  ASSERT_TRUE(cut);
  EXPECT_TRUE((*cut)[0].isFull);
  EXPECT_FALSE((*cut)[1].isFull) << "a number that is not a number ends the list";
  auto open = ParseGifts("done\n-1\n5\nno end line\n");
  ASSERT_TRUE(open);
  EXPECT_FALSE((*open)[0].isFull) << "a block without its --- line is not a gift";
}

// For category -1 the item is an amount from 0 to 100000, both ends included.
TEST(GiftAnswer, CoinGiftsBelowZeroOrAboveTheLimitAreRefusedAndTheOthersKept) {
  struct Case {
    const char* item;
    bool kept;
  } cases[] = {
      {"-2147483648", false}, {"-1", false}, {"0", true}, {"500", true},
      {"100000", true},       {"100001", false}, {"2147483647", false},
  };
  for (const auto& c : cases) {
    // The 702 block behind the coins shows where the next gift lands: with 500 it takes slot 1,
    // with 100001 it moves up to slot 0 and slot 1 stays empty.
    auto gifts = ParseGifts(std::string("done\n-1\n") + c.item + "\nwhy\n---\n702\n1\nnext\n---\n");
    ASSERT_TRUE(gifts) << c.item;
    const auto& first = (*gifts)[0];
    EXPECT_EQ(first.CategoryID, c.kept ? -1 : 702) << c.item;
    EXPECT_EQ((*gifts)[1].isFull, c.kept) << c.item << ": a refused gift leaves no gap";
  }
  // Only coins are bounded: another category's item is not a number of coins.
  auto apprentice = ParseGifts("done\n703\n-7\nwhy\n---\n");
  ASSERT_TRUE(apprentice);
  EXPECT_TRUE((*apprentice)[0].isFull);
}

TEST(GiftAnswer, ReasonsThatAreNotUtf8AreRepaired) {
  // 0xFF is never valid in UTF-8, and 0xD8 needs a continuation byte but a space follows; each
  // becomes one replacement character.
  auto gifts = ParseGifts("done\n-1\n5\nbad \xff\xd8 end\n---\n");
  ASSERT_TRUE(gifts && (*gifts)[0].isFull);
  EXPECT_EQ((*gifts)[0].Reason, "bad \uFFFD\uFFFD end");
}

// The limit counts characters, not bytes: "ب" takes two bytes and the emoji four. The ellipsis is
// part of the limit, so one character too many leaves kMaxShownReason - 1 of them and "…".
TEST(GiftReason, ALongReasonIsCutWithAnEllipsis) {
  using Pellor::kMaxShownReason;
  using Pellor::ShownReason;
  auto repeat = [](const std::string& unit, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += unit;
    return s;
  };
  struct Case {
    std::string reason, shown;
  } cases[] = {
      {"هدیهٔ سال نو", "هدیهٔ سال نو"},
      {repeat("ب", kMaxShownReason), repeat("ب", kMaxShownReason)},
      {repeat("ب", kMaxShownReason + 1), repeat("ب", kMaxShownReason - 1) + "…"},
      {repeat("x", 200000), repeat("x", kMaxShownReason - 1) + "…"},
      {repeat("😀", kMaxShownReason + 5), repeat("😀", kMaxShownReason - 1) + "…"},  // never half a letter
  };
  for (const auto& c : cases) EXPECT_EQ(ShownReason(c.reason), c.shown) << c.reason.size();
}

// Some texts fit two kinds, and the network's fault wins: "RESOLVE failed: Not Found" is
// NoInternet despite "Not Found", and so is "Failed to connect" when it ends in "Network is
// unreachable".
TEST(GiftAnswer, ErrorTextsChooseTheirMessage) {
  struct Case {
    const char* text;
    GiftError kind;
  } cases[] = {
      {"Could not resolve host: gifts.example", GiftError::NoInternet},
      {"RESOLVE failed: Not Found", GiftError::NoInternet},
      {"Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server", GiftError::ServerNotAvailable},
      {"HTTP/1.1 404 Not Found", GiftError::ServerNotAvailable},
      {"NotFound", GiftError::ServerNotAvailable},
      {"Operation timed out after 30000 milliseconds", GiftError::ServerNotAvailable},
      {"Connection timed out after 10001 milliseconds", GiftError::ServerNotAvailable},
      {"Failed to connect to 127.0.0.1 port 1 after 0 ms: Connection refused", GiftError::ServerNotAvailable},
      {"HTTP/1.1 503 Service Unavailable", GiftError::ServerNotAvailable},
      {"HTTP status 500", GiftError::ServerNotAvailable},
      {"Failed to connect to 10.0.0.1 port 80 after 2 ms: Network is unreachable", GiftError::NoInternet},
      {"Failed to connect to 10.0.0.1 port 80 after 2 ms: No route to host", GiftError::NoInternet},
      {"Could not resolve proxy: proxy.example", GiftError::NoInternet},
      {"the answer is larger than 1048576 bytes", GiftError::General},
      {"SSL certificate problem: unable to get local issuer certificate", GiftError::General},
      // The game's own part is missing, not the service: neither the network's fault nor the server's.
      {"the network library libcurl.so.4 cannot be loaded: libcurl.so.4: cannot open shared object file: No such "
       "file or directory",
       GiftError::General},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyError(c.text), c.kind) << c.text;
}

TEST(GiftAnswer, OnlyAWholeGiftAnswerIsOneAndUnknownCategoriesAreSkipped) {
  using Pellor::AnswerKind;
  using Pellor::ReadGiftAnswer;
  // An unknown category such as 0 or 701 is skipped without making the answer Broken. The row with
  // "seven" is Broken yet still lists the -1 gift before it, so a caller must look at kind before
  // using gifts.
  struct Case {
    const char* body;
    AnswerKind kind;
    std::vector<int> categories;  // of the gifts kept
  } cases[] = {
      {"done\n-1\n5\nwhy\n---\n\n\n", AnswerKind::Gifts, {-1}},
      {"done\n", AnswerKind::Gifts, {}},
      {"", AnswerKind::NotAGiftAnswer, {}},
      {"<!doctype html><title>Wi-Fi</title>", AnswerKind::NotAGiftAnswer, {}},
      {"done\n-1\n5\nno end line\n", AnswerKind::Broken, {}},
      {"done\n-1\n", AnswerKind::Broken, {}},
      {"done\nsix\n5\n---\n", AnswerKind::Broken, {}},
      {"done\n-1\n5\n---\n702\nseven\n---\n", AnswerKind::Broken, {-1}},
      {"done\n0\n5\n---\n701\n1\n---\n702\n1\n---\n703\n1\n---\n", AnswerKind::Gifts, {702, 703}},
  };
  for (const auto& c : cases) {
    auto answer = ReadGiftAnswer(c.body);
    EXPECT_EQ(answer.kind, c.kind) << c.body;
    // The fault text is filled for Broken alone; NotAGiftAnswer leaves it empty.
    EXPECT_EQ(answer.fault.empty(), c.kind != AnswerKind::Broken) << c.body;
    std::vector<int> kept;
    for (const auto& g : answer.gifts)
      if (g.isFull) kept.push_back(g.CategoryID);
    EXPECT_EQ(kept, c.categories) << c.body;
  }
}
