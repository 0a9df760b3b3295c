// The main configuration window in the program, opened from the frame's menu and by the style
// hot key: its transaction over the condition-set, condition and restyle files, what leaving
// it does, the sub-windows it runs, its own events, and one configuration at a time. A test
// writes while a sub-window runs, as the sub-windows write.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/program.h"
#include "app/restyle_store_test_support.h"
#include "platform/core/process.h"
#include "platform/core/text.h"
#include "platform/files/keyed/keyed_test_support.h"
#include "platform/files/keyed/transaction.h"
#include "platform/region/region.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "platform/ui/prop.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/property_table.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"
#include "restyle/restyle_files.h"

namespace app::testing {
namespace {

using platform::files::InTransaction;
using platform::testing::ScriptedUser;
using platform::ui::FieldId;
using platform::ui::Prop;
using platform::ui::WindowHandle;
using restyle::testing::RestyleFileBuilder;

constexpr std::string_view kConfiguration = "P16$CONFIGUREWINDOW";
constexpr std::string_view kModeWindow = "P39$CONFIGUREDIRECTLYWINDOW";
constexpr std::string_view kConnectionTitle = "Choose an ODB Cconnection";
constexpr std::string_view kConnection = "ChooseODBCconnection";
constexpr FieldId kRestyleItem = -9;
constexpr platform::ui::KeyCode kHotKey = 0x653;  // Ctrl+Alt+S
constexpr int32_t kText = 0x7C00;
constexpr int32_t kFontColor = 0x7CFA;

class ConfigureMainTest : public ProgramTest {
 protected:
  // Opens the configuration from the frame's menu.
  WindowHandle OpenFromFrame(ScriptedUser& user) {
    user.ChooseMenu(Frame(user), kRestyleItem);
    return user.Window(kConfiguration);
  }

  // "Change Restyle profile": the restyle editor opens, and the user closes it.
  void ChangeRestyleProfile(ScriptedUser& user, WindowHandle w) {
    user.Click(w, "?CONFIGURERESTYLEBUTTON");
    const WindowHandle editor = user.Window("P23$CONFIGUREWINDOW");
    if (editor != 0) user.Click(editor, "?OKBUTTON");
  }

  // While the sub-window `call` runs, writes set `name` of the connection window with a
  // condition, a value switched on and one switched off, and a property row of the buttons,
  // as the configuration windows do. `during` runs then too.
  void WriteDuring(std::string_view call, std::string name, std::function<void()> during = {}) {
    OnCall([this, call, name, during](std::string_view c) {
      if (c != call) return;
      RestyleFileBuilder b(Program().RestyleFiles, Program().StyleManager);
      const int32_t set = b.Set(kConnection, "Control ?" + name, name);
      b.Condition(set, kText, "=", name);
      b.Value(set, kText, name);
      b.Value(set, kFontColor, "255", /*enabled=*/0);
      // Only switched off: the set goes with the purge.
      b.Value(b.Set(kConnection, "Control ?" + name + "Off"), kText, name, /*enabled=*/0);
      b.ListProperty(9, name, kText);
      if (during) during();
    });
  }
};

TEST_F(ConfigureMainTest, CloseRemovesWhatIsSwitchedOffCommitsAndRestylesEveryWindow) {
  bool in_transaction_while_open = false;
  bool in_transaction_after = true;
  size_t passes = 0;
  size_t registered = 0;
  std::vector<std::string> restyle_all;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    user.Window(kConnectionTitle);
    const WindowHandle w = OpenFromFrame(user);
    WriteDuring("ZOVStylemanagerClass.ConfigureRestyle 0 1", "FIRST",
                [&] { in_transaction_while_open = InTransaction(); });
    ChangeRestyleProfile(user, w);
    OnCall([&](std::string_view c) {
      // Each window is restored, then styled: two passes.
      if (c == "ZOVRestyleClass.ApplyMenuTree") ++passes;
      if (c == "ZOVStylemanagerClass.RestyleAllWindows") {
        registered = Program().StyleManager.RegisteredRestyles().size();
      }
    });
    ClearCalls();
    user.Click(w, "?CLOSEBUTTON");
    OnCall({});
    in_transaction_after = InTransaction();
    restyle_all = Calls("ZOVStylemanagerClass.RestyleAllWindows");
    EXPECT_FALSE(display.FindWindow(kConfiguration));
  });
  EXPECT_TRUE(in_transaction_while_open);
  EXPECT_FALSE(in_transaction_after);
  EXPECT_EQ(restyle_all.size(), 1u);
  EXPECT_EQ(registered, 2u);  // the frame and the connection window
  EXPECT_EQ(passes, 2 * registered);
  const Stored s = ReadRestyleFiles();
  EXPECT_TRUE(Has(s.sets, "ChooseODBCconnection/Control ?FIRST/FIRST"));
  EXPECT_FALSE(Has(s.sets, "Control ?FIRSTOff"));
  EXPECT_TRUE(Has(s.values, "property 31744 VALUE=FIRST"));
  EXPECT_FALSE(Has(s.values, "property 31994"));
  EXPECT_TRUE(Has(s.conditions, "FIRST"));
}

