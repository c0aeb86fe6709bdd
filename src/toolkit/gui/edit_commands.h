#pragma once
// The standard commands of the Edit menu's items (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear, EditSelectAll), run on the focused control when no handler takes the item.

#include <string>

class QWidget;

// Whether the item is one of the Edit commands and it applies to `focus` now.
bool EditCommandApplies(const std::string& itemName, QWidget* focus);
// Runs the item's command on `focus` when it applies; otherwise does nothing.
void RunEditCommand(const std::string& itemName, QWidget* focus);
