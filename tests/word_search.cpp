// The word search through the real main window and results window, against a loopback video host.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <map>
#include <string>
#include <vector>

#include "support/gui/word_search_session.h"

namespace {

using test_support::Caption;
using test_support::HttpReply;
using test_support::TimedTextReply;
using test_support::WordSearchSession;

// Drives the Word Search button from end to end against served caption replies. Each test serves
// timed-text captions for each language code and adds those languages as listbox rows with chosen
// selections. It then clicks Word Search with a term and reads back the result rows, the results
// window heading, the app's search count and the desktop messages. The cases cover hits over
// several rows, later searches appending to an open window, a pattern rejected before the second
// row is searched, a search that gives up and takes back its hits, and a connection failure on one
// row.
class WordSearch : public WordSearchSession {};

TEST_F(WordSearch, WorkedExampleListsTheHitsAndCountsThem) {
  // The first caption has no "video", so two hits remain. Their starts show as times: 83.45 s
  // becomes 00:01:23.450 and 125 s becomes 00:02:05.000. The doubly escaped entity comes back as a
  // plain apostrophe.
  ServeCaptions("en", {.body = TimedTextReply({{"2.5", "3", "Welcome back"},
                                                {"83.45", "2.1", "don&amp;#39;t skip this video"},
                                                {"125", "4", "the video ends here"}})});
  AddLanguages({"en"}, {0});
  // Preset so that the expected "2" proves the click overwrote the count.
  app.searchCount = "from before";

  ClickWordSearch("video");

  EXPECT_EQ(app.searchCount, "2");
  EXPECT_EQ(ResultRows(),
            (std::vector<std::string>{"00:01:23.450|don't skip this video", "00:02:05.000|the video ends here"}));
  ASSERT_NE(OpenResults(), nullptr);
  EXPECT_TRUE(OpenResults()->Visible());
  EXPECT_EQ(OpenResults()->searchTerm().Text(), "Displaying 2 results for search term: \"video\".");
  // The streamed front() runs only when the expectation fails, so it is never read from an empty
  // list.
  EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front();
}

// One Word Search click over several selected rows.
TEST_F(WordSearch, EachSelectedRowAppendsItsHitsAndTheHeadingCountsTheLastRowWithHits) {
  // Matching is case-insensitive and a substring is enough, so "STOP" and "unstoppable" count.
  // Each matching caption gives one row, so "nonstop stop" is listed once.
  const std::string twoHits = TimedTextReply({{"1", "1", "stop here"}, {"2", "1", "go on"}, {"3", "1", "STOP there"}});
  const std::string threeHits =
      TimedTextReply({{"4", "1", "stop"}, {"5", "1", "nonstop stop"}, {"6", "1", "unstoppable"}, {"7", "1", "halt"}});
  const std::string noHit = TimedTextReply({{"8", "1", "nothing to see"}});
  struct Case {
    const char* what;
    std::map<std::string, HttpReply> replies;  // by language code; rows in code order
    std::string term;
    std::vector<std::string> rows;
    std::string heading;  // "" when no window should be open
    std::vector<std::string> messages;
  };
  // The heading holds only the last row that had hits: 5 rows are listed but the heading says 3. A
  // row without hits leaves the heading as it was and adds a not-found message. The term is a
  // pattern, so "a.c" matches "abc" and not "a.d".
  const Case cases[] = {
      {"2 then 3 hits", {{"a", {.body = twoHits}}, {"b", {.body = threeHits}}}, "stop",
       {"00:00:01.000|stop here", "00:00:03.000|STOP there", "00:00:04.000|stop", "00:00:05.000|nonstop stop",
        "00:00:06.000|unstoppable"},
       "Displaying 3 results for search term: \"stop\".", {}},
      {"hits, then a row without", {{"a", {.body = twoHits}}, {"b", {.body = noHit}}}, "stop",
       {"00:00:01.000|stop here", "00:00:03.000|STOP there"}, "Displaying 2 results for search term: \"stop\".",
       {"The term \"stop\" could not be found."}},
      {"a reply without captions", {{"a", {.body = ""}}}, "stop", {}, "", {"The term \"stop\" could not be found."}},
      {"pattern characters are a pattern", {{"a", {.body = TimedTextReply({{"1", "1", "abc"}, {"2", "1", "a.d"}})}}},
       "a.c", {"00:00:01.000|abc"}, "Displaying 1 results for search term: \"a.c\".", {}},
  };
  // State is reset before each case because the fixture is shared across the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseResults();
    window.Listbox1().DeleteAllRows();
    desktop.messages.clear();
    std::vector<std::string> codes;
    // std::map iterates in key order, so "a" becomes row 0 and "b" becomes row 1.
    for (const auto& [code, reply] : c.replies) {
      ServeCaptions(code, reply);
      codes.push_back(code);
    }
    std::vector<std::int64_t> all;
    // Every added row is selected.
    for (std::size_t i = 0; i < codes.size(); ++i) all.push_back(static_cast<std::int64_t>(i));
    AddLanguages(codes, all);

    ClickWordSearch(c.term);

    EXPECT_EQ(ResultRows(), c.rows);
    EXPECT_EQ(OpenResults() ? OpenResults()->searchTerm().Text() : "", c.heading);
    EXPECT_EQ(desktop.messages, c.messages);
  }
}