TEST_F(ConfigureMainTest, ConfiguringDirectlyCommitsNothingTillTheWindowOpenedAgainIsClosed) {
  size_t restyled_after_directly = 1;
  size_t started_directly = 0;
  bool in_transaction_after_directly = false;
  bool in_transaction_after_close = true;
  std::vector<std::string> after_close;
  RunProgram([&](ScriptedUser& user) {
    WindowHandle w = OpenFromFrame(user);
    WriteDuring("ZOVStylemanagerClass.ConfigureRestyle 0 1", "FIRST");
    ChangeRestyleProfile(user, w);
    ClearCalls();
    user.Click(w, "?CONFIGURERESTYLEDIRECLTYONWINDOWBUTTON");
    restyled_after_directly = Calls("ZOVStylemanagerClass.RestyleAllWindows").size();
    started_directly = Calls("ZOVRestyleClass.StartConfigureDirectly").size();
    in_transaction_after_directly = InTransaction();
    EXPECT_FALSE(display.FindWindow(kConfiguration));
    // In the mode the frame's hot key is the mode's: it opens nothing.
    user.PressKey(Frame(user), kHotKey);
    EXPECT_FALSE(display.FindWindow(kConfiguration));
    // The user leaves the mode through "Close" of its popup; the mode gives the window back
    // with the hot key and the same configuration opens again, its LOGOUT failing unseen (no
    // message is expected). The frame's popup offers only the mode's own two entries.
    const auto mode = display.FindWindow(kModeWindow);
    ASSERT_TRUE(mode.has_value());
    user.FireTimer(mode->view.handle);
    user.WaitUntilIdle();
    ClearCalls();
    display.ExpectPopup("|-|Select an other control|Close", /*answer=*/2);
    user.MouseDown(Frame(user), 0);
    user.MouseUp(Frame(user), 0);
    w = user.Window(kConfiguration);
    EXPECT_FALSE(display.FindWindow(kModeWindow));
    EXPECT_EQ(display.popups(), std::vector<std::string>{"|-|Select an other control|Close"});
    WriteDuring("ZOVStylemanagerClass.ConfigureImages 0 1", "SECOND");
    user.Click(w, "?CONFIGUREIMAGESBUTTON");
    user.Click(user.Window("P36$CONFIGUREWINDOW"), "?OKBUTTON");
    user.Click(w, "?CLOSEBUTTON");
    OnCall({});
    in_transaction_after_close = InTransaction();
    after_close = Calls("ZOVStylemanagerClass.RestyleAllWindows");
  });
  EXPECT_EQ(started_directly, 1u);
  EXPECT_EQ(restyled_after_directly, 0u);
  EXPECT_TRUE(in_transaction_after_directly);
  EXPECT_FALSE(in_transaction_after_close);
  EXPECT_EQ(after_close.size(), 1u);
  EXPECT_TRUE(display.dialogs().seen().empty());
  const Stored s = ReadRestyleFiles();
  EXPECT_TRUE(Has(s.sets, "Control ?FIRST/FIRST"));
  EXPECT_TRUE(Has(s.sets, "Control ?SECOND/SECOND"));
  EXPECT_FALSE(Has(s.values, "property 31994"));
}

