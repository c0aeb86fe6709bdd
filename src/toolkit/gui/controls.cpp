/*
 * Implements the base control and the concrete controls: labels, text fields and areas, buttons,
 * lists, canvases and lines. Each control wraps one Qt widget that is a child of its window's
 * content widget. Each ApplyProperty is a chain of name tests that ends in Control::ApplyProperty.
 * Names a class knows but does not apply are kept in stored_ by StoreIfOneOf and can be read back
 * with StoredProperty. Any other name makes SetProperties throw. Qt signals and event filters call
 * the std::function events through RaiseEvent. TextArea and Listbox collect changes and pass them
 * to the widget on a zero-delay timer, so a run of changes costs one widget update.
 */
#include "toolkit/gui/controls.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "toolkit/gui/application.h"
#include "toolkit/gui/window.h"
#include "toolkit/text.h"

namespace {

// Reads the bytes as UTF-8. The length is passed explicitly, so embedded NUL bytes are not cut
// off.
QString FromBytes(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

// IntegerValue checks the value's type, using the name for its error message; the result is then
// narrowed to int by a cast.
int ToInt(const std::string& name, const PropertyValue& value) { return static_cast<int>(IntegerValue(name, value)); }

// Only the low 24 bits are used, so a value such as 0xFF336699 shows as 0x336699, fully opaque.
QColor ToColor(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFFu)); }

std::uint32_t ToRgb(const std::string& name, const PropertyValue& value) {
  // Masked the same way as ToColor, so a stored colour equals the one shown.
  return static_cast<std::uint32_t>(IntegerValue(name, value)) & 0xFFFFFFu;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(Window& owner, std::string name, QWidget* widget)
    : owner_(owner), name_(std::move(name)), widget_(widget) {
  // Zero size at first; nothing shows until a place and a size are set.
  widget_->setGeometry(0, 0, 0, 0);
}

Control::~Control() = default;

void Control::Left(int left) {
  left_ = left;
  PlaceWidget();
}

void Control::Top(int top) {
  top_ = top;
  PlaceWidget();
}

void Control::Width(int width) {
  width_ = width;
  PlaceWidget();
  // Width and height can change whether ShowsAtCurrentSize passes, so visibility is checked again
  // after placing.
  ApplyVisibility();
}

void Control::Height(int height) {
  height_ = height;
  PlaceWidget();
  ApplyVisibility();
}

void Control::PlaceWidget() {
  // Only the widget gets the clamped size; width_ and height_ keep any negative value they were
  // given.
  widget_->setGeometry(left_, top_, std::max(0, width_), std::max(0, height_));
  owner_.UpdateTabOrder();
}

// The widget is shown only when code wants it visible and the control fits at its size; visible_
// keeps the request either way.
void Control::ApplyVisibility() { widget_->setVisible(visible_ && ShowsAtCurrentSize()); }

bool Control::Enabled() const { return widget_->isEnabled(); }
void Control::Enabled(bool enabled) { widget_->setEnabled(enabled); }

void Control::Visible(bool visible) {
  visible_ = visible;
  ApplyVisibility();
}

void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

void Control::TabIndex(int index) {
  tabIndex_ = index;
  owner_.UpdateTabOrder();
}

// tabWithheld_ marks a TabFocus bit removed here. Only that bit is ever restored, so a widget that
// never accepted Tab stays so.
void Control::TabReachable(bool reachable) {
  const int policy = widget_->focusPolicy();
  if (!reachable && (policy & Qt::TabFocus)) {
    widget_->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy & ~Qt::TabFocus));
    tabWithheld_ = true;
  } else if (reachable && tabWithheld_) {
    widget_->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy | Qt::TabFocus));
    tabWithheld_ = false;
  }
}

void Control::TextSize(double points) {
  textSize_ = points;
  ApplyFont();
}

void Control::Bold(bool bold) {
  bold_ = bold;
  ApplyFont();
}

void Control::Italic(bool italic) {
  italic_ = italic;
  ApplyFont();
}

void Control::ApplyFont() {
  // Rebuilt from the application font each time, so switching a flag off or the size back to 0
  // restores the default.
  QFont font = QApplication::font();
  if (!fontName_.empty() && fontName_ != "System") font.setFamily(FromBytes(fontName_));
  // Design sizes are points at 72 per inch, one per pixel: the fixed layouts were drawn so.
  if (textSize_ > 0) font.setPixelSize(qRound(textSize_));
  font.setBold(bold_);
  font.setItalic(italic_);
  font.setUnderline(underline_);
  widget_->setFont(font);
}

