#pragma once
// The controls of a window. Each wraps one Qt widget that its window owns, sits at a fixed pixel
// place on the window's content area (no layouts: a control never moves unless code moves it)
// and raises its events through std::function members.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/gui/design_record.h"
#include "toolkit/gui/picture.h"

class QWidget;
class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class Window;

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  const std::string& Name() const { return name_; }
  Window& Owner() const { return owner_; }

  virtual int Left() const { return left_; }
  virtual void Left(int left);
  virtual int Top() const { return top_; }
  virtual void Top(int top);
  virtual int Width() const { return width_; }
  virtual void Width(int width);
  virtual int Height() const { return height_; }
  virtual void Height(int height);

  bool Enabled() const;
  void Enabled(bool enabled);
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  void SetFocus();
  // Focus order among the window's controls, lowest first. Tab passes over a control that lies
  // wholly outside its window's content area, where no one can see it.
  int TabIndex() const { return tabIndex_; }
  void TabIndex(int index);

  // Font: "System" is the system's default font, size 0 its default size (points).
  const std::string& TextFont() const { return fontName_; }
  double TextSize() const { return textSize_; }
  void TextSize(double points);
  bool Bold() const { return bold_; }
  void Bold(bool bold);
  bool Italic() const { return italic_; }
  void Italic(bool italic);

  // Applies each property in order; an unknown name or a value of the wrong type throws
  // std::invalid_argument naming it.
  void SetProperties(const DesignRecord& record);
  // A property that is accepted but has no effect on this platform; nullptr when never set.
  const PropertyValue* StoredProperty(const std::string& name) const;

  QWidget* widget() const { return widget_; }

 protected:
  friend class Window;
  Control(Window& owner, std::string name, QWidget* widget);

  // Handles one property; false when the name is not one of this class's.
  virtual bool ApplyProperty(const std::string& name, const PropertyValue& value);
  // Keeps the value of a property from `names` that the platform cannot show; false for others.
  bool StoreIfOneOf(const std::string& name, const PropertyValue& value, std::initializer_list<const char*> names);
  // Puts the widget at the control's place; sizes below 0 become 0.
  virtual void PlaceWidget();
  // False when the control's size leaves no room for anything it shows.
  virtual bool ShowsAtCurrentSize() const { return true; }
  void ApplyVisibility();

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

 private:
  void ApplyFont();
  // Whether Tab stops at the control; its window decides from where the control lies.
  void TabReachable(bool reachable);

  Window& owner_;
  std::string name_;
  QWidget* widget_;
  bool visible_ = true;
  int tabIndex_ = 0;
  bool tabWithheld_ = false;
  std::string fontName_ = "System";
  double textSize_ = 0;
  bool bold_ = false, italic_ = false, underline_ = false;
  std::map<std::string, PropertyValue> stored_;
};

class Label : public Control {
 public:
  Label(Window& owner, std::string name);
  const std::string& Text() const { return text_; }
  void Text(std::string text);
  bool Multiline() const { return multiline_; }
  void Multiline(bool multiline);
  bool Selectable() const { return selectable_; }
  void Selectable(bool selectable);
  std::uint32_t TextColor() const { return textColor_; }
  void TextColor(std::uint32_t rgb);
  // 0 left, 1 centre, 2 right.
  int TextAlign() const { return textAlign_; }
  void TextAlign(int align);
  bool Transparent() const { return transparent_; }
  void Transparent(bool transparent);

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  void ShowText();
  QLabel* label_;
  std::string text_;
  bool multiline_ = false, selectable_ = false, transparent_ = true;
  std::uint32_t textColor_ = 0;
  int textAlign_ = 0;
};

class TextField : public Control {
 public:
  TextField(Window& owner, std::string name);
  std::string Text() const;
  void Text(const std::string& text);

  // Raised for each key typed into the field with the key's character (Return and Enter give
  // "\r"); true keeps the key from the field.
  std::function<bool(TextField&, const std::string& key)> KeyDown;

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  QLineEdit* edit_;
};

// Multi-line text. The text lives in this object, byte for byte with its line ends as given;
// the widget is brought up to date only when the event loop next runs or the widget is shown,
// so growing a long text bit by bit costs linear time.
class TextArea;

// The text of a TextArea as read: it reads like a const std::string, and it makes the usual
// `area.Text(area.Text() + more)` an append in place, so building a long text piece by piece
// costs linear time, not a copy of the whole text per piece.
class TextAreaText {
 public:
  class Appended;

  operator const std::string&() const { return *text_; }
  operator std::string_view() const { return *text_; }
  const std::string& str() const { return *text_; }

  friend bool operator==(const TextAreaText& text, std::string_view other) { return text.str() == other; }
  friend std::ostream& operator<<(std::ostream& out, const TextAreaText& text) { return out << text.str(); }
  friend Appended operator+(const TextAreaText& text, std::string_view tail);

 private:
  friend class TextArea;
  TextAreaText(const TextArea& area, const std::string& text, std::uint64_t version)
      : area_(&area), text_(&text), version_(version) {}
  const TextArea* area_;
  const std::string* text_;
  std::uint64_t version_;
};