// A configuration handed to the mode ends with the window's object: the switched-off values
// are purged and the rest committed as the object goes, before the program ends.
TEST_F(ConfigureMainTest, AConfigurationHandedToTheModeIsCommittedWhenTheWindowsObjectGoes) {
  bool in_transaction_in_the_mode = false;
  bool in_transaction_after = true;
  Stored s;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle connection = user.Window(kConnectionTitle);
    user.PressKey(connection, kHotKey);
    const WindowHandle w = user.Window(kConfiguration);
    WriteDuring("ZOVStylemanagerClass.ConfigureRestyle 0 1", "MODE");
    ChangeRestyleProfile(user, w);
    OnCall({});
    user.Click(w, "?CONFIGURERESTYLEDIRECLTYONWINDOWBUTTON");
    in_transaction_in_the_mode = InTransaction() && display.FindWindow(kModeWindow).has_value();
    // The program closes the window while the mode runs; its procedure ends with the object.
    OnWindow(user, connection, kConnection,
             [](restyle::ZOVRestyleClass& r) { r.PROCEDUREWINDOW->Close(); });
    user.WaitUntilIdle();
    EXPECT_FALSE(display.FindWindow(connection).has_value());
    EXPECT_FALSE(display.FindWindow(kModeWindow).has_value());
    in_transaction_after = InTransaction();
    s = ReadRestyleFiles();
  });
  EXPECT_TRUE(in_transaction_in_the_mode);
  EXPECT_FALSE(in_transaction_after);
  EXPECT_TRUE(Has(s.sets, "Control ?MODE/MODE"));
  EXPECT_FALSE(Has(s.sets, "Control ?MODEOff"));
}

// A mode that cannot start gives the window back at once: the configuration ends as Close
// ends it, and another window may open the next one.
TEST_F(ConfigureMainTest, WhenTheModeCannotStartTheConfigurationEndsAsCloseEndsIt) {
  bool in_transaction_after = true;
  size_t restyled = 0;
  int32_t beeps = 0;
  bool next_opens = false;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle connection = user.Window(kConnectionTitle);
    const WindowHandle w = OpenFromFrame(user);
    WriteDuring("ZOVStylemanagerClass.ConfigureRestyle 0 1", "FIRST");
    ChangeRestyleProfile(user, w);
    OnCall({});
    ClearCalls();
    platform::ui::TEST_RefuseStarts(1);
    user.Click(w, "?CONFIGURERESTYLEDIRECLTYONWINDOWBUTTON");
    in_transaction_after = InTransaction();
    restyled = Calls("ZOVStylemanagerClass.RestyleAllWindows").size();
    beeps = display.beeps();
    user.PressKey(connection, kHotKey);
    beeps = display.beeps() - beeps;
    if (const auto next = display.FindWindow(kConfiguration)) {
      next_opens = true;
      user.Click(next->view.handle, "?CLOSEBUTTON");
    }
  });
  EXPECT_FALSE(in_transaction_after);
  EXPECT_EQ(restyled, 1u);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(next_opens);
  const Stored s = ReadRestyleFiles();
  EXPECT_TRUE(Has(s.sets, "Control ?FIRST/FIRST"));
  EXPECT_FALSE(Has(s.sets, "Control ?FIRSTOff"));
}

