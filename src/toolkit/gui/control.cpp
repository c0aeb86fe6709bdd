/*
 * Holds the base control's setters and its property handling. Each setter stores its value in a
 * field and then pushes it to the wrapped widget. Changes to place or size go through PlaceWidget,
 * which also asks the window to redo its tab order. Size changes also re-check visibility, because
 * a subclass may hide itself when it is too small. The font is rebuilt from the application font
 * on every change. SetProperties feeds a design record to the virtual ApplyProperty, one property
 * at a time.
 */
#include "toolkit/gui/control.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "toolkit/gui/property_table.h"
#include "toolkit/gui/qt_bytes.h"
#include "toolkit/gui/window.h"

Control::Control(Window& owner, std::string name, QWidget* widget)
    : owner_(owner), name_(std::move(name)), widget_(widget) {
  // The widget starts with zero size, so nothing shows until the design record or code gives it a
  // place and a size.
  widget_->setGeometry(0, 0, 0, 0);
}

Control::~Control() = default;

// Left and Top skip ApplyVisibility because ShowsAtCurrentSize, in the versions shown, depends
// only on width and height.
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
  ApplyVisibility();
}

void Control::Height(int height) {
  height_ = height;
  PlaceWidget();
  ApplyVisibility();
}

void Control::PlaceWidget() {
  // Negative sizes are clamped only for the widget. Width(-5) gives a widget 0 wide, but width_
  // keeps -5 and Width() still returns -5.
  widget_->setGeometry(left_, top_, std::max(0, width_), std::max(0, height_));
  owner_.UpdateTabOrder();
}

// visible_ is what code asked for. The widget shows only when that holds and the size test passes
// too, so Visible() can be true while the widget is hidden.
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

// tabWithheld_ records that this method removed TabFocus itself. reachable=true only gives back a
// bit taken here, so a widget that never had Tab focus (such as NoFocus) stays without it. For
// example, StrongFocus drops to ClickFocus and later returns to StrongFocus.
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
  // Starting from the application font each time means a cleared flag or a size of 0 really
  // returns to the default. An empty name and "System" both keep the default family.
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
  // Stops at the first unknown property and throws; the properties before it stay applied.
  for (const Property& property : record) {
    if (!ApplyProperty(property)) {
      throw std::invalid_argument("Unknown property " + property.name + " for the control " + name_);
    }
  }
}

bool Control::ApplyProperty(const Property& property) {
  static const PropertyTable<Control> table(
      {
          {"Left", [](Control& c, const Property& p) { c.Left(AsInt(p)); }},
          {"Top", [](Control& c, const Property& p) { c.Top(AsInt(p)); }},
          {"Width", [](Control& c, const Property& p) { c.Width(AsInt(p)); }},
          {"Height", [](Control& c, const Property& p) { c.Height(AsInt(p)); }},
          {"Enabled", [](Control& c, const Property& p) { c.Enabled(AsBool(p)); }},
          {"Visible", [](Control& c, const Property& p) { c.Visible(AsBool(p)); }},
          {"TabIndex", [](Control& c, const Property& p) { c.TabIndex(AsInt(p)); }},
          {"TextFont",
           [](Control& c, const Property& p) {
             // TextFont and Underline have no public setter, so the table writes the field and
             // re-applies the font itself.
             c.fontName_ = AsText(p);
             c.ApplyFont();
           }},
          {"TextSize", [](Control& c, const Property& p) { c.TextSize(AsNumber(p)); }},
          {"Bold", [](Control& c, const Property& p) { c.Bold(AsBool(p)); }},
          {"Italic", [](Control& c, const Property& p) { c.Italic(AsBool(p)); }},
          {"Underline",
           [](Control& c, const Property& p) {
             c.underline_ = AsBool(p);
             c.ApplyFont();
           }},
      },
      // Controls stay where they are placed, Tab stops at each one and no help tag has a text.
      {"LockLeft", "LockTop", "LockRight", "LockBottom", "TabStop", "AutoDeactivate", "HelpTag"});
  // Only the base table is consulted here. Subclasses reach it as the fallback of their own
  // tables.
  return table.Apply(*this, property);
}
