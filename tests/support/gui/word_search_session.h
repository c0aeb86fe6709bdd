#pragma once
// The main window and the results window for word-search tests: a cleared main window with its
// servers (CaptionSession), no results window at the start, and readers of what the user sees.

#include <QCoreApplication>

#include <cstdint>
#include <string>
#include <vector>

#include "support/gui/caption_session.h"
#include "toolkit/gui/window.h"
#include "word_search/gui/search_win.h"
#include "word_search/gui/word_search.h"

namespace test_support {

class WordSearchSession : public CaptionSession {
 protected:
  WordSearchSession() {
    CloseResults();
    window.searchField().Text("");
    for (RadioButton* form : {&window.TextBox(), &window.SRTBox(), &window.WebVTTBox()}) form->Value(false);
  }
  ~WordSearchSession() override {
    CloseResults();
  }

  // The open results window, or none; never makes one.
  static class SearchWin* OpenResults() {
    return dynamic_cast<class SearchWin*>(Window::GetImplicitWindow(SearchWin::kClassName));
  }

  static void CloseResults() {
    if (class SearchWin* open = OpenResults()) open->Close();
    QCoreApplication::processEvents();
  }

  // The rows of the open results window as "timecode|text"; none without a window.
  static std::vector<std::string> ResultRows() {
    std::vector<std::string> rows;
    if (class SearchWin* open = OpenResults()) {
      Listbox& list = open->resultsList();
      for (std::int64_t row = 0; row < list.ListCount(); ++row) {
        rows.push_back(list.Cell(row, 0) + "|" + list.Cell(row, 1));
      }
    }
    return rows;
  }

  // Languages as Search leaves them, the given rows selected.
  void AddLanguages(const std::vector<std::string>& codes, const std::vector<std::int64_t>& selected,
                    const std::string& vidCode = "abc") {
    for (const std::string& code : codes) AddLanguage("Language " + code, code, vidCode);
    for (std::int64_t row : selected) window.Listbox1().Selected(row, true);
  }

  // Word Search as a click on its button runs it.
  void ClickWordSearch(const std::string& term) {
    if (window.TextField1().Text().empty()) window.TextField1().Text("https://www.youtube.com/watch?v=abc");
    window.searchField().Text(term);
    window.PushButton3_Action(window.PushButton3());
  }

  static bool IsConnectionMessage(const std::string& message) {
    const std::string tail =
        " - A connection to YouTube was not able to be established. Check your internet connection and try again.";
    return message.rfind("Error code: ", 0) == 0 && message.size() > tail.size() &&
           message.compare(message.size() - tail.size(), tail.size(), tail) == 0;
  }
};

}  // namespace test_support
