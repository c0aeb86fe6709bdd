/*
 * Keeps a list's rows as byte strings in a table model and shows them in a row-selecting table
 * view. New rows enter the model at once but reach the view in one batch, from a zero-delay timer
 * or when the view is shown, so "shown" can lag behind the row count. Range checks and reads use
 * all rows, while selection and change notices only touch shown rows. Column widths are recomputed
 * whenever the count, the width string or the viewport size changes.
 */
#include "toolkit/gui/listbox.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "toolkit/gui/application.h"
#include "toolkit/gui/property_table.h"
#include "toolkit/gui/qt_bytes.h"
#include "toolkit/gui/window.h"
#include "toolkit/text.h"

// Holds every row, including ones not yet announced; rowCount reports only "shown", so the view
// never asks for a row beyond it.
class ListboxModel : public QAbstractTableModel {
 public:
  explicit ListboxModel(QObject* parent) : QAbstractTableModel(parent) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shown; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto& row = rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // AddRow fills only column 0, so a row may have fewer cells than columns; the missing ones
    // display as empty.
    return column < row.size() ? FromBytes(row[column]) : QString();
  }

  // When HasHeading turns the heading on, every section's title is blank.
  QVariant headerData(int, Qt::Orientation, int role) const override {
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  }

  // Tells the view about every row added since the last time, in one notification.
  void Flush() {
    // Example: with shown at 3 and five rows, the view is told of rows 3 to 4 and shown becomes 5.
    if (rows.size() <= static_cast<std::size_t>(shown)) return;
    beginInsertRows(QModelIndex(), shown, static_cast<int>(rows.size()) - 1);
    shown = static_cast<int>(rows.size());
    endInsertRows();
  }

  void SetColumns(int count) {
    beginResetModel();
    columns = count;
    endResetModel();
  }

  void Remove(int row) {
    // Announcing pending rows first keeps shown equal to the row count, so the removed row is one
    // the view knows even if it was added in this pass.
    Flush();
    beginRemoveRows(QModelIndex(), row, row);
    rows.erase(rows.begin() + row);
    shown = static_cast<int>(rows.size());
    endRemoveRows();
  }

  void Clear() {
    // A flush still pending after the reset finds no new rows and does nothing.
    beginResetModel();
    rows.clear();
    shown = 0;
    endResetModel();
  }

  void ScheduleFlush() {
    // One timer serves any number of AddRow calls made before the event loop next runs, so they
    // cost a single insertion notice.
    if (flushScheduled) return;
    flushScheduled = true;
    QTimer::singleShot(0, this, [this] {
      flushScheduled = false;
      Flush();
    });
  }

  std::vector<std::vector<std::string>> rows;
  int columns = 1;
  int shown = 0;
  bool flushScheduled = false;
};

class ListboxView : public QTableView {
 public:
  ListboxView(Listbox& owner, QWidget* parent) : QTableView(parent), owner_(owner) {}

 protected:
  void showEvent(QShowEvent* event) override {
    // Rows added before the view appears are announced now, so the list is not first drawn empty.
    owner_.model_->Flush();
    QTableView::showEvent(event);
  }
  bool viewportEvent(QEvent* event) override {
    // Percentage and share widths depend on the viewport width, so each resize recomputes them.
    if (event->type() == QEvent::Resize) owner_.ApplyColumnWidths();
    return QTableView::viewportEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && owner_.CellClick) {
      // A click at (130, 45) in a cell whose corner is at (100, 40) gives (30, 5).
      const QPoint inCell = event->position().toPoint() - visualRect(index).topLeft();
      bool handled = false;
      Listbox& owner = owner_;
      RaiseEvent([&] { handled = owner.CellClick(owner, index.row(), index.column(), inCell.x(), inCell.y()); });
      // Skipping the base handler keeps this click from changing the selection.
      if (handled) {
        event->accept();
        return;
      }
    }
    QTableView::mousePressEvent(event);
  }

 private:
  Listbox& owner_;
};

// The model is parented to the view, so Qt deletes it with the view.
Listbox::Listbox(Window& owner, std::string name)
    : Control(owner, std::move(name), new ListboxView(*this, owner.contentWidget())),
      view_(static_cast<ListboxView*>(widget())),
      model_(new ListboxModel(view_)) {
  view_->setModel(model_);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->horizontalHeader()->hide();
  // Fixed sections, no minimum width and no stretched last section keep Qt from altering the
  // widths ApplyColumnWidths sets.
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->horizontalHeader()->setMinimumSectionSize(0);
  view_->horizontalHeader()->setStretchLastSection(false);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setWordWrap(false);
  view_->setTabKeyNavigation(false);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ApplyGrid();
}

