// ZOVAgentClass.OpenPlayControl and the play-control bar on a thread of its own: a tool window
// whose buttons dock it, fold its list of waiting requests out and in, and pause and resume
// the character. While paused the pause button blinks.
#include <string>
#include <string_view>

#include "assistant/extagent.h"
#include "assistant/leading_integer.h"
#include "assistant/window_shapes.h"
#include "platform/core/call_trace.h"
#include "platform/core/message.h"
#include "platform/core/text.h"
#include "platform/ui/poll_wait.h"
#include "platform/ui/prop.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

using platform::Clip;
namespace ui = platform::ui;
using ui::ControlDecl;
using ui::Prop;

// Shared by the control declaration and the blink, so the icon put back after blinking is the
// declared one.
constexpr std::string_view kPauzeIcon = "~Pauze.ico";

constexpr ControlDecl kPlayControlControls[] = {
    ui::Decl(ui::ControlType::kRegion, "?REGION1", {}, {0, 0, 6, 15}).Disabled(),
    ui::Button("?MOVETOOLBOX", "", {7, 1, 14, 13}).Icon("~ZOVUp.ico").Skip(),
    ui::Button("?SHOWSTEPS", "", {22, 1, 14, 13}).Icon("~ZOVDown.ico").Skip(),
    ui::Button("?PAUZE", "", {37, 1, 14, 13}).Icon(kPauzeIcon).Skip().Trn(),
    ui::List("?LIST1", {0, 15, 179, 126})
        .Imm()
        .Attrs(ui::kAttrVScroll)
        .Format("0L(2)|M~Actie~@n-7@28R(2)|M~X-pos~@n-7@28R(2)|M~Y-pos~@n-7@24R(2)|M~Speed~@n-7@"
                "60L(2)|M~Tekst~@s255@36L(2)|M~Actie~@s20@"),
};
constexpr ui::WindowStructure kPlayControlWindow{
    "extagent",    "P67$PLAYCONTROLWINDOW", ui::WindowKind::kPlain,
    "Playcontrol", {0, 0, 179, 141},        kPlayControlControls,
    "Genie.ico",   ui::kAttrToolBox};
// Each name must match one in kPlayControlControls for its field to be found.
constexpr ui::FieldId kMoveToolbox = kPlayControlWindow.Equate("?MOVETOOLBOX");
constexpr ui::FieldId kShowSteps = kPlayControlWindow.Equate("?SHOWSTEPS");
constexpr ui::FieldId kPauze = kPlayControlWindow.Equate("?PAUZE");
constexpr ui::FieldId kList = kPlayControlWindow.Equate("?LIST1");

constexpr std::string_view kNoCharacter = "Geef eerst Ms Agent karakter op...";
constexpr std::string_view kXPosSetting = "~PlayControl.XPos";
constexpr std::string_view kYPosSetting = "~PlayControl.YPos";
constexpr std::string_view kDockedSetting = "~PlayControl.Docked";

// Only the button row shows, or the list below it too.
constexpr int32_t kFoldedHeight = 15;
// The same as the window's declared height: the 15-unit button row plus the list's 126.
constexpr int32_t kUnfoldedHeight = 141;
// 30 hundredths means the pause icon changes every 0.3 seconds, a full blink taking 0.6.
constexpr int32_t kBlinkTimer = 30;  // hundredths of a second

// The docking state after `side`: from floating through top, bottom, left and right.
int32_t NextDock(int32_t side) {
  switch (side) {
    case ui::kDockLeft:
      return ui::kDockRight;
    case ui::kDockTop:
      return ui::kDockBottom;
    case ui::kDockRight:
      return ui::kDockFloat;
    case ui::kDockBottom:
      return ui::kDockLeft;
    default:
      return ui::kDockTop;
  }
}

// Reads a whole-window property as text and keeps its leading integer, so that "141" gives 141.
int32_t Number(const ui::Window& window, Prop p) {
  return static_cast<int32_t>(LeadingInteger(window.Get(ui::kNoField, p)));
}

}  // namespace

