#pragma once
// The list: rows of text cells.

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/gui/control.h"

class ListboxModel;
class ListboxView;

// The rows live in this object (exact bytes); the view is told about new rows in one batch when
// the event loop next runs or the view is shown.
class Listbox : public Control {
 public:
  Listbox(Window& owner, std::string name);
  ~Listbox() override;

  int ColumnCount() const;
  void ColumnCount(int count);
  // Comma-separated widths: pixels ("250"), a percentage ("50%") or "*" (a share of the rest);
  // columns without an entry share the rest like "*".
  const std::string& ColumnWidths() const { return columnWidths_; }
  void ColumnWidths(std::string widths);
  // 0 one row at a time, 1 several rows.
  int SelectionType() const { return selectionType_; }
  void SelectionType(int type);
  bool HasHeading() const;
  void HasHeading(bool heading);
  // Grid-line style codes: 2 and above draw lines; 0 and 1 none.
  int GridLinesHorizontal() const { return gridLinesHorizontal_; }
  void GridLinesHorizontal(int code);
  int GridLinesVertical() const { return gridLinesVertical_; }
  void GridLinesVertical(int code);
  bool ScrollbarHorizontal() const { return scrollbarHorizontal_; }
  void ScrollbarHorizontal(bool shown);

  // Appends a row with `text` in column 0.
  void AddRow(const std::string& text);
  // Row and column out of range throw std::out_of_range.
  std::string Cell(std::int64_t row, std::int64_t column) const;
  void Cell(std::int64_t row, std::int64_t column, const std::string& text);
  void RemoveRow(std::int64_t row);
  void DeleteAllRows();
  std::int64_t ListCount() const;
  std::int64_t SelCount() const;
  bool Selected(std::int64_t row) const;
  void Selected(std::int64_t row, bool selected);
  // The row last added, -1 when none.
  std::int64_t LastIndex() const { return lastIndex_; }

  // A click on a cell (not outside the rows): row, column, and x and y within the cell. A true
  // result keeps the click from selecting.
  std::function<bool(Listbox&, std::int64_t row, std::int64_t column, std::int64_t x, std::int64_t y)> CellClick;

 protected:
  bool ApplyProperty(const Property& property) override;
  bool ShowsAtCurrentSize() const override;

 private:
  friend class ListboxView;
  void CheckRow(std::int64_t row) const;
  void ApplyColumnWidths();
  void ApplyGrid();

  ListboxView* view_;
  ListboxModel* model_;
  std::string columnWidths_;
  int selectionType_ = 0;
  int gridLinesHorizontal_ = 0, gridLinesVertical_ = 0;
  bool scrollbarHorizontal_ = false;
  std::int64_t lastIndex_ = -1;
};
