// Boxes, lines and ellipses: drawn with the stored colours. A box lies under the controls and
// its Color is its line, not a background.
#include <algorithm>
#include <cstdlib>

#include <QPainter>

#include "platform/qt/stored_style.h"
#include "platform/qt/widgets/widget_family.h"
#include "platform/qt/widgets/widget_support.h"
#include "platform/qt/window_mirror.h"

namespace platform::qt {
namespace {

using ui::ControlType;
using ui::Prop;

constexpr ControlType kTypes[] = {ControlType::kBox, ControlType::kLine, ControlType::kEllipse};

class ShapeWidget final : public QWidget {
 public:
  ShapeWidget(ControlType type, QWidget* parent) : QWidget(parent), type_(type) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // A line rising from its bottom-left to its top-right corner, else falling from its
  // top-left to its bottom-right.
  void SetRising(bool rising) {
    if (rising == rising_) return;
    rising_ = rising;
    update();
  }
  void SetColors(QColor line, QColor fill, int width) {
    line_ = line;
    fill_ = fill;
    width_ = std::max(1, width);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor line = line_.isValid() ? line_ : palette().color(QPalette::Mid);
    p.setPen(QPen(line, width_));
    p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
    const QRect r = rect().adjusted(width_ / 2, width_ / 2, -(width_ + 1) / 2, -(width_ + 1) / 2);
    switch (type_) {
      case ControlType::kEllipse:
        p.setRenderHint(QPainter::Antialiasing);
        p.drawEllipse(r);
        break;
      case ControlType::kLine: {
        // Through the exact ends of the box, as the window's outline takes a line's band: the
        // pen is cut at the box's edges rather than the line moved inside it.
        const QRectF box(rect());
        if (rising_) {
          p.drawLine(box.bottomLeft(), box.topRight());
        } else {
          p.drawLine(box.topLeft(), box.bottomRight());
        }
        break;
      }
      default:
        p.drawRect(r);
        break;
    }
  }

 private:
  const ControlType type_;
  QColor line_;
  QColor fill_;
  int width_ = 1;
  bool rising_ = false;
};

class ShapeFamily final : public WidgetFamily {
 public:
  std::span<const ControlType> types() const override { return kTypes; }

  QWidget* Make(WindowMirror& mirror, WidgetItem& item) const override {
    return MakeChild<ShapeWidget>(item.view.type, mirror.client());
  }

  QRect Placed(const WidgetItem& item, QRect px) const override {
    if (item.view.type != ControlType::kLine) return WidgetFamily::Placed(item, px);
    // A line runs from its corner (x, y) to (x + width, y + height), whichever way that goes:
    // the widget covers the box between the two ends, at least a pixel across, so a level or
    // upright line shows too.
    const QPoint end = px.topLeft() + QPoint(px.width(), px.height());
    return QRect(QPoint(std::min(px.left(), end.x()), std::min(px.top(), end.y())),
                 QSize(std::max(1, std::abs(px.width())), std::max(1, std::abs(px.height()))));
  }

  void Apply(WindowMirror& /*mirror*/, WidgetItem& item, const QRect& /*rect*/) const override {
    QWidget* w = item.widget;
    const ui::RectDu& at = item.view.at;
    static_cast<ShapeWidget*>(w)->SetRising(item.view.type == ControlType::kLine &&
                                            (at.width < 0) != (at.height < 0));
    const auto& props = item.view.properties;
    static_cast<ShapeWidget*>(w)->SetColors(
        ColorFromStored(Number(props, Prop::Color, kNoColor), w->palette()),
        ColorFromStored(Number(props, Prop::Fill, kNoColor), w->palette()),
        static_cast<int>(Number(props, Prop::LineWidth, 1)));
  }

  // Color is the line of every shape, never a ground behind it: a line or an ellipse paints
  // only itself, over what lies under it.
  bool FillsBackground(const WidgetItem& /*item*/) const override { return false; }
  bool Windowless(const WidgetItem& /*item*/) const override { return true; }
};

}  // namespace

const WidgetFamily& ShapeWidgets() {
  static const ShapeFamily family;
  return family;
}

}  // namespace platform::qt
