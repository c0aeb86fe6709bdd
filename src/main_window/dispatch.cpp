// Download and Word Search: the checks in their order, then one call per selected row. Return in
// a field presses the button that field belongs to.

#include <cstdint>

#include "main_window/window1.h"
#include "toolkit/desktop_services.h"
#include "word_search/gui/word_search.h"

namespace {

// Every selected row of the list, in ascending order. Each operation reports its own row's
// failure and returns, so one row never stops the next.
template <class Operation>
void ForEachSelectedRow(Listbox& list, Operation operation) {
  for (std::int64_t i = 0; i < list.ListCount(); ++i) {
    if (list.Selected(i)) operation(i);
  }
}

}  // namespace

void Window1::PushButton1_Action(PushButton&) {
  if (TextField1().Text().empty()) {
    MsgBox("You must paste the URL of your YouTube movie into the first form field before you can download the "
           "transcripts.");
    TextField1().SetFocus();
    return;
  }
  if (Listbox1().ListCount() <= 0) {
    MsgBox("There are no selected languages to retrieve. Did you click the Search button? If you did there may be "
           "no uploaded closed captions to retrieve.");
    return;
  }
  if (Listbox1().SelCount() == 0) {
    MsgBox("You must choose a language to continue.");
    return;
  }
  if (!TextBox().Value() && !SRTBox().Value() && !WebVTTBox().Value()) {
    MsgBox("You need to choose either SRT File, WebVTT File, or Text Transcript to download.");
    return;
  }
  // Three separate tests, not alternatives: every form that is on gets its walk.
  if (TextBox().Value()) {
    if (!paragraphBox().Value() && !lineBox().Value()) {
      MsgBox("You must choose your transcript format either in Paragraph Form or Line-by-line.");
      return;
    }
    ForEachSelectedRow(Listbox1(), [this](std::int64_t row) { getTranscriptions(row); });
  }
  if (SRTBox().Value()) ForEachSelectedRow(Listbox1(), [this](std::int64_t row) { DoSRT(row); });
  if (WebVTTBox().Value()) ForEachSelectedRow(Listbox1(), [this](std::int64_t row) { DoVTT(row); });
}

void Window1::PushButton3_Action(PushButton&) {
  if (TextField1().Text().empty()) {
    MsgBox("You must paste the URL of your YouTube movie into the first form field before you can do a word "
           "search.");
    TextField1().SetFocus();
    return;
  }
  if (Listbox1().ListCount() <= 0) {
    MsgBox("There are no selected languages to retrieve.");
    return;
  }
  if (Listbox1().SelCount() == 0) {
    MsgBox("You must choose a language to do a word search on.");
    return;
  }
  for (std::int64_t i = 0; i < Listbox1().ListCount(); ++i) {
    // A search text the engine rejects would be rejected for every row: one message is enough.
    if (Listbox1().Selected(i) && !::DoWordSearch(*this, i)) return;
  }
}

// All three buttons carry the default mark, so none of them can answer Return for the whole window:
// each field passes it to its own button instead.
bool Window1::TextField1_KeyDown(TextField&, const std::string& key) {
  if (key != "\r") return false;
  PushButton2().Push();
  return true;
}

bool Window1::searchField_KeyDown(TextField&, const std::string& key) {
  if (key != "\r") return false;
  PushButton3().Push();
  return true;
}
