// The train window on the headless display, driven by the scripted user, over real step and
// settings files in a directory of their own, with a character control that records what it
// is told.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "assistant/agent_files_test_support.h"
#include "assistant/extagent.h"
#include "assistant/recording_agent_control.h"
#include "assistant/step_book.h"
#include "platform/core/message.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/file_test_support.h"
#include "platform/testing/scripted_display.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/agent_object.h"
#include "platform/ui/desktop.h"
#include "platform/ui/ole_object.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

namespace ui = platform::ui;
using testing::Recorded;

constexpr std::string_view kCaption = "Add Assistent step to procedure Main";
constexpr std::string_view kPositionCaption =
    "Nieuwe Assistent positie bepalen (ESC = Annuleren, Rechtermuisknop of Spatieblak = Menu)";
constexpr std::string_view kTopicNeeded =
    "You first have to add a new topic before you can add a new step.";

// The window whose training key was pressed: its corner is at (100, 50) pixels on the screen.
constexpr ui::WindowStructure kCaller{
    "traintest", "MAIN", ui::WindowKind::kPlain, "Main window", {50, 25, 200, 100}, {}};
constexpr int32_t kCallerX = 100;
constexpr int32_t kCallerY = 50;

class TrainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::TEST_SetDataDirectory(std::string(PEX_SHARE_DIR)); }
  void TearDown() override {
    for (const auto& w : display.Windows()) {
      ui::Input close;
      close.kind = ui::Input::Kind::kCloseBox;
      ui::PostInput(w.view.handle, close);
    }
    runtime.Join();
    platform::TEST_SetDataDirectory("");
  }

  // Topic `topic` of procedure Main with its header and steps numbered as given; step n
  // says "s<n>".
  static void Seed(std::string_view topic, const std::vector<int32_t>& steps,
                   std::string_view procedure = "Main") {
    AgentFileRecord r;
    r.PROCEDURENAME = procedure;
    r.PROCEDUREOMSCHRIJVING = "Main window";
    r.ONDERWERP = topic;
    testing::StoreAgentStep(r);
    for (const int32_t n : steps) {
      r.STEP = n;
      r.SPEAK = "s" + std::to_string(n);
      r.SPEED = 1000;
      testing::StoreAgentStep(r);
    }
  }

  // Runs the train window for procedure `procedure` from the calling window on thread 1, the
  // mouse at (x, y) when the key is pressed; answers the train window once it is open.
  ui::WindowHandle Open(std::string procedure = "Main", int32_t x = 160, int32_t y = 90) {
    user.MoveCursor(x, y);
    // An assistant of its own for each opening: one that was shut down stays down.
    agent_.reset();
    files_ = std::make_unique<AgentFiles>();
    agent_ = std::make_unique<ZOVAgentClass>(*files_);
    runtime.StartMain([this, procedure, &agent = *agent_] {
      ui::Window caller(kCaller);
      caller.Open();
      agent.Init();
      agent.PROCEDURENAME = procedure;
      agent.PROCEDUREWINDOWHANDLE = caller.handle();
      agent.Train();
      // Opening starts the character first.
      started_ = agent.INITIALIZED == 1;
      agent.Shutdown();
      caller.Close();
    });
    return procedure.empty() ? 0 : user.Window(kCaption);
  }

  ui::FieldId F(ui::WindowHandle w, std::string_view equate) { return user.Field(w, equate); }

  // The steps of a topic as stored, as "number:text".
  static std::vector<std::string> Stored(std::string_view topic) {
    AgentFiles files;
    EXPECT_TRUE(files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
    std::vector<std::string> out;
    for (const AgentStepGroup& s : StepBook(files).Steps("Main", std::string(topic))) {
      out.push_back(std::to_string(s.STEP) + ":" + s.SPEAK.str());
    }
    return out;
  }

  // Stores a setting as the program would have, over what is stored.
  static void StoreSetting(std::string_view name, std::string_view value) {
    AgentFiles files;
    if (!files.AGNTSET.Open(platform::files::kReadWrite | platform::files::kDenyNone)) {
      testing::StoreAgentSetting(name, value);
      return;
    }
    files.AGS.SETTING = name;
    const bool found = files.AGNTSET.Get(kAgentSetPrimaryKey);
    files.AGS.VALUE = value;
    EXPECT_TRUE(found ? files.AGNTSET.Put() : files.AGNTSET.Add());
  }

  std::string Setting(std::string_view name) {
    AgentFiles files;
    EXPECT_TRUE(files.AGNTSET.Open(platform::files::kReadOnly | platform::files::kDenyNone));
    files.AGS.SETTING = name;
    return files.AGNTSET.Get(kAgentSetPrimaryKey) ? files.AGS.VALUE.str() : "<none>";
  }

  std::vector<std::string> Told(std::string_view what) {
    std::lock_guard lock(Recorded().mutex);
    std::vector<std::string> out;
    for (const std::string& t : Recorded().texts) {
      if (t.find(what) != std::string::npos) out.push_back(t);
    }
    return out;
  }

  // Whether the character is told `what` within a few seconds: the agent thread carries out
  // the requests on its own time.
  bool ToldInTime(std::string_view what) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Told(what).empty()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      user.WaitUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // Escape ends the position window an added step opened, leaving the step where it is.
  void CancelPosition() {
    const ui::WindowHandle position = user.Window(kPositionCaption);
    ASSERT_NE(position, 0);
    user.PressKey(position, ui::kEscKey);
    user.WaitUntilIdle();
  }

  void Close(ui::WindowHandle w) {
    user.Click(w, "?OKBUTTON");
    runtime.Join();
  }

  testing::RecordingControlForTest recording_;
  platform::files::InTempDirForTest dir_;
  platform::testing::ScriptedDisplay display;
  ui::Runtime runtime{display};
  platform::testing::ScriptedUser user{runtime, display};
  std::unique_ptr<AgentFiles> files_;
  std::unique_ptr<ZOVAgentClass> agent_;
  bool started_ = false;
};

