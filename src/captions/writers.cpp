/*
 * Turns per-caption timecode and text lists into the transcript, SubRip and WebVTT texts that the
 * save actions write. Both subtitle forms go through Cues, which numbers the cues from 1 and takes
 * a timecode converter: the text unchanged for SubRip, WebVTTForm for WebVTT.
 */
#include "captions/writers.h"

#include <cstdint>

#include "captions/timecode.h"

namespace captions {

namespace {

// When a list is shorter than the starts, the missing index reads as an empty string. A cut-short
// reply, with one timecode more than texts, therefore still gives a last cue, whose text is empty.
const std::string& At(const std::vector<std::string>& list, size_t i) {
  static const std::string kMissing;
  return i < list.size() ? list[i] : kMissing;
}

template <typename TimeForm>
std::string Cues(std::string text, const std::vector<std::string>& startTimecodes,
                 const std::vector<std::string>& endTimecodes, const std::vector<std::string>& captionTexts,
                 const std::string& lineEnd, TimeForm form) {
  // Inside a cue the lines end with EndOfLine.OSX on every platform; only the line that closes
  // each cue uses lineEnd.
  const std::string& lf = EndOfLine.OSX;
  for (size_t i = 0; i < startTimecodes.size(); ++i) {
    text.append(Str(static_cast<std::int64_t>(i + 1))).append(lf);
    text.append(form(startTimecodes[i])).append(" --> ").append(form(At(endTimecodes, i))).append(lf);
    text.append(At(captionTexts, i)).append(lf);
    text.append(lineEnd);
  }
  return text;
}

}  // namespace

std::string TranscriptText(const std::vector<std::string>& startTimecodes, const std::vector<std::string>& captionTexts,
                           bool lineByLine, bool withTimecode, const std::string& lineEnd) {
  std::string text;
  // The texts drive the loop, not the timecodes, so an extra start timecode is dropped. Without
  // lineByLine every text is followed by one blank, whether or not withTimecode is set.
  for (size_t k = 0; k < captionTexts.size(); ++k) {
    if (lineByLine && withTimecode) {
      text.append("[").append(At(startTimecodes, k)).append("]").append(Chr(9)).append(captionTexts[k]).append(lineEnd);
    } else if (lineByLine) {
      text.append(captionTexts[k]).append(lineEnd);
    } else {
      text.append(captionTexts[k]).append(" ");
    }
  }
  return text;
}

std::string SubRipText(const std::vector<std::string>& startTimecodes, const std::vector<std::string>& endTimecodes,
                       const std::vector<std::string>& captionTexts, const std::string& lineEnd) {
  return Cues({}, startTimecodes, endTimecodes, captionTexts, lineEnd,
              [](const std::string& t) -> const std::string& { return t; });
}

std::string WebVTTText(const std::vector<std::string>& startTimecodes, const std::vector<std::string>& endTimecodes,
                       const std::vector<std::string>& captionTexts, const std::string& lineEnd) {
  return Cues("WEBVTT" + EndOfLine.OSX + lineEnd, startTimecodes, endTimecodes, captionTexts, lineEnd,
              [](const std::string& t) { return WebVTTForm(t); });
}

}  // namespace captions
