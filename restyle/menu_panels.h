// The XP look's menu panels: one panel per menu of the tree's rows, a coloured header with
// the menu's icon, title and toggle button, and below it, while open, a list of the menu's
// items. The panels live on the XP tree window and are made at run time when it opens.
#ifndef PEXOLIND_RESTYLE_MENU_PANELS_H_
#define PEXOLIND_RESTYLE_MENU_PANELS_H_

#include <memory>
#include <optional>

#include "platform/ui/forward.h"

namespace restyle {

class ZOVRestyleClass;

class MenuPanels {
 public:
  // `restyle` (the frame's object) and `window` (the open XP tree window) are borrowed and
  // outlive the panels.
  MenuPanels(ZOVRestyleClass& restyle, platform::ui::Window& window);
  ~MenuPanels();  // disposes the panels' item queues
  MenuPanels(const MenuPanels&) = delete;
  MenuPanels& operator=(const MenuPanels&) = delete;

  // Makes one panel per menu row of MENUSTRUCTUREQUEUE, stacked from the top.
  void Build();
  // Brings every panel to its place for the window's current width, refreshing titles,
  // header colours and item texts (after docking, resizing, restoring, a toggle, and 505h).
  void Layout();
  // Accepted of a panel's toggle button or header region: opens or closes it. False when
  // `field` belongs to no panel.
  bool Toggle(platform::ui::FieldId field);
  // NewSelection of a panel's list: the chosen item's equate, or nothing when `field` is no
  // panel's list or the item is refused (the selection then goes back).
  std::optional<platform::ui::FieldId> Choose(platform::ui::FieldId field);
  // After a chosen item has been acted on: the menu rows are rebuilt and the list refreshed.
  void Chosen(platform::ui::FieldId list);
  // One hover step, on each Timer event while the window is not being resized.
  void Hover();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace restyle

#endif  // PEXOLIND_RESTYLE_MENU_PANELS_H_
