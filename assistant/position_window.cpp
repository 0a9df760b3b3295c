// The position window.
#include "assistant/position_window.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "assistant/corner_offset.h"
#include "assistant/extagent.h"
#include "assistant/window_shapes.h"
#include "platform/core/text.h"
#include "platform/region/region.h"
#include "platform/ui/codes.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/prop.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

namespace ui = platform::ui;

// Immediate, so that it hears the user's moves and can refuse them.
constexpr ui::WindowStructure kPositionWindow{
    "extagent",
    "P69$POSITIEWINDOW",
    ui::WindowKind::kPlain,
    "Nieuwe Assistent positie bepalen (ESC = Annuleren, Rechtermuisknop of Spatieblak = Menu)",
    {0, 0, 300, 200},
    {},
    {},
    ui::kAttrImm};

constexpr std::string_view kFollowSetting = "~BepaalAssistentPositie.Volgmuis";

// The menu's choices: the follow item's, and the corners of the submenu in their order.
enum Choice : int32_t {
  kAccept = 1,
  kCancel = 2,
  kFollow = 3,
  kOriginal = 4,
  kFirstCorner = 5,
  kLastCorner = 9,
  kExplain = 10,
};
constexpr std::string_view kCorners[] = {"LB", "RB", "MM", "LO", "RO"};

struct Offsets {
  int16_t x = 0;
  int16_t y = 0;
};

// The corner's offsets, in the 16 bits the window keeps them in.
Offsets CornerOffsets(std::string_view corner, int32_t width, int32_t height) {
  const CornerOffset o = CornerOffsetOf(corner, width, height);
  return {static_cast<int16_t>(o.x), static_cast<int16_t>(o.y)};
}

class PositionWindow {
 public:
  PositionWindow(ZOVAgentClass& agent, AgentStepGroup& step) : agent_(agent), step_(step) {}

  void Run() {
    corner_ = step_.CURSORPOSTOVAGENT.str();
    StopAndShow();
    // The character's size is known once it is loaded.
    Recompute();
    ToStepsPlace();
    follow_ = static_cast<uint8_t>(agent_.ReadNumberSetting(kFollowSetting, 0));
    if (follow_ == 0) Explain();

    ui::Window window(kPositionWindow);
    window.Open();
    for (const ui::KeyCode key :
         {ui::kMouseRight, ui::kSpaceKey, ui::kMouseLeft, ui::kMouseLeft2}) {
      window.Alert(key);
    }
    window.Set(ui::kNoField, ui::Prop::Maximize, "1");
    window.Set(ui::kNoField, ui::Prop::Timer, "1");
    BalloonShape(agent_, window.handle(), 1, -1, 0);
    ui::SetCapture(window.handle());
    bool done = false;
    while (!done && window.Accept()) {
      switch (ui::Event()) {
        case ui::kEventMove:
          window.Cycle();
          break;
        case ui::kEventGainFocus:
          ui::SetCapture(window.handle());
          StopAndShow();
          ToStepsPlace();
          break;
        case ui::kEventTimer:
          Follow();
          break;
        case ui::kEventAlertKey:
          done = !Pressed(window, ui::CurrentKeyCode());
          break;
        default:
          break;
      }
    }
    ui::ReleaseCapture();
    agent_.StopAll("");
    agent_.ShowAgent(0);
    agent_.SaveSetting(kFollowSetting, std::to_string(follow_));
  }

 private:
  // The character stops what it does and shows itself when hidden.
  void StopAndShow() {
    agent_.StopAll("");
    if (agent_.VISIBLE == 0) agent_.ShowAgent(1);
  }

  void Recompute() { offsets_ = CornerOffsets(corner_, agent_.WIDTH, agent_.HEIGHT); }

  // The character to the chosen point `at` (screen pixels), at its corner.
  void MoveCharacter(platform::region::Point at) {
    agent_.MoveTo(at.x + offsets_.x, at.y + offsets_.y, 0);
  }

