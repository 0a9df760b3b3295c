// Configure-directly mode in the running program: the user points at the controls of the
// connection window and of the dictionary window with the mouse, the mode's thread marks the
// controls of the type under it, and a click offers them in a popup.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/procedure_frame.h"
#include "app/procedures.h"
#include "platform/core/fixed_string.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/headless/headless_backend.h"
#include "platform/testing/odbc_sources.h"
#include "platform/testing/sample_database.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "platform/ui/prop.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"

namespace app::testing {
namespace {

using platform::testing::OdbcBackend;
using platform::testing::OdbcSources;
using platform::testing::ScriptedUser;
using platform::ui::FieldId;
using platform::ui::Prop;
using platform::ui::WindowHandle;

constexpr std::string_view kConnectionTitle = "Choose an ODB Cconnection";
constexpr std::string_view kConnection = "ChooseODBCconnection";
constexpr std::string_view kModeWindow = "P39$CONFIGUREDIRECTLYWINDOW";
constexpr std::string_view kModeTitle =
    "-- Push the left mousebutton to select a control or press ESC to quit the configuration -- ";
// Every popup ends with this tail: a separator, "Select an other control" and "Close". Only
// selectable items are numbered. Over the Connect button: the button is 1, the window is 2 and
// "Select an other control" is 3, because the empty submenu heading takes no number. Over an
// entry, the other entry inside the submenu adds one, so the tail entries become 4 and 5.
constexpr std::string_view kEnd = "|-|Select an other control|Close";
// This opens the submenu that lists the other controls of the hovered control's type. Its items
// follow the brace, each ending in "|". A closing brace ends it, so "{}" means the window has no
// other control of that type.
constexpr std::string_view kOther = "|Other control of the same type{";

// What the user sees of the marks on a window: the red labels' texts and the red boxes, each
// at its place.
struct Marks {
  // Each red label appears as its text, then " at ", then its x and y, for example "ENTRY at 98
  // 13".
  std::vector<std::string> labels;
  // Each box appears as "x y width height" in the form At gives. The cases expect one box per
  // label.
  std::vector<std::string> boxes;
};

// Gives the form in which MarksOn and the editor test compare places as plain text. For example, a
// rectangle at 5,70 sized 240 by 216 becomes "5 70 240 216".
std::string At(const platform::ui::RectDu& at) {
  return std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.width) + " " +
         std::to_string(at.height);
}

// Each test drives the running program through ScriptedUser and reads the headless display's
// mirror of its windows. The helpers expect this order: StartMode first, then Point so the mode
// has a position, then MarksOn or ClickAndAnswer to read what the mode made of it.
class ConfigureDirectlyTest : public ProgramTest {
 protected:
  // Puts window `w` of `procedure` into the mode as the main configuration window does, on
  // the window's thread; answers the mode's window.
  WindowHandle StartMode(ScriptedUser& user, WindowHandle w, std::string_view procedure) {
    // OnWindow runs the lambda on the window's own thread. StartConfigureDirectly therefore starts
    // the mode from there, and only afterwards is the mode's window looked up.
    OnWindow(user, w, procedure, [](restyle::ZOVRestyleClass& r) { r.StartConfigureDirectly(); });
    return ModeWindow();
  }

  // The mode's window open last; 0 when none is open.
  WindowHandle ModeWindow() const {
    // The loop keeps the last match rather than the first. That way, after the mode has restarted,
    // the newest mode window is answered. It stays 0 when no window carries the label.
    WindowHandle found = 0;
    for (const platform::headless::MirrorWindow& m : display.Windows()) {
      if (m.view.label == kModeWindow) found = m.view.handle;
    }
    return found;
  }

  // The mouse moves to (x, y) of the window and both timers run once: the window's hands
  // the position over, the mode's follows it.
  void Point(ScriptedUser& user, WindowHandle w, int32_t x, int32_t y) {
    user.MoveMouse(w, x, y);
    // The window's timer must fire before the mode's. Only then has the window handed over the
    // position the mode then follows. In the other order the mode would act on the previous
    // position.
    user.FireTimer(w);
    user.FireTimer(ModeWindow());
    // Waiting until idle lets the mode finish placing its marks before a caller reads them.
    user.WaitUntilIdle();
  }