// Works as a toggle. While a bar is active it only posts a close to the bar's thread. Otherwise it
// starts the character if needed, starts the bar's thread, posts the open event, and waits until
// the bar has taken that event or TimeoutMs runs out.
void ZOVAgentClass::OpenPlayControl() {
  platform::TraceCall("ZOVAgentClass.OpenPlayControl");
  if (PLAYCONTROLACTIVE == 1) {
    ui::Post(ui::kEventCloseWindow, ui::kNoField, PLAYCONTROLWINDOWTHREAD);
    return;
  }
  if (INITIALIZED == 0) {
    if (Clip(AGENTNAME).empty()) {
      platform::Message(kNoCharacter);
      return;
    }
    Start(AGENTNAME.str());
    // Start can fail and leave INITIALIZED at 0, so it is checked again.
    if (INITIALIZED == 0) return;
  }
  const ui::ThreadId thread = ui::Start([this] { PlayControl(); });
  // Without a thread there is no bar to open nor to wait for.
  if (thread == 0) return;
  // Kept so that a later call can post the close event to this thread.
  PLAYCONTROLWINDOWTHREAD = thread;
  ui::Post(ui::kEventOpenWindow, ui::kNoField, thread);
  ui::PollUntil([&] { return PLAYCONTROLINITIALIZED == 1; }, TimeoutMs());
}

void ZOVAgentClass::PlayControl() {
  ui::Window window(kPlayControlWindow);
  PLAYCONTROLACTIVE = 1;
  // Reset, so that the waiting caller sees 1 only after this window has handled its own open
  // event.
  PLAYCONTROLINITIALIZED = 0;
  window.Open();
  window.From(kList, *BUFFERAGENTEVENTQUE);
  std::string x;
  std::string y;
  // Both settings must be read before either is applied; with only one, the window stays at its
  // declared place.
  if (ReadSetting(kXPosSetting, &x) && ReadSetting(kYPosSetting, &y)) {
    window.Set(ui::kNoField, Prop::Xpos, std::to_string(LeadingInteger(x)));
    window.Set(ui::kNoField, Prop::Ypos, std::to_string(LeadingInteger(y)));
  }
  // Opens folded. With a height of 15 only the button row shows, because the list starts at y 15.
  window.Set(ui::kNoField, Prop::Height, std::to_string(kFoldedHeight));
  window.Set(ui::kNoField, Prop::Docked,
             std::to_string(ReadNumberSetting(kDockedSetting, ui::kDockFloat)));
  RoundCorners(*this, window.handle());

  bool blanked = false;  // the pause button's picture is cleared for this blink
  while (window.Accept()) {
    const ui::EventId event = ui::Event();
    if (event == ui::kEventOpenWindow) {
      PLAYCONTROLINITIALIZED = 1;
    } else if (event == ui::kEventTimer) {
      // Timer events only come while paused, so each tick switches the icon between cleared and
      // shown, every 0.3 seconds.
      blanked = !blanked;
      window.Set(kPauze, Prop::Icon, blanked ? "" : kPauzeIcon);
    } else if (event == ui::kEventAccepted) {
      const ui::FieldId field = ui::Field();
      if (field == kMoveToolbox) {
        window.Set(ui::kNoField, Prop::Docked,
                   std::to_string(NextDock(Number(window, Prop::Docked))));
      } else if (field == kShowSteps) {
        // Any height other than 141 counts as folded. So 15 gives 141, and 141 gives 15.
        const bool folded = Number(window, Prop::Height) != kUnfoldedHeight;
        window.Set(ui::kNoField, Prop::Height,
                   std::to_string(folded ? kUnfoldedHeight : kFoldedHeight));
        RoundCorners(*this, window.handle());
      } else if (field == kPauze) {
        if (AGENTPAUZE == 0) {
          // Pausing sets the flag and starts the blink timer. Resume is left to the Resume method,
          // called on the next press.
          AGENTPAUZE = 1;
          window.Set(ui::kNoField, Prop::Timer, std::to_string(kBlinkTimer));
        } else {
          Resume();
          window.Set(ui::kNoField, Prop::Timer, "0");
          // Reset, so that the next pause starts blinking from a shown icon. The icon is restored
          // in case the last tick had cleared it.
          blanked = false;
          window.Set(kPauze, Prop::Icon, kPauzeIcon);
        }
      }
    }
  }
  SaveSetting(kXPosSetting, std::to_string(Number(window, Prop::Xpos)));
  SaveSetting(kYPosSetting, std::to_string(Number(window, Prop::Ypos)));
  SaveSetting(kDockedSetting, std::to_string(Number(window, Prop::Docked)));
  // Both flags are cleared before the window closes, so the next OpenPlayControl starts a new
  // thread instead of posting a close.
  PLAYCONTROLINITIALIZED = 0;
  PLAYCONTROLACTIVE = 0;
  window.Close();
}

}  // namespace assistant