Listbox::~Listbox() = default;

int Listbox::ColumnCount() const { return model_->columns; }

void Listbox::ColumnCount(int count) {
  if (count < 1) throw std::invalid_argument("A list needs at least one column, not " + std::to_string(count));
  // The section count changes with the reset, so the widths are applied again.
  model_->SetColumns(count);
  ApplyColumnWidths();
}

void Listbox::ColumnWidths(std::string widths) {
  // Each entry, spaces removed, may be empty or hold only digits, '.', '*' and '%'. The string is
  // stored only if all entries pass, so a rejected one leaves the previous widths in force.
  for (const std::string& entry : Split(widths, ",")) {
    const std::string trimmed = ReplaceAll(entry, " ", "");
    const bool ok = trimmed.empty() || trimmed.find_first_not_of("0123456789.*%") == std::string::npos;
    if (!ok) throw std::invalid_argument("Column width \"" + trimmed + "\" is not pixels, a percentage or *");
  }
  columnWidths_ = std::move(widths);
  ApplyColumnWidths();
}

void Listbox::ApplyColumnWidths() {
  const int total = view_->viewport()->width();
  // An empty string gives no entries, so every column becomes "*".
  const std::vector<std::string> entries = columnWidths_.empty() ? std::vector<std::string>{} : Split(columnWidths_, ",");
  std::vector<double> fixed(static_cast<std::size_t>(model_->columns), 0.0);
  std::vector<double> shares(fixed.size(), 0.0);
  double used = 0, shareSum = 0;
  for (std::size_t column = 0; column < fixed.size(); ++column) {
    const std::string entry = column < entries.size() ? ReplaceAll(entries[column], " ", "") : "*";
    // Plain "*" or an empty entry counts as a share of 1; a longer share entry takes Val of the
    // entry. '%' gives a fraction of the viewport; anything else gives pixels.
    if (entry.empty() || entry.back() == '*') {
      shares[column] = entry.size() > 1 ? Val(entry) : 1.0;
      shareSum += shares[column];
    } else if (entry.back() == '%') {
      fixed[column] = total * Val(entry) / 100.0;
      used += fixed[column];
    } else {
      fixed[column] = Val(entry);
      used += fixed[column];
    }
  }
  // Shares split what fixed columns leave, clamped at 0. Taking Val("100") as 100, a 400-pixel
  // viewport with "100,*,*" over three columns gives 100, 150 and 150.
  const double rest = std::max(0.0, total - used);
  for (std::size_t column = 0; column < fixed.size(); ++column) {
    // A column with share 0 falls back to its fixed width, which is also 0. shareSum is positive
    // whenever any share is, and widths are truncated to whole pixels.
    const double width = shares[column] > 0 ? rest * shares[column] / shareSum : fixed[column];
    view_->horizontalHeader()->resizeSection(static_cast<int>(column), static_cast<int>(width));
  }
}

