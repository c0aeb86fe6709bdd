// Download and Word Search: the checks before any work, and the walk over the selected rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "support/gui/word_search_session.h"
#include "toolkit/text.h"

namespace {

using test_support::ReadBytes;
using test_support::TimedTextReply;
using test_support::WordSearchSession;

// Tests the Download and Word Search buttons of the word-search window. Each click first checks
// the address, the rows, the selection and the chosen form, and only when all checks pass does it
// fetch captions for each selected row. The fixture adds helpers on top of WordSearchSession:
// Choose ticks a form button and then sets the paragraph and line boxes, the Click helpers call
// the button actions directly, and DialogNames renders each recorded save dialog as name (filter).
// Tests compare the requests served, dialogs asked for, files written, messages shown and the
// results window.
class Dispatch : public WordSearchSession {
 protected:
  enum class Form { None, Text, SubRip, WebVTT };

  // Form::None ticks no form button, which leaves whatever the caller cleared beforehand.
  void Choose(Form form, bool paragraph = false, bool line = false) {
    if (form == Form::Text) window.TextBox().Value(true);
    if (form == Form::SubRip) window.SRTBox().Value(true);
    if (form == Form::WebVTT) window.WebVTTBox().Value(true);
    // After the form: choosing one may change the boxes.
    window.paragraphBox().Value(paragraph);
    window.lineBox().Value(line);
  }

  void ClickDownload() { window.PushButton1_Action(window.PushButton1()); }
  void ClickWordSearchButton() { window.PushButton3_Action(window.PushButton3()); }

  // True when the window's focus is in the address field; a failed address check moves the focus
  // there.
  bool AddressHasFocus() const { return window.widget()->focusWidget() == window.TextField1().widget(); }

