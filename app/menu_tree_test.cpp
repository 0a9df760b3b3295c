// The tree menu of the program's frame, with the menu look stored before the program starts:
// which menu entries enter the tree and leave the menu bar, the rows' texts, icons and styles,
// the look value, the events between the frame and the tree-menu thread, and the menu bar
// coming back whenever the tree stops.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/procedure_frame.h"
#include "app/program.h"
#include "platform/core/text.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "platform/ui/prop.h"
#include "platform/ui/statements.h"
#include "platform/ui/system_menu.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/property_table.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"
#include "stylemanager/restyle_editor_window.h"

namespace app::testing {
namespace {

using platform::testing::ScriptedUser;
using platform::ui::FieldId;
using platform::ui::Prop;
using platform::ui::WindowHandle;
using restyle::ZOVRestyleClass;
using restyle::testing::RestyleFileBuilder;

// A user event number of its own, posted to the frame only by OnFrame and the restyle-all case, so
// that their call hooks can tell the turn they asked for from the frame's other events.
constexpr platform::ui::EventId kOnFrame = platform::ui::kEventUser + 0x77;
// Labels of the two tree windows, one per look; TreeWindows counts the open windows carrying
// either label, and Tree finds the internal one by it.
constexpr std::string_view kInternalTree = "P27$INTERNALMENUTREEWINDOW";
constexpr std::string_view kXPTree = "P46$XPMENUTREEWINDOW";
// The event the frame takes as the connection window having closed: posting it makes the frame
// refresh its tree, and the thread case checks that it does not start a second tree thread.
constexpr platform::ui::EventId kConnectionChanged = 0x999;
// The restyle set, under procedure "Main", that holds the frame's look; StoreLook writes it before
// the start and StoreWhileRunning while the program runs.
constexpr std::string_view kFrameGroup = "ControlType 24";
// The five top-level menus in menu-bar order, as the expected rows list them: Pexolind, Special
// options, Web links, Edit and Window. The menu-bar cases check which of them the user can still
// see.
constexpr FieldId kTopLevel[] = {-1, -7, -10, -14, -18};
// A separator's text as the tree holds it: 255 dashes, which is how separators are told from items
// when the rows are read back.
const std::string kDashes(255, '-');

// A tree row as the tree window reads it.
struct Row {
  // The entry's CONTROLEQUATE. Separators have fields of their own, so a field names one row at
  // most.
  FieldId field = 0;
  std::string text;
  // Negative for a closed menu (-1) and 1 once it is opened; the items under a top-level menu are
  // at 2, as the expected rows show.
  int32_t level = 0;
  // The row's number in the tree list's icon list: 1 for items without a picture, and one number
  // for each different picture.
  int16_t icon = 0;
  // The row's FONTNUMBER in MENUSTRUCTUREFONTQUEUE; style 1 is a disabled item's.
  int16_t style = 0;
};

// Reads the menu structure queue in record order, which is the tree's row order, so a row's index
// plus one is its row in the tree list. Queue records count from 1. Call it only on the frame's
// thread, through OnFrame, or inside a hook that runs there.
std::vector<Row> Rows(const ZOVRestyleClass& r) {
  std::vector<Row> rows;
  for (size_t i = 1; i <= r.MENUSTRUCTUREQUEUE->Records(); ++i) {
    const restyle::MenuStructureRecord row = r.MENUSTRUCTUREQUEUE->entry(i);
    rows.push_back({row.CONTROLEQUATE, row.MENUITEM.str(), row.LEVEL, row.ICON, row.STYLE});
  }
  return rows;
}

// Returns the first row with `field`, or null when the entry never joined the tree. Because fields
// are unique, the first match is the only one.
const Row* RowOf(const std::vector<Row>& rows, FieldId field) {
  const auto it = std::ranges::find(rows, field, &Row::field);
  return it == rows.end() ? nullptr : &*it;
}

// The look value: the look, then the size and the four colours, the "hide last started"
// flag, the typeface and the icon, each at its positions; blank fields are left blank.
std::string Look(std::string_view look, std::string_view size = "",
                 std::vector<std::string_view> colours = {}, std::string_view hide_last = "",
                 std::string_view face = "", std::string_view icon = "") {
  // The value starts with the look itself at column 1, so every later part is placed by its
  // 1-based start column.
  std::string value(look);
  // Pads the value with spaces up to column `first - 1` and then appends `text`. A blank `text`
  // adds nothing, so a later part is placed by padding. For example, Look("2", "", {}, "0") pads
  // "2" to 45 characters and puts "0" at column 46.
  const auto put = [&](size_t first, std::string_view text) {
    // Pads only when the value is shorter. A part that runs past the next part's start column
    // moves that part along instead of being cut, so each part has to fit its width and the parts
    // have to be given in column order.
    if (value.size() < first - 1) value.resize(first - 1, ' ');
    value += text;
  };
  // The size takes columns 2 to 4: " 11" gives "2 11" and the tree's font size 11.
  put(2, size);
  // Start columns of the four colours: text, background, selected text and selected background.
  // `colours` holds at most four entries, one for each start.
  const size_t starts[] = {5, 16, 26, 36};
  for (size_t i = 0; i < colours.size(); ++i) put(starts[i], colours[i]);
  // Column 46 is a single character, so the typeface starts right after it at column 47 and the
  // icon file at column 87.
  put(46, hide_last);
  put(47, face);
  put(87, icon);
  return value;
}

// Each helper either writes the restyle files before RunProgram starts the program, or reaches the
// running frame through a call hook that runs on the frame's thread, where its restyle object may
// be read and changed.
class MenuTreeTest : public ProgramTest {
 protected:
  // The restyle files hold the frame's look and nothing else.
  void StoreLook(std::string_view look, const std::function<void(RestyleFileBuilder&)>& more = {}) {
    // Drops the files that an earlier case of a loop wrote, so each case starts from its own look
    // and whatever `more` adds.
    ForgetRestyleFiles();
    restyle::testing::WriteRestyleFiles([&](RestyleFileBuilder& b) {
      // Stores the look under the frame's group in the "Main" set; the tree is decided from this
      // value when the frame styles itself.
      b.Value(b.Set("Main", kFrameGroup), restyle::kCustomMenuLook, look);
      if (more) more(b);
    });
  }

  // Changes the stored value of `property` for the frame while the program runs. Requires the
  // runtime lock.
  static void StoreWhileRunning(int32_t property, std::string_view value) {
    // The builder writes through the style manager, which can change the manager's PROCEDURENAME.
    // It is kept here and set back afterwards, so the running program finds its procedure name as
    // it left it.
    stylemanager::ZOVStylemanagerClass& manager = Program().StyleManager;
    const std::string kept = manager.PROCEDURENAME.str();
    RestyleFileBuilder b(Program().RestyleFiles, manager);
    b.Value(b.Set("Main", kFrameGroup), property, value);
    manager.PROCEDURENAME = kept;
  }

  // Runs `act` on the frame's thread with its restyle object, at its next event.
  void OnFrame(ScriptedUser& user, const std::function<void(ZOVRestyleClass&)>& act) {
    // Shared with the hook, which the hook mechanism holds on to, and atomic because the hook runs
    // on the frame's thread while the test thread reads the flag. exchange(true) lets `act` run at
    // the first matching event only.
    auto done = std::make_shared<std::atomic<bool>>(false);
    OnCall([done, act](std::string_view call) {
      // Matches only the frame's agent handling this helper's own event, so other events and other
      // windows pass by.
      if (call == "ZOVAgentClass.HandleEvent Main" && platform::ui::Event() == kOnFrame &&
          !done->exchange(true)) {
        act(*TEST_RunningRestyle());
      }
    });
    // Posts the event, waits until every thread is idle (by then the frame has handled it), then
    // removes the hook so later events run untouched.
    platform::ui::PostToWindow(Frame(user), kOnFrame);
    user.WaitUntilIdle();
    OnCall({});
    // Fails when the frame never handled the event; values that `act` would have filled would
    // otherwise be read unset.
    EXPECT_TRUE(*done);
  }

  // Runs `act` with the frame's restyle object when the frame's first styling pass is about
  // to build the tree: the menu is registered, nothing is built yet.
  void BeforeFirstBuild(const std::function<void(ZOVRestyleClass&)>& act) {
    // Must be called before RunProgram. The hook is not removed here: it stays until the next
    // OnCall replaces it, and `done` makes it do nothing after its first match.
    auto done = std::make_shared<std::atomic<bool>>(false);
    OnCall([done, act](std::string_view call) {
      ZOVRestyleClass* r = TEST_RunningRestyle();
      // ApplyMenuTree is the point where the menu is registered but the tree is not yet built. The
      // procedure-name check keeps other windows' restyle objects out.
      if (call == "ZOVRestyleClass.ApplyMenuTree" && r != nullptr && r->PROCEDURENAME == "Main" &&
          !done->exchange(true)) {
        act(*r);
      }
    });
  }

  // The tree's rows, read on the frame's thread.
  std::vector<Row> TreeRows(ScriptedUser& user) {
    std::vector<Row> rows;
    // The rows are copied on the frame's thread, so the vector handed back is the test thread's
    // own.
    OnFrame(user, [&](ZOVRestyleClass& r) { rows = Rows(r); });
    return rows;
  }

  // The tree thread's number as the style manager holds it, read on the frame's thread; 0 when no
  // tree runs, as the stop cases check.
  platform::ui::ThreadId TreeThread(ScriptedUser& user) {
    platform::ui::ThreadId thread = 0;
    OnFrame(user, [&](ZOVRestyleClass&) { thread = Program().StyleManager.MENUTREETHREAD; });
    return thread;
  }

