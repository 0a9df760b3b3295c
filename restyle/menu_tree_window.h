// The frame both tree-menu windows share, on the tree-menu thread: opening beside the
// application frame where it was left, the caption and its buttons, docking at the left or
// the right or floating, resizing by the grip, minimizing to a strip, the shared steps of
// choosing an item, and the end that stores the dock side and the position. Each look runs
// its own event loop and hands every event here first:
//
//   MenuTreeWindow tree(restyle, window, kFields, [&] { LayOutLook(); });
//   tree.Open();
//   tree.Place();
//   tree.LayOut();
//   tree.Run([&] { HandleLookEvent(); });  // until 501h or the close button, then End()
//
// Everything requires the runtime lock, on the tree-menu thread.
#ifndef PEXOLIND_RESTYLE_MENU_TREE_WINDOW_H_
#define PEXOLIND_RESTYLE_MENU_TREE_WINDOW_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/ui/forward.h"
#include "platform/ui/structure.h"

namespace restyle {

class ZOVRestyleClass;
struct MenuStructureRecord;

// The fields both looks have, as each look's window numbers them.
struct MenuTreeWindowFields {
  platform::ui::FieldId minimize_text;
  platform::ui::FieldId dock_left;
  platform::ui::FieldId dock_float;
  platform::ui::FieldId dock_right;
  platform::ui::FieldId minimize;
  platform::ui::FieldId restore;
  platform::ui::FieldId close;
  platform::ui::FieldId caption;
  platform::ui::FieldId grip;
};

// The shared controls, as both looks declare them; the layout moves them with the width.
namespace tree_controls {
namespace ui = platform::ui;
inline constexpr ui::ControlDecl kMinimizeText =
    ui::String("?MINIMIZETEXT", "Minimized menu", {0, 15, 12, 214}).Hidden();
inline constexpr ui::ControlDecl kDockLeft = ui::Button("?DOCKLEFTBUTTON", "<<", {14, 1, 11, 10});
inline constexpr ui::ControlDecl kDockFloat =
    ui::Button("?DOCKFLOATBUTTON", "...", {25, 1, 11, 10});
inline constexpr ui::ControlDecl kDockRight = ui::Button("?DOCKRIGHTBUTTON", ">>", {36, 1, 11, 10});
inline constexpr ui::ControlDecl kMinimize =
    ui::Button("?MINIMIZEAPPLICATION", "", {49, 1, 12, 10});
inline constexpr ui::ControlDecl kRestore =
    ui::Button("?MAXIMIZEAPPLICATION", "", {61, 1, 12, 10}).Disabled();
inline constexpr ui::ControlDecl kClose = ui::Button("?CLOSEAPPLICATION", "", {73, 1, 12, 10});
inline constexpr ui::ControlDecl Caption(int32_t width) {
  return ui::Decl(ui::ControlType::kPanel, "?TOOLBOXCAPTION", "", {0, 0, width, 14});
}
// The grip: pressed, it follows the mouse until released.
inline constexpr ui::ControlDecl Grip(ui::RectDu at) {
  return ui::Decl(ui::ControlType::kRegion, "?RESIZEMENUTREE", "", at).Imm();
}
// A look's window: a tool window of module zovresty that reports its moves and sizes.
inline constexpr ui::WindowStructure Window(std::string_view label,
                                            std::span<const ui::ControlDecl> controls,
                                            int32_t width, int32_t height) {
  return {.module = "zovresty",
          .label = label,
          .kind = ui::WindowKind::kPlain,
          .title = "",
          .at = {0, 0, width, height},
          .controls = controls,
          .attrs = ui::kAttrToolBox | ui::kAttrImm};
}
}  // namespace tree_controls

// The shared fields of a look's window, by their equates.
consteval MenuTreeWindowFields FieldsOf(const platform::ui::WindowStructure& w) {
  return {.minimize_text = w.Equate("?MINIMIZETEXT"),
          .dock_left = w.Equate("?DOCKLEFTBUTTON"),
          .dock_float = w.Equate("?DOCKFLOATBUTTON"),
          .dock_right = w.Equate("?DOCKRIGHTBUTTON"),
          .minimize = w.Equate("?MINIMIZEAPPLICATION"),
          .restore = w.Equate("?MAXIMIZEAPPLICATION"),
          .close = w.Equate("?CLOSEAPPLICATION"),
          .caption = w.Equate("?TOOLBOXCAPTION"),
          .grip = w.Equate("?RESIZEMENUTREE")};
}

class MenuTreeWindow {
 public:
  // `restyle` (the frame's object) and `window` (the look's window, not open yet) are
  // borrowed and outlive this object. `lay_out_look` places the look's own controls for the
  // window's width after the shared layout.
  MenuTreeWindow(ZOVRestyleClass& restyle, platform::ui::Window& window,
                 const MenuTreeWindowFields& fields, std::function<void()> lay_out_look);
  MenuTreeWindow(const MenuTreeWindow&) = delete;
  MenuTreeWindow& operator=(const MenuTreeWindow&) = delete;

  // False, and the tree's numbers cleared in the object and the style manager, when the
  // structure has no rows: no window opens and nothing is stored.
  static bool HasRows(ZOVRestyleClass& restyle);

  // Opens the window and sets it up: its look (Buffer, the tree's typeface, dialog units,
  // Timer 8, MinWidth 90), MENUTREEWINDOW.
  void Open();
  // The stored position (no narrower than MinWidth) and dock side (left when none is
  // stored), the full width, the caption's alerts and the frame's icon. After the look has
  // made its own changes to the window.
  void Place();
  // The window as high as the frame's client area; the grip and the caption's buttons at
  // the window's width; then the look's own controls.
  void LayOut();

  enum Outcome {
    kGoOn,     // not the frame's event: the look handles it
    kHandled,  // taken here
    kEndLoop,  // the window ends
  };
  // The frame's share of the current event.
  Outcome HandleEvent();

  // The shared steps of choosing `row`: its standard action (Close posts CloseWindow to the
  // frame's thread, any other runs on the frame at once) and its Accepted to the frame's
  // thread.
  void Choose(const MenuStructureRecord& row);

  // Refreshes the tree's rows, translates the window's texts and runs its event loop: the
  // frame's share of each event first, the rest to `look_event`; then End().
  void Run(const std::function<void()>& look_event);

  // Stores the dock side and the position, clears the tree's numbers when it is still the
  // tree that runs, and closes the window.
  void End();

  bool resizing() const { return resizing_; }
  bool minimized() const;
  int32_t full_width() const { return full_width_; }

 private:
  // The tree's numbers cleared, and the frame's menu bar given back, when the calling thread
  // is still the tree that runs.
  static void ForgetTree(ZOVRestyleClass& restyle);
  int32_t Number(platform::ui::FieldId field, platform::ui::Prop p) const;
  void Dock(int32_t side);
  void Minimize();
  void Restore();
  void DragByCaption();
  void Save();

  // Constant after construction.
  ZOVRestyleClass& restyle_;
  platform::ui::Window& window_;
  const MenuTreeWindowFields fields_;
  const std::function<void()> lay_out_look_;

  // The width to return to after minimizing or docking.
  int32_t full_width_ = 0;
  int32_t minimize_count_ = 0;
  bool resizing_ = false;
  int32_t resize_from_x_ = 0;
};

}  // namespace restyle

#endif  // PEXOLIND_RESTYLE_MENU_TREE_WINDOW_H_
