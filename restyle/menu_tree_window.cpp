// The frame both tree-menu windows share.
#include "restyle/menu_tree_window.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/ui/codes.h"
#include "platform/ui/control.h"
#include "platform/ui/desktop.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/stored_shapes.h"

namespace restyle {
namespace {

namespace ui = platform::ui;
using ui::FieldId;
using ui::Prop;

// The settings of the tree window, stored under no condition set.
constexpr int32_t kTreeMenuSet = -3;
// Names under which the dock side and the position are saved for the tree window.
constexpr std::string_view kDockSetting = "~TreeMenu Dock";
constexpr std::string_view kPositionSetting = "~TreeMenu Position";
// Each number of the stored position fills this many characters.
constexpr size_t kPositionNumberWidth = 5;

// Smallest width of the open window. Minimize lowers the limit to kMinimizedWidth and Restore puts
// this back.
constexpr int32_t kMinWidth = 90;
constexpr int32_t kTimer = 8;  // hundredths of a second
// DeferMove value set while the grip drags the width, and reset to 0 when the drag ends or the
// window closes.
constexpr int32_t kGripDeferMove = 4;
constexpr int32_t kMinimizedWidth = 12;

constexpr ui::KeyCode kDoubleClick = ui::kMouseLeft2;
constexpr ui::KeyCode kLeftClick = ui::kMouseLeft;
static_assert(kDoubleClick == 5 && kLeftClick == 1);

// The frame's thread, to which the caption and close button send the close request.
constexpr ui::ThreadId kFrameThread = 1;

// Left-aligned and padded with spaces to the field width. For example, 120 becomes "120  ". Longer
// numbers are kept whole, which shifts the fields after them.
std::string Padded(int64_t number) {
  std::string text = std::to_string(number);
  if (text.size() < kPositionNumberWidth) text.resize(kPositionNumberWidth, ' ');
  return text;
}

// `first` counts from 1. For example, with "10   20   200  400  " position 11 reads 200. A value
// shorter than `first` gives 0.
int32_t PositionAt(std::string_view value, size_t first) {
  if (value.size() < first) return 0;
  return static_cast<int32_t>(
      platform::TextToNumber(platform::Clip(value.substr(first - 1, kPositionNumberWidth))));
}

}  // namespace

MenuTreeWindow::MenuTreeWindow(ZOVRestyleClass& restyle, ui::Window& window,
                               const MenuTreeWindowFields& fields,
                               std::function<void()> lay_out_look)
    : restyle_(restyle), window_(window), fields_(fields), lay_out_look_(std::move(lay_out_look)) {}

// An empty tree clears its registry numbers, but only when this thread is the registry's tree.
bool MenuTreeWindow::HasRows(ZOVRestyleClass& restyle) {
  if (restyle.MENUSTRUCTUREQUEUE->Records() > 0) return true;
  ForgetTree(restyle);
  return false;
}

void MenuTreeWindow::ForgetTree(ZOVRestyleClass& restyle) {
  // A tree started since this one was stopped keeps its numbers.
  if (restyle.STYLEMANAGER != nullptr && restyle.STYLEMANAGER->MenuTreeThread() == ui::Thread()) {
    restyle.ForgetMenuTree();
  }
}

int32_t MenuTreeWindow::Number(FieldId field, Prop p) const {
  return static_cast<int32_t>(platform::TextToNumber(window_.Get(field, p)));
}

bool MenuTreeWindow::minimized() const {
  const ui::Control* text = window_.control(fields_.minimize_text);
  // The minimized state is read from the minimize text control being shown, so a missing control
  // counts as not minimized.
  return text != nullptr && !text->hidden();
}

void MenuTreeWindow::Open() {
  window_.Open();
  // The window is registered before any setting, so BuildMenuStructure can fill its list once the
  // thread runs.
  restyle_.MENUTREEWINDOW = &window_;
  window_.Set(0, Prop::Buffer, "1");
  window_.Set(0, Prop::Font, platform::Clip(restyle_.MENUTREEFONT.view()));
  window_.Set(0, Prop::Pixels, "");
  // The timer steps the grip drag below and the XP look's hover.
  window_.Set(0, Prop::Timer, std::to_string(kTimer));
  window_.Set(0, Prop::MinWidth, std::to_string(kMinWidth));
}

void MenuTreeWindow::Place() {
  ControlPropertyGroup setting;
  // The saved position is used only when the setting loads with result 1 and is enabled. Its width
  // is raised to at least the minimum width.
  if (restyle_.IsBound() && restyle_.LoadGroup(setting, kTreeMenuSet, kPositionSetting) == 1 &&
      setting.ENABLED != 0) {
    const std::string_view value = setting.VALUE.view();
    const int32_t width = std::max(PositionAt(value, 11), Number(0, Prop::MinWidth));
    window_.SetPosition(0, PositionAt(value, 1), PositionAt(value, 6), width,
                        PositionAt(value, 16));
  }
  setting = {};
  if (restyle_.IsBound() && restyle_.LoadGroup(setting, kTreeMenuSet, kDockSetting) == 1 &&
      setting.ENABLED != 0) {
    // Without a saved dock side the window docks left.
    window_.Set(0, Prop::Docked, platform::Clip(setting.VALUE.view()));
  } else {
    window_.Set(0, Prop::Docked, std::to_string(ui::kDockLeft));
  }
  // Taken after docking and any saved width, so minimize, dock and drag start from this width.
  full_width_ = Number(0, Prop::Width);
  if (ui::Control* caption = window_.control(fields_.caption)) {
    // Alerting the two clicks turns them into AlertKey events for the caption, handled in
    // HandleEvent.
    caption->Alert(kDoubleClick);
    caption->Alert(kLeftClick);
  }
  if (restyle_.PROCEDUREWINDOW != nullptr) {
    window_.Set(0, Prop::Icon, restyle_.PROCEDUREWINDOW->Get(0, Prop::Icon));
  }
}

void MenuTreeWindow::LayOut() {
  RestyleRegistry* manager = restyle_.STYLEMANAGER;
  // A registry with no client height yet takes the frame's height, so the window gets a height
  // before its first layout.
  if (manager != nullptr && manager->ApplicationClientHeight() == 0 &&
      restyle_.PROCEDUREWINDOW != nullptr) {
    manager->SetApplicationClientSize(manager->ApplicationClientWidth(),
                                      static_cast<int16_t>(platform::TextToNumber(
                                          restyle_.PROCEDUREWINDOW->Get(0, Prop::Height))));
  }
  if (manager != nullptr) {
    window_.Set(0, Prop::Height, std::to_string(manager->ApplicationClientHeight()));
  }
  const int32_t width = Number(0, Prop::Width);
  const int32_t height = Number(0, Prop::Height);
  const auto x_at = [&](FieldId field, int32_t x) {
    window_.Set(field, Prop::Xpos, std::to_string(x));
  };
  // The grip stays 5 pixels inside the right edge.
  x_at(fields_.grip, width - 5);
  // The grip and the minimized text reach down to the window's bottom.
  for (FieldId field : {fields_.grip, fields_.minimize_text}) {
    window_.Set(field, Prop::Height,
                std::to_string(std::max(0, height - Number(field, Prop::Ypos))));
  }
  window_.Set(fields_.caption, Prop::Width, std::to_string(width));
  // The three dock buttons centre on the width. For a width of 200 they sit at 72, 83 and 94, and
  // minimize, restore and close sit at 164, 176 and 188.
  x_at(fields_.dock_left, width / 2 - 28);
  x_at(fields_.dock_float, width / 2 - 17);
  x_at(fields_.dock_right, width / 2 - 6);
  x_at(fields_.minimize, width - 36);
  x_at(fields_.restore, width - 24);
  x_at(fields_.close, width - 12);
  // The look's own controls are laid out after the frame's, using the width just set.
  if (lay_out_look_) lay_out_look_();
}

MenuTreeWindow::Outcome MenuTreeWindow::HandleEvent() {
  const ui::EventId event = ui::Event();
  const FieldId field = ui::Field();
  const bool styling = restyle_.STYLEPROPERTIES.DISABLERESTYLE == 0;
  switch (event) {
    case ui::kEventAlertKey:
      // Only the caption's alerted clicks are handled here, and they do nothing while restyling is
      // off.
      if (field != fields_.caption) return kGoOn;
      if (ui::CurrentKeyCode() == kDoubleClick) {
        if (styling) ui::Post(ui::kEventCloseWindow, 0, kFrameThread);
        return kHandled;
      }
      if (ui::CurrentKeyCode() == kLeftClick) {
        if (styling) DragByCaption();
        return kHandled;
      }
      return kGoOn;
    case ui::kEventCloseWindow:
      // The tree window lives as long as its thread; only the program's end closes it.
      if (ui::ProgramEnding()) return kEndLoop;
      // Any other close request is ignored and the window stays open.
      window_.Cycle();
      return kHandled;
    case ui::kEventDocked:
    case ui::kEventUndocked: {
      const int32_t side = Number(0, Prop::Docked);
      // A side-docked window always takes the frame's client height.
      if (side == ui::kDockLeft || side == ui::kDockRight) {
        if (restyle_.STYLEMANAGER != nullptr) {
          const int32_t before = Number(0, Prop::Height);
          window_.Set(0, Prop::Height,
                      std::to_string(restyle_.STYLEMANAGER->ApplicationClientHeight()));
          // A new height is new room for the look's controls (the XP look's panels).
          if (Number(0, Prop::Height) != before && !minimized()) LayOut();
        }
      } else if (side == ui::kDockFloat && restyle_.STYLEPROPERTIES.WINDOWROUNDNESS != 0 &&
                 restyle_.STYLEMANAGER != nullptr) {
        restyle_.STYLEMANAGER->RoundWindow(
            &window_, static_cast<uint8_t>(restyle_.STYLEPROPERTIES.WINDOWROUNDNESS));
      }
      return kHandled;
    }
    case ui::kEventSized:
      // Size events caused by the grip drag are left to the timer step.
      if (resizing_) return kHandled;
      if (!minimized() && Number(0, Prop::Width) != full_width_) {
        LayOut();
        full_width_ = Number(0, Prop::Width);
      }
      // Posting Docked to itself re-applies the height or roundness rules after a size change.
      window_.Post(ui::kEventDocked);
      return kHandled;
    case ui::kEventTimer:
      if (!resizing_) return kGoOn;
      {
        // For example, with a full width of 200, a drag from x 50 and the mouse at 80, the width
        // becomes 230, never below the minimum width.
        const int32_t width =
            std::max(full_width_ + ui::MouseX() - resize_from_x_, Number(0, Prop::MinWidth));
        if (width != Number(0, Prop::Width)) {
          window_.Set(0, Prop::Width, std::to_string(width));
          LayOut();
        }
      }
      return kHandled;
    case ui::kEventMouseUp:
      if (field != fields_.grip || !resizing_) return kGoOn;
      resizing_ = false;
      ui::SetSystemProp(Prop::DeferMove, "0");
      // The dragged width becomes the width that Dock, Save and Restore use.
      if (!minimized()) full_width_ = Number(0, Prop::Width);
      return kHandled;
    case kEventEndMenuTree:
      return kEndLoop;
    case ui::kEventAccepted:
      break;
    default:
      return kGoOn;
  }
  if (field == fields_.dock_left) {
    Dock(ui::kDockLeft);
  } else if (field == fields_.dock_float) {
    Dock(ui::kDockFloat);
  } else if (field == fields_.dock_right) {
    Dock(ui::kDockRight);
  } else if (field == fields_.grip) {
    resizing_ = true;
    resize_from_x_ = ui::MouseX();
    // Accepting the grip starts the drag. The width then follows the mouse on each timer event
    // until the grip's mouse-up.
    ui::SetSystemProp(Prop::DeferMove, std::to_string(kGripDeferMove));
  } else if (field == fields_.minimize) {
    Minimize();
  } else if (field == fields_.restore) {
    Restore();
  } else if (field == fields_.close) {
    ui::Post(ui::kEventCloseWindow, 0, kFrameThread);
    // The close button asks the frame to close and ends this window's loop as well.
    return kEndLoop;
  } else {
    return kGoOn;
  }
  return kHandled;
}

void MenuTreeWindow::DragByCaption() {
  // A floating window moves itself by its caption. A docked one moves the frame instead, unless
  // the frame is missing or maximized.
  if (Number(0, Prop::Docked) == ui::kDockFloat) {
    ui::PostMessage(window_.handle(), ui::kWmSysCommand, ui::kScMoveByCaption, 0);
    return;
  }
  const ui::Window* frame = restyle_.PROCEDUREWINDOW;
  if (frame == nullptr || frame->maximized()) return;
  ui::PostMessage(frame->handle(), ui::kWmSysCommand, ui::kScMoveByCaption, 0);
}

void MenuTreeWindow::Dock(int32_t side) {
  window_.Set(0, Prop::Docked, std::to_string(side));
  // Docking brings back the remembered width and then lays the window out again.
  window_.Set(0, Prop::Width, std::to_string(full_width_));
  LayOut();
}

void MenuTreeWindow::Minimize() {
  // Calls are counted and each Restore takes one back. Only the first minimize acts, and only if
  // the window is not already minimized.
  ++minimize_count_;
  if (minimize_count_ != 1 || minimized()) return;
  full_width_ = Number(0, Prop::Width);
  window_.Set(0, Prop::Imm, "0");
  // Every positive field is hidden. The restore button and the minimize text are then shown again
  // in a 12-pixel strip.
  for (FieldId field : window_.Fields()) {
    if (field > 0) window_.SetHidden(field, field, true);
  }
  // MinWidth holds for the program too: the strip is narrower.
  window_.Set(0, Prop::MinWidth, std::to_string(kMinimizedWidth));
  window_.Set(0, Prop::Width, std::to_string(kMinimizedWidth));
  window_.SetHidden(fields_.minimize_text, fields_.minimize_text, false);
  window_.SetPosition(fields_.restore, 0, 1, 12, 10);
  window_.SetHidden(fields_.restore, fields_.restore, false);
  window_.SetDisabled(fields_.minimize, fields_.minimize, true);
  window_.SetDisabled(fields_.restore, fields_.restore, false);
}

void MenuTreeWindow::Restore() {
  if (minimize_count_ > 0) --minimize_count_;
  // Acts only when the count drops back to zero while minimized. Width and layout are set before
  // the fields are shown again.
  if (minimize_count_ != 0 || !minimized()) return;
  window_.Set(0, Prop::MinWidth, std::to_string(kMinWidth));
  window_.Set(0, Prop::Width, std::to_string(full_width_));
  LayOut();
  for (FieldId field : window_.Fields()) {
    if (field > 0) window_.SetHidden(field, field, false);
  }
  window_.SetHidden(fields_.minimize_text, fields_.minimize_text, true);
  window_.Set(0, Prop::Imm, "1");
  window_.SetDisabled(fields_.minimize, fields_.minimize, false);
  window_.SetDisabled(fields_.restore, fields_.restore, true);
}

void MenuTreeWindow::Choose(const MenuStructureRecord& row) {
  // The item's Accepted reaches the frame as a choice in its menu bar does: the frame's
  // runtime performs the item's standard action once, as the default of that Accepted (Close
  // included, so the frame is asked to close once), and the tree runs no action of its own and
  // leaves no control behind.
  ui::Post(ui::kEventAccepted, row.CONTROLEQUATE, restyle_.PROCEDURETHREAD);
}

void MenuTreeWindow::Save() {
  if (!restyle_.IsBound() || restyle_.restyle_file() == nullptr) return;
  // A group of the window's own: the editors' group is no one else's to change. Nothing
  // reads CLARIONVALUE of these settings.
  ControlPropertyGroup setting;
  setting.ENABLED = 1;
  setting.VALUE = window_.Get(0, Prop::Docked);
  setting.CLARIONVALUE = 0;
  restyle_.SaveGroup(setting, kTreeMenuSet, kDockSetting);
  // A minimized window saves its full width, not the strip's width.
  const int32_t width = minimized() ? full_width_ : Number(0, Prop::Width);
  // Stored as four padded numbers in the order x, y, width, height. Place reads them back at
  // positions 1, 6, 11 and 16.
  setting.VALUE = Padded(Number(0, Prop::Xpos)) + Padded(Number(0, Prop::Ypos)) + Padded(width) +
                  Padded(Number(0, Prop::Height));
  restyle_.SaveGroup(setting, kTreeMenuSet, kPositionSetting);
}

void MenuTreeWindow::Run(const std::function<void()>& look_event) {
  // The rows, icons and styles are built before the first event, so the list starts filled.
  restyle_.BuildMenuStructure();
  if (restyle_.STYLEMANAGER != nullptr) restyle_.STYLEMANAGER->TranslateWindow(window_);
  while (window_.Accept()) {
    const Outcome outcome = HandleEvent();
    if (outcome == kEndLoop) break;
    // Events the frame does not handle go to the look's own handler.
    if (outcome == kGoOn) look_event();
  }
  End();
}

void MenuTreeWindow::End() {
  // Makes sure a drag that is still under way does not leave the defer setting in place after the
  // window closes.
  if (resizing_) ui::SetSystemProp(Prop::DeferMove, "0");
  Save();
  ForgetTree(restyle_);
  // The window is unregistered before it closes, so a rebuild from another thread finds no window
  // to fill.
  restyle_.MENUTREEWINDOW = nullptr;
  window_.Close();
}

}  // namespace restyle