  // A left click on `field` (0: the window's own surface; a right click with `right`),
  // answering the popup with entry `answer`; answers the popup's text.
  std::string ClickAndAnswer(ScriptedUser& user, WindowHandle w, FieldId field, int32_t answer,
                             bool right = false) {
    // Counting the popups already shown lets the method tell a popup opened by this click from an
    // earlier one. If none was added, it answers "(no popup)".
    const size_t before = display.popups().size();
    // The answer is registered before the click, because the popup opens while the click is being
    // handled.
    display.ExpectPopup("", answer);
    if (right) {
      user.RightClick(w, field);
    } else if (field == 0) {
      // Field 0 is not a control that can be clicked, so the press and the release go to the
      // window's surface directly.
      user.MouseDown(w, 0);
      user.MouseUp(w, 0);
    } else {
      user.Click(w, field);
    }
    user.WaitUntilIdle();
    const std::vector<std::string> popups = display.popups();
    return popups.size() > before ? popups.back() : std::string("(no popup)");
  }

  // The marks: the controls made on the window beyond those its structure declares.
  Marks MarksOn(WindowHandle w) const {
    Marks marks;
    const auto window = display.FindWindow(w);
    if (!window) return marks;
    // Fields numbered up to the structure's control count are the declared ones. Anything numbered
    // higher was created at run time, which is where the marks are. Hidden ones are skipped, so
    // marks that were hidden do not count.
    const auto declared = static_cast<FieldId>(window->view.structure->controls.size());
    for (const auto& [field, c] : window->controls) {
      if (field <= declared || !c.visible) continue;
      // A label is an added string control whose font colour at index 0 reads "255". Every visible
      // added box counts as a box. Other added controls, such as the note the first test creates,
      // are ignored.
      const auto colour = c.properties.find({static_cast<int32_t>(Prop::FontColor), 0});
      if (c.type == platform::ui::ControlType::kString && colour != c.properties.end() &&
          colour->second == "255") {
        marks.labels.push_back(c.text + " at " + std::to_string(c.at.x) + " " +
                               std::to_string(c.at.y));
      } else if (c.type == platform::ui::ControlType::kBox) {
        marks.boxes.push_back(At(c.at));
      }
    }
    return marks;
  }

  // The window is assumed to be still open, since the optional from FindWindow is dereferenced
  // unchecked.
  std::string Title(WindowHandle w) const { return display.FindWindow(w)->view.title; }

