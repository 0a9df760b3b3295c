// The steps window on the headless display, driven by the scripted user through its buttons,
// the screen cursor and the mouse buttons, over a real step file in a directory of its own and
// a character control that records what it is told.
#include "assistant/steps_window.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "assistant/agent_files.h"
#include "assistant/extagent.h"
#include "assistant/recording_agent_control.h"
#include "assistant/step_book.h"
#include "platform/core/error_codes.h"
#include "platform/core/message.h"
#include "platform/core/paths.h"
#include "platform/core/queue.h"
#include "platform/core/status.h"
#include "platform/files/file_test_support.h"
#include "platform/files/keyed/keyed_driver.h"
#include "platform/files/testing/failing_driver.h"
#include "platform/testing/scripted_display.h"
#include "platform/testing/scripted_user.h"
#include "platform/testing/window_elsewhere.h"
#include "platform/ui/agent_object.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "platform/ui/ole_object.h"
#include "platform/ui/prop.h"
#include "platform/ui/runtime_lock.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

namespace ui = platform::ui;
using testing::Recorded;

constexpr std::string_view kCaption =
    "Laat alle Assistent Stappen zien (ESC = Annuleren, Rechtermuisknop of Spatieblak = Menu)";
const std::string kMerlin = "read Characters(\"Merlin\").";

// The window the steps belong to, under the steps window.
constexpr ui::WindowStructure kCaller{"stepstest", "CALLER",           ui::WindowKind::kPlain,
                                      "Caller",    {50, 25, 200, 100}, {}};
// Its top-left corner on the screen (WINDOWPOSX, WINDOWPOSY).
constexpr int32_t kOriginX = 100;
constexpr int32_t kOriginY = 50;

struct Place {
  int16_t x;
  int16_t y;
};

class StepsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::TEST_SetDataDirectory(std::string(PEX_SHARE_DIR)); }
  void TearDown() override {
    if (const auto w = display.FindWindow(kCaption)) user.Click(w->view.handle, "?SLUITENBUTTON");
    runtime.Join();
    platform::TEST_SetDataDirectory("");
  }

  // Topic Algemeen of procedure Main: its header and a step "s<i>" at each place, numbered
  // from `first` by `gap`.
  static void Seed(const std::vector<Place>& places, int32_t first = 1, int32_t gap = 1) {
    AgentFiles files;
    ASSERT_TRUE(files.AGNTFILE.Create());
    ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
    files.AGF.PROCEDURENAME = "Main";
    files.AGF.PROCEDUREOMSCHRIJVING = "Main window";
    files.AGF.ONDERWERP = "Algemeen";
    ASSERT_TRUE(files.AGNTFILE.Add());
    for (size_t i = 0; i < places.size(); ++i) {
      files.AGF.STEP = first + static_cast<int32_t>(i) * gap;
      files.AGF.POSITIONX = places[i].x;
      files.AGF.POSITIONY = places[i].y;
      files.AGF.SPEED = 1000;
      files.AGF.ANIBEFOREORAFTER = "B";
      files.AGF.CURSORPOSTOVAGENT = "LB";
      files.AGF.SPEAK = "s" + std::to_string(i + 1);
      ASSERT_TRUE(files.AGNTFILE.Add());
    }
  }

  // Runs the steps window on thread 1 over the calling window, with the topic's steps listed
  // as the train window lists them; answers the window once it is open. `files` gives the step
  // file's driver.
  ui::WindowHandle Open(std::unique_ptr<AgentFiles> files = std::make_unique<AgentFiles>(),
                        bool window_elsewhere = false) {
    agent.reset();
    files_ = std::move(files);
    agent = std::make_unique<ZOVAgentClass>(*files_);
    runtime.StartMain([this, &agent = *agent, window_elsewhere] {
      ui::Window caller(kCaller);
      caller.Open();
      if (window_elsewhere) {
        platform::testing::StartWindowElsewhere();
      }
      agent.Init();
      agent.PROCEDURENAME = "Main";
      agent.ONDERWERP = "Algemeen";
      agent.WINDOWPOSX = kOriginX;
      agent.WINDOWPOSY = kOriginY;
      platform::Queue<AgentStepGroup> steps;
      for (const AgentStepGroup& s : StepBook(agent.files()).Steps("Main", "Algemeen")) {
        steps.buffer = s;
        steps.Add();
      }
      ShowAllSteps(agent, steps);
      agent.Shutdown();
      caller.Close();
    });
    return user.Window(kCaption);
  }

  static void Forget() {
    std::lock_guard lock(Recorded().mutex);
    Recorded().texts.clear();
  }
  // What the character was told, from `what` on, without "read" and the character's name.
  static std::vector<std::string> Told(std::string_view what) {
    std::lock_guard lock(Recorded().mutex);
    std::vector<std::string> out;
    for (const std::string& t : Recorded().texts) {
      if (t.starts_with(kMerlin) && t.substr(kMerlin.size()).starts_with(what)) {
        out.push_back(t.substr(kMerlin.size()));
      }
    }
    return out;
  }

  // The steps of the topic as stored: "number:text@x,y".
  static std::vector<std::string> Stored() {
    AgentFiles files;
    EXPECT_TRUE(files.AGNTFILE.Open(platform::files::kReadOnly | platform::files::kDenyNone));
    std::vector<std::string> out;
    for (const AgentStepGroup& s : StepBook(files).Steps("Main", "Algemeen")) {
      out.push_back(std::to_string(s.STEP) + ":" + s.SPEAK.str() + "@" +
                    std::to_string(s.POSITIONX) + "," + std::to_string(s.POSITIONY));
    }
    return out;
  }

  ui::FieldId F(ui::WindowHandle w, std::string_view equate) { return user.Field(w, equate); }
  std::string StepText(ui::WindowHandle w) {
    return user.ScreenText(w, F(w, "?ACTIEVESTAPSTRING"));
  }
  bool PanelShown(ui::WindowHandle w) {
    return user.Control(w, F(w, "?FIRSTENTRYCONTROL")).visible &&
           user.Control(w, F(w, "?LASTENTRYCONTROL")).visible;
  }
  // The map's buttons by their text, in field order.
  std::vector<ui::ControlView> MapButtons(ui::WindowHandle w) {
    std::vector<ui::ControlView> out;
    const auto mirror = display.FindWindow(w);
    if (!mirror) return out;
    for (const auto& [field, c] : mirror->controls) {
      if (c.type == ui::ControlType::kButton && field > F(w, "?LASTENTRYCONTROL")) {
        out.push_back(c);
      }
    }
    return out;
  }
  ui::FieldId MapButton(ui::WindowHandle w, int32_t step) {
    for (const ui::ControlView& c : MapButtons(w)) {
      if (c.text == "&" + std::to_string(step)) return c.field;
    }
    return ui::kNoField;
  }
  // A left click with the screen cursor at (x, y).
  void ClickAt(int32_t x, int32_t y) {
    user.MoveCursor(x, y);
    user.PressButton(1);
    user.ReleaseButton(1);
  }
  void Close(ui::WindowHandle w) {
    user.Click(w, "?SLUITENBUTTON");
    runtime.Join();
  }

  testing::RecordingControlForTest recording_;
  platform::files::InTempDirForTest dir;
  platform::testing::ScriptedDisplay display;
  ui::Runtime runtime{display};
  platform::testing::ScriptedUser user{runtime, display};
  std::unique_ptr<AgentFiles> files_;
  std::unique_ptr<ZOVAgentClass> agent;
};

TEST_F(StepsWindowTest, ATopicWithoutStepsSaysSoAndGetsItsFirstStepWhereTheAuthorClicks) {
  Seed({});
  const ui::WindowHandle w = Open();
  EXPECT_EQ(StepText(w), " Er zijn nog geen stappen bij onderwerp Algemeen gedefinieerd...");
  EXPECT_TRUE(MapButtons(w).empty());
  EXPECT_EQ(display.WindowRect(w), display.DesktopRect());
  // "&Verwijder" without rows does nothing, and says nothing.
  user.Click(w, "?VERWIJDERBUTTON");

  user.Click(w, "?NIEUWEBUTTON");
  EXPECT_EQ(display.captured(), w);
  ClickAt(400, 300);
  EXPECT_EQ(display.captured(), 0u);
  EXPECT_EQ(display.FindWindow(w)->view.timer, 0);
  EXPECT_EQ(StepText(w), " Stap: 1 van Algemeen");
  EXPECT_TRUE(PanelShown(w));
  EXPECT_NE(MapButton(w, 1), ui::kNoField);
  Close(w);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"1:@300,250"}));
}

