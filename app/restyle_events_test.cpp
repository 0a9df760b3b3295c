// The restyle object's event handling in the running program, with restyle files seeded before
// it starts: styling after a resize, deferred while a message box is open; the position and
// size saved on close; the frame's size as the tree menu reads it; and the style hot key.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/procedure_frame.h"
#include "app/program.h"
#include "platform/files/ini_file.h"
#include "platform/headless/headless_backend.h"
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

namespace app::testing {
namespace {

using platform::testing::ScriptedUser;
using platform::ui::FieldId;
using platform::ui::Prop;
using platform::ui::WindowHandle;
using restyle::testing::RestyleFileBuilder;

constexpr std::string_view kConnectionTitle = "Choose an ODB Cconnection";
constexpr std::string_view kConnection = "ChooseODBCconnection";
constexpr std::string_view kQueryTitle = "Browse an ODBC connection";
constexpr std::string_view kQuery = "BrowseODBCconnection";
// Used as the list-property type; the sets below name the same number in their "ControlType 25"
// text.
constexpr int32_t kWindowType = 25;
// The event id the tests watch for: the message-box test counts it on the second window, and the
// refresh test looks for it among the frame's events and expects a sized event after it.
constexpr platform::ui::EventId kDeferredResize = 0x999;
constexpr platform::ui::KeyCode kHotKey = 0x653;  // Ctrl+Alt+S

// Formats a rectangle as "x y width height", so {20, 15, 300, 150} gives "20 15 300 150", the same
// form Shown builds and the expectations use.
std::string Text(const platform::ui::RectDu& at) {
  return std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.width) + " " +
         std::to_string(at.height);
}

// Builds a kSized input carrying the new rectangle; posting it to a window plays a user's resize.
platform::ui::Input Sized(platform::ui::RectDu at) {
  platform::ui::Input in;
  in.kind = platform::ui::Input::Kind::kSized;
  in.at = at;
  return in;
}

// Adds helpers that read the restyle object's view of a window and seed the connection file, on
// top of ProgramTest's running program and call log.
class RestyleEventsTest : public ProgramTest {
 protected:
  // The geometry of the window, as large as it is shown.
  std::string Shown(ScriptedUser& user, WindowHandle w, std::string_view procedure) {
    // The four values of field 0 are read on the procedure's own thread through OnWindow and
    // joined with single spaces, giving the same form as Text so the two compare directly.
    std::string at;
    OnWindow(user, w, procedure, [&](restyle::ZOVRestyleClass& r) {
      for (const Prop p : {Prop::Xpos, Prop::Ypos, Prop::Width, Prop::Height}) {
        // A space goes only between values, never before the first.
        at += (at.empty() ? "" : " ") + r.PROCEDUREWINDOW->Get(0, p);
      }
    });
    return at;
  }

  // Writes the connect string under section "Last connectstring", key "Connectstring", in the
  // connection file the program reads.
  void StoreConnectString(std::string_view connect) {
    ASSERT_TRUE(
        platform::files::PutIni("Last connectstring", "Connectstring", connect, ConnectionIni())
            .ok());
  }

