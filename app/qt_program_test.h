// For the program's tests on the Qt display: one application for each suite, gone before the
// statics of Qt it uses, and a way to run the GUI with the program's threads until what a
// test waits for has happened.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/pexolind_main.h"
#include "app/program.h"
#include "app/test_windows.h"
#include "catalog/globals.h"
#include "platform/core/paths.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/settle.h"
#include "platform/qt/window_mirror.h"
#include "platform/testing/odbc_sources.h"
#include "platform/testing/qt_user.h"
#include "platform/ui/thread.h"

namespace app::testing {

class QtProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "app_qt_test";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  static void TearDownTestSuite() { application_.reset(); }

  // Runs the GUI and the program's threads until `done` holds; false when it never does. How
  // many rounds that takes depends on the machine's load, so it goes on for up to a minute of
  // rounds instead of a fixed count. The GUI keeps running while the threads settle, since
  // one of them may be waiting for it.
  static bool PumpUntil(platform::ui::Runtime& runtime, const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < give_up) {
      platform::qt::Settle(runtime, 1);
      if (done()) return true;
    }
    return false;
  }

 private:
  static inline std::unique_ptr<QApplication> application_;
};

// The texts of column `column` (from 0) of `list` that do not show whole at the list's font:
// the text, after the column's place and `indent_px`, passes the list's visible width.
inline std::vector<std::string> RowsCut(const QTableView& list, int column, int indent_px) {
  std::vector<std::string> cut;
  const QFontMetrics fm(list.font());
  const int left = list.columnViewportPosition(column) + indent_px;
  for (int row = 0; row < list.model()->rowCount(); ++row) {
    const QString text = list.model()->index(row, column).data().toString().trimmed();
    if (left + fm.horizontalAdvance(text) > list.viewport()->width()) {
      cut.push_back(text.toStdString());
    }
  }
  return cut;
}

// Whether `button` shows its caption whole at its font: as wide as the caption and the room
// the style gives a caption beside it, measured on a long one.
inline bool CaptionWhole(const QAbstractButton& button) {
  QPushButton probe;
  probe.setFont(button.font());
  const QString long_text = QStringLiteral("MMMMMMMMMMMMMMMMMMMM");
  probe.setText(long_text);
  const QFontMetrics fm(button.font());
  const int face = probe.sizeHint().width() - fm.horizontalAdvance(long_text);
  const QString text = button.text().remove(QLatin1Char('&'));
  return fm.horizontalAdvance(text) + face <= button.width();
}

// The program's tests on Qt that run it in a directory of their own: its files are made
// there, and the program's path names it. `share` sets the program's data directory (the
// program's own pictures) when given.
struct ProgramOnQt;

class QtProgramInDirectoryTest : public QtProgramTest {
 protected:
  void SetUp() override {
    platform::testing::OdbcSources::Get();
    std::string pattern = (std::filesystem::temp_directory_path() / "pex-qt.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    platform::TEST_SetProgramPath((dir_ / "pexolind").string());
    catalog::Glo.ConnectString = "";
  }
  void TearDown() override {
    platform::TEST_SetProgramPath("");
    platform::TEST_SetDataDirectory("");
    catalog::Glo.ConnectString = "";
    std::filesystem::current_path(previous_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The main configuration window's Close, then the program's end.
  static void CloseConfigurationAndProgram(ProgramOnQt& program);

  std::filesystem::path dir_;
  std::filesystem::path previous_dir_;
};

// The whole program started on a Qt display, with a user to drive it. The runtime joins the
// program's threads before the display goes.
struct ProgramOnQt {
  ProgramOnQt() {
    display.SetProgramEndedHandler([] {});
    RegisterStandInWindows();
    runtime.StartMain(MainProgram);
  }

  // Opens the connection window by the frame's menu item, as the user does; null when it does
  // not open.
  platform::qt::WindowMirror* OpenConnectionWindow() {
    platform::qt::WindowMirror* frame = user.Frame();
    if (frame == nullptr) return nullptr;
    user.ChooseMenu(*frame, "?PEXOLINDCHOOSEODBCCONNECTION");
    return user.Window("Choose an ODB Cconnection");
  }

  platform::qt::QtBackend display;
  platform::ui::Runtime runtime{display};
  MainModule module;
  platform::testing::QtUser user{runtime, display};
};

inline void QtProgramInDirectoryTest::CloseConfigurationAndProgram(ProgramOnQt& program) {
  platform::testing::QtUser& user = program.user;
  platform::qt::WindowMirror* configuration = user.Window("P16$CONFIGUREWINDOW");
  ASSERT_NE(configuration, nullptr);
  user.Click(*configuration, "?CLOSEBUTTON");
  EXPECT_TRUE(
      PumpUntil(program.runtime, [&] { return user.Window("P16$CONFIGUREWINDOW") == nullptr; }));
  user.CloseProgram();
  program.runtime.Join();
}

}  // namespace app::testing
