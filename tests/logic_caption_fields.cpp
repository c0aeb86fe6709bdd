/*
 * Tests how a timed-text reply becomes captions: CutCaptionDocument turns the reply into one
 * string of fields, each followed by " ||| ", CaptionFields splits that string, and
 * PlainStartTimecodes, BuildSubRipTimecodes and CaptionTexts read the fields in threes of start,
 * duration and text. Caption and Reply build replies from those three values, so each case spells
 * out only what differs. The same file checks the proposed file name, the caption address, the
 * file-name stem and the connection message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captions/caption_fields.h"
#include "captions/hosts.h"

namespace {

using namespace captions;
using List = std::vector<std::string>;

// This exact spacing, with a blank before "?>", is the form under which the first start is read;
// the declaration test below shows what another form does.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

std::string Caption(const std::string& start, const std::string& duration, const std::string& text) {
  return "<text start=\"" + start + "\" dur=\"" + duration + "\">" + text + "</text>";
}

std::string Reply(const std::string& captions, const std::string& declaration = kDeclaration) {
  return declaration + "<transcript>" + captions + "</transcript>";
}

// Worked numbers: 65.25 + 2.5 gives the SubRip end 00:01:07,750, and the escaped "&amp;#39;"
// decodes to an apostrophe.
const std::string kTwoCaptions =
    Reply(Caption("1.5", "2.25", "Hello there") + Caption("65.25", "2.5", "don&amp;#39;t stop"));

// Runs both stages, as the program does, so each case only has to supply the reply body.
List Fields(const std::string& body) { return CaptionFields(CutCaptionDocument(body)); }

TEST(CaptionFields, TwoCaptionExample) {
  const std::string document = CutCaptionDocument(kTwoCaptions);
  // The last field is followed by " ||| " too, which is why the split below ends in an empty
  // field: two captions give seven fields.
  EXPECT_EQ(document, "1.5 ||| 2.25 ||| Hello there ||| 65.25 ||| 2.5 ||| don't stop ||| ");
  const List fields = CaptionFields(document);
  EXPECT_EQ(fields, (List{"1.5", "2.25", "Hello there", "65.25", "2.5", "don't stop", ""}));
  // Plain timecodes keep two decimals, so 1.5 s becomes 00:00:01.50 and 65.25 s becomes
  // 00:01:05.25.
  EXPECT_EQ(PlainStartTimecodes(fields), (List{"00:00:01.50", "00:01:05.25"}));
  const SubRipTimecodes subRip = BuildSubRipTimecodes(fields);
  EXPECT_EQ(subRip.start, (List{"00:00:01,500", "00:01:05,250"}));
  // Each end is start plus duration: 1.5 + 2.25 = 3.75 and 65.25 + 2.5 = 67.75.
  EXPECT_EQ(subRip.end, (List{"00:00:03,750", "00:01:07,750"}));
  EXPECT_EQ(CaptionTexts(fields), (List{"Hello there", "don't stop"}));
}

TEST(CaptionFields, CaptionTextsDecodeTwoEntitiesAndFlattenLineEnds) {
  struct Case {
    std::string raw, text;
  };
  // Only the doubly escaped quote and apostrophe are decoded. Every line end becomes one blank,
  // and "\r\n" counts as a single line end.
  const Case cases[] = {
      {"say &amp;quot;hi&amp;quot;", "say \"hi\""},
      {"it&amp;#39;s", "it's"},
      {"&amp;amp; &lt;b&gt; &amp;lt;", "&amp;amp; &lt;b&gt; &amp;lt;"},  // no other escape is decoded
      {"a &amp;quot;>b", "a \">b"},  // a decoded quote makes no cut
      {"two\nwords", "two words"},
      {"two\r\nwords", "two words"},
      {"old\rmac", "old mac"},
      {"ends in a line end\n", "ends in a line end "},
      {"x\xFD\xFFy", "x y"},
      {"  kept  as is ", "  kept  as is "},
      {"caf\xC3\xA9 \xFF\xFE", "caf\xC3\xA9 \xFF\xFE"},  // bytes pass through, valid UTF-8 or not
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CaptionTexts(Fields(Reply(Caption("1", "2", c.raw)))), List{c.text}) << c.raw;
  }
}

TEST(CaptionFields, DeclarationInAnotherFormStaysOnTheFirstStart) {
  // Without the blank before "?>", the first start is read as 0, so the caption starts at zero and
  // ends after its duration of 2.25 s.
  const List fields = Fields(Reply(Caption("1.5", "2.25", "Hi"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
  EXPECT_EQ(PlainStartTimecodes(fields), List{"00:00:00.00"});
  const SubRipTimecodes subRip = BuildSubRipTimecodes(fields);
  EXPECT_EQ(subRip.start, List{"00:00:00,000"});
  EXPECT_EQ(subRip.end, List{"00:00:02,250"});
  EXPECT_EQ(CaptionTexts(fields), List{"Hi"});
}

// Timecode and text counts follow how far the field list reaches, not how many captions are whole.
// For example, a reply cut inside a duration yields two timecodes but only one text.
TEST(CaptionFields, CountsFollowTheLastIndex) {
  const std::string first = Caption("1.5", "2.25", "Hello there");
  struct Case {
    std::string label, body;
    size_t timecodes, texts;
  };
  const Case cases[] = {
      {"empty body", "", 0, 0},
      {"no caption", Reply(""), 0, 0},
      {"two whole captions", kTwoCaptions, 2, 2},
      {"cut inside a start", kDeclaration + "<transcript>" + first + "<text start=\"65.2", 1, 1},
      {"cut inside a duration", kDeclaration + "<transcript>" + first + "<text start=\"65.25\" dur=\"2.", 2, 1},
      {"last caption lacks its end", kDeclaration + "<transcript>" + first + "<text start=\"65\" dur=\"2\">don't", 2, 1},
      {"caption text holding \">", Reply(Caption("1", "2", "a \"> b")), 2, 1},
      {"caption text holding the separator", Reply(Caption("1", "2", "a ||| b") + first), 3, 2},
      {"page of another kind", "<html><body class=\"x\">Not here</body></html>", 1, 0},
  };
  for (const auto& c : cases) {
    const List fields = Fields(c.body);
    EXPECT_EQ(PlainStartTimecodes(fields).size(), c.timecodes) << c.label;
    const SubRipTimecodes subRip = BuildSubRipTimecodes(fields);
    EXPECT_EQ(subRip.start.size(), c.timecodes) << c.label;
    EXPECT_EQ(subRip.end.size(), c.timecodes) << c.label;
    EXPECT_EQ(CaptionTexts(fields).size(), c.texts) << c.label;
  }
}

TEST(CaptionFields, LongTrackIsCutWhole) {
  std::string captions;
  const int count = 100000;
  // The starts are k * 2 + 0.5 seconds, so the last one, for k = 99999, is 199998.5 s.
  for (int k = 0; k < count; ++k) captions += Caption(std::to_string(k * 2) + ".5", "1.5", "line " + std::to_string(k));
  const List fields = Fields(Reply(captions));
  // Three fields per caption, plus the trailing empty field.
  ASSERT_EQ(fields.size(), 3u * count + 1);
  const List texts = CaptionTexts(fields);
  const SubRipTimecodes subRip = BuildSubRipTimecodes(fields);
  ASSERT_EQ(texts.size(), size_t{count});
  ASSERT_EQ(subRip.start.size(), size_t{count});
  EXPECT_EQ(texts.back(), "line 99999");
  // 199998.5 s is 55 h (198000 s) + 33 min (1980 s) + 18.5 s; adding the 1.5 s duration gives
  // exactly 200000 s, which is 55:33:20,000.
  EXPECT_EQ(subRip.start.back(), "55:33:18,500");  // 199998.5 s
  EXPECT_EQ(subRip.end.back(), "55:33:20,000");
}

// The language name comes from the service: whatever it holds, the proposal is one name in the
// folder the dialog shows.
TEST(CaptionRequest, TheProposedFileNameIsAName) {
  // Slashes, backslashes, tabs and NUL all become "_". A stem that is empty, "." or ".." falls
  // back to "captions", while "..." is kept.
  const struct {
    std::string stem, name;
  } cases[] = {
      {"English", "English.srt"},
      {"Norsk bokm\xC3\xA5l (Norge)", "Norsk bokm\xC3\xA5l (Norge).srt"},
      {"../../evil", ".._.._evil.srt"},
      {"a\\b", "a_b.srt"},
      {std::string("tab\there\0nul", 12), "tab_here_nul.srt"},
      {"", "captions.srt"},
      {".", "captions.srt"},
      {"..", "captions.srt"},
      {"...", "....srt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProposedFileName(c.stem, ".srt"), c.name) << c.stem;
}

TEST(CaptionRequest, AddressStemAndMessage) {
  // Blanks are dropped from both the video id and the language, and the "&x=1" carried in the id
  // stays in the address.
  EXPECT_EQ(CaptionAddress("ab c&x=1", " en GB"),
            std::string("https://") + hosts::kVideo + "/api/timedtext?&v=abc&x=1&lang=enGB");
  // The stem ends at the first double quote, so the rest of the attribute text is left out of the
  // name.
  EXPECT_EQ(FileNameStem("English\" lang_default=\"true"), "English");
  EXPECT_EQ(FileNameStem("Norsk bokm\xC3\xA5l"), "Norsk bokm\xC3\xA5l");  // blanks and letters kept
  EXPECT_EQ(ConnectionMessage(-1),
            "Error code: -1 - A connection to YouTube was not able to be established. Check your internet "
            "connection and try again.");
  // For codes other than -1, only the common opening of the message is checked.
  EXPECT_EQ(ConnectionMessage(7).substr(0, 15), "Error code: 7 -");
}

}  // namespace
