/*
 * Builds the Search Results window and handles its events. Layout sets the window itself.
 * CreateControls adds two buttons, two labels and the two-column results list, and wires each
 * button's Action and the list's CellClick to the member handlers. A click on a row opens the
 * current video at that row's start time, and Save gathers every row, asks for a file and writes a
 * heading plus the rows. Resizing moves the controls to keep their distances to the right and
 * bottom edges, and SearchWin() returns the shared instance.
 */
#include "word_search/gui/search_win.h"

#include <vector>

#include "captions/gui/app.h"
#include "captions/gui/caption_window.h"
#include "captions/save_file.h"
#include "toolkit/desktop_services.h"
#include "word_search/results_file.h"

namespace {

// What the five controls share: locked to the top left, enabled, visible, system font.
DesignRecord CommonControlRecord(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                                 std::int64_t tabIndex) {
  // Placed, Font and the transparency record are joined with +, so each caller adds only its own
  // properties on top.
  return Placed(left, top, width, height, tabIndex) + Font(0) + DesignRecord{{"Transparent", true}};
}

// The search field of the window the caption operations run on, the main window: this window knows
// it only as that.
std::string SearchFieldText() {
  // Uses the first caption window in OpenWindows order. With none open the result is empty, and
  // the saved heading then carries an empty search term.
  for (Window* open : Window::OpenWindows()) {
    if (auto* captions = dynamic_cast<CaptionWindow*>(open)) return captions->searchField().Text();
  }
  return std::string();
}

}  // namespace

void SearchWin::Layout() {
  SetProperties(
      WindowRecord({.width = 600, .height = 411, .title = "Search Results", .macProcID = 0, .backColor = 0xFFFFFF}));
}

void SearchWin::CreateControls() {
  auto& save = AddControl<PushButton>("saveBtn");
  save.SetProperties(CommonControlRecord(464, 361, 116, 30, 1) + DesignRecord{{"Caption", std::string("Save as File")},
                                                                              {"Default", true},
                                                                              {"Cancel", false},
                                                                              {"ButtonStyle", std::int64_t{0}}});
  save.Action = [this](PushButton& button) { saveBtn_Action(button); };

  auto& close = AddControl<PushButton>("closeBtn");
  close.SetProperties(CommonControlRecord(364, 361, 88, 30, 3) + DesignRecord{{"Caption", std::string("Close")},
                                                                              {"Default", true},
                                                                              {"Cancel", false},
                                                                              {"ButtonStyle", std::int64_t{0}}});
  close.Action = [this](PushButton& button) { closeBtn_Action(button); };

  AddControl<Label>("searchTerm")
      .SetProperties(CommonControlRecord(20, 12, 560, 20, 4) +
                     LabelText("Showing 1135 results for search term: ", 0x3B66C7, 0, false, false, false));

  auto& list = AddControl<Listbox>("resultsList");
  // Column 0 holds the timecode and column 1 the text beside it: CellClick converts column 0, and
  // Save writes both columns. The "100,*" widths give the timecode a fixed 100 pixels and the text
  // the rest.
  list.SetProperties(CommonControlRecord(20, 44, 560, 295, 5) + DesignRecord{{"ColumnCount", std::int64_t{2}},
                                                                             {"ColumnWidths", std::string("100,*")},
                                                                             {"HasHeading", false},
                                                                             {"SelectionType", std::int64_t{0}},
                                                                             {"RequiresSelection", false},
                                                                             {"GridLinesHorizontal", std::int64_t{2}},
                                                                             {"GridLinesVertical", std::int64_t{3}},
                                                                             {"Border", true},
                                                                             {"ScrollbarHorizontal", false},
                                                                             {"ScrollBarVertical", true},
                                                                             {"AutoHideScrollbars", true},
                                                                             {"ColumnsResizable", false},
                                                                             {"Hierarchical", false},
                                                                             {"EnableDrag", false},
                                                                             {"EnableDragReorder", false},
                                                                             {"DefaultRowHeight", std::int64_t{-1}},
                                                                             {"UseFocusRing", true}});
  list.CellClick = [this](Listbox& clicked, std::int64_t row, std::int64_t column, std::int64_t x, std::int64_t y) {
    return resultsList_CellClick(clicked, row, column, x, y);
  };

  AddControl<Label>("Label1").SetProperties(
      CommonControlRecord(20, 340, 313, 20, 6) +
      LabelText("Click on each entry to view that part of the video.", 0x6F7573, 0, false, false, false));
}

bool SearchWin::resultsList_CellClick(Listbox& list, std::int64_t row, std::int64_t, std::int64_t, std::int64_t) {
  // Column 0 whichever column was clicked; the video is the current one, not the hit's.
  const std::string seconds = timecodeToSecs(list.Cell(row, 0));
  ShowURL(word_search::WatchAddressAt(App().vidCode, seconds));
  return false;
}

// Forwards to word_search::timecodeToSecs. The result is a string of seconds that goes as is into
// the watch address.
std::string SearchWin::timecodeToSecs(const std::string& timecode) { return word_search::timecodeToSecs(timecode); }

void SearchWin::saveBtn_Action(PushButton&) {
  // Rows are read from the list's cells in display order, so the file holds exactly the rows the
  // list holds when Save is pressed.
  Listbox& list = resultsList();
  std::vector<word_search::ResultsRow> rows;
  rows.reserve(static_cast<std::size_t>(list.ListCount()));
  for (std::int64_t j = 0; j < list.ListCount(); ++j) rows.push_back({list.Cell(j, 0), list.Cell(j, 1)});
  const std::string body = word_search::ResultsBody(rows);

  // A cancelled dialog gives no FolderItem, and the method returns without writing anything.
  const std::optional<FolderItem> file = GetSaveFolderItem("TEXT", "search_results.txt");
  if (!file) return;
  // The search term is read from the main window's field at save time, so the heading shows
  // whatever that field holds now.
  const std::string heading = word_search::ResultsHeading(SearchFieldText(), App().vidCode);
  captions::SaveFile(*file, word_search::ResultsFileText(heading, body), true);  // whatever openBox says
}

void SearchWin::closeBtn_Action(PushButton&) { Close(); }

// Below 100 pixels of height the list's height goes negative: the toolkit then shows no rows.
void SearchWin::Event_Resizing() {
  // The sizes keep fixed margins. At the design width of 600 the list is 560 wide, Save sits at
  // 464 and Close at 364, as placed in CreateControls. At the design height of 411, both buttons
  // land at top 361.
  resultsList().Width(Width() - 40);
  resultsList().Height(Height() - 100);
  closeBtn().Top(Height() - 50);
  saveBtn().Top(Height() - 50);
  saveBtn().Left(Width() - 136);
  closeBtn().Left(Width() - 236);
  Label1().Top(Height() - 51);
}

// The elaborated class specifier is needed because this function has the class's own name and so
// hides it. The single instance comes from ImplicitInstance.
class SearchWin& SearchWin() {
  return ImplicitInstance<class SearchWin>();
}
