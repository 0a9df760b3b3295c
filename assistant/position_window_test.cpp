// The position window on the headless display, driven by the scripted user through the screen
// cursor and the mouse buttons, with a character control that records what it is told (a
// character of 128 by 128 pixels).
#include "assistant/position_window.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "assistant/agent_files_test_support.h"
#include "assistant/extagent.h"
#include "assistant/recording_agent_control.h"
#include "platform/core/paths.h"
#include "platform/files/file_test_support.h"
#include "platform/testing/scripted_display.h"
#include "platform/testing/scripted_user.h"
#include "platform/testing/window_elsewhere.h"
#include "platform/ui/agent_object.h"
#include "platform/ui/codes.h"
#include "platform/ui/ole_object.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

namespace ui = platform::ui;
using testing::Recorded;

constexpr std::string_view kCaption =
    "Nieuwe Assistent positie bepalen (ESC = Annuleren, Rechtermuisknop of Spatieblak = Menu)";
constexpr std::string_view kMenu = "Accept new &Position|&Cancel|-|";
constexpr std::string_view kTail =
    "|Set assistent at &orginal position|Cursor position{Upper left|Upper right|Center|Bottom "
    "left|Bottom right}|-|Give an explanation";
constexpr std::string_view kLaat = "Laat Assistent muis &volgen";
constexpr std::string_view kStop = "Stop Assistent muis &volgen";
const std::string kMerlin = "read Characters(\"Merlin\").";

// The menu's choices.
constexpr int32_t kAccept = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kFollow = 3;
constexpr int32_t kOriginal = 4;
constexpr int32_t kCenter = 7;
constexpr int32_t kBottomRight = 9;
constexpr int32_t kExplain = 10;

// The window the step belongs to, under the position window.
constexpr ui::WindowStructure kCaller{"positiontest", "CALLER",           ui::WindowKind::kPlain,
                                      "Caller",       {50, 25, 200, 100}, {}};

// The calling window's top-left corner on the screen (WINDOWPOSX, WINDOWPOSY), and the step's
// place from there.
constexpr int32_t kOriginX = 100;
constexpr int32_t kOriginY = 50;
constexpr int16_t kStepX = 300;
constexpr int16_t kStepY = 200;

class PositionWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TEST_SetDataDirectory(std::string(PEX_SHARE_DIR));
    step.POSITIONX = kStepX;
    step.POSITIONY = kStepY;
    step.CURSORPOSTOVAGENT = "LB";
    step.ANIMATE = "Greet";
  }
  void TearDown() override {
    // A window a failed test left open closes as Escape closes it.
    if (const auto w = display.FindWindow(kCaption)) user.PressKey(w->view.handle, ui::kEscKey);
    runtime.Join();
    platform::TEST_SetDataDirectory("");
  }

  // Runs the position window for `step` on thread 1 over the calling window, the character
  // loaded first as the train window has it; answers the window once it is open.
  ui::WindowHandle Open(bool window_elsewhere = false) {
    // An assistant and files of its own for each opening: one that was shut down stays down.
    agent.reset();
    files = std::make_unique<AgentFiles>();
    agent = std::make_unique<ZOVAgentClass>(*files);
    runtime.StartMain([this, &agent = *agent, window_elsewhere] {
      ui::Window caller(kCaller);
      caller.Open();
      if (window_elsewhere) {
        platform::testing::StartWindowElsewhere();
      }
      agent.Init();
      agent.Speak("Hallo");
      agent.GetYPos();  // once the character has done all it was told
      Forget();
      agent.WINDOWPOSX = kOriginX;
      agent.WINDOWPOSY = kOriginY;
      BepaalAssistentPositie(agent, step);
      std::string value;
      follow_setting = agent.ReadSetting("~BepaalAssistentPositie.Volgmuis", &value) ? value : "";
      agent.Shutdown();
      caller.Close();
    });
    return user.Window(kCaption);
  }
  // Opens the window, forgetting what the character was told before.
  ui::WindowHandle OpenAndForget(bool window_elsewhere = false) {
    const ui::WindowHandle w = Open(window_elsewhere);
    Forget();
    return w;
  }
  void Forget() {
    std::lock_guard lock(Recorded().mutex);
    Recorded().texts.clear();
  }
  // What the character was told to do, from Move, Play and Speak on, without "read" and
  // the character's name.
  std::vector<std::string> Told() {
    std::lock_guard lock(Recorded().mutex);
    std::vector<std::string> out;
    for (const std::string& t : Recorded().texts) {
      if (!t.starts_with(kMerlin)) continue;
      const std::string what = t.substr(kMerlin.size());
      // StopAll's rest pose aside.
      if (what == "Play(\"RestPose\")") continue;
      if (what.starts_with("MoveTo") || what.starts_with("Play") || what.starts_with("Speak")) {
        out.push_back(what);
      }
    }
    return out;
  }
  // A press of mouse button `button` (1 left, 2 right) with the screen cursor at (x, y).
  void Click(int32_t x, int32_t y, int32_t button = 1) {
    user.MoveCursor(x, y);
    user.PressButton(button);
    user.ReleaseButton(button);
  }
  // The right button opens the menu; the user chooses `choice`.
  void Choose(int32_t choice) {
    display.ExpectPopup(kMenu, choice);
    Click(600, 400, 2);
  }
  int32_t Timer(ui::WindowHandle w) { return display.FindWindow(w)->view.timer; }

  testing::RecordingControlForTest recording_;
  platform::files::InTempDirForTest dir;
  platform::testing::ScriptedDisplay display;
  ui::Runtime runtime{display};
  platform::testing::ScriptedUser user{runtime, display};
  std::unique_ptr<AgentFiles> files;
  std::unique_ptr<ZOVAgentClass> agent;
  AgentStepGroup step;
  std::string follow_setting;
};

