// Drives what else takes outside bytes: the timecode functions on raw numbers, the three writers'
// bytes from a caption reply, the word search with any pattern, and the address reading. The
// first byte picks the area; each area aborts when a rule its header promises is broken.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "captions/caption_fields.h"
#include "captions/timecode.h"
#include "captions/track_list.h"
#include "captions/writers.h"
#include "checks.h"
#include "toolkit/regex.h"
#include "toolkit/text.h"
#include "word_search/caption_search.h"

namespace {

// hh[h...]:mm:ss.<fraction digits> with minutes and seconds below 60, and never a sign.
void CheckForm(const std::string& t, size_t fractionDigits) {
  const auto fields = Split(t, ":");
  Check(fields.size() == 3 && fields[0].size() >= 2 && Digits(fields[0]));
  Check(fields[1].size() == 2 && Digits(fields[1]) && fields[1][0] < '6');
  const std::string& seconds = fields[2];
  Check(seconds.size() == 3 + fractionDigits && seconds[2] == '.');
  Check(Digits(seconds.substr(0, 2)) && Digits(seconds.substr(3)) && seconds[0] < '6');
}

void CheckTimecodes(double seconds) {
  const std::string plain = captions::SecsToTimecode(seconds);
  const std::string threeDigits = captions::ReturnTimecodeSRT(seconds);
  CheckForm(plain, 2);
  CheckForm(threeDigits, 3);
  if (!(seconds > 0) || std::isinf(seconds)) {
    Check(plain == "00:00:00.00" && threeDigits == "00:00:00.000");
  } else if (seconds < 1e300) {  // beyond, the reading back can overflow
    // Read back, both forms give the seconds to half a hundredth, give or take the seven
    // significant digits the number texts keep on the way out and back in.
    const double tolerance = 0.005 + seconds * 2e-6;
    Check(std::fabs(Val(captions::TimecodeToSecs(plain)) - seconds) <= tolerance);
    Check(std::fabs(Val(captions::TimecodeToSecs(threeDigits)) - seconds) <= tolerance);
  }
  const std::string subRip = captions::SubRipForm(plain);
  Check(subRip.size() == plain.size() + 1 && subRip.find('.') == std::string::npos);
  Check(captions::WebVTTForm(subRip) == plain + "0");
}

// Every 8 bytes as a double, as they are (NaN, infinities, denormals and all), and the whole
// text as a reply's number and as a timecode.
void Timecodes(std::string_view bytes) {
  for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    double seconds;
    std::memcpy(&seconds, bytes.data() + at, sizeof seconds);
    CheckTimecodes(seconds);
  }
  CheckTimecodes(Val(bytes));
  Check(PlainNumber(captions::TimecodeToSecs(bytes)));
}

