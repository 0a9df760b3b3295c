// Windows driven through the scripted user: events and their order, bound variables,
// redisplay, lists, properties, controls created at run time.
#include "platform/ui/window.h"

#include <atomic>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/core/queue.h"
#include "platform/core/record.h"
#include "platform/testing/window_test.h"
#include "platform/ui/desktop.h"
#include "platform/ui/list_control.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"

namespace platform::ui {
namespace {

using headless::MirrorWindow;
using testing::Log;
using testing::WindowTest;

// Field numbers follow the order of declaration from 1, so ?Name is 2, ?Other 3, ?Flag 4,
// ?OkButton 5, ?CloseButton 6 and ?Rows 7, which is how expected lines such as "2@2" and "1@5"
// read. The list alerts the double click and the left button's release, so row clicks also log
// AlertKey lines with key=5 or key=129.
constexpr ControlDecl kControls[] = {
    Prompt("?Name:Prompt", "Name:", {4, 4, 40, 10}),
    Entry("?Name", {50, 4, 100, 10}).Picture("@s20").Imm(),
    Entry("?Other", {50, 16, 100, 10}),
    Check("?Flag", "Flag", {4, 28, 60, 10}),
    Button("?OkButton", "&OK", {4, 44, 40, 14}),
    Button("?CloseButton", "&Close", {50, 44, 40, 14}).Std(StdAction::kClose),
    List("?Rows", {4, 62, 180, 50})
        .Format("80L(2)|M~Name~@s20@40R(2)~Count~@n5@")
        .Alrt(kMouseLeft2)
        .Alrt(kMouseLeftUp),
};
// The title "Test window" is what the tests pass to user.Window and display.FindWindow to reach
// this window.
constexpr WindowStructure kWindow{"test$window", "P1$WINDOW",      WindowKind::kPlain,
                                  "Test window", {0, 0, 200, 120}, kControls};
// Equate turns a control's name into its field number at compile time, so these constants can be
// used in the expected log strings.
constexpr FieldId kName = kWindow.Equate("?Name");
constexpr FieldId kOther = kWindow.Equate("?Other");
constexpr FieldId kFlag = kWindow.Equate("?Flag");
constexpr FieldId kOkButton = kWindow.Equate("?OkButton");
constexpr FieldId kCloseButton = kWindow.Equate("?CloseButton");
constexpr FieldId kRows = kWindow.Equate("?Rows");
// User events the fixture's procedure answers. They show up in the logs in decimal, 0x500 as 1280
// and 0x502 as 1282.
constexpr EventId kRedisplay = 0x500;
constexpr EventId kChangeName = 0x501;
constexpr EventId kPressTab = 0x502;
constexpr EventId kStaleOther = 0x503;

// One row of the list's queue. The list shows NAME and COUNT as its two columns, in that order, as
// ListShowsItsQueueAndReportsSelection checks.
struct RowRecord {
  CString<21> NAME;
  int32_t COUNT = 0;
  // The layout is a function-local static, so it is built once, on first use, and every queue of
  // this record shares it.
  static const RecordLayout& Layout() {
    static const RecordLayout layout =
        MakeLayout<RowRecord>("ROW", platform::Field<&RowRecord::NAME>("NAME"),
                              platform::Field<&RowRecord::COUNT>("COUNT"));
    return layout;
  }
};

// Formats an event and a field the way every expected line does, e.g. Describe(1, 5) gives "1@5".
std::string Describe(EventId e, FieldId f) { return std::to_string(e) + "@" + std::to_string(f); }

// Runs the window's procedure on the runtime's main thread while the test thread drives the window
// through user. Both threads write and read log.
class TestWindowFixture : public WindowTest {
 protected:
  // The window's procedure: logs every event with the variables, and answers a few user
  // events the test posts.
  void StartProcedure() {
    // Every variable the window binds is local to this lambda, so it lives exactly as long as the
    // accept loop.
    runtime.StartMain([this] {
      CString<21> name;
      CString<21> other;
      uint8_t flag = 0;
      Queue<RowRecord> rows;
      // The buffer is never cleared between Adds, so COUNT keeps growing: the rows hold 10, 20 and
      // 30, which is why "beta" shows as "   20".
      for (const char* n : {"alpha", "beta", "gamma"}) {
        rows.buffer.NAME = n;
        rows.buffer.COUNT += 10;
        rows.Add();
      }
      Window window(kWindow);
      // Bindings are made here before Open. The spin test binds controls created at run time after
      // Open instead.
      window.Use(kName, name);
      window.Use(kOther, other);
      window.Use(kFlag, flag);
      window.From(kRows, rows);
      window.Open();
      // The CloseWindow event (513) is still logged inside the loop; Accept returns false only on
      // the next call, and then "loop ended" is logged.
      while (window.Accept()) {
        std::string line = Describe(Event(), Field());
        // name= is added on every Accepted event, whatever the field, so the button's line also
        // shows what the entry committed to the variable.
        if (Event() == kEventAccepted) line += " name=" + std::string(name.view());
        // While the user types, the screen text is already there but the variable is not; this
        // reads the screen text for the log.
        if (Event() == kEventNewSelection && Field() == kName) {
          line += " screen=" + GetProp(kName, Prop::ScreenText);
        }
        // Choice() is logged for every event of the list, so tests can see from which event on the
        // clicked row counts as chosen.
        if (Field() == kRows) line += " choice=" + std::to_string(Choice());
        if (Event() == kEventAlertKey || Event() == kEventPreAlertKey) {
          line += " key=" + std::to_string(CurrentKeyCode());
        }
        if (Field() == kFlag && Event() == kEventAccepted) {
          line += " flag=" + std::to_string(flag);
        }
        // Display redraws the controls from their variables. The tests show that an unchanged
        // variable leaves typed text alone, while screen text set by the program is put back to
        // the variable.
        if (Event() == kRedisplay) Display();
        // build_on_typing is atomic because the test thread writes it and the procedure's thread
        // reads it.
        if (Event() == kEventNewSelection && Field() == kName && build_on_typing) {
          // As a connect string is built while the user types: from the screen text, then
          // the whole window is redisplayed.
          other = "DSN=" + GetProp(kName, Prop::ScreenText);
          Display();
        }
        // Only the variable changes here; ChangedVariableIsRedisplayed expects the screen to
        // follow without an explicit Display.
        if (Event() == kChangeName) name = "changed";
        // The key is pressed by the program, so its effects come as later events, after this
        // line's own log entry.
        if (Event() == kPressTab) PressKey(kTabKey);
        // Changes only what ?Other shows, not its variable, so a later Display puts the variable's
        // empty value back.
        if (Event() == kStaleOther) SetProp(kOther, Prop::ScreenText, "stale");
        // The line is logged after the event is handled, so the log entry for kRedisplay comes
        // after its Display has run.
        log.Add(line);
      }
      log.Add("loop ended");
    });
    // Log lines from opening the window are cleared, so each test sees only the events it causes.
    w = user.Window("Test window");
    log.Clear();
  }