TEST_F(PositionWindowTest, TheCharacterStandsOnTheStepsPlaceAtItsCorner) {
  // The step's place is (400, 250) on the screen; the character is 128 by 128.
  struct Case {
    std::string_view corner;
    std::string move;
  };
  const Case kCases[] = {
      {"LB", "MoveTo(400,250,0)"}, {"RB", "MoveTo(272,250,0)"}, {"MM", "MoveTo(336,186,0)"},
      {"LO", "MoveTo(400,122,0)"}, {"RO", "MoveTo(272,122,0)"}, {"XY", "MoveTo(400,250,0)"},
  };
  testing::StoreAgentSetting("~BepaalAssistentPositie.Volgmuis", "1");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.corner);
    Forget();
    step.CURSORPOSTOVAGENT = c.corner;
    const ui::WindowHandle w = Open();
    const std::vector<std::string> told = Told();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), c.move);
    // The window fills the screen, takes the mouse and follows it with the timer.
    EXPECT_EQ(display.WindowRect(w), display.DesktopRect());
    EXPECT_EQ(display.captured(), w);
    EXPECT_EQ(Timer(w), 1);
    user.PressKey(w, ui::kEscKey);
    runtime.Join();
  }
}

TEST_F(PositionWindowTest, EscapeAndCancelLeaveTheStepAsItWas) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "cancel");
    const ui::WindowHandle w = OpenAndForget();
    Click(700, 500);
    display.ExpectPopup(std::string(kMenu) + std::string(kLaat), kBottomRight);
    Click(600, 400, 2);
    if (escape) {
      user.PressKey(w, ui::kEscKey);
    } else {
      Choose(kCancel);
    }
    runtime.Join();
    EXPECT_EQ(step.POSITIONX, kStepX);
    EXPECT_EQ(step.POSITIONY, kStepY);
    EXPECT_EQ(step.CURSORPOSTOVAGENT, "LB");
    EXPECT_EQ(display.captured(), 0u);
  }
}

TEST_F(PositionWindowTest, ALeftClickPinsTheCharacterAndADoubleClickTakesThePlaceNotTheCorner) {
  const ui::WindowHandle w = OpenAndForget();
  // Following: the character goes where the mouse goes.
  user.MoveCursor(700, 500);
  user.FireTimer(w);
  // A click pins it at its corner and shows the step's animation there; following stops.
  Choose(kCenter);
  Click(500, 400);
  EXPECT_EQ(Timer(w), 0);
  EXPECT_EQ(Told(), (std::vector<std::string>{"MoveTo(700,500,0)", "MoveTo(436,336,0)",
                                              "Play(\"Greet\")"}));
  user.MoveCursor(520, 410);
  user.DoubleClickButton();
  runtime.Join();
  EXPECT_EQ(step.POSITIONX, 520 - kOriginX);
  EXPECT_EQ(step.POSITIONY, 410 - kOriginY);
  EXPECT_EQ(step.CURSORPOSTOVAGENT, "LB");
}

TEST_F(PositionWindowTest, AcceptingTakesTheChosenPointAndTheCorner) {
  struct Case {
    std::string_view name;
    bool back_to_original;
    int16_t x, y;
  };
  // Following the mouse to (700, 500), then accepting; or first back to the step's own place.
  const Case kCases[] = {
      {"the followed mouse", false, 700 - kOriginX, 500 - kOriginY},
      {"the original place", true, kStepX, kStepY},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    step.POSITIONX = kStepX;
    step.POSITIONY = kStepY;
    step.CURSORPOSTOVAGENT = "LB";
    const ui::WindowHandle w = OpenAndForget();
    user.MoveCursor(700, 500);
    user.FireTimer(w);
    Choose(kCenter);
    if (c.back_to_original) Choose(kOriginal);
    Choose(kAccept);
    runtime.Join();
    EXPECT_EQ(step.POSITIONX, c.x);
    EXPECT_EQ(step.POSITIONY, c.y);
    EXPECT_EQ(step.CURSORPOSTOVAGENT, "MM");
  }
}

