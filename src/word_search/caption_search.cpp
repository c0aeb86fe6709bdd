#include "word_search/caption_search.h"

#include "captions/timecode.h"
#include "toolkit/regex.h"

namespace word_search {

std::int64_t SearchCaptions(RegEx& pattern, const std::vector<std::string>& subRipStartTimecodes,
                            const std::vector<std::string>& captionTexts,
                            const std::function<void(const std::string& start, const std::string& text)>& onHit,
                            const std::function<void(std::int64_t hits)>& onTested) {
  std::int64_t hits = 0;
  // The caption texts bound the loop: a reply cut short can leave one start time more.
  for (std::size_t i = 0; i < captionTexts.size(); ++i) {
    if (pattern.Search(captionTexts[i])) {
      ++hits;
      onHit(captions::WebVTTForm(subRipStartTimecodes[i]), captionTexts[i]);
    }
    onTested(hits);
  }
  return hits;
}

}  // namespace word_search
