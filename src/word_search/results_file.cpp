/*
 * Builds the texts the results window needs: the video's watch address, the same address opened at
 * a second, the whole seconds of a timecode, and the saved file. ResultsFileText joins the line
 * from ResultsHeading with the rows laid out by ResultsBody. The functions keep no state between
 * calls.
 */
#include "word_search/results_file.h"

#include "captions/hosts.h"
#include "toolkit/text.h"

namespace word_search {

std::string WatchAddress(std::string_view vidCode) {
  return "https://" + std::string(hosts::kVideo) + "/watch?v=" + EscapeForAddress(vidCode);
}

std::string WatchAddressAt(std::string_view vidCode, std::string_view seconds) {
  // The seconds are appended as given and are not escaped, unlike the identifier inside
  // WatchAddress.
  return WatchAddress(vidCode) + "&t=" + std::string(seconds);
}

std::string timecodeToSecs(std::string_view timecode) {
  // With "," as its decimal mark the seconds field reads as whole seconds only.
  const auto fields = Split(Replace(timecode, ".", ","), ":");
  // Fields are read from the left as hours, minutes, seconds, so "01:30" gives 1*3600 + 30*60 =
  // 5400, and a lone "5" gives 18000.
  auto field = [&](size_t i) { return i < fields.size() ? Val(fields[i]) : 0.0; };
  return Str(field(0) * 3600 + field(1) * 60 + field(2));
}

std::string ResultsBody(const std::vector<ResultsRow>& rows, const std::string& lineEnd) {
  const std::string tab = Chr(9);
  std::string body;
  for (const auto& row : rows) {
    body.append("[").append(row.timecode).append("]").append(tab).append(row.text).append(lineEnd).append(lineEnd);
  }
  // Blanks are collapsed before "<p>" is removed, so "a <p> b" ends as "a  b" with two blanks.
  body = ReplaceAll(body, "  ", " ");
  body = ReplaceAll(body, "<p>", "");
  return ReplaceAll(body, "<P>", "");
}

std::string ResultsHeading(std::string_view term, std::string_view vidCode) {
  return "Search results for the term '" + std::string(term) + "' in the video: " + WatchAddress(vidCode);
}

std::string ResultsFileText(const std::string& heading, const std::string& body, const std::string& lineEnd) {
  return heading + lineEnd + lineEnd + body + lineEnd;
}

}  // namespace word_search
