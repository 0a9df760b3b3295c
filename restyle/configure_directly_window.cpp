// The configure-directly window: a window of 0 by 0 on the mode's own thread whose timer
// follows the screen cursor over the restyled window. Every control of the type under the
// mouse gets a red box and a red label of its type; a click in the restyled window (503h)
// offers the controls under the mouse and the others of that type in a popup. A chosen
// control goes to the restyle editor and the mode starts again; otherwise the style hot key
// hands back to the main configuration window.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/call_trace.h"
#include "platform/core/fixed_string.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/region/region.h"
#include "platform/ui/codes.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_registry.h"

namespace restyle {
namespace {

namespace ui = platform::ui;
using ui::ControlType;
using ui::FieldId;
using ui::Prop;

// What the restyled window's handling tells the mode's thread.
constexpr ui::EventId kEventModeMoveOrSize = 0x501;
constexpr ui::EventId kEventModeMousePress = 0x503;
constexpr ui::EventId kEventEndMode = 0x510;

constexpr ui::WindowStructure kWindow{
    "zovresty", "P39$CONFIGUREDIRECTLYWINDOW", ui::WindowKind::kPlain, "", {-100, -100, 0, 0}, {}};
// Hundredths of a second.
constexpr int32_t kFollowTimer = 1;

constexpr std::string_view kOtherControls = "Other control of the same type";
// The text keeps its wording.
constexpr std::string_view kSelectOther = "Select an other control";
constexpr std::string_view kClose = "Close";
// The popup text holds this many characters at most.
constexpr size_t kPopupRoom = 4999;

// The marks: red (a stored colour, 00BBGGRRh), the label in a small face above the control.
constexpr std::string_view kRed = "255";
constexpr std::string_view kLabelFont = "Small Fonts";
constexpr std::string_view kLabelFontSize = "6";
constexpr int32_t kLabelAbove = 10;
constexpr int32_t kBoxMargin = 2;

constexpr int32_t kTabType = static_cast<int32_t>(ControlType::kTab);
constexpr int32_t kRadioType = static_cast<int32_t>(ControlType::kRadio);

// A row of SELECTIONQUEUE.
struct Selection {
  std::string CONTROLTYPE;
  std::string DISPLAY;
  FieldId CONTROLEQUATE = 0;
};

// A row of MARKQUEUE.
struct Mark {
  FieldId CONTROLEQUATE = 0;
  FieldId BOXEQUATE = 0;
  FieldId STRINGEQUATE = 0;
};

int32_t Number(const ui::Window& window, FieldId field, Prop p) {
  return static_cast<int32_t>(platform::TextToNumber(window.Get(field, p)));
}

class ModeWindow {
 public:
  explicit ModeWindow(ZOVRestyleClass& restyle) : restyle_(restyle) {}

  // A Timer event: the candidates, the marks and the popup text for the cursor's position,
  // when it moved since the last time.
  void Follow();
  // 503h: shows the popup on `window` (the mode's). True when a control was chosen.
  bool Offer(ui::Window& window);
  // The marks off the restyled window.
  void RemoveMarks();
  // The chosen control; 0 for none.
  FieldId chosen() const { return chosen_; }

 private:
  Selection Describe(const ControlSnapshotRecord& row) const;
  // The popup's entry `text`, leading to `field`, unless the text has no room left for it.
  void AddEntry(std::string_view text, FieldId field);
  // The submenu of the other visible controls of the marks' type; with `mark`, each of them
  // marked.
  void SameType(bool mark);
  void MarkControl(FieldId field);