  // The passes of the styling pass so far: each starts the tree menu's refresh.
  size_t Passes() const { return Calls("ZOVRestyleClass.ApplyMenuTree").size(); }
};

// Each case runs the program afresh with roundness 12 seeded for the connection window.
TEST_F(RestyleEventsTest, ASizedEventStylesOnlyANewSizeButRoundsTheCornersAgainEitherWay) {
  struct Case {
    std::string_view name;
    int32_t grow;  // dialog units added to the width
    size_t passes;
  };
  // Posting the unchanged geometry must start no styling pass, while 30 more units of width must
  // start exactly one.
  const Case cases[] = {{"the size of the last pass", 0, 0}, {"a new size", 30, 1}};
  restyle::testing::WriteRestyleFiles([](RestyleFileBuilder& b) {
    b.ListProperty(kWindowType, "WINDOW ROUNDNESS", restyle::kWindowRoundness);
    b.Value(b.Set(kConnection, "ControlType 25"), restyle::kWindowRoundness, "12");
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at a value no case expects, so a run that never reaches the read fails the check.
    size_t passes = 99;
    std::vector<std::string> rounded;
    RunProgram([&](ScriptedUser& user) {
      user.PressKey(Frame(user), platform::ui::kF2Key);
      const WindowHandle w = user.Window(kConnectionTitle);
      platform::ui::RectDu at;
      OnWindow(user, w, kConnection,
               [&](restyle::ZOVRestyleClass& r) { at = r.PROCEDUREWINDOW->RestoredGeometry(); });
      // Clears the calls the window's opening made, so only those caused by the posted size are
      // counted.
      ClearCalls();
      // With grow 0 the posted rectangle equals the restored geometry just read.
      at.width += c.grow;
      platform::ui::PostInput(w, Sized(at));
      user.WaitUntilIdle();
      passes = Passes();
      rounded = Calls("ZOVStylemanagerClass.RoundWindow");
    });
    EXPECT_EQ(passes, c.passes);
    // In both cases the corners are rounded exactly once, with 12, whether or not a styling pass
    // ran.
    EXPECT_EQ(rounded, (std::vector<std::string>{"ZOVStylemanagerClass.RoundWindow 12"}));
  }
}

TEST_F(RestyleEventsTest, AResizeWhileAMessageBoxIsOpenIsStyledAfterItHasClosed) {
  constexpr std::string_view kConnect = "?ConnectButton";  // declared 60 wide
  restyle::testing::WriteRestyleFiles([](RestyleFileBuilder& b) {
    b.Value(b.Set(kConnection, "ControlType 25"), restyle::kDynamicSizing, "1");
  });
  // A directory in the connection file's place: connecting shows a message.
  std::filesystem::create_directory(ConnectionIni());
  // Atomics, because the window thread's call hook writes these while the dialog hook reads them.
  std::atomic<int> deferred = 0;
  std::atomic<bool> sized_after_the_box = false;
  int32_t width_while_open = 0;
  int32_t width_after = 0;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle frame = Frame(user);
    user.PressKey(frame, platform::ui::kF2Key);
    const WindowHandle asking = user.Window(kConnectionTitle);
    // A second F2 opens another connection window; the loop below picks the one that is not the
    // first.
    user.PressKey(frame, platform::ui::kF2Key);
    WindowHandle w = 0;
    for (const platform::headless::MirrorWindow& m : display.Windows()) {
      if (m.view.title == kConnectionTitle && m.view.handle != asking) w = m.view.handle;
    }
    ASSERT_NE(w, 0);
    const FieldId connect = user.Field(w, kConnect);
    platform::ui::RectDu at;
    OnWindow(user, w, kConnection,
             [&](restyle::ZOVRestyleClass& r) { at = r.PROCEDUREWINDOW->RestoredGeometry(); });
    // The second window's events, as its own handling sees them.
    OnCall([&](std::string_view call) {
      // Only the second window's HandleEvent calls on its own thread count; the first window's
      // events and calls from other threads return at once.
      if (call != "ZOVAgentClass.HandleEvent ChooseODBCconnection" ||
          platform::ui::Thread() != display.FindWindow(w)->view.thread) {
        return;
      }
      const platform::ui::EventId e = platform::ui::Event();
      if (e == kDeferredResize) ++deferred;
      // A sized event counts only after at least one deferral and while no modal window is open,
      // that is, after the message box has gone.
      if (e == platform::ui::kEventSized && deferred > 0 &&
          platform::ui::GetSystemProp(Prop::Modal).empty()) {
        sized_after_the_box = true;
      }
    });
    // The user sizes the second window while the first one's message is shown.
    display.SetDialogHook([&] {
      // Doubles the second window's width and height while the first window's message is shown.
      platform::ui::PostInput(w, Sized({at.x, at.y, at.width * 2, at.height * 2}));
      // Waits up to ten seconds for the deferral to be seen, so the width read next is the one
      // taken while the box is still open.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (deferred == 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      width_while_open = user.Control(w, connect).at.width;
    });
    user.Type(asking, "?DSNString", "pex_sqlite");
    // The second window's close at the end says it too.
    for (int i = 0; i < 2; ++i) {
      display.dialogs().ExpectMessage("Couldn't save the connection!|", platform::kButtonOk);
    }
    // Connecting fails because the connection file's place is a directory, which shows the message
    // and runs the hook.
    user.Click(asking, kConnect);
    user.WaitUntilIdle();
    // Both hooks are cleared before the final read, so the last width comes from the program
    // alone.
    display.SetDialogHook({});
    OnCall({});
    width_after = user.Control(w, connect).at.width;
  });
  EXPECT_GE(deferred.load(), 1);
  EXPECT_EQ(width_while_open, 60);
  EXPECT_TRUE(sized_after_the_box);
  // 120 is the declared 60 doubled, applied once the box has closed.
  EXPECT_EQ(width_after, 120);
}

