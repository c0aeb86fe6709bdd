// The results window: opening a hit, saving the hits, the resize rule.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/gui/word_search_session.h"
#include "support/worked_examples.h"
#include "toolkit/text.h"

namespace {

using test_support::ReadBytes;
using test_support::WordSearchSession;

// Adds helpers to the word search session that fill the results list and deliver real clicks;
// TearDown puts back the platform line end that the save cases change.
class ResultsWindow : public WordSearchSession {
 protected:
  // The results window holding these rows, as the word search appends them.
  class SearchWin& WithRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    // The OpensOnScreen test shows one window while it is open, so these rows are added after any
    // rows already in it; the save cases call CloseResults first for that reason.
    class SearchWin& results = SearchWin();
    for (const auto& [timecode, text] : rows) {
      // AddRow puts the timecode in column 0, then LastIndex finds that new row so its text goes
      // into column 1.
      results.resultsList().AddRow(timecode);
      results.resultsList().Cell(results.resultsList().LastIndex(), 1, text);
    }
    return results;
  }

  // Goes through QAbstractButton::click, so the button's clicked signal drives the window as a
  // user's click would.
  static void Click(Control& button) { static_cast<QAbstractButton*>(button.widget())->click(); }

  // A real mouse click on a cell of the list.
  static void ClickCell(Listbox& list, int row, int column) {
    // Without this, visualRect of a row added just before could be empty and the click would miss
    // the cell.
    QCoreApplication::processEvents();  // the view learns about new rows when the loop runs
    auto* view = static_cast<QTableView*>(list.widget());
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The press reports LeftButton held and the release reports no button held, which is how Qt
      // describes a real left click.
      QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      // A table view takes mouse input on its viewport, and sendEvent delivers it at once, before
      // the assertions run.
      QApplication::sendEvent(view->viewport(), &event);
    }
  }

  // Later tests then see the platform's own line end, not the last one a save case set.
  void TearDown() override { ResetPlatformLineEndForTesting(); }
};

TEST_F(ResultsWindow, OpensOnScreenAtItsDesignSize) {
  class SearchWin& results = SearchWin();
  EXPECT_TRUE(results.Visible());
  EXPECT_EQ(results.Title(), "Search Results");
  EXPECT_EQ(results.Width(), 600);
  EXPECT_EQ(results.Height(), 411);
  EXPECT_EQ(results.resultsList().ListCount(), 0);
  // The heading's starting text is checked exactly as the window shows it before any search.
  EXPECT_EQ(results.searchTerm().Text(), "Showing 1135 results for search term: ");
  EXPECT_EQ(&SearchWin(), &results) << "one window while it is open";
}

// Worked numbers: 00:01:23.450 gives t=83, 00:00:59.990 gives 59 because the fraction is dropped
// rather than rounded, and 01:02:03.500 gives 3600+120+3 = 3723.
TEST_F(ResultsWindow, ClickOpensTheCurrentVideoAtTheHitsWholeSecond) {
  class SearchWin& results = WithRows({{"00:01:23.450", "don't skip this video"},
                                       {"00:00:59.990", "almost a minute"},
                                       {"01:02:03.500", "past the hour"}});
  struct Case {
    int row, column;
    std::string vidCode, address;
  };
  const Case cases[] = {
      {0, 0, "V", "https://www.youtube.com/watch?v=V&t=83"},
      {0, 1, "V", "https://www.youtube.com/watch?v=V&t=83"},
      {1, 0, "V", "https://www.youtube.com/watch?v=V&t=59"},
      {2, 1, "V", "https://www.youtube.com/watch?v=V&t=3723"},
      {0, 0, "newer", "https://www.youtube.com/watch?v=newer&t=83"},  // after another Search
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // The video code is read at click time, so the last case opens "newer" from the same row.
    app.vidCode = c.vidCode;
    // Cleared each time so exactly one address is expected per click.
    desktop.shownURLs.clear();
    ClickCell(results.resultsList(), c.row, c.column);
    EXPECT_EQ(desktop.shownURLs, std::vector<std::string>{c.address});
  }
  EXPECT_EQ(results.resultsList().Cell(0, 0), "00:01:23.450") << "the list itself is unchanged";
}