void Control::SetProperties(const DesignRecord& record) {
  for (const Property& property : record) {
    // The first unknown name throws; the properties before it have already been applied.
    if (!ApplyProperty(property.name, property.value)) {
      throw std::invalid_argument("Unknown property " + property.name + " for the control " + name_);
    }
  }
}

// Matching is exact and case-sensitive. Storing a name again replaces the earlier value.
bool Control::StoreIfOneOf(const std::string& name, const PropertyValue& value,
                           std::initializer_list<const char*> names) {
  for (const char* candidate : names) {
    if (name == candidate) {
      stored_[name] = value;
      return true;
    }
  }
  return false;
}

const PropertyValue* Control::StoredProperty(const std::string& name) const {
  auto found = stored_.find(name);
  // nullptr when the name was never stored.
  return found == stored_.end() ? nullptr : &found->second;
}

bool Control::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "Left") {
    Left(ToInt(name, value));
  } else if (name == "Top") {
    Top(ToInt(name, value));
  } else if (name == "Width") {
    Width(ToInt(name, value));
  } else if (name == "Height") {
    Height(ToInt(name, value));
  } else if (name == "Enabled") {
    Enabled(BoolValue(name, value));
  } else if (name == "Visible") {
    Visible(BoolValue(name, value));
  } else if (name == "TabIndex") {
    TabIndex(ToInt(name, value));
  } else if (name == "TextFont") {
    // There is no public setter for these two, so the field is written and the font re-applied
    // here.
    fontName_ = TextValue(name, value);
    ApplyFont();
  } else if (name == "TextSize") {
    TextSize(NumberValue(name, value));
  } else if (name == "Bold") {
    Bold(BoolValue(name, value));
  } else if (name == "Italic") {
    Italic(BoolValue(name, value));
  } else if (name == "Underline") {
    underline_ = BoolValue(name, value);
    ApplyFont();
  } else {
    // These names are accepted and kept, but they change nothing on the widget. Any other name
    // returns false, which SetProperties turns into an exception.
    return StoreIfOneOf(name, value,
                        {"LockLeft", "LockTop", "LockRight", "LockBottom", "TabStop", "TabPanelIndex",
                         "AutoDeactivate", "HelpTag", "Index", "InitialParent", "DataField", "DataSource",
                         "Scope", "UseFocusRing", "AcceptFocus", "AcceptTabs", "Transparent", "TextUnit",
                         "Border", "HasBackColor", "BackColor"});
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Label

Label::Label(Window& owner, std::string name)
    : Control(owner, std::move(name), new QLabel(owner.contentWidget())), label_(static_cast<QLabel*>(widget())) {
  // Plain text format, so text containing markup characters shows as written and is not read as
  // rich text.
  label_->setTextFormat(Qt::PlainText);
  // A label never takes focus, by Tab or by click.
  label_->setFocusPolicy(Qt::NoFocus);
  // Applied once at construction, so an empty label already has the default alignment and
  // wrapping.
  ShowText();
}

void Label::Text(std::string text) {
  text_ = std::move(text);
  ShowText();
}

void Label::Multiline(bool multiline) {
  multiline_ = multiline;
  ShowText();
}

// Selection by mouse only; the label still cannot take keyboard focus.
void Label::Selectable(bool selectable) {
  selectable_ = selectable;
  label_->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

void Label::TextColor(std::uint32_t rgb) {
  textColor_ = rgb & 0xFFFFFFu;
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, ToColor(textColor_));
  label_->setPalette(palette);
}

void Label::TextAlign(int align) {
  textAlign_ = align;
  ShowText();
}

// With no auto-fill the parent shows through behind the text; false paints the palette's
// background.
void Label::Transparent(bool transparent) {
  transparent_ = transparent;
  label_->setAutoFillBackground(!transparent);
}

void Label::ShowText() {
  std::string shown = text_;
  if (!multiline_) {
    // One line: line ends at the end show nothing, others show as blanks.
    while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n')) shown.pop_back();
    shown = ReplaceLineEndings(shown, " ");
  } else {
    shown = ReplaceLineEndings(shown, "\n");
  }
  label_->setText(FromBytes(shown));
  label_->setWordWrap(multiline_);
  // TextAlign 1 centres and 2 aligns right; any other code, such as 0 or 3, aligns left. Multiline
  // text starts at the top, and a single line is centred vertically.
  const Qt::Alignment horizontal = textAlign_ == 1 ? Qt::AlignHCenter : textAlign_ == 2 ? Qt::AlignRight : Qt::AlignLeft;
  label_->setAlignment(horizontal | (multiline_ ? Qt::AlignTop : Qt::AlignVCenter));
}

bool Label::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "Text") {
    Text(TextValue(name, value));
  } else if (name == "Multiline") {
    Multiline(BoolValue(name, value));
  } else if (name == "Selectable") {
    Selectable(BoolValue(name, value));
  } else if (name == "TextColor") {
    TextColor(ToRgb(name, value));
  } else if (name == "TextAlign") {
    TextAlign(ToInt(name, value));
  } else if (name == "Transparent") {
    Transparent(BoolValue(name, value));
  } else {
    return Control::ApplyProperty(name, value);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// TextField

namespace {

// Hands the keys typed into a text field to its KeyDown event first.
class TextFieldKeys : public QObject {
 public:
  TextFieldKeys(TextField& field, QObject* parent) : QObject(parent), field_(field) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Events other than key presses, and key presses when KeyDown is unset, go on to the widget
    // untouched.
    if (event->type() != QEvent::KeyPress || !field_.KeyDown) return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const bool enter = press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter;
    // Return and keypad Enter both reach KeyDown as "\r", whatever text Qt attaches to them.
    const std::string key = enter ? "\r" : ToBytes(press->text());
    // Keys that type no text, such as arrows or lone modifiers, skip KeyDown and reach the widget.
    if (key.empty()) return false;
    bool handled = false;
    // A plain reference is copied out so the lambda captures locals only; handled is written
    // inside the event.
    TextField& field = field_;
    RaiseEvent([&] { handled = field.KeyDown(field, key); });
    // true swallows the key so the field never types it; false lets Qt insert it as usual.
    return handled;
  }

 private:
  TextField& field_;
};

}  // namespace