  // Zero until StartProcedure looks the window up.
  WindowHandle w = 0;
  std::atomic<bool> build_on_typing{false};
};

// Each keystroke redisplays the whole window from the NewSelection handler, yet the entry must
// keep the text not yet accepted.
TEST_F(TestWindowFixture, TypingInAnImmediateEntrySurvivesARedisplay) {
  build_on_typing = true;
  StartProcedure();
  user.Type(w, kName, "src");
  // Each keystroke redisplayed the window: the other control follows, the entry keeps what
  // was typed, and its variable is still empty until the entry is accepted.
  EXPECT_EQ(user.ScreenText(w, kOther), "DSN=src");
  EXPECT_EQ(user.ScreenText(w, kName), "src");
  user.Click(w, kOkButton);
  // Only the last line is checked, because every keystroke also added a NewSelection line.
  EXPECT_EQ(log.lines().back(), "1@5 name=src");
}

TEST_F(TestWindowFixture, EntryAcceptedPrecedesButtonAccepted) {
  // Typing two characters logs two NewSelection events (2) for ?Name, then clicking OK logs
  // Accepted (1) for the entry before Accepted for the button.
  StartProcedure();
  user.Type(w, kName, "ab");
  user.Click(w, kOkButton);
  // The entry reports each keystroke (it is immediate) with the screen text readable before
  // it is accepted; clicking the button commits the entry first.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "2@2 screen=a",
                             "2@2 screen=ab",
                             "1@2 name=ab",
                             "1@5 name=ab",
                         }));
}

TEST_F(TestWindowFixture, TypingSurvivesARedisplay) {
  StartProcedure();
  user.Type(w, kOther, "typed");
  // PostToWindow only queues the event; WaitUntilIdle lets the procedure handle it before the
  // screen is checked.
  PostToWindow(w, kRedisplay);
  user.WaitUntilIdle();
  // The variable did not change, so the redisplay leaves what the user typed.
  EXPECT_EQ(user.ScreenText(w, kOther), "typed");
  user.Click(w, kOkButton);
  // ?Other was selected, the redisplay ran, then ?Other is accepted before the button.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"257@3", "1280@0", "1@3 name=", "1@5 name="}));
}

TEST_F(TestWindowFixture, DisplayShowsTheVariableWhateverTheControlShowedBefore) {
  StartProcedure();
  // The procedure sets ?Other's screen text to "stale" without touching its variable.
  PostToWindow(w, kStaleOther);
  user.WaitUntilIdle();
  EXPECT_EQ(user.ScreenText(w, kOther), "stale");
  PostToWindow(w, kRedisplay);
  user.WaitUntilIdle();
  // ?Other's variable is still empty, and ?Other is not where the user types (?Name is).
  EXPECT_EQ(user.ScreenText(w, kOther), "");
}

TEST_F(TestWindowFixture, PressKeyTabsToTheNextFieldAndCommitsTheEntry) {
  StartProcedure();
  user.Type(w, kName, "x");
  PostToWindow(w, kPressTab);
  user.WaitUntilIdle();
  // Logged in order: ?Name's keystroke, kPressTab itself (1282), then the tab's effects: ?Name
  // accepted with "x", then ?Other selected (257).
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"2@2 screen=x", "1282@0", "1@2 name=x", "257@3"}));
}

TEST_F(TestWindowFixture, ChangedVariableIsRedisplayed) {
  StartProcedure();
  user.Type(w, kName, "ab");
  PostToWindow(w, kChangeName);
  user.WaitUntilIdle();
  // The program changed the variable, so the next display shows it.
  EXPECT_EQ(user.ScreenText(w, kName), "changed");
}