  // The main configuration window the mode hands back to, closed by the user.
  void CloseConfiguration(ScriptedUser& user) {
    for (const platform::headless::MirrorWindow& m : display.Windows()) {
      // Every window with the main configuration window's label is closed, then the program is
      // left to settle.
      if (m.view.label == "P16$CONFIGUREWINDOW") user.CloseBox(m.view.handle);
    }
    user.WaitUntilIdle();
  }
};

TEST_F(ConfigureDirectlyTest, ThePopupListsTheControlsUnderTheMouseAndTheOthersOfItsType) {
  struct Case {
    std::string_view name;
    int32_t x;
    int32_t y;
    std::string popup;
    std::vector<std::string> labels;
  };
  const std::string end(kEnd);
  const std::string other(kOther);
  // Each case gives a mouse position on the connection window, the expected popup and the red
  // labels. For example, at (110, 28) the popup starts with Username and both entries are
  // labelled. At (5, 226) no control is hit, so only the window and the tail are listed.
  const Case cases[] = {
      {"over no control: the window alone, no marks", 5, 226, "Window (WINDOW)|" + end, {}},
      {"over the only button: no other of its type",
       360,
       215,
       "&Connect (CONNECTBUTTON)|Window (WINDOW)|" + other + "}|" + end,
       {"BUTTON at 349 200"}},
      {"over an entry: the other entry",
       110,
       28,
       "Username (USERNAME)|Window (WINDOW)|" + other + "Password (PASSWORD)|}|" + end,
       {"ENTRY at 98 13", "ENTRY at 98 29"}},
      {"over a control registered as its equate: the equate once",
       25,
       222,
       "NOTE|Window (WINDOW)|" + other + "ConnectStringExamples (CONNECTSTRINGEXAMPLES)|}|" + end,
       {"STRING at 6 82", "STRING at 18 210"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string popup;
    Marks marks;
    RunProgram([&](ScriptedUser& user) {
      user.PressKey(Frame(user), platform::ui::kF2Key);
      const WindowHandle w = user.Window(kConnectionTitle);
      // Before the mode starts, a string control is created and registered under "?NOTE". This
      // puts a control into the mode's view that the window's structure does not declare. The
      // popup then shows its name once, without a bracketed repeat.
      OnWindow(user, w, kConnection, [](restyle::ZOVRestyleClass& r) {
        // A string the program registers under its equate text in capitals.
        platform::ui::Window& window = *r.PROCEDUREWINDOW;
        const FieldId note = window.Create(0, platform::ui::ControlType::kString);
        window.SetPosition(note, 20, 220, 40, 8);
        window.Set(note, Prop::Text, "a note");
        window.SetHidden(note, note, false);
        // Both name arguments are the same equate. The expected popup entry is therefore the bare
        // "NOTE".
        r.AddControl(note, 0, "?NOTE", "?NOTE");
      });
      StartMode(user, w, kConnection);
      Point(user, w, c.x, c.y);
      marks = MarksOn(w);
      // Answer 0 closes the popup without a choice, so each case ends the mode the same way.
      popup = ClickAndAnswer(user, w, 0, /*answer=*/0);
    });
    EXPECT_EQ(popup, c.popup);
    EXPECT_EQ(marks.labels, c.labels);
    // Every marked control carries one box, so the box count must equal the label count.
    EXPECT_EQ(marks.boxes.size(), c.labels.size());
  }
}

TEST_F(ConfigureDirectlyTest, AClickOpensThePopupAndPressesNothing) {
  std::vector<std::string> popups;
  std::vector<platform::ui::EventId> handled;
  bool open_after = false;
  // This starts at 99 rather than 0, so that a lambda that never ran cannot pass the later check
  // for zero calls.
  size_t configured = 99;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    const FieldId connect = user.Field(w, "?ConnectButton");
    StartMode(user, w, kConnection);
    Point(user, w, 360, 215);
    // Earlier calls are dropped so that the later ConfigureMain count covers only the two clicks.
    ClearCalls();
    OnCall([&](std::string_view call) {
      // Each time the connection window's HandleEvent runs, the current event is recorded. This
      // shows what the clicks on the button reached the window as.
      if (call == "ZOVAgentClass.HandleEvent ChooseODBCconnection") {
        handled.push_back(platform::ui::Event());
      }
    });
    // "Select an other control" keeps selecting.
    popups.push_back(ClickAndAnswer(user, w, connect, /*answer=*/3));
    // The second popup comes from a right click on the same button and must equal the first. Both
    // mouse buttons therefore end in the mode's popup.
    popups.push_back(ClickAndAnswer(user, w, connect, /*answer=*/3, /*right=*/true));
    OnCall({});
    // The window and the mode's window must both still be open after answer 3.
    open_after = display.FindWindow(w).has_value() && ModeWindow() != 0;
    configured = Calls("ZOVStylemanagerClass.ConfigureMain").size();
  });
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0], popups[1]);
  EXPECT_TRUE(popups[0].starts_with("&Connect (CONNECTBUTTON)|Window (WINDOW)|")) << popups[0];
  // The button was never pressed: its Accepted never came.
  EXPECT_FALSE(handled.empty());
  for (const platform::ui::EventId e : handled) EXPECT_NE(e, platform::ui::kEventAccepted);
  EXPECT_TRUE(open_after);
  EXPECT_EQ(configured, 0u);
}

TEST_F(ConfigureDirectlyTest, ARestingCursorDoesNoWork) {
  std::string resting;
  std::string moved;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    StartMode(user, w, kConnection);
    Point(user, w, 110, 28);
    // This keeps the cursor's place over the Username entry after the first point.
    const platform::region::Point cursor = user.Cursor();
    // The window reports a position over the button, but the cursor is where it was.
    user.MoveMouse(w, 360, 215);
    user.FireTimer(w);
    user.MoveCursor(cursor.x, cursor.y);
    user.FireTimer(ModeWindow());
    user.WaitUntilIdle();
    // "Select an other control": after three entries, then after two.
    resting = ClickAndAnswer(user, w, 0, /*answer=*/4);
    Point(user, w, 360, 215);
    moved = ClickAndAnswer(user, w, 0, /*answer=*/3);
  });
  EXPECT_NE(resting.find("Username (USERNAME)"), std::string::npos) << resting;
  EXPECT_NE(moved.find("&Connect (CONNECTBUTTON)"), std::string::npos) << moved;
}