TEST_F(StepsWindowTest, ANewStepGoesRightAfterTheCurrentOneAndThePanelOpensOnIt) {
  Seed({{100, 100}, {300, 200}, {200, 400}});
  const ui::WindowHandle w = Open();
  EXPECT_EQ(StepText(w), " Stap: 3 van Algemeen");
  user.Click(w, MapButton(w, 2));
  EXPECT_EQ(StepText(w), " Stap: 2 van Algemeen");
  EXPECT_TRUE(PanelShown(w));

  user.Click(w, "?NIEUWEBUTTON");
  // Picking closes the panel; the click places the step and presses nothing beneath it.
  EXPECT_FALSE(PanelShown(w));
  ClickAt(600, 500);
  EXPECT_EQ(StepText(w), " Stap: 3 van Algemeen");
  EXPECT_TRUE(PanelShown(w));
  EXPECT_EQ(user.ScreenText(w, F(w, "?AGENTSTAPQUE:POSITIONX")), "   500");
  EXPECT_EQ(user.ScreenText(w, F(w, "?AGENTSTAPQUE:POSITIONY")), "   450");
  EXPECT_EQ(MapButtons(w).size(), 4u);
  Close(w);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"1:s1@100,100", "2:s2@300,200", "3:@500,450",
                                                "4:s3@200,400"}));
}

TEST_F(StepsWindowTest, StepsMoveOnePlaceButNotPastTheEnds) {
  Seed({{100, 100}, {300, 200}, {200, 400}});
  const ui::WindowHandle w = Open();
  // The last step one place later: nothing.
  user.Click(w, "?STAPOMHOOG");
  EXPECT_EQ(StepText(w), " Stap: 3 van Algemeen");
  user.Click(w, "?STAPOMLAAG");
  EXPECT_EQ(StepText(w), " Stap: 2 van Algemeen");
  user.Click(w, MapButton(w, 1));
  // The first step one place earlier: nothing.
  user.Click(w, "?STAPOMLAAG");
  EXPECT_EQ(StepText(w), " Stap: 1 van Algemeen");
  user.Click(w, "?STAPOMHOOG");
  EXPECT_EQ(StepText(w), " Stap: 2 van Algemeen");
  Close(w);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"1:s3@200,400", "2:s1@100,100", "3:s2@300,200"}));
}

TEST_F(StepsWindowTest, DeletedStepsAreGoneFromTheFileAndTheRestNumberedFromOne) {
  // Stored with gaps, as deleting in the train window leaves them.
  Seed({{100, 100}, {300, 200}, {200, 400}, {250, 250}}, /*first=*/2, /*gap=*/3);
  const ui::WindowHandle w = Open();
  user.Click(w, MapButton(w, 2));
  user.Click(w, "?VERWIJDERBUTTON");
  // The step after the deleted one takes its place.
  EXPECT_EQ(StepText(w), " Stap: 2 van Algemeen");
  EXPECT_EQ(MapButtons(w).size(), 3u);
  // A new step after a deleted one stands where it was put.
  user.Click(w, "?NIEUWEBUTTON");
  ClickAt(600, 500);
  EXPECT_EQ(StepText(w), " Stap: 3 van Algemeen");
  Close(w);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"1:s1@100,100", "2:s3@200,400", "3:@500,450",
                                                "4:s4@250,250"}));
}