TEST_F(RestyleEventsTest, AWindowClosedAndOpenedAgainOpensAtItsLastPlaceAndSize) {
  struct Case {
    std::string_view name;
    bool maximized;  // "Maximize window automatic": it is maximized when it closes
  };
  const Case cases[] = {{"moved and sized by the user", false}, {"closed maximized", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case saved, so each case starts with no stored position.
    std::filesystem::remove_all(dir() / "ZOVRestyle");
    restyle::testing::WriteRestyleFiles([&](RestyleFileBuilder& b) {
      const int32_t window = b.Set(kConnection, "ControlType 25");
      b.Value(window, restyle::kSaveWindowPosition, "1");
      if (c.maximized) b.Value(window, restyle::kMaximizeAutomatic, "1");
    });
    std::string closed_at;  // restored geometry when it closed
    std::string shown;      // as large as it was shown then
    std::string reopened_at;
    RunProgram([&](ScriptedUser& user) {
      user.PressKey(Frame(user), platform::ui::kF2Key);
      WindowHandle w = user.Window(kConnectionTitle);
      // Only the unmaximized case resizes; the maximized one closes as it opened.
      if (!c.maximized) {
        platform::ui::PostInput(w, Sized({20, 15, 300, 150}));
        user.WaitUntilIdle();
      }
      OnWindow(user, w, kConnection, [&](restyle::ZOVRestyleClass& r) {
        closed_at = Text(r.PROCEDUREWINDOW->RestoredGeometry());
      });
      // Read before the close, so shown and closed_at describe the same moment.
      shown = Shown(user, w, kConnection);
      // Closing saves the position; the next F2 opens the window again in the same run.
      user.CloseBox(w);
      user.PressKey(Frame(user), platform::ui::kF2Key);
      w = user.Window(kConnectionTitle);
      OnWindow(user, w, kConnection, [&](restyle::ZOVRestyleClass& r) {
        reopened_at = Text(r.PROCEDUREWINDOW->RestoredGeometry());
      });
    });
    if (c.maximized) {
      // Maximized, the shown size differs from the restored geometry, so the reopened match below
      // proves the restored one was saved.
      EXPECT_NE(shown, closed_at);
    } else {
      EXPECT_EQ(closed_at, "20 15 300 150");
    }
    // In both cases the reopened window's restored geometry equals the one it closed with.
    EXPECT_EQ(reopened_at, closed_at);
  }
}

TEST_F(RestyleEventsTest, WithTheGlobalSwitchOnAllProceduresShareOneSavedPosition) {
  struct Case {
    std::string_view name;
    uint8_t change_global;
    std::string_view query_at;
  };
  // Switched on, the query window opens where the connection window was saved; switched off, it
  // keeps its own place.
  const Case cases[] = {{"on", 1, "20 15 300 150"}, {"off: its own", 0, "0 0 419 288"}};
  // Stored once, before both cases, so the F3 step finds a connect string.
  StoreConnectString("DSN=pex_sqlite");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir() / "ZOVRestyle");
    restyle::testing::WriteRestyleFiles([](RestyleFileBuilder& b) {
      for (const std::string_view procedure : {kConnection, kQuery}) {
        b.Value(b.Set(procedure, "ControlType 25"), restyle::kSaveWindowPosition, "1");
      }
    });
    std::string query_at;
    RunProgram([&](ScriptedUser& user) {
      const WindowHandle frame = Frame(user);
      // As the style configuration leaves the switch.
      OnWindow(user, frame, "Main", [&](restyle::ZOVRestyleClass&) {
        // The switch is set on the frame's own thread before either window opens, so both saves
        // and reads see it.
        Program().StyleManager.CHANGEGLOBALPROPERTIES = c.change_global;
      });
      user.PressKey(frame, platform::ui::kF2Key);
      const WindowHandle w = user.Window(kConnectionTitle);
      platform::ui::PostInput(w, Sized({20, 15, 300, 150}));
      user.WaitUntilIdle();
      user.CloseBox(w);
      user.PressKey(frame, platform::ui::kF3Key);
      query_at = Shown(user, user.Window(kQueryTitle), kQuery);
    });
    // With the switch on, the query window takes the connection window's 20 15 300 150 though it
    // was never sized itself.
    EXPECT_EQ(query_at, c.query_at);
  }
}

