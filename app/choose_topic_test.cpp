// The topic chooser in the program: F12 on the frame offers the topics of its procedure, the
// user finds one by typing, and the chosen topic plays. Each seeded topic is one step in a
// window of the topic's own name that never opens, so a topic that plays shows its time-out
// message naming it after a second of the virtual clock.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/program.h"
#include "assistant/agent_files.h"
#include "assistant/agent_files_test_support.h"
#include "platform/core/message.h"
#include "platform/files/file.h"
#include "platform/headless/virtual_clock.h"
#include "platform/ui/codes.h"
#include "platform/ui/prop.h"
#include "platform/ui/thread.h"

namespace app::testing {
namespace {

using platform::testing::ScriptedUser;
using platform::ui::FieldId;
using platform::ui::WindowHandle;

constexpr std::string_view kTitle = " Choose a subject...";

class ChooseTopicTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    assistant::testing::StoreAgentSetting("TimeOutMouseEvent", "1");
  }

  // A topic of the frame's procedure: its header and one step in the window `topic`.
  static void StoreTopic(std::string_view topic) {
    assistant::AgentFileRecord r;
    r.PROCEDURENAME = "Main";
    r.ONDERWERP = topic;
    r.POSITIONX = -32768;
    r.POSITIONY = -32768;
    assistant::testing::StoreAgentStep(r);
    r.STEP = 1;
    r.EVENTPROCEDURE = topic;
    r.EVENT = platform::ui::kEventAccepted;
    assistant::testing::StoreAgentStep(r);
  }
  // The message that tells `topic` played.
  void ExpectPlayed(std::string_view topic) {
    display.dialogs().ExpectMessage("Timeout!|Venster" + std::string(topic) + " is niet geopend!",
                                    platform::kButtonOk);
  }
  // The topics that played: the windows their time-out messages name.
  std::vector<std::string> Played() const {
    std::vector<std::string> played;
    for (const std::string& call : Calls("ZOVStylemanagerClass.ShowMessage Timeout!|Venster")) {
      const size_t from = call.find("Venster") + 7;
      played.push_back(call.substr(from, call.find(' ', from) - from));
    }
    return played;
  }
  // The stored value of `setting`; nullopt when there is none.
  static std::optional<std::string> Setting(std::string_view setting) {
    assistant::AgentFiles f;
    if (!f.AGNTSET.Open(platform::files::kReadOnly | platform::files::kDenyNone)) return {};
    f.AGS.SETTING = setting;
    if (!f.AGNTSET.Get(assistant::kAgentSetPrimaryKey)) return {};
    return std::string(f.AGS.VALUE.str());
  }

  // F12 on the frame; the chooser's window, or 0 when none opened.
  WindowHandle PressF12(ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF12Key);
    user.WaitUntilIdle();
    const auto w = display.FindWindow(kTitle);
    return w ? w->view.handle : 0;
  }
  // Runs the program with F12 pressed on the frame, and lets what it started play; the
  // chooser's window, or 0 when none opened.
  WindowHandle RunF12() {
    WindowHandle w = 1;
    RunProgram([&](ScriptedUser& user) {
      platform::headless::VirtualClock clock(user.runtime(), display);
      w = PressF12(user);
      LetPlay(clock);
    });
    return w;
  }
  // Lets a topic that started play to its time-out.
  static void LetPlay(platform::headless::VirtualClock& clock) { clock.Advance(150); }

  // The user moves the chooser, picks Algemeen in the list and takes it with "&OK" or with
  // Enter: the window's place is stored under the procedure's name, and Algemeen plays.
  void ChooseTheSecondTopic(bool enter) {
    StoreTopic("Afdrukken");
    StoreTopic("Algemeen");
    ExpectPlayed("Algemeen");
    std::optional<platform::ui::RectDu> opened;
    bool closed = false;
    RunProgram([&](ScriptedUser& user) {
      platform::headless::VirtualClock clock(user.runtime(), display);
      const WindowHandle w = PressF12(user);
      ASSERT_NE(w, 0);
      opened = display.FindWindow(w)->view.at;
      platform::ui::Input moved;
      moved.kind = platform::ui::Input::Kind::kMoved;
      moved.at = {opened->x + 30, opened->y + 20, opened->width, opened->height};
      platform::ui::PostInput(w, moved);
      user.SelectRow(w, user.Field(w, "?ONDERWERPLIST"), 2);
      if (enter) {
        user.PressKey(w, platform::ui::kEnterKey);
      } else {
        user.Click(w, "?OKBUTTON");
      }
      closed = !display.FindWindow(w).has_value();
      LetPlay(clock);
    });
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(closed);
    EXPECT_EQ(opened->width, 92);
    EXPECT_EQ(opened->height, 110);
    EXPECT_EQ(Setting("~Main.XPos"), std::to_string(opened->x + 30));
    EXPECT_EQ(Setting("~Main.YPos"), std::to_string(opened->y + 20));
    EXPECT_EQ(Played(), std::vector<std::string>{"Algemeen"});
  }

  std::string SelectedRow(ScriptedUser& user, WindowHandle w) {
    const FieldId list = user.Field(w, "?ONDERWERPLIST");
    const int32_t row = user.Control(w, list).selected;
    const auto rows = user.Rows(w, list);
    if (!rows || row < 1 || static_cast<size_t>(row) > rows->rows.size()) return "(none)";
    return rows->rows[row - 1][0];
  }
};

