// The play-control bar in the program: Shift+F12 on the frame opens it floating, one row
// high, and closes it again, keeping its place and side; its buttons dock it round the
// frame and pause the character, whose waiting requests the bar lists while its pause button
// blinks. The bar lives on a thread of its own and closes with the program.
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/program.h"
#include "assistant/agent_files.h"
#include "assistant/agent_files_test_support.h"
#include "platform/files/file.h"
#include "platform/headless/virtual_clock.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "platform/ui/prop.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"

namespace app::testing {
namespace {

using platform::testing::ScriptedUser;
using platform::ui::Prop;
using platform::ui::WindowHandle;

constexpr platform::ui::KeyCode kPlayControlKey = platform::ui::kShift | platform::ui::kF12Key;
constexpr std::string_view kBar = "Playcontrol";
constexpr std::string_view kPauzeIcon = "~Pauze.ico";

class PlayControlTest : public ProgramTest {
 protected:
  // The value stored under `setting` in the settings file; nullopt when there is none.
  static std::optional<std::string> Setting(std::string_view setting) {
    assistant::AgentFiles f;
    if (!f.AGNTSET.Open(platform::files::kReadOnly | platform::files::kDenyNone)) return {};
    f.AGS.SETTING = setting;
    if (!f.AGNTSET.Get(assistant::kAgentSetPrimaryKey)) return {};
    return f.AGS.VALUE.str();
  }
  // Shift+F12 on the frame, then the bar; 0 when it did not open.
  WindowHandle OpenBar(ScriptedUser& user) {
    user.PressKey(Frame(user), kPlayControlKey);
    user.WaitUntilIdle();
    const auto bar = display.FindWindow(kBar);
    return bar ? bar->view.handle : 0;
  }
  // Runs the program on the virtual clock; the bar is opened with its key before `script`
  // acts.
  int RunWithBar(const std::function<void(ScriptedUser&, platform::headless::VirtualClock&,
                                          WindowHandle)>& script) {
    return RunProgram([&](ScriptedUser& user) {
      platform::headless::VirtualClock clock(user.runtime(), display);
      const WindowHandle bar = OpenBar(user);
      ASSERT_NE(bar, 0);
      script(user, clock, bar);
    });
  }
  bool BarOpen() { return display.FindWindow(kBar).has_value(); }
  std::string WindowProp(WindowHandle w, Prop p) {
    const auto window = display.FindWindow(w);
    if (!window) return "(closed)";
    const auto it = window->view.properties.find({static_cast<int32_t>(p), 0});
    return it == window->view.properties.end() ? "" : it->second;
  }
  std::string PauzeIcon(ScriptedUser& user, WindowHandle bar) {
    const platform::ui::ControlView c = user.Control(bar, user.Field(bar, "?PAUZE"));
    const auto it = c.properties.find({static_cast<int32_t>(Prop::Icon), 0});
    return it == c.properties.end() ? "" : it->second;
  }
  // The requests the bar lists, as "request text".
  std::vector<std::string> Listed(ScriptedUser& user, WindowHandle bar) {
    std::vector<std::string> out;
    const auto rows = user.Rows(bar, user.Field(bar, "?LIST1"));
    if (!rows) return out;
    for (const auto& row : rows->rows) out.push_back(row.at(5) + " " + row.at(4));
    return out;
  }
  // Runs `act` on the frame's thread, as the frame's own handling would.
  void OnFrame(ScriptedUser& user, std::function<void()> act) {
    std::atomic<bool> done = false;
    OnCall([&](std::string_view call) {
      if (call == "ZOVAgentClass.HandleEvent Main" &&
          platform::ui::Event() == platform::ui::kEventUser && !done.exchange(true)) {
        act();
      }
    });
    platform::ui::PostToWindow(Frame(user), platform::ui::kEventUser);
    user.WaitUntilIdle();
    OnCall({});
  }
};

TEST_F(PlayControlTest, TheFirstOpeningFloatsOneRowHighAndTheKeyClosesItKeepingPlaceAndSide) {
  struct Shown {
    std::string docked;
    int32_t height = 0;
  };
  Shown first;
  std::string closed;
  uint8_t active_after = 1;
  RunWithBar(
      [&](ScriptedUser& user, platform::headless::VirtualClock& /*clock*/, WindowHandle bar) {
        first = {WindowProp(bar, Prop::Docked), display.FindWindow(bar)->view.at.height};
        EXPECT_EQ(Program().Agent.PLAYCONTROLINITIALIZED, 1);
        // The window manager puts it elsewhere; the user docks it at the top.
        platform::ui::Input moved;
        moved.kind = platform::ui::Input::Kind::kMoved;
        moved.at = {40, 30, 179, 15};
        display.SetUserPlacement(bar, moved.at);
        platform::ui::PostInput(bar, moved);
        user.WaitUntilIdle();
        user.Click(bar, "?MOVETOOLBOX");
        user.WaitUntilIdle();
        user.PressKey(Frame(user), kPlayControlKey);
        user.WaitUntilIdle();
        closed = BarOpen() ? "open" : "closed";
        active_after = Program().Agent.PLAYCONTROLACTIVE;
      });
  EXPECT_EQ(first.docked, "16");
  EXPECT_EQ(first.height, 15);
  EXPECT_EQ(closed, "closed");
  EXPECT_EQ(active_after, 0);
  EXPECT_EQ(Setting("~PlayControl.XPos"), "40");
  EXPECT_EQ(Setting("~PlayControl.YPos"), "30");
  EXPECT_EQ(Setting("~PlayControl.Docked"), "2");

  // The next run opens it where it was left, docked as it was.
  std::string docked;
  platform::ui::RectDu at;
  RunWithBar(
      [&](ScriptedUser& /*user*/, platform::headless::VirtualClock& /*clock*/, WindowHandle bar) {
        docked = WindowProp(bar, Prop::Docked);
        at = display.FindWindow(bar)->view.at;
      });
  EXPECT_EQ(docked, "2");
  EXPECT_EQ(at.x, 40);
  EXPECT_EQ(at.y, 30);
  EXPECT_EQ(at.height, 15);
}

TEST_F(PlayControlTest, FivePressesOfTheDockButtonGoTopBottomLeftRightAndFloatingAgain) {
  std::vector<std::string> sides;
  std::vector<int32_t> heights;
  RunWithBar(
      [&](ScriptedUser& user, platform::headless::VirtualClock& /*clock*/, WindowHandle bar) {
        for (int press = 0; press < 5; ++press) {
          user.Click(bar, "?MOVETOOLBOX");
          user.WaitUntilIdle();
          sides.push_back(WindowProp(bar, Prop::Docked));
        }
        // The steps button folds the list out and in.
        for (int press = 0; press < 2; ++press) {
          user.Click(bar, "?SHOWSTEPS");
          user.WaitUntilIdle();
          heights.push_back(display.FindWindow(bar)->view.at.height);
        }
      });
  EXPECT_EQ(sides, (std::vector<std::string>{"2", "8", "1", "4", "16"}));
  EXPECT_EQ(heights, (std::vector<int32_t>{141, 15}));
}

// Paused, the requests wait in the list and the pause button blinks every 0.3 seconds;
// resumed, the character carries them out and the button stops blinking with its picture
// shown. Closing the bar while paused leaves
// the character paused.
TEST_F(PlayControlTest, WhilePausedTheButtonBlinksAndTheWaitingRequestsStayListed) {
  std::vector<std::string> blinks;
  std::vector<std::string> listed;
  std::vector<std::string> listed_later;
  std::vector<std::string> resumed;
  std::vector<std::string> listed_resumed;
  uint8_t paused_after_close = 0;
  RunWithBar([&](ScriptedUser& user, platform::headless::VirtualClock& clock, WindowHandle bar) {
    user.Click(bar, "?SHOWSTEPS");
    user.Click(bar, "?PAUZE");
    user.WaitUntilIdle();
    ASSERT_EQ(Program().Agent.AGENTPAUZE, 1);
    OnFrame(user, [] {
      Program().Agent.Speak("Hallo daar");
      Program().Agent.Play("Greet");
    });
    listed = Listed(user, bar);
    blinks.push_back(PauzeIcon(user, bar));
    for (int64_t step : {29, 1, 29, 1, 30}) {
      clock.Advance(step);
      blinks.push_back(PauzeIcon(user, bar));
    }
    listed_later = Listed(user, bar);
    // Resumed while the picture is cleared: what waited is carried out at once, not at the
    // next request.
    user.Click(bar, "?PAUZE");
    user.WaitUntilIdle();
    listed_resumed = Listed(user, bar);
    for (int tick = 0; tick < 3; ++tick) {
      resumed.push_back(PauzeIcon(user, bar));
      clock.Advance(30);
    }
    user.Click(bar, "?PAUZE");
    user.WaitUntilIdle();
    user.PressKey(Frame(user), kPlayControlKey);
    user.WaitUntilIdle();
    EXPECT_FALSE(BarOpen());
    paused_after_close = Program().Agent.AGENTPAUZE;
  });
  const std::vector<std::string> waiting{"Speak Hallo daar", "Play Greet"};
  EXPECT_EQ(listed, waiting);
  EXPECT_EQ(listed_later, waiting);
  const std::string on(kPauzeIcon);
  EXPECT_EQ(blinks, (std::vector<std::string>{on, on, "", "", on, ""}));
  EXPECT_EQ(resumed, (std::vector<std::string>{on, on, on}));
  EXPECT_EQ(listed_resumed, std::vector<std::string>{});
  EXPECT_EQ(paused_after_close, 1);
}

TEST_F(PlayControlTest, ABarLeftOpenClosesWhenTheProgramEndsAndKeepsItsSide) {
  bool all_closed = false;
  const int code = RunWithBar(
      [&](ScriptedUser& user, platform::headless::VirtualClock& /*clock*/, WindowHandle bar) {
        user.Click(bar, "?MOVETOOLBOX");
        user.Click(bar, "?MOVETOOLBOX");
        user.WaitUntilIdle();
        user.CloseBox(Frame(user));
        user.WaitUntilIdle();
        all_closed = display.Windows().empty();
      });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(all_closed);
  EXPECT_EQ(Setting("~PlayControl.Docked"), "8");
}

// A START that gets no thread opens no bar: nothing is posted to the frame and the frame
// does not wait for a bar; the next press opens it at once.
TEST_F(PlayControlTest, AStartThatGetsNoThreadLeavesTheFrameFree) {
  std::vector<std::string> frame_events;
  bool opened_at_once = false;
  bool open_after_refusal = true;
  RunProgram([&](ScriptedUser& user) {
    platform::headless::VirtualClock clock(user.runtime(), display);
    // The character's thread runs first, so only the bar's START is refused.
    ASSERT_NE(OpenBar(user), 0);
    user.PressKey(Frame(user), kPlayControlKey);
    user.WaitUntilIdle();
    ASSERT_FALSE(BarOpen());
    OnCall([&](std::string_view call) {
      if (call == "ZOVAgentClass.HandleEvent Main") {
        frame_events.push_back(std::to_string(platform::ui::Event()));
      }
    });
    platform::ui::TEST_RefuseStarts(1);
    user.PressKey(Frame(user), kPlayControlKey);
    user.WaitUntilIdle();
    open_after_refusal = BarOpen() || Program().Agent.PLAYCONTROLACTIVE != 0;
    OnCall({});
    opened_at_once = OpenBar(user) != 0;
  });
  EXPECT_FALSE(open_after_refusal);
  EXPECT_EQ(std::count(frame_events.begin(), frame_events.end(),
                       std::to_string(platform::ui::kEventOpenWindow)),
            0)
      << ::testing::PrintToString(frame_events);
  EXPECT_TRUE(opened_at_once);
}

}  // namespace
}  // namespace app::testing