TextField::TextField(Window& owner, std::string name)
    : Control(owner, std::move(name), new QLineEdit(owner.contentWidget())),
      edit_(static_cast<QLineEdit*>(widget())) {
  // The filter's parent is the line edit, so it is deleted with it.
  edit_->installEventFilter(new TextFieldKeys(*this, edit_));
}

// Read from the widget each time; a text field keeps no copy of its text.
std::string TextField::Text() const { return ToBytes(edit_->text()); }
void TextField::Text(const std::string& text) { edit_->setText(FromBytes(text)); }

bool TextField::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "Text") {
    Text(TextValue(name, value));
    return true;
  }
  return StoreIfOneOf(name, value,
                      {"Alignment", "AutomaticallyCheckSpelling", "CueText", "Hint", "Format", "HasBorder",
                       "LimitText", "Mask", "Password", "ReadOnly", "TextColor", "ValidationMask"}) ||
         Control::ApplyProperty(name, value);
}

// ---------------------------------------------------------------------------------------------
// TextArea

// Brings the widget up to date before it is seen or typed into.
class TextAreaSync : public QObject {
 public:
  TextAreaSync(TextArea& area, QObject* parent) : QObject(parent), area_(area) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // UpdateWidget returns at once when nothing is stale, so frequent paint events cost little.
    if (type == QEvent::Show || type == QEvent::FocusIn || type == QEvent::Paint) area_.UpdateWidget();
    return QObject::eventFilter(watched, event);
  }

 private:
  TextArea& area_;
};

TextArea::TextArea(Window& owner, std::string name)
    : Control(owner, std::move(name), new QTextEdit(owner.contentWidget())),
      edit_(static_cast<QTextEdit*>(widget())) {
  // Pasted rich text arrives as plain text.
  edit_->setAcceptRichText(false);
  // With no horizontal scroll bar, long lines are wrapped instead of scrolled.
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves focus by default; AcceptTabs(true) lets it type a tab instead.
  edit_->setTabChangesFocus(true);
  edit_->installEventFilter(new TextAreaSync(*this, edit_));
  // The user's edits flow back into text_ through TakeWidgetText.
  QObject::connect(edit_, &QTextEdit::textChanged, edit_, [this] { TakeWidgetText(); });
}

// Only text_ changes now; the widget catches up on the timer or when it is shown, focused or
// painted.
void TextArea::Text(std::string text) {
  text_ = std::move(text);
  MarkChanged();
}

void TextArea::Text(TextAreaText::Appended&& text) {
  // The base records an area and a version. When they match this area now, text_ still equals the
  // base, so appending the tail alone gives the same text without rebuilding it. Any other value
  // is converted and replaces the whole text.
  if (text.base_.area_ == this && text.base_.version_ == version_) {
    AppendText(text.tail_);
  } else {
    Text(static_cast<std::string>(std::move(text)));
  }
}

void TextArea::AppendText(std::string_view tail) {
  text_.append(tail);
  MarkChanged();
}

