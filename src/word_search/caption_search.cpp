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
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  std::int64_t hits = 0;
  // The caption texts bound the loop: a reply cut short can leave one start time more.
  for (std::size_t i = 0; i < captionTexts.size(); ++i) {
    if (pattern.Search(captionTexts[i])) {
      ++hits;
      onHit(captions::WebVTTForm(subRipStartTimecodes[i]), captionTexts[i]);
    }
    onTested(hits);
    if (std::chrono::steady_clock::now() > deadline) {
      throw RegExException(pattern.SearchPattern, "matching took too long", true);
    }
    BusyScope::KeepResponsive();
  }
  return hits;
}

}  // namespace word_search