TEST_F(StepsWindowTest, DeletingTheLastRowLeavesTheNewLastRowCurrentUntilNoneIsLeft) {
  Seed({{100, 100}, {300, 200}, {200, 400}});
  const ui::WindowHandle w = Open();
  user.Click(w, "?WIJZIGBUTTON");
  ASSERT_TRUE(PanelShown(w));
  user.Click(w, "?VERWIJDERBUTTON");
  EXPECT_EQ(StepText(w), " Stap: 2 van Algemeen");
  user.Click(w, "?VERWIJDERBUTTON");
  EXPECT_EQ(StepText(w), " Stap: 1 van Algemeen");
  EXPECT_TRUE(PanelShown(w));
  user.Click(w, "?VERWIJDERBUTTON");
  EXPECT_EQ(StepText(w), " Er zijn nog geen stappen bij onderwerp Algemeen gedefinieerd...");
  EXPECT_TRUE(MapButtons(w).empty());
  // No step is left to edit: the panel closes and stays closed.
  EXPECT_FALSE(PanelShown(w));
  user.Click(w, "?WIJZIGBUTTON");
  EXPECT_FALSE(PanelShown(w));
  user.Click(w, "?VERWIJDERBUTTON");
  Close(w);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(StepsWindowTest, OpeningPlaysEveryStepOnceInOrder) {
  Seed({{100, 100}, {300, 200}, {200, 400}});
  const ui::WindowHandle w = Open();
  user.WaitUntilIdle();
  EXPECT_EQ(Told("Speak(\"s"),
            (std::vector<std::string>{"Speak(\"s1\")", "Speak(\"s2\")", "Speak(\"s3\")"}));
  Close(w);
}

TEST_F(StepsWindowTest, TheMapJoinsNumberedButtonsAtTheStepsPlaces) {
  Seed({{100, 100}, {300, 200}, {200, 400}});
  const ui::WindowHandle w = Open();
  // The maximized window is the desktop, a dialog unit 2 pixels; its client area lies inside
  // the frame (4 pixels) and the caption (19).
  const platform::region::Rect outer = display.WindowRect(w);
  ASSERT_EQ(outer, display.DesktopRect());
  const double width = (outer.right - outer.left) / 2;
  const double height = (outer.bottom - outer.top) / 2;
  const double scale_x = (outer.right - outer.left - 8) / width;
  const double scale_y = (outer.bottom - outer.top - 27) / height;
  const auto point = [&](int32_t x, int32_t y) {
    return std::pair<int32_t, int32_t>{static_cast<int32_t>((x + kOriginX) / scale_x),
                                       static_cast<int32_t>((y + kOriginY) / scale_y) - 10};
  };
  const std::vector<std::pair<int32_t, int32_t>> points = {point(100, 100), point(300, 200),
                                                           point(200, 400)};
  const ui::FieldId last = F(w, "?LASTENTRYCONTROL");
  const auto mirror = display.FindWindow(w);
  ASSERT_TRUE(mirror.has_value());
  const auto find = [&](ui::FieldId f) -> const ui::ControlView* {
    const auto it = mirror->controls.find(f);
    return it == mirror->controls.end() ? nullptr : &it->second;
  };
  for (int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const ui::ControlView* button = find(i == 1 ? last + 1 : last + 2 * i + 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->type, ui::ControlType::kButton);
    EXPECT_EQ(button->text, "&" + std::to_string(i));
    EXPECT_EQ(button->at.x, points[i - 1].first);
    EXPECT_EQ(button->at.y, points[i - 1].second);
    EXPECT_TRUE(button->visible);
    const auto prop = [&](ui::Prop p) {
      const auto it = button->properties.find({static_cast<int32_t>(p), 0});
      return it == button->properties.end() ? std::string() : it->second;
    };
    EXPECT_EQ(prop(ui::Prop::FontColor), std::to_string(0x00FFFF));
    EXPECT_EQ(prop(ui::Prop::FontStyle), "700");
    EXPECT_EQ(prop(ui::Prop::Trn), "1");
    EXPECT_EQ(prop(ui::Prop::Flat), "1");
    EXPECT_EQ(prop(ui::Prop::Skip), "1");
    if (i == 1) continue;
    // The line from the step before, drawn back to the left where the step lies left of it.
    const ui::ControlView* line = find(last + 2 * i);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, ui::ControlType::kLine);
    EXPECT_EQ(line->at.x, points[i - 2].first);
    EXPECT_EQ(line->at.y, points[i - 2].second);
    EXPECT_EQ(line->at.width, points[i - 1].first - points[i - 2].first);
    EXPECT_EQ(line->at.height, points[i - 1].second - points[i - 2].second);
  }
  const ui::ControlView* region = find(last + 8);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->type, ui::ControlType::kRegion);
  // Button 2 made current shows the panel on step 2.
  user.Click(w, last + 5);
  EXPECT_EQ(StepText(w), " Stap: 2 van Algemeen");
  EXPECT_TRUE(PanelShown(w));
  EXPECT_EQ(user.ScreenText(w, F(w, "?AGENTSTAPQUE:POSITIONX")), "   300");
  // The program shows through the window: only the frame, the controls and the map are in it.
  ASSERT_NE(display.FindWindow(w)->view.shape, nullptr);
  EXPECT_FALSE(display.FindWindow(w)->view.shape->Contains(900, 100));
  Close(w);
}