TEST_F(ConfigureDirectlyTest, EscapeGivesTheWindowBackAndTheSnapshotStaysTheUnstyledLook) {
  // Per control: Disable and Std on the window, PROP:DISABLE and PROP:STD of the snapshot.
  const auto look = [](restyle::ZOVRestyleClass& r) {
    const platform::ui::Window& window = *r.PROCEDUREWINDOW;
    const auto number = [&](FieldId f, Prop p) {
      // Reading each property as a number and printing it again lets texts that read as the same
      // number compare equal.
      return std::to_string(platform::TextToNumber(window.Get(f, p)));
    };
    std::string out =
        window.Get(0, Prop::Text) + "|" + number(0, Prop::Imm) + "|" + number(0, Prop::Timer);
    const auto& rows = *r.CONTROLPROPERTIESQUEUE;
    // The snapshot queue is walked from entry 1 to Records().
    for (size_t i = 1; i <= rows.Records(); ++i) {
      const restyle::ControlSnapshotRecord row = rows.entry(i);
      const FieldId f = row.CONTROLEQUATE;
      for (const std::string& part :
           {std::to_string(f), number(f, Prop::Disable), number(f, Prop::Std),
            std::to_string(row.PROP_DISABLE), std::to_string(row.PROP_STD)}) {
        out += ' ';
        out += part;
      }
    }
    return out;
  };
  std::string before;
  std::string during_title;
  std::string during_imm;
  std::string during_timer;
  std::string connect_during;
  std::string password_during;
  std::string after;
  bool configured_again = false;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    const FieldId connect = user.Field(w, "?ConnectButton");
    const FieldId password = user.Field(w, "?Password");
    OnWindow(user, w, kConnection, [&](restyle::ZOVRestyleClass& r) {
      // As a style of the window may leave it.
      r.PROCEDUREWINDOW->Set(password, Prop::Disable, "1");
      before = look(r);
    });
    StartMode(user, w, kConnection);
    // These values are read while the mode runs. The title carries the mode's prefix, Imm is 1,
    // Timer is 10, and the mode has cleared Connect's Std and Password's Disable.
    OnWindow(user, w, kConnection, [&](restyle::ZOVRestyleClass& r) {
      during_title = r.PROCEDUREWINDOW->Get(0, Prop::Text);
      during_imm = r.PROCEDUREWINDOW->Get(0, Prop::Imm);
      during_timer = r.PROCEDUREWINDOW->Get(0, Prop::Timer);
      connect_during = r.PROCEDUREWINDOW->Get(connect, Prop::Std);
      password_during = r.PROCEDUREWINDOW->Get(password, Prop::Disable);
    });
    ClearCalls();
    // As the main configuration window opens again, before it changes anything.
    OnCall([&](std::string_view call) {
      // The look is taken at the moment ConfigureMain is called. That is after Escape has ended
      // the mode, but before the main configuration window can change anything.
      if (call == "ZOVStylemanagerClass.ConfigureMain") after = look(*TEST_RunningRestyle());
    });
    user.PressKey(w, platform::ui::kEscKey);
    OnCall({});
    // Exactly one ConfigureMain call must follow Escape.
    configured_again = Calls("ZOVStylemanagerClass.ConfigureMain").size() == 1;
    CloseConfiguration(user);
    EXPECT_EQ(ModeWindow(), 0);
  });
  EXPECT_EQ(during_title, std::string(kModeTitle) + std::string(kConnectionTitle));
  EXPECT_EQ(during_imm, "1");
  EXPECT_EQ(during_timer, "10");
  EXPECT_EQ(platform::TextToNumber(connect_during), 0);
  EXPECT_EQ(platform::TextToNumber(password_during), 0);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(configured_again);
}

