// The XP look's menu panels.
#include "restyle/menu_panels.h"

#include "platform/ui/window.h"
#include "restyle/restyle_class.h"

namespace restyle {

// TODO(menu panels): building, laying out, toggling, choosing and hovering.
struct MenuPanels::State {
  ZOVRestyleClass& restyle;
  platform::ui::Window& window;
};

MenuPanels::MenuPanels(ZOVRestyleClass& restyle, platform::ui::Window& window)
    : state_(std::make_unique<State>(State{restyle, window})) {}

MenuPanels::~MenuPanels() = default;

void MenuPanels::Build() {}
void MenuPanels::Layout() {}
bool MenuPanels::Toggle(platform::ui::FieldId) { return false; }
std::optional<platform::ui::FieldId> MenuPanels::Choose(platform::ui::FieldId) {
  return std::nullopt;
}
void MenuPanels::Chosen(platform::ui::FieldId) {}
void MenuPanels::Hover() {}

}  // namespace restyle
