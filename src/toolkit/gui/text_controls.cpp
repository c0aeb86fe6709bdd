#include "toolkit/gui/text_controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include "toolkit/gui/application.h"
#include "toolkit/gui/property_table.h"
#include "toolkit/gui/qt_bytes.h"
#include "toolkit/gui/window.h"
#include "toolkit/text.h"

// ---------------------------------------------------------------------------------------------
// Label

Label::Label(Window& owner, std::string name)
    : Control(owner, std::move(name), new QLabel(owner.contentWidget())), label_(static_cast<QLabel*>(widget())) {
  label_->setTextFormat(Qt::PlainText);
  label_->setFocusPolicy(Qt::NoFocus);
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
  const Qt::Alignment horizontal = textAlign_ == 1 ? Qt::AlignHCenter : textAlign_ == 2 ? Qt::AlignRight : Qt::AlignLeft;
  label_->setAlignment(horizontal | (multiline_ ? Qt::AlignTop : Qt::AlignVCenter));
}

bool Label::ApplyProperty(const Property& property) {
  static const PropertyTable<Label> table({
      {"Text", [](Label& c, const Property& p) { c.Text(AsText(p)); }},
      {"Multiline", [](Label& c, const Property& p) { c.Multiline(AsBool(p)); }},
      {"Selectable", [](Label& c, const Property& p) { c.Selectable(AsBool(p)); }},
      {"TextColor", [](Label& c, const Property& p) { c.TextColor(AsRgb(p)); }},
      {"TextAlign", [](Label& c, const Property& p) { c.TextAlign(AsInt(p)); }},
      {"Transparent", [](Label& c, const Property& p) { c.Transparent(AsBool(p)); }},
  });
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}

// ---------------------------------------------------------------------------------------------
// TextField

namespace {

// Hands the keys typed into a text field to its KeyDown event first.
class TextFieldKeys : public QObject {
 public:
  TextFieldKeys(TextField& field, QObject* parent) : QObject(parent), field_(field) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !field_.KeyDown) return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const bool enter = press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter;
    const std::string key = enter ? "\r" : ToBytes(press->text());
    if (key.empty()) return false;
    bool handled = false;
    TextField& field = field_;
    RaiseEvent([&] { handled = field.KeyDown(field, key); });
    return handled;
  }

 private:
  TextField& field_;
};

}  // namespace

TextField::TextField(Window& owner, std::string name)
    : Control(owner, std::move(name), new QLineEdit(owner.contentWidget())),
      edit_(static_cast<QLineEdit*>(widget())) {
  edit_->installEventFilter(new TextFieldKeys(*this, edit_));
}

std::string TextField::Text() const { return ToBytes(edit_->text()); }
void TextField::Text(const std::string& text) { edit_->setText(FromBytes(text)); }

bool TextField::ApplyProperty(const Property& property) {
  static const PropertyTable<TextField> table(
      {{"Text", [](TextField& c, const Property& p) { c.Text(AsText(p)); }}},
      // The records give each of these the widget's own default.
      {"HasBorder", "ReadOnly", "CueText", "Mask", "LimitText", "Password", "AutomaticallyCheckSpelling"});
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}

// ---------------------------------------------------------------------------------------------
// TextArea

// Brings the widget up to date before it is seen or typed into.
class TextAreaSync : public QObject {
 public:
  TextAreaSync(TextArea& area, QObject* parent) : QObject(parent), area_(area) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::FocusIn || type == QEvent::Paint) area_.UpdateWidget();
    return QObject::eventFilter(watched, event);
  }

 private:
  TextArea& area_;
};

TextArea::TextArea(Window& owner, std::string name)
    : Control(owner, std::move(name), new QTextEdit(owner.contentWidget())),
      edit_(static_cast<QTextEdit*>(widget())) {
  edit_->setAcceptRichText(false);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setTabChangesFocus(true);
  edit_->installEventFilter(new TextAreaSync(*this, edit_));
  QObject::connect(edit_, &QTextEdit::textChanged, edit_, [this] { TakeWidgetText(); });
}

void TextArea::Text(std::string text) {
  text_ = std::move(text);
  MarkChanged();
}

void TextArea::MarkChanged() {
  widgetStale_ = true;
  if (updateScheduled_) return;
  updateScheduled_ = true;
  QTimer::singleShot(0, edit_, [this] {
    updateScheduled_ = false;
    // Laying out a long text that no one can see (a working buffer off its window's area) would
    // stall the loop for seconds; such an area catches up when it is shown or painted.
    if (!edit_->visibleRegion().isEmpty()) UpdateWidget();
  });
}

void TextArea::UpdateWidget() {
  if (!widgetStale_) return;
  updatingWidget_ = true;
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
  text_ = ToBytes(edit_->toPlainText());
}

bool TextArea::ApplyProperty(const Property& property) {
  static const PropertyTable<TextArea> table(
      {{"Text", [](TextArea& c, const Property& p) { c.Text(AsText(p)); }}},
      // The area is always multi-line, editable, plain text and scrolls only up and down; spelling
      // checks have no counterpart here.
      {"Multiline", "Styled", "ReadOnly", "ScrollbarVertical", "ScrollbarHorizontal", "AutomaticallyCheckSpelling"});
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}