  // The entries of `fields` the user does not see in the frame's menu.
  std::vector<FieldId> Unseen(ScriptedUser& user, std::vector<FieldId> fields) {
    std::vector<FieldId> unseen;
    const WindowHandle frame = Frame(user);
    for (FieldId f : fields) {
      // Goes by the control's visible flag in the frame as the scripted user sees it, not by the
      // restyle object's own data.
      if (!user.Control(frame, f).visible) unseen.push_back(f);
    }
    return unseen;
  }

  // The tree windows open now.
  size_t TreeWindows() {
    size_t n = 0;
    for (const auto& w : display.Windows()) {
      n += w.view.label == kInternalTree || w.view.label == kXPTree ? 1 : 0;
    }
    return n;
  }
};

TEST_F(MenuTreeTest, TheFramesMenuBecomesTheTreeInMenuBarOrderWithItsTextsAndSeparators) {
  // Look "2" is the internal tree look, the one the Qt cases store as kInternalLook.
  StoreLook("2");
  std::vector<Row> rows;
  std::vector<Row> refreshed;
  RunProgram([&](ScriptedUser& user) {
    rows = TreeRows(user);
    OnFrame(user, [](ZOVRestyleClass& r) {
      // "&&" in a menu text stands for one ampersand, and a single "&" only marks the access key,
      // so the tree shows "Tom & Jerry's site".
      r.PROCEDUREWINDOW->Set(-12, Prop::Text, "Tom && Jerry's &site");
      // As the tree window keeps the item chosen last.
      r.MENUTREEACTIVEDMENUITEM = -13;
    });
    // The connection window closed: the frame refreshes its tree.
    platform::ui::PostToWindow(Frame(user), kConnectionChanged);
    user.WaitUntilIdle();
    refreshed = TreeRows(user);
  });
  // A separator's field is created at run time, so only its text and level are checked.
  struct Expected {
    FieldId field;  // 0: a separator
    std::string_view text;
    int32_t level;
  };
  const Expected kExpected[] = {
      {-1, "Pexolind", -1},
      {-2, "Choose ODBC connection  F2", 2},
      {0, kDashes, 2},
      {-3, "No connection selected", 2},
      {0, kDashes, 2},
      {-4, "Browse ODBC connection  F3", 2},
      {-5, "Build dictionary  F4", 2},
      {0, kDashes, 2},
      {-6, "Exit program  Alt+F4", 2},
      {-7, "Special options", -1},
      {-8, "Activate the help  F12", 2},
      {-9, "Activate ZOVRestyle  Ctrl+Alt+S", 2},
      {-10, "Web links", -1},
      {-11, "Visit the author's home page", 2},
      {-12, "Visit Zovantrix website", 2},
      {-13, "Download MS Agent", 2},
      {-14, "Edit", -1},
      {-15, "Cut", 2},
      {-16, "Copy", 2},
      {-17, "Paste", 2},
      {-18, "Window", -1},
      {-19, "Tile", 2},
      {-20, "Cascade", 2},
      {-21, "Arrange minimized windows", 2},
  };
  // Checked before indexing, so that a short tree fails here and not by reading past the end.
  ASSERT_EQ(rows.size(), std::size(kExpected));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = kExpected[i];
    if (e.field != 0) {
      EXPECT_EQ(rows[i].field, e.field);
    }
    EXPECT_EQ(rows[i].text, e.text);
    EXPECT_EQ(rows[i].level, e.level);
  }
  // Each separator is an entry of its own.
  std::vector<FieldId> separators;
  for (const Row& r : rows) {
    if (r.text == kDashes) separators.push_back(r.field);
  }
  std::ranges::sort(separators);
  EXPECT_EQ(std::ranges::unique(separators).size(), 0u);
  // Three, matching the separators under the Pexolind menu in the expected rows.
  EXPECT_EQ(separators.size(), 3u);

  // A refresh keeps the same number of rows; only the texts change.
  ASSERT_EQ(refreshed.size(), rows.size());
  ASSERT_NE(RowOf(refreshed, -12), nullptr);
  EXPECT_EQ(RowOf(refreshed, -12)->text, "Tom & Jerry's site");
  // Only the item set as MENUTREEACTIVEDMENUITEM is marked with a leading "*"; its neighbour below
  // keeps its text as it was.
  EXPECT_EQ(RowOf(refreshed, -13)->text, "*Download MS Agent");
  EXPECT_EQ(RowOf(refreshed, -11)->text, "Visit the author's home page");
}

TEST_F(MenuTreeTest, EachEntrysKindSaysWhetherItJoinsTheTreeAndWhetherTheBarKeepsIt) {
  struct Case {
    std::string_view name;
    FieldId field;
    // The MENUSETTING value written for the entry; -1 deletes the entry's record, so the frame
    // treats it as never registered.
    int kind;            // -1: not registered
    bool hidden_before;  // hidden by the frame before the first build
    bool in_tree;
    bool seen_with_tree;  // in the menu bar while the tree runs
    bool seen_after;      // once the tree has stopped
  };
  const Case kCases[] = {
      {"menu of kind 1", -1, 1, false, true, false, true},
      {"menu of kind 2", -7, 2, false, false, false, true},
      {"menu of kind 0", -10, 0, false, false, true, true},
      {"menu of kind 1 hidden before", -14, 1, true, false, false, false},
      {"menu of kind 3", -18, 3, false, true, true, true},
      {"item of kind 3 hidden before", -4, 3, true, false, false, false},
      {"item not registered, hidden", -5, -1, true, false, false, false},
      {"item not registered, shown", -19, -1, false, true, true, true},
      {"item of kind 2", -20, 2, false, false, false, true},
      {"item of kind 0", -21, 0, false, false, true, true},
      {"item of kind 3", -2, 3, false, true, false, true},  // its menu leaves the bar
  };
  // The kinds are set in the hook below, between the registration and the first build, so the
  // first tree is already built from them.
  StoreLook("2");
  BeforeFirstBuild([&](ZOVRestyleClass& r) {
    // The configure queue holds one record per registered menu entry, keyed by CONTROLEQUATE, and
    // its MENUSETTING is the kind.
    platform::Queue<restyle::ConfigureMenuItemRecord>& items = *r.CONFIGUREMENUSTRUCTUREQUEUE;
    for (const Case& c : kCases) {
      // The entry is hidden by the frame itself before the tree exists; in each such case it stays
      // out of the tree and out of the bar, even after the tree stops.
      if (c.hidden_before) r.PROCEDUREWINDOW->Set(c.field, Prop::Hide, "1");
      // Clears the buffer so the key lookup starts from this case's field alone; the assertion
      // requires every case's entry to be registered already.
      items.ClearBuffer();
      items.buffer.CONTROLEQUATE = c.field;
      ASSERT_TRUE(items.GetByKey({items.Asc(&restyle::ConfigureMenuItemRecord::CONTROLEQUATE)}));
      if (c.kind < 0) {
        items.Delete();
      } else {
        // Put writes the changed buffer back to the record that GetByKey found.
        items.buffer.MENUSETTING = static_cast<uint8_t>(c.kind);
        items.Put();
      }
    }
  });
  std::vector<Row> rows;
  std::vector<FieldId> fields;
  for (const Case& c : kCases) fields.push_back(c.field);
  std::vector<FieldId> unseen_with_tree;
  std::vector<FieldId> unseen_after;
  RunProgram([&](ScriptedUser& user) {
    rows = TreeRows(user);
    unseen_with_tree = Unseen(user, fields);
    // Storing look "0" and restyling stops the tree, so `unseen_after` shows what the bar gets
    // back.
    OnFrame(user, [](ZOVRestyleClass& r) {
      StoreWhileRunning(restyle::kCustomMenuLook, "0");
      r.Restyle(0, 1);
    });
    unseen_after = Unseen(user, fields);
  });
  const auto has = [](const std::vector<FieldId>& v, FieldId f) {
    return std::ranges::find(v, f) != v.end();
  };
  // From the table: kind 1 joins the tree and leaves the bar, kind 2 leaves both while the tree
  // runs, kind 0 stays in the bar only, and kind 3 stays in both. The item -2 of kind 3 is unseen
  // only because its menu -1 left the bar.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RowOf(rows, c.field) != nullptr, c.in_tree);
    EXPECT_EQ(!has(unseen_with_tree, c.field), c.seen_with_tree);
    EXPECT_EQ(!has(unseen_after, c.field), c.seen_after);
  }
  // A menu that stays out keeps its items out.
  EXPECT_EQ(RowOf(rows, -8), nullptr);
  EXPECT_EQ(RowOf(rows, -15), nullptr);
}

TEST_F(MenuTreeTest, ASubmenuOfThreeHundredChildrenShowsItsFirst255) {
  StoreLook("2");
  std::vector<FieldId> made;
  BeforeFirstBuild([&](ZOVRestyleClass& r) {
    // Created under the Window menu (-18), after its three own items: 303 children in all.
    for (int i = 1; i <= 300; ++i) {
      const FieldId f = r.PROCEDUREWINDOW->Create(0, platform::ui::ControlType::kItem, -18);
      r.PROCEDUREWINDOW->Set(f, Prop::Text, "Window " + std::to_string(i));
      made.push_back(f);
    }
  });
  std::vector<Row> rows;
  RunProgram([&](ScriptedUser& user) { rows = TreeRows(user); });
  const auto window_menu = std::ranges::find(rows, -18, &Row::field);
  ASSERT_NE(window_menu, rows.end());
  // Window is the last top-level menu, so every row after it is one of its children.
  const std::vector<Row> children(window_menu + 1, rows.end());
  // Only 255 children are kept: the 3 own items (Tile first), then "Window 1" up to "Window 252",
  // which is 3 + 252 = 255. made[252], "Window 253", is the first one left out.
  ASSERT_EQ(children.size(), 255u);
  EXPECT_EQ(children[0].field, -19);
  EXPECT_EQ(children[3].text, "Window 1");
  EXPECT_EQ(children[254].text, "Window 252");
  EXPECT_EQ(RowOf(rows, made[252]), nullptr);
}