TEST_F(ConfigureMainTest, ASubWindowRunsWhileTheWindowIsFadedOutOrElseHidden) {
  struct Case {
    std::string_view name;
    bool untick_fading;
    std::vector<std::string> calls;
    std::string hidden_meanwhile;
  };
  const Case kCases[] = {
      // The profiles window fades in and out between the main window's fades.
      {"fading",
       false,
       {"ZOVRestyleClass.FadeWindow out", "ZOVStylemanagerClass.ConfigureProfiles",
        "ZOVRestyleClass.FadeWindow in", "ZOVRestyleClass.FadeWindow out",
        "ZOVRestyleClass.FadeWindow in"},
       ""},
      {"no fading", true, {"ZOVStylemanagerClass.ConfigureProfiles"}, "1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> calls;
    std::string hidden_meanwhile = "?";
    bool hidden_after = true;
    uint8_t use_fading = 2;
    // The logo's outline, as the window opened and once it is back.
    std::shared_ptr<const platform::region::Region> opened_as;
    std::shared_ptr<const platform::region::Region> back_as;
    RunProgram([&](ScriptedUser& user) {
      const WindowHandle w = OpenFromFrame(user);
      opened_as = display.FindWindow(w)->view.shape;
      if (c.untick_fading) user.Click(w, "?SELF:USEFADING");
      OnCall([&](std::string_view call) {
        if (call == "ZOVStylemanagerClass.ConfigureProfiles") {
          hidden_meanwhile = platform::ui::TargetWindow()->Get(0, Prop::Hide);
        }
      });
      ClearCalls();
      user.Click(w, "?CONFIGUREPROFILEBUTTON");
      OnCall({});
      user.Click(user.Window("P18$CONFIGUREWINDOW"), "?CLOSEBUTTON");
      for (const std::string& call : Calls()) {
        if (call.starts_with("ZOVRestyleClass.FadeWindow") ||
            call.starts_with("ZOVStylemanagerClass.Configure")) {
          calls.push_back(call);
        }
      }
      hidden_after = display.FindWindow(w)->view.hidden;
      back_as = display.FindWindow(w)->view.shape;
      use_fading = Program().StyleManager.USEFADING;
    });
    EXPECT_EQ(calls, c.calls);
    ASSERT_TRUE(opened_as && back_as);
    EXPECT_EQ(*back_as, *opened_as);
    EXPECT_EQ(hidden_meanwhile, c.hidden_meanwhile);
    EXPECT_FALSE(hidden_after);
    EXPECT_EQ(use_fading, c.untick_fading ? 0 : 1);
  }
}

TEST_F(ConfigureMainTest, WhileAConfigurationIsOpenAnotherWindowsHotKeyOnlyBeeps) {
  int32_t beeps_before = 0;
  int32_t beeps_after = 0;
  size_t windows_while_open = 0;
  bool opens_after_close = false;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle connection = user.Window(kConnectionTitle);
    const WindowHandle w = OpenFromFrame(user);
    beeps_before = display.beeps();
    user.PressKey(connection, kHotKey);
    beeps_after = display.beeps();
    for (const auto& m : display.Windows()) {
      if (m.view.label == kConfiguration) ++windows_while_open;
    }
    user.Click(w, "?CLOSEBUTTON");
    // Once it has closed, the other window opens one.
    user.PressKey(connection, kHotKey);
    if (const auto again = display.FindWindow(kConfiguration)) {
      opens_after_close = again->view.thread != 1;
      user.Click(again->view.handle, "?CLOSEBUTTON");
    }
  });
  EXPECT_EQ(beeps_after, beeps_before + 1);
  EXPECT_EQ(windows_while_open, 1u);
  EXPECT_TRUE(opens_after_close);
}