TEST_F(TestWindowFixture, CheckBoxTogglesItsVariableOnAccepted) {
  StartProcedure();
  user.Click(w, kFlag);
  user.Click(w, kFlag);
  // The first click gives Selected (257) and then Accepted with flag=1; the second gives only
  // Accepted with flag=0, because ?Flag already has the focus.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"257@4", "1@4 name= flag=1", "1@4 name= flag=0"}));
}

TEST_F(TestWindowFixture, StdCloseButtonClosesTheWindow) {
  StartProcedure();
  user.Click(w, kCloseButton);
  // The standard close button is accepted as field 6, then CloseWindow (513) follows without the
  // procedure doing anything, and the loop ends.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1@6 name=", "513@0", "loop ended"}));
  // Once the loop has ended, the display no longer knows the window.
  EXPECT_FALSE(display.FindWindow("Test window"));
}

TEST_F(TestWindowFixture, CloseBoxPostsCloseWindow) {
  StartProcedure();
  user.CloseBox(w);
  // The close box gives only CloseWindow; no control is accepted first.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"513@0", "loop ended"}));
}

TEST_F(TestWindowFixture, EscapeAsksToCloseTheWindowWithoutAcceptingWhatWasTyped) {
  StartProcedure();
  user.Type(w, kOther, "abc");
  user.PressKey(w, kEscKey);
  // The entry took the focus, and nothing was accepted.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"257@3", "513@0", "loop ended"}));
}

TEST_F(TestWindowFixture, ListShowsItsQueueAndReportsSelection) {
  StartProcedure();
  // The snapshot holds the rows as the list formatted them, one string per column.
  std::shared_ptr<const ListSnapshot> rows = user.Rows(w, kRows);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->rows.size(), 3u);
  EXPECT_EQ(rows->rows[1], (std::vector<std::string>{"beta", "   20"}));  // @n5
  // The list's Format property is stored at index 0 of the control's properties.
  EXPECT_EQ(user.Control(w, kRows).properties.count({int32_t(Prop::Format), 0}), 1u);
  // The program chose no row: the list shows the first one chosen.
  EXPECT_EQ(user.Control(w, kRows).selected, 1);

  // Selects row 2 with a left click; the alerted release shows as key=129.
  user.SelectRow(w, kRows, 2);
  // The focus arrives (Selected), the row is chosen, the alerted release follows; the
  // choice is the clicked row from the first of these events on.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"257@7 choice=2", "2@7 choice=2", "15@7 choice=2 key=129"}));
}

TEST_F(TestWindowFixture, DoubleClickIsTheAlertOfKeyFive) {
  StartProcedure();
  // The double click shows as key=5, the first alert the list declares.
  user.DoubleClickRow(w, kRows, 3);
  // PreAlertKey comes before the press; from AlertKey on, the double-clicked row is chosen.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"16@7 choice=0 key=5", "15@7 choice=3 key=5",
                                      "257@7 choice=3", "2@7 choice=3", "15@7 choice=3 key=129"}));
}

TEST_F(TestWindowFixture, HeaderClickReportsRowZeroAndTheColumn) {
  runtime.StartMain([this] {
    // The queue is empty, so only the header can be clicked.
    Queue<RowRecord> rows;
    Window window(kWindow);
    window.From(kRows, rows);
    window.Open();
    while (window.Accept()) {
      // A click on the header alerts the list like a row click, with MouseDownRow 0 and
      // MouseDownField naming the column, here 2.
      if (Event() == kEventAlertKey && Field() == kRows) {
        log.Add("down row=" + GetProp(kRows, Prop::MouseDownRow) +
                " column=" + GetProp(kRows, Prop::MouseDownField));
      }
    }
  });
  w = user.Window("Test window");
  user.ClickHeader(w, kRows, 2);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"down row=0 column=2"}));
}

TEST_F(TestWindowFixture, MouseMovesAreReportedStateWithoutEvents) {
  runtime.StartMain([this] {
    Queue<RowRecord> rows;
    // Two empty rows, so that row 2 exists for the mouse to move over.
    rows.Add();
    rows.Add();
    Window window(kWindow);
    window.From(kRows, rows);
    window.Open();
    while (window.Accept()) {
      log.Add(std::to_string(Event()) + " row=" + GetProp(kRows, Prop::MouseMoveRow) +
              " state=" + GetProp(kRows, Prop::MouseState) + " at " + std::to_string(MouseX()) +
              "," + std::to_string(MouseY()));
    }
  });
  w = user.Window("Test window");
  log.Clear();
  // Moving the mouse over row 2 of the list raises no event of its own.
  user.MoveMouse(w, 40, 130, kRows, 2);
  EXPECT_TRUE(log.lines().empty());
  // The timer event (523) reads the mouse state the last move left: row 2, no button down, and the
  // given coordinates.
  user.FireTimer(w);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"523 row=2 state=0 at 40,130"}));
}