TEST_F(MenuTreeTest, IconsAndStylesAreSharedByTheRowsThatLookAlike) {
  StoreLook("2");
  std::vector<Row> rows;
  RunProgram([&](ScriptedUser& user) {
    OnFrame(user, [](ZOVRestyleClass& r) {
      platform::ui::Window& frame = *r.PROCEDUREWINDOW;
      // The picture given to an item is the one the web links menu shows, so both should end up
      // with one number.
      frame.Set(-2, Prop::Icon, "ZOVWeb.gif");  // the picture of the web links' menu
      frame.Set(-4, Prop::FontCharSet, "2");    // differs from -6 by its character set only
      frame.Set(-5, Prop::FontStyle, "700");
      // Rebuilds the rows after the properties change; without it the tree would still hold the
      // rows from the start.
      r.BuildMenuStructure();
    });
    rows = TreeRows(user);
  });
  const auto at = [&](FieldId f) {
    const Row* row = RowOf(rows, f);
    EXPECT_NE(row, nullptr) << f;
    return row != nullptr ? *row : Row{};
  };
  // Items without a picture share number 1; the menus' three pictures each have their own.
  EXPECT_EQ(at(-8).icon, 1);
  EXPECT_EQ(at(-15).icon, 1);
  const std::vector<int16_t> menus = {at(-1).icon, at(-7).icon, at(-10).icon};
  // The three top-level menus each show a different picture, so they get three distinct numbers,
  // all above the no-picture number 1.
  EXPECT_EQ(std::set<int16_t>(menus.begin(), menus.end()).size(), 3u);
  EXPECT_TRUE(std::ranges::none_of(menus, [](int16_t n) { return n < 2; }));
  EXPECT_EQ(at(-2).icon, at(-10).icon);
  // A disabled item takes style 1.
  EXPECT_EQ(at(-3).style, 1);
  // The character set alone does not split a style, so -4 and -6 share one style number.
  EXPECT_EQ(at(-4).style, at(-6).style);
  // A font style of its own gives -5 a style number of its own.
  EXPECT_NE(at(-5).style, at(-6).style);
}

TEST_F(MenuTreeTest, ATreeWindowsListTakesTheLineHeightStylesAndThePicturesThatCanBeShown) {
  // " 11" in columns 2 to 4 sets the tree's font size to 11; the list's line height comes out as
  // 13.
  StoreLook(Look("2", " 11"));
  { std::ofstream(dir() / "mine.ico") << "ico"; }
  std::string line_height;
  std::map<std::string, std::string> shown;  // picture set on the item, picture in the list
  RunProgram([&](ScriptedUser& user) {
    OnFrame(user, [&](ZOVRestyleClass& r) {
      platform::ui::Window& frame = *r.PROCEDUREWINDOW;
      frame.Set(-2, Prop::Icon, "~Custom.ico");  // the program's own
      frame.Set(-4, Prop::Icon, "mine.ico");     // a file that exists
      frame.Set(-5, Prop::Icon, "gone.ico");     // neither
      // As the internal look's window has its tree list.
      ASSERT_NE(r.MENUTREEWINDOW, nullptr);
      // BuildMenuStructure sends the styles and the icon list to MENUTREELIST, so the list has to
      // exist before the rebuild.
      r.MENUTREELIST = r.MENUTREEWINDOW->Create(0, platform::ui::ControlType::kList);
      r.BuildMenuStructure();
      line_height = r.MENUTREEWINDOW->Get(r.MENUTREELIST, Prop::LineHeight);
      // Every style reaches the list under its number.
      const platform::Queue<restyle::MenuStructureFontRecord>& styles = *r.MENUSTRUCTUREFONTQUEUE;
      ASSERT_GT(styles.Records(), 0u);
      for (size_t i = 1; i <= styles.Records(); ++i) {
        const restyle::MenuStructureFontRecord& style = styles.entry(i);
        const auto list = [&](Prop prop) {
          return r.MENUTREEWINDOW->Get(r.MENUTREELIST, prop, style.FONTNUMBER);
        };
        SCOPED_TRACE(style.FONTNUMBER);
        EXPECT_EQ(list(Prop::Font), std::string(style.FONTNAME.view()));
        // The size comes from the look value (11) for every style, not from the style record.
        EXPECT_EQ(list(Prop::FontSize), "11");
        EXPECT_EQ(list(Prop::FontStyle), std::to_string(style.FONTSTYLE));
        EXPECT_EQ(list(Prop::FontColor), std::to_string(style.TEXTCOLOR));
        EXPECT_EQ(list(Prop::Color), std::to_string(style.BACKCOLOR));
        EXPECT_EQ(list(Prop::SelectedColor), std::to_string(style.TEXTSELECTED));
        EXPECT_EQ(list(Prop::SelectedFillColor), std::to_string(style.BACKSELECTED));
      }
      const std::vector<Row> rows = Rows(r);
      for (FieldId f : {-2, -4, -5}) {
        const Row* row = RowOf(rows, f);
        ASSERT_NE(row, nullptr);
        // Maps the picture set on the item to the entry of the list's icon list at the row's icon
        // number. A file that cannot be found falls back to "~ZOVMenuItem.ico", which is also the
        // look's default icon.
        shown[frame.Get(f, Prop::Icon)] =
            r.MENUTREEWINDOW->Get(r.MENUTREELIST, Prop::IconList, row->icon);
      }
      r.MENUTREELIST = 0;
    });
  });
  EXPECT_EQ(line_height, "13");
  EXPECT_EQ(shown, (std::map<std::string, std::string>{{"~Custom.ico", "~Custom.ico"},
                                                       {"mine.ico", "mine.ico"},
                                                       {"gone.ico", "~ZOVMenuItem.ico"}}));
}

