#include "word_search/gui/word_search.h"

#include <string>
#include <vector>

#include "captions/caption_fields.h"
#include "captions/gui/app.h"
#include "captions/gui/caption_window.h"
#include "toolkit/busy.h"
#include "toolkit/desktop_services.h"
#include "toolkit/regex.h"
#include "toolkit/text.h"
#include "word_search/caption_search.h"
#include "word_search/gui/search_win.h"

bool DoWordSearch(CaptionWindow& window, std::int64_t row) {
  RegEx pattern;
  const auto fetched = window.fetchCaptionFields(row);
  if (!fetched) return true;  // the connection message has been shown; the next row may still work
  const std::vector<std::string> startTimecodes = captions::BuildSubRipTimecodes(fetched->captionFields).start;
  const std::vector<std::string> captionTexts = captions::CaptionTexts(fetched->captionFields);

  const std::string term = window.searchField().Text();
  pattern.SearchPattern = term;
  // While the search runs the user's input is dropped, so the window cannot close under us: the
  // first hit makes it, and its list is found once.
  Listbox* results = nullptr;
  // What a search that does not finish puts back.
  const bool windowWasOpen = Window::GetImplicitWindow(SearchWin::kClassName) != nullptr;
  const std::int64_t rowsBefore = windowWasOpen ? SearchWin().resultsList().ListCount() : 0;
  const std::string countBefore = App().searchCount;
  std::int64_t hits = 0;
  try {
    BusyScope busy;
    hits = word_search::SearchCaptions(
        pattern, startTimecodes, captionTexts,
        [&results](const std::string& start, const std::string& text) {
          if (!results) results = &SearchWin().resultsList();
          results->AddRow(start);
          results->Cell(results->LastIndex(), 1, text);
        },
        [](std::int64_t hitsSoFar) { App().searchCount = Str(hitsSoFar); });
  } catch (const RegExException& rejected) {
    // Part of a track's hits would pass for all of them.
    App().searchCount = countBefore;
    if (results && !windowWasOpen) {
      results->Owner().Close();
    } else if (results) {
      while (results->ListCount() > rowsBefore) results->RemoveRow(results->ListCount() - 1);
    }
    MsgBox("The search term \"" + term + "\" " +
           (rejected.DuringSearch() ? "could not be searched for: " : "is not a valid pattern: ") +
           rejected.Reason() + ".");
    return false;
  }

  if (hits < 1) {
    MsgBox("The term \"" + term + "\" could not be found.");
  } else {
    class SearchWin& shown = SearchWin();
    shown.Show();
    shown.searchTerm().Text("Displaying " + App().searchCount + " results for search term: \"" + term + "\".");
  }
  return true;
}
