/*
 * Implements the whole-program test fixture. SetUp makes a fresh temporary directory the current
 * one, points the program path into it, registers the windows and installs one call observer; for
 * each traced call, that observer runs the test's hook, records the call and answers from the
 * answer map. RunProgram and RunOnThread1 start the program, wait for idle, run the script, then
 * close every window. OnWindow, FocusedField and MessageFocus each install a temporary hook, post
 * an event, wait until idle and remove the hook. TearDown clears the observer and restores the
 * working directory.
 */
#include "app/app_test_support.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "app/pexolind_main.h"
#include "app/procedure_frame.h"
#include "app/program.h"
#include "app/test_windows.h"
#include "catalog/globals.h"
#include "platform/core/call_trace.h"
#include "platform/core/paths.h"
#include "platform/testing/odbc_sources.h"
#include "platform/ui/desktop_settings.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"
#include "stylemanager/stylemanager_class.h"

namespace app::testing {

void ProgramTest::SetUp() {
  // The hermetic data sources must be in place before the process's first ODBC call.
  platform::testing::OdbcSources::Get();
  // mkdtemp rewrites the trailing XXXXXX in place, so tmpl must be a writable buffer and
  // afterwards holds the created directory's path.
  std::string tmpl = (std::filesystem::temp_directory_path() / "pex-app.XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  previous_dir_ = std::filesystem::current_path();
  // The program's relative files (INI, restyle files) now land in dir_; TearDown restores
  // previous_dir_ before removing it.
  std::filesystem::current_path(dir_);
  RegisterWindows();
  // The program's files live in the test's directory; its data (icons, pages) stays the one
  // the program ships, so the windows look as they do for the user.
  platform::TEST_SetDataDirectory(platform::DataDirectory());
  platform::TEST_SetProgramPath((dir_ / "pexolind").string());
  platform::ui::TEST_SetDragFullWindows(0);
  // Windows fade by their outline, which waits for no timer the test would have to fire.
  display.TEST_SetShowsOpacity(false);
  catalog::Glo.ConnectString = "";
  catalog::QueryObject.reset();
  platform::TEST_SetCallObserver([this](std::string_view call) {
    // The hook is copied under the lock and called outside it, because a hook that calls OnCall,
    // Answer or Calls would otherwise deadlock on the non-recursive mutex_.
    std::function<void(std::string_view)> hook;
    {
      std::lock_guard lock(mutex_);
      hook = hook_;
    }
    if (hook) hook(call);
    // Init keeps the setting it finds once its own questions are done.
    if (!styled_messages && call.starts_with("ZOVStylemanagerClass.Init ")) {
      Program().StyleManager.USECLARIONMESSAGEBOX = 1;
    }
    std::lock_guard lock(mutex_);
    calls_.emplace_back(call);
    // Answers are looked up, not consumed, so every later call of that name gets the same value;
    // unknown calls answer 0.
    const auto it = answers_.find(call);
    return it == answers_.end() ? 0 : it->second;
  });
}

void ProgramTest::RegisterWindows() { RegisterStandInWindows(); }

void ProgramTest::TearDown() {
  // Cleared first, since the observer captures this fixture and calls may still arrive from the
  // program's threads.
  platform::TEST_SetCallObserver({});
  platform::ui::TEST_SetDragFullWindows(0);
  platform::TEST_SetProgramPath("");
  platform::TEST_SetDataDirectory("");
  catalog::QueryObject.reset();
  catalog::ODBCFILE.Close();
  catalog::Glo.ConnectString = "";
  std::filesystem::current_path(previous_dir_);
  // The error_code overload keeps a failed removal from throwing out of TearDown.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

int ProgramTest::RunProgram(const std::function<void(platform::testing::ScriptedUser&)>& script) {
  return app::RunProgram(display, [&](platform::ui::Runtime& runtime) {
    platform::testing::ScriptedUser user(runtime, display);
    user.WaitUntilIdle();
    // The splash window must exist before it can be dismissed, hence the wait for idle just
    // before.
    DismissSplash(user);
    script(user);
    CloseEverything(user);
  });
}

void ProgramTest::DismissSplash(platform::testing::ScriptedUser& user) {
  // The splash window holds until its timer runs out, which the headless display never lets
  // happen by itself.
  for (const platform::headless::MirrorWindow& w : display.Windows()) {
    if (w.view.module == "zovsplash") user.FireTimer(w.view.handle);
  }
  user.WaitUntilIdle();
}

void ProgramTest::RunOnThread1(
    const std::function<void()>& procedure,
    const std::function<void(platform::testing::ScriptedUser&)>& script) {
  platform::ui::Runtime runtime(display);
  MainModule module;
  runtime.StartMain(procedure);
  platform::testing::ScriptedUser user(runtime, display);
  user.WaitUntilIdle();
  script(user);
  CloseEverything(user);
  // Join returns only after CloseEverything has let thread 1's procedure end.
  runtime.Join();
}

void ProgramTest::CloseEverything(platform::testing::ScriptedUser& user) {
  // A frame closes its children first, so frames go first.
  for (int round = 0; round < 3 && !display.Windows().empty(); ++round) {
    for (const platform::headless::MirrorWindow& w : display.Windows()) {
      if (round == 0 && w.view.kind != platform::ui::WindowKind::kFrame) continue;
      platform::ui::Input close;
      close.kind = platform::ui::Input::Kind::kCloseBox;
      platform::ui::PostInput(w.view.handle, close);
    }
    user.WaitUntilIdle();
  }
}

platform::ui::WindowHandle ProgramTest::Frame(platform::testing::ScriptedUser& user) {
  return user.Window("P1$APPFRAME");
}

void ProgramTest::ForgetRestyleFiles() {
  // Missing files are no error: remove answers false and remove_all answers 0 for a path that does
  // not exist.
  std::filesystem::remove_all(dir_ / "ZOVRestyle");
  for (const char* name : {"ZOVConditionalSet", "ZOVConditional", "ZOVProperties"}) {
    std::filesystem::remove(dir_ / name);
  }
}

std::vector<std::string> ProgramTest::Calls(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const std::string& c : calls_) {
    // An empty prefix matches every call, since every string starts with an empty one.
    if (c.starts_with(prefix)) out.push_back(c);
  }
  return out;
}

void ProgramTest::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void ProgramTest::Answer(std::string call, int32_t answer) {
  std::lock_guard lock(mutex_);
  answers_[std::move(call)] = answer;
}

void ProgramTest::OnCall(std::function<void(std::string_view)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

void ProgramTest::OnWindow(platform::testing::ScriptedUser& user, platform::ui::WindowHandle w,
                           std::string_view procedure,
                           const std::function<void(restyle::ZOVRestyleClass&)>& act) {
  // A distinct event id, so only the event posted here triggers act and none of the window's own
  // events do.
  constexpr platform::ui::EventId kOnWindow = platform::ui::kEventUser + 0x7A;
  // The hook may still run once it is removed: it owns what it uses.
  auto done = std::make_shared<std::atomic<bool>>(false);
  const std::string hook = "ZOVAgentClass.HandleEvent " + std::string(procedure);
  OnCall([done, act, hook](std::string_view call) {
    // The exchange makes act run at most once, even if the matching call is traced again before
    // the hook is removed.
    if (call == hook && platform::ui::Event() == kOnWindow && !done->exchange(true)) {
      act(*TEST_RunningRestyle());
    }
  });
  platform::ui::PostToWindow(w, kOnWindow);
  user.WaitUntilIdle();
  OnCall({});
  // Still false if the window's handler never saw kOnWindow under the given procedure name before
  // idle.
  EXPECT_TRUE(*done);
}

platform::ui::FieldId ProgramTest::FocusedField(platform::testing::ScriptedUser& user,
                                                platform::ui::WindowHandle w,
                                                std::string_view procedure) {
  // -100 is what the caller gets if no matching call is traced before idle.
  platform::ui::FieldId focus = -100;
  const std::string hook = "ZOVAgentClass.HandleEvent " + std::string(procedure);
  OnCall([&](std::string_view call) {
    // Every HandleEvent of that procedure before idle overwrites focus, so the last one wins.
    if (call == hook) focus = platform::ui::Focus();
  });
  platform::ui::PostToWindow(w, platform::ui::kEventUser);
  user.WaitUntilIdle();
  OnCall({});
  return focus;
}

platform::ui::FieldId ProgramTest::MessageFocus(platform::testing::ScriptedUser& user,
                                                platform::ui::WindowHandle message) {
  // The message window hands every event to its restyle object first.
  constexpr platform::ui::EventId kProbe = platform::ui::kEventUser + 0x7B;
  auto focus = std::make_shared<std::atomic<platform::ui::FieldId>>(-100);
  OnCall([focus](std::string_view call) {
    // Checking the event id keeps other events the message window handles from overwriting the
    // probe's result.
    if (call == "ZOVRestyleClass.HandleEvent" && platform::ui::Event() == kProbe) {
      *focus = platform::ui::Focus();
    }
  });
  platform::ui::PostToWindow(message, kProbe);
  user.WaitUntilIdle();
  OnCall({});
  return *focus;
}

std::string ProgramTest::ReadFile(const std::filesystem::path& path) const {
  // A file that cannot be opened gives no characters, so the result is an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace app::testing