TEST_F(ChooseTopicTest, TypingCompletesTheTopicAndSelectsWhatItAdded) {
  StoreTopic("Algemeen");
  StoreTopic("Afdrukken");
  struct Seen {
    std::string entry;
    std::string selected;
    std::string row;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  std::vector<std::string> rows;
  RunProgram([&](ScriptedUser& user) {
    platform::headless::VirtualClock clock(user.runtime(), display);
    const WindowHandle w = PressF12(user);
    ASSERT_NE(w, 0);
    const FieldId entry = user.Field(w, "?ZOEKONDERWERP");
    for (const auto& row : user.Rows(w, user.Field(w, "?ONDERWERPLIST"))->rows) {
      rows.push_back(row[0]);
    }
    const auto note = [&] {
      seen.push_back(
          {user.ScreenText(w, entry), user.SelectedText(w, entry), SelectedRow(user, w)});
    };
    note();  // the first topic is chosen at the start
    user.KeyIn(w, entry, "a");
    note();
    user.KeyIn(w, entry, "l");
    note();
    user.EditKey(w, entry, platform::ui::kBackspaceKey);
    note();
    user.EditKey(w, entry, platform::ui::kDeleteKey);
    note();
    user.KeyIn(w, entry, "x");  // no topic begins with "Ax"
    note();
    // Up and Down in the search text step through the list, and play nothing.
    user.PressKey(w, platform::ui::kUpKey);
    note();
    user.PressKey(w, platform::ui::kDownKey);
    note();
    user.PressKey(w, platform::ui::kDownKey);
    note();
    user.Click(w, "?CANCELBUTTON");
    LetPlay(clock);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"Afdrukken", "Algemeen"}));
  EXPECT_EQ(seen, (std::vector<Seen>{
                      {"", "", "Afdrukken"},
                      {"Afdrukken", "fdrukken", "Afdrukken"},
                      {"Algemeen", "gemeen", "Algemeen"},
                      // Back one place: the "l" is completed again.
                      {"Algemeen", "lgemeen", "Algemeen"},
                      // Delete takes the completion away and completes nothing.
                      {"A", "", "Algemeen"},
                      {"Ax", "", "Algemeen"},
                      {"Ax", "", "Afdrukken"},
                      {"Ax", "", "Algemeen"},
                      {"Ax", "", "Algemeen"},
                  }));
  EXPECT_EQ(Played(), std::vector<std::string>{});
}

TEST_F(ChooseTopicTest, OkStoresThePositionUnderTheProcedureAndPlaysTheTopic) {
  ChooseTheSecondTopic(/*enter=*/false);
}

TEST_F(ChooseTopicTest, EnterPressesOk) { ChooseTheSecondTopic(/*enter=*/true); }

TEST_F(ChooseTopicTest, TheWindowOpensWhereItWasLastChosenFor) {
  StoreTopic("Afdrukken");
  StoreTopic("Algemeen");
  assistant::testing::StoreAgentSetting("~Main.XPos", "37");
  assistant::testing::StoreAgentSetting("~Main.YPos", "41");
  std::optional<platform::ui::RectDu> at;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = PressF12(user);
    ASSERT_NE(w, 0);
    at = display.FindWindow(w)->view.at;
    user.Click(w, "?CANCELBUTTON");
  });
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(at->x, 37);
  EXPECT_EQ(at->y, 41);
}

