#pragma once
// The bytes of the three output forms. Subtitle text lines end with their own LF whatever the
// platform; blank lines are the stream's line delimiter (the platform's line end), so a file
// written on Windows has the mix of LF and CR LF the subtitle files have always had.

#include <string>
#include <vector>

class TextOutputStream;

namespace captions {

// The plain-text transcript, one entry per caption text:
//   paragraph (lineByLine false): the text and one blank;
//   line by line: the text and the platform line end;
//   line by line with timecode: "[" start "]", a tab, the text and the platform line end.
std::string TranscriptText(const std::vector<std::string>& startTimecodes,
                           const std::vector<std::string>& captionTexts, bool lineByLine, bool withTimecode);

// One cue per start timecode (SubRip form): number, timing line, text line, blank line. A cue
// whose end or text is missing (lists of unequal length) gets an empty one, so the file stays whole.
void WriteSubRip(TextOutputStream& stream, const std::vector<std::string>& startTimecodes,
                 const std::vector<std::string>& endTimecodes, const std::vector<std::string>& captionTexts);

// The "WEBVTT" header and a blank line, then the cues as WriteSubRip writes them, their times in
// the WebVTT form.
void WriteWebVTT(TextOutputStream& stream, const std::vector<std::string>& startTimecodes,
                 const std::vector<std::string>& endTimecodes, const std::vector<std::string>& captionTexts);

}  // namespace captions