void TextArea::MarkChanged() {
  // Each change bumps version_, so an Appended built before the change no longer matches and falls
  // back to a full replace.
  ++version_;
  widgetStale_ = true;
  // Many changes within one turn of the event loop schedule a single timer.
  if (updateScheduled_) return;
  updateScheduled_ = true;
  // With edit_ as the context, the timer does nothing once the widget is gone.
  QTimer::singleShot(0, edit_, [this] {
    updateScheduled_ = false;
    // Laying out a long text that no one can see (a working buffer off its window's area) would
    // stall the loop for seconds; such an area catches up when it is shown or painted.
    if (!edit_->visibleRegion().isEmpty()) UpdateWidget();
  });
}

void TextArea::UpdateWidget() {
  if (!widgetStale_) return;
  // setPlainText emits textChanged. The flag makes TakeWidgetText ignore it, so the widget's
  // converted copy does not replace text_ and its own line endings.
  updatingWidget_ = true;
  // The widget sees "\n" line ends, while text_ keeps the endings it was given until the user
  // edits.
  edit_->setPlainText(FromBytes(ReplaceLineEndings(text_, "\n")));
  updatingWidget_ = false;
  widgetStale_ = false;
}

void TextArea::TakeWidgetText() {
  if (updatingWidget_) return;
  // The text set by code wins over an edit made to a widget that had not yet shown it.
  if (widgetStale_) {
    UpdateWidget();
    return;
  }
  // After a user edit, text_ becomes the widget's text with "\n" line ends. The version bump
  // invalidates any older Appended.
  text_ = ToBytes(edit_->toPlainText());
  ++version_;
}

// Accepting tabs is the inverse of Tab moving focus; the widget's flag is the only state.
bool TextArea::AcceptTabs() const { return !edit_->tabChangesFocus(); }
void TextArea::AcceptTabs(bool accept) { edit_->setTabChangesFocus(!accept); }

bool TextArea::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "Text") {
    Text(TextValue(name, value));
    return true;
  }
  // Both spellings of the name set the same thing.
  if (name == "AcceptTabs" || name == "AllowTabs") {
    AcceptTabs(BoolValue(name, value));
    return true;
  }
  return StoreIfOneOf(name, value,
                      {"Multiline", "Styled", "ScrollbarVertical", "ScrollbarHorizontal", "ScrollBarVertical",
                       "ScrollBarHorizontal", "AutomaticallyCheckSpelling", "ReadOnly", "Alignment", "Format",
                       "HasBorder", "LimitText", "Mask", "TextColor", "Hint", "LineHeight", "LineSpacing",
                       "UnicodeMode", "AllowFocusRing", "AllowStyledText", "HideSelection"}) ||
         Control::ApplyProperty(name, value);
}

// ---------------------------------------------------------------------------------------------
// PushButton and BevelButton

PushButton::PushButton(Window& owner, std::string name)
    : Control(owner, std::move(name), new QPushButton(owner.contentWidget())),
      button_(static_cast<QPushButton*>(widget())) {
  // Action is read when the click comes, so it may be assigned after construction.
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    if (Action) RaiseEvent([this] { Action(*this); });
  });
}

void PushButton::Caption(std::string caption) {
  caption_ = std::move(caption);
  button_->setText(FromBytes(caption_));
}

// click() goes through clicked and so reaches Action the same way a user's click does.
void PushButton::Push() { button_->click(); }

void PushButton::Default(bool isDefault) {
  default_ = isDefault;
  button_->setDefault(isDefault);
}

bool PushButton::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "Caption") {
    Caption(TextValue(name, value));
  } else if (name == "Default") {
    Default(BoolValue(name, value));
  } else if (name == "Cancel") {
    Cancel(BoolValue(name, value));
  } else {
    // The style names are kept in stored_ and have no effect on the look.
    return StoreIfOneOf(name, value, {"ButtonStyle", "MacButtonStyle"}) || Control::ApplyProperty(name, value);
  }
  return true;
}

BevelButton::BevelButton(Window& owner, std::string name)
    : Control(owner, std::move(name), new QPushButton(owner.contentWidget())),
      button_(static_cast<QPushButton*>(widget())) {
  // Keeps the bevel button from becoming a dialog's default button when it takes focus.
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    if (Action) RaiseEvent([this] { Action(*this); });
  });
}

void BevelButton::Caption(std::string caption) {
  caption_ = std::move(caption);
  button_->setText(FromBytes(caption_));
}

bool BevelButton::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "Caption") {
    Caption(TextValue(name, value));
    return true;
  }
  // The bevel, caption and icon codes choose a look; a plain push button stands in for all.
  return StoreIfOneOf(name, value,
                      {"Bevel", "CaptionAlign", "CaptionPlacement", "CaptionDelta", "IconAlign", "IconDX",
                       "IconDY", "ButtonType", "HasMenu", "MenuValue", "Value", "TextColor", "Icon"}) ||
         Control::ApplyProperty(name, value);
}