  std::vector<std::string> DialogNames() const {
    std::vector<std::string> names;
    for (const auto& dialog : desktop.saveDialogs) names.push_back(dialog.defaultName + " (" + dialog.filter + ")");
    return names;
  }
};

// Each case resets the rows and form buttons, puts focus in the search field and notes the request
// count. A failure must then show exactly its message, move focus to the address only for address
// failures, fetch nothing, open no dialog or results, and keep the selection. An empty address
// fails even when everything else is set, while an address of blanks passes, so the next check
// reports it.
TEST_F(Dispatch, FailedCheckShowsItsMessageAndStartsNoWork) {
  const std::string downloadAddress =
      "You must paste the URL of your YouTube movie into the first form field before you can download the transcripts.";
  const std::string searchAddress =
      "You must paste the URL of your YouTube movie into the first form field before you can do a word search.";
  struct Case {
    const char* what;
    bool wordSearch;
    std::string address;
    bool rows;
    std::vector<std::int64_t> selected;
    Form form;
    bool paragraph, line;
    std::string message;
    bool focusToAddress;
  };
  const Case cases[] = {
      {"download, nothing done", false, "", false, {}, Form::None, false, false, downloadAddress, true},
      {"download, all but the address", false, "", true, {0}, Form::SubRip, false, false, downloadAddress, true},
      {"download, no Search yet", false, "   ", false, {}, Form::SubRip, false, false,
       "There are no selected languages to retrieve. Did you click the Search button? If you did there may be no "
       "uploaded closed captions to retrieve.",
       false},
      {"download, no language chosen", false, "x", true, {}, Form::SubRip, false, false,
       "You must choose a language to continue.", false},
      {"download, no form", false, "x", true, {1}, Form::None, false, false,
       "You need to choose either SRT File, WebVTT File, or Text Transcript to download.", false},
      {"download, text without its format", false, "x", true, {0, 1}, Form::Text, false, false,
       "You must choose your transcript format either in Paragraph Form or Line-by-line.", false},
      {"word search, nothing done", true, "", false, {}, Form::None, false, false, searchAddress, true},
      {"word search, all but the address", true, "", true, {0}, Form::SubRip, false, false, searchAddress, true},
      {"word search, no Search yet", true, "x", false, {}, Form::None, false, false,
       "There are no selected languages to retrieve.", false},
      {"word search, no language chosen", true, "x", true, {}, Form::None, false, false,
       "You must choose a language to do a word search on.", false},
  };
  // Captions are served for both codes, so any request made by mistake would succeed; only the
  // request count catches it.
  ServeCaptions("a", {.body = TimedTextReply({{"1", "1", "anything"}})});
  ServeCaptions("b", {.body = TimedTextReply({{"1", "1", "anything"}})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.Listbox1().DeleteAllRows();
    for (RadioButton* form : {&window.TextBox(), &window.SRTBox(), &window.WebVTTBox()}) form->Value(false);
    AddLanguages(c.rows ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{}, c.selected);
    Choose(c.form, c.paragraph, c.line);
    window.TextField1().Text(c.address);
    window.searchField().Text("anything");
    window.searchField().SetFocus();
    desktop.messages.clear();
    const std::size_t requestsBefore = CaptionRequests().size();

    c.wordSearch ? ClickWordSearchButton() : ClickDownload();

    EXPECT_EQ(desktop.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(AddressHasFocus(), c.focusToAddress);
    EXPECT_EQ(CaptionRequests().size(), requestsBefore);
    EXPECT_TRUE(desktop.saveDialogs.empty());
    EXPECT_EQ(OpenResults(), nullptr);
    EXPECT_EQ(window.Listbox1().SelCount(), static_cast<std::int64_t>(c.selected.size())) << "selection kept";
  }
}

// Rows 3 and 1 are selected in that order, yet the dialogs and requests come as b then d, so the
// walk follows list order. Requests use the video of the last search, not the address field.
// served carries the running request count across cases.
TEST_F(Dispatch, DownloadWalksTheSelectedRowsInOrderWithTheChosenForm) {
  struct Case {
    Form form;
    bool paragraph, line;
    std::vector<std::string> dialogs;
  };
  const Case cases[] = {
      {Form::Text, true, false, {"Language b.txt (text/plain)", "Language d.txt (text/plain)"}},
      {Form::Text, false, true, {"Language b.txt (text/plain)", "Language d.txt (text/plain)"}},
      {Form::SubRip, false, false, {"Language b.srt ()", "Language d.srt ()"}},
      {Form::WebVTT, false, false, {"Language b.vtt ()", "Language d.vtt ()"}},
  };
  const std::vector<std::string> codes = {"a", "b", "c", "d"};
  for (const std::string& code : codes) ServeCaptions(code, {.body = TimedTextReply({{"1", "1", code}})});
  int served = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialogs.front());
    window.Listbox1().DeleteAllRows();
    // Blanks pass the address check; the work is on the video of the last Search.
    AddLanguages(codes, {3, 1}, "searched");
    window.TextField1().Text("   ");
    Choose(c.form, c.paragraph, c.line);
    desktop.saveDialogs.clear();
    desktop.AnswerSaveWith(folder.File("first"));
    desktop.AnswerSaveWith(folder.File("second"));

    ClickDownload();

    EXPECT_EQ(DialogNames(), c.dialogs);
    const auto requests = CaptionRequests();
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(served + 2));
    EXPECT_EQ(requests[served].target, "/api/timedtext?&v=searched&lang=b");
    EXPECT_EQ(requests[served + 1].target, "/api/timedtext?&v=searched&lang=d");
    served += 2;
    // The first answer's file must hold b and the second's d, so each dialog answer went to its
    // own row.
    EXPECT_NE(ReadBytes(folder.File("first")).find('b'), std::string::npos);
    EXPECT_NE(ReadBytes(folder.File("second")).find('d'), std::string::npos);
    EXPECT_TRUE(desktop.messages.empty());
  }
}