TEST_F(TrainWindowTest, AnEmptyProcedureAsksForATopicBeforeItsFirstStep) {
  display.dialogs().ExpectMessage(kTopicNeeded, platform::kButtonOk);
  const ui::WindowHandle w = Open("Main", 160, 90);
  // Its corners are rounded.
  EXPECT_NE(display.FindWindow(w)->view.shape, nullptr);
  EXPECT_EQ(user.ScreenText(w, F(w, "?SELF:ONDERWERP")), "Algemeen");
  EXPECT_EQ(user.Rows(w, F(w, "?AGENTONDERWERPLIST"))->rows.size(), 0u);
  user.Click(w, "?STAPTOEVOEGENBUTTON");
  const ui::WindowHandle dialog = user.Window("Add subject");
  // Left unsaved, nothing is added and no position window opens.
  user.Click(dialog, "?CANCELBUTTON");
  user.WaitUntilIdle();
  EXPECT_FALSE(display.FindWindow(kPositionCaption).has_value());
  EXPECT_EQ(Stored("Algemeen"), std::vector<std::string>{});

  display.dialogs().ExpectMessage(kTopicNeeded, platform::kButtonOk);
  user.Click(w, "?STAPTOEVOEGENBUTTON");
  const ui::WindowHandle again = user.Window("Add subject");
  user.Type(again, "?AGENTSTAP:ONDERWERP", "Eerste");
  user.Click(again, "?OKBUTTON");
  CancelPosition();
  Close(w);
  AgentFiles files;
  ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadOnly | platform::files::kDenyNone));
  files.AGF.PROCEDURENAME = "Main";
  files.AGF.ONDERWERP = "Eerste";
  files.AGF.STEP = 1;
  ASSERT_TRUE(files.AGNTFILE.Get(kAgentFilePrimaryKey));
  // The mouse position at opening, from the calling window's corner.
  EXPECT_EQ(files.AGF.POSITIONX, 160 - kCallerX);
  EXPECT_EQ(files.AGF.POSITIONY, 90 - kCallerY);
  EXPECT_EQ(files.AGF.SPEED, 1000);
  EXPECT_EQ(files.AGF.ANIBEFOREORAFTER.str(), "B");
  EXPECT_EQ(files.AGF.CURSORPOSTOVAGENT.str(), "LB");
  EXPECT_EQ(files.AGF.PROCEDUREOMSCHRIJVING.str(), "Main window");
  // The topic last used is kept for the next opening.
  EXPECT_EQ(Setting("Main"), "Eerste");
}

