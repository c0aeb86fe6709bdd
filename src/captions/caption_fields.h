#pragma once
// One caption track: its address, the cutting of the timed-text reply into start, duration and
// text of every caption, and the per-caption lists the writers and the word search read.
// The reply is cut with literal patterns in a fixed order, never parsed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class HTTPSocket;

namespace captions {

// Joins the fields of a cut reply.
inline constexpr std::string_view kSeparator = " ||| ";

// Seconds without a byte before a caption request gives up.
inline constexpr int kCaptionTimeoutSeconds = 30;

// "https://<video host>/api/timedtext?&v=<identifier>&lang=<code>" with every blank removed and
// what else cannot stand in an address escaped.
std::string CaptionAddress(std::string_view vidCode, std::string_view languageCode);

// The name a track's file is offered under: column 0 of its row without the default marker.
std::string FileNameStem(std::string_view column0);

// The name the save dialog proposes: the stem and the extension, the stem made a plain name. The
// stem comes from the service, so path separators, control characters and, on Windows, the
// characters it refuses in names become "_"; an empty stem, "." or ".." becomes "captions".
std::string ProposedFileName(std::string_view stem, std::string_view extension);

// The message shown when a caption request could not connect; errorCode is the client's.
std::string ConnectionMessage(std::int64_t errorCode);

// The message for a caption request that failed: the connection message when no connection came
// about, else one that names the track by its file-name stem and says what went wrong.
std::string FetchFailureMessage(std::string_view stem, const HTTPSocket& socket);

// The reply with every caption's start, duration and text joined by kSeparator, and the two
// entities the service writes (apostrophe, double quote) decoded after the cut points are set.
std::string CutCaptionDocument(std::string_view body);

// The fields of a cut document: start, duration and text of caption k at 3k, 3k + 1 and 3k + 2,
// then one trailing field.
std::vector<std::string> CaptionFields(std::string_view document);

// Lists built from the fields. With L the last index, the timecode lists get an entry for every
// index 0, 3, 6, ... up to L - 1, the texts for every index 2, 5, 8, ... up to L - 1: a reply of
// N whole captions gives N of each, a cut-short one can give one timecode more than texts.
std::vector<std::string> PlainStartTimecodes(const std::vector<std::string>& fields);

struct SubRipTimecodes {
  std::vector<std::string> start;
  std::vector<std::string> end;
};
// The end is the start plus the duration, read back from its decimal text.
SubRipTimecodes BuildSubRipTimecodes(const std::vector<std::string>& fields);

// Every line end and every FD FF byte pair becomes one blank; blanks are neither trimmed nor merged.
std::vector<std::string> CaptionTexts(const std::vector<std::string>& fields);

}  // namespace captions
