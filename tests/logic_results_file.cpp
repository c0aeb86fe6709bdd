#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captions/hosts.h"
#include "support/temp_folder.h"
#include "toolkit/folder_item.h"
#include "toolkit/text.h"
#include "word_search/results_file.h"

namespace {

using namespace word_search;

class ResultsFile : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { SetPlatformLineEndForTesting(GetParam()); }
  void TearDown() override { ResetPlatformLineEndForTesting(); }
  const std::string& L() const { return GetParam(); }

  std::string Saved(const std::string& term, const std::string& vidCode, const std::vector<ResultsRow>& rows) {
    const std::string path = folder_.File("search_results.txt");
    auto stream = FolderItem(path).CreateTextFile();
    EXPECT_TRUE(stream);
    if (!stream) return {};
    WriteResultsFile(*stream, ResultsHeading(term, vidCode), ResultsBody(rows));
    EXPECT_TRUE(stream->Close());
    return test_support::ReadBytes(path);
  }

 private:
  test_support::TempFolder folder_;
};

TEST_P(ResultsFile, WorkedExample) {
  const std::string file = Saved("stop", "V", {{"00:01:23.450", "don't stop"}, {"00:02:05.120", "stop it"}});
  EXPECT_EQ(file, "Search results for the term 'stop' in the video: https://" + std::string(hosts::kVideo) +
                      "/watch?v=V" + L() + L() + "[00:01:23.450]\tdon't stop" + L() + L() +
                      "[00:02:05.120]\tstop it" + L() + L() + L());
}

TEST_P(ResultsFile, NoRowsStillWritesHeading) {
  EXPECT_EQ(Saved("x", "V", {}), ResultsHeading("x", "V") + L() + L() + L());
}

TEST_P(ResultsFile, BodyMergesBlankPairsAndDropsParagraphMarks) {
  struct Case {
    std::string text, written;
  };
  const Case cases[] = {
      {"a  b", "a b"},        {"a   b", "a  b"},    {"a    b", "a  b"},   {"a     b", "a   b"},
      {"<p>x<P>y</p>", "xy</p>"}, {"<<p>p>", "<p>"},  // one pass: what a removal joins stays
      {"tab\tinside", "tab\tinside"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultsBody({{"00:00:01.000", c.text}}), "[00:00:01.000]\t" + c.written + L() + L()) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ResultsFile, ::testing::Values(std::string("\r\n"), std::string("\n")),
                         [](const auto& info) { return info.param == "\r\n" ? "CrLf" : "Lf"; });

TEST(ResultsAddress, WholeSecondsOfAHit) {
  struct Case {
    std::string timecode, seconds;
  };
  const Case cases[] = {
      {"00:01:23.450", "83"},  {"00:00:59.990", "59"},  {"01:02:03.500", "3723"},
      {"100:00:00.000", "360000"}, {"00:01:23,450", "83"}, {"01:30", "5400"}, {"", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(timecodeToSecs(c.timecode), c.seconds) << c.timecode;

  const std::string watch = std::string("https://") + hosts::kVideo + "/watch?v=";
  EXPECT_EQ(WatchAddress("abc&list=1"), watch + "abc&list=1");
  EXPECT_EQ(WatchAddressAt("abc", timecodeToSecs("00:01:23.450")), watch + "abc&t=83");
}

}  // namespace
