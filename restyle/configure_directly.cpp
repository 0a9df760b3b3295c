// Configure-directly mode: the user points at a control of the restyled window to style it,
// while a thread of its own follows the mouse (configure_directly_window.cpp). Starting and
// ending the mode prepare the window and give it back.
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

#include "platform/core/call_trace.h"
#include "platform/core/number.h"
#include "platform/ui/codes.h"
#include "platform/ui/poll_wait.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_registry.h"

namespace restyle {
namespace {

namespace ui = platform::ui;
using ui::Prop;

// Tells the mode's thread to leave its loop.
constexpr ui::EventId kEventEndMode = 0x510;
// The title's lead while the mode runs; the old title follows it.
constexpr std::string_view kModeTitle =
    "-- Push the left mousebutton to select a control or press ESC to quit the configuration "
    "-- ";
// Hundredths of a second: the window's timer hands the mouse position to the mode's thread.
constexpr int32_t kModeTimer = 10;
constexpr int32_t kButtonType = static_cast<int32_t>(ui::ControlType::kButton);

int64_t Number(const ui::Window& window, ui::FieldId field, Prop p) {
  return platform::TextToNumber(window.Get(field, p));
}

}  // namespace

void ZOVRestyleClass::StartConfigureDirectly() {
  platform::TraceCall("ZOVRestyleClass.StartConfigureDirectly");
  ConfigureDirectlyGroup& mode = CONFIGUREDIRECTLYONWINDOW;
  if (PROCEDUREWINDOW == nullptr || STYLEMANAGER == nullptr || mode.THREAD != 0) return;
  ui::Window& window = *PROCEDUREWINDOW;
  mode.WINDOWIMM = static_cast<uint8_t>(Number(window, 0, Prop::Imm));
  window.Set(0, Prop::Imm, "1");
  const std::string title = window.Get(0, Prop::Text);
  mode.WINDOWTEXT = title;
  window.Set(0, Prop::Text, STYLEMANAGER->Translate(kModeTitle) + title);
  window.Alert(ui::kMouseRight);
  window.Alert(ui::kMouseLeft);
  mode.RESTORETIMER = static_cast<uint16_t>(Number(window, 0, Prop::Timer));
  window.Set(0, Prop::Timer, std::to_string(kModeTimer));
  mode_controls_.clear();
  const platform::Queue<ControlSnapshotRecord>& controls = *CONTROLPROPERTIESQUEUE;
  for (size_t i = 1; i <= controls.Records(); ++i) {
    const ControlSnapshotRecord row = controls.entry(i);
    // The window's row is no control.
    if (row.CONTROLEQUATE == 0) continue;
    const ui::FieldId field = row.CONTROLEQUATE;
    mode_controls_.push_back({field, row.CONTROLTYPEEQUATE,
                              static_cast<uint8_t>(Number(window, field, Prop::Std)),
                              static_cast<uint8_t>(Number(window, field, Prop::Disable))});
    window.Set(field, Prop::Disable, "0");
    window.Set(field, Prop::Std, "0");
  }
  mode_prepared_ = true;
  const ui::ThreadId thread =
      ui::Start(std::function<void(std::string_view)>(ConfigureDirectlyThread),
                /*stack_bytes=*/0, std::to_string(reinterpret_cast<uintptr_t>(this)));
  mode.THREAD = thread;
  // Without a thread nobody follows the mouse, nor could the user leave the mode: the window
  // is given back at once.
  if (thread == 0) {
    EndConfigureDirectly();
    return;
  }
  running_mode_ = thread;
}

void ZOVRestyleClass::EndConfigureDirectly() {
  platform::TraceCall("ZOVRestyleClass.EndConfigureDirectly");
  ConfigureDirectlyGroup& mode = CONFIGUREDIRECTLYONWINDOW;
  if (mode_prepared_ && PROCEDUREWINDOW != nullptr) {
    ui::Window& window = *PROCEDUREWINDOW;
    window.Set(0, Prop::Imm, std::to_string(mode.WINDOWIMM));
    window.Set(0, Prop::Text, mode.WINDOWTEXT.view());
    window.Set(0, Prop::Timer, std::to_string(mode.RESTORETIMER));
    for (const ModeControl& c : mode_controls_) {
      window.Set(c.field, Prop::Disable, std::to_string(c.disable));
      if (c.type == kButtonType) window.Set(c.field, Prop::Std, std::to_string(c.std));
    }
  }
  mode_prepared_ = false;
  mode_controls_.clear();
  // A second call, once the thread has been told, tells nobody.
  if (mode.THREAD != 0) ui::Post(kEventEndMode, 0, mode.THREAD);
  mode.THREAD = 0;
}

void ZOVRestyleClass::WaitForModeEnd() {
  static_cast<void>(ui::PollUntil([this] { return running_mode_ == 0; }, ui::kPollForever));
}

void ConfigureDirectlyThread(std::string_view address) {
  uintptr_t number = 0;
  if (std::from_chars(address.data(), address.data() + address.size(), number).ec != std::errc{}) {
    return;
  }
  reinterpret_cast<ZOVRestyleClass*>(number)->ConfigureDirectlyWindow();
}

}  // namespace restyle