TEST_F(ConfigureDirectlyTest, AChosenControlIsConfiguredOnTheModesThreadAndTheModeStartsAgain) {
  std::vector<std::string> configured;
  bool on_the_modes_thread = false;
  bool editor_on_the_modes_thread = false;
  std::string title_after;
  size_t passes = 0;
  WindowHandle first_mode = 0;
  WindowHandle second_mode = 0;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    first_mode = StartMode(user, w, kConnection);
    // The thread that owns the mode's window is the one the chosen control's configuration must
    // run on.
    const platform::ui::ThreadId mode_thread = display.FindWindow(first_mode)->view.thread;
    OnCall([&](std::string_view call) {
      // The prefix test is used because the recorded call carries arguments after the name.
      if (call.starts_with("ZOVStylemanagerClass.ConfigureRestyle")) {
        on_the_modes_thread = platform::ui::Thread() == mode_thread;
      }
    });
    Point(user, w, 360, 215);
    ClearCalls();
    // Answer 1 is the control under the mouse, the Connect button.
    ClickAndAnswer(user, w, 0, /*answer=*/1);  // &Connect
    OnCall({});
    // The restyle editor, for the button, on the mode's thread; the user closes it.
    const WindowHandle editor = user.Window("P23$CONFIGUREWINDOW");
    editor_on_the_modes_thread = display.FindWindow(editor)->view.thread == mode_thread;
    user.Click(editor, "?OKBUTTON");
    configured = Calls("ZOVStylemanagerClass.Configure");
    // Closing the editor must lead to exactly one ApplyMenuTree pass.
    passes = Calls("ZOVRestyleClass.ApplyMenuTree").size();
    title_after = Title(w);
    // After OK the mode starts again in a new window. The check against first_mode shows it is a
    // new one, not the old one kept open.
    second_mode = ModeWindow();
    user.CloseBox(w);
  });
  EXPECT_EQ(configured, (std::vector<std::string>{"ZOVStylemanagerClass.ConfigureRestyle 11 0"}));
  EXPECT_TRUE(on_the_modes_thread);
  EXPECT_TRUE(editor_on_the_modes_thread);
  EXPECT_EQ(passes, 1u);
  EXPECT_EQ(title_after, std::string(kModeTitle) + std::string(kConnectionTitle));
  EXPECT_NE(second_mode, 0);
  EXPECT_NE(second_mode, first_mode);
}

// Opened for the chosen button, the restyle editor shows its type alone, the sets in the
// tree's place, and names the control.
TEST_F(ConfigureDirectlyTest, TheEditorOfAChosenControlShowsItsTypeWithTheSetsInTheTreesPlace) {
  // Two list properties are written into the restyle files before the program starts. This gives
  // the editor condition sets to show in place of the tree.
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.ListProperty(9, "TEXT", 0x7C00);
    b.ListProperty(8, "TEXT", 0x7C00);  // the entries'
  });
  std::vector<std::string> tree;
  std::string procedure;
  bool tree_shown = true;
  bool filters_shown = true;
  std::vector<std::string> moved;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    StartMode(user, w, kConnection);
    Point(user, w, 360, 215);
    ClickAndAnswer(user, w, 0, /*answer=*/1);  // &Connect
    const WindowHandle editor = user.Window("P23$CONFIGUREWINDOW");
    const auto field = [&](std::string_view equate) { return user.Field(editor, equate); };
    if (auto rows = user.Rows(editor, field("?CONTROLLIST"))) {
      // Column 3 of each tree row holds the name, clipped of trailing blanks. The tree must still
      // hold only the BUTTON type and the chosen button.
      for (const auto& row : rows->rows) tree.push_back(platform::Clip(row[3]));
    }
    procedure = user.ScreenText(editor, field("?PROCEDURENAME"));
    tree_shown = user.Control(editor, field("?CONTROLLIST")).visible;
    // Neither filter option may show, since the editor is limited to the one type.
    filters_shown = user.Control(editor, field("?SHOWALLCONTROLTYPES")).visible ||
                    user.Control(editor, field("?SHOWMODIFIEDCONTROLTYPESONLY")).visible;
    for (std::string_view e : {"?CONDITIONSETLIST", "?INSERTCONDITIONSETBUTTON",
                               "?CHANGECONDITIONSETBUTTON", "?DELETECONDITIONSETBUTTON"}) {
      // The place of each condition-set control is recorded and compared as "x y width height".
      moved.push_back(At(user.Control(editor, field(e)).at));
    }
    user.Click(editor, "?OKBUTTON");
    user.CloseBox(w);
  });
  EXPECT_EQ(tree, (std::vector<std::string>{"BUTTON", "&Connect (CONNECTBUTTON)"}));
  EXPECT_EQ(procedure, "ChooseODBCconnection - Controltype BUTTON - &Connect (CONNECTBUTTON)");
  EXPECT_FALSE(tree_shown);
  EXPECT_FALSE(filters_shown);
  // The tree's place, 20 shorter; the buttons below it.
  EXPECT_EQ(moved, (std::vector<std::string>{"5 70 240 216", "5 290 38 14", "55 290 38 14",
                                             "107 290 38 14"}));
}