// A text area's text with more appended; used up within the expression that makes it.
class TextAreaText::Appended {
 public:
  Appended operator+(std::string_view more) && {
    tail_.append(more);
    return std::move(*this);
  }
  operator std::string() && { return *base_.text_ + tail_; }

 private:
  friend class TextArea;
  friend Appended operator+(const TextAreaText& text, std::string_view tail);
  Appended(const TextAreaText& base, std::string_view tail) : base_(base), tail_(tail) {}
  TextAreaText base_;
  std::string tail_;
};

inline TextAreaText::Appended operator+(const TextAreaText& text, std::string_view tail) { return {text, tail}; }

class TextArea : public Control {
 public:
  TextArea(Window& owner, std::string name);
  TextAreaText Text() const { return TextAreaText(*this, text_, version_); }
  void Text(std::string text);
  // Appends in place when `text` is this area's current text with more after it.
  void Text(TextAreaText::Appended&& text);
  void AppendText(std::string_view tail);
  // True: Tab types a tab character. False (the default): Tab moves on to the next control.
  bool AcceptTabs() const;
  void AcceptTabs(bool accept);

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  friend class TextAreaSync;
  void MarkChanged();
  void UpdateWidget();
  void TakeWidgetText();

  QTextEdit* edit_;
  std::string text_;
  std::uint64_t version_ = 0;  // counts changes, so a stale read is never taken for the current text
  bool widgetStale_ = false;
  bool updateScheduled_ = false;
  bool updatingWidget_ = false;
};

class PushButton : public Control {
 public:
  PushButton(Window& owner, std::string name);
  std::string Caption() const { return caption_; }
  void Caption(std::string caption);
  bool Default() const { return default_; }
  void Default(bool isDefault);
  bool Cancel() const { return cancel_; }
  void Cancel(bool isCancel) { cancel_ = isCancel; }
  // Presses the button as a click does: raises Action when it is enabled.
  void Push();

  std::function<void(PushButton&)> Action;

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  QPushButton* button_;
  std::string caption_;
  bool default_ = false, cancel_ = false;
};

class BevelButton : public Control {
 public:
  BevelButton(Window& owner, std::string name);
  std::string Caption() const { return caption_; }
  void Caption(std::string caption);

  std::function<void(BevelButton&)> Action;

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  QPushButton* button_;
  std::string caption_;
};

class CheckBox : public Control {
 public:
  CheckBox(Window& owner, std::string name);
  std::string Caption() const { return caption_; }
  void Caption(std::string caption);
  bool Value() const;
  void Value(bool ticked);

  // Raised whenever the value changes, by the user or by code.
  std::function<void(CheckBox&)> Action;

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  QCheckBox* box_;
  std::string caption_;
};

// All radio buttons of one window form one group: at most one is on, none at first, and turning
// one on turns the others off.
class RadioButton : public Control {
 public:
  RadioButton(Window& owner, std::string name);
  std::string Caption() const { return caption_; }
  void Caption(std::string caption);
  bool Value() const;
  void Value(bool on);

  // Raised only when this button becomes the chosen one, never when it is turned off.
  std::function<void(RadioButton&)> Action;

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  void BecameChosen();
  QRadioButton* button_;
  std::string caption_;
};

class ListboxModel;
class ListboxView;

// Rows of text cells. The rows live in this object (exact bytes); the view is told about new
// rows in one batch when the event loop next runs or the view is shown.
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
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;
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

// Shows its backdrop at its top-left corner as it is (not scaled); blank without one.
class Canvas : public Control {
 public:
  Canvas(Window& owner, std::string name);
  const std::shared_ptr<const Picture>& Backdrop() const { return backdrop_; }
  void Backdrop(std::shared_ptr<const Picture> picture);

  // Raised when its window becomes the active window.
  std::function<void(Canvas&)> Activate;

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  std::shared_ptr<const Picture> backdrop_;
};

// A straight line between two points in window coordinates. Left, Top, Width and Height are
// its bounding box (a vertical line is 0 wide); the drawn width adds BorderWidth.
class Line : public Control {
 public:
  Line(Window& owner, std::string name);
  int X1() const { return x1_; }
  void X1(int x);
  int Y1() const { return y1_; }
  void Y1(int y);
  int X2() const { return x2_; }
  void X2(int x);
  int Y2() const { return y2_; }
  void Y2(int y);
  int BorderWidth() const { return borderWidth_; }
  void BorderWidth(int width);
  std::uint32_t LineColor() const { return lineColor_; }
  void LineColor(std::uint32_t rgb);

  int Left() const override;
  void Left(int left) override;
  int Top() const override;
  void Top(int top) override;
  int Width() const override;
  void Width(int width) override;
  int Height() const override;
  void Height(int height) override;

 protected:
  bool ApplyProperty(const std::string& name, const PropertyValue& value) override;
  void PlaceWidget() override;

 private:
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int borderWidth_ = 1;
  std::uint32_t lineColor_ = 0;
};