TEST_F(ChooseTopicTest, CancelEscapeAndTheCloseBoxStoreNothingAndPlayNothing) {
  StoreTopic("Afdrukken");
  StoreTopic("Algemeen");
  enum class Close { kCancel, kEscape, kCloseBox };
  for (const Close close : {Close::kCancel, Close::kEscape, Close::kCloseBox}) {
    SCOPED_TRACE(static_cast<int>(close));
    bool closed = false;
    RunProgram([&](ScriptedUser& user) {
      platform::headless::VirtualClock clock(user.runtime(), display);
      const WindowHandle w = PressF12(user);
      ASSERT_NE(w, 0);
      user.SelectRow(w, user.Field(w, "?ONDERWERPLIST"), 2);
      switch (close) {
        case Close::kCancel:
          user.Click(w, "?CANCELBUTTON");
          break;
        case Close::kEscape:
          user.PressKey(w, platform::ui::kEscKey);
          break;
        case Close::kCloseBox:
          user.CloseBox(w);
          break;
      }
      closed = !display.FindWindow(w).has_value();
      LetPlay(clock);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(Setting("~Main.XPos"), std::nullopt);
    EXPECT_EQ(Setting("~Main.YPos"), std::nullopt);
    EXPECT_EQ(Played(), std::vector<std::string>{});
  }
}

TEST_F(ChooseTopicTest, DownInTheListMovesItsSelectionAndPlaysNothing) {
  StoreTopic("Afdrukken");
  StoreTopic("Algemeen");
  bool open = false;
  RunProgram([&](ScriptedUser& user) {
    platform::headless::VirtualClock clock(user.runtime(), display);
    const WindowHandle w = PressF12(user);
    ASSERT_NE(w, 0);
    user.SelectRow(w, user.Field(w, "?ONDERWERPLIST"), 1);
    user.PressKey(w, platform::ui::kDownKey);
    LetPlay(clock);
    open = display.FindWindow(w).has_value();
    user.Click(w, "?CANCELBUTTON");
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Played(), std::vector<std::string>{});
}

TEST_F(ChooseTopicTest, OneTopicPlaysAtOnceWithoutAWindow) {
  StoreTopic("Afdrukken");
  ExpectPlayed("Afdrukken");
  EXPECT_EQ(RunF12(), 0);
  EXPECT_EQ(Played(), std::vector<std::string>{"Afdrukken"});
}

TEST_F(ChooseTopicTest, WithoutATopicF12ShowsNothing) {
  // A topic of another procedure only.
  assistant::AgentFileRecord other;
  other.PROCEDURENAME = "ChooseODBCconnection";
  other.ONDERWERP = "Verbinden";
  assistant::testing::StoreAgentStep(other);
  EXPECT_EQ(RunF12(), 0);
  EXPECT_EQ(Played(), std::vector<std::string>{});
}

TEST_F(ChooseTopicTest, TestModePlaysTheCurrentTopicAmongSeveralWithoutAWindow) {
  StoreTopic("Afdrukken");
  StoreTopic("Algemeen");
  StoreTopic("Zoeken");
  ExpectPlayed("Algemeen");
  bool window = true;
  RunProgram([&](ScriptedUser& user) {
    platform::headless::VirtualClock clock(user.runtime(), display);
    bool asked = false;
    OnCall([&](std::string_view call) {
      if (call != "ZOVAgentClass.HandleEvent Main" || asked) return;
      asked = true;
      assistant::ZOVAgentClass& agent = Program().Agent;
      agent.PROCEDURENAME = "Main";
      agent.ONDERWERP = "Algemeen";
      agent.ChooseSubject(/*test_mode=*/1);
    });
    platform::ui::PostToWindow(Frame(user), platform::ui::kEventUser);
    user.WaitUntilIdle();
    OnCall({});
    window = display.FindWindow(kTitle).has_value();
    LetPlay(clock);
  });
  EXPECT_FALSE(window);
  EXPECT_EQ(Played(), std::vector<std::string>{"Algemeen"});
}

// Far more topics than a byte counts: the search walks every row.
TEST_F(ChooseTopicTest, ThreeHundredTopicsAreSearchedToTheLastAndATextMatchingNoneLeavesThem) {
  for (int i = 1; i <= 300; ++i) {
    std::string number = std::to_string(i);
    number.insert(0, 3 - number.size(), '0');
    StoreTopic("Onderwerp " + number);
  }
  struct Case {
    std::string_view typed;
    std::string_view entry;
    std::string_view row;
  };
  constexpr Case kCases[] = {
      {"onderwerp 3", "Onderwerp 300", "Onderwerp 300"},
      {"onderwerp 29", "Onderwerp 290", "Onderwerp 290"},
      {"onderwerp 2991", "Onderwerp 2991", "Onderwerp 299"},  // matches none
      {"zz", "zz", "Onderwerp 001"},
  };
  std::vector<std::string> entries;
  std::vector<std::string> rows;
  size_t count = 0;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = PressF12(user);
    ASSERT_NE(w, 0);
    const FieldId entry = user.Field(w, "?ZOEKONDERWERP");
    count = user.Rows(w, user.Field(w, "?ONDERWERPLIST"))->rows.size();
    for (const Case& c : kCases) {
      if (c.typed == "zz") user.SelectRow(w, user.Field(w, "?ONDERWERPLIST"), 1);
      user.Type(w, entry, "");
      user.KeyIn(w, entry, c.typed);
      entries.push_back(user.ScreenText(w, entry));
      rows.push_back(SelectedRow(user, w));
    }
    user.Click(w, "?CANCELBUTTON");
  });
  EXPECT_EQ(count, 300u);
  std::vector<std::string> want_entries;
  std::vector<std::string> want_rows;
  for (const Case& c : kCases) {
    want_entries.emplace_back(c.entry);
    want_rows.emplace_back(c.row);
  }
  EXPECT_EQ(entries, want_entries);
  EXPECT_EQ(rows, want_rows);
}

}  // namespace
}  // namespace app::testing