  ZOVRestyleClass& restyle_;
  std::vector<Selection> selection_;  // the candidates, highest equate first, then the others
  std::vector<Mark> marks_;           // in ascending CONTROLEQUATE
  std::string popup_;
  // The control each popup entry leads to, in the order shown.
  std::vector<FieldId> shown_;
  std::optional<platform::region::Point> last_;  // none seen yet
  FieldId marks_control_ = 0;
  int32_t marks_type_ = 0;
  FieldId chosen_ = 0;
};

void ModeWindow::Follow() {
  const platform::region::Point at = ui::GetCursorPos();
  if (last_ && last_->x == at.x && last_->y == at.y) return;
  if (restyle_.PROCEDUREWINDOW == nullptr || !restyle_.PROCEDUREWINDOW->is_open()) return;
  const ui::Window& window = *restyle_.PROCEDUREWINDOW;
  const ConfigureDirectlyGroup& mode = restyle_.CONFIGUREDIRECTLYONWINDOW;
  popup_.clear();
  selection_.clear();
  shown_.clear();
  const platform::Queue<ControlSnapshotRecord>& controls = *restyle_.CONTROLPROPERTIESQUEUE;
  for (size_t i = 1; i <= controls.Records(); ++i) {
    const ControlSnapshotRecord row = controls.entry(i);
    const FieldId field = row.CONTROLEQUATE;
    if (field != 0) {
      const int32_t x = Number(window, field, Prop::Xpos);
      const int32_t y = Number(window, field, Prop::Ypos);
      if (mode.XPOS < x || mode.XPOS > x + Number(window, field, Prop::Width) || mode.YPOS < y ||
          mode.YPOS > y + Number(window, field, Prop::Height) ||
          Number(window, field, Prop::Visible) == 0) {
        continue;
      }
    }
    Selection s = Describe(row);
    const auto after = std::find_if(selection_.begin(), selection_.end(),
                                    [&](const Selection& o) { return o.CONTROLEQUATE < field; });
    AddEntry(s.DISPLAY, field);
    selection_.insert(after, std::move(s));
  }
  // A window without a registered row has no control under the mouse.
  if (!selection_.empty()) {
    const FieldId current = selection_.front().CONTROLEQUATE;
    const int32_t type = Number(window, current, Prop::Type);
    if (type != marks_type_) {
      marks_control_ = current;
      marks_type_ = type;
      RemoveMarks();
      if (selection_.size() > 1) SameType(/*mark=*/true);
    } else if (selection_.size() > 1) {
      SameType(/*mark=*/false);
    }
  }
  RestyleRegistry& manager = *restyle_.STYLEMANAGER;
  popup_ += "|-|" + manager.Translate(kSelectOther) + "|" + manager.Translate(kClose);
  last_ = at;
}

Selection ModeWindow::Describe(const ControlSnapshotRecord& row) const {
  Selection s;
  s.DISPLAY = platform::Clip(platform::FixedString<80>(ControlDisplay(row)).view());
  s.CONTROLTYPE = restyle_.STYLEMANAGER->ControlTypeName(
      Number(*restyle_.PROCEDUREWINDOW, row.CONTROLEQUATE, Prop::Type));
  s.CONTROLEQUATE = row.CONTROLEQUATE;
  return s;
}

void ModeWindow::AddEntry(std::string_view text, FieldId field) {
  RestyleRegistry& manager = *restyle_.STYLEMANAGER;
  // Entries that do not fit are left out; the end of the menu always has its room.
  const size_t end = std::string_view("}||-||").size() + manager.Translate(kSelectOther).size() +
                     manager.Translate(kClose).size();
  if (popup_.size() + text.size() + 1 + end > kPopupRoom) return;
  popup_ += std::string(text) + "|";
  shown_.push_back(field);
}

void ModeWindow::SameType(bool mark) {
  const ui::Window& window = *restyle_.PROCEDUREWINDOW;
  selection_.push_back({});
  popup_ += '|';
  popup_ += restyle_.STYLEMANAGER->Translate(kOtherControls);
  popup_ += '{';
  const platform::Queue<ControlSnapshotRecord>& controls = *restyle_.CONTROLPROPERTIESQUEUE;
  for (size_t i = 1; i <= controls.Records(); ++i) {
    const ControlSnapshotRecord row = controls.entry(i);
    const FieldId field = row.CONTROLEQUATE;
    if (field == 0 || Number(window, field, Prop::Type) != marks_type_ ||
        Number(window, field, Prop::Visible) == 0) {
      continue;
    }
    if (mark) MarkControl(field);
    if (field == marks_control_) continue;
    Selection s = Describe(row);
    AddEntry(s.DISPLAY, field);
    selection_.push_back(std::move(s));
  }
  popup_ += "}|";
}

void ModeWindow::MarkControl(FieldId field) {
  ui::Window& window = *restyle_.PROCEDUREWINDOW;
  FieldId parent = Number(window, field, Prop::Parent);
  const int32_t type = Number(window, field, Prop::Type);
  // A tab and a radio lie inside their sheet and option: the marks go beside those.
  if (type == kTabType || type == kRadioType) parent = Number(window, parent, Prop::Parent);
  const int32_t x = Number(window, field, Prop::Xpos);
  const int32_t y = Number(window, field, Prop::Ypos);
  const FieldId label = window.Create(0, ControlType::kString, parent);
  if (label == 0) return;
  window.Set(label, Prop::FontColor, kRed);
  window.Set(label, Prop::Trn, "1");
  window.Set(label, Prop::Font, kLabelFont);
  window.Set(label, Prop::FontSize, kLabelFontSize);
  window.Set(label, Prop::Text, restyle_.STYLEMANAGER->ControlTypeName(type));
  window.SetPosition(label, x - kBoxMargin, y - kLabelAbove, Number(window, label, Prop::Width),
                     Number(window, label, Prop::Height));
  window.SetHidden(label, label, false);
  const FieldId box = window.Create(0, ControlType::kBox, parent);
  if (box == 0) {
    window.Destroy(label);
    return;
  }
  window.Set(box, Prop::Color, kRed);  // the box's FillColor
  window.SetPosition(box, x - kBoxMargin, y - kBoxMargin,
                     Number(window, field, Prop::Width) + 2 * kBoxMargin,
                     Number(window, field, Prop::Height) + 2 * kBoxMargin);
  window.SetHidden(box, box, false);
  const auto after = std::find_if(marks_.begin(), marks_.end(),
                                  [&](const Mark& m) { return m.CONTROLEQUATE > field; });
  marks_.insert(after, Mark{field, box, label});
}

void ModeWindow::RemoveMarks() {
  ui::Window& window = *restyle_.PROCEDUREWINDOW;
  for (const Mark& m : marks_) {
    window.Destroy(m.BOXEQUATE);
    window.Destroy(m.STRINGEQUATE);
  }
  marks_.clear();
}

bool ModeWindow::Offer(ui::Window& window) {
  const int32_t n = ui::Popup(popup_);
  if (n >= 1 && static_cast<size_t>(n) <= shown_.size()) {
    chosen_ = shown_[n - 1];
    return true;
  }
  // "Select an other control" keeps selecting; "Close", or no choice, ends the mode.
  if (static_cast<size_t>(n) != shown_.size() + 1) ui::Post(kEventEndMode);
  window.Set(0, Prop::Active, "0");
  return false;
}

}  // namespace

void ZOVRestyleClass::ConfigureDirectlyWindow() {
  platform::TraceCall("ZOVRestyleClass.ConfigureDirectlyWindow");
  RestyleRegistry& manager = *STYLEMANAGER;
  // Message boxes of this thread use the runtime's standard box.
  const uint8_t message_box = manager.UseClarionMessageBox();
  manager.SetUseClarionMessageBox(1);
  ModeWindow mode(*this);
  ui::Window window(kWindow);
  window.Set(0, Prop::Timer, std::to_string(kFollowTimer));
  window.Open();
  bool leave = false;
  while (!leave && window.Accept()) {
    switch (ui::Event()) {
      case ui::kEventOpenWindow:
        // The restyled window keeps the focus.
        window.Set(0, Prop::Active, "0");
        break;
      case kEventModeMoveOrSize:
        window.Set(0, Prop::Timer, std::to_string(kFollowTimer));
        break;
      case kEventModeMousePress:
        leave = mode.Offer(window);
        break;
      case kEventEndMode:
        leave = true;
        break;
      case ui::kEventCloseWindow:
        // Only the mode's end closes it, or the program's.
        if (!ui::ProgramEnding()) window.Cycle();
        break;
      case ui::kEventTimer:
        mode.Follow();
        break;
      default:
        break;
    }
  }
  if (manager.UseFading() == 1 && window.is_open()) {
    FadeWindow(window, /*fade_in=*/0, /*region_mode=*/0, /*reserved=*/1, /*default_end=*/1,
               /*end=*/0, /*default_start=*/1, /*start=*/0);
  }
  mode.RemoveMarks();
  EndConfigureDirectly();
  const auto still_here = [this] {
    return !mode_object_going_ && !ui::ProgramEnding() && PROCEDUREWINDOW->is_open();
  };
  bool configured = false;
  if (mode.chosen() != 0 && still_here()) {
    manager.ConfigureRestyle(*this, mode.chosen(), /*all_types=*/0);
    // The editor may have run long: the window may have gone meanwhile.
    if (still_here()) {
      Restyle(/*reload=*/1, /*keep=*/0);
      configured = true;
    }
  }
  manager.SetUseClarionMessageBox(message_box);
  window.Close();
  const ui::ThreadId self = ui::Thread();
  bool hand_back = mode.chosen() == 0;
  if (configured && still_here()) {
    // A new thread follows the mouse from here; the object is its from now on.
    StartConfigureDirectly();
    // A mode that cannot start again ends as "Close" ends it.
    hand_back = CONFIGUREDIRECTLYONWINDOW.THREAD == 0;
  }
  if (hand_back && still_here()) {
    // The restyled window opens the main configuration window again.
    manager.HandBackConfiguration(*this);
    ui::SetTarget(PROCEDUREHANDLE);
    ui::PressKey(manager.ConfigureHotKey());
    ui::SetTarget(0);
  }
  if (running_mode_ == self) running_mode_ = 0;
}

}  // namespace restyle
