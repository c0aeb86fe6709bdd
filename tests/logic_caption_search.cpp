/*
 * Tests word_search::SearchCaptions through the Search helper, which records each hit as
 * "start|text", every count that is reported after a caption, and the total that is returned. The
 * time limit and the listing callback are passed straight through, so a test can shorten the limit
 * or slow down the work done at each hit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/regex.h"
#include "word_search/caption_search.h"

namespace {

// Holds what a single call to Search observed.
struct SearchRun {
  std::vector<std::string> hits;  // "start|text"
  std::vector<std::int64_t> countsAfterEachCaption;
  std::int64_t total = 0;
};

// `listing` stands for the window's work at every hit.
SearchRun Search(const std::string& term, const std::vector<std::string>& starts, const std::vector<std::string>& texts,
                 std::chrono::steady_clock::duration timeLimit = word_search::kSearchTimeLimit,
                 const std::function<void()>& listing = [] {}) {
  // The term is used as a regular expression, not as literal text.
  RegEx pattern;
  pattern.SearchPattern = term;
  SearchRun run;
  run.total = word_search::SearchCaptions(
      pattern, starts, texts,
      [&](const std::string& start, const std::string& text) {
        run.hits.push_back(start + "|" + text);
        listing();
      },
      [&run](std::int64_t hits) { run.countsAfterEachCaption.push_back(hits); }, timeLimit);
  return run;
}

TEST(CaptionSearch, WorkedExampleCountsAfterEveryCaption) {
  const SearchRun run = Search("video", {"00:00:02,500", "00:01:23,450", "00:02:05,000"},
                         {"Welcome back", "don't skip this video", "the video ends here"});
  // Starts are given in SubRip form with a comma and come back with a dot as the decimal mark.
  EXPECT_EQ(run.hits, (std::vector<std::string>{"00:01:23.450|don't skip this video",
                                                "00:02:05.000|the video ends here"}));
  // The count callback runs once for every caption searched, hit or not, with the running number
  // of hits: three captions give three counts.
  EXPECT_EQ(run.countsAfterEachCaption, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(run.total, 2);
}

TEST(CaptionSearch, OneHitPerCaptionBoundedByTheTexts) {
  struct Case {
    const char* term;
    std::vector<std::string> starts;
    std::vector<std::string> texts;
    std::vector<std::string> hits;
  };
  // A caption yields one hit however many matches it holds. "a.c" matches "abc" but not "ac", and
  // an empty term matches every caption. An hour field above 99 is kept as given.
  const Case cases[] = {
      {"stop", {"00:00:01,000"}, {"stop, stop, STOP"}, {"00:00:01.000|stop, stop, STOP"}},
      {"a.c", {"00:00:01,000", "00:00:02,000"}, {"abc", "ac"}, {"00:00:01.000|abc"}},
      // A reply cut short leaves a start without its text: it is never searched.
      {"x", {"00:00:01,000", "00:00:02,000"}, {"x"}, {"00:00:01.000|x"}},
      {"x", {}, {}, {}},
      {"", {"100:00:00,000"}, {"anything"}, {"100:00:00.000|anything"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.term, c.starts, c.texts).hits, c.hits) << c.term;
  }
}

TEST(CaptionSearch, RejectedPatternStopsBeforeAnyCaptionCounts) {
  // The unbalanced parenthesis is rejected with RegExException, so no count callback runs.
  EXPECT_THROW(Search("(abc", {"00:00:01,000"}, {"(abc"}), RegExException);
}

// Each caption stays under the engine's own limit, so only the limit over the track stops it.
TEST(CaptionSearch, APatternThatBacktracksOnEveryCaptionIsStoppedInTime) {
  RegEx pattern;
  // On each caption of 26 "a"s followed by "!", this pattern fails only after a great deal of
  // backtracking.
  pattern.SearchPattern = "(a|aa)+$";
  pattern.Options.CaseSensitive = true;
  const std::vector<std::string> texts(100000, std::string(26, 'a') + "!");
  const std::vector<std::string> starts(texts.size(), "00:00:01,000");
  std::int64_t tested = 0;
  const auto started = std::chrono::steady_clock::now();
  try {
    word_search::SearchCaptions(
        pattern, starts, texts, [](const std::string&, const std::string&) {},
        [&tested](std::int64_t) { ++tested; }, std::chrono::milliseconds(200));
    FAIL() << "the search ran to the end";
  } catch (const RegExException& stopped) {
    EXPECT_TRUE(stopped.DuringSearch());
  }
  // Stopping partway shows up in both bounds: the call returns within 2 s, and it has tested some
  // captions but not all of them.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_GT(tested, 0);
  EXPECT_LT(tested, static_cast<std::int64_t>(texts.size()));
}

// Matching a hundred short captions takes microseconds; listing them here takes ten times the limit.
TEST(CaptionSearch, ListingTheHitsDoesNotCountTowardsTheLimit) {
  const std::vector<std::string> texts(100, "a hit");
  const std::vector<std::string> starts(texts.size(), "00:00:01,000");
  // Listing 100 hits at 5 ms each takes 500 ms, ten times the 50 ms limit. The total of 100 shows
  // that time spent in the hit callback is not charged against the limit.
  const SearchRun run = Search("hit", starts, texts, std::chrono::milliseconds(50),
                               [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  EXPECT_EQ(run.total, 100);
}

}  // namespace
