/*
 * Runs the record server's text helpers over fixed inputs and compares exact results: UTF-8
 * validation, forbidden characters, score parsing, reply formatting and string equality. The tests
 * share no state, so they can run alone and in any order. Non-ASCII text is written as byte
 * escapes, because the bytes are what the expectations are about.
 */
#include <gtest/gtest.h>

#include "servers/record/Text.h"

namespace {

TEST(RecordText, Utf8Validation) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"Robin", true},
      {"\xEA\xB9\x80\xEA\xB6\x81\xEC\x88\x98", true},  // 김궁수
      {"\xF0\x9F\x8E\xAF", true},                      // 🎯, four bytes
      {"\xF4\x8F\xBF\xBF", true},                      // U+10FFFF, the last code point
      {"\xFF", false},
      {"\x80", false},              // continuation byte with no lead
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong, three bytes
      {"\xED\xA0\x80", false},      // UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xEA\xB9", false},          // cut short
      {"ok\xEA", false},            // cut short at the very end
      {"\xC3(", false},             // lead followed by a non-continuation
  };
  for (const Case& c : cases) {
    // PrintToString escapes the bytes, so a failing case that is not valid UTF-8 still shows up
    // readably.
    EXPECT_EQ(record::IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
  }
}

TEST(RecordText, ForbiddenCharacters) {
  EXPECT_FALSE(record::HasForbiddenCharacters("Robert'); DROP TABLE x;--"));
  EXPECT_FALSE(record::HasForbiddenCharacters("\xEA\xB9\x80\xEA\xB6\x81\xEC\x88\x98"));
  EXPECT_FALSE(record::HasForbiddenCharacters("\xC2\xA0"));  // no-break space is a character like any other
  // The explicit length 3 keeps the NUL inside the string; a plain literal would end at "a". The
  // last two entries hold U+2592 and U+25A6, the separators FormatRecord and FormatBoard write,
  // which inside a name would split a reply in the wrong place.
  for (const std::string& bad : std::vector<std::string>{"a\nb", std::string("a\0b", 3), "tab\t", "del\x7F", "c1\xC2\x85",
                                "x\xE2\x96\x92y", "x\xE2\x96\xA6y"}) {
    EXPECT_TRUE(record::HasForbiddenCharacters(bad)) << testing::PrintToString(bad);
  }
}

TEST(RecordText, ScoreParsing) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // The whole text must be a number within 32 bits: 2147483647 parses, while one more gives
  // nullopt instead of wrapping round. Leading zeros are accepted, but a plus sign, spaces, a
  // fraction or an exponent are not.
  const Case cases[] = {
      {"0", 0},
      {"120", 120},
      {"007", 7},
      {"-15", -15},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5.0", std::nullopt},
      {"1e3", std::nullopt},
      {"--5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(record::ParseScore(c.text), c.value) << '"' << c.text << '"';
}

TEST(RecordText, RecordLineBytes) {
  // The literal is broken after each separator because a hex escape swallows every hex digit after
  // it: "\x92" directly followed by 12 would read as one oversized escape.
  EXPECT_EQ(record::FormatRecord({.name = "Robin", .wins = 12, .losses = 3, .forcedQuits = 0}),
            "Robin\xE2\x96\x92" "12\xE2\x96\x92" "3\xE2\x96\x92" "0");
}

TEST(RecordText, BoardBytes) {
  const record::Board board{.own = record::BoardEntry{"Dana", 80, 4},
                            .top = {{"Ann", 100, 1}, {"Ben", 90, 2}}};
  EXPECT_EQ(record::FormatBoard(board),
            "Dana\xE2\x96\x92" "80\xE2\x96\x92" "4"
            "\xE2\x96\xA6" "Ann\xE2\x96\x92" "100\xE2\x96\x92" "1"
            "\xE2\x96\xA6" "Ben\xE2\x96\x92" "90\xE2\x96\x92" "2");
  // No own entry and an empty board: the not-on-board row alone, with nothing trailing.
  EXPECT_EQ(record::FormatBoard({}), "0\xE2\x96\x92" "0\xE2\x96\x92" "0");
}

TEST(RecordText, ConstantTimeEqual) {
  EXPECT_TRUE(record::ConstantTimeEqual("s3cret", "s3cret"));
  EXPECT_TRUE(record::ConstantTimeEqual("", ""));
  EXPECT_FALSE(record::ConstantTimeEqual("s3cret", "s3creT"));
  EXPECT_FALSE(record::ConstantTimeEqual("s3cret", "s3cret2"));
  EXPECT_FALSE(record::ConstantTimeEqual("s3cret", ""));
  EXPECT_FALSE(record::ConstantTimeEqual(std::string("a\0", 2), "a"));  // a shorter text is no prefix match
}

}  // namespace