// The window goes while the editor of a chosen control is open on the mode's thread: the
// editor closes and the window's object waits for nothing more.
TEST_F(ConfigureDirectlyTest, TheEditorOfTheModeClosesWhenItsWindowGoes) {
  bool editor_after = true;
  bool window_after = true;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    StartMode(user, w, kConnection);
    Point(user, w, 360, 215);
    ClickAndAnswer(user, w, 0, /*answer=*/1);  // &Connect
    // A failed ASSERT here leaves only the lambda, not the whole test.
    ASSERT_NE(user.Window("P23$CONFIGUREWINDOW"), 0);
    // The connection window is closed from its own thread while the editor is still open on the
    // mode's thread.
    OnWindow(user, w, kConnection, [](restyle::ZOVRestyleClass& r) { r.PROCEDUREWINDOW->Close(); });
    user.WaitUntilIdle();
    editor_after = display.FindWindow("P23$CONFIGUREWINDOW").has_value();
    window_after = display.FindWindow(w).has_value();
  });
  EXPECT_FALSE(editor_after);
  EXPECT_FALSE(window_after);
}

TEST_F(ConfigureDirectlyTest, CloseOrNoChoiceReopensTheMainConfigurationWindow) {
  struct Case {
    std::string_view name;
    int32_t answer;
  };
  // Over ?Username: its entry, the window's, ?Password's, "Select an other control", "Close".
  const Case cases[] = {{"Close", 5}, {"no choice", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string title_after;
    Marks marks_after;
    // This starts at 1 so that a lambda that never ran fails the check for 0.
    WindowHandle mode_after = 1;
    size_t opened = 0;
    RunProgram([&](ScriptedUser& user) {
      user.PressKey(Frame(user), platform::ui::kF2Key);
      const WindowHandle w = user.Window(kConnectionTitle);
      StartMode(user, w, kConnection);
      Point(user, w, 110, 28);
      ClearCalls();
      ClickAndAnswer(user, w, 0, c.answer);
      title_after = Title(w);
      marks_after = MarksOn(w);
      mode_after = ModeWindow();
      // One ConfigureMain call means the main configuration window opened again.
      opened = Calls("ZOVStylemanagerClass.ConfigureMain").size();
    });
    EXPECT_EQ(opened, 1u);
    EXPECT_EQ(title_after, kConnectionTitle);
    EXPECT_TRUE(marks_after.labels.empty());
    EXPECT_TRUE(marks_after.boxes.empty());
    EXPECT_EQ(mode_after, 0);
  }
}

TEST_F(ConfigureDirectlyTest, AHundredRoundsLeaveTheWindowWithTwoAddedAlertKeys) {
  std::multiset<std::string> before;
  std::multiset<std::string> after;
  // The nonzero alert keys in slots 1 to 255 are gathered into a multiset, so repeats count. If
  // the mode added its keys every round, a hundred copies would show.
  const auto keys = [](restyle::ZOVRestyleClass& r) {
    std::multiset<std::string> out;
    for (int32_t slot = 1; slot <= 255; ++slot) {
      const std::string key = r.PROCEDUREWINDOW->Get(0, Prop::Alrt, slot);
      if (platform::TextToNumber(key) != 0) out.insert(key);
    }
    return out;
  };
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    OnWindow(user, w, kConnection, [&](restyle::ZOVRestyleClass& r) { before = keys(r); });
    // Each round starts the mode, closes the connection window's close box, then closes the main
    // configuration window that opens afterwards.
    for (int round = 0; round < 100; ++round) {
      StartMode(user, w, kConnection);
      user.CloseBox(w);
      CloseConfiguration(user);
    }
    OnWindow(user, w, kConnection, [&](restyle::ZOVRestyleClass& r) { after = keys(r); });
  });
  std::multiset<std::string> expected = before;
  // After a hundred rounds exactly the keys from before plus "1" and "2" are expected. The two
  // keys are added once, not once per round.
  expected.insert("1");
  expected.insert("2");
  EXPECT_EQ(after, expected);
}

