#include "assistant/capture_mode.h"

#include <string>

#include "assistant/window_shapes.h"
#include "platform/core/call_trace.h"
#include "platform/core/text.h"
#include "platform/ui/codes.h"
#include "platform/ui/desktop.h"
#include "platform/ui/inner_loop.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

namespace ui = platform::ui;

constexpr std::string_view kCaption = "Druk op een willekeurige toets om te annuleren...";
constexpr int kCaptionSize = 100;  // what the caption is remembered with
constexpr int32_t kTickHundredths = 5;

}  // namespace

void CaptureMode(ZOVAgentClass& agent) {
  platform::TraceCall("CaptureMode");
  const auto handle =
      static_cast<ui::WindowHandle>(ui::GetPropNumber(ui::kNoField, ui::Prop::Handle));
  ui::Window* window = ui::FindWindow(handle);
  if (window == nullptr) return;

  const std::string caption =
      platform::Left(window->Get(ui::kNoField, ui::Prop::Text), kCaptionSize);
  window->Set(ui::kNoField, ui::Prop::Text, kCaption);
  window->Set(ui::kNoField, ui::Prop::Timer, std::to_string(kTickHundredths));
  window->Set(ui::kNoField, ui::Prop::Alrt, std::to_string(ui::kMouseLeft), 1);
  window->Set(ui::kNoField, ui::Prop::Alrt, std::to_string(ui::kMouseRight), 2);
  window->Set(ui::kNoField, ui::Prop::Maximize, "1");
  // Only the frame ring and the title bar: the program and the character show through.
  BalloonShape(agent, handle, 1, -1, 0);
  ui::Yield();
  ui::SetCapture(handle);
  ui::SetKeyCode(0);

  {
    // The user's other input stays queued: a key is taken off the queue when the timer finds
    // it, and a click comes as the alert of its button.
    ui::InnerLoop loop(*window, [](ui::EventId e) {
      return e == ui::kEventTimer || e == ui::kEventPreAlertKey || e == ui::kEventAlertKey;
    });
    bool done = false;
    while (!done && loop.Accept()) {
      switch (ui::Event()) {
        case ui::kEventTimer:
          if (ui::Keyboard()) {
            ui::TakeKeystroke();
            done = true;
          } else {
            ui::Yield();
          }
          break;
        case ui::kEventPreAlertKey:
          // The click ends the mode and goes no further.
          window->Cycle();
          break;
        case ui::kEventAlertKey:
          done = true;
          break;
        default:
          break;
      }
    }
  }

  ui::ReleaseCapture();
  agent.StopAll("");
  window->Set(ui::kNoField, ui::Prop::Timer, "0");
  window->Set(ui::kNoField, ui::Prop::Alrt, "0", 1);
  window->Set(ui::kNoField, ui::Prop::Alrt, "0", 2);
  window->Set(ui::kNoField, ui::Prop::Text, platform::Clip(caption));
  window->Set(ui::kNoField, ui::Prop::Maximize, "");
  RoundCorners(agent, handle);
  window->Display();
}

}  // namespace assistant
