#include "word_search/caption_search.h"

#include "captions/timecode.h"
#include "toolkit/busy.h"
#include "toolkit/regex.h"

namespace word_search {

std::int64_t SearchCaptions(RegEx& pattern, const std::vector<std::string>& subRipStartTimecodes,
                            const std::vector<std::string>& captionTexts,
                            const std::function<void(const std::string& start, const std::string& text)>& onHit,
                            const std::function<void(std::int64_t hits)>& onTested,
                            std::chrono::steady_clock::duration timeLimit) {
  // Only the engine's time counts: listing the hits and drawing on a slow machine is no sign of a slow pattern.
  std::chrono::steady_clock::duration matching{};
  std::int64_t hits = 0;
  // The caption texts bound the loop: a reply cut short can leave one start time more.
  for (std::size_t i = 0; i < captionTexts.size(); ++i) {
    const auto started = std::chrono::steady_clock::now();
    const bool hit = pattern.Search(captionTexts[i]).has_value();
    matching += std::chrono::steady_clock::now() - started;
    if (hit) {
      ++hits;
      onHit(captions::WebVTTForm(subRipStartTimecodes[i]), captionTexts[i]);
    }
    onTested(hits);
    if (matching > timeLimit) {
      throw RegExException(pattern.SearchPattern, "matching took too long", true);
    }
    BusyScope::KeepResponsive();
  }
  return hits;
}

}  // namespace word_search