// A reply that did not come whole with a 2xx status is never saved or searched as captions: its row
// is reported and the next row goes on, for a download and for a word search alike.
TEST_F(Dispatch, AFailedFetchIsReportedForItsRowAndTheNextRowGoesOn) {
  // Row a gets each failing reply while row b always answers. One message for a and one dialog for
  // b show that the walk continues past a failure.
  const std::string whole = TimedTextReply({{"1", "1", "first"}, {"2", "1", "second"}, {"3", "1", "third"}});
  const std::string failed = "The \"Language a\" captions could not be downloaded: ";
  // The oversize case announces 900000000 bytes in its own header, far above the 64 MB named in
  // the message. A reply closed before any answer is reported with an error code instead of the
  // per-row message.
  const struct {
    const char* what;
    test_support::HttpReply reply;
    std::string message;
  } cases[] = {
      {"closed before the announced length", {.body = whole, .stallAfter = whole.size() / 2},
       failed + "the connection ended before the whole reply had come."},
      {"not found", {.status = 404, .body = "<html>ERROR PAGE 404</html>"}, failed + "the service answered \"404 Not Found\"."},
      {"server error", {.status = 500, .body = "<text start=\"1\" dur=\"1\">oops</text>"},
       failed + "the service answered \"500 Internal Server Error\"."},
      {"larger than any caption track",
       {.body = whole, .extraHeaders = "Content-Length: 900000000\r\n", .sendContentLength = false},
       failed + "the reply is larger than 64 MB, more than any caption track."},
      {"in an encoding not asked for", {.body = whole, .extraHeaders = "Content-Encoding: gzip\r\n"},
       failed + "the reply came in the \"gzip\" encoding, which was not asked for."},
      {"closed without a reply", {.closeWithoutReply = true}, "Error code: 52 - A connection to YouTube was not able to be established. Check your internet connection and "
       "try again."},
  };
  ServeCaptions("b", {.body = TimedTextReply({{"1", "1", "second row"}})});
  window.TextField1().Text("x");
  // The term holds words from both rows' captions, so if a's failed reply were searched its
  // caption would appear; only b's may.
  window.searchField().Text("row|first");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServeCaptions("a", c.reply);
    window.Listbox1().DeleteAllRows();
    AddLanguages({"a", "b"}, {0, 1});
    Choose(Form::WebVTT);
    desktop.messages.clear();
    desktop.saveDialogs.clear();
    desktop.AnswerSaveWith(folder.File("b.vtt"));

    ClickDownload();

    EXPECT_EQ(desktop.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(DialogNames(), std::vector<std::string>{"Language b.vtt ()"}) << "no file asked for the failed row";
    EXPECT_NE(ReadBytes(folder.File("b.vtt")).find("second row"), std::string::npos);

    desktop.messages.clear();
    // The results window from the previous case is closed before the word search reuses the same
    // failing reply for row a.
    CloseResults();
    ClickWordSearchButton();
    EXPECT_EQ(desktop.messages, std::vector<std::string>{c.message}) << "never \"could not be found\"";
    EXPECT_EQ(ResultRows(), std::vector<std::string>{"00:00:01.000|second row"});
  }
}

// While a request waits the windows go on drawing under a busy pointer, and a click made meanwhile
// is dropped: it must not start a second download once the first one is done.
TEST_F(Dispatch, AClickDuringAWaitIsDroppedNotReplayed) {
  // Row a's reply is delayed 400 ms. A timer at 100 ms fires inside that wait: it records that
  // events still run, checks for the wait cursor and posts a press and release on the Download
  // button.
  ServeCaptions("a", {.body = TimedTextReply({{"1", "1", "slow"}}), .delayMilliseconds = 400});
  AddLanguages({"a"}, {0});
  window.TextField1().Text("x");
  Choose(Form::WebVTT);
  desktop.AnswerSaveWith(folder.File("a.vtt"));

  bool drewDuringTheWait = false;
  bool busyPointer = false;
  QTimer::singleShot(100, [&] {
    drewDuringTheWait = true;
    busyPointer = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    QWidget* download = window.PushButton1().widget();
    const QPointF centre = QRectF(download->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QCoreApplication::postEvent(download, new QMouseEvent(type, centre, download->mapToGlobal(centre), Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
    }
  });
  // ClickDownload returns once the whole download is done. The two processEvents calls then
  // deliver anything still queued, so a replayed click would show up as a second request and a
  // second dialog.
  ClickDownload();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();

  EXPECT_TRUE(drewDuringTheWait);
  EXPECT_TRUE(busyPointer);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the usual pointer once the work is done";
  EXPECT_EQ(CaptionRequests().size(), 1u) << "the click was replayed";
  EXPECT_EQ(desktop.saveDialogs.size(), 1u);
  EXPECT_NE(ReadBytes(folder.File("a.vtt")).find("slow"), std::string::npos);
}

// An empty term still searches. Every caption of the row is listed, two here, and the heading
// quotes the empty term.
TEST_F(Dispatch, WordSearchRunsWithAnEmptySearchField) {
  ServeCaptions("a", {.body = TimedTextReply({{"1", "1", "one"}, {"2", "1", "two"}})});
  AddLanguages({"a"}, {0});
  window.TextField1().Text("x");
  window.searchField().Text("");

  ClickWordSearchButton();

  EXPECT_EQ(CaptionRequests().size(), 1u);
  EXPECT_EQ(ResultRows(), (std::vector<std::string>{"00:00:01.000|one", "00:00:02.000|two"}));
  EXPECT_EQ(OpenResults()->searchTerm().Text(), "Displaying 2 results for search term: \"\".");
}

}  // namespace