TEST_F(TestWindowFixture, AcceptedTextIsCutToTheVariablesSizeOnACharacterBoundary) {
  runtime.StartMain([this] {
    // Five bytes with the terminator leave four for text.
    CString<5> name;  // four bytes
    Window window(kWindow);
    window.Use(kName, name);
    window.Open();
    while (window.Accept()) {
      if (Event() == kEventAccepted) log.Add("[" + std::string(name.view()) + "]");
    }
  });
  w = user.Window("Test window");
  struct Case {
    std::string_view typed;
    std::string_view kept;
  };
  constexpr Case kCases[] = {
      {"abc", "abc"}, {"abcd", "abcd"}, {"abcde", "abcd"}, {"abc\xC3\xA9", "abc"}, {"", ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.typed));
    log.Clear();
    // Typing replaces what the entry held from the previous case, as each case expects only its
    // own text.
    user.Type(w, kName, c.typed);
    user.Click(w, kOkButton);
    ASSERT_FALSE(log.lines().empty());
    // front() is the entry's Accepted, which comes before the button's own Accepted line.
    EXPECT_EQ(log.lines().front(), "[" + std::string(c.kept) + "]");
    // Once accepted, the screen shows what the variable holds.
    EXPECT_EQ(user.ScreenText(w, kName), c.kept);
  }
}

TEST_F(TestWindowFixture, ANumberTypedIntoASpinStaysWithinItsRange) {
  runtime.StartMain([this] {
    uint8_t ranged = 0;
    int32_t open = 0;
    Window window(kWindow);
    window.Open();
    // Created controls take the next free field numbers after the seven declared ones, 8 and 9,
    // which the test thread uses as constants below.
    const FieldId with_range = Create(0, ControlType::kSpin);
    const FieldId without = Create(0, ControlType::kSpin);
    window.Use(with_range, ranged);
    window.Use(without, open);
    // Only the first spin gets a range, so the second one shows what an unranged int32 keeps.
    window.Set(with_range, Prop::RangeLow, "0");
    window.Set(with_range, Prop::RangeHigh, "255");
    while (window.Accept()) {
      // One line per case, logged only when the OK button is accepted, after both spins have been
      // accepted.
      if (Event() == kEventAccepted && Field() == kOkButton) {
        log.Add(std::to_string(ranged) + " " + std::to_string(open));
      }
    }
  });
  w = user.Window("Test window");
  const FieldId with_range = 8;
  const FieldId without = 9;
  struct Case {
    std::string_view typed;
    std::string_view kept;
  };
  // With the range 0 to 255, 300 is held at 255 and -5 at 0, while the unranged spin keeps both;
  // 120 is within range and kept by both.
  constexpr Case kCases[] = {{"300", "255 300"}, {"-5", "0 -5"}, {"120", "120 120"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.typed));
    log.Clear();
    user.Type(w, with_range, c.typed);
    user.Type(w, without, c.typed);
    user.Click(w, kOkButton);
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string(c.kept)});
  }
}

TEST_F(TestWindowFixture, PropertiesByNumberWithIndexes) {
  runtime.StartMain([this] {
    Window window(kWindow);
    window.Open();
    SetProp(kRows, Prop::LineHeight, 14);
    SetProp(kRows, Prop::ColumnHeader, "Renamed", 2);
    // Handle is not taken as a control property, so reading it back gives an empty string.
    SetProp(kName, Prop::Handle, 99);  // not a control property: ignored
    // Reads, in order: line height 14, column 1's header from the format ("Name"), column 2's
    // header as set, the ignored Handle, column 3 which does not exist, and field 99 which is no
    // control. The last three come back empty.
    log.Add(GetProp(kRows, Prop::LineHeight) + "|" + GetProp(kRows, Prop::ColumnHeader, 1) + "|" +
            GetProp(kRows, Prop::ColumnHeader, 2) + "|" + GetProp(kName, Prop::Handle) + "|" +
            GetProp(kRows, Prop::ColumnResizable, 3) + "|" + GetProp(99, Prop::Text));
    // Field 0 stands for the window itself: its Handle is the window's handle and its Text is the
    // title.
    log.Add(GetProp(0, Prop::Handle) == std::to_string(window.handle()) ? "handle" : "no");
    log.Add(GetProp(0, Prop::Text));
    while (window.Accept()) {
    }
  });
  user.WaitUntilIdle();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"14|Name|Renamed|||", "handle", "Test window"}));
  // The display shows the columns as the program set them.
  const ControlView list = user.Control(user.Window("Test window"), kRows);
  ASSERT_EQ(list.columns.size(), 2u);
  EXPECT_EQ(list.columns[0].header, "Name");
  EXPECT_EQ(list.columns[1].header, "Renamed");
  // The width of 40 comes from the second column's "40R" in the format; renaming the header keeps
  // it.
  EXPECT_EQ(list.columns[1].width, 40);
}

TEST_F(TestWindowFixture, CreatedControlTakesTheNextFreeFieldNumber) {
  runtime.StartMain([this] {
    Window window(kWindow);
    window.Open();
    const FieldId spin = Create(0, ControlType::kSpin);
    // 8 is the first number after the seven declared fields; the spin's Type reads back as 16.
    log.Add(std::to_string(spin) + " " + GetProp(spin, Prop::Type));
    // A field number already in use is refused, and Create returns 0.
    log.Add(std::to_string(Create(kName, ControlType::kEntry)));  // taken
    Destroy(spin);
    // After Destroy the field has no type, so GetProp returns empty.
    log.Add(GetProp(spin, Prop::Type).empty() ? "gone" : "still there");
    while (window.Accept()) {
    }
  });
  user.WaitUntilIdle();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"8 16", "0", "gone"}));
}

