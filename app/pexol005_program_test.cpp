// The query window in the whole program on the headless display: opened with F3 after a
// connection was chosen, on a thread of its own, twice at once; the frame closing while the
// query builder runs nested in one of them; and a restyle of every window leaving what the
// query window shows, and the question it asks, as they were.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/procedures.h"
#include "app/query_window_test_support.h"
#include "platform/testing/odbc_sources.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "platform/ui/statements.h"

namespace app {
namespace {

using platform::testing::OdbcBackend;
using platform::testing::OdbcSources;
using platform::testing::ScriptedUser;
using platform::ui::WindowHandle;

constexpr platform::ui::KeyCode kHotKey = 0x653;  // Ctrl+Alt+S

class QueryWindowProgramTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MakePeopleTable(OdbcBackend::kSqlite));
  }

  void RegisterWindows() override { app::RegisterProcedures(); }

  static void Connect(ScriptedUser& user, WindowHandle frame) {
    user.PressKey(frame, platform::ui::kF2Key);
    const WindowHandle connection = user.Window("Choose an ODB Cconnection");
    user.Type(connection, "?Glo:ConnectString",
              OdbcSources::Get().ConnectString(OdbcBackend::kSqlite));
    user.Click(connection, "?ConnectButton");
  }

  // Connects, opens the query window with F3 and runs a query there; answers the window.
  static WindowHandle QueryPeople(ScriptedUser& user, WindowHandle frame) {
    Connect(user, frame);
    user.PressKey(frame, platform::ui::kF3Key);
    const WindowHandle w = user.Window("Browse an ODBC connection");
    user.Type(w, "?Glo:Query", "SELECT name, city FROM people");
    user.Click(w, "?ExecuteQueryButton");
    return w;
  }

  // The style configuration opened by its hot key in window `w` and closed: every open
  // window is restyled.
  static void RestyleAll(ScriptedUser& user, WindowHandle w) {
    user.PressKey(w, kHotKey);
    user.Click(user.Window("P16$CONFIGUREWINDOW"), "?CLOSEBUTTON");
  }

  // What window `w` shows: its title and place, each control's text, screen text, chosen
  // row or tab, state and place, and each list's headers and rows.
  std::vector<std::string> Shown(WindowHandle w) {
    std::vector<std::string> shown;
    const auto m = display.FindWindow(w);
    if (!m) return shown;
    const auto at = [](const platform::ui::RectDu& r) {
      return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
             std::to_string(r.height);
    };
    shown.push_back(m->view.title + " " + at(m->view.at) + (m->view.hidden ? " hidden" : ""));
    for (const auto& [field, c] : m->controls) {
      std::string line = c.equate + " '" + c.text + "' '" + c.screen_text + "' " +
                         std::to_string(c.selected) + (c.visible ? "" : " hidden") +
                         (c.enabled ? "" : " disabled") + " " + at(c.at);
      for (const platform::ui::ListColumn& column : c.columns) line += " [" + column.header + "]";
      if (const auto rows = m->lists.find(field); rows != m->lists.end() && rows->second) {
        for (const auto& row : rows->second->rows) {
          line += " |";
          for (const std::string& cell : row) line += " " + cell;
        }
      }
      shown.push_back(line);
    }
    return shown;
  }
};

TEST_F(QueryWindowProgramTest, TwoQueryWindowsRunAndTheFrameClosesThemWithTheBuilderOpen) {
  std::vector<std::string> handles;
  const int exit_code = RunProgram([&](ScriptedUser& user) {
    const WindowHandle frame = Frame(user);
    Connect(user, frame);
    user.PressKey(frame, platform::ui::kF3Key);
    const WindowHandle first = user.Window("Browse an ODBC connection");
    user.PressKey(frame, platform::ui::kF3Key);
    const WindowHandle second = user.Window("Browse an ODBC connection");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, first);
    EXPECT_NE(display.FindWindow(first)->view.thread, display.FindWindow(second)->view.thread);

    user.Type(first, "?Glo:Query", "SELECT name, city FROM people");
    user.Click(first, "?ExecuteQueryButton");
    const auto rows = user.Rows(first, user.Field(first, "?List"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rows.size(), 1u);
    EXPECT_EQ(rows->rows[0][1], "Amsterdam");

    user.Click(second, "?QueryBuilderButton");
    const WindowHandle builder = user.Window("Query builder");
    ASSERT_NE(builder, 0);
    EXPECT_EQ(display.FindWindow(builder)->view.thread, display.FindWindow(second)->view.thread);
    // Closing the frame closes every child, the nested builder and its query window too.
    user.CloseBox(frame);
    user.WaitUntilIdle();
    EXPECT_FALSE(display.FindWindow(builder));
    EXPECT_FALSE(display.FindWindow(second));
    EXPECT_FALSE(display.FindWindow(first));
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(display.Windows().empty());
}

TEST_F(QueryWindowProgramTest, ARestyleOfEveryWindowKeepsWhatTheProgramAndTheUserSetInIt) {
  ASSERT_TRUE(OdbcSources::Get().RunSql(OdbcBackend::kSqlite,
                                        {"INSERT INTO people VALUES ('y', 5, 'Utrecht')",
                                         "INSERT INTO people VALUES ('z', 6, 'Delft')"}));
  std::vector<std::string> before;
  std::vector<std::string> after;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = QueryPeople(user, Frame(user));
    // The result's count, headers and tab are the program's; the chosen row the user's.
    ASSERT_EQ(user.Control(w, user.Field(w, "?RecordCountString")).text, "3");
    user.SelectRow(w, user.Field(w, "?List"), 2);
    before = Shown(w);
    RestyleAll(user, w);
    after = Shown(w);
  });
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(after, before);
}

TEST_F(QueryWindowProgramTest,
       ItsQuestionKeepsItsPlaceButtonsAndDefaultThroughARestyleFromTheFrame) {
  // The export's question waits on the query window's thread while the user restyles every
  // window from the frame: the question stays as it was asked and Yes, its default, answers.
  styled_messages = true;
  std::vector<std::string> asked;
  std::vector<std::string> after;
  platform::ui::FieldId focus = -1;
  platform::ui::FieldId yes = 0;
  const std::filesystem::path file = dir() / "Result.csv";
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle frame = Frame(user);
    const WindowHandle w = QueryPeople(user, frame);
    user.Click(w, "?ExportResultsButton");
    std::filesystem::resize_file(file, 0);
    user.Click(w, "?ExportResultsButton");
    const WindowHandle question = user.Window("P44$MSGWIN");
    ASSERT_NE(question, 0);
    asked = Shown(question);
    const auto shown = display.FindWindow(question);
    ASSERT_TRUE(shown);
    for (const auto& [field, c] : shown->controls) {
      if (c.type == platform::ui::ControlType::kButton && yes == 0) yes = field;
    }
    RestyleAll(user, frame);
    after = Shown(question);
    focus = MessageFocus(user, question);
    user.Click(question, yes);
  });
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(after, asked);
  EXPECT_NE(yes, 0);
  EXPECT_EQ(focus, yes);
  // Yes overwrote the emptied file.
  EXPECT_GT(std::filesystem::file_size(file), 0u);
}

}  // namespace
}  // namespace app