TEST_F(ResultsWindow, SavesEveryRowUnderTheCurrentTermAndVideoAndOpensTheFile) {
  struct Case {
    const char* lineEnd;
    std::vector<std::pair<std::string, std::string>> rows;
    std::string term, expected;
  };
  const test_support::ResultsExample example;
  // Case three shows the text rules: each pair of spaces becomes one in a single pass (2→1, 3→2,
  // 4→2, 5→3), <p> and <P> are dropped, the tab stays, and the term is written unchanged; an empty
  // list still gives the header and the final blank line.
  const Case cases[] = {
      {"\r\n", example.rows, example.term, test_support::ResultsExampleFile("\r\n")},
      {"\n", example.rows, example.term, test_support::ResultsExampleFile("\n")},
      {"\n",
       {{"00:00:01.000", "two  three   four    five     end"}, {"00:00:02.000", "a<p>b<P>c\td"}},
       "two  x",
       "Search results for the term 'two  x' in the video: https://www.youtube.com/watch?v=V\n\n"
       "[00:00:01.000]\ttwo three  four  five   end\n\n[00:00:02.000]\tabc\td\n\n\n"},
      {"\n", {}, "", "Search results for the term '' in the video: https://www.youtube.com/watch?v=V\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CloseResults();
    // The first two cases build their expected file with the same line end they set here.
    SetPlatformLineEndForTesting(c.lineEnd);
    class SearchWin& results = WithRows(c.rows);
    // Unticked on purpose: the file is still launched, as the check at the end expects.
    window.openBox().Value(false);
    window.searchField().Text(c.term);  // read when saving, not when searching
    app.vidCode = "V";
    const std::string path = folder.File("results.txt");
    // Queues the path the next save dialog will answer with.
    desktop.AnswerSaveWith(path);
    desktop.saveDialogs.clear();
    desktop.launched.clear();

    Click(results.saveBtn());

    ASSERT_EQ(desktop.saveDialogs.size(), 1u);
    EXPECT_EQ(desktop.saveDialogs[0].filter, "TEXT");
    EXPECT_EQ(desktop.saveDialogs[0].defaultName, "search_results.txt");
    EXPECT_EQ(ReadBytes(path), c.expected);
    EXPECT_EQ(desktop.launched, std::vector<std::string>{path}) << "opened although openBox is not ticked";
    EXPECT_TRUE(desktop.messages.empty());
  }
}

TEST_F(ResultsWindow, CancelledOrFailedSaveWritesAndOpensNothing) {
  class SearchWin& results = WithRows({{"00:00:01.000", "kept"}});
  window.searchField().Text("kept");

  Click(results.saveBtn());  // no answer queued: the user cancels
  EXPECT_EQ(desktop.saveDialogs.size(), 1u);
  // Before any save the folder holds one entry, so a count of one means the cancel wrote nothing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "only the test's certificate";
  EXPECT_TRUE(desktop.messages.empty());

  // The folder "gone" does not exist, so the write fails and the message names the path and the
  // reason.
  const std::string nowhere = folder.File("gone/results.txt");
  desktop.AnswerSaveWith(nowhere);
  Click(results.saveBtn());
  EXPECT_EQ(desktop.messages,
            std::vector<std::string>{"The file \"" + nowhere + "\" could not be saved: no such file or directory."});
  EXPECT_FALSE(std::filesystem::exists(nowhere));

  EXPECT_TRUE(desktop.launched.empty());
  // The failed saves leave the list's rows as they were.
  EXPECT_EQ(ResultRows(), std::vector<std::string>{"00:00:01.000|kept"});
}

TEST_F(ResultsWindow, ASaveThatFailsSaysWhyAndKeepsTheOldFile) {
  class SearchWin& results = WithRows({{"00:00:01.000", "kept"}});
  // A name of 256 characters plus ".txt" is longer than the usual 255-byte limit for one file
  // name.
  const std::string tooLong = folder.File(std::string(256, 'x') + ".txt");
  desktop.AnswerSaveWith(tooLong);
  Click(results.saveBtn());

  const std::string old = folder.File("results.txt");
  std::ofstream(old) << "the user's old file";
  desktop.AnswerSaveWith(old);
  {
    // With RLIMIT_FSIZE at 8 bytes, a write past 8 bytes fails; the braces lift the limit before
    // the file is read back. The old file keeping its text shows it was not overwritten before the
    // failure.
    test_support::ScopedFileSizeLimit full(8);
    Click(results.saveBtn());
  }

  EXPECT_EQ(desktop.messages,
            (std::vector<std::string>{
                "The file \"" + tooLong + "\" could not be saved: its name is too long. Choose a shorter name.",
                "The file \"" + old + "\" could not be saved: file too large."}));
  EXPECT_EQ(ReadBytes(old), "the user's old file");
  EXPECT_TRUE(desktop.launched.empty());
}

TEST_F(ResultsWindow, ResizingMovesTheButtonsAndHintAndSizesTheList) {
  class SearchWin& results = SearchWin();
  struct Case {
    int width, height;
    int listWidth, listHeight, buttonTop, saveLeft, closeLeft, hintTop;
    bool listShown;
  };
  // Each case follows the rule: list width = width − 40, list height = height − 100, button top =
  // height − 50, save left = width − 136, close left = width − 236, hint top = height − 51; for
  // 800x500 that gives 760, 400, 450, 664, 564, 449.
  const Case cases[] = {
      {800, 500, 760, 400, 450, 664, 564, 449, true}, {600, 411, 560, 311, 361, 464, 364, 360, true},
      {300, 99, 260, -1, 49, 164, 64, 48, false},     {64, 64, 24, -36, 14, -72, -172, 13, false},
      {600, 411, 560, 311, 361, 464, 364, 360, true},  // and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    results.Width(c.width);
    results.Height(c.height);
    ASSERT_EQ(results.Width(), c.width);
    ASSERT_EQ(results.Height(), c.height);
    Listbox& list = results.resultsList();
    EXPECT_EQ(std::vector<int>({list.Left(), list.Top(), list.Width(), list.Height()}),
              std::vector<int>({20, 44, c.listWidth, c.listHeight}));
    // A negative list height (−1, −36) hides the list instead of giving the widget that height,
    // which the next check confirms.
    EXPECT_EQ(list.widget()->isVisible(), c.listShown);
    EXPECT_GE(list.widget()->height(), 0);
    EXPECT_EQ(std::vector<int>({results.saveBtn().Left(), results.saveBtn().Top(), results.saveBtn().Width()}),
              std::vector<int>({c.saveLeft, c.buttonTop, 116}));
    EXPECT_EQ(std::vector<int>({results.closeBtn().Left(), results.closeBtn().Top(), results.closeBtn().Width()}),
              std::vector<int>({c.closeLeft, c.buttonTop, 88}));
    EXPECT_EQ(std::vector<int>({results.Label1().Left(), results.Label1().Top(), results.Label1().Width()}),
              std::vector<int>({20, c.hintTop, 313}));
    // The heading keeps 20, 12, 560, 20 at every size, even when the window is wider.
    Label& heading = results.searchTerm();
    EXPECT_EQ(std::vector<int>({heading.Left(), heading.Top(), heading.Width(), heading.Height()}),
              std::vector<int>({20, 12, 560, 20}));
  }
}

}  // namespace