TEST_F(RestyleEventsTest, OnlyTheFramesSizeIsTheOneTheTreeMenuReads) {
  std::vector<std::string> client;
  std::string frame_at;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle frame = Frame(user);
    // Reads the client size the style manager keeps, on the Main procedure's thread.
    const auto client_size = [&] {
      OnWindow(user, frame, "Main", [&](restyle::ZOVRestyleClass&) {
        client.push_back(std::to_string(Program().StyleManager.APPLICATIONCLIENTWIDTH) + " " +
                         std::to_string(Program().StyleManager.APPLICATIONCLIENTHEIGHT));
      });
    };
    // The frame is sized to 500 by 300, which the first read should reflect.
    platform::ui::PostInput(frame, Sized({10, 10, 500, 300}));
    user.WaitUntilIdle();
    client_size();
    user.PressKey(frame, platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    // Sizing a procedure window must leave the stored client size as the frame set it.
    platform::ui::PostInput(w, Sized({5, 5, 450, 260}));
    user.WaitUntilIdle();
    client_size();
  });
  // The frame's height with the room the tree menu adds, both times.
  EXPECT_EQ(client, (std::vector<std::string>{"500 340", "500 340"}));
}

TEST_F(RestyleEventsTest, TheFramesConnectionRefreshGoesOnAndItsSizeIsTakenAgain) {
  std::vector<platform::ui::EventId> frame_events;
  std::string item;
  std::string client;
  std::string frame_size;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle frame = Frame(user);
    OnCall([&](std::string_view call) {
      if (call == "ZOVAgentClass.HandleEvent Main") frame_events.push_back(platform::ui::Event());
    });
    user.PressKey(frame, platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    const FieldId list = user.Field(w, "?DataSourceList");
    const auto rows = user.Rows(w, list);
    ASSERT_NE(rows, nullptr);
    int32_t row = 0;
    // Rows are counted from 1, so index i is row i + 1; the last row starting with "pex_sqlite ("
    // wins, and 0 means none was found.
    for (size_t i = 0; i < rows->rows.size(); ++i) {
      if (rows->rows[i][0].starts_with("pex_sqlite (")) row = static_cast<int32_t>(i + 1);
    }
    ASSERT_GT(row, 0);
    user.SelectRow(w, list, row);
    // Selecting, then double-clicking the row chooses that data source and closes the choice.
    user.DoubleClickRow(w, list, row);
    user.WaitUntilIdle();
    OnCall({});
    // Reads the text of control -3 on the frame, which must now show the chosen connect string.
    item = user.Control(frame, -3).text;
    OnWindow(user, frame, "Main", [&](restyle::ZOVRestyleClass& r) {
      client = std::to_string(Program().StyleManager.APPLICATIONCLIENTWIDTH) + " " +
               std::to_string(Program().StyleManager.APPLICATIONCLIENTHEIGHT);
      frame_size = r.PROCEDUREWINDOW->Get(0, Prop::Width) + " " +
                   std::to_string(std::stoi(r.PROCEDUREWINDOW->Get(0, Prop::Height)) + 40);
    });
  });
  EXPECT_EQ(item, "DSN=pex_sqlite");
  // The frame must see the deferred-resize event and, after it, a sized event; a sized event only
  // before it would not pass.
  const auto refresh = std::find(frame_events.begin(), frame_events.end(), kDeferredResize);
  ASSERT_NE(refresh, frame_events.end());
  EXPECT_NE(std::find(refresh, frame_events.end(), platform::ui::kEventSized), frame_events.end());
  EXPECT_EQ(client, frame_size);
}