TEST_F(StepsWindowTest, WhilePickingTheCharacterFollowsTheMouseAtSpeedZero) {
  Seed({{100, 100}});
  const ui::WindowHandle w = Open();
  user.WaitUntilIdle();
  Forget();
  user.MoveCursor(300, 300);
  user.Click(w, "?NIEUWEBUTTON");
  EXPECT_EQ(display.FindWindow(w)->view.timer, 1);
  user.FireTimer(w);  // the mouse stayed: no move
  user.MoveCursor(320, 310);
  user.FireTimer(w);
  user.WaitUntilIdle();
  EXPECT_EQ(Told("MoveTo"), (std::vector<std::string>{"MoveTo(300,300,0)", "MoveTo(320,310,0)"}));

  // Many ticks while the character is busy: the waiting move only changes its goal, so the
  // requests never fill up and the last place is where it goes.
  Forget();
  const auto locked = [](auto&& f) {
    ui::AcquireRuntimeLock();
    f();
    ui::ReleaseRuntimeLock();
  };
  locked([&] { agent->AGENTPAUZE = 1; });
  for (int32_t i = 0; i < 250; ++i) {
    user.MoveCursor(400 + i, 300);
    user.FireTimer(w);
  }
  size_t waiting = 0;
  locked([&] {
    waiting = agent->BUFFERAGENTEVENTQUE->Records();
    agent->Resume();
  });
  EXPECT_EQ(waiting, 1u);
  user.WaitUntilIdle();
  ASSERT_FALSE(Told("MoveTo").empty());
  EXPECT_EQ(Told("MoveTo"), (std::vector<std::string>{"MoveTo(649,300,0)"}));
  ClickAt(500, 400);
  EXPECT_EQ(StepText(w), " Stap: 2 van Algemeen");
  Close(w);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"1:s1@100,100", "2:@400,350"}));
}

TEST_F(StepsWindowTest, ADragOfTheWindowLeavesItWhereItIs) {
  Seed({{100, 100}});
  const ui::WindowHandle w = Open();
  const ui::RectDu at = display.FindWindow(w)->view.at;
  user.MoveWindow(w, at.x + 40, at.y + 30);
  EXPECT_EQ(display.FindWindow(w)->view.at.x, at.x);
  EXPECT_EQ(display.FindWindow(w)->view.at.y, at.y);
  EXPECT_EQ(display.WindowRect(w), display.DesktopRect());
  Close(w);
}

TEST_F(StepsWindowTest, WhatIsEditedInThePanelIsStoredAndTheTestButtonsCloseThePanel) {
  Seed({{100, 100}, {300, 200}, {200, 400}});
  const ui::WindowHandle w = Open();
  user.Click(w, MapButton(w, 2));
  const int32_t was_at = user.Control(w, MapButton(w, 2)).at.x;
  user.Type(w, "?AGENTSTAPQUE:SPEAK", "nieuw");
  user.Type(w, "?AGENTSTAPQUE:POSITIONX", "310");
  user.Click(w, "?AGENTSTAPQUE:CURSORPOSTOVAGENT:RADIO3");
  user.WaitUntilIdle();
  Forget();
  // "&Test Stap" closes the panel and plays the step as edited.
  user.Click(w, "?TESTSTAPBUTTON");
  EXPECT_FALSE(PanelShown(w));
  user.WaitUntilIdle();
  EXPECT_EQ(Told("Speak(\"s"), std::vector<std::string>{});
  EXPECT_EQ(Told("Speak(\"nieuw"), (std::vector<std::string>{"Speak(\"nieuw\")"}));
  // The map follows the edited place: the button moved right.
  EXPECT_GT(user.Control(w, MapButton(w, 2)).at.x, was_at);
  // The other buttons close the panel as well.
  for (const std::string_view button :
       {"?TESTONDERWERPBUTTON", "?ASSISTENTPOSITIEBUTTON", "?VERBERGENBUTTON"}) {
    SCOPED_TRACE(button);
    user.Click(w, "?WIJZIGBUTTON");
    ASSERT_TRUE(PanelShown(w));
    user.Click(w, button);
    EXPECT_FALSE(PanelShown(w));
  }
  Close(w);
  EXPECT_EQ(Stored(),
            (std::vector<std::string>{"1:s1@100,100", "2:nieuw@310,200", "3:s3@200,400"}));
  AgentFiles files;
  ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadOnly | platform::files::kDenyNone));
  const std::vector<AgentStepGroup> steps = StepBook(files).Steps("Main", "Algemeen");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].CURSORPOSTOVAGENT.str(), "MM");
}