TEST_F(TestWindowFixture, HiddenAndDisabledControlsTakeNoInput) {
  runtime.StartMain([this] {
    Window window(kWindow);
    window.Open();
    Hide(kOkButton);
    Disable(kCloseButton);
    while (window.Accept()) log.Add(Describe(Event(), Field()));
  });
  w = user.Window("Test window");
  log.Clear();
  user.Click(w, kOkButton);
  user.Click(w, kCloseButton);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(user.Control(w, kOkButton).visible);
  EXPECT_FALSE(user.Control(w, kCloseButton).enabled);
}

// ?Search is field 1 and ?Find field 2. ?Find is the default button that Enter presses.
constexpr ControlDecl kDefaultButtonControls[] = {
    Entry("?Search", {4, 4, 100, 10}).Picture("@s20"),
    Button("?Find", "&Find", {4, 20, 40, 14}).Default(),
};
constexpr WindowStructure kDefaultButtonWindow{"test$default",     "P1$WINDOW",
                                               WindowKind::kPlain, "Default",
                                               {0, 0, 120, 40},    kDefaultButtonControls};
constexpr FieldId kSearch = kDefaultButtonWindow.Equate("?Search");
constexpr FieldId kFind = kDefaultButtonWindow.Equate("?Find");

TEST_F(WindowTest, EnterAcceptsTheTypedEntryOnceThenPressesTheDefaultButton) {
  runtime.StartMain([this] {
    CString<21> search;
    Window window(kDefaultButtonWindow);
    window.Use(kSearch, search);
    window.Open();
    while (window.Accept()) {
      log.Add(Describe(Event(), Field()) + " search=" + std::string(search.view()));
    }
  });
  const WindowHandle w = user.Window("Default");
  user.Type(w, kSearch, "ab");
  log.Clear();
  user.PressKey(w, kEnterKey);
  // Leaving the entry for the button must not commit it a second time.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1@1 search=ab", "1@2 search=ab"}));
}

constexpr ControlDecl kOwnedControls[] = {
    Button("?Done", "&Done", {4, 4, 40, 14}).Std(StdAction::kClose),
};
// Its rectangle is x, y, width and height, like the others: at 20,20, 60 wide and 24 high.
constexpr WindowStructure kOwnedWindow{"test$owned", "P1$WINDOW",      WindowKind::kPlain,
                                       "Owned",      {20, 20, 60, 24}, kOwnedControls};
constexpr FieldId kDone = kOwnedWindow.Equate("?Done");

// The same controls at -100,-100 with no width or height: a window the user cannot see.
constexpr WindowStructure kHostWindow{"test$host", "P1$WINDOW",        WindowKind::kPlain,
                                      "Host",      {-100, -100, 0, 0}, kOwnedControls};

TEST_F(WindowTest, AWindowOfNoSizeLeavesTheUsersWindowActive) {
  constexpr EventId kOpenHost = 0x500;
  std::string owner_active;
  std::string host_active;
  // owner_active and host_active are written on the host's thread; the test reads them only after
  // WaitUntilIdle.
  runtime.StartMain([&] {
    Window owner(kDefaultButtonWindow);
    owner.Open();
    while (owner.Accept()) {
      if (Event() != kOpenHost) continue;
      Start([&] {
        Window host(kHostWindow);
        // Opened with an owner, on a thread started for it, so the owner's loop keeps running.
        host.Open(&owner);
        while (host.Accept()) {
          if (Event() != kEventOpenWindow) continue;
          host_active = host.Get(kNoField, Prop::Active);
          owner_active = owner.Get(kNoField, Prop::Active);
        }
      });
    }
  });
  const WindowHandle owner = user.Window("Default");
  PostToWindow(owner, kOpenHost);
  const WindowHandle host = user.Window("Host");
  user.WaitUntilIdle();
  // The host did not take the activation, while the owner kept it.
  EXPECT_EQ(host_active, "");
  EXPECT_EQ(owner_active, "1");
  EXPECT_TRUE(display.FindWindow(host)->view.shown_nowhere());
  EXPECT_NE(display.activated(), host);
  // The host is closed by posting CloseWindow, since it has no visible close box to click.
  PostToWindow(host, kEventCloseWindow);
  user.WaitUntilIdle();
  user.CloseBox(owner);
}

TEST_F(WindowTest, AWindowOfNoSizeRunsItsTimerAndPressesKeysInTheUsersWindow) {
  constexpr EventId kOpenHost = 0x500;
  int32_t f2_slots = 0;
  std::atomic<WindowHandle> host_handle = 0;
  std::atomic<bool> host_opacity = true;
  runtime.StartMain([&] {
    Window owner(kDefaultButtonWindow);
    owner.Open();
    // Alerted twice, held once.
    Alert(kF2Key);
    owner.Alert(kF2Key);
    // Slots run from 1 to 255; exactly one must hold F2.
    for (int32_t slot = 1; slot <= 255; ++slot) {
      if (GetPropNumber(kNoField, Prop::Alrt, slot) == kF2Key) ++f2_slots;
    }
    const WindowHandle owner_handle = owner.handle();
    while (owner.Accept()) {
      if (Event() == kEventAlertKey) log.Add("owner alert " + std::to_string(CurrentKeyCode()));
      if (Event() != kOpenHost) continue;
      // owner_handle is copied so the host's thread reaches the owner's handle without touching
      // owner itself.
      Start([&, owner_handle] {
        Window host(kHostWindow);
        host.Open();
        host_handle = host.handle();
        host_opacity = CanShowOpacity(host.handle());
        while (host.Accept()) {
          if (Event() != kEventTimer) continue;
          log.Add("host timer");
          // Directs the program's PressKey at the owner's window, so the owner logs an alert for
          // F2 (113). SetTarget(0) then stops directing keys there.
          SetTarget(owner_handle);
          PressKey(kF2Key);
          SetTarget(0);
        }
      });
    }
  });
  const WindowHandle owner = user.Window("Default");
  PostToWindow(owner, kOpenHost);
  user.WaitUntilIdle();
  log.Clear();
  // host_handle is atomic because the host's thread writes it and the test thread reads it.
  user.FireTimer(host_handle);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"host timer", "owner alert 113"}));
  EXPECT_EQ(f2_slots, 1);
  // A window with no size cannot show opacity, and its rectangle on the display is empty.
  EXPECT_FALSE(host_opacity);
  EXPECT_TRUE(display.WindowRect(host_handle).empty());
  PostToWindow(host_handle, kEventCloseWindow);
  user.WaitUntilIdle();
  user.CloseBox(owner);
}

