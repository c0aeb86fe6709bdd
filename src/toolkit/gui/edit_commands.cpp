/*
 * Decides whether a standard edit menu item applies to the focused widget, and runs it. Both entry
 * points look the item name up in kEditItems and then ask Applies, which checks the command
 * against the widget's type and state. Running repeats that check, so a command that no longer
 * applies does nothing. Most commands run by invoking the widget's slot of the listed name; Clear
 * and copying from a label are handled here instead.
 */
#include "toolkit/gui/edit_commands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMimeData>
#include <QTextEdit>

namespace {

enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };

struct EditItem {
  const char* name;
  EditCommand command;
  const char* slot;  // the slot of that name on a line, a text area or a list runs the command
};

// Clear has no slot; RunEditCommand handles it before any slot would be invoked.
constexpr EditItem kEditItems[] = {
    {"EditUndo", EditCommand::Undo, "undo"},   {"EditCut", EditCommand::Cut, "cut"},
    {"EditCopy", EditCommand::Copy, "copy"},   {"EditPaste", EditCommand::Paste, "paste"},
    {"EditClear", EditCommand::Clear, nullptr}, {"EditSelectAll", EditCommand::SelectAll, "selectAll"},
};

// An unknown item name gives null, so neither entry point applies or runs anything for it.
const EditItem* FindEditItem(const std::string& itemName) {
  for (const EditItem& item : kEditItems) {
    if (itemName == item.name) return &item;
  }
  return nullptr;
}

bool ClipboardHasText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText() && !data->text().isEmpty();
}

bool Applies(EditCommand command, QWidget* focus) {
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    const bool editable = !line->isReadOnly();
    switch (command) {
      case EditCommand::Undo: return editable && line->isUndoAvailable();
      // Only a line whose echo mode is Normal offers cut and copy, so masked or hidden text never
      // reaches the clipboard through them.
      case EditCommand::Cut: return editable && line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
      case EditCommand::Copy: return line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
      case EditCommand::Paste: return editable && ClipboardHasText();
      case EditCommand::Clear: return editable && line->hasSelectedText();
      case EditCommand::SelectAll: return !line->text().isEmpty();
    }
  }
  if (auto* text = qobject_cast<QTextEdit*>(focus)) {
    const bool editable = !text->isReadOnly();
    const bool selection = text->textCursor().hasSelection();
    switch (command) {
      case EditCommand::Undo: return editable && text->document()->isUndoAvailable();
      case EditCommand::Cut: return editable && selection;
      case EditCommand::Copy: return selection;
      case EditCommand::Paste: return editable && text->canPaste();
      case EditCommand::Clear: return editable && selection;
      case EditCommand::SelectAll: return !text->document()->isEmpty();
    }
  }
  // A label takes the focus only when its text is selectable; what is selected can be copied.
  if (auto* label = qobject_cast<QLabel*>(focus)) return command == EditCommand::Copy && label->hasSelectedText();
  // A list that allows several selected rows can select them all.
  if (auto* list = qobject_cast<QAbstractItemView*>(focus)) {
    return command == EditCommand::SelectAll && list->selectionMode() == QAbstractItemView::ExtendedSelection &&
           list->model() && list->model()->rowCount() > 0;
  }
  // Any other widget, including a null focus, applies no command.
  return false;
}

}  // namespace

bool EditCommandApplies(const std::string& itemName, QWidget* focus) {
  const EditItem* item = FindEditItem(itemName);
  return item && Applies(item->command, focus);
}

void RunEditCommand(const std::string& itemName, QWidget* focus) {
  const EditItem* item = FindEditItem(itemName);
  // Checking again keeps a command from running on a widget it no longer applies to, for instance
  // Paste after the clipboard has been emptied.
  if (!item || !Applies(item->command, focus)) return;
  if (item->command == EditCommand::Clear) {
    // The widgets' own clear() would empty the whole text; Delete removes the selection only.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
      line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
      text->textCursor().removeSelectedText();
    }
    return;
  }
  // A label has no copy slot.
  if (auto* label = qobject_cast<QLabel*>(focus)) {
    QApplication::clipboard()->setText(label->selectedText());
    return;
  }
  // Called by name through Qt's meta-object system; the listed slot names are those found on
  // QLineEdit, QTextEdit and QAbstractItemView.
  QMetaObject::invokeMethod(focus, item->slot);
}