TEST_F(MenuTreeTest, TheXPLookTakesTheItemsOwnColoursWhereSetAndTheTreeLookTakesThemAsTheyAre) {
  // The colours that the XP look falls back to, the same four kDefaults that the look-value case
  // expects for blank colour fields.
  constexpr int32_t kLookText = 0x80000002;
  constexpr int32_t kLookBack = 0x8000000E;
  struct Case {
    std::string_view name;
    std::string_view look;
    std::array<int32_t, 4> item;   // FontColor, then FillColor 1, 2 and 3
    std::array<int32_t, 4> style;  // text, background, selected text, selected background
  };
  // Under XP, an item's own colour (not -1) replaces the look's; its text colour also serves as
  // the selected text when it has no third colour, and its ground also serves as the selected
  // ground when it has no fourth. The tree look copies all four as they are, -1 included.
  const Case kCases[] = {
      {"XP, none of its own", "1", {-1, -1, -1, -1}, {kLookText, kLookBack, kLookText, kLookBack}},
      {"XP, text colour", "1", {255, -1, -1, -1}, {255, kLookBack, 255, kLookBack}},
      {"XP, text and ground", "1", {255, 65280, -1, -1}, {255, 65280, 255, 65280}},
      {"XP, all four", "1", {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"XP, selected only", "1", {-1, -1, 3, 4}, {kLookText, kLookBack, 3, 4}},
      {"tree, none of its own", "2", {-1, -1, -1, -1}, {-1, -1, -1, -1}},
      {"tree, all four", "2", {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StoreLook(c.look);
    std::array<int32_t, 4> shown{};
    RunProgram([&](ScriptedUser& user) {
      OnFrame(user, [&](ZOVRestyleClass& r) {
        platform::ui::Window& frame = *r.PROCEDUREWINDOW;
        frame.Set(-16, Prop::FontColor, std::to_string(c.item[0]));
        // Colour indexes 1 to 3 are the item's fill colours, which become the background, the
        // selected text and the selected background.
        for (int32_t i = 1; i <= 3; ++i) {
          frame.Set(-16, Prop::Color, std::to_string(c.item[i]), i);
        }
        r.BuildMenuStructure();
        const std::vector<Row> rows = Rows(r);
        const Row* row = RowOf(rows, -16);
        ASSERT_NE(row, nullptr);
        platform::Queue<restyle::MenuStructureFontRecord>& styles = *r.MENUSTRUCTUREFONTQUEUE;
        // Looks the row's style up by its number; the assertion fails the case if the row points
        // at no style record.
        styles.ClearBuffer();
        styles.buffer.FONTNUMBER = row->style;
        ASSERT_TRUE(styles.GetByKey({styles.Asc(&restyle::MenuStructureFontRecord::FONTNUMBER)}));
        shown = {styles.buffer.TEXTCOLOR, styles.buffer.BACKCOLOR, styles.buffer.TEXTSELECTED,
                 styles.buffer.BACKSELECTED};
      });
    });
    EXPECT_EQ(shown, c.style);
  }
}

TEST_F(MenuTreeTest, TheLookValueFillsTheTreesFieldsAndBlankFieldsTakeTheirDefaults) {
  struct Expected {
    uint8_t look;
    int32_t size;
    std::array<int64_t, 4> colours;
    uint8_t hide_last;
    std::string face;  // empty: the frame's
    std::string icon;
  };
  struct Case {
    std::string_view name;
    std::string look;
    Expected expected;
  };
  // The defaults for blank colour fields, the same values the XP look uses when an item has no
  // colours of its own.
  const std::array<int64_t, 4> kDefaults = {0x80000002, 0x8000000E, 0x80000002, 0x8000000E};
  const Case kCases[] = {
      {"1 and blanks",
       Look("1") + std::string(100, ' '),
       {1, 8, kDefaults, 1, "", "~ZOVMenuItem.ico"}},
      {"all given",
       Look("2", " 12", {"255", "65280", "16711680", "0"}, "0", "DejaVu Serif", "tree.ico"),
       {2, 12, {255, 65280, 16711680, 0}, 0, "DejaVu Serif", "tree.ico"}},
      {"size 0", Look("2", "  0"), {2, 8, kDefaults, 1, "", "~ZOVMenuItem.ico"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StoreLook(c.look);
    Expected seen;
    std::string frame_face;
    RunProgram([&](ScriptedUser& user) {
      OnFrame(user, [&](ZOVRestyleClass& r) {
        seen = {r.STYLEPROPERTIES.ENABLEMENUTREE,
                r.MENUTREEITEMHEIGHT,
                {r.MENUTREEITEMCOLOR, r.MENUTREEITEMBACKGROUNDCOLOR, r.MENUTREEITEMSELECTEDCOLOR,
                 r.MENUTREEITEMSELECTEDBACKGROUND},
                r.MENUTREELASTSTARTEDMENUITEMS,
                std::string(platform::Clip(r.MENUTREEFONT.view())),
                std::string(platform::Clip(r.MENUTREEDEFAULTICON.view()))};
        // The frame's typeface, read in the same turn, is what an empty `face` stands for.
        frame_face = platform::Clip(r.PROCEDUREWINDOW->Get(0, Prop::Font));
      });
    });
    EXPECT_EQ(seen.look, c.expected.look);
    EXPECT_EQ(seen.size, c.expected.size);
    EXPECT_EQ(seen.colours, c.expected.colours);
    EXPECT_EQ(seen.hide_last, c.expected.hide_last);
    EXPECT_EQ(seen.face, c.expected.face.empty() ? frame_face : c.expected.face);
    EXPECT_EQ(seen.icon, c.expected.icon);
  }
}

TEST_F(MenuTreeTest, TheTreeThreadStartsWithTheLookAndTheObjectAndFollowsTheFramesSize) {
  struct Case {
    std::string_view look;
    std::string_view window;
    std::string_view label;
  };
  const Case kCases[] = {
      {"1", "ZOVRestyleClass.XPMenuTreeWindow 1", kXPTree},
      {"2", "ZOVRestyleClass.InternalMenuTreeWindow 2", kInternalTree},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.look);
    StoreLook(c.look);
    std::string object;
    std::vector<std::string> started;
    std::vector<std::string> windows;
    std::vector<std::string> labels;
    bool stored = false;
    int16_t client_height = 0;
    std::string tree_height;
    RunProgram([&](ScriptedUser& user) {
      const WindowHandle frame = Frame(user);
      OnFrame(user, [&](ZOVRestyleClass& r) {
        // The thread's start call carries the restyle object's address as a number, followed by
        // the look; the expected call text is built from this.
        object = std::to_string(reinterpret_cast<uintptr_t>(&r));
        // The thread number has to be stored both in the frame's object and in the style manager,
        // and has to be the same non-zero number in both.
        stored = r.MENUTREETHREAD != 0 && r.MENUTREETHREAD == Program().StyleManager.MENUTREETHREAD;
      });
      // A refresh must not start another tree: `started` must still hold one call.
      platform::ui::PostToWindow(frame, kConnectionChanged);
      user.WaitUntilIdle();
      started = Calls("MenuTreeThread ");
      windows = Calls("ZOVRestyleClass.XPMenuTreeWindow");
      for (const std::string& w : Calls("ZOVRestyleClass.InternalMenuTreeWindow")) {
        windows.push_back(w);
      }
      for (const auto& w : display.Windows()) {
        if (w.view.label == kInternalTree || w.view.label == kXPTree) {
          labels.push_back(w.view.label);
        }
      }
      // The user makes the frame taller: the tree follows it.
      platform::ui::RectDu at = user.Control(frame, 0).at;
      at.height += 40;
      platform::ui::Input in;
      in.kind = platform::ui::Input::Kind::kSized;
      in.at = at;
      platform::ui::PostInput(frame, in);
      user.WaitUntilIdle();
      OnFrame(user, [&](ZOVRestyleClass& r) {
        // The tree's height has to match the client height that the style manager holds after the
        // resize.
        client_height = Program().StyleManager.APPLICATIONCLIENTHEIGHT;
        ASSERT_NE(r.MENUTREEWINDOW, nullptr);
        tree_height = r.MENUTREEWINDOW->Get(0, Prop::Height);
      });
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(started,
              (std::vector<std::string>{"MenuTreeThread " + object + " " + std::string(c.look)}));
    EXPECT_EQ(windows, (std::vector<std::string>{std::string(c.window)}));
    EXPECT_EQ(labels, (std::vector<std::string>{std::string(c.label)}));
    EXPECT_EQ(tree_height, std::to_string(client_height));
    // Clears the call log so the next look's case sees its own calls only.
    ClearCalls();
  }
}

TEST_F(MenuTreeTest, OnlyTheApplicationFrameEverGetsATree) {
  restyle::testing::WriteRestyleFiles([](RestyleFileBuilder& b) {
    // Looks stored for type 25, globally and for the connection window's procedure, never start a
    // tree: only the frame's type 24 in "Main" does.
    b.Value(b.Set(std::string(restyle::kGlobalSettings), "ControlType 25"),
            restyle::kCustomMenuLook, "2");
    b.Value(b.Set("ChooseODBCconnection", "ControlType 25"), restyle::kCustomMenuLook, "1");
  });
  std::vector<std::string> started;
  RunProgram([&](ScriptedUser& user) {
    // F2 opens the connection window, which is then styled with the stored looks.
    user.PressKey(Frame(user), platform::ui::kF2Key);
    user.Window("Choose an ODB Cconnection");
    user.WaitUntilIdle();
    started = Calls("MenuTreeThread");
  });
  EXPECT_TRUE(started.empty());
}

// Every way the tree stops gives the frame its menu bar back; what the frame hid before the
// tree was first built stays hidden.
TEST_F(MenuTreeTest, TheMenuBarComesBackWheneverTheTreeStops) {
  struct Case {
    std::string_view name;
    // Acts on the running program to stop the tree; empty for the cases that are set up by the
    // hook instead.
    std::function<void(ScriptedUser&)> stop;
    bool started;      // a tree thread ran
    bool window_open;  // a tree window was open before the stop
  };
  // Builds a stop action that stores a value and restyles the frame. Reload 1 restyles with (1,
  // 0), any other value with (0, 1), the same calls the other cases make.
  const auto store_and_restyle = [this](int32_t property, std::string value, uint8_t reload) {
    return [this, property, value, reload](ScriptedUser& user) {
      OnFrame(user, [&](ZOVRestyleClass& r) {
        StoreWhileRunning(property, value);
        r.Restyle(reload, reload == 1 ? 0 : 1);
      });
    };
  };
  const Case kCases[] = {
      {"look 0", store_and_restyle(restyle::kCustomMenuLook, "0", 0), true, true},
      {"look blank", store_and_restyle(restyle::kCustomMenuLook, "", 0), true, true},
      {"styling disabled", store_and_restyle(restyle::kDisableStyling, "1", 1), true, true},
      // The tree window finds nothing to show and ends at once: no window opens.
      {"the structure is empty", [](ScriptedUser&) {}, true, false},
      {"the start fails", [](ScriptedUser&) {}, false, false},
  };
  const std::vector<FieldId> menus(std::begin(kTopLevel), std::end(kTopLevel));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StoreLook("2");
    // Before the first build the frame hides the edit menu; with an empty structure the tree
    // thread finds no rows at its first turn, after the frame has filled them.
    const bool empty = c.started && !c.window_open;
    // Orders the hook's two steps: the first ApplyMenuTree hides Edit and, for a failed start,
    // refuses the next thread start; then the first BuildMenuStructure, and only that one, empties
    // the queue.
    auto step = std::make_shared<std::atomic<int>>(0);
    OnCall([&c, empty, step](std::string_view call) {
      ZOVRestyleClass* r = TEST_RunningRestyle();
      if (r == nullptr || r->PROCEDURENAME != "Main") return;
      if (call == "ZOVRestyleClass.ApplyMenuTree" && *step == 0) {
        ++*step;
        r->PROCEDUREWINDOW->Set(-14, Prop::Hide, "1");
        // Makes the platform refuse the tree thread's start; reset to 0 after the run so later
        // cases start normally.
        if (!c.started) platform::ui::TEST_RefuseStarts(1);
      } else if (call == "ZOVRestyleClass.BuildMenuStructure" && *step == 1) {
        ++*step;
        if (empty) r->MENUSTRUCTUREQUEUE->Free();
      }
    });
    std::vector<FieldId> unseen_with_tree;
    // Start values the program never produces, so any value not written fails its check.
    size_t windows_with_tree = 99;
    std::vector<FieldId> unseen_after;
    platform::ui::ThreadId tree_after = 99;
    uint8_t built_after = 99;
    size_t windows_after = 99;
    RunProgram([&](ScriptedUser& user) {
      // The hook is removed once the program runs, so later builds are left alone.
      OnCall({});
      unseen_with_tree = Unseen(user, menus);
      windows_with_tree = TreeWindows();
      c.stop(user);
      // With styling disabled the tree is gone at once, before its thread has ended.
      OnFrame(user, [&](ZOVRestyleClass& r) {
        tree_after = Program().StyleManager.MENUTREETHREAD;
        built_after = r.MENUBUILD;
      });
      unseen_after = Unseen(user, menus);
      windows_after = TreeWindows();
    });
    platform::ui::TEST_RefuseStarts(0);
    EXPECT_EQ(Calls("MenuTreeThread").size(), c.started ? 1u : 0u);
    // While a tree window is open, all five menus leave the bar; otherwise only Edit, hidden by
    // the frame, is unseen.
    EXPECT_EQ(unseen_with_tree, c.window_open ? menus : std::vector<FieldId>{-14});
    EXPECT_EQ(windows_with_tree, c.window_open ? 1u : 0u);
    EXPECT_EQ(windows_after, 0u);
    // Whichever way the tree stopped, the bar is back with Edit still hidden.
    EXPECT_EQ(unseen_after, std::vector<FieldId>{-14});
    // The style manager's tree number is cleared in every case.
    EXPECT_EQ(tree_after, 0);
    // A failed start leaves the structure built, so the tree stays off.
    EXPECT_EQ(built_after, c.started ? 0 : 1);
    ClearCalls();
  }
}

TEST_F(MenuTreeTest, WithStylingDisabledTheTreesNumberIsClearedBeforeItsThreadEnds) {
  StoreLook("2");
  platform::ui::ThreadId during = 99;
  platform::ui::ThreadId before = 0;
  RunProgram([&](ScriptedUser& user) {
    // Non-zero here shows that a tree ran before styling was switched off.
    before = TreeThread(user);
    OnFrame(user, [&](ZOVRestyleClass& r) {
      StoreWhileRunning(restyle::kDisableStyling, "1");
      // The same restyle as the "styling disabled" stop case; the number is read in the same frame
      // turn, before the tree thread has had a turn to end.
      r.Restyle(1, 0);
      // The tree thread has not run since: its window is still open.
      during = Program().StyleManager.MENUTREETHREAD;
    });
  });
  EXPECT_NE(before, 0);
  EXPECT_EQ(during, 0);
}

TEST_F(MenuTreeTest, ClosingTheFrameEndsTheTreeThreadBeforeItsObjectGoesAndBeforeShutdown) {
  StoreLook("2");
  // At each call: whether a tree window is open and whether a tree runs.
  std::vector<std::string> seen;
  size_t windows_before = 0;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle frame = Frame(user);
    windows_before = TreeWindows();
    OnCall([&seen](std::string_view call) {
      // Only the frame's restyle object going away and the manager's shutdown are recorded.
      if (call != "ZOVRestyleClass.Destruct Main" && call != "ZOVStylemanagerClass.Shutdown") {
        return;
      }
      bool open = false;
      // Looks through every open window for the internal tree's label, so a tree window still open
      // at either call is seen.
      for (WindowHandle w : platform::ui::OpenWindows()) {
        const platform::ui::Window* window = platform::ui::FindWindow(w);
        open = open || (window != nullptr && window->structure().label == kInternalTree);
      }
      seen.push_back(std::string(call) + (open ? " tree open" : "") +
                     (Program().StyleManager.MENUTREETHREAD != 0 ? " tree runs" : ""));
    });
    // Closing by the close box is the user's way out, taking the frame's own close path.
    user.CloseBox(frame);
    user.WaitUntilIdle();
  });
  EXPECT_EQ(windows_before, 1u);
  // Both calls come with no suffix: the tree window is closed and the thread number cleared before
  // the object goes, and again at shutdown.
  EXPECT_EQ(seen, (std::vector<std::string>{"ZOVRestyleClass.Destruct Main",
                                            "ZOVStylemanagerClass.Shutdown"}));
}

TEST_F(MenuTreeTest, RestyleAllWithATreeOpenLeavesExactlyOneTreeWhoseNumberIsStored) {
  StoreLook("2");
  platform::ui::ThreadId first = 0;
  platform::ui::ThreadId stored = 0;
  platform::ui::ThreadId own = 0;
  size_t windows = 0;
  size_t started = 0;
  size_t windows_after_stop = 99;
  RunProgram([&](ScriptedUser& user) {
    first = TreeThread(user);
    auto done = std::make_shared<std::atomic<bool>>(false);
    // On the frame's own event the hook starts the restyle-all on a thread of its own, while the
    // frame's tree is open.
    OnCall([done](std::string_view call) {
      if (call == "ZOVAgentClass.HandleEvent Main" && platform::ui::Event() == kOnFrame &&
          !done->exchange(true)) {
        // Restyle-all yields: it runs on a thread of its own, as from a configuration window.
        platform::ui::Start([] { Program().StyleManager.RestyleAllWindows(); });
      }
    });
    // Waits until the restyle-all and the new tree have settled before reading the numbers.
    platform::ui::PostToWindow(Frame(user), kOnFrame);
    user.WaitUntilIdle();
    OnCall({});
    OnFrame(user, [&](ZOVRestyleClass& r) {
      stored = Program().StyleManager.MENUTREETHREAD;
      own = r.MENUTREETHREAD;
    });
    windows = TreeWindows();
    // Two tree-thread starts in all: the first tree, and the one built again by the restyle-all.
    started = Calls("MenuTreeThread").size();
    // The new tree can be stopped.
    OnFrame(user, [](ZOVRestyleClass& r) {
      StoreWhileRunning(restyle::kCustomMenuLook, "0");
      r.Restyle(0, 1);
    });
    windows_after_stop = TreeWindows();
  });
  EXPECT_NE(first, 0);
  // The first tree's window has gone: one is open.
  EXPECT_EQ(started, 2u);
  EXPECT_EQ(windows, 1u);
  EXPECT_NE(stored, 0);
  // The stored number is the new tree's, held the same in the frame's object, not the first
  // tree's.
  EXPECT_NE(stored, first);
  EXPECT_EQ(own, stored);
  EXPECT_EQ(windows_after_stop, 0u);
}

// The internal look's tree window, as the user works it.
constexpr FieldId kMinimizeText = 1;
// Field numbers in the internal tree window; 3 (dock left) and 8 (close) are declared in the grip
// case.
constexpr FieldId kApplicationMenu = 2;
constexpr FieldId kDockFloat = 4;
constexpr FieldId kDockRight = 5;
constexpr FieldId kMinimize = 6;
constexpr FieldId kRestore = 7;
constexpr FieldId kLastStarted = 9;
constexpr FieldId kCaption = 10;
constexpr FieldId kTreeList = 11;
constexpr FieldId kGrip = 12;
// The look with the last started items shown.
const std::string kWithLastStarted = Look("2", "", {}, "0");

class TreeWindowTest : public MenuTreeTest {
 protected:
  // The internal look's tree window found by its label.
  WindowHandle Tree(ScriptedUser& user) { return user.Window(kInternalTree); }

  // What the tree window's model says of `field` (0: the window), read on the frame's thread.
  std::string TreeProp(ScriptedUser& user, FieldId field, Prop p) {
    // Reads the tree window's own model on the frame's thread, so it sees what the frame last set,
    // whether or not the display has caught up.
    std::string value;
    OnFrame(user, [&](ZOVRestyleClass& r) {
      ASSERT_NE(r.MENUTREEWINDOW, nullptr);
      value = r.MENUTREEWINDOW->Get(field, p);
    });
    return value;
  }

  // The row of menu entry `field` in the tree list, from 1; its menu opened first by the
  // tree button, as the user opens it.
  int32_t RowOpened(ScriptedUser& user, FieldId field) {
    // Finds the entry's row, then the nearest earlier row with a negative level, a closed menu.
    // For an item (level above 1) it presses that menu's tree button. Returns the entry's row
    // counted from 1, or 0 when it is missing.
    const std::vector<Row> rows = TreeRows(user);
    const auto it = std::ranges::find(rows, field, &Row::field);
    EXPECT_NE(it, rows.end()) << field;
    if (it == rows.end()) return 0;
    const auto menu = std::find_if(std::make_reverse_iterator(it), rows.rend(),
                                   [](const Row& r) { return r.level < 0; });
    if (menu != rows.rend() && it->level > 1) {
      // The distance from rend() to a reverse iterator is the 1-based row of the element it points
      // at: a menu in the first row gives 1.
      user.PressTreeButton(Tree(user), kTreeList, static_cast<int32_t>(rows.rend() - menu));
    }
    // Hidden rows still count in the list, so opening a menu leaves every row's number as it was.
    return static_cast<int32_t>(it - rows.begin()) + 1;
  }

  void Choose(ScriptedUser& user, FieldId field) {
    const int32_t row = RowOpened(user, field);
    // Selecting the row is how the user chooses an entry; the frame then runs the entry's command.
    user.SelectRow(Tree(user), kTreeList, row);
  }

  // The texts the last started combo lists.
  std::vector<std::string> LastStarted(ScriptedUser& user) {
    std::vector<std::string> texts;
    // Empty when the window has no combo; each text is the row's first column.
    if (auto rows = user.Rows(Tree(user), kLastStarted)) {
      for (const auto& row : rows->rows) texts.push_back(row.empty() ? "" : row[0]);
    }
    return texts;
  }

  // A mouse-down carrying the left double-click key on `field`, posted to the window as input.
  static void DoubleClick(WindowHandle window, FieldId field) {
    platform::ui::Input in;
    in.kind = platform::ui::Input::Kind::kMouseDown;
    in.field = field;
    in.key = platform::ui::kMouseLeft2;
    platform::ui::PostInput(window, in);
  }
};

TEST_F(TreeWindowTest, AStoredWidthBelowTheLeastOpensTheTreeAtTheLeast) {
  StoreLook("2", [](RestyleFileBuilder& b) {
    restyle::ControlPropertyGroup position;
    position.ENABLED = 1;
    // Five characters each: x 10, y 20, width 60, height 150. The width 60 is below the least
    // width of 90.
    position.VALUE = "10   20   60   150  ";
    // Stored in the set the tree window reads its settings from, under "~TreeMenu Position".
    b.store().SaveGroup(position, -3, "~TreeMenu Position");
  });
  std::string width;
  std::string x;
  RunProgram([&](ScriptedUser& user) {
    width = TreeProp(user, 0, Prop::Width);
    x = TreeProp(user, 0, Prop::Xpos);
  });
  EXPECT_EQ(width, "90");
  // Only the width is raised; the stored x comes back as given.
  EXPECT_EQ(x, "10");
}

TEST_F(TreeWindowTest, MinimizeAndRestoreAlternateEachDisabledInTurn) {
  StoreLook("2");
  struct Seen {
    bool minimize_enabled;
    bool restore_enabled;
    bool text_shown;
    bool tree_shown;
    std::string width;
  };
  std::vector<Seen> seen;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle tree = Tree(user);
    const auto look = [&] {
      seen.push_back({user.Control(tree, kMinimize).enabled, user.Control(tree, kRestore).enabled,
                      user.Control(tree, kMinimizeText).visible,
                      user.Control(tree, kTreeList).visible, TreeProp(user, 0, Prop::Width)});
    };
    look();
    user.Click(tree, kMinimize);
    look();
    user.Click(tree, kRestore);
    look();
    user.Click(tree, kMinimize);
    look();
  });
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    // Every second look is taken after a minimize: the first look, at the start, shows the tree
    // restored.
    const bool minimized = i % 2 == 1;
    EXPECT_EQ(seen[i].minimize_enabled, !minimized);
    EXPECT_EQ(seen[i].restore_enabled, minimized);
    EXPECT_EQ(seen[i].text_shown, minimized);
    EXPECT_EQ(seen[i].tree_shown, !minimized);
    // Minimized the window narrows to 12 units and shows its minimize text instead of the list;
    // restored it is 101 wide again.
    EXPECT_EQ(seen[i].width, minimized ? "12" : "101");
  }
}