TEST_F(StepsWindowTest, ActiveAgainWhilePickingTheWindowTakesTheMouseBack) {
  Seed({{100, 100}});
  const ui::WindowHandle w = Open(std::make_unique<AgentFiles>(), /*window_elsewhere=*/true);
  const auto activate = [&](ui::WindowHandle window) {
    ui::Input in;
    in.kind = ui::Input::Kind::kActivated;
    ui::PostInput(window, in);
    user.WaitUntilIdle();
  };
  // Browsing, the window leaves the mouse alone.
  activate(user.Window("Elsewhere"));
  activate(w);
  EXPECT_EQ(display.captured(), 0u);
  user.Click(w, "?NIEUWEBUTTON");
  ASSERT_EQ(display.captured(), w);
  activate(user.Window("Elsewhere"));
  EXPECT_EQ(display.captured(), 0u);
  activate(w);
  EXPECT_EQ(display.captured(), w);
  ClickAt(500, 400);
  EXPECT_EQ(display.captured(), 0u);
  EXPECT_EQ(StepText(w), " Stap: 2 van Algemeen");
  user.CloseBox(user.Window("Elsewhere"));
  Close(w);
}

TEST_F(StepsWindowTest, AWriteBackThatCannotAddEveryStepLeavesTheStoredStepsAsTheyWere) {
  Seed({{100, 100}, {300, 200}, {200, 400}});
  auto driver =
      std::make_unique<platform::files::FailingDriver>(platform::files::MakeKeyedDriver());
  platform::files::FailingDriver& faults = *driver;
  faults.FailNth(platform::files::FailingDriver::Op::kAdd, 3,
                 platform::Status::Error(platform::kFileSystemError, {}, "disk full"));
  const ui::WindowHandle w = Open(std::make_unique<AgentFiles>(std::move(driver)));
  user.Click(w, MapButton(w, 2));
  user.Click(w, "?VERWIJDERBUTTON");
  user.Click(w, "?NIEUWEBUTTON");
  ClickAt(600, 500);
  display.dialogs().ExpectMessage("Kan stap niet toevoegen:", platform::kButtonOk);
  Close(w);
  EXPECT_EQ(faults.calls(platform::files::FailingDriver::Op::kAdd), 3);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"1:s1@100,100", "2:s2@300,200", "3:s3@200,400"}));
}

TEST_F(StepsWindowTest, ATopicOfThreeHundredStepsIsDrawnAndWrittenBackWhole) {
  std::vector<Place> places;
  for (int16_t i = 0; i < 300; ++i) places.push_back({static_cast<int16_t>(i * 3), 200});
  Seed(places);
  const ui::WindowHandle w = Open();
  EXPECT_EQ(StepText(w), " Stap: 300 van Algemeen");
  EXPECT_EQ(MapButtons(w).size(), 300u);
  EXPECT_NE(MapButton(w, 256), ui::kNoField);
  EXPECT_NE(MapButton(w, 300), ui::kNoField);
  user.Click(w, MapButton(w, 1));
  user.Click(w, "?VERWIJDERBUTTON");
  Close(w);
  const std::vector<std::string> stored = Stored();
  ASSERT_EQ(stored.size(), 299u);
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i], std::to_string(i + 1) + ":s" + std::to_string(i + 2) + "@" +
                             std::to_string((i + 1) * 3) + ",200");
  }
}

}  // namespace
}  // namespace assistant