// The dictionary window, whose buttons sit inside its sheet and below it.
class ConfigureDirectlyDictionaryTest : public ConfigureDirectlyTest {
 protected:
  void SetUp() override {
    ConfigureDirectlyTest::SetUp();
    // If the base SetUp already failed fatally, the ODBC checks are skipped.
    if (HasFatalFailure()) return;
    // The dictionary window needs a database: the SQLite ODBC source must exist and the sample
    // database must load.
    ASSERT_TRUE(OdbcSources::Get().Available(OdbcBackend::kSqlite));
    ASSERT_TRUE(platform::testing::LoadSampleDatabase(OdbcBackend::kSqlite));
  }
  // The program's procedures are registered so that F4 can open the dictionary window.
  void RegisterWindows() override { app::RegisterProcedures(); }
};

TEST_F(ConfigureDirectlyDictionaryTest, AButtonInASheetMarksEveryVisibleButton) {
  std::string first;
  std::string second;
  Marks marks_first;
  Marks marks_second;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle frame = Frame(user);
    user.PressKey(frame, platform::ui::kF2Key);
    const WindowHandle connection = user.Window(kConnectionTitle);
    // Connecting through the connection window first lets the dictionary window open on the sample
    // database.
    user.Type(connection, "?Glo:ConnectString",
              OdbcSources::Get().ConnectString(OdbcBackend::kSqlite));
    user.Click(connection, "?ConnectButton");
    user.PressKey(frame, platform::ui::kF4Key);
    const WindowHandle w = user.Window("Pexolind");
    // Showing this tab makes its buttons inside the sheet visible, so the mode can mark them.
    user.Click(w, "?CustomFieldTypesTab");
    StartMode(user, w, "Pexolind");
    Point(user, w, 15, 180);  // ?EditCustomFieldtypes
    marks_first = MarksOn(w);
    first = ClickAndAnswer(user, w, 0, /*answer=*/0);
    // Answer 0 hands back to the main configuration window, which must be closed before the mode
    // starts again.
    CloseConfiguration(user);
    StartMode(user, w, "Pexolind");
    Point(user, w, 15, 180);
    // Moving from one button to the other in the same mode must leave the same marks. The popup
    // then lists the newly hovered button first.
    Point(user, w, 130, 180);  // ?RegetCustomFieldtypes
    marks_second = MarksOn(w);
    second = ClickAndAnswer(user, w, 0, /*answer=*/0);
  });
  // The submenu leaves out the button that started the marks, both times.
  const std::string others = std::string(kOther) +
                             "Reget custom &fieldtypes (REGETCUSTOMFIELDTYPES)|&Reget tables, "
                             "columns, etc. (REGETBUTTON)|&Write Clarion TXD (WRITETXDBUTTON)|"
                             "&Close (CLOSEBUTTON)|}|" +
                             std::string(kEnd);
  EXPECT_EQ(first, "&Edit custom fieldtypes (EDITCUSTOMFIELDTYPES)|Window (WINDOW)|Sheet (SHEET)|" +
                       others);
  EXPECT_EQ(
      second,
      "Reget custom &fieldtypes (REGETCUSTOMFIELDTYPES)|Window (WINDOW)|Sheet (SHEET)|" + others);
  // Five boxes: one for the hovered button and one for each of the four others in the submenu.
  EXPECT_EQ(marks_first.boxes.size(), 5u);
  EXPECT_EQ(marks_second.labels, marks_first.labels);
  EXPECT_EQ(marks_second.boxes, marks_first.boxes);
}

}  // namespace
}  // namespace app::testing