TEST_F(TrainWindowTest, AStepIsInsertedAfterTheChosenOneWithOrWithoutGaps) {
  struct Case {
    std::vector<int32_t> steps;
    std::vector<std::string> after;
  } cases[] = {
      {{1, 2, 3}, {"1:s1", "2:s2", "3:", "4:s3"}},
      {{1, 3, 4}, {"1:s1", "3:s3", "4:", "5:s4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after[2]);
    Seed("Algemeen", c.steps);
    const ui::WindowHandle w = Open();
    user.SelectRow(w, F(w, "?AGENTSTAPLIST"), 2);
    user.Click(w, "?STAPTOEVOEGENBUTTON");
    // The position window opens for the new step, and the step tab shows it.
    user.WaitUntilIdle();
    EXPECT_EQ(platform::Clip(platform::Left(user.ScreenText(w, F(w, "?AGENTSTAP:STEP")))),
              c.after[2].substr(0, 1));
    CancelPosition();
    Close(w);
    EXPECT_EQ(Stored("Algemeen"), c.after);
    AgentFiles files;
    ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
    StepBook(files).DeleteProcedure("Main");
  }
}

TEST_F(TrainWindowTest, StepsMoveUpAndDownButNotPastTheEnds) {
  Seed("Algemeen", {1, 2, 3});
  const ui::WindowHandle w = Open();
  const ui::FieldId list = F(w, "?AGENTSTAPLIST");
  user.SelectRow(w, list, 2);
  user.Click(w, "?STAPOMHOOG");
  user.WaitUntilIdle();
  EXPECT_EQ(Stored("Algemeen"), (std::vector<std::string>{"1:s2", "2:s1", "3:s3"}));
  // The moved step stays chosen: now the first, which goes no higher.
  user.Click(w, "?STAPOMHOOG");
  user.SelectRow(w, list, 3);
  user.Click(w, "?STAPOMLAAG");
  user.WaitUntilIdle();
  EXPECT_EQ(Stored("Algemeen"), (std::vector<std::string>{"1:s2", "2:s1", "3:s3"}));
  user.Click(w, "?VERWIJDERSTAPBUTTON");
  user.SelectRow(w, list, 1);
  user.Click(w, "?STAPOMLAAG");
  Close(w);
  EXPECT_EQ(Stored("Algemeen"), (std::vector<std::string>{"1:s1", "2:s2"}));
}

TEST_F(TrainWindowTest, DeletingAStepLeavesAGapAndTheLastStepShown) {
  Seed("Algemeen", {1, 2, 3});
  const ui::WindowHandle w = Open();
  user.SelectRow(w, F(w, "?AGENTSTAPLIST"), 2);
  user.Click(w, "?VERWIJDERSTAPBUTTON");
  user.WaitUntilIdle();
  EXPECT_EQ(platform::Clip(platform::Left(user.ScreenText(w, F(w, "?AGENTSTAP:STEP")))), "3");
  Close(w);
  EXPECT_EQ(Stored("Algemeen"), (std::vector<std::string>{"1:s1", "3:s3"}));
}

TEST_F(TrainWindowTest, AProcedureOrTopicGoesOnlyOnJa) {
  Seed("Algemeen", {1}, "Alpha");
  Seed("Algemeen", {1, 2});
  Seed("Afdrukken", {1});
  Seed("Algemeen", {1}, "Zulu");
  const ui::WindowHandle w = Open();
  const ui::FieldId procedures = F(w, "?AGENTPROCEDURELIST");
  user.Click(w, "?PROCEDURETAB");
  user.SelectRow(w, procedures, 2);
  display.dialogs().ExpectMessage("Zeker weten Procedure Main verwijderen ?", 2);
  user.Click(w, "?VERWIJDERPROCEDUREBUTTON");
  user.Click(w, "?ONDERWERPTAB");
  // The topic shown is the one edited: the last one, once "Afdrukken" is gone.
  display.dialogs().ExpectMessage("Zeker weten Onderwerp Algemeen verwijderen ?", 1);
  user.SelectRow(w, F(w, "?AGENTONDERWERPLIST"), 1);
  user.Click(w, "?VERWIJDERONDERWERPBUTTON");
  user.WaitUntilIdle();
  EXPECT_EQ(user.ScreenText(w, F(w, "?SELF:ONDERWERP")), "Afdrukken");
  EXPECT_EQ(Stored("Algemeen"), std::vector<std::string>{});
  EXPECT_EQ(Stored("Afdrukken"), std::vector<std::string>{"1:s1"});
  display.dialogs().ExpectMessage("Zeker weten Procedure Main verwijderen ?", 1);
  user.Click(w, "?PROCEDURETAB");
  user.SelectRow(w, procedures, 2);
  user.Click(w, "?VERWIJDERPROCEDUREBUTTON");
  user.WaitUntilIdle();
  EXPECT_EQ(user.Rows(w, procedures)->rows.size(), 2u);
  Close(w);
  AgentFiles files;
  ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
  std::vector<std::string> left;
  for (const ProcedureRow& r : StepBook(files).Procedures()) left.push_back(r.name);
  EXPECT_EQ(left, (std::vector<std::string>{"Alpha", "Zulu"}));
}

TEST_F(TrainWindowTest, TheAnimationIsCompletedFromWhatIsTyped) {
  Seed("Algemeen", {1});
  const ui::WindowHandle w = Open();
  const ui::FieldId combo = F(w, "?AGENTSTAPANIMATE");
  user.Click(w, "?STAPTAB");
  struct Case {
    std::string_view typed;
    std::string_view shown;
  } cases[] = {{"gre", "Greet"}, {"  ", ""}, {"zzz", "zzz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    user.Type(w, combo, c.typed);
    user.PressKey(w, ui::kTabKey);  // leaving the combo accepts it
    EXPECT_EQ(user.ScreenText(w, combo), c.shown);
  }
  Close(w);
}

TEST_F(TrainWindowTest, TheLanguageShownIsTheStoredOneAndAChoiceTellsTheCharacter) {
  struct Case {
    std::string_view stored;
    std::string_view shown;
  } cases[] = {{"", "Nederlands"}, {"1043", "Dutch"}, {"1", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    if (!c.stored.empty()) StoreSetting("Language", c.stored);
    const ui::WindowHandle w = Open();
    user.Click(w, "?TAB7");
    EXPECT_EQ(user.ScreenText(w, F(w, "?LANGUAGE")), c.shown);
    if (c.stored.empty()) {
      user.SelectRow(w, F(w, "?LANGUAGE"), 1);  // "Arabic"
      user.WaitUntilIdle();
      EXPECT_TRUE(ToldInTime("LanguageID=1025"));
    }
    Close(w);
    if (c.stored.empty()) {
      EXPECT_EQ(Setting("Language"), "1025");
    }
  }
}

TEST_F(TrainWindowTest, ClosingStoresTheSettingsAndAppliesANewCharacter) {
  const ui::WindowHandle w = Open();
  user.Click(w, "?TAB7");
  EXPECT_TRUE(display.FindWindow(w)->controls.at(F(w, "?SELF:SPEAKSPEED")).visible);
  EXPECT_FALSE(display.FindWindow(w)->controls.at(F(w, "?T1")).visible);
  EXPECT_FALSE(display.FindWindow(w)->controls.at(F(w, "?T2")).visible);
  user.Type(w, "?SELF:SPEAKSPEED", "120");
  user.Type(w, "?SELF:SPEAKDELAY", "300");
  user.Type(w, "?AGENTNAME", "Nobody");
  // A character whose file is missing is named by SetAgent and again by LoadAgent.
  display.dialogs().ExpectMessage("The Microft Agent file ", platform::kButtonOk);
  display.dialogs().ExpectMessage("The Microft Agent file ", platform::kButtonOk);
  Close(w);
  EXPECT_EQ(Setting("SpeakSpeed"), "120");
  EXPECT_EQ(Setting("SpeakDelay"), "255");  // what a byte holds
  EXPECT_EQ(Setting("~MSAgent.Character"), "<none>");
  for (const std::string_view s :
       {"ZoekVensterTransparant", "Language", "AssistentBinnenBureaublad", "SlowDownMousEvents",
        "TimeOutMouseEvent", "TypeSnelheid", "UseExtAgentButton"}) {
    EXPECT_NE(Setting(s), "<none>") << s;
  }
}

TEST_F(TrainWindowTest, ATopicChosenShowsItsLastStep) {
  Seed("Algemeen", {1, 2});
  Seed("Afdrukken", {1, 2, 3});
  StoreSetting("Main", "Algemeen");
  const ui::WindowHandle w = Open();
  EXPECT_EQ(platform::Clip(platform::Left(user.ScreenText(w, F(w, "?AGENTSTAP:STEP")))), "2");
  user.SelectRow(w, F(w, "?AGENTONDERWERPLIST"), 2);
  user.WaitUntilIdle();
  EXPECT_EQ(user.ScreenText(w, F(w, "?SELF:ONDERWERP")), "Afdrukken");
  EXPECT_EQ(platform::Clip(platform::Left(user.ScreenText(w, F(w, "?AGENTSTAP:STEP")))), "3");
  EXPECT_EQ(user.ScreenText(w, F(w, "?AGENTSTAP:SPEAK")), "s3");
  Close(w);
  EXPECT_EQ(Setting("Main"), "Afdrukken");
}

TEST_F(TrainWindowTest, AStoredTopicThatIsGoneGivesWayToTheLastOne) {
  Seed("Algemeen", {1});
  Seed("Afdrukken", {1, 2});
  StoreSetting("Main", "Verdwenen");
  const ui::WindowHandle w = Open();
  // The topic shown is the one the steps and "&Add step" use.
  EXPECT_EQ(user.ScreenText(w, F(w, "?SELF:ONDERWERP")), "Afdrukken");
  EXPECT_EQ(user.Rows(w, F(w, "?AGENTSTAPLIST"))->rows.size(), 2u);
  Close(w);
  EXPECT_EQ(Setting("Main"), "Afdrukken");
}

TEST_F(TrainWindowTest, AnEditedStepWhoseRecordIsGoneIsNotLostWithoutAWord) {
  Seed("Algemeen", {1});
  const ui::WindowHandle w = Open();
  {
    AgentFiles files;
    ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
    ASSERT_EQ(StepBook(files).DeleteStep("Main", "Algemeen", 1), StepBook::Deleted::kDeleted);
  }
  // Each time the step is saved: on leaving the tab, and on closing.
  for (int i = 0; i < 2; ++i) {
    display.dialogs().ExpectMessage("Er is een fout opgetreden bij opslaan van de stap:Record",
                                    platform::kButtonOk);
  }
  user.Click(w, "?STAPTAB");
  user.WaitUntilIdle();
  Close(w);
}

TEST_F(TrainWindowTest, TheCharacterStandsBesideTheWindowWhereverItIsMoved) {
  const ui::WindowHandle w = Open();
  user.WaitUntilIdle();
  const auto beside = [&] {
    const platform::region::Rect r = display.WindowRect(w);
    // At the right side, its feet (128 pixels down) at the window's middle.
    return "MoveTo(" + std::to_string(r.right) + "," +
           std::to_string((r.top + r.bottom) / 2 - 128) + ",1000)";
  };
  EXPECT_TRUE(ToldInTime(beside())) << beside();
  // Moved where the character still fits on the desktop beside it.
  user.MoveWindow(w, 40, 100);
  EXPECT_TRUE(ToldInTime(beside())) << beside();
  Close(w);
}

TEST_F(TrainWindowTest, ANewCharacterIsLoadedShownAndKeptOnClosing) {
  // A data directory with a second character beside the shipped one.
  const std::filesystem::path chars = std::filesystem::current_path() / "data/Msagent/CHARS";
  std::filesystem::create_directories(chars);
  const std::filesystem::path merlin =
      std::filesystem::path(PEX_SHARE_DIR) / "Msagent/CHARS/Merlin.ACS";
  std::filesystem::copy_file(merlin, chars / "Merlin.ACS");
  std::filesystem::copy_file(merlin, chars / "Genie.ACS");
  platform::TEST_SetDataDirectory((std::filesystem::current_path() / "data").string());
  const ui::WindowHandle w = Open();
  user.Click(w, "?TAB7");
  user.Type(w, "?AGENTNAME", "Genie");
  Close(w);
  EXPECT_EQ(Setting("~MSAgent.Character"), "Genie");
  EXPECT_FALSE(Told("UnLoad(\"Merlin\")").empty());
  EXPECT_FALSE(Told("Load(\"Genie\"").empty());
  EXPECT_FALSE(Told("Characters(\"Genie\").Show").empty());
}

// Capture mode, as "Test Step" and "&Test Subject" start it on the train window.
TEST_F(TrainWindowTest, ATestEndsWithOneKeyOrClickThatGoesNoFurther) {
  constexpr std::string_view kCapturing = "Druk op een willekeurige toets om te annuleren...";
  Seed("Algemeen", {1});
  const ui::WindowHandle w = Open();
  const platform::region::Rect before = display.WindowRect(w);
  const auto stopped = [&] { return Told(".StopAll").size(); };

  user.Click(w, "?TESTMOUSEPOSBUTTON");
  ASSERT_EQ(user.Window(kCapturing), w);
  EXPECT_EQ(display.captured(), w);
  EXPECT_EQ(display.WindowRect(w), display.DesktopRect());
  // The playing may end by itself: the mode waits for the author.
  user.FireTimer(w);
  EXPECT_EQ(user.Window(kCapturing), w);
  const size_t stops = stopped();
  // Escape ends it at the next tick and does not close the train window.
  user.PressKey(w, ui::kEscKey);
  user.FireTimer(w);
  EXPECT_EQ(user.Window(kCaption), w);
  EXPECT_TRUE(ToldInTime(".StopAll"));
  EXPECT_GT(stopped(), stops);
  EXPECT_EQ(display.captured(), 0);
  EXPECT_EQ(display.WindowRect(w), before);
  EXPECT_NE(display.FindWindow(w)->view.shape, nullptr);
  EXPECT_EQ(display.FindWindow(w)->view.timer, 0);

  // A click anywhere, left or right, ends it too, and presses nothing.
  for (const int32_t button : {1, 2}) {
    SCOPED_TRACE(button);
    user.Click(w, "?TESTMOUSEPOSBUTTON");
    ASSERT_EQ(user.Window(kCapturing), w);
    user.MoveCursor(500, 400);
    user.PressButton(button);
    user.ReleaseButton(button);
    EXPECT_EQ(user.Window(kCaption), w);
    EXPECT_EQ(display.captured(), 0);
  }
  Close(w);
}

TEST_F(TrainWindowTest, TheStepsWindowTakesTheScreenAndTheListsShowWhatItWroteBack) {
  constexpr std::string_view kSteps =
      "Laat alle Assistent Stappen zien (ESC = Annuleren, Rechtermuisknop of Spatieblak = Menu)";
  Seed("Algemeen", {1, 2, 3});
  const ui::WindowHandle w = Open();
  user.Click(w, "?STAPPENZIENBUTTON");
  const ui::WindowHandle steps = user.Window(kSteps);
  ASSERT_NE(steps, 0u);
  // The train window is off the screen meanwhile.
  ASSERT_NE(display.FindWindow(w)->view.shape, nullptr);
  EXPECT_TRUE(display.FindWindow(w)->view.shape->empty());
  user.Click(steps, "?VERWIJDERBUTTON");
  user.Click(steps, "?SLUITENBUTTON");
  EXPECT_FALSE(display.FindWindow(kSteps).has_value());
  EXPECT_FALSE(display.FindWindow(w)->view.shape->empty());
  EXPECT_EQ(user.Rows(w, F(w, "?AGENTSTAPLIST"))->rows.size(), 2u);
  EXPECT_EQ(Stored("Algemeen"), (std::vector<std::string>{"1:s1", "2:s2"}));
  Close(w);
}

TEST_F(TrainWindowTest, ABlankProcedureOpensNothing) {
  Open("");
  runtime.Join();
  EXPECT_FALSE(started_);
}

}  // namespace
}  // namespace assistant
