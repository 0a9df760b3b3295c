// The tree menu in the XP look: each menu a panel (menu_panels.h) in the shared tree-menu
// frame, with a popup of the dock sides on the right button.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/call_trace.h"
#include "platform/core/text.h"
#include "platform/ui/codes.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"
#include "restyle/menu_panels.h"
#include "restyle/menu_tree_window.h"
#include "restyle/restyle_class.h"

namespace restyle {
namespace {

namespace ui = platform::ui;
using ui::FieldId;

namespace tc = tree_controls;
constexpr ui::ControlDecl kControls[] = {
    tc::kMinimizeText, tc::kDockLeft,   tc::kDockFloat,
    tc::kDockRight,    tc::kMinimize,   tc::kRestore,
    tc::kClose,        tc::Caption(87), tc::Grip({83, 15, 5, 218}),
};

// The right button opens the dock popup anywhere on the window.
constexpr ui::WindowStructure kWindow = [] {
  ui::WindowStructure w =
      tc::Window("P46$XPMENUTREEWINDOW", kControls, /*width=*/87, /*height=*/233);
  w.alerts = {ui::kMouseRight};
  return w;
}();

constexpr MenuTreeWindowFields kFields = FieldsOf(kWindow);
static_assert(kFields.caption == 8 && kFields.grip == 9);

// The popup's entries, in the order of the dock buttons they press.
constexpr std::string_view kDockLeftText = "Dock menu on left side";
constexpr std::string_view kFloatText = "Let the menu float";
constexpr std::string_view kDockRightText = "Dock menu on right side";

}  // namespace

void ZOVRestyleClass::XPMenuTreeWindow(std::string_view look) {
  platform::TraceCall("ZOVRestyleClass.XPMenuTreeWindow " + platform::Clip(look));
  if (!MenuTreeWindow::HasRows(*this)) return;
  ui::Window window(kWindow);
  // Laid out once they are built.
  std::unique_ptr<MenuPanels> panels;
  bool panels_built = false;
  MenuTreeWindow tree(*this, window, kFields, [&] {
    if (panels_built) panels->Layout();
  });
  tree.Open();
  MENUTREELIST = 0;
  tree.Place();
  panels = std::make_unique<MenuPanels>(*this, window);
  tree.LayOut();
  panels->Build();
  panels_built = true;

  const auto translated = [&](std::string_view text) {
    return STYLEMANAGER != nullptr ? STYLEMANAGER->Translate(text) : std::string(text);
  };
  tree.Run([&] {
    const FieldId field = ui::Field();
    switch (ui::Event()) {
      case ui::kEventAlertKey:
        if (ui::CurrentKeyCode() == ui::kMouseRight) {
          const std::string entries = translated(kDockLeftText) + "|" + translated(kFloatText) +
                                      "|" + translated(kDockRightText) + "|-|";
          const FieldId buttons[] = {kFields.dock_left, kFields.dock_float, kFields.dock_right};
          const int32_t chosen = ui::Popup(entries);
          if (chosen >= 1 && chosen <= 3) window.Post(ui::kEventAccepted, buttons[chosen - 1]);
        }
        break;
      case kEventMenuStructureBuilt:
        panels->Layout();
        window.Display();
        break;
      case ui::kEventAccepted:
        static_cast<void>(panels->Toggle(field));
        break;
      case ui::kEventNewSelection: {
        const std::optional<FieldId> item = panels->Choose(field);
        if (!item) break;
        platform::Queue<MenuStructureRecord>& rows = *MENUSTRUCTUREQUEUE;
        rows.ClearBuffer();
        rows.buffer.CONTROLEQUATE = *item;
        if (!rows.GetByKey({rows.Asc(&MenuStructureRecord::CONTROLEQUATE)})) break;
        tree.Choose(rows.buffer);
        MENUTREEACTIVEDMENUITEM = *item;
        panels->Chosen(field);
        break;
      }
      case ui::kEventTimer:
        panels->Hover();
        break;
      default:
        break;
    }
  });
  // The window has closed: nothing shows the panels' item queues any more.
  panels.reset();
}

}  // namespace restyle