// ---------------------------------------------------------------------------------------------
// CheckBox and RadioButton

CheckBox::CheckBox(Window& owner, std::string name)
    : Control(owner, std::move(name), new QCheckBox(owner.contentWidget())),
      box_(static_cast<QCheckBox*>(widget())) {
  // toggled fires for changes made by code too, but not when the value set equals the current one.
  QObject::connect(box_, &QCheckBox::toggled, box_, [this] {
    if (Action) RaiseEvent([this] { Action(*this); });
  });
}

void CheckBox::Caption(std::string caption) {
  caption_ = std::move(caption);
  box_->setText(FromBytes(caption_));
}

bool CheckBox::Value() const { return box_->isChecked(); }
void CheckBox::Value(bool ticked) { box_->setChecked(ticked); }

bool CheckBox::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "Caption") {
    Caption(TextValue(name, value));
  } else if (name == "Value") {
    Value(BoolValue(name, value));
  } else {
    return StoreIfOneOf(name, value, {"State", "VisualState", "TextColor"}) || Control::ApplyProperty(name, value);
  }
  return true;
}

namespace {

// A click on the chosen button keeps it chosen; the group rule turns buttons off.
class GroupRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // A click can turn the button on, never off.
  void nextCheckState() override {
    if (!isChecked()) setChecked(true);
  }
};

}  // namespace

RadioButton::RadioButton(Window& owner, std::string name)
    : Control(owner, std::move(name), new GroupRadioButton(owner.contentWidget())),
      button_(static_cast<QRadioButton*>(widget())) {
  // The window is the group, whatever the widgets' parents: Qt's own exclusivity could not
  // return the group to "none chosen".
  button_->setAutoExclusive(false);
  // Only becoming chosen is followed; being turned off by the group raises nothing.
  QObject::connect(button_, &QRadioButton::toggled, button_, [this](bool on) {
    if (on) BecameChosen();
  });
}

void RadioButton::Caption(std::string caption) {
  caption_ = std::move(caption);
  button_->setText(FromBytes(caption_));
}

bool RadioButton::Value() const { return button_->isChecked(); }
void RadioButton::Value(bool on) { button_->setChecked(on); }

void RadioButton::BecameChosen() {
  // Turning the others off emits their toggled(false), which their handlers ignore, so this does
  // not recurse. Action comes last, once at most one button is on.
  for (const auto& control : Owner().Controls()) {
    auto* other = dynamic_cast<RadioButton*>(control.get());
    if (other && other != this && other->Value()) other->Value(false);
  }
  if (Action) RaiseEvent([this] { Action(*this); });
}