TEST_F(TreeWindowTest, ADisabledItemOrASeparatorIsRefusedAndTheDisabledItemsTipSaysSo) {
  StoreLook(kWithLastStarted);
  std::vector<std::string> last_started;
  std::string selected_after;
  std::string selected_after_separator;
  int32_t copy_row = 0;
  std::vector<platform::ui::StdAction> actions;
  std::string disabled_tip;
  std::string enabled_tip;
  std::string hovered_selected;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle tree = Tree(user);
    // Copy is chosen first, so that a refused choice can be seen leaving this selection in place.
    Choose(user, -16);  // Copy
    copy_row = RowOpened(user, -16);
    Choose(user, -3);  // No connection selected, disabled
    selected_after = TreeProp(user, kTreeList, Prop::Selected);
    const std::vector<Row> rows = TreeRows(user);
    // Separators are found by their 255 dashes; their fields are made at run time.
    const auto separator = std::ranges::find(rows, std::string(255, '-'), &Row::text);
    ASSERT_NE(separator, rows.end());
    Choose(user, separator->field);
    selected_after_separator = TreeProp(user, kTreeList, Prop::Selected);
    last_started = LastStarted(user);
    actions = display.std_actions(Frame(user));
    // Resting the mouse on the row and firing the window's timer lets the tree update its tip and
    // selection.
    user.MoveMouse(tree, 20, 40, kTreeList, RowOpened(user, -3));
    user.FireTimer(tree);
    disabled_tip = TreeProp(user, kTreeList, Prop::Tip);
    const int32_t choose_row = RowOpened(user, -2);
    user.MoveMouse(tree, 20, 30, kTreeList, choose_row);
    user.FireTimer(tree);
    enabled_tip = TreeProp(user, kTreeList, Prop::Tip);
    // The hovered row is also selected, as the tree's hover does.
    hovered_selected = TreeProp(user, kTreeList, Prop::Selected) == std::to_string(choose_row)
                           ? "hovered row"
                           : "other";
  });
  // Only Copy was listed: the refused entries neither ran nor joined the last started.
  EXPECT_EQ(last_started, (std::vector<std::string>{"Copy"}));
  EXPECT_EQ(selected_after, std::to_string(copy_row));
  EXPECT_EQ(selected_after_separator, std::to_string(copy_row));
  EXPECT_EQ(actions, (std::vector<platform::ui::StdAction>{platform::ui::StdAction::kCopy}));
  EXPECT_EQ(disabled_tip, "No connection selected is DISABLED");
  EXPECT_EQ(enabled_tip, "Choose ODBC connection  F2");
  EXPECT_EQ(hovered_selected, "hovered row");
}