TEST_F(RestyleEventsTest, TheHotKeyHidesTheMarkOpensTheConfigurationAndGivesTheFocusBack) {
  restyle::testing::WriteRestyleFiles([](RestyleFileBuilder& b) {
    // Lists the mark property for the window type, then gives the connection window a value for
    // it.
    b.ListProperty(kWindowType, "MARK SELECTED CONTROL", restyle::kMarkSelectedControl);
    // Red, no symbol, the arrow before the control.
    b.Value(b.Set(kConnection, "ControlType 25"), restyle::kMarkSelectedControl,
            "255" + std::string(16, ' ') + std::string(10, ' ') + "1");
  });
  std::string mark_before;
  std::string mark_while_configuring;
  FieldId focus_after = 0;
  FieldId username = 0;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    username = user.Field(w, "?Username");
    const FieldId password = user.Field(w, "?Password");
    // Focusing the username field places the mark beside it, at the position read as mark_before.
    user.Focus(w, username);
    const auto mark_at = [](restyle::ZOVRestyleClass& r) {
      const FieldId mark = r.MARKSELECTEDCONTROLEQUATE;
      return r.PROCEDUREWINDOW->Get(mark, Prop::Xpos) + " " +
             r.PROCEDUREWINDOW->Get(mark, Prop::Ypos);
    };
    OnWindow(user, w, kConnection, [&](restyle::ZOVRestyleClass& r) { mark_before = mark_at(r); });
    OnCall([&](std::string_view call) {
      if (call != "ZOVStylemanagerClass.ConfigureMain") return;
      // Runs inside the configuration call, so the mark is read while the configuration is open.
      restyle::ZOVRestyleClass& r = *TEST_RunningRestyle();
      mark_while_configuring = mark_at(r);
      // The configuration window takes the focus.
      r.PROCEDUREWINDOW->Select(password);
    });
    user.PressKey(w, kHotKey);
    user.WaitUntilIdle();
    OnCall({});
    // Closing the configuration window is what should give the focus back.
    user.Click(user.Window("P16$CONFIGUREWINDOW"), "?CLOSEBUTTON");
    focus_after = FocusedField(user, w, kConnection);
  });
  EXPECT_EQ(mark_before, "95 23");
  // While configuring, the mark sits at -9999 both ways, outside the window.
  EXPECT_EQ(mark_while_configuring, "-9999 -9999");
  // The hot key opens the configuration exactly once.
  EXPECT_EQ(Calls("ZOVStylemanagerClass.ConfigureMain").size(), 1u);
  // The focus goes back to the username field, though the hook moved it to the password field
  // while configuring.
  EXPECT_EQ(focus_after, username);
}

}  // namespace
}  // namespace app::testing
