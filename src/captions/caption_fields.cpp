/*
 * Builds the timed-text request address and the failure messages, then turns the reply into flat
 * fields and per-caption lists. CutCaptionDocument swaps the tags for kSeparator, CaptionFields
 * splits on it, and the list builders step through the fields by threes. Their loops stop at the
 * last index minus one, so the field after the final separator is never taken for a caption.
 */
#include "captions/caption_fields.h"

#include "captions/hosts.h"
#include "captions/timecode.h"
#include "captions/track_list.h"
#include "toolkit/http_socket.h"
#include "toolkit/text.h"

namespace captions {

namespace {

// Index of the last field, signed so that an empty list gives -1.
std::int64_t LastIndex(const std::vector<std::string>& fields) {
  return static_cast<std::int64_t>(fields.size()) - 1;
}

}  // namespace

std::string CaptionAddress(std::string_view vidCode, std::string_view languageCode) {
  // Blanks go first, as they always did; what else cannot stand in an address is then escaped.
  return "https://" + std::string(hosts::kVideo) + "/api/timedtext?&v=" + EscapeForAddress(ReplaceAll(vidCode, " ", "")) +
         "&lang=" + EscapeForAddress(ReplaceAll(languageCode, " ", ""));
}

std::string FileNameStem(std::string_view column0) { return RemoveDefaultMarker(column0); }

std::string ProposedFileName(std::string_view stem, std::string_view extension) {
#ifdef _WIN32
  constexpr std::string_view kRefused = "/\\<>:\"|?*";
#else
  constexpr std::string_view kRefused = "/\\";
#endif
  std::string name(stem);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Only ASCII bytes are replaced: each byte of a multi-byte UTF-8 character is 0x80 or above,
    // so such names keep their letters. For example, on any platform "a/b" with ".srt" gives
    // "a_b.srt".
    if (byte < 0x20 || byte == 0x7f || kRefused.find(c) != std::string_view::npos) c = '_';
  }
  // A name of "." or ".." would stand for the folder itself or its parent, not for a file.
  if (name.empty() || name == "." || name == "..") name = "captions";
  return name + std::string(extension);
}

std::string ConnectionMessage(std::int64_t errorCode) {
  return "Error code: " + Str(errorCode) +
         " - A connection to YouTube was not able to be established. Check your internet connection and try again.";
}

std::string FetchFailureMessage(std::string_view stem, const HTTPSocket& socket) {
  if (socket.LastFailure() == HTTPSocket::Failure::Connection) return ConnectionMessage(socket.ErrorCode());
  return "The \"" + std::string(stem) + "\" captions could not be downloaded: " + socket.FailureReason() + ".";
}

std::string CutCaptionDocument(std::string_view body) {
  // The entities are decoded last so that a decoded quote never makes a cut.
  std::string text = Replace(body, "<transcript>", "");
  text = Replace(text, "</transcript>", "");
  // With the head and tail gone, the element <text start="1.5" dur="2">Hi</text> becomes "1.5 |||
  // 2 ||| Hi ||| ". Every caption then ends with a separator.
  text = ReplaceAll(text, "<text start=\"", "");
  text = ReplaceAll(text, "\" dur=\"", kSeparator);
  text = ReplaceAll(text, "\">", kSeparator);
  text = ReplaceAll(text, "</text>", kSeparator);
  text = Replace(text, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>", "");
  text = ReplaceAll(text, "&amp;#39;", "'");
  return ReplaceAll(text, "&amp;quot;", "\"");
}

std::vector<std::string> CaptionFields(std::string_view document) { return Split(document, kSeparator); }

std::vector<std::string> PlainStartTimecodes(const std::vector<std::string>& fields) {
  std::vector<std::string> start;
  start.reserve(fields.size() / 3 + 1);
  // With two whole captions the fields are "0.5", "1.2", "Hi", "2", "3", "Bye" and one trailing
  // field. That makes L 6, so i takes the values 0 and 3 and the loop stops before 6.
  for (std::int64_t i = 0; i <= LastIndex(fields) - 1; i += 3) start.push_back(SecsToTimecode(Val(fields[i])));
  return start;
}

SubRipTimecodes BuildSubRipTimecodes(const std::vector<std::string>& fields) {
  SubRipTimecodes timecodes;
  timecodes.start.reserve(fields.size() / 3 + 1);
  timecodes.end.reserve(fields.size() / 3 + 1);
  // Because i is at most L - 1, fields[i + 1] is always in range.
  for (std::int64_t i = 0; i <= LastIndex(fields) - 1; i += 3) {
    const double start = Val(fields[i]);
    const double duration = Val(fields[i + 1]);
    const double end = Val(Str(duration + start));
    timecodes.end.push_back(SubRipForm(SecsToTimecode(end)));
    timecodes.start.push_back(SubRipForm(SecsToTimecode(start)));
  }
  return timecodes;
}

std::vector<std::string> CaptionTexts(const std::vector<std::string>& fields) {
  const std::string fdff = ChrB(253) + ChrB(255);
  std::vector<std::string> texts;
  texts.reserve(fields.size() / 3 + 1);
  // A reply cut after "0.5 ||| 1.2" gives L = 1. The timecode loops take i = 0, but this loop,
  // starting at 2, takes nothing.
  for (std::int64_t i = 2; i <= LastIndex(fields) - 1; i += 3) {
    std::string text = ReplaceLineEndings(fields[i], " ");
    text = ReplaceAll(text, fdff, " ");
    text = ReplaceAll(text, "\n", " ");
    texts.push_back(ReplaceAll(text, "\r\n", " "));
  }
  return texts;
}

}  // namespace captions