TEST_F(WordSearch, LaterSearchesAppendUntilTheWindowIsClosed) {
  ServeCaptions("en", {.body = TimedTextReply({{"1", "1", "one stop"}, {"2", "1", "two go"}})});
  AddLanguages({"en"}, {0});

  ClickWordSearch("stop");
  ClickWordSearch("go");
  EXPECT_EQ(ResultRows(), (std::vector<std::string>{"00:00:01.000|one stop", "00:00:02.000|two go"}));
  // The rows accumulate across both searches, while the heading reflects only the latest search
  // with its single hit.
  EXPECT_EQ(OpenResults()->searchTerm().Text(), "Displaying 1 results for search term: \"go\".");

  // Events are processed after the click so that the window's close can take effect before
  // OpenResults is checked.
  static_cast<QAbstractButton*>(OpenResults()->closeBtn().widget())->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(OpenResults(), nullptr);

  // Once the window is closed, the next search starts a fresh list.
  ClickWordSearch("one");
  EXPECT_EQ(ResultRows(), (std::vector<std::string>{"00:00:01.000|one stop"}));
}

TEST_F(WordSearch, RejectedPatternIsExplainedOnceAndStopsTheClick) {
  ServeCaptions("a", {.body = TimedTextReply({{"1", "1", "(abc"}})});
  ServeCaptions("b", {.body = TimedTextReply({{"2", "1", "(abc"}})});
  AddLanguages({"a", "b"}, {0, 1});

  ClickWordSearch("(abc");

  EXPECT_EQ(desktop.messages,
            (std::vector<std::string>{
                "The search term \"(abc\" is not a valid pattern: missing closing parenthesis at offset 4."}));
  EXPECT_EQ(OpenResults(), nullptr);
  // One caption request means the second row was never fetched once the pattern was rejected.
  EXPECT_EQ(CaptionRequests().size(), 1u) << "the second row was not searched";
}

// A search that cannot finish is not passed off as no hit, and takes back what it listed: an earlier
// search's rows stay, a window it made closes again, and the count is the earlier one.
TEST_F(WordSearch, ASearchThatGivesUpSaysSoAndTakesBackItsHits) {
  const std::string lead = "The search term \"(a|aa)+$\" could not be searched for: ";
  struct Case {
    const char* what;
    std::string slowText;  // backtracks badly on the term
    int slowCaptions;
    std::string reason;  // "" for the engine's own words
  };
  // In the first case only the lead is checked, since the engine's message is its own. In the
  // second, every caption is cheap alone, but 1000 of them exceed the total time allowed.
  const Case cases[] = {
      {"the engine gives up on a caption", std::string(40, 'a') + "!", 1, ""},
      // Each caption stays under the engine's own limit; together they take it many seconds.
      {"the track takes too long", std::string(30, 'a') + "!", 1000, "matching took too long"},
  };
  for (const Case& c : cases) {
    // "aa" matches the term at once. Both "aa" and "ab" match the earlier search "^a[ab]$", so
    // that search gives the 2 expected rows.
    std::vector<Caption> captions = {{"1", "1", "aa"}, {"2", "1", "ab"}};  // one hit at once
    // Start times continue from 3 so that each caption has a distinct time.
    for (int k = 0; k < c.slowCaptions; ++k) captions.push_back({std::to_string(k + 3), "1", c.slowText});
    ServeCaptions("a", {.body = TimedTextReply(captions)});
    window.Listbox1().DeleteAllRows();
    AddLanguages({"a"}, {0});
    // Each case runs with no window open and again over an earlier search's window.
    for (const bool earlierSearch : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (earlierSearch ? ", after an earlier search" : ""));
      CloseResults();
      desktop.messages.clear();
      app.searchCount = "from before";
      if (earlierSearch) ClickWordSearch("^a[ab]$");
      // The pointer is kept so that identity can be compared, proving that no new window replaced
      // it.
      const class SearchWin* before = OpenResults();
      const std::vector<std::string> rowsBefore = ResultRows();
      ASSERT_EQ(rowsBefore.size(), earlierSearch ? 2u : 0u);
      const std::string countBefore = app.searchCount;

      ClickWordSearch("(a|aa)+$");

      ASSERT_EQ(desktop.messages.size(), 1u);
      EXPECT_EQ(desktop.messages[0].rfind(lead, 0), 0u) << desktop.messages[0];
      if (!c.reason.empty()) {
        EXPECT_EQ(desktop.messages[0], lead + c.reason + ".");
      }
      EXPECT_EQ(OpenResults(), before);
      EXPECT_EQ(ResultRows(), rowsBefore);
      EXPECT_EQ(app.searchCount, countBefore);
    }
  }
}

// Row a's connection closes with no reply, while row b still answers.
TEST_F(WordSearch, ConnectionFailureEndsOnlyItsRow) {
  ServeCaptions("a", {.closeWithoutReply = true});
  ServeCaptions("b", {.body = TimedTextReply({{"1", "1", "found it"}})});
  AddLanguages({"a", "b"}, {0, 1});

  ClickWordSearch("found");

  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_TRUE(IsConnectionMessage(desktop.messages[0])) << desktop.messages[0];
  EXPECT_EQ(ResultRows(), (std::vector<std::string>{"00:00:01.000|found it"}));
  EXPECT_EQ(CaptionRequests().size(), 2u);
  // Both rows were requested, and the count "1" comes from row b's single hit.
  EXPECT_EQ(app.searchCount, "1");
}

}  // namespace
