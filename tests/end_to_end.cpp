// A user's session on the real main window: paste an address, Search, pick two languages, download
// each form, then Word Search and save the hits. Every file is compared byte for byte.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include <string>
#include <vector>

#include "support/gui/word_search_session.h"
#include "support/worked_examples.h"
#include "toolkit/text.h"

namespace {

using test_support::ReadBytes;
using test_support::TimedTextReply;
using test_support::TwoCaptionReply;
using test_support::WordSearchSession;

// Fixture that drives the real window through the window, folder and desktop members it inherits,
// and serves the replies for the session.
class EndToEnd : public WordSearchSession {
 protected:
  // Clicking through the widget's click() runs the window's own handlers, as a user's press would.
  static void Click(Control& control) { static_cast<QAbstractButton*>(control.widget())->click(); }

  // Selecting everything first makes the inserted text replace the field's contents rather than
  // add to them.
  static void Type(TextField& field, const std::string& text) {
    auto* edit = static_cast<QLineEdit*>(field.widget());
    edit->setFocus();
    edit->selectAll();
    edit->insert(QString::fromStdString(text));
  }

  // Download with both languages selected, answering the two save dialogs; the two files' bytes.
  std::vector<std::string> Download(const std::string& extension) {
    // The answers are queued before the click because both save dialogs open during it, English
    // first and German second, in row order.
    const std::vector<std::string> paths = {folder.File("English" + extension), folder.File("German" + extension)};
    for (const std::string& path : paths) desktop.AnswerSaveWith(path);
    Click(window.PushButton1());
    return {ReadBytes(paths[0]), ReadBytes(paths[1])};
  }

  // Restores the line end that the test sets, so later tests do not see "\r\n".
  void TearDown() override { ResetPlatformLineEndForTesting(); }
};

TEST_F(EndToEnd, SearchDownloadEachFormThenSearchAndSaveTheHits) {
  // With "\r\n" as the platform line end, the expected files show where the program uses it and
  // where a plain "\n" is written.
  SetPlatformLineEndForTesting("\r\n");
  ServeTrackList(
      {.body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><transcript_list docid=\"1\">"
               "<track id=\"0\" name=\"\" lang_code=\"en\" lang_translated=\"English\" lang_default=\"true\"/>"
               "<track id=\"1\" name=\"\" lang_code=\"de\" lang_translated=\"German\"/></transcript_list>"});
  ServeCaptions("en", {.body = TwoCaptionReply()});
  ServeCaptions("de", {.body = TimedTextReply({{"3", "1.5", "Halt, stop!"}})});

  Type(window.TextField1(), "https://www.youtube.com/watch?v=Vid_e2e_001");
  Click(window.PushButton2());
  ASSERT_EQ(window.Listbox1().ListCount(), 2);
  EXPECT_EQ(window.Listbox1().Cell(0, 0), "English");
  window.Listbox1().Selected(0, true);
  window.Listbox1().Selected(1, true);
  // Both rows are selected first, so this and every later download covers both languages.
  Click(window.openBox());

  Click(window.TextBox());
  Click(window.paragraphBox());
  // The German text, with its single caption, comes out with a trailing blank in paragraph form.
  EXPECT_EQ(Download(".txt"), (std::vector<std::string>{test_support::TwoCaptionParagraph(), "Halt, stop! "}));

  Click(window.SRTBox());
  // Inside an entry the line ends are "\n"; only the end of each entry uses the platform's "\r\n".
  EXPECT_EQ(Download(".srt"), (std::vector<std::string>{test_support::TwoCaptionSubRip("\r\n"),
                                                        "1\n00:00:03,000 --> 00:00:04,500\nHalt, stop!\n\r\n"}));

  Click(window.WebVTTBox());
  EXPECT_EQ(Download(".vtt"),
            (std::vector<std::string>{test_support::TwoCaptionWebVTT("\r\n"),
                                      "WEBVTT\n\r\n1\n00:00:03.000 --> 00:00:04.500\nHalt, stop!\n\r\n"}));

  Type(window.searchField(), "stop");
  Click(window.PushButton3());
  ASSERT_NE(OpenResults(), nullptr);
  // Hits are listed in track order, English before German, with starts shown with a dot and
  // milliseconds.
  EXPECT_EQ(ResultRows(), (std::vector<std::string>{"00:01:05.250|don't stop", "00:00:03.000|Halt, stop!"}));
  EXPECT_EQ(OpenResults()->searchTerm().Text(), "Displaying 1 results for search term: \"stop\".");

  const std::string results = folder.File("search_results.txt");
  desktop.AnswerSaveWith(results);
  Click(OpenResults()->saveBtn());
  // The saved results use the platform line end throughout, with blank lines between entries.
  EXPECT_EQ(ReadBytes(results),
            "Search results for the term 'stop' in the video: https://www.youtube.com/watch?v=Vid_e2e_001\r\n\r\n"
            "[00:01:05.250]\tdon't stop\r\n\r\n[00:00:03.000]\tHalt, stop!\r\n\r\n\r\n");

  std::vector<std::string> opened;
  for (const char* name : {"English.txt", "German.txt", "English.srt", "German.srt", "English.vtt", "German.vtt",
                           "search_results.txt"}) {
    opened.push_back(folder.File(name));
  }
  // Each saved file is opened, in the order it was saved.
  EXPECT_EQ(desktop.launched, opened);
  EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front();
  EXPECT_EQ(CaptionRequests().size(), 8u) << "six downloads and two searches, each fetched afresh";
}

}  // namespace
