/*
 * Checks that a results file is a heading plus a body of timecoded rows joined by ResultsFileText,
 * under both line-end conventions, and that a hit's timecode turns into whole seconds for a watch
 * address. The fixture passes the suite's line end to both the body and the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captions/hosts.h"
#include "support/worked_examples.h"
#include "word_search/results_file.h"

namespace {

using namespace word_search;

class ResultsFile : public ::testing::TestWithParam<std::string> {
 protected:
  // The line end of this instantiation, "\r\n" or "\n".
  const std::string& L() const { return GetParam(); }

  std::string FileText(const std::string& term, const std::string& vidCode, const std::vector<ResultsRow>& rows) {
    return ResultsFileText(ResultsHeading(term, vidCode), ResultsBody(rows, L()), L());
  }
};

TEST_P(ResultsFile, WorkedExample) {
  const test_support::ResultsExample example;
  std::vector<ResultsRow> rows;
  for (const auto& [timecode, text] : example.rows) rows.push_back({timecode, text});
  EXPECT_EQ(FileText(example.term, example.vidCode, rows), test_support::ResultsExampleFile(L()));
}

TEST_P(ResultsFile, NoRowsStillWritesHeading) {
  // With no rows the file is the heading followed by three line ends.
  EXPECT_EQ(FileText("x", "V", {}), ResultsHeading("x", "V") + L() + L() + L());
}

TEST_P(ResultsFile, BodyMergesBlankPairsAndDropsParagraphMarks) {
  struct Case {
    std::string text, written;
  };
  // Each row is written as "[timecode]", a tab, the text and two line ends. Blanks are merged pair
  // by pair, so 3 blanks give 2, 4 give 2 and 5 give 3. "<p>" is dropped in either case while
  // "</p>" stays.
  const Case cases[] = {
      {"a  b", "a b"},        {"a   b", "a  b"},    {"a    b", "a  b"},   {"a     b", "a   b"},
      {"<p>x<P>y</p>", "xy</p>"}, {"<<p>p>", "<p>"},  // one pass: what a removal joins stays
      {"tab\tinside", "tab\tinside"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultsBody({{"00:00:01.000", c.text}}, L()), "[00:00:01.000]\t" + c.written + L() + L()) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ResultsFile, ::testing::Values(std::string("\r\n"), std::string("\n")),
                         [](const auto& info) { return info.param == "\r\n" ? "CrLf" : "Lf"; });

TEST(ResultsAddress, WholeSecondsOfAHit) {
  struct Case {
    std::string timecode, seconds;
  };
  // The fraction is dropped and "," reads like "."; "01:30" reads as hours and minutes, 3600 + 30
  // × 60 = 5400.
  const Case cases[] = {
      {"00:01:23.450", "83"},  {"00:00:59.990", "59"},  {"01:02:03.500", "3723"},
      {"100:00:00.000", "360000"}, {"00:01:23,450", "83"}, {"01:30", "5400"}, {"", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(timecodeToSecs(c.timecode), c.seconds) << c.timecode;

  const std::string watch = std::string("https://") + hosts::kVideo + "/watch?v=";
  // The id goes in as given, so a "&" in it starts another query field.
  EXPECT_EQ(WatchAddress("abc&list=1"), watch + "abc&list=1");
  EXPECT_EQ(WatchAddressAt("abc", timecodeToSecs("00:01:23.450")), watch + "abc&t=83");
}

}  // namespace
