#pragma once
// The buttons and boxes: push buttons, bevel buttons, check boxes and radio buttons.

#include <functional>
#include <string>

#include "toolkit/gui/control.h"

class QPushButton;
class QCheckBox;
class QRadioButton;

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
  bool ApplyProperty(const Property& property) override;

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
  bool ApplyProperty(const Property& property) override;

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
  bool ApplyProperty(const Property& property) override;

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
  bool ApplyProperty(const Property& property) override;

 private:
  void BecameChosen();
  QRadioButton* button_;
  std::string caption_;
};
