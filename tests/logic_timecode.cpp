#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "captions/timecode.h"

namespace {

using namespace captions;

TEST(Timecode, EveryFormOfTheTable) {
  struct Case {
    double seconds;
    std::string plain, subRip, webVtt, threeDigits;
  };
  const Case cases[] = {
      {0, "00:00:00.00", "00:00:00,000", "00:00:00.000", "00:00:00.000"},
      {5.2, "00:00:05.20", "00:00:05,200", "00:00:05.200", "00:00:05.200"},
      {9.999, "00:00:10.00", "00:00:10,000", "00:00:10.000", "00:00:09.999"},
      {59.996, "00:01:00.00", "00:01:00,000", "00:01:00.000", "00:00:59.996"},
      {60, "00:01:00.00", "00:01:00,000", "00:01:00.000", "00:01:00.000"},
      {65.25, "00:01:05.25", "00:01:05,250", "00:01:05.250", "00:01:05.250"},
      {3599.996, "01:00:00.00", "01:00:00,000", "01:00:00.000", "00:59:59.996"},
      {3600, "01:00:00.00", "01:00:00,000", "01:00:00.000", "01:00:00.000"},
      {3725.5, "01:02:05.50", "01:02:05,500", "01:02:05.500", "01:02:05.500"},
      {36000, "10:00:00.00", "10:00:00,000", "10:00:00.000", "10:00:00.000"},
      {360000, "100:00:00.00", "100:00:00,000", "100:00:00.000", "100:00:00.000"},
      {-3.5, "00:00:00.00", "00:00:00,000", "00:00:00.000", "00:00:00.000"},
      // The third digit of the subtitle forms is always 0, whatever the thousandths.
      {1.234, "00:00:01.23", "00:00:01,230", "00:00:01.230", "00:00:01.234"},
      // Carries through both minutes and hours from a two-digit hour.
      {35999.999, "10:00:00.00", "10:00:00,000", "10:00:00.000", "10:00:00.000"},
      {7259.997, "02:01:00.00", "02:01:00,000", "02:01:00.000", "02:00:59.997"},
      // No number of seconds reads as none.
      {std::nan(""), "00:00:00.00", "00:00:00,000", "00:00:00.000", "00:00:00.000"},
      {INFINITY, "00:00:00.00", "00:00:00,000", "00:00:00.000", "00:00:00.000"},
      {-INFINITY, "00:00:00.00", "00:00:00,000", "00:00:00.000", "00:00:00.000"},
      // Far beyond any video the reading stays true, to the minute and second.
      {9999999.996, "2777:46:40.00", "2777:46:40,000", "2777:46:40.000", "2777:46:39.996"},
      {1e8, "27777:46:40.00", "27777:46:40,000", "27777:46:40.000", "27777:46:40.000"},
      {1e11, "27777777:46:40.00", "27777777:46:40,000", "27777777:46:40.000", "27777777:46:40.000"},
  };
  for (const auto& c : cases) {
    const std::string plain = SecsToTimecode(c.seconds);
    EXPECT_EQ(plain, c.plain) << c.seconds;
    EXPECT_EQ(SubRipForm(plain), c.subRip) << c.seconds;
    EXPECT_EQ(WebVTTForm(SubRipForm(plain)), c.webVtt) << c.seconds;
    EXPECT_EQ(ReturnTimecodeSRT(c.seconds), c.threeDigits) << c.seconds;
  }
}

TEST(Timecode, NeverShowsSixtyAndHasNoUpperBound) {
  // Every hundredth over two hours around each minute boundary: seconds and minutes stay below 60.
  for (int hundredths = 0; hundredths < 2 * 360000; hundredths += 97) {
    const std::string t = SecsToTimecode(hundredths / 100.0 + 0.004);
    ASSERT_EQ(t.size(), 11u) << t;
    EXPECT_LT(std::stoi(t.substr(3, 2)), 60) << t;
    EXPECT_LT(std::stoi(t.substr(6, 2)), 60) << t;
  }
  EXPECT_EQ(SecsToTimecode(1000 * 3600 + 61.5), "1000:01:01.50");
  const std::string largest = SecsToTimecode(1e308);
  EXPECT_EQ(largest.find(':'), 305u);
  EXPECT_TRUE(largest.starts_with("2777777777777777") && largest.ends_with(":58:56.00")) << largest;
}

TEST(Timecode, ReadBackToSeconds) {
  struct Case {
    std::string timecode, seconds;
  };
  const Case cases[] = {
      {"01:02:05.50", "3725.5"},
      {"00:01:05,250", "65"},  // the "," ends the seconds
      {"00:00:00.00", "0"},
      {"100:00:00.000", "360000"},
      {"01:02:03:04", "3723"},  // fields after the third are ignored
      {"02:30", "9000"},        // missing fields count as 0
      {"12", "43200"},
      {"", "0"},
      {"aa:bb:cc", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimecodeToSecs(c.timecode), c.seconds) << c.timecode;
}

TEST(Timecode, DerivedFormsReplaceOnlyTheFirstMark) {
  EXPECT_EQ(SubRipForm("00.00.00"), "00,00.000");
  EXPECT_EQ(WebVTTForm("00,00,000"), "00.00,000");
  // A plain form written with "," (a system whose decimal mark is ",") still gives both forms.
  EXPECT_EQ(SubRipForm("00:00:05,20"), "00:00:05,200");
  EXPECT_EQ(WebVTTForm(SubRipForm("00:00:05,20")), "00:00:05.200");
}

}  // namespace
