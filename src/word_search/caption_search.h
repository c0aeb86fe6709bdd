#pragma once
// The word search over one caption track, without the windows.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RegEx;

namespace word_search {

// How long the matching over one track may take: a pattern that backtracks badly on every caption
// must not freeze the program for minutes.
inline constexpr std::chrono::milliseconds kSearchTimeLimit{1000};

// Tests every caption text once against the pattern, in caption order. A matching caption gives
// one hit, however often its text matches: onHit gets its start time in the WebVTT form and its
// text. After every caption tested, onTested gets the number of hits so far. Returns the hits.
// Throws RegExException when the engine rejects the pattern or gives up on a search, or when the
// engine's time over the track passes timeLimit (the time in onHit and onTested does not count).
std::int64_t SearchCaptions(RegEx& pattern, const std::vector<std::string>& subRipStartTimecodes,
                            const std::vector<std::string>& captionTexts,
                            const std::function<void(const std::string& start, const std::string& text)>& onHit,
                            const std::function<void(std::int64_t hits)>& onTested,
                            std::chrono::steady_clock::duration timeLimit = kSearchTimeLimit);

}  // namespace word_search
