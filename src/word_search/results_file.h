#pragma once
// The results window's addresses and the text of the results file.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/text.h"

namespace word_search {

// "https://<video host>/watch?v=<identifier>"
std::string WatchAddress(std::string_view vidCode);

// The watch address opened at a second: + "&t=" + seconds.
std::string WatchAddressAt(std::string_view vidCode, std::string_view seconds);

// Whole seconds of a hit's timecode, as text: the fraction is cut off, never rounded up
// ("00:01:23.450" gives "83", "00:00:59.990" gives "59"). Missing fields count as 0.
std::string timecodeToSecs(std::string_view timecode);

// One row of the results list: the WebVTT-form start time and the caption text.
struct ResultsRow {
  std::string timecode;
  std::string text;
};

// Every row as "[" timecode "]", a tab, the text and two line ends; then every pair of blanks
// becomes one and "<p>" and "<P>" are removed.
std::string ResultsBody(const std::vector<ResultsRow>& rows, const std::string& lineEnd = EndOfLine.Native());

// "Search results for the term '<term>' in the video: <watch address>"
std::string ResultsHeading(std::string_view term, std::string_view vidCode);

// The results file: the heading, an empty line and the body, each followed by the line end.
std::string ResultsFileText(const std::string& heading, const std::string& body,
                            const std::string& lineEnd = EndOfLine.Native());

}  // namespace word_search
