// The bytes of every output form, with either line end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captions/writers.h"
#include "support/worked_examples.h"
#include "toolkit/text.h"

namespace {

using namespace captions;
using namespace test_support;
using List = std::vector<std::string>;

// Each test here runs once per line end given to INSTANTIATE_TEST_SUITE_P below, "\r\n" and then
// "\n", and every expected text is built from L() so one table serves both runs.
class Writers : public ::testing::TestWithParam<std::string> {
 protected:
  // The line end under test.
  const std::string& L() const { return GetParam(); }

  // Passes the line end under test as the last argument, so the cue tables need only starts, ends
  // and texts.
  std::string SubRip(const List& start, const List& end, const List& texts) const {
    return SubRipText(start, end, texts, L());
  }
  std::string WebVtt(const List& start, const List& end, const List& texts) const {
    return WebVTTText(start, end, texts, L());
  }

  // The two-caption worked example shared by the tests: its plainStarts feed the transcript, its
  // starts and ends the SubRip and WebVTT files.
  const TwoCaptions example;
};

TEST_P(Writers, TranscriptForms) {
  struct Case {
    bool lineByLine, withTimecode;
    std::string text;
  };
  const Case cases[] = {
      {false, false, TwoCaptionParagraph()},
      {false, true, TwoCaptionParagraph()},  // paragraphs carry no timecode
      {true, false, TwoCaptionLines(L())},
      {true, true, TwoCaptionTimedLines(L())},
  };
  for (const auto& c : cases) {
    // The two flags pick the form; the four cases cover each pair, and a paragraph ignores the
    // timecode flag.
    EXPECT_EQ(TranscriptText(example.plainStarts, example.texts, c.lineByLine, c.withTimecode, L()), c.text)
        << c.lineByLine << c.withTimecode;
  }
  EXPECT_EQ(TranscriptText({}, {}, true, true, L()), "");
  // A single text in paragraph form comes back with one blank added after it, even when it already
  // ends in one: 16 characters in, 17 out.
  EXPECT_EQ(TranscriptText({"00:00:01.50"}, {"ends in a blank "}, false, false, L()), "ends in a blank  ");
  // A start without a text makes no line: the texts bound the transcript.
  EXPECT_EQ(TranscriptText(example.plainStarts, {"only"}, true, false, L()), "only" + L());
}

TEST_P(Writers, SubRipWorkedExample) {
  const std::string file = SubRip(example.starts, example.ends, example.texts);
  EXPECT_EQ(file, TwoCaptionSubRip(L()));
  // The byte checks run only for "\r\n", where the two ends differ: "1\n00:" shows a cue's own
  // lines end in "\n", and the last three bytes "\n\r\n" are the end of the text line followed by
  // the blank line.
  if (L() == "\r\n") {
    EXPECT_EQ(file.size(), 91u);
    EXPECT_EQ(file.substr(0, 5), "1\n00:");
    EXPECT_EQ(file.substr(file.size() - 3), "\n\r\n");
  }
}

TEST_P(Writers, WebVttWorkedExample) {
  const std::string file = WebVtt(example.starts, example.ends, example.texts);
  EXPECT_EQ(file, TwoCaptionWebVTT(L()));
  if (L() == "\r\n") {
    // "WEBVTT\n\r\n" is the header line ended by "\n" and then a blank line in the platform end.
    EXPECT_EQ(file.size(), 100u);
    EXPECT_EQ(file.substr(0, 11), "WEBVTT\n\r\n1\n");
  }
}

TEST_P(Writers, CueEdgeCases) {
  struct Case {
    std::string label;
    List start, end, texts;
    std::string subRip, webVtt;  // the WebVTT file after its header
  };
  const Case cases[] = {
      {"no captions", {}, {}, {}, "", ""},
      {"one caption", {"00:00:00,000"}, {"00:00:02,000"}, {"Hi"},
       "1\n00:00:00,000 --> 00:00:02,000\nHi\n" + L(), "1\n00:00:00.000 --> 00:00:02.000\nHi\n" + L()},
      {"100 hours", {"100:00:00,000"}, {"100:00:01,230"}, {"late"},
       "1\n100:00:00,000 --> 100:00:01,230\nlate\n" + L(), "1\n100:00:00.000 --> 100:00:01.230\nlate\n" + L()},
      {"empty text and an arrow in a text", {"00:00:01,000", "00:00:02,000"}, {"00:00:02,000", "00:00:03,000"},
       {"", "a --> b"},
       "1\n00:00:01,000 --> 00:00:02,000\n\n" + L() + "2\n00:00:02,000 --> 00:00:03,000\na --> b\n" + L(),
       "1\n00:00:01.000 --> 00:00:02.000\n\n" + L() + "2\n00:00:02.000 --> 00:00:03.000\na --> b\n" + L()},
      {"one text fewer than starts", {"00:00:01,000", "00:00:02,000"}, {"00:00:02,000", "00:00:03,000"}, {"first"},
       "1\n00:00:01,000 --> 00:00:02,000\nfirst\n" + L() + "2\n00:00:02,000 --> 00:00:03,000\n\n" + L(),
       "1\n00:00:01.000 --> 00:00:02.000\nfirst\n" + L() + "2\n00:00:02.000 --> 00:00:03.000\n\n" + L()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubRip(c.start, c.end, c.texts), c.subRip) << c.label;
    EXPECT_EQ(WebVtt(c.start, c.end, c.texts), "WEBVTT\n" + L() + c.webVtt) << c.label;
  }
  if (L() == "\r\n") {
    // With no cues the file is only its header: 6 letters, "\n" and "\r\n", 9 bytes.
    EXPECT_EQ(WebVtt({}, {}, {}).size(), 9u);
  }
}

TEST_P(Writers, TenCuesNumberedWithoutGaps) {
  const List start(10, "00:00:01,000"), end(10, "00:00:02,000"), texts(10, "x");
  const std::string file = SubRip(start, end, texts);
  // Splitting at "\n" followed by the line end cuts at each blank line, so each piece is one cue.
  const List cues = Split(file, "\n" + L());
  ASSERT_EQ(cues.size(), 11u);  // ten cues and the empty rest after the last blank line
  for (size_t k = 0; k < 10; ++k) EXPECT_EQ(Split(cues[k], "\n")[0], std::to_string(k + 1));
  EXPECT_EQ(cues[10], "");
  // Only blank lines carry the platform line end.
  if (L() == "\r\n") {
    // Only the ten blank lines hold "\r\n", so ten separators give 11 pieces; a "\r\n" anywhere
    // else would raise the count.
    EXPECT_EQ(Split(file, "\r\n").size(), 11u);
  }
}

// The name generator gives each run a readable suffix, since the raw line ends are not letters
// gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(LineEnds, Writers, ::testing::Values(std::string("\r\n"), std::string("\n")),
                         [](const auto& info) { return info.param == "\r\n" ? "CrLf" : "Lf"; });

}  // namespace
