#include "captions/writers.h"

#include <cstdint>

#include "captions/timecode.h"
#include "toolkit/folder_item.h"
#include "toolkit/text.h"

namespace captions {

namespace {

const std::string& At(const std::vector<std::string>& list, size_t i) {
  static const std::string kMissing;
  return i < list.size() ? list[i] : kMissing;
}

template <typename TimeForm>
void WriteCues(TextOutputStream& stream, const std::vector<std::string>& startTimecodes,
               const std::vector<std::string>& endTimecodes, const std::vector<std::string>& captionTexts,
               TimeForm form) {
  const std::string& lf = EndOfLine.OSX;
  for (size_t i = 0; i < startTimecodes.size(); ++i) {
    stream.Write(Str(static_cast<std::int64_t>(i + 1)) + lf);
    stream.Write(form(startTimecodes[i]) + " --> " + form(At(endTimecodes, i)) + lf);
    stream.Write(At(captionTexts, i) + lf);
    stream.WriteLine("");
  }
}

}  // namespace

std::string TranscriptText(const std::vector<std::string>& startTimecodes,
                           const std::vector<std::string>& captionTexts, bool lineByLine, bool withTimecode) {
  const std::string& lineEnd = EndOfLine.Native();
  std::string text;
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

void WriteSubRip(TextOutputStream& stream, const std::vector<std::string>& startTimecodes,
                 const std::vector<std::string>& endTimecodes, const std::vector<std::string>& captionTexts) {
  WriteCues(stream, startTimecodes, endTimecodes, captionTexts, [](const std::string& t) { return t; });
}

void WriteWebVTT(TextOutputStream& stream, const std::vector<std::string>& startTimecodes,
                 const std::vector<std::string>& endTimecodes, const std::vector<std::string>& captionTexts) {
  stream.WriteLine("WEBVTT" + EndOfLine.OSX);
  WriteCues(stream, startTimecodes, endTimecodes, captionTexts, [](const std::string& t) { return WebVTTForm(t); });
}

}  // namespace captions