TEST_F(WindowTest, ActiveZeroGivesTheActivationToTheWindowOpenedBefore) {
  constexpr EventId kOpenOwned = 0x500;
  std::string owner_active;
  std::string owned_active;
  runtime.StartMain([&] {
    Window owner(kDefaultButtonWindow);
    owner.Open();
    while (owner.Accept()) {
      if (Event() != kOpenOwned) continue;
      // Opened inside the owner's loop, so the owner's loop waits until this inner loop ends.
      Window owned(kOwnedWindow);
      owned.Open(&owner);
      while (owned.Accept()) {
        if (Event() != kEventOpenWindow) continue;
        // Active set to "0" in the owned window's open event hands the activation back to the
        // window opened before, the owner.
        owned.Set(kNoField, Prop::Active, "0");
        owner_active = owner.Get(kNoField, Prop::Active);
        owned_active = owned.Get(kNoField, Prop::Active);
      }
    }
  });
  const WindowHandle owner = user.Window("Default");
  PostToWindow(owner, kOpenOwned);
  user.WaitUntilIdle();
  EXPECT_EQ(owner_active, "1");
  EXPECT_EQ(owned_active, "");
  EXPECT_EQ(display.activated(), owner);
  user.CloseBox(user.Window("Owned"));
  user.CloseBox(owner);
}

TEST_F(WindowTest, TheMouseMovedByTheUserIsWhereTheScreenCursorIs) {
  runtime.StartMain([this] {
    Window window(kDefaultButtonWindow);
    window.Open();
    while (window.Accept()) log.Add(Describe(Event(), Field()));
  });
  const WindowHandle w = user.Window("Default");
  log.Clear();
  // 10,25 lies inside ?Find's rectangle, which runs from x 4 to 44 and from y 20 to 34.
  user.MoveMouse(w, 10, 25);  // over ?Find
  user.PressButton(1);
  user.ReleaseButton(1);
  // Pressing and releasing button 1 there accepts ?Find (field 2).
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1@" + std::to_string(kFind)}));
  user.CloseBox(w);
}

TEST_F(WindowTest, AnOwnedPlainWindowNamesItsOwnerAndRunsItsOwnLoop) {
  constexpr EventId kOpenOwned = 0x500;
  constexpr EventId kOpenOwnedOnAThread = 0x501;
  constexpr EventId kHello = 0x502;
  runtime.StartMain([this] {
    Window owner(kDefaultButtonWindow);
    owner.Open();
    // Run either inline, blocking the owner's loop until the owned window closes, or through Start
    // on a thread of its own.
    auto run_owned = [this, &owner] {
      Window owned(kOwnedWindow);
      owned.Open(&owner);
      // Thread() numbers the running thread: 1 for the main one, 2 for the first one started.
      const std::string who = "owned t" + std::to_string(Thread()) + " ";
      while (owned.Accept()) log.Add(who + Describe(Event(), Field()));
      log.Add(who + "closed");
    };
    while (owner.Accept()) {
      log.Add("owner " + Describe(Event(), Field()));
      if (Event() == kOpenOwned) run_owned();
      if (Event() == kOpenOwnedOnAThread) Start(run_owned);
    }
  });
  const WindowHandle owner = user.Window("Default");
  // A window opened without an owner shows owner 0.
  EXPECT_EQ(display.FindWindow(owner)->view.owner, 0);

  // Opened in the owner's loop, on the owner's thread: the owner's loop waits meanwhile, and
  // its event comes once the owned window has closed.
  PostToWindow(owner, kOpenOwned);
  WindowHandle owned = user.Window("Owned");
  std::optional<MirrorWindow> m = display.FindWindow(owned);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->view.owner, owner);
  EXPECT_EQ(m->view.kind, WindowKind::kPlain);
  EXPECT_EQ(m->view.thread, 1);
  log.Clear();
  PostToWindow(owner, kHello);
  PostToWindow(owned, kHello);
  user.WaitUntilIdle();
  user.Click(owned, kDone);
  EXPECT_FALSE(display.FindWindow(owned));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"owned t1 1282@0", "owned t1 1@1", "owned t1 513@0",
                                      "owned t1 closed", "owner 1282@0", "owner 518@0"}));

  // Opened on a thread of its own: both loops run.
  PostToWindow(owner, kOpenOwnedOnAThread);
  owned = user.Window("Owned");
  m = display.FindWindow(owned);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->view.owner, owner);
  EXPECT_EQ(m->view.thread, 2);
  log.Clear();
  PostToWindow(owner, kHello);
  user.WaitUntilIdle();
  user.CloseBox(owned);
  // With a thread of its own, the owner handles kHello at once, before the owned window closes.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"owner 1282@0", "owned t2 513@0",
                                                   "owned t2 closed", "owner 518@0"}));
}

