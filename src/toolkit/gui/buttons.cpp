/*
 * Wraps Qt buttons as controls on a window's content area. Each constructor creates its Qt widget
 * with the owner's content widget as parent and keeps a typed pointer to it. It connects the
 * widget's click or toggle signal to the control's Action, which runs through RaiseEvent. Captions
 * are stored as the given bytes and handed to the widget through FromBytes. ApplyProperty first
 * looks in a static per-class table and only then falls back to Control::ApplyProperty. Radio
 * buttons keep one group per window: BecameChosen walks the owner's controls and turns every other
 * radio button off.
 */
#include "toolkit/gui/buttons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "toolkit/gui/application.h"
#include "toolkit/gui/property_table.h"
#include "toolkit/gui/qt_bytes.h"
#include "toolkit/gui/window.h"

// ---------------------------------------------------------------------------------------------
// PushButton and BevelButton

PushButton::PushButton(Window& owner, std::string name)
    : Control(owner, std::move(name), new QPushButton(owner.contentWidget())),
      button_(static_cast<QPushButton*>(widget())) {
  // Action is tested when the click arrives, not when connecting, so an Action assigned after
  // construction still fires. Using button_ as the context object ends the connection together
  // with the widget.
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    if (Action) RaiseEvent([this] { Action(*this); });
  });
}

// The caption is kept as the given bytes, so Caption() returns exactly them and not a round trip
// through QString.
void PushButton::Caption(std::string caption) {
  caption_ = std::move(caption);
  button_->setText(FromBytes(caption_));
}

// Goes through the widget's clicked signal, so a pushed button reaches Action by the same
// RaiseEvent path as a user's click.
void PushButton::Push() { button_->click(); }

// Qt's default flag lets the Enter key in a dialog press this button; default_ mirrors it for the
// getter.
void PushButton::Default(bool isDefault) {
  default_ = isDefault;
  button_->setDefault(isDefault);
}

// The table is built once, on the first call, and shared by every PushButton. Names it does not
// take still reach Control's table, so Left, Caption and the rest all work on one button.
bool PushButton::ApplyProperty(const Property& property) {
  static const PropertyTable<PushButton> table(
      {
          {"Caption", [](PushButton& c, const Property& p) { c.Caption(AsText(p)); }},
          {"Default", [](PushButton& c, const Property& p) { c.Default(AsBool(p)); }},
          {"Cancel", [](PushButton& c, const Property& p) { c.Cancel(AsBool(p)); }},
      },
      // The platform's own push button look stands in for every style.
      {"ButtonStyle", "Transparent"});
  // The || short-circuits: Control::ApplyProperty runs only when this class's table did not take
  // the name.
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}

BevelButton::BevelButton(Window& owner, std::string name)
    : Control(owner, std::move(name), new QPushButton(owner.contentWidget())),
      button_(static_cast<QPushButton*>(widget())) {
  // Without this, a QPushButton in a dialog can become the default button on taking focus and be
  // pressed by Enter; a bevel button never does.
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    if (Action) RaiseEvent([this] { Action(*this); });
  });
}

void BevelButton::Caption(std::string caption) {
  caption_ = std::move(caption);
  button_->setText(FromBytes(caption_));
}

bool BevelButton::ApplyProperty(const Property& property) {
  static const PropertyTable<BevelButton> table(
      {{"Caption", [](BevelButton& c, const Property& p) { c.Caption(AsText(p)); }}},
      // The bevel, caption and icon codes choose a look; a plain push button stands in for all.
      {"Bevel", "CaptionAlign", "CaptionPlacement", "CaptionDelta", "IconAlign", "IconDX", "IconDY", "ButtonType",
       "HasMenu", "MenuValue", "Value", "TextColor", "HasBackColor", "AcceptFocus", "Transparent"});
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}

// ---------------------------------------------------------------------------------------------
// CheckBox and RadioButton

CheckBox::CheckBox(Window& owner, std::string name)
    : Control(owner, std::move(name), new QCheckBox(owner.contentWidget())),
      box_(static_cast<QCheckBox*>(widget())) {
  // toggled is used instead of clicked, so a Value set from code reaches Action too. Setting the
  // value the box already has emits nothing, so Action does not run then.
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

bool CheckBox::ApplyProperty(const Property& property) {
  static const PropertyTable<CheckBox> table({
      {"Caption", [](CheckBox& c, const Property& p) { c.Caption(AsText(p)); }},
      {"Value", [](CheckBox& c, const Property& p) { c.Value(AsBool(p)); }},
  });
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}

namespace {

// A click on the chosen button keeps it chosen; the group rule turns buttons off.
class GroupRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // A click calls this to pick the next state. The base class would turn a chosen button off; here
  // a click can only turn a button on.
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
  // Only toggled(true) is followed. A button turned off by BecameChosen emits toggled(false),
  // which this ignores, so the walk does not recurse.
  QObject::connect(button_, &QRadioButton::toggled, button_, [this](bool on) {
    if (on) BecameChosen();
  });
}

void RadioButton::Caption(std::string caption) {
  caption_ = std::move(caption);
  button_->setText(FromBytes(caption_));
}

bool RadioButton::Value() const { return button_->isChecked(); }
// Value(true) emits toggled and so clears the other buttons, just as a click does. Value(false)
// only clears this button, which can leave the window with none chosen.
void RadioButton::Value(bool on) { button_->setChecked(on); }

// Every control of the owner is checked, and dynamic_cast skips the ones that are not radio
// buttons. Action is raised only after the others are off, so the handler sees at most one chosen
// button.
void RadioButton::BecameChosen() {
  for (const auto& control : Owner().Controls()) {
    auto* other = dynamic_cast<RadioButton*>(control.get());
    if (other && other != this && other->Value()) other->Value(false);
  }
  if (Action) RaiseEvent([this] { Action(*this); });
}

bool RadioButton::ApplyProperty(const Property& property) {
  static const PropertyTable<RadioButton> table({
      {"Caption", [](RadioButton& c, const Property& p) { c.Caption(AsText(p)); }},
      {"Value", [](RadioButton& c, const Property& p) { c.Value(AsBool(p)); }},
  });
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}