TEST_F(PositionWindowTest, TheFollowItemSwitchesFollowingAndEveryPressOpensTheMenuWhileOn) {
  const ui::WindowHandle w = OpenAndForget();
  Click(500, 400);
  ASSERT_EQ(Timer(w), 0);
  display.ExpectPopup(std::string(kMenu) + std::string(kLaat) + std::string(kTail), kFollow);
  Click(600, 400, 2);
  EXPECT_EQ(Timer(w), 1);
  // Following, a left click opens the menu too.
  display.ExpectPopup(std::string(kMenu) + std::string(kStop) + std::string(kTail), kFollow);
  Click(500, 400);
  EXPECT_EQ(Timer(w), 0);
  display.ExpectPopup(std::string(kMenu) + std::string(kLaat), kFollow);
  user.PressKey(w, ui::kSpaceKey);
  user.PressKey(w, ui::kEscKey);
  runtime.Join();
  EXPECT_EQ(follow_setting, "1");
  EXPECT_EQ(display.popups().size(), 3u);
}

TEST_F(PositionWindowTest, TheCharacterExplainsWhileTheFollowFlagIsZero) {
  const std::vector<std::string> kExplanation = {
      "Play(\"Alert\")",
      "Speak(\"Dit is de plek waarop ik bij deze stap zal staan.\")",
      "Speak(\"U kunt mij op een andere positie plaatsen door op de gewenste positie op de "
      "linkermuisknop te drukken.\")",
      "Speak(\"Door op de rechtermuisknop of op de Spatiebalk te drukken krijgt een menu te zien "
      "waarin u de nieuwe positie kunt accepteren.\")",
      "Speak(\"Met de ESC toets kunt u deze procedure annuleren.\")",
  };
  const auto opening = [&] {
    std::vector<std::string> told = Told();
    if (!told.empty()) told.erase(told.begin());  // the move to the step's place
    return told;
  };
  // No setting: 0. Following switched on is stored as 1.
  ui::WindowHandle w = Open();
  EXPECT_EQ(opening(), kExplanation);
  Choose(kFollow);
  user.PressKey(w, ui::kEscKey);
  runtime.Join();
  EXPECT_EQ(follow_setting, "1");
  // With 1 the character is silent, until asked.
  Forget();
  w = Open();
  EXPECT_EQ(opening(), std::vector<std::string>{});
  Forget();
  display.ExpectPopup(kMenu, kExplain);
  Click(600, 400, 2);
  EXPECT_EQ(Told(), kExplanation);
  user.PressKey(w, ui::kEscKey);
}

TEST_F(PositionWindowTest, ADragOfTheWindowLeavesItWhereItIs) {
  const ui::WindowHandle w = Open();
  const ui::RectDu at = display.FindWindow(w)->view.at;
  user.MoveWindow(w, at.x + 40, at.y + 30);
  const ui::RectDu after = display.FindWindow(w)->view.at;
  EXPECT_EQ(after.x, at.x);
  EXPECT_EQ(after.y, at.y);
  EXPECT_EQ(display.WindowRect(w), display.DesktopRect());
  user.PressKey(w, ui::kEscKey);
}

TEST_F(PositionWindowTest, ARightClickOutsideTheWindowOpensTheMenuWhileItHasTheMouse) {
  const ui::WindowHandle w = Open();
  const ui::WindowHandle caller = user.Window("Caller");
  ASSERT_EQ(display.captured(), w);
  // Over the calling window, in the middle of the screen that the window leaves see-through.
  const platform::region::Point over = display.ScreenPoint(caller, 100, 50);
  display.ExpectPopup(kMenu, kCancel);
  Click(over.x, over.y, 2);
  runtime.Join();
  EXPECT_EQ(display.popups().size(), 1u);
}

TEST_F(PositionWindowTest, ActiveAgainTheWindowTakesTheMouseBackAndTheCharacterReturns) {
  const ui::WindowHandle w = OpenAndForget(/*window_elsewhere=*/true);
  user.MoveCursor(700, 500);
  user.FireTimer(w);
  const auto activate = [&](ui::WindowHandle window) {
    ui::Input in;
    in.kind = ui::Input::Kind::kActivated;
    ui::PostInput(window, in);
    user.WaitUntilIdle();
  };
  activate(user.Window("Elsewhere"));
  EXPECT_EQ(display.captured(), 0u);
  activate(w);
  EXPECT_EQ(display.captured(), w);
  EXPECT_EQ(Told(), (std::vector<std::string>{"MoveTo(700,500,0)", "MoveTo(400,250,0)"}));
  // The step's own place is the chosen one again.
  Choose(kAccept);
  runtime.Join();
  EXPECT_EQ(step.POSITIONX, kStepX);
  EXPECT_EQ(step.POSITIONY, kStepY);
}

}  // namespace
}  // namespace assistant