TEST_F(TreeWindowTest, AMenuOpensAndClosesByItsButtonOrWhenChosenButADisabledOneStaysClosed) {
  struct Case {
    std::string_view name;
    bool disabled;
    bool by_button;
  };
  const Case kCases[] = {
      {"by its button", false, true},
      {"chosen", false, false},
      {"disabled, by its button", true, true},
      {"disabled, chosen", true, false},
  };
  constexpr FieldId kWebLinks = -10;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StoreLook("2");
    if (c.disabled) {
      BeforeFirstBuild(
          [](ZOVRestyleClass& r) { r.PROCEDUREWINDOW->Set(kWebLinks, Prop::Disable, "1"); });
    }
    std::vector<int32_t> levels;
    RunProgram([&](ScriptedUser& user) {
      const auto level = [&] {
        const std::vector<Row> rows = TreeRows(user);
        const Row* row = RowOf(rows, kWebLinks);
        return row == nullptr ? 0 : row->level;
      };
      const auto row = [&] {
        const std::vector<Row> rows = TreeRows(user);
        return static_cast<int32_t>(std::ranges::find(rows, kWebLinks, &Row::field) -
                                    rows.begin()) +
               1;
      };
      // The level starts at -1, closed; opening sets it to 1 and closing makes it -1 again.
      levels.push_back(level());
      for (int i = 0; i < 2; ++i) {
        if (c.by_button) {
          user.PressTreeButton(Tree(user), kTreeList, row());
        } else {
          // Another row first, so that the menu's row is a new selection each time.
          user.SelectRow(Tree(user), kTreeList, 1);
          // Choosing a menu row toggles it as its button does, unless the menu is disabled.
          user.SelectRow(Tree(user), kTreeList, row());
        }
        levels.push_back(level());
      }
    });
    const std::vector<int32_t> kOpenedAndClosed{-1, 1, -1};
    const std::vector<int32_t> kStaysClosed{-1, -1, -1};
    // A disabled menu stays closed both by its button and when chosen.
    EXPECT_EQ(levels, c.disabled ? kStaysClosed : kOpenedAndClosed);
  }
}

TEST_F(TreeWindowTest, CloseClosesTheFrameAndAnotherStandardActionRunsWithoutAControlLeft) {
  StoreLook("2");
  std::vector<platform::ui::StdAction> actions;
  size_t fields_before = 0;
  size_t fields_after = 0;
  bool frame_open_after_exit = true;
  RunProgram([&](ScriptedUser& user) {
    // The number of fields is counted so that a standard action can be seen leaving no extra
    // control in the window.
    OnFrame(user, [&](ZOVRestyleClass& r) { fields_before = r.MENUTREEWINDOW->Fields().size(); });
    Choose(user, -19);  // Tile
    user.WaitUntilIdle();
    // Tile reaches the frame as its standard tile action.
    actions = display.std_actions(Frame(user));
    OnFrame(user, [&](ZOVRestyleClass& r) { fields_after = r.MENUTREEWINDOW->Fields().size(); });
    const WindowHandle frame = Frame(user);
    // Exit program runs the frame's close, so the frame window is gone once all is idle.
    Choose(user, -6);  // Exit program
    user.WaitUntilIdle();
    frame_open_after_exit = display.FindWindow(frame).has_value();
  });
  EXPECT_EQ(actions, (std::vector<platform::ui::StdAction>{platform::ui::StdAction::kTile}));
  EXPECT_EQ(fields_after, fields_before);
  EXPECT_FALSE(frame_open_after_exit);
}

TEST_F(TreeWindowTest, AnItemChosenTwiceIsListedOnceAtTheTopOfTheLastStarted) {
  StoreLook(kWithLastStarted);
  std::vector<std::vector<std::string>> lists;
  std::string shown;
  RunProgram([&](ScriptedUser& user) {
    for (FieldId f : {-16, -17, -16}) {  // Copy, Paste, Copy
      Choose(user, f);
      lists.push_back(LastStarted(user));
    }
    shown = TreeProp(user, kLastStarted, Prop::Selected);
  });
  // The chosen item moves to the top; choosing Copy again moves it up rather than listing it
  // twice.
  EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{
                       {"Copy"}, {"Paste", "Copy"}, {"Copy", "Paste"}}));
  // The combo shows its first entry, the item chosen last.
  EXPECT_EQ(shown, "1");
}

