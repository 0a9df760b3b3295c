// The tree menu in the internal look: the frame's menu as a tree list in the shared tree-menu
// frame, with the items started last in a combo above it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/call_trace.h"
#include "platform/core/fixed_string.h"
#include "platform/core/number.h"
#include "platform/core/queue.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/ui/codes.h"
#include "platform/ui/desktop.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/menu_tree_window.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_queues.h"

namespace restyle {
namespace {

namespace ui = platform::ui;
using ui::FieldId;
using ui::Prop;

namespace tc = tree_controls;
constexpr ui::ControlDecl kControls[] = {
    tc::kMinimizeText,
    ui::Button("?APPLICATIONMENU", "", {0, 1, 12, 10}),
    tc::kDockLeft,
    tc::kDockFloat,
    tc::kDockRight,
    tc::kMinimize,
    tc::kRestore,
    tc::kClose,
    ui::Combo("?LASTSTARTEDMENUITEM", {0, 13, 101, 9}).Format("1020L(2)"),
    tc::Caption(101),
    ui::List("?TREEMENU", {0, 23, 97, 206}).Format("2000L(2)JYTS(2000)"),
    tc::Grip({97, 23, 5, 206}),
};

// The window's height of 229 is the tree list's top (23) plus its height (206), so the list
// reaches the bottom edge when the window opens.
constexpr ui::WindowStructure kWindow =
    tc::Window("P27$INTERNALMENUTREEWINDOW", kControls, /*width=*/101, /*height=*/229);

constexpr FieldId kApplicationMenu = kWindow.Equate("?APPLICATIONMENU");
constexpr FieldId kLastStarted = kWindow.Equate("?LASTSTARTEDMENUITEM");
constexpr FieldId kTreeMenu = kWindow.Equate("?TREEMENU");
// This pins the tree list's field to 11. A control added to or removed from kControls ahead of the
// list fails the build.
static_assert(kTreeMenu == 11);
// The combo's drop button, when the combo is kept.
constexpr FieldId kLastStartedDrop = 1009;

constexpr MenuTreeWindowFields kFields = FieldsOf(kWindow);

// Without the combo the tree and the grip start here.
constexpr int32_t kTopWithoutCombo = 13;
constexpr ui::KeyCode kSpaceKey = 0x20;
constexpr std::string_view kDisabledTip = " is DISABLED";

// The items started last, newest first.
struct LastStartedRecord {
  platform::CString<256> MENUITEM;
  int32_t CONTROLEQUATE = 0;
  static const platform::RecordLayout& Layout() {
    using R = LastStartedRecord;
    static const platform::RecordLayout layout =
        platform::MakeLayout<R>("LSQ", platform::Field<&R::MENUITEM>("MENUITEM"),
                                platform::Field<&R::CONTROLEQUATE>("CONTROLEQUATE"));
    return layout;
  }
};

// A window property is read as text and turned into a number, narrowed to 32 bits.
int32_t Number(const ui::Window& window, FieldId field, Prop p) {
  return static_cast<int32_t>(platform::TextToNumber(window.Get(field, p)));
}

}  // namespace

void ZOVRestyleClass::InternalMenuTreeWindow(std::string_view look) {
  platform::TraceCall("ZOVRestyleClass.InternalMenuTreeWindow " + platform::Clip(look));
  // Nothing opens when the menu structure has no rows.
  if (!MenuTreeWindow::HasRows(*this)) return;
  ui::Window window(kWindow);
  platform::Queue<MenuStructureRecord>& rows = *MENUSTRUCTUREQUEUE;
  // The queue is local, so the combo starts empty at each opening and its items are lost when the
  // method returns.
  platform::Queue<LastStartedRecord> last_started;
  window.From(kTreeMenu, rows);
  window.From(kLastStarted, last_started);
  bool has_combo = true;
  // On each resize the tree is 5 narrower than the window, e.g. 101 gives 96. Its height fills the
  // window below its top, never below 0: 229 minus 23 is 206 with the combo, and 229 minus 13 is
  // 216 without it. has_combo is captured by reference, so once the combo is destroyed the
  // callback stops setting its width.
  MenuTreeWindow tree(*this, window, kFields, [&] {
    window.Set(kTreeMenu, Prop::Width, std::to_string(Number(window, 0, Prop::Width) - 5));
    window.Set(kTreeMenu, Prop::Height,
               std::to_string(std::max(
                   0, Number(window, 0, Prop::Height) - Number(window, kTreeMenu, Prop::Ypos))));
    if (has_combo) window.Set(kLastStarted, Prop::Width, window.Get(0, Prop::Width));
  });
  tree.Open();
  // When MENUTREELASTSTARTEDMENUITEMS is nonzero the combo is destroyed. This must happen before
  // Place, which positions the moved list and grip.
  if (MENUTREELASTSTARTEDMENUITEMS != 0) {
    window.Destroy(kLastStarted);
    has_combo = false;
    for (FieldId field : {kTreeMenu, kFields.grip}) {
      window.Set(field, Prop::Ypos, std::to_string(kTopWithoutCombo));
    }
  }
  tree.Place();
  MENUTREELIST = kTreeMenu;
  const ui::Window* frame = PROCEDUREWINDOW;
  if (frame != nullptr && !platform::Clip(frame->Get(0, Prop::Icon)).empty()) {
    window.Set(kApplicationMenu, Prop::Icon, frame->Get(0, Prop::Icon));
  }
  tree.LayOut();

  // This is false when there is no frame. Otherwise it reads the item's Disable property in the
  // frame.
  const auto disabled = [&](FieldId item) {
    return PROCEDUREWINDOW != nullptr && Number(*PROCEDUREWINDOW, item, Prop::Disable) != 0;
  };
  // Rows count from 1. On success the row is loaded into rows.buffer, which every caller reads
  // next.
  const auto row_at = [&](int32_t position) {
    if (position < 1 || static_cast<size_t>(position) > rows.Records()) return false;
    rows.Get(static_cast<size_t>(position));
    return true;
  };
  // With 0, a refused choice before any accepted one leaves the tree with no selection.
  int32_t previous = 0;      // the row chosen last
  int32_t last_hovered = 0;  // the row the mouse rested on last
  tree.Run([&] {
    const FieldId field = ui::Field();
    switch (ui::Event()) {
      case ui::kEventAccepted:
        if (field == kApplicationMenu && frame != nullptr) {
          // The frame's system menu, as Alt and space open it.
          ui::PostMessage(frame->handle(), ui::kWmSysCommand, ui::kScKeyMenu, 0);
          ui::PressKey(kSpaceKey);
        }
        break;
      case ui::kEventNewSelection:
        if (field == kTreeMenu) {
          BuildMenuStructure();
          const int32_t chosen = Number(window, kTreeMenu, Prop::Selected);
          if (!row_at(chosen)) break;
          // A separator is refused as a disabled item is: it is nothing to start.
          if (disabled(rows.buffer.CONTROLEQUATE) || IsMenuSeparator(rows.buffer.MENUITEM.view())) {
            window.Select(kTreeMenu, previous);
            break;
          }
          previous = chosen;
          // A row with children is not started. Flipping the sign of LEVEL flips it between open
          // and closed, and Put writes the change back into the shared structure.
          if (rows.buffer.HASCHILDREN != 0) {
            rows.buffer.LEVEL = -rows.buffer.LEVEL;
            rows.buffer.AUTOOPENED = 0;
            rows.Put();
          } else {
            // The loop runs from the end, so a Delete never shifts a record it has not visited
            // yet. With no records, i starts at 0 and the loop does not run.
            for (size_t i = last_started.Records(); i >= 1; --i) {
              last_started.Get(i);
              if (last_started.buffer.MENUITEM == rows.buffer.MENUITEM) last_started.Delete();
            }
            last_started.ClearBuffer();
            last_started.buffer.MENUITEM = rows.buffer.MENUITEM;
            last_started.buffer.CONTROLEQUATE = rows.buffer.CONTROLEQUATE;
            // Adding at position 1 keeps the newest item first, which is why the combo then
            // selects 1.
            last_started.AddAt(1);
            if (has_combo) window.Select(kLastStarted, 1);
          }
          tree.Choose(rows.buffer);
        } else if ((field == kLastStarted || field == kLastStartedDrop) && has_combo) {
          const int32_t chosen = Number(window, kLastStarted, Prop::Selected);
          if (chosen < 1 || static_cast<size_t>(chosen) > last_started.Records()) break;
          last_started.Get(static_cast<size_t>(chosen));
          rows.ClearBuffer();
          rows.buffer.CONTROLEQUATE = last_started.buffer.CONTROLEQUATE;
          // The loop stops here when the item is no longer in the menu structure.
          if (!rows.GetByKey({rows.Asc(&MenuStructureRecord::CONTROLEQUATE)})) break;
          window.Select(kTreeMenu, static_cast<int32_t>(rows.Pointer()));
          // Posting a new selection on the tree runs the branch above. That starts the item and
          // moves it to the front of the combo.
          window.Post(ui::kEventNewSelection, kTreeMenu);
        }
        break;
      case ui::kEventExpanding: {
        if (field != kTreeMenu) break;
        if (row_at(Number(window, kTreeMenu, Prop::TreeRow)) &&
            disabled(rows.buffer.CONTROLEQUATE)) {
          // Cycling refuses the expansion of a disabled row.
          window.Cycle();
        }
        break;
      }
      case ui::kEventExpanded:
      case ui::kEventContracted: {
        if (field != kTreeMenu || !row_at(Number(window, kTreeMenu, Prop::TreeRow))) break;
        const int32_t depth = rows.buffer.LEVEL < 0 ? -rows.buffer.LEVEL : rows.buffer.LEVEL;
        // For example, LEVEL -2 becomes 2 on expanding and stays -2 on contracting.
        rows.buffer.LEVEL = ui::Event() == ui::kEventExpanded ? depth : -depth;
        rows.Put();
        break;
      }
      case ui::kEventTimer: {
        // While a mouse button is held, the press belongs to choosing, so hovering is skipped.
        if (Number(window, kTreeMenu, Prop::MouseState) != 0) break;
        const int32_t hovered = Number(window, kTreeMenu, Prop::MouseMoveRow);
        if (hovered == last_hovered || !row_at(hovered)) break;
        const std::string text = rows.buffer.MENUITEM.str();
        if (disabled(rows.buffer.CONTROLEQUATE)) {
          window.Set(kTreeMenu, Prop::Tip, text + std::string(kDisabledTip));
        } else if (!IsMenuSeparator(text)) {
          window.Set(kTreeMenu, Prop::Tip, text);
          window.Select(kTreeMenu, hovered);
          last_hovered = hovered;
        }
        break;
      }
      default:
        break;
    }
  });
}

}  // namespace restyle