TEST_F(WindowTest, AQueueChangedOnAnotherThreadReachesTheListThatShowsIt) {
  constexpr EventId kAddRow = 0x500;
  // Shared by both threads as the program shares its catalog queues: the runtime lock
  // guards it.
  auto rows = std::make_shared<Queue<RowRecord>>();
  // Both lambdas hold the shared_ptr, so the queue outlives whichever thread finishes first.
  runtime.StartMain([rows] {
    Window window(kWindow);
    window.From(kRows, *rows);
    window.Open();
    Start([rows] {
      Window own(kDefaultButtonWindow);
      own.Open();
      while (own.Accept()) {
        if (Event() != kAddRow) continue;
        rows->buffer.NAME = "added";
        rows->Add();
      }
    });
    while (window.Accept()) {
    }
  });
  const WindowHandle w = user.Window("Test window");
  ASSERT_NE(user.Rows(w, kRows), nullptr);
  // The list exists but shows no rows until thread 2 adds one.
  EXPECT_EQ(user.Rows(w, kRows)->rows.size(), 0u);
  PostToWindow(user.Window("Default"), kAddRow);
  user.WaitUntilIdle();
  // Thread 1 got no event of its own, yet its list shows the row thread 2 added.
  EXPECT_EQ(user.Rows(w, kRows)->rows.size(), 1u);
}

// Fields: ?Sheet 1, ?FirstTab 2, ?Marks 3, ?SecondTab 4, ?OnSecond 5. ?Marks sits on the first tab
// and ?OnSecond on the second.
constexpr ControlDecl kSheetControls[] = {
    Sheet("?Sheet", {4, 4, 180, 100}),
    Tab("?FirstTab", "First", "?Sheet"),
    List("?Marks", {8, 20, 160, 60}).Parent("?FirstTab").Format("80L(2)@s20@").Mark(),
    Tab("?SecondTab", "Second", "?Sheet"),
    Button("?OnSecond", "On second", {8, 20, 60, 14}).Parent("?SecondTab"),
};
// The last member alerts Ctrl+Alt+S on the whole window.
constexpr WindowStructure kSheetWindow{
    "test$sheet",   "P1$WINDOW", WindowKind::kPlain, "Sheet window",      {0, 0, 200, 120},
    kSheetControls, {},          kAttrNone,          {kCtrl + kAlt + 'S'}};
constexpr FieldId kSheet = kSheetWindow.Equate("?Sheet");
constexpr FieldId kSecondTab = kSheetWindow.Equate("?SecondTab");
constexpr FieldId kMarks = kSheetWindow.Equate("?Marks");
constexpr FieldId kOnSecond = kSheetWindow.Equate("?OnSecond");
constexpr KeyCode kStyleHotKey = kCtrl + kAlt + 'S';
constexpr EventId kAlertLeftButton = 0x600;
constexpr EventId kToggleSheet = 0x601;
// 0x653 is 1619 in decimal, the key value the hot-key test expects in the log.
static_assert(kStyleHotKey == 0x653);

class SheetWindowTest : public WindowTest {
 protected:
  void StartProcedure() {
    runtime.StartMain([this] {
      Queue<RowRecord> rows;
      for (const char* n : {"a", "b", "c", "d"}) {
        rows.buffer.NAME = n;
        rows.Add();
      }
      // Set after the last Add, so the tests can see that marking rows never loads a row into the
      // buffer.
      rows.buffer.NAME = "kept";
      Window window(kSheetWindow);
      window.From(kMarks, rows);
      // Marks are kept in the record's second field, COUNT: a nonzero COUNT means the row is
      // marked.
      window.Mark(kMarks, 2);  // COUNT marks the row
      window.Open();
      // The display mirrors this as the window's timer value, 8.
      SetProp(0, Prop::Timer, 8);  // hundredths of a second
      while (window.Accept()) {
        std::string line = std::to_string(Event()) + "@" + std::to_string(Field());
        if (Event() == kEventAlertKey || Event() == kEventPreAlertKey) {
          line += " key=" + std::to_string(CurrentKeyCode());
        }
        // Cycle ends the handling of this PreAlertKey, so the click that raised it goes no further
        // than its AlertKey.
        if (Event() == kEventPreAlertKey && cycle_pre_alert) window.Cycle();
        // Alerts the left button in slot 255 of the window.
        if (Event() == kAlertLeftButton) SetProp(0, Prop::Alrt, kMouseLeft, 255);
        if (Event() == kToggleSheet) {
          // Flips Disable between "1" and empty, based on what it reads now.
          SetProp(kSheet, Prop::Disable, GetProp(kSheet, Prop::Disable).empty() ? "1" : "");
        }
        if (Event() == kEventTimer) line += " active=" + GetProp(0, Prop::Active);
        if (Field() == kMarks) {
          line += " marks=";
          // Rows are numbered from 1. Each row adds one digit, 1 when marked.
          for (size_t r = 1; r <= rows.Records(); ++r) line += rows.entry(r).COUNT ? "1" : "0";
          line += " buffer=" + std::string(rows.buffer.NAME.view());
        }
        log.Add(line);
      }
    });
    w = user.Window("Sheet window");
    log.Clear();
  }