  // The chosen point back on the step's own place.
  void ToStepsPlace() {
    chosen_ = {step_.POSITIONX + agent_.WINDOWPOSX, step_.POSITIONY + agent_.WINDOWPOSY};
    MoveCharacter(chosen_);
    agent_.MOUSEPOS.X = step_.POSITIONX;
    agent_.MOUSEPOS.Y = step_.POSITIONY;
  }

  void Follow() {
    const platform::region::Point mouse = ui::GetCursorPos();
    if (mouse.x == last_mouse_.x && mouse.y == last_mouse_.y) return;
    last_mouse_ = mouse;
    chosen_ = mouse;
    MoveCharacter(chosen_);
  }

  // The step's place := the chosen point, from the calling window's top-left corner.
  void StorePosition() {
    step_.POSITIONX = static_cast<int16_t>(chosen_.x - agent_.WINDOWPOSX);
    step_.POSITIONY = static_cast<int16_t>(chosen_.y - agent_.WINDOWPOSY);
  }

  // Answers false when the window must close.
  bool Pressed(ui::Window& window, ui::KeyCode key) {
    if (key == ui::kMouseRight || key == ui::kSpaceKey || follow_ == 1) {
      ui::ReleaseCapture();
      const int32_t choice = ui::Popup(
          "Accept new &Position|&Cancel|-|" + follow_item_ +
          "|Set assistent at &orginal position|Cursor position{Upper left|Upper right|Center|"
          "Bottom left|Bottom right}|-|Give an explanation");
      ui::SetCapture(window.handle());
      return Chosen(choice);
    }
    if (key == ui::kMouseLeft2) {
      StorePosition();
      return false;
    }
    if (key == ui::kMouseLeft) {
      // The character stays where the click put it, and shows its animation there.
      chosen_ = ui::GetCursorPos();
      ui::SetProp(ui::kNoField, ui::Prop::Timer, 0);
      follow_ = 0;
      StopAndShow();
      MoveCharacter(chosen_);
      if (!platform::Clip(step_.ANIMATE.str()).empty()) agent_.Play(step_.ANIMATE.str());
    }
    return true;
  }

  bool Chosen(int32_t choice) {
    switch (choice) {
      case kAccept:
        step_.CURSORPOSTOVAGENT = corner_;
        StorePosition();
        return false;
      case kCancel:
        return false;
      case kFollow:
        StopAndShow();
        follow_ = follow_ == 1 ? 0 : 1;
        follow_item_.replace(0, 4, follow_ == 1 ? "Stop" : "Laat");
        ui::SetProp(ui::kNoField, ui::Prop::Timer, follow_);
        return true;
      case kOriginal:
        StopAndShow();
        ToStepsPlace();
        return true;
      case kExplain:
        Explain();
        return true;
      default:
        if (choice >= kFirstCorner && choice <= kLastCorner) {
          corner_ = kCorners[choice - kFirstCorner];
          Recompute();
        }
        return true;
    }
  }

  void Explain() {
    agent_.Play("Alert");
    agent_.Speak("Dit is de plek waarop ik bij deze stap zal staan.");
    agent_.Speak(
        "U kunt mij op een andere positie plaatsen door op de gewenste positie op de "
        "linkermuisknop te drukken.");
    agent_.Speak(
        "Door op de rechtermuisknop of op de Spatiebalk te drukken krijgt een menu te zien "
        "waarin u de nieuwe positie kunt accepteren.");
    agent_.Speak("Met de ESC toets kunt u deze procedure annuleren.");
  }

  ZOVAgentClass& agent_;
  AgentStepGroup& step_;
  std::string corner_;
  Offsets offsets_;
  uint8_t follow_ = 0;
  platform::region::Point last_mouse_;
  std::string follow_item_ = "Laat Assistent muis &volgen";
  // The place the character stands for, in screen pixels.
  platform::region::Point chosen_;
};

}  // namespace

void BepaalAssistentPositie(ZOVAgentClass& agent, AgentStepGroup& step) {
  PositionWindow(agent, step).Run();
}

}  // namespace assistant
