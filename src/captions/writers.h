#pragma once
// The bytes of the three output forms. Subtitle text lines end with their own LF whatever the
// platform; blank lines are `lineEnd` (the platform's line end unless a caller says otherwise), so
// a file written on Windows has the mix of LF and CR LF the subtitle files have always had.

#include <string>
#include <vector>

#include "toolkit/text.h"

namespace captions {

// The plain-text transcript, one entry per caption text:
//   paragraph (lineByLine false): the text and one blank;
//   line by line: the text and the line end;
//   line by line with timecode: "[" start "]", a tab, the text and the line end.
std::string TranscriptText(const std::vector<std::string>& startTimecodes, const std::vector<std::string>& captionTexts,
                           bool lineByLine, bool withTimecode, const std::string& lineEnd = EndOfLine.Native());

// One cue per start timecode (SubRip form): number, timing line, text line, blank line. A cue
// whose end or text is missing (lists of unequal length) gets an empty one, so the file stays whole.
std::string SubRipText(const std::vector<std::string>& startTimecodes, const std::vector<std::string>& endTimecodes,
                       const std::vector<std::string>& captionTexts, const std::string& lineEnd = EndOfLine.Native());

// The "WEBVTT" header and a blank line, then the cues as SubRipText makes them, their times in
// the WebVTT form.
std::string WebVTTText(const std::vector<std::string>& startTimecodes, const std::vector<std::string>& endTimecodes,
                       const std::vector<std::string>& captionTexts, const std::string& lineEnd = EndOfLine.Native());

}  // namespace captions