// Handed to the mode, the configuration stays the mode's until the mode gives it back: the
// frame's hot key and its menu item beep, and so does the mode's own window asking for it
// (as it would while the editor chosen in the mode runs); ESC gives it back.
TEST_F(ConfigureMainTest, WhileTheModeHoldsTheConfigurationNoWindowOpensIt) {
  int32_t beeps = 0;
  size_t opened_meanwhile = 0;
  bool opens_when_given_back = false;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle connection = user.Window(kConnectionTitle);
    user.PressKey(connection, kHotKey);
    user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEDIRECLTYONWINDOWBUTTON");
    ASSERT_TRUE(display.FindWindow(kModeWindow).has_value());
    beeps = display.beeps();
    user.PressKey(Frame(user), kHotKey);
    user.ChooseMenu(Frame(user), kRestyleItem);
    OnWindow(user, connection, kConnection,
             [](restyle::ZOVRestyleClass& r) { r.STYLEMANAGER->ConfigureMain(r); });
    beeps = display.beeps() - beeps;
    opened_meanwhile = display.FindWindow(kConfiguration).has_value() ? 1 : 0;
    user.PressKey(connection, platform::ui::kEscKey);
    if (const auto again = display.FindWindow(kConfiguration)) {
      opens_when_given_back = again->view.thread == display.FindWindow(connection)->view.thread;
      user.Click(again->view.handle, "?CLOSEBUTTON");
    }
  });
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(opened_meanwhile, 0u);
  EXPECT_TRUE(opens_when_given_back);
}

TEST_F(ConfigureMainTest, TheWindowsOwnEvents) {
  platform::ProcessRecorder recorder;
  display.dialogs().ExpectMessage(
      "Help???|This isn't finished and I certainly haven't had time to write a decent help "
      "file...",
      platform::kButtonOk);
  display.dialogs().ExpectMessage("ZOVRestyle for Pexolind version 1.10|", platform::kButtonOk);
  std::string close_caption, help_caption, about_caption;
  bool logo_over = false;
  bool logo_out = true;
  WindowHandle moving = 0;
  WindowHandle w = 0;
  bool shaped = false;
  RunProgram([&](ScriptedUser& user) {
    OnCall([&](std::string_view call) {
      if (call != "ZOVStylemanagerClass.ConfigureMain") return;
      platform::ui::Translator& t = *Program().StyleManager.TRANSLATOR;
      for (std::string_view text : {"&Close", "&Help", "&About"}) {
        t.AddPair(text, std::string(text) + " (nl)");
      }
    });
    w = OpenFromFrame(user);
    OnCall({});
    close_caption = user.Control(w, user.Field(w, "?CLOSEBUTTON")).text;
    help_caption = user.Control(w, user.Field(w, "?HELPBUTTON")).text;
    about_caption = user.Control(w, user.Field(w, "?ABOUTBUTTON")).text;
    shaped = display.FindWindow(w)->view.shape != nullptr;
    const FieldId logo = user.Field(w, "?ZOVANTRIXLOGO");
    // Over the middle of the region of the maker's logo, wherever the window placed it.
    const platform::ui::RectDu web = user.Control(w, user.Field(w, "?REGIONZOVANTRIX")).at;
    user.MoveMouse(w, web.x + web.width / 2, web.y + web.height / 2);
    logo_over = user.Control(w, logo).visible;
    user.MoveMouse(w, 20, 20);
    logo_out = user.Control(w, logo).visible;
    user.MouseDown(w, user.Field(w, "?MOVEWINDOWREGION"));
    moving = display.moving();
    user.MouseUp(w, user.Field(w, "?MOVEWINDOWREGION"));
    user.Click(w, "?REGIONZOVANTRIX");
    user.Click(w, "?HELPBUTTON");
    user.Click(w, "?ABOUTBUTTON");
    user.Click(w, "?CLOSEBUTTON");
  });
  EXPECT_EQ(close_caption, "&Close (nl)");
  EXPECT_EQ(help_caption, "&Help");
  EXPECT_EQ(about_caption, "&About");
  EXPECT_TRUE(shaped);
  EXPECT_TRUE(logo_over);
  EXPECT_FALSE(logo_out);
  EXPECT_EQ(moving, w);
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_TRUE(recorder.calls()[0].args.back().ends_with("pexolind-pages/zovantrix.html"));
  ASSERT_EQ(display.dialogs().seen().size(), 2u);
  EXPECT_EQ(display.dialogs().seen()[1].icon, platform::kIconAsterisk);
}

