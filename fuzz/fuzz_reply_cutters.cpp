// Feeds arbitrary bytes to both reply cutters and the list building, as a track-list reply, a
// timed-text reply and a pasted address. Aborts when the lists break their counts rule or a
// timecode of a sane number of seconds comes out malformed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "captions/caption_fields.h"
#include "captions/timecode.h"
#include "captions/track_list.h"
#include "captions/writers.h"
#include "toolkit/text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Digits(const std::string& text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// hh[h...]:mm:ss.ff with minutes and seconds below 60.
void CheckPlainTimecode(const std::string& t) {
  const size_t colon = t.find(':');
  Check(colon != std::string::npos && colon >= 2 && Digits(t, 0, colon));
  Check(t.size() == colon + 9 && t[colon + 3] == ':' && t[colon + 6] == '.');
  Check(Digits(t, colon + 1, 2) && Digits(t, colon + 4, 2) && Digits(t, colon + 7, 2));
  Check(t[colon + 1] < '6' && t[colon + 4] < '6');
}

void CutTrackListReply(const std::string& reply) {
  for (const auto& chunk : captions::CutTrackList(captions::MarkTrackList(reply))) {
    if (auto row = captions::ReadTrackRow(chunk)) {
      Check(row->code.find('"') == std::string::npos);
      captions::RemoveDefaultMarker(row->name);
    }
  }
}

void CutCaptionReply(const std::string& body) {
  const auto fields = captions::CaptionFields(captions::CutCaptionDocument(body));
  const auto plain = captions::PlainStartTimecodes(fields);
  const auto subRip = captions::BuildSubRipTimecodes(fields);
  const auto texts = captions::CaptionTexts(fields);

  // Timecodes for every index 0, 3, 6, ... up to L - 1, texts for 2, 5, 8, ... up to L - 1.
  const std::int64_t last = static_cast<std::int64_t>(fields.size()) - 1;
  const std::int64_t timecodes = last >= 1 ? (last - 1) / 3 + 1 : 0;
  const std::int64_t textCount = last >= 3 ? (last - 3) / 3 + 1 : 0;
  Check(static_cast<std::int64_t>(plain.size()) == timecodes);
  Check(subRip.start.size() == plain.size() && subRip.end.size() == plain.size());
  Check(static_cast<std::int64_t>(texts.size()) == textCount);
  Check(texts.size() == plain.size() || texts.size() + 1 == plain.size());

  for (size_t k = 0; k < plain.size(); ++k) {
    const double start = Val(fields[3 * k]);
    if (start < 1e7) {
      CheckPlainTimecode(plain[k]);
      Check(captions::SubRipForm(plain[k]) == subRip.start[k]);
    }
  }
  for (const auto& text : texts) Check(text.find_first_of("\r\n") == std::string::npos);

  const std::string transcript = captions::TranscriptText(plain, texts, true, true);
  Check(transcript.size() >= texts.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CutTrackListReply(input);
  CutCaptionReply(input);
  captions::ReadAddress(input);
  return 0;
}