bool RadioButton::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "Caption") {
    Caption(TextValue(name, value));
  } else if (name == "Value") {
    Value(BoolValue(name, value));
  } else {
    return StoreIfOneOf(name, value, {"TextColor"}) || Control::ApplyProperty(name, value);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Listbox

class ListboxModel : public QAbstractTableModel {
 public:
  explicit ListboxModel(QObject* parent) : QAbstractTableModel(parent) {}

  // The view is told only about the first shown rows. Rows added since the last Flush exist in
  // rows but are unseen, and shown never exceeds rows.size().
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shown; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // The view asks only for rows below shown, so the index is in range.
    const auto& row = rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // A row may hold fewer cells than there are columns; the missing cells show empty.
    return column < row.size() ? FromBytes(row[column]) : QString();
  }

  // Every heading shows blank text.
  QVariant headerData(int, Qt::Orientation, int role) const override {
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  }

  // Tells the view about every row added since the last time, in one notification.
  void Flush() {
    // For example, with shown 3 and 10 rows, this announces rows 3 to 9 in one insert and sets
    // shown to 10.
    if (rows.size() <= static_cast<std::size_t>(shown)) return;
    beginInsertRows(QModelIndex(), shown, static_cast<int>(rows.size()) - 1);
    shown = static_cast<int>(rows.size());
    endInsertRows();
  }

  void SetColumns(int count) {
    // A change in column count resets the whole model for the view.
    beginResetModel();
    columns = count;
    endResetModel();
  }

  void Remove(int row) {
    // Flushing first makes the view's rows match rows, so the removal names a row the view already
    // knows.
    Flush();
    beginRemoveRows(QModelIndex(), row, row);
    rows.erase(rows.begin() + row);
    shown = static_cast<int>(rows.size());
    endRemoveRows();
  }

  void Clear() {
    beginResetModel();
    rows.clear();
    shown = 0;
    endResetModel();
  }

  // However many rows are added in one turn of the event loop, only one timer is started and only
  // one insert is sent.
  void ScheduleFlush() {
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
    // Pending rows are flushed before the view first shows, so it never appears without rows it
    // already has.
    owner_.model_->Flush();
    QTableView::showEvent(event);
  }
  bool viewportEvent(QEvent* event) override {
    // Percentage and * widths depend on the viewport's width, so they are recomputed on each
    // resize.
    if (event->type() == QEvent::Resize) owner_.ApplyColumnWidths();
    return QTableView::viewportEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QModelIndex index = indexAt(event->position().toPoint());
    // CellClick receives the row, the column and the point within that cell.
    if (index.isValid() && owner_.CellClick) {
      const QPoint inCell = event->position().toPoint() - visualRect(index).topLeft();
      bool handled = false;
      Listbox& owner = owner_;
      RaiseEvent([&] { handled = owner.CellClick(owner, index.row(), index.column(), inCell.x(), inCell.y()); });
      // A handled click skips the view's own press handling, so the selection does not change.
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

Listbox::Listbox(Window& owner, std::string name)
    : Control(owner, std::move(name), new ListboxView(*this, owner.contentWidget())),
      view_(static_cast<ListboxView*>(widget())),
      model_(new ListboxModel(view_)) {
  view_->setModel(model_);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->horizontalHeader()->hide();
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed sections, a minimum of 0 and no stretching let the widths set by ApplyColumnWidths stand
  // exactly, 0 included.
  view_->horizontalHeader()->setMinimumSectionSize(0);
  view_->horizontalHeader()->setStretchLastSection(false);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setWordWrap(false);
  // Tab leaves the list instead of moving between cells.
  view_->setTabKeyNavigation(false);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ApplyGrid();
}

Listbox::~Listbox() = default;

int Listbox::ColumnCount() const { return model_->columns; }

void Listbox::ColumnCount(int count) {
  // The bad count throws before any change is made.
  if (count < 1) throw std::invalid_argument("A list needs at least one column, not " + std::to_string(count));
  model_->SetColumns(count);
  ApplyColumnWidths();
}

void Listbox::ColumnWidths(std::string widths) {
  // Every entry is checked before anything is stored, so a bad string leaves the old widths in
  // place. After blanks are removed, an entry must be empty or contain only digits, '.', '*' and
  // '%': "40, 25%, *" passes and "40px" throws.
  for (const std::string& entry : Split(widths, ",")) {
    const std::string trimmed = ReplaceAll(entry, " ", "");
    const bool ok = trimmed.empty() || trimmed.find_first_not_of("0123456789.*%") == std::string::npos;
    if (!ok) throw std::invalid_argument("Column width \"" + trimmed + "\" is not pixels, a percentage or *");
  }
  columnWidths_ = std::move(widths);
  ApplyColumnWidths();
}

void Listbox::ApplyColumnWidths() {
  // Pixel and percentage entries are fixed widths, while empty and * entries take shares of what
  // remains. Columns without an entry count as "*". For example, a 400-pixel viewport with a
  // 100-pixel column, a 25% column and two * columns gives 100, 100, and the remaining 200 split
  // as 100 and 100.
  const int total = view_->viewport()->width();
  const std::vector<std::string> entries = columnWidths_.empty() ? std::vector<std::string>{} : Split(columnWidths_, ",");
  std::vector<double> fixed(static_cast<std::size_t>(model_->columns), 0.0);
  std::vector<double> shares(fixed.size(), 0.0);
  double used = 0, shareSum = 0;
  for (std::size_t column = 0; column < fixed.size(); ++column) {
    const std::string entry = column < entries.size() ? ReplaceAll(entries[column], " ", "") : "*";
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
  // When fixed widths exceed the viewport, the rest is 0 and every share column gets width 0.
  const double rest = std::max(0.0, total - used);
  for (std::size_t column = 0; column < fixed.size(); ++column) {
    const double width = shares[column] > 0 ? rest * shares[column] / shareSum : fixed[column];
    // The width is truncated to whole pixels, so 66.7 becomes 66.
    view_->horizontalHeader()->resizeSection(static_cast<int>(column), static_cast<int>(width));
  }
}

void Listbox::SelectionType(int type) {
  selectionType_ = type;
  view_->clearSelection();
  // Type 1 allows several rows at once; any other value allows one. The old selection is cleared
  // either way.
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
  // A new row holds one cell. The view hears of it only at the next flush, while ListCount counts
  // it at once.
  model_->rows.push_back({text});
  lastIndex_ = static_cast<std::int64_t>(model_->rows.size()) - 1;
  model_->ScheduleFlush();
}

void Listbox::CheckRow(std::int64_t row) const {
  // Rows not yet flushed are counted, so a row just added is already valid.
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
  // A column that was never set in this row reads as an empty string.
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : std::string();
}

void Listbox::Cell(std::int64_t row, std::int64_t column, const std::string& text) {
  CheckRow(row);
  if (column < 0 || column >= model_->columns) {
    throw std::out_of_range("Column " + std::to_string(column) + " of " + Name() + " does not exist");
  }
  auto& cells = model_->rows[static_cast<std::size_t>(row)];
  // The row's cells grow on demand to reach the column.
  if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
  cells[static_cast<std::size_t>(column)] = text;
  // Only rows the view already has are announced; later rows show their cells when they are
  // flushed.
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

std::int64_t Listbox::SelCount() const { return view_->selectionModel()->selectedRows().size(); }

bool Listbox::Selected(std::int64_t row) const {
  CheckRow(row);
  // A row not yet flushed cannot be selected in the view, so it reads as false.
  return row < model_->shown && view_->selectionModel()->isRowSelected(static_cast<int>(row), QModelIndex());
}

void Listbox::Selected(std::int64_t row, bool selected) {
  CheckRow(row);
  // Flushed first so the model index for a newly added row exists.
  model_->Flush();
  const QModelIndex index = model_->index(static_cast<int>(row), 0);
  QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
  if (!selected) {
    flags |= QItemSelectionModel::Deselect;
  } else {
    // With single selection, choosing a row replaces the old selection; with type 1 the row is
    // added to it.
    flags |= selectionType_ == 1 ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
  }
  view_->selectionModel()->select(index, flags);
}

bool Listbox::ShowsAtCurrentSize() const {
  // Hidden when the list cannot fit one row inside its frame. For example, with rows 30 high and a
  // frame of 1, it needs a height of at least 32.
  return Width() > 0 && Height() >= view_->verticalHeader()->defaultSectionSize() + 2 * view_->frameWidth();
}

bool Listbox::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "ColumnCount") {
    ColumnCount(ToInt(name, value));
  } else if (name == "ColumnWidths") {
    ColumnWidths(TextValue(name, value));
  } else if (name == "SelectionType") {
    SelectionType(ToInt(name, value));
  } else if (name == "HasHeading") {
    HasHeading(BoolValue(name, value));
  } else if (name == "GridLinesHorizontal") {
    GridLinesHorizontal(ToInt(name, value));
  } else if (name == "GridLinesVertical") {
    GridLinesVertical(ToInt(name, value));
  } else if (name == "ScrollbarHorizontal" || name == "ScrollBarHorizontal") {
    ScrollbarHorizontal(BoolValue(name, value));
  } else if (name == "ScrollBarVertical" || name == "ScrollbarVertical") {
    // The vertical scroll bar setting goes straight to the widget and has no getter.
    view_->setVerticalScrollBarPolicy(BoolValue(name, value) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  } else {
    return StoreIfOneOf(name, value,
                        {"RequiresSelection", "AutoHideScrollbars", "ColumnsResizable", "Hierarchical", "EnableDrag",
                         "EnableDragReorder", "DefaultRowHeight", "HeadingIndex", "ColumnAlignment", "TextColor",
                         "AllowAutoDeactivate", "AllowFocusRing", "AllowResizableColumns", "AllowRowDragging",
                         "AllowRowReordering", "AllowExpandableRows", "HasBorder", "RowSelectionType"}) ||
           Control::ApplyProperty(name, value);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Canvas

class CanvasWidget : public QWidget {
 public:
  using QWidget::QWidget;
  // The widget shares ownership, so the picture stays alive as long as it is shown.
  std::shared_ptr<const Picture> picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!picture) return;
    QPainter painter(this);
    // Drawn at the top-left at its own size, neither scaled nor clipped to the control's size.
    painter.drawImage(0, 0, picture->image());
  }
};

Canvas::Canvas(Window& owner, std::string name)
    : Control(owner, std::move(name), new CanvasWidget(owner.contentWidget())) {
  widget()->setFocusPolicy(Qt::NoFocus);
}

void Canvas::Backdrop(std::shared_ptr<const Picture> picture) {
  backdrop_ = std::move(picture);
  auto* canvas = static_cast<CanvasWidget*>(widget());
  // The same picture goes to the widget, and update() asks for a repaint.
  canvas->picture = backdrop_;
  canvas->update();
}

bool Canvas::ApplyProperty(const std::string& name, const PropertyValue& value) {
  return StoreIfOneOf(name, value, {"DoubleBuffer", "EraseBackground"}) || Control::ApplyProperty(name, value);
}

// ---------------------------------------------------------------------------------------------
// Line

class LineWidget : public QWidget {
 public:
  using QWidget::QWidget;
  QPoint from, to;  // in the widget's own coordinates
  int penWidth = 1;
  QColor color;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // A horizontal or vertical line fills the whole widget. For example, (10,20)-(60,20) with
    // border 2 gives a widget at 10,20 that is 52 by 2, filled in full.
    if (from.x() == to.x() || from.y() == to.y()) {
      painter.fillRect(rect(), color);
      return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::FlatCap));
    // The half-pen offset keeps the slanted stroke inside the widget, which is borderWidth larger
    // than the line's box.
    const QPointF half(penWidth / 2.0, penWidth / 2.0);
    painter.drawLine(QPointF(from) + half, QPointF(to) + half);
  }
};

Line::Line(Window& owner, std::string name) : Control(owner, std::move(name), new LineWidget(owner.contentWidget())) {
  widget()->setFocusPolicy(Qt::NoFocus);
  // Clicks fall through to whatever lies under the line.
  widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The base constructor left the widget at zero size; this places it from the endpoints through
  // Line's own PlaceWidget.
  PlaceWidget();
}

// The box comes from the endpoints; Line keeps no separate left_, top_, width_ or height_ of its
// own.
int Line::Left() const { return std::min(x1_, x2_); }
int Line::Top() const { return std::min(y1_, y2_); }
int Line::Width() const { return std::abs(x2_ - x1_); }
int Line::Height() const { return std::abs(y2_ - y1_); }

void Line::Left(int left) {
  // Both ends move by the same shift, so direction and length stay. For example, (30,5)-(10,5)
  // with Left(0) becomes (20,5)-(0,5).
  const int shift = left - Left();
  x1_ += shift;
  x2_ += shift;
  PlaceWidget();
}

void Line::Top(int top) {
  const int shift = top - Top();
  y1_ += shift;
  y2_ += shift;
  PlaceWidget();
}

void Line::Width(int width) {
  // x2 is set from x1, so a line drawn right to left turns around: (30,5)-(10,5) with Width(20)
  // becomes (30,5)-(50,5).
  x2_ = x1_ + std::max(0, width);
  PlaceWidget();
}

void Line::Height(int height) {
  y2_ = y1_ + std::max(0, height);
  PlaceWidget();
}

void Line::X1(int x) {
  x1_ = x;
  PlaceWidget();
}

void Line::Y1(int y) {
  y1_ = y;
  PlaceWidget();
}

void Line::X2(int x) {
  x2_ = x;
  PlaceWidget();
}

void Line::Y2(int y) {
  y2_ = y;
  PlaceWidget();
}

void Line::BorderWidth(int width) {
  // A negative border becomes 0, which gives a widget no thicker than the line's box.
  borderWidth_ = std::max(0, width);
  PlaceWidget();
}

void Line::LineColor(std::uint32_t rgb) {
  lineColor_ = rgb & 0xFFFFFFu;
  PlaceWidget();
}

// This overrides the base's placement, so a Line never asks its window to redo the tab order and
// never re-checks visibility for its size.
void Line::PlaceWidget() {
  auto* line = static_cast<LineWidget*>(widget());
  const QPoint corner(Left(), Top());
  // The endpoints are stored relative to the box's top-left corner, the widget's own coordinates
  // that paintEvent uses.
  line->from = QPoint(x1_, y1_) - corner;
  line->to = QPoint(x2_, y2_) - corner;
  line->penWidth = borderWidth_;
  line->color = ToColor(lineColor_);
  // The widget is widened and heightened by the border width so the full stroke fits inside it.
  line->setGeometry(Left(), Top(), Width() + borderWidth_, Height() + borderWidth_);
  line->update();
}

bool Line::ApplyProperty(const std::string& name, const PropertyValue& value) {
  if (name == "X1") {
    X1(ToInt(name, value));
  } else if (name == "Y1") {
    Y1(ToInt(name, value));
  } else if (name == "X2") {
    X2(ToInt(name, value));
  } else if (name == "Y2") {
    Y2(ToInt(name, value));
  } else if (name == "BorderWidth") {
    BorderWidth(ToInt(name, value));
  } else if (name == "LineColor") {
    LineColor(ToRgb(name, value));
  } else {
    // Names that are not endpoints, border or colour go to the base, including Left, Top, Width
    // and Height, which the line's virtual overrides then handle.
    return Control::ApplyProperty(name, value);
  }
  return true;
}