// A process killed in the middle: what the files hold afterwards.
class ConfigureMainKillTest : public ConfigureMainTest {
 protected:
  // Runs the program in a child: `before` once the frame is open, `between` here meanwhile,
  // then `script`; then kills it.
  void RunAndKill(const std::function<void()>& between,
                  const std::function<void(ScriptedUser&)>& script) {
    platform::files::keyed_test::Child child([&](platform::files::keyed_test::Child& self) {
      RunProgram([&](ScriptedUser& user) {
        Frame(user);
        self.Tell('b');
        self.Await();
        script(user);
        self.Tell('w');
        self.Await();
      });
      return 1;
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.Await(), 'b');
    between();
    child.Tell('g');
    ASSERT_EQ(child.Await(), 'w');
    child.Kill();
    (void)child.Wait();
  }
};

TEST_F(ConfigureMainKillTest, KilledBeforeTheCommitTheThreeFilesAreAsBeforeThePropertiesNot) {
  restyle::testing::WriteRestyleFiles([](RestyleFileBuilder& b) {
    b.Value(b.Set(kConnection, "Control ?BEFORE"), kText, "BEFORE");
  });
  Stored before;
  RunAndKill([&] { before = ReadRestyleFiles(); },
             [&](ScriptedUser& user) {
               const WindowHandle w = OpenFromFrame(user);
               WriteDuring("ZOVStylemanagerClass.ConfigureControlTypes", "KILLED");
               user.Click(w, "?CONFIGUREPROPERTIESBUTTON");
               // The window adds FONTCOLOR to the buttons itself; the kill comes while it runs.
               const WindowHandle types = user.Window("P13$CONFIGUREWINDOW");
               const auto row_of = [&](std::string_view list, std::string_view text) {
                 const auto rows = user.Rows(types, user.Field(types, list));
                 for (size_t i = 0; rows && i < rows->rows.size(); ++i) {
                   if (platform::Clip(rows->rows[i][0]) == text) return static_cast<int32_t>(i + 1);
                 }
                 ADD_FAILURE() << text;
                 return 0;
               };
               user.SelectRow(types, user.Field(types, "?CONTROLTYPELIST"),
                              row_of("?CONTROLTYPELIST", "BUTTON"));
               user.DoubleClickRow(types, user.Field(types, "?PROPERTYLIST"),
                                   row_of("?PROPERTYLIST", "FONTCOLOR"));
             });
  const Stored after = ReadRestyleFiles();
  EXPECT_EQ(after.sets, before.sets);
  EXPECT_EQ(after.values, before.values);
  EXPECT_EQ(after.conditions, before.conditions);
  EXPECT_TRUE(Has(after.properties, "9 KILLED"));
  EXPECT_TRUE(Has(after.properties, "9 FONTCOLOR"));
}

TEST_F(ConfigureMainKillTest, WhatWindowsWriteAfterTheConfigurationSurvivesAKill) {
  restyle::testing::WriteRestyleFiles([](RestyleFileBuilder& b) {
    b.Value(b.Set(kConnection, "ControlType 25"), restyle::kSaveWindowPosition, "1");
  });
  RunAndKill([] {},
             [&](ScriptedUser& user) {
               user.Click(OpenFromFrame(user), "?CLOSEBUTTON");
               user.PressKey(Frame(user), platform::ui::kF2Key);
               user.CloseBox(user.Window(kConnectionTitle));
             });
  const Stored after = ReadRestyleFiles();
  EXPECT_TRUE(Has(after.sets, "ChooseODBCconnection/~Images~/"));
  EXPECT_TRUE(Has(after.values, "~DEFAULT:WindowPosAndSize"));
}

}  // namespace
}  // namespace app::testing
