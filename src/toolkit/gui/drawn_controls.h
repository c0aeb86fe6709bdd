#pragma once
// The drawn controls: a canvas showing a picture and a straight line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/gui/control.h"
#include "toolkit/gui/picture.h"

// Shows its backdrop at its top-left corner as it is (not scaled); blank without one.
class Canvas : public Control {
 public:
  Canvas(Window& owner, std::string name);
  const std::shared_ptr<const Picture>& Backdrop() const { return backdrop_; }
  void Backdrop(std::shared_ptr<const Picture> picture);

  // Raised when its window becomes the active window.
  std::function<void(Canvas&)> Activate;

 protected:
  bool ApplyProperty(const Property& property) override;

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
  bool ApplyProperty(const Property& property) override;
  void PlaceWidget() override;

 private:
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int borderWidth_ = 1;
  std::uint32_t lineColor_ = 0;
};