TEST_F(TreeWindowTest, ChoosingFromTheLastStartedChoosesTheItemInTheTree) {
  StoreLook(kWithLastStarted);
  std::vector<platform::ui::StdAction> actions;
  std::vector<std::string> last_started;
  RunProgram([&](ScriptedUser& user) {
    Choose(user, -16);  // Copy
    Choose(user, -17);  // Paste
    // Row 2 is Copy, since Paste went to the top; choosing it runs Copy again and moves it back to
    // the top.
    user.SelectRow(Tree(user), kLastStarted, 2);
    actions = display.std_actions(Frame(user));
    last_started = LastStarted(user);
  });
  using platform::ui::StdAction;
  EXPECT_EQ(actions,
            (std::vector<StdAction>{StdAction::kCopy, StdAction::kPaste, StdAction::kCopy}));
  EXPECT_EQ(last_started, (std::vector<std::string>{"Copy", "Paste"}));
}

TEST_F(TreeWindowTest, HidingTheLastStartedLeavesNoComboAndTheTreeAtTheTop) {
  // The look's option "Hide last started menu items" shows in the restyle editor as it is in
  // force: ticked while its part is blank.
  struct Case {
    std::string look;
    bool combo;
    std::string top;
    std::string ticked;
  };
  // Look "2" alone leaves hide-last blank, which defaults to 1: no combo, list and grip at 13.
  // With "0" the combo is shown and both sit at 23.
  const Case kCases[] = {{"2", false, "13", "1"}, {kWithLastStarted, true, "23", "0"}};
  const auto editor_field = [](std::string_view equate) {
    return stylemanager::restyle_editor::kWindow.FindEquate(equate);
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.look);
    StoreLook(c.look, [](RestyleFileBuilder& b) {
      // Lists the look's property for type 24, so the restyle editor can show the property row
      // selected below.
      b.ListProperty(24, "CUSTOM MENU LOOK", restyle::kCustomMenuLook);
    });
    // Starts opposite to the expected value, so a run that never sets it fails.
    bool combo = !c.combo;
    std::string tree_top;
    std::string grip_top;
    std::string ticked;
    RunProgram([&](ScriptedUser& user) {
      // The control comes back with its own field only when the combo exists in the window.
      combo = user.Control(Tree(user), kLastStarted).field == kLastStarted;
      tree_top = TreeProp(user, kTreeList, Prop::Ypos);
      grip_top = TreeProp(user, kGrip, Prop::Ypos);
      // The frame's look in the restyle editor: the frame's own type, its procedure's sets.
      user.PressKey(Frame(user), 0x653);  // Ctrl+Alt+S
      // Opens the restyle editor from the configuration window.
      user.Click(user.Window("P16$CONFIGUREWINDOW"), "?CONFIGURERESTYLEBUTTON");
      const WindowHandle editor = user.Window("P23$CONFIGUREWINDOW");
      const FieldId types = editor_field("?CONTROLLIST");
      const auto rows = user.Rows(editor, types);
      ASSERT_NE(rows, nullptr);
      for (size_t i = 0; i < rows->rows.size(); ++i) {
        // The fourth column holds the type's name; the frame's type shows as "APPLICATION".
        if (platform::Clip(rows->rows[i][3]) == "APPLICATION") {
          user.SelectRow(editor, types, static_cast<int32_t>(i) + 1);
        }
      }
      // The second radio choice, after which the editor lists the procedure's sets as the existing
      // comment describes.
      user.Click(editor, editor_field("?CHANGEGLOBALPROPERTIES:RADIO2"));
      const FieldId properties = editor_field("?ACTIVEPROPERTYLIST");
      const auto listed = user.Rows(editor, properties);
      ASSERT_NE(listed, nullptr);
      for (size_t i = 0; i < listed->rows.size(); ++i) {
        if (platform::Clip(listed->rows[i][1]) == "CUSTOM MENU LOOK") {
          user.SelectRow(editor, properties, static_cast<int32_t>(i) + 1, 2);
        }
      }
      // The checkbox's screen text tells whether it is ticked.
      ticked = user.ScreenText(editor, editor_field("?CUSTOMMENUHIDEMENUITEMS"));
      user.Click(editor, editor_field("?OKBUTTON"));
      // Closes the editor and the configuration window so the program can end normally.
      user.Click(user.Window("P16$CONFIGUREWINDOW"), "?CLOSEBUTTON");
    });
    EXPECT_EQ(combo, c.combo);
    EXPECT_EQ(tree_top, c.top);
    EXPECT_EQ(grip_top, c.top);
    EXPECT_EQ(ticked, c.ticked);
  }
}

TEST_F(TreeWindowTest, ADoubleClickOnTheCaptionAsksTheApplicationToCloseUnlessStylingIsOff) {
  for (const bool styling : {true, false}) {
    SCOPED_TRACE(styling);
    StoreLook("2");
    // Starts opposite to the expected value, so a run that never sets it fails.
    bool frame_open = !styling;
    RunProgram([&](ScriptedUser& user) {
      const WindowHandle frame = Frame(user);
      if (!styling) {
        // The frame has read its options again, and styling is off, before its next pass.
        OnFrame(user, [](ZOVRestyleClass& r) {
          StoreWhileRunning(restyle::kDisableStyling, "1");
          // The options are read again so that styling is off for the frame before the double
          // click, without a restyle pass removing the tree.
          r.LoadWindowOptions();
        });
      }
      DoubleClick(Tree(user), kCaption);
      user.WaitUntilIdle();
      frame_open = display.FindWindow(frame).has_value();
    });
    EXPECT_EQ(frame_open, !styling);
  }
}

TEST_F(TreeWindowTest, TheCaptionMovesAFloatingTreeAndADockedTreesFrameUnlessItIsMaximized) {
  enum class Moves { kTree, kFrame, kNothing };
  struct Case {
    std::string_view name;
    bool floating;
    bool maximized;
    Moves moves;
  };
  const Case kCases[] = {
      {"docked", false, false, Moves::kFrame},
      {"docked, frame maximized", false, true, Moves::kNothing},
      {"floating", true, false, Moves::kTree},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StoreLook("2");
    // A value no window is given, so an unset reading fails; the display reports 0 when nothing is
    // being moved.
    WindowHandle moving = 99;
    WindowHandle frame = 0;
    WindowHandle tree = 0;
    int32_t frame_x_before = 0;
    int32_t frame_x_after = 0;
    RunProgram([&](ScriptedUser& user) {
      frame = Frame(user);
      tree = Tree(user);
      // The float button makes the tree a window of its own before the drag.
      if (c.floating) user.Click(tree, kDockFloat);
      if (c.maximized) {
        platform::ui::Input in;
        in.kind = platform::ui::Input::Kind::kMaximized;
        // Maximizes the frame through its input queue and waits until it has taken effect.
        platform::ui::PostInput(frame, in);
        user.WaitUntilIdle();
      }
      frame_x_before = display.FindWindow(frame)->view.at.x;
      user.MoveCursor(200, 200);
      user.MouseDown(tree, kCaption);
      // The window the display is moving while the caption is held.
      moving = display.moving();
      user.Drag(260, 220);
      user.ReleaseButton();
      user.MouseUp(tree, kCaption);
      frame_x_after = display.FindWindow(frame)->view.at.x;
    });
    EXPECT_EQ(moving, c.moves == Moves::kTree ? tree : c.moves == Moves::kFrame ? frame : 0);
    // Only the docked case moves the frame; the floating drag moves the tree alone.
    EXPECT_EQ(frame_x_after != frame_x_before, c.moves == Moves::kFrame);
  }
}

TEST_F(TreeWindowTest, AnItemChosenRunsTheFramesCommand) {
  StoreLook("2");
  platform::ui::ThreadId connection_thread = 0;
  platform::ui::ThreadId tree_thread = 0;
  RunProgram([&](ScriptedUser& user) {
    tree_thread = TreeThread(user);
    Choose(user, -2);  // Choose ODBC connection
    const WindowHandle connection = user.Window("Choose an ODB Cconnection");
    // The thread that owns the connection window the command opened.
    if (auto w = display.FindWindow(connection)) connection_thread = w->view.thread;
  });
  EXPECT_NE(connection_thread, 0);
  EXPECT_NE(connection_thread, 1);
  // The command runs on a thread of its own, not on the tree's.
  EXPECT_NE(connection_thread, tree_thread);
}

TEST_F(TreeWindowTest, TheGripResizesTheTreeNoNarrowerThanItsLeastAndTheButtonsFollow) {
  StoreLook("2");
  constexpr FieldId kDockLeft = 3;
  constexpr FieldId kClose = 8;
  // The x of the grip, the three dock buttons, minimize, restore and close; the list's width.
  const auto layout = [this](ScriptedUser& user) {
    std::vector<std::string> at;
    for (FieldId f : {kGrip, kDockLeft, kDockFloat, kDockRight, kMinimize, kRestore, kClose}) {
      at.push_back(TreeProp(user, f, Prop::Xpos));
    }
    at.push_back(TreeProp(user, kTreeList, Prop::Width));
    return at;
  };
  std::vector<std::string> at_open;
  std::vector<std::string> wider;
  std::vector<std::string> narrowest;
  std::string defer_during;
  std::string defer_after;
  std::string width_after;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle tree = Tree(user);
    const auto defer = [&] {
      std::string value;
      OnFrame(user,
              [&](ZOVRestyleClass&) { value = platform::ui::GetSystemProp(Prop::DeferMove); });
      return value;
    };
    at_open = layout(user);
    // Presses on the grip at x 99 and moves 30 to the right, so the width goes from 101 to 131.
    user.MoveMouse(tree, 99, 50);
    user.MouseDown(tree, kGrip);
    user.MoveMouse(tree, 129, 50, 0, 0, 1);
    user.FireTimer(tree);
    // The system's deferred-move setting holds 4 while the grip is held and is back to 0 after
    // release.
    defer_during = defer();
    wider = layout(user);
    // Drags 120 to the left, which would give a width far below the least; the tree stops at 90.
    user.MoveMouse(tree, 9, 50, 0, 0, 1);
    user.FireTimer(tree);
    user.MouseUp(tree, kGrip);
    defer_after = defer();
    narrowest = layout(user);
    width_after = TreeProp(user, 0, Prop::Width);
  });
  // W 101: the grip at W - 5, the dock buttons at W/2 - 28, - 17, - 6, the others at
  // W - 36, - 24, - 12, the list W - 5 wide.
  EXPECT_EQ(at_open, (std::vector<std::string>{"96", "22", "33", "44", "65", "77", "89", "96"}));
  // W 131: 126, then 131/2 - 28 = 37, 48, 59, then 95, 107, 119, with the list 126 wide.
  EXPECT_EQ(wider, (std::vector<std::string>{"126", "37", "48", "59", "95", "107", "119", "126"}));
  // W 90, the least: 85, then 45 - 28 = 17, 28, 39, then 54, 66, 78, with the list 85 wide.
  EXPECT_EQ(narrowest, (std::vector<std::string>{"85", "17", "28", "39", "54", "66", "78", "85"}));
  EXPECT_EQ(defer_during, "4");
  EXPECT_EQ(defer_after, "0");
  EXPECT_EQ(width_after, "90");
}

