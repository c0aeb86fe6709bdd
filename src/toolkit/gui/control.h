#pragma once
// The base of every control. A control wraps one Qt widget that its window owns, sits at a fixed
// pixel place on the window's content area (no layouts: a control never moves unless code moves
// it) and raises its events through std::function members.

#include <string>

#include "toolkit/gui/design_record.h"

class QWidget;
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

  QWidget* widget() const { return widget_; }

 protected:
  friend class Window;
  Control(Window& owner, std::string name, QWidget* widget);

  // Handles one property; false when the name is not one of this class's.
  virtual bool ApplyProperty(const Property& property);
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
};
