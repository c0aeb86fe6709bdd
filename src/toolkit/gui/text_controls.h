#pragma once
// The text controls: labels, one-line fields and multi-line areas.

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/gui/control.h"

class QLabel;
class QLineEdit;
class QTextEdit;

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
  bool ApplyProperty(const Property& property) override;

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
  bool ApplyProperty(const Property& property) override;

 private:
  QLineEdit* edit_;
};

// Multi-line text. The text lives in this object, byte for byte with its line ends as given;
// the widget is brought up to date only when the event loop next runs or the widget is shown,
// and not at all while it lies where no one can see it, so a long working text costs no layout.
class TextArea : public Control {
 public:
  TextArea(Window& owner, std::string name);
  const std::string& Text() const { return text_; }
  void Text(std::string text);

 protected:
  bool ApplyProperty(const Property& property) override;

 private:
  friend class TextAreaSync;
  void MarkChanged();
  void UpdateWidget();
  void TakeWidgetText();

  QTextEdit* edit_;
  std::string text_;
  bool widgetStale_ = false;
  bool updateScheduled_ = false;
  bool updatingWidget_ = false;
};