  // Atomic because the test thread toggles it between clicks while the procedure reads it.
  std::atomic<bool> cycle_pre_alert{false};
  WindowHandle w = 0;
};

TEST_F(SheetWindowTest, ChoosingATabShowsItsControlsOnly) {
  StartProcedure();
  EXPECT_TRUE(user.Control(w, kMarks).visible);
  EXPECT_FALSE(user.Control(w, kOnSecond).visible);
  user.Click(w, kSecondTab);
  EXPECT_FALSE(user.Control(w, kMarks).visible);
  EXPECT_TRUE(user.Control(w, kOnSecond).visible);
  EXPECT_EQ(user.Control(w, kSheet).selected, 2);
  // The sheet has the focus already (its first control), so no Selected comes.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"21@1", "2@1"}));
}

TEST_F(SheetWindowTest, ADisabledSheetDisablesTheControlsOnItsTabs) {
  StartProcedure();
  user.Click(w, kSecondTab);
  PostToWindow(w, kToggleSheet);
  user.WaitUntilIdle();
  log.Clear();
  // Read while the sheet is disabled: the button on its second tab must be disabled too.
  const bool enabled_while_off = user.Control(w, kOnSecond).enabled;
  user.Click(w, kOnSecond);
  const std::vector<std::string> while_off = log.lines();
  PostToWindow(w, kToggleSheet);
  user.WaitUntilIdle();
  log.Clear();
  EXPECT_TRUE(user.Control(w, kOnSecond).enabled);
  user.Click(w, kOnSecond);
  EXPECT_FALSE(enabled_while_off);
  EXPECT_TRUE(while_off.empty());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"1@" + std::to_string(kOnSecond)});
}

// Marks come from clicks, in order: row 2 alone, row 4 alone, Ctrl on row 1 adds it, and Shift
// from the chosen row 1 to row 3 replaces the marks with rows 1 to 3, clearing row 4.
TEST_F(SheetWindowTest, ClicksMarkRowsWithoutTouchingTheBuffer) {
  StartProcedure();
  user.SelectRow(w, kMarks, 2);
  user.SelectRow(w, kMarks, 4);  // a plain click marks its row alone
  ui::Input ctrl;
  ctrl.kind = ui::Input::Kind::kSelectRow;
  ctrl.field = kMarks;
  ctrl.row = 1;
  ctrl.key = kMouseLeft + kCtrl;  // Ctrl toggles
  ui::PostInput(w, ctrl);
  user.WaitUntilIdle();
  ctrl.key = kMouseLeft + kShift;  // Shift marks the range from the chosen row
  ctrl.row = 3;
  ui::PostInput(w, ctrl);
  user.WaitUntilIdle();
  const std::vector<std::string> lines = log.lines();
  // The first click also logs the focus arriving, so five lines come from four clicks.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "2@3 marks=0100 buffer=kept");
  EXPECT_EQ(lines[2], "2@3 marks=0001 buffer=kept");
  EXPECT_EQ(lines[3], "2@3 marks=1001 buffer=kept");
  EXPECT_EQ(lines[4], "2@3 marks=1110 buffer=kept");
  // The list's own marks agree with the COUNT fields read in the procedure.
  EXPECT_EQ(user.Rows(w, kMarks)->marked, (std::vector<bool>{true, true, true, false}));
}

TEST_F(SheetWindowTest, WindowAlertKeyComesAsPreAlertAndAlert) {
  StartProcedure();
  user.PressKey(w, kStyleHotKey);
  // A window hot key arrives on field 0 as PreAlertKey then AlertKey, with the key 1619.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"16@0 key=1619", "15@0 key=1619"}));
}

TEST_F(SheetWindowTest, CyclingOnPreAlertSkipsTheClick) {
  StartProcedure();
  // Alert the left button on the window, as a mode that picks controls with the mouse does.
  PostToWindow(w, kAlertLeftButton);
  user.WaitUntilIdle();
  log.Clear();
  cycle_pre_alert = true;
  // With the left button alerted, the click first comes as PreAlertKey and AlertKey with key 1 on
  // field 0.
  user.Click(w, kSecondTab);
  // The program cycled on PreAlertKey: AlertKey follows, the click itself does not.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"16@0 key=1", "15@0 key=1"}));
  // The tab did not change, because the procedure cycled on PreAlertKey.
  EXPECT_EQ(user.Control(w, kSheet).selected, 1);
  log.Clear();
  cycle_pre_alert = false;
  user.Click(w, kSecondTab);
  // Without cycling, the same two alert lines come and the click then goes on to change the tab.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"16@0 key=1", "15@0 key=1", "21@1", "2@1"}));
}

TEST_F(SheetWindowTest, TimerEventsComeFromTheBackend) {
  StartProcedure();
  EXPECT_EQ(display.FindWindow(w)->view.timer, 8);
  // Each timer fired is one Timer event (523); Active reads "1" because this window has the
  // activation.
  user.FireTimer(w);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"523@0 active=1"}));
}

}  // namespace
}  // namespace platform::ui
