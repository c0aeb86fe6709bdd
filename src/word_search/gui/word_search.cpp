#include "word_search/gui/word_search.h"

#include <string>
#include <utility>
#include <vector>

#include "captions/caption_fields.h"
#include "captions/gui/app.h"
#include "captions/gui/caption_window.h"
#include "toolkit/desktop_services.h"
#include "toolkit/regex.h"
#include "toolkit/text.h"
#include "word_search/gui/search_win.h"

namespace {

std::function<void()>& CaptionTestedHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SetCaptionTestedHookForTesting(std::function<void()> hook) { CaptionTestedHook() = std::move(hook); }

bool DoWordSearch(CaptionWindow& window, std::int64_t row) {
  std::int64_t hits = 0;
  RegEx pattern;

  const auto fetched = window.fetchCaptionFields(row);
  if (!fetched) return true;  // the connection message has been shown; the next row may still work
  std::vector<std::string> startTimecodes = captions::BuildSubRipTimecodes(fetched->captionFields).start;
  const std::vector<std::string> captionTexts = captions::CaptionTexts(fetched->captionFields);

  const std::string term = window.searchField().Text();
  pattern.SearchPattern = term;
  // Rows are appended without servicing events, so the window cannot close under us: find the
  // list once, at the first hit.
  Listbox* results = nullptr;
  for (std::size_t i = 0; i < captionTexts.size(); ++i) {
    startTimecodes[i] = Replace(startTimecodes[i], ",", ".");
    bool matched = false;
    try {
      matched = pattern.Search(captionTexts[i]).has_value();
    } catch (const RegExException& rejected) {
      MsgBox("The search term \"" + term + "\" " +
             (rejected.DuringSearch() ? "could not be searched for: " : "is not a valid pattern: ") +
             rejected.Reason() + ".");
      return false;
    }
    if (matched) {
      ++hits;
      if (!results) results = &SearchWin().resultsList();
      results->AddRow(startTimecodes[i]);
      results->Cell(results->LastIndex(), 1, captionTexts[i]);
    }
    App().searchCount = Str(hits);
    if (CaptionTestedHook()) CaptionTestedHook()();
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
