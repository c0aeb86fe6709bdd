#pragma once

#include <cstdint>

class CaptionWindow;

// Searches the caption track of one Listbox1 row for the text of searchField and lists every
// matching caption in the results window. False when the regular-expression engine rejected the
// search text (the user has been told why): the other rows of the click would fail the same way.
bool DoWordSearch(CaptionWindow& window, std::int64_t row);