size_t Count(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

void DropLast(std::vector<std::string>& list, size_t count) { list.resize(list.size() - std::min(count, list.size())); }

// The options byte, then a timed-text reply. Ends and texts can be cut shorter than the starts.
void Writers(std::string_view bytes) {
  if (bytes.empty()) return;
  const auto options = static_cast<std::uint8_t>(bytes[0]);
  const auto fields = captions::CaptionFields(captions::CutCaptionDocument(bytes.substr(1)));
  auto timecodes = captions::BuildSubRipTimecodes(fields);
  const std::vector<std::string>& starts = timecodes.start;
  std::vector<std::string>& ends = timecodes.end;
  auto texts = captions::CaptionTexts(fields);
  DropLast(ends, options & 3);
  DropLast(texts, (options >> 2) & 3);
  const std::string delimiter = options & 16 ? "\r\n" : "\n";
  const size_t cues = starts.size();

  const std::string subRip = captions::SubRipText(starts, ends, texts, delimiter);
  // Caption texts hold no line ends, so every cue is four lines whatever the lists lack.
  Check(Count(subRip, "\n") == 4 * cues);
  if (delimiter == "\r\n") Check(Count(subRip, "\r\n") == cues);
  Check(cues == 0 ? subRip.empty() : subRip.starts_with("1\n" + starts[0] + " --> "));

  std::vector<std::string> webVttStarts, webVttEnds;
  for (const auto& t : starts) webVttStarts.push_back(captions::WebVTTForm(t));
  for (const auto& t : ends) webVttEnds.push_back(captions::WebVTTForm(t));
  const std::string webVtt = captions::WebVTTText(starts, ends, texts, delimiter);
  const std::string sameCues = captions::SubRipText(webVttStarts, webVttEnds, texts, delimiter);
  Check(webVtt == "WEBVTT\n" + delimiter + sameCues);

  const bool lineByLine = options & 32, withTimecode = options & 64;
  const std::string transcript = captions::TranscriptText(starts, texts, lineByLine, withTimecode, delimiter);
  size_t textBytes = 0;
  for (const auto& text : texts) textBytes += text.size();
  if (!lineByLine) {
    Check(transcript.size() == textBytes + texts.size());
  } else {
    Check(Count(transcript, delimiter) == texts.size());
    if (withTimecode && !texts.empty()) Check(transcript.starts_with("[" + starts[0] + "]\t"));
  }
}

// The first run of letters and digits in a text: a word that, used as the pattern, must find it.
std::string WordIn(const std::string& text) {
  auto isWordByte = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  size_t from = 0;
  while (from < text.size() && !isWordByte(text[from])) ++from;
  size_t to = from;
  while (to < text.size() && isWordByte(text[to])) ++to;
  return text.substr(from, to - from);
}

// The mode byte, then lines: the pattern and the caption texts. In word mode the pattern line is
// replaced by a word of the caption the mode byte picks.
void Search(std::string_view bytes) {
  if (bytes.empty()) return;
  const auto mode = static_cast<std::uint8_t>(bytes[0]);
  std::vector<std::string> texts = Split(bytes.substr(1), "\n");
  std::string term = texts.front();
  texts.erase(texts.begin());
  std::vector<std::string> starts;
  // A reply cut short leaves one start more than texts.
  for (size_t i = 0; i < texts.size() + (mode & 1); ++i) starts.push_back(captions::SubRipForm(captions::SecsToTimecode(1.5 * i)));
  const bool wordMode = (mode & 2) && !texts.empty();
  const size_t wordIn = wordMode ? (mode >> 2) % texts.size() : 0;
  if (wordMode) term = WordIn(texts[wordIn]);

  RegEx pattern;
  pattern.SearchPattern = term;
  std::vector<size_t> hitCaptions;
  size_t tested = 0;
  std::int64_t hits = 0;
  try {
    hits = word_search::SearchCaptions(
        pattern, starts, texts,
        [&](const std::string& start, const std::string& text) {
          Check(tested < texts.size() && text == texts[tested] && start == captions::WebVTTForm(starts[tested]));
          hitCaptions.push_back(tested);
        },
        [&](std::int64_t count) {
          Check(count == static_cast<std::int64_t>(hitCaptions.size()));
          ++tested;
        });
  } catch (const RegExException&) {
    return;  // a pattern the engine rejects or gives up on: the window reports it
  }
  Check(tested == texts.size() && hits == static_cast<std::int64_t>(hitCaptions.size()));
  if (wordMode && !term.empty()) Check(std::find(hitCaptions.begin(), hitCaptions.end(), wordIn) != hitCaptions.end());
}

void Address(std::string_view bytes) {
  const std::string address(bytes);
  const captions::AddressReading reading = captions::ReadAddress(address);
  if (address.empty()) Check(reading.message == captions::kEmptyAddressMessage);
  if (!reading.Accepted()) {
    Check(reading.message == captions::kEmptyAddressMessage || reading.message == captions::kNotAnAddressMessage);
    return;
  }
  // The identifier is cut out of the address, up to the next separator of the rule that took it.
  Check(address.find(reading.identifier) != std::string::npos);
  const bool watchRule = address.find("?v=") != std::string::npos || address.find("?V=") != std::string::npos;
  Check(reading.identifier.find(watchRule ? "v=" : ".be/") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: Timecodes(bytes); break;
    case 1: Writers(bytes); break;
    case 2: Search(bytes); break;
    case 3: Address(bytes); break;
  }
  return 0;
}
