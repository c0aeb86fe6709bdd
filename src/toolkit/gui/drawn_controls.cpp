/*
 * Implements the canvas and line controls over small Qt painting widgets placed in the owning
 * window's content widget. The canvas hands its picture to CanvasWidget. Every line setter ends in
 * PlaceWidget, which recomputes the widget's geometry and endpoints. Property records reach both
 * controls through ApplyProperty, which tries the control's own table before Control's.
 */
#include "toolkit/gui/drawn_controls.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "toolkit/gui/property_table.h"
#include "toolkit/gui/qt_bytes.h"
#include "toolkit/gui/window.h"

// ---------------------------------------------------------------------------------------------
// Canvas

class CanvasWidget : public QWidget {
 public:
  using QWidget::QWidget;
  // Shared with the Canvas's backdrop_; when it is null, nothing is painted and the widget stays
  // blank.
  std::shared_ptr<const Picture> picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!picture) return;
    QPainter painter(this);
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
  canvas->picture = backdrop_;
  canvas->update();
}

bool Canvas::ApplyProperty(const Property& property) {
  // The canvas never takes the focus and leaves its window's background showing; Qt always
  // draws through a buffer.
  static const PropertyTable<Canvas> table(
      {}, {"AcceptFocus", "AcceptTabs", "UseFocusRing", "EraseBackground", "DoubleBuffer", "Transparent"});
  return table.Apply(*this, property) || Control::ApplyProperty(property);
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
    // An axis-aligned line fills its whole rectangle, which PlaceWidget makes borderWidth thick:
    // from (0,0) to (10,0) with width 2 gives a 12 by 2 rectangle.
    if (from.x() == to.x() || from.y() == to.y()) {
      painter.fillRect(rect(), color);
      return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::FlatCap));
    // The pen is centred on the path, so moving both ends by half its width keeps the stroke
    // inside the widget, whose origin is the bounding box's corner.
    const QPointF half(penWidth / 2.0, penWidth / 2.0);
    painter.drawLine(QPointF(from) + half, QPointF(to) + half);
  }
};

Line::Line(Window& owner, std::string name) : Control(owner, std::move(name), new LineWidget(owner.contentWidget())) {
  widget()->setFocusPolicy(Qt::NoFocus);
  // Clicks pass through to whatever lies under the line.
  widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  PlaceWidget();
}

int Line::Left() const { return std::min(x1_, x2_); }
int Line::Top() const { return std::min(y1_, y2_); }
int Line::Width() const { return std::abs(x2_ - x1_); }
int Line::Height() const { return std::abs(y2_ - y1_); }

void Line::Left(int left) {
  // Moves both ends by the same amount, which keeps the line's direction: with x1 10 and x2 4,
  // Left(0) shifts both by -4, to 6 and 0.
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
  // Width is measured from x1, so a line drawn leftwards turns around: with x1 10 and x2 4,
  // Width(3) sets x2 to 13.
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
  borderWidth_ = std::max(0, width);
  PlaceWidget();
}

void Line::LineColor(std::uint32_t rgb) {
  // Only the low 24 bits are kept, so 0x80FF0000 is stored as 0xFF0000.
  lineColor_ = rgb & 0xFFFFFFu;
  PlaceWidget();
}

void Line::PlaceWidget() {
  auto* line = static_cast<LineWidget*>(widget());
  const QPoint corner(Left(), Top());
  // Endpoints become offsets from the bounding box's top-left: ends (30,5) and (10,20) give corner
  // (10,5), so from is (20,0) and to is (0,15).
  line->from = QPoint(x1_, y1_) - corner;
  line->to = QPoint(x2_, y2_) - corner;
  line->penWidth = borderWidth_;
  line->color = ToColor(lineColor_);
  line->setGeometry(Left(), Top(), Width() + borderWidth_, Height() + borderWidth_);
  line->update();
}

bool Line::ApplyProperty(const Property& property) {
  static const PropertyTable<Line> table({
      {"X1", [](Line& c, const Property& p) { c.X1(AsInt(p)); }},
      {"Y1", [](Line& c, const Property& p) { c.Y1(AsInt(p)); }},
      {"X2", [](Line& c, const Property& p) { c.X2(AsInt(p)); }},
      {"Y2", [](Line& c, const Property& p) { c.Y2(AsInt(p)); }},
      {"BorderWidth", [](Line& c, const Property& p) { c.BorderWidth(AsInt(p)); }},
      {"LineColor", [](Line& c, const Property& p) { c.LineColor(AsRgb(p)); }},
  });
  return table.Apply(*this, property) || Control::ApplyProperty(property);
}
