// Check boxes: a click toggles them through the runtime, which sends the new state back.
#include <QCheckBox>

#include "platform/qt/stored_style.h"
#include "platform/qt/widgets/widget_family.h"
#include "platform/qt/widgets/widget_support.h"
#include "platform/qt/window_mirror.h"

namespace platform::qt {
namespace {

using ui::ControlType;

constexpr ControlType kTypes[] = {ControlType::kCheck};

// Make builds the box and wires its click; Apply sets the label and the indicator colours;
// ApplyScreenText sets the checked state.
class CheckFamily final : public WidgetFamily {
 public:
  std::span<const ControlType> types() const override { return kTypes; }

  QWidget* Make(WindowMirror& mirror, WidgetItem& item) const override {
    auto* w = MakeChild<QCheckBox>(mirror.client());
    const ui::FieldId field = item.view.field;
    // Captures the field id by value; with the box as the context object, the connection ends when
    // the box is destroyed.
    QObject::connect(w, &QCheckBox::clicked, w, [&mirror, field] { PostClicked(mirror, field); });
    return w;
  }

  void Apply(WindowMirror& /*mirror*/, WidgetItem& item, const QRect& /*rect*/) const override {
    static_cast<QCheckBox*>(item.widget.data())->setText(Q(item.view.text));
    // Runs on every Apply, so the indicator's colours follow the window colour in the palette at
    // that moment.
    KeepIndicatorVisible(*item.widget);
  }

  void ApplyScreenText(WindowMirror& /*mirror*/, WidgetItem& item) const override {
    // The screen text is read as a number: 0 clears the box, and any other value checks it.
    static_cast<QCheckBox*>(item.widget.data())
        ->setChecked(TextToNumber(item.view.screen_text) != 0);
  }

  bool PressMnemonic(WindowMirror& /*mirror*/, WidgetItem& item, bool press) const override {
    return PressButton(item, press);
  }
};

}  // namespace

const WidgetFamily& CheckWidgets() {
  static const CheckFamily family;
  return family;
}

}  // namespace platform::qt