void Listbox::SelectionType(int type) {
  selectionType_ = type;
  // Clearing first keeps a switch from several rows to one from leaving several selected.
  view_->clearSelection();
  // Any value other than 1 gives single selection.
  view_->setSelectionMode(type == 1 ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool Listbox::HasHeading() const { return !view_->horizontalHeader()->isHidden(); }
void Listbox::HasHeading(bool heading) { view_->horizontalHeader()->setVisible(heading); }

void Listbox::GridLinesHorizontal(int code) {
  gridLinesHorizontal_ = code;
  ApplyGrid();
}

void Listbox::GridLinesVertical(int code) {
  gridLinesVertical_ = code;
  ApplyGrid();
}

// Qt draws the grid in both directions or in none.
void Listbox::ApplyGrid() { view_->setShowGrid(gridLinesHorizontal_ >= 2 || gridLinesVertical_ >= 2); }

void Listbox::ScrollbarHorizontal(bool shown) {
  scrollbarHorizontal_ = shown;
  view_->setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Listbox::AddRow(const std::string& text) {
  // ListCount includes the row at once, but the view shows it only after the next flush.
  model_->rows.push_back({text});
  lastIndex_ = static_cast<std::int64_t>(model_->rows.size()) - 1;
  model_->ScheduleFlush();
}

void Listbox::CheckRow(std::int64_t row) const {
  if (row < 0 || row >= ListCount()) {
    throw std::out_of_range("Row " + std::to_string(row) + " of " + Name() + " does not exist (" +
                            std::to_string(ListCount()) + " rows)");
  }
}

std::string Listbox::Cell(std::int64_t row, std::int64_t column) const {
  CheckRow(row);
  if (column < 0 || column >= model_->columns) {
    throw std::out_of_range("Column " + std::to_string(column) + " of " + Name() + " does not exist");
  }
  const auto& cells = model_->rows[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : std::string();
}

void Listbox::Cell(std::int64_t row, std::int64_t column, const std::string& text) {
  CheckRow(row);
  if (column < 0 || column >= model_->columns) {
    throw std::out_of_range("Column " + std::to_string(column) + " of " + Name() + " does not exist");
  }
  auto& cells = model_->rows[static_cast<std::size_t>(row)];
  // Growing the row makes the column exist, and any cells in between are empty.
  if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
  cells[static_cast<std::size_t>(column)] = text;
  // Pending rows get no notice; the view reads them in full when they are announced.
  if (row < model_->shown) {
    const QModelIndex index = model_->index(static_cast<int>(row), static_cast<int>(column));
    emit model_->dataChanged(index, index);
  }
}

void Listbox::RemoveRow(std::int64_t row) {
  CheckRow(row);
  model_->Remove(static_cast<int>(row));
}

void Listbox::DeleteAllRows() {
  model_->Clear();
  lastIndex_ = -1;
}

std::int64_t Listbox::ListCount() const { return static_cast<std::int64_t>(model_->rows.size()); }

// Counts the rows whose every column is selected, which with whole-row selection is each selected
// row.
std::int64_t Listbox::SelCount() const { return view_->selectionModel()->selectedRows().size(); }

bool Listbox::Selected(std::int64_t row) const {
  CheckRow(row);
  // The view cannot have selected a row it has not been told about.
  return row < model_->shown && view_->selectionModel()->isRowSelected(static_cast<int>(row), QModelIndex());
}

void Listbox::Selected(std::int64_t row, bool selected) {
  CheckRow(row);
  // A pending row has no valid model index until it is announced.
  model_->Flush();
  const QModelIndex index = model_->index(static_cast<int>(row), 0);
  QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
  if (!selected) {
    flags |= QItemSelectionModel::Deselect;
  } else {
    // ClearAndSelect drops any other selected row, while Select in mode 1 adds to the selection.
    flags |= selectionType_ == 1 ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
  }
  view_->selectionModel()->select(index, flags);
}

bool Listbox::ShowsAtCurrentSize() const {
  // Requires one default-height row plus the frame at top and bottom; 30-pixel rows and a 1-pixel
  // frame need a height of 32.
  return Width() > 0 && Height() >= view_->verticalHeader()->defaultSectionSize() + 2 * view_->frameWidth();
}

bool Listbox::ApplyProperty(const Property& property) {
  // The table is built once. Each setter's typed reader throws on a value of the wrong type, and
  // ScrollBarVertical is set on the view without being stored.
  static const PropertyTable<Listbox> table(
      {
          {"ColumnCount", [](Listbox& c, const Property& p) { c.ColumnCount(AsInt(p)); }},
          {"ColumnWidths", [](Listbox& c, const Property& p) { c.ColumnWidths(AsText(p)); }},
          {"SelectionType", [](Listbox& c, const Property& p) { c.SelectionType(AsInt(p)); }},
          {"HasHeading", [](Listbox& c, const Property& p) { c.HasHeading(AsBool(p)); }},
          {"GridLinesHorizontal", [](Listbox& c, const Property& p) { c.GridLinesHorizontal(AsInt(p)); }},
          {"GridLinesVertical", [](Listbox& c, const Property& p) { c.GridLinesVertical(AsInt(p)); }},
          {"ScrollbarHorizontal", [](Listbox& c, const Property& p) { c.ScrollbarHorizontal(AsBool(p)); }},
          {"ScrollBarVertical",
           [](Listbox& c, const Property& p) {
             c.view_->setVerticalScrollBarPolicy(AsBool(p) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
           }},
      },
      // The view's own behaviour already, or nothing it has: a border, scroll bars only when needed,
      // a focus frame, fixed columns, no dragging, no levels, rows of the default height.
      {"RequiresSelection", "ColumnsResizable", "EnableDrag", "EnableDragReorder", "Border", "AutoHideScrollbars",
       "Hierarchical", "DefaultRowHeight", "UseFocusRing", "Transparent"});
  // Names the table neither sets nor lists as inert go on to the general control properties.
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}
