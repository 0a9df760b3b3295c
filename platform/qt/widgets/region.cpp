// Regions: an invisible area on the window's surface, where a cursor of its own shows; its
// presses reach the runtime through the press router (press_routing.h). The mouse moving over
// it is reported, so an immediate region hears the mouse come and go.
#include <QCursor>
#include <QWidget>

#include "platform/qt/widgets/widget_family.h"
#include "platform/qt/widgets/widget_support.h"
#include "platform/qt/window_mirror.h"

namespace platform::qt {
namespace {

using ui::ControlType;

constexpr ControlType kTypes[] = {ControlType::kRegion};

class RegionWidget final : public QWidget {
 public:
  RegionWidget(QWidget* parent, const WindowMirror& mirror) : QWidget(parent), mirror_(mirror) {
    setMouseTracking(true);
  }

 protected:
  void leaveEvent(QEvent* e) override {
    QWidget::leaveEvent(e);
    // The surface around reports no moves of its own: where the mouse went is told here.
    const QPoint units = mirror_.MouseInWindowUnits(QCursor::pos());
    ui::Input in;
    in.kind = ui::Input::Kind::kMouseMoved;
    in.mouse_x = units.x();
    in.mouse_y = units.y();
    mirror_.Post(in);
  }

 private:
  const WindowMirror& mirror_;
};

class RegionFamily final : public WidgetFamily {
 public:
  std::span<const ControlType> types() const override { return kTypes; }

  QWidget* Make(WindowMirror& mirror, WidgetItem& /*item*/) const override {
    return MakeChild<RegionWidget>(mirror.client(), mirror);
  }
  bool FillsBackground(const WidgetItem& /*item*/) const override { return false; }
  bool Windowless(const WidgetItem& /*item*/) const override { return true; }
};

}  // namespace

const WidgetFamily& RegionWidgets() {
  static const RegionFamily family;
  return family;
}

}  // namespace platform::qt
