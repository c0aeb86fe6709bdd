// The text and number functions every cutter and writer is built on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/text.h"

namespace {

using Chunks = std::vector<std::string>;

// Bytes that are not valid UTF-8; each function must carry them through unchanged rather than
// reject them.
const std::string kInvalidUtf8 = "a\xFD\xFF\xC3(b";

TEST(Split, CutsAtEveryOccurrenceOfAWholeSeparator) {
  struct Case {
    std::string text, separator;
    Chunks chunks;
  };
  // Every result holds one more chunk than separators found, so empty text gives one empty chunk.
  // "::::" split on ":::" matches once at the start and leaves ":".
  const Case cases[] = {
      {"a ||| b ||| ", " ||| ", {"a", "b", ""}},
      {"no separator", ":::", {"no separator"}},
      {"", ":", {""}},
      {":", ":", {"", ""}},
      {"::::", ":::", {"", ":"}},  // left to right, no overlap
      {"x v=id v=more", "v=", {"x ", "id ", "more"}},
      {"Ab", "a", {"Ab"}},  // letters compare with regard to case
      {kInvalidUtf8 + ":" + kInvalidUtf8, ":", {kInvalidUtf8, kInvalidUtf8}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.text, c.separator), c.chunks) << c.text;
}

TEST(Replace, FirstOccurrenceOnlyAndAllInOnePass) {
  struct Case {
    std::string text, find, with, first, all;
  };
  // Replace changes only the first match. ReplaceAll resumes after each inserted replacement: with
  // 3 blanks, the first pair becomes one blank and the leftover blank is kept, giving 2. An empty
  // search text leaves the text unchanged.
  const Case cases[] = {
      {"00:00:01.50.", ".", ",", "00:00:01,50.", "00:00:01,50,"},
      {"   ", "  ", " ", "  ", "  "},      // 3 blanks: one pair replaced, the leftover blank kept
      {"    ", "  ", " ", "   ", "  "},     // 4 give 2
      {"     ", "  ", " ", "    ", "   "},  // 5 give 3
      {"\">", "\">", "\">:::", "\">:::", "\">:::"},  // the replacement is never searched again
      {"abc", "x", "y", "abc", "abc"},
      {"abc", "", "y", "abc", "abc"},
      {kInvalidUtf8 + "&amp;#39;", "&amp;#39;", "'", kInvalidUtf8 + "'", kInvalidUtf8 + "'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Replace(c.text, c.find, c.with), c.first) << c.text;
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.with), c.all) << c.text;
  }
}

TEST(ReplaceLineEndings, EveryConventionBecomesTheGivenText) {
  // "\r\n" counts as one ending, while each lone "\r" or "\n" counts as one, so "\n\r\n\r" gives
  // three.
  EXPECT_EQ(ReplaceLineEndings("a\r\nb\nc\rd", " "), "a b c d");
  EXPECT_EQ(ReplaceLineEndings("\n\r\n\r", "|"), "|||");
  EXPECT_EQ(ReplaceLineEndings("end\r\n", " "), "end ");
  EXPECT_EQ(ReplaceLineEndings(kInvalidUtf8, " "), kInvalidUtf8);
}

TEST(Val, ReadsTheNumberATextStartsWith) {
  struct Case {
    std::string text;
    double value;
  };
  // Only a leading number is read, ending at the first character that cannot continue it. "23,450"
  // gives 23, a second "." ends "1.2.3" at 1.2, and text that starts with anything else gives 0.
  const Case cases[] = {
      {"65.25", 65.25},     {"-3.5", -3.5},  {"23,450", 23},   {"0-3.5", 0},  {"abc", 0},
      {"", 0},              {"12abc", 12},   {".5", 0.5},      {"-", 0},      {"1.2.3", 1.2},
      {"<?xml ?>1.5", 0},   {"007", 7},      {"3725.5", 3725.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(Str, PlainDecimalWithAtLeastSevenSignificantDigits) {
  struct Case {
    double number;
    std::string text;
  };
  // The output must read as the intended decimal despite floating-point error, so 3599.996 − 3540
  // gives "59.996" and never shows exponent notation.
  const Case cases[] = {
      {2, "2"},          {0, "0"},           {-3.5, "-3.5"},        {3.75, "3.75"},
      {6000, "6000"},    {1e9, "1000000000"}, {0.00001, "0.00001"}, {3599.996 - 3540, "59.996"},
      {65.25 / 60, "1.0875"}, {360002.5, "360002.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.number), c.text) << c.number;
  EXPECT_EQ(Str(std::int64_t{10}), "10");
}

TEST(Format, ZerosGiveMinimumDigitsAndRounding) {
  struct Case {
    double number;
    std::string pattern, text;
  };
  // Zeros before the point set the minimum integer digits, which never cut a longer number (6000
  // stays "6000"). Zeros after it set the decimals, with rounding: 59.996 becomes "60.00" and
  // 12.344 becomes "12.34".
  const Case cases[] = {
      {5.2, "00.00", "05.20"},   {59.996, "00.00", "60.00"},  {6000, "00", "6000"},  {1, "00", "01"},
      {100, "0", "100"},         {0, "00.00", "00.00"},       {9.999, "00.000", "09.999"},
      {0, "0", "0"},             {12.344, "00.00", "12.34"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.number, c.pattern), c.text) << c.number << " " << c.pattern;
}

}  // namespace