TEST_F(TreeWindowTest, DockSidePositionAndWidthComeBackAtTheNextStart) {
  StoreLook("2");
  struct Place {
    std::string docked, x, y, width;
    bool operator==(const Place&) const = default;
  };
  const auto place = [this](ScriptedUser& user) {
    return Place{TreeProp(user, 0, Prop::Docked), TreeProp(user, 0, Prop::Xpos),
                 TreeProp(user, 0, Prop::Ypos), TreeProp(user, 0, Prop::Width)};
  };
  Place left;
  Place first;
  Place second;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle tree = Tree(user);
    // Floats the tree first, so that the caption drag moves the tree and changes its stored
    // position.
    user.Click(tree, kDockFloat);
    // Moved by its caption.
    user.MoveCursor(100, 100);
    user.MouseDown(tree, kCaption);
    user.Drag(160, 140);
    user.ReleaseButton();
    user.MouseUp(tree, kCaption);
    // Made wider by its grip.
    user.MoveMouse(tree, 200, 50);
    user.MouseDown(tree, kGrip);
    user.MoveMouse(tree, 230, 50, 0, 0, 1);
    user.FireTimer(tree);
    user.MouseUp(tree, kGrip);
    // Docking it at the right stores the side, and the place read next is what a new start must
    // bring back.
    user.Click(tree, kDockRight);
    first = place(user);
  });
  // A second run of the program in the same directory reads what the first one stored.
  RunProgram([&](ScriptedUser& user) { second = place(user); });
  EXPECT_EQ(first.docked, "4");
  EXPECT_NE(first.width, "101");
  // The x changed by the drag must survive the docking and the restart.
  EXPECT_NE(first.x, "0");
  EXPECT_EQ(second, first);
}

TEST_F(TreeWindowTest, TheApplicationMenuButtonOpensTheFramesSystemMenu) {
  StoreLook("2");
  bool opened = false;
  RunProgram([&](ScriptedUser& user) {
    user.Click(Tree(user), kApplicationMenu);
    // True only when the system menu opened, so that its minimize entry could be chosen.
    opened = user.ChooseSystemMenu(platform::ui::SystemMenuEntry::kMinimize);
  });
  EXPECT_TRUE(opened);
}

TEST_F(TreeWindowTest, TheXPLooksRightButtonOffersTheDockSides) {
  StoreLook("1");
  std::vector<std::string> docked;
  std::vector<std::string> popups;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle tree = user.Window(kXPTree);
    // Entries count from 1 in the popup: 3 docks at the right (4), 2 floats (16), 0 chooses
    // nothing and leaves 16, and 1 docks at the left (1).
    for (const int32_t entry : {3, 2, 0, 1}) {
      // Each popup is expected with this text and answered with the given entry.
      display.ExpectPopup("Dock menu on left side|Let the menu float|Dock menu on right side|-|",
                          entry);
      user.RightClick(tree);
      docked.push_back(TreeProp(user, 0, Prop::Docked));
    }
    popups = display.popups();
  });
  EXPECT_EQ(docked, (std::vector<std::string>{"4", "16", "16", "1"}));
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(popups[0], "Dock menu on left side|Let the menu float|Dock menu on right side|-|");
}

TEST_F(TreeWindowTest, TheXPPanelsFollowTheFramesMenuWhenItIsBuiltAgain) {
  StoreLook("1");
  struct Shown {
    std::vector<std::string> items;  // of every panel's list, from the top
    std::string web_links_colour;    // of the "Web links" header
  };
  const auto shown = [this](ScriptedUser& user) {
    user.WaitUntilIdle();
    Shown seen;
    // Returns empty values when no XP window is found, which makes the items check below fail.
    const auto w = display.FindWindow(kXPTree);
    if (!w) return seen;
    int32_t web_links_top = -1;
    for (const auto& [f, c] : w->controls) {
      // The header text "Web links" sits 3 units below the top of its panel, which is how its
      // panel is found.
      if (c.type == platform::ui::ControlType::kString && c.text == "Web links") {
        web_links_top = c.at.y - 3;
      }
      // Only lists made at run time, with no equate, are the panels' lists.
      if (c.type != platform::ui::ControlType::kList || !c.equate.empty()) continue;
      if (const auto it = w->lists.find(f); it != w->lists.end() && it->second) {
        for (const auto& row : it->second->rows) seen.items.push_back(row.empty() ? "" : row[0]);
      }
    }
    for (const auto& [f, c] : w->controls) {
      if (c.type != platform::ui::ControlType::kPanel || c.at.y != web_links_top) continue;
      // The panel's colour property at index 0.
      const auto colour = c.properties.find({static_cast<int32_t>(Prop::Color), 0});
      if (colour != c.properties.end()) seen.web_links_colour = colour->second;
    }
    return seen;
  };
  Shown before;
  Shown after;
  RunProgram([&](ScriptedUser& user) {
    before = shown(user);
    // The frame renames an item and disables a menu, then builds the tree's rows again.
    OnFrame(user, [](ZOVRestyleClass& r) {
      r.PROCEDUREWINDOW->Set(-2, Prop::Text, "Choose a connection");
      r.PROCEDUREWINDOW->Set(-10, Prop::Disable, "1");
      // The frame rebuilds the rows; the XP window's panels have to show the new text and the
      // disabled menu's header colour.
      r.BuildMenuStructure();
    });
    after = shown(user);
  });
  ASSERT_FALSE(before.items.empty());
  EXPECT_EQ(before.items[0], "Choose ODBC connection  F2");
  EXPECT_EQ(after.items[0], "Choose a connection");
  EXPECT_EQ(before.web_links_colour, std::to_string(0x80000002));
  EXPECT_EQ(after.web_links_colour, std::to_string(0x80000003));
}

// The tree window stores its settings through a group of its own: a configuration window's
// value being edited in the style manager's group stays as it is.
TEST_F(TreeWindowTest, TheSettingsAreStoredWithoutTouchingTheEditorsGroup) {
  StoreLook("2");
  std::string edited;
  RunProgram([&](ScriptedUser& user) {
    // Fills the manager's own group as if a configuration window were editing a value in it.
    OnFrame(user, [](ZOVRestyleClass&) {
      restyle::ControlPropertyGroup& group = Program().StyleManager.CONTROLPROPERTYGROUP;
      group.ENABLED = 0;
      group.VALUE = "being edited";
      group.CLARIONVALUE = 1;
    });
    // Docking at the right makes the tree store its dock and position settings.
    user.Click(Tree(user), kDockRight);
    OnCall([&edited](std::string_view call) {
      if (call == "ZOVStylemanagerClass.Shutdown") {
        // Read at shutdown, after the tree has stored its settings, while the style manager still
        // exists.
        edited = Program().StyleManager.CONTROLPROPERTYGROUP.VALUE.str();
      }
    });
  });
  EXPECT_EQ(edited, "being edited");
  std::vector<restyle::ControlPropertyGroup> stored;
  RunProgram([&](ScriptedUser& user) {
    OnFrame(user, [&](ZOVRestyleClass& r) {
      for (std::string_view setting : {"~TreeMenu Dock", "~TreeMenu Position"}) {
        restyle::ControlPropertyGroup group;
        // A value that LoadGroup has to overwrite: every stored group holds 0 here.
        group.CLARIONVALUE = 9;
        // LoadGroup gives 1 when the setting is found in set -3.
        EXPECT_EQ(r.LoadGroup(group, -3, setting), 1) << setting;
        stored.push_back(group);
      }
    });
  });
  ASSERT_EQ(stored.size(), 2u);
  // "4" is the dock value that docking at the right stores.
  EXPECT_EQ(stored[0].VALUE.str(), "4");
  for (const restyle::ControlPropertyGroup& group : stored) {
    EXPECT_EQ(group.ENABLED, 1);
    EXPECT_EQ(group.CLARIONVALUE, 0);
  }
  // x, y, width and height, five characters each.
  const std::string position = stored[1].VALUE.str();
  ASSERT_GE(position.size(), 16u);
  // Width is the third field of five characters, so characters 11 to 15 hold it: "101", the width
  // the tree opened with.
  EXPECT_EQ(platform::Clip(position.substr(10, 5)), "101");
}

}  // namespace
}  // namespace app::testing
