// Configure-directly mode on a window of the test's own: the mode ends with its restyle
// object, a window without registered rows offers only the popup's end, and a mode whose
// thread cannot be started gives the window back.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/call_trace.h"
#include "platform/testing/window_test.h"
#include "platform/ui/codes.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/attached_window_test_support.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_files.h"
#include "restyle/restyle_test_support.h"
#include "stylemanager/stylemanager_class.h"

namespace restyle {
namespace {

namespace ui = platform::ui;
using ui::FieldId;
using ui::WindowHandle;

constexpr ui::ControlDecl kControls[] = {
    ui::Entry("?Name", {10, 10, 60, 12}),
    ui::Button("?Ok", "&OK", {10, 30, 40, 14}).Std(ui::StdAction::kClose),
};
constexpr ui::WindowStructure kWindow{"test$direct", "P1$WINDOW",      ui::WindowKind::kPlain,
                                      "Restyled",    {0, 0, 200, 120}, kControls};
constexpr FieldId kOk = kWindow.Equate("?Ok");
// Runs the test's step on the window's thread.
constexpr ui::EventId kStep = ui::kEventUser + 0x71;
// Ends the window's loop; its restyle object goes, the window stays open a moment longer.
constexpr ui::EventId kEndLoop = ui::kEventUser + 0x70;

class ConfigureDirectlyTest : public platform::testing::WindowTest {
 protected:
  void SetUp() override {
    testing::BindToFiles(manager, files, user_name);
    platform::TEST_SetCallObserver([this](std::string_view call) {
      if (call.starts_with("ZOVStylemanagerClass.Configure") ||
          call.starts_with("ZOVRestyleClass.ConfigureDirectlyWindow")) {
        log.Add(std::string(call));
      }
      return 0;
    });
  }
  void TearDown() override {
    platform::testing::WindowTest::TearDown();
    platform::TEST_SetCallObserver({});
  }

  // On thread 1: the style manager, the window attached to a restyle object (its controls
  // registered unless `register_controls` is false), and the window's loop, each event
  // through HandleEvent first. `step` runs on kStep; on kEndLoop the object goes while the
  // window is still open, and `after` looks at the window then.
  void Run(bool register_controls, const std::function<void(ZOVRestyleClass&)>& step,
           const std::function<void(ui::Window&)>& after = {}) {
    runtime.StartMain([this, register_controls, step, after] {
      manager.Init(0x653);
      {
        ui::Window window(kWindow);
        window.Open();
        {
          ZOVRestyleClass restyle;
          if (register_controls) {
            testing::AttachAsProcedure(restyle, manager, "Direct", window);
          } else {
            ASSERT_EQ(restyle.Init(manager, "Direct"), 0);
            restyle.SetWindow(window, 1);
          }
          while (window.Accept()) {
            if (ui::Event() == kEndLoop) break;
            if (ui::Event() == kStep) {
              step(restyle);
              continue;
            }
            if (restyle.HandleEvent() != 0) window.Cycle();
          }
        }
        if (after) after(window);
      }
      manager.Shutdown();
    });
    window_ = user.Window("Restyled");
    ui::PostToWindow(window_, kStep);
    user.WaitUntilIdle();
  }

  WindowHandle ModeWindow() const {
    const auto m = display.FindWindow("P39$CONFIGUREDIRECTLYWINDOW");
    return m ? m->view.handle : 0;
  }

  WindowHandle window_ = 0;
  testing::InTempDirForTest temp;
  RestyleFiles files;
  platform::FixedString<255> user_name = "DEFAULT";
  stylemanager::ZOVStylemanagerClass manager;
};

TEST_F(ConfigureDirectlyTest, TheModeEndsWithItsObjectEvenWhileItsPopupIsOpen) {
  std::string title_after;
  std::string ok_std_after;
  Run(
      /*register_controls=*/true, [](ZOVRestyleClass& r) { r.StartConfigureDirectly(); },
      [&](ui::Window& window) {
        title_after = window.Get(0, ui::Prop::Text);
        ok_std_after = window.Get(kOk, ui::Prop::Std);
      });
  ASSERT_NE(ModeWindow(), 0);
  user.MoveMouse(window_, 20, 35);  // over ?Ok
  user.FireTimer(window_);
  user.FireTimer(ModeWindow());
  user.WaitUntilIdle();
  // While the popup waits for the user, the window's loop ends and the object goes; then
  // the user chooses ?Ok.
  std::atomic<bool> ended = false;
  display.SetDialogHook([&] {
    ui::PostToWindow(window_, kEndLoop);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ended && std::chrono::steady_clock::now() < give_up) {
      ended = display.FindWindow(window_)->view.title == "Restyled";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  display.ExpectPopup("Ok (OK)|", 1);
  user.Click(window_, kOk);
  user.WaitUntilIdle();
  display.SetDialogHook({});
  EXPECT_TRUE(ended);
  EXPECT_EQ(ModeWindow(), 0);
  // Neither the editor nor the main configuration window opened for an object that is gone.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"ZOVRestyleClass.ConfigureDirectlyWindow"}));
  EXPECT_EQ(title_after, "Restyled");
  EXPECT_EQ(ok_std_after, std::to_string(static_cast<int>(ui::StdAction::kClose)));
}

TEST_F(ConfigureDirectlyTest, AWindowWithoutRegisteredRowsOffersOnlyTheEndOfThePopup) {
  Run(/*register_controls=*/false, [](ZOVRestyleClass& r) { r.StartConfigureDirectly(); });
  user.MoveMouse(window_, 20, 35);
  user.FireTimer(window_);
  user.FireTimer(ModeWindow());
  display.ExpectPopup("", 1);  // "Select an other control"
  user.Click(window_, kOk);
  user.WaitUntilIdle();
  EXPECT_EQ(display.popups(), (std::vector<std::string>{"|-|Select an other control|Close"}));
  EXPECT_EQ(display.FindWindow(window_)->controls.size(), std::size(kControls));
  EXPECT_NE(ModeWindow(), 0);
  ui::PostToWindow(window_, kEndLoop);
}

TEST_F(ConfigureDirectlyTest, AModeWithoutAThreadGivesTheWindowBackAtOnce) {
  std::string title;
  std::string ok_std;
  ui::ThreadId thread = 99;
  Run(/*register_controls=*/true, [&](ZOVRestyleClass& r) {
    ui::TEST_RefuseStarts(1);
    r.StartConfigureDirectly();
    title = r.PROCEDUREWINDOW->Get(0, ui::Prop::Text);
    ok_std = r.PROCEDUREWINDOW->Get(kOk, ui::Prop::Std);
    thread = r.CONFIGUREDIRECTLYONWINDOW.THREAD;
  });
  EXPECT_EQ(title, "Restyled");
  EXPECT_EQ(ok_std, std::to_string(static_cast<int>(ui::StdAction::kClose)));
  EXPECT_EQ(thread, 0);
  EXPECT_EQ(ModeWindow(), 0);
  ui::PostToWindow(window_, kEndLoop);
}

}  // namespace
}  // namespace restyle
