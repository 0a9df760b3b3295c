// Lists as trees and with row looks, driven through the scripted user: the levels, icons,
// styles, cell colours and tips the display is given, the tree buttons with Expanding,
// Expanded and Contracted, and a menu panel's list that is no tree. Drop lists and combos over a
// FROM text of "text|#value" pairs: the rows show the texts, the variable holds the values.
#include "platform/ui/list_control.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/queue.h"
#include "platform/core/record.h"
#include "platform/testing/tree_lists.h"
#include "platform/testing/window_test.h"
#include "platform/ui/list_tree.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using testing::WindowTest;

constexpr FieldId kTree = testing::kTreeListWindow.Equate("?Tree");
constexpr FieldId kPanel = testing::kTreeListWindow.Equate("?Panel");
constexpr FieldId kTips = testing::kTreeListWindow.Equate("?Tips");

// File holds Open and Recent (which holds a.txt); Edit is open with Copy; Help is closed and
// has no children yet.
constexpr testing::TreeListRow kRows[] = {
    {"File", 2, -1, 1}, {"Open", 1, 2, 1}, {"Recent", 1, -2, 3}, {"a.txt", 1, 3, 1},
    {"Edit", 2, 1, 1},  {"Copy", 3, 2, 2}, {"Help", 2, -1, 1},
};

class ListTreeTest : public WindowTest {
 protected:
  // Opens the window. Its procedure logs each tree event with the row it names and that row's
  // level in the queue; it refuses to open "Help", or on the contrary adds a child to it while
  // Expanding when `load_help` is set.
  void Open(bool load_help = false) {
    runtime.StartMain([this, load_help] {
      Queue<testing::TreeListRecord> tree;
      testing::AddTreeRows(tree, kRows);
      Queue<testing::PanelListRecord> panel;
      for (const char* item : {"New", "Open"}) {
        panel.buffer.MENUITEM = item;
        panel.buffer.ICON = 1;
        panel.buffer.STYLE = panel.Records() + 1;
        panel.buffer.CONTROLEQUATE = -3 - static_cast<int32_t>(panel.Records());
        panel.Add();
      }
      Queue<testing::TipListRecord> tips;
      tips.buffer.TEXT = "tipped";
      tips.buffer.TIP = "the tip";
      tips.Add();
      tips.buffer.TEXT = "plain";
      tips.buffer.TIP = "";
      tips.Add();
      Window window(testing::kTreeListWindow);
      window.From(kTree, tree);
      window.From(kPanel, panel);
      window.From(kTips, tips);
      window.Open();
      SetProp(kTree, Prop::IconList, "~ZOVMenuItem.ico", 2);
      SetProp(kTree, Prop::Font, "Arial", 2);
      SetProp(kTree, Prop::FontStyle, 0x2000, 2);
      SetProp(kTree, Prop::FontColor, 0x0000FF, 2);
      SetProp(kTree, Prop::SelectedFillColor, 0x00FF00, 2);
      tree.buffer.MENUITEM = "buffer";  // the program's buffer, which the runtime leaves alone
      while (window.Accept()) {
        const EventId e = Event();
        if (e != kEventExpanding && e != kEventExpanded && e != kEventContracted) continue;
        const auto row = static_cast<size_t>(GetPropNumber(Field(), Prop::TreeRow));
        const std::string name = e == kEventExpanding  ? "Expanding"
                                 : e == kEventExpanded ? "Expanded"
                                                       : "Contracted";
        log.Add(name + " " + std::to_string(row) + " at " +
                std::to_string(window.list(kTree)->TreeLevel(row)) + ", buffer " +
                std::string(tree.buffer.MENUITEM.view()));
        if (e == kEventExpanding && row == 7) {
          if (!load_help) {
            window.Cycle();
            continue;
          }
          const testing::TreeListRecord saved = tree.buffer;
          tree.buffer.MENUITEM = "About";
          tree.buffer.LEVEL = 2;
          tree.AddAt(8);
          tree.buffer = saved;
        }
      }
    });
    w = user.Window("Tree window");
  }

  // The rows shown, each with its button ('+' opens, '-' closes).
  std::string Shown() {
    std::shared_ptr<const ListSnapshot> s = user.Rows(w, kTree);
    if (!s) return "no rows";
    const std::vector<bool> hidden = HiddenTreeRows(s->levels);
    const std::vector<TreeButton> buttons = TreeButtons(s->levels);
    std::string shown;
    for (size_t i = 0; i < s->rows.size(); ++i) {
      if (hidden[i]) continue;
      if (!shown.empty()) shown += " ";
      if (buttons[i] == TreeButton::kOpen) shown += "+";
      if (buttons[i] == TreeButton::kClose) shown += "-";
      shown += s->rows[i][0];
    }
    return shown;
  }

  WindowHandle w = 0;
};

TEST_F(ListTreeTest, TheDisplayGetsLevelsIconsStylesAndTheStylesLooks) {
  Open();
  std::shared_ptr<const ListSnapshot> s = user.Rows(w, kTree);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->rows.size(), std::size(kRows));
  EXPECT_EQ(s->tree_column, 1u);
  ASSERT_EQ(s->levels.size(), std::size(kRows));
  ASSERT_EQ(s->icons.size(), std::size(kRows));
  ASSERT_EQ(s->styles.size(), std::size(kRows));
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(kRows[i].text);
    // One column: the text, with the icon, level and style of the fields after it.
    EXPECT_EQ(s->rows[i], std::vector<std::string>{kRows[i].text});
    EXPECT_EQ(s->levels[i], kRows[i].level);
    EXPECT_EQ(s->icons[i], std::vector<int32_t>{kRows[i].icon});
    EXPECT_EQ(s->styles[i], std::vector<int32_t>{kRows[i].style});
  }
  EXPECT_TRUE(s->tips.empty());
  EXPECT_EQ(Shown(), "+File -Edit Copy +Help");

  // The styles' looks are the list's font and colour properties by style number; index 0
  // stays the list's own.
  const ControlView v = user.Control(w, kTree);
  auto prop = [&](Prop p, int32_t index) {
    const auto it = v.properties.find({static_cast<int32_t>(p), index});
    return it == v.properties.end() ? std::string("unset") : it->second;
  };
  EXPECT_EQ(prop(Prop::Font, 2), "Arial");
  EXPECT_EQ(prop(Prop::FontStyle, 2), "8192");
  EXPECT_EQ(prop(Prop::FontColor, 2), "255");
  EXPECT_EQ(prop(Prop::SelectedFillColor, 2), "65280");
  EXPECT_EQ(prop(Prop::Font, 0), "unset");
  EXPECT_EQ(prop(Prop::FontColor, 0), "unset");
  EXPECT_EQ(prop(Prop::IconList, 2), "~ZOVMenuItem.ico");
}

TEST_F(ListTreeTest, TheTreeButtonOpensAfterExpandingAndClosesWithContracted) {
  Open();
  user.PressTreeButton(w, kTree, 1);
  EXPECT_EQ(Shown(), "-File Open +Recent -Edit Copy +Help");
  user.PressTreeButton(w, kTree, 3);
  EXPECT_EQ(Shown(), "-File Open -Recent a.txt -Edit Copy +Help");
  // Closing File hides Recent, which stays open inside it.
  user.PressTreeButton(w, kTree, 1);
  EXPECT_EQ(Shown(), "+File -Edit Copy +Help");
  user.PressTreeButton(w, kTree, 5);
  EXPECT_EQ(Shown(), "+File +Edit +Help");
  // The handler reads the row; Expanding sees it still closed, Expanded and Contracted see it
  // as it is now. The program's buffer is its own throughout.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Expanding 1 at -1, buffer buffer",
                             "Expanded 1 at 1, buffer buffer",
                             "Expanding 3 at -2, buffer buffer",
                             "Expanded 3 at 2, buffer buffer",
                             "Contracted 1 at -1, buffer buffer",
                             "Contracted 5 at -1, buffer buffer",
                         }));
}

TEST_F(ListTreeTest, ACycleOnExpandingLeavesTheRowClosed) {
  Open();
  user.PressTreeButton(w, kTree, 7);
  EXPECT_EQ(Shown(), "+File -Edit Copy +Help");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Expanding 7 at -1, buffer buffer"});
  EXPECT_EQ(user.Rows(w, kTree)->levels[6], -1);
}

TEST_F(ListTreeTest, ChildrenAddedWhileExpandingShowInTheOpenedRow) {
  Open(/*load_help=*/true);
  user.PressTreeButton(w, kTree, 7);
  EXPECT_EQ(Shown(), "+File -Edit Copy -Help About");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Expanding 7 at -1, buffer buffer",
                                                   "Expanded 7 at 1, buffer buffer"}));
}

TEST_F(ListTreeTest, TheProgramCannotSetTheTreeRow) {
  runtime.StartMain([this] {
    Window window(testing::kTreeListWindow);
    window.Open();
    SetProp(kTree, Prop::TreeRow, 4);
    log.Add(GetProp(kTree, Prop::TreeRow));
    while (window.Accept()) {
    }
  });
  user.Window("Tree window");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"0"});
}

TEST_F(ListTreeTest, APanelsListHasIconsAndStylesButNoTreeAndTipsComeFromTheirField) {
  Open();
  std::shared_ptr<const ListSnapshot> panel = user.Rows(w, kPanel);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->rows, (std::vector<std::vector<std::string>>{{"New"}, {"Open"}}));
  EXPECT_EQ(panel->icons, (std::vector<std::vector<int32_t>>{{1}, {1}}));
  EXPECT_EQ(panel->styles, (std::vector<std::vector<int32_t>>{{1}, {2}}));
  EXPECT_TRUE(panel->levels.empty());
  EXPECT_EQ(panel->tree_column, 0u);

  std::shared_ptr<const ListSnapshot> tips = user.Rows(w, kTips);
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->rows, (std::vector<std::vector<std::string>>{{"tipped"}, {"plain"}}));
  EXPECT_EQ(tips->tips, (std::vector<std::vector<std::string>>{{"the tip"}, {""}}));
  EXPECT_TRUE(tips->styles.empty());
}

constexpr FieldId kColors = testing::kTreeListWindow.Equate("?Colors");
constexpr EventId kRecolor = 0x500;  // row 2 turns red on yellow with a tip; row 3 goes

// System colour 13 (highlight) as a LONG holds it.
constexpr auto kLongHighlight = static_cast<int32_t>(0x8000000D);
constexpr testing::ColorListRow kColorRows[] = {
    {"chosen", -1, 0xFF0000, -1, 0x00FFFF, "the tip", "a"},
    {"red on blue", 0x0000FF, 0xFF0000, -1, -1, "", "b"},
    {"plain", -1, -1, -1, -1, "", "c"},
    {"system", kLongHighlight, 0, kLongHighlight, 0xFFFFFF, "", "d"},
};

class ListColorTest : public WindowTest {
 protected:
  void SetUp() override {
    runtime.StartMain([this] {
      Queue<testing::ColorListRecord> colors;
      testing::AddColorRows(colors, kColorRows);
      Window window(testing::kTreeListWindow);
      window.From(kColors, colors);
      window.Open();
      while (window.Accept()) {
        if (Event() != kRecolor) continue;
        colors.Get(2);
        colors.buffer.TEXTCOLOR = 0x0000FF;
        colors.buffer.BACKCOLOR = 0x00FFFF;
        colors.buffer.TIP = "now a tip";
        colors.Put();
        colors.Get(3);
        colors.Delete();
        // Cells outside the rows or columns, and the column without '*', have none.
        const ListControl& list = *window.list(kColors);
        constexpr std::pair<size_t, size_t> kNone[] = {{0, 1}, {4, 1}, {1, 2}, {1, 3}};
        for (const auto& [row, column] : kNone) {
          if (list.CellColors(row, column) != ListCellColors{}) {
            log.Add("colours at " + std::to_string(row) + "," + std::to_string(column));
          }
        }
      }
    });
    w = user.Window("Tree window");
  }

  WindowHandle w = 0;
};

TEST_F(ListColorTest, TheSnapshotCarriesEachCellsColoursAndTip) {
  std::shared_ptr<const ListSnapshot> s = user.Rows(w, kColors);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->rows.size(), std::size(kColorRows));
  ASSERT_EQ(s->colors.size(), std::size(kColorRows));
  ASSERT_EQ(s->tips.size(), std::size(kColorRows));
  for (size_t i = 0; i < std::size(kColorRows); ++i) {
    const testing::ColorListRow& r = kColorRows[i];
    SCOPED_TRACE(r.name);
    // The colour and tip fields are not columns: the second column shows the kind.
    EXPECT_EQ(s->rows[i], (std::vector<std::string>{r.name, r.kind}));
    // A system colour comes back as 80000000h + n; the kind's column has none.
    auto stored = [](int32_t c) { return c == kLongHighlight ? int64_t{0x8000000D} : c; };
    const ListCellColors name{stored(r.text), stored(r.background), stored(r.selected_text),
                              stored(r.selected_background)};
    EXPECT_EQ(s->colors[i], (std::vector<ListCellColors>{name, ListCellColors{}}));
    EXPECT_EQ(s->tips[i], (std::vector<std::string>{r.tip, ""}));
  }
  EXPECT_TRUE(s->icons.empty());
  EXPECT_TRUE(s->styles.empty());
  EXPECT_TRUE(s->levels.empty());
}

TEST_F(ListColorTest, TheSnapshotFollowsTheQueue) {
  PostToWindow(w, kRecolor);
  user.WaitUntilIdle();
  std::shared_ptr<const ListSnapshot> s = user.Rows(w, kColors);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->rows.size(), 3u);
  ASSERT_EQ(s->colors.size(), 3u);
  EXPECT_EQ(s->rows[2][0], "system");
  EXPECT_EQ(s->colors[1][0], (ListCellColors{0x0000FF, 0x00FFFF, -1, -1}));
  EXPECT_EQ(s->tips[1][0], "now a tip");
  EXPECT_EQ(s->colors[2][0], (ListCellColors{0x8000000D, 0, 0x8000000D, 0xFFFFFF}));
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

constexpr ControlDecl kValueControls[] = {
    Decl(ControlType::kDropList, "?Mode", {}, {4, 4, 80, 12})
        .From("Absolute position|#0|Shift|#1|Percentage|#2"),
    Combo("?Unit", {4, 20, 80, 12}).From("Pixels|#px|Dialog units|Points|#pt"),
    Button("?OkButton", "OK", {90, 4, 40, 14}),
};
constexpr WindowStructure kValueWindow{"test$values", "P1$WINDOW",     WindowKind::kPlain,
                                       "Values",      {0, 0, 140, 40}, kValueControls};
constexpr FieldId kMode = kValueWindow.Equate("?Mode");
constexpr FieldId kUnit = kValueWindow.Equate("?Unit");
constexpr FieldId kValueOk = kValueWindow.Equate("?OkButton");
constexpr EventId kShowValues = 0x500;  // ?Mode's variable takes 2, ?Unit's "pt"; DISPLAY
constexpr EventId kNewFrom = 0x501;     // ?Unit's FROM becomes `from`

class ListValueTest : public WindowTest {
 protected:
  void SetUp() override {
    runtime.StartMain([this] {
      int32_t mode = 0;
      CString<21> unit;
      Window window(kValueWindow);
      window.Use(kMode, mode);
      window.Use(kUnit, unit);
      window.Open();
      while (window.Accept()) {
        switch (Event()) {
          case kShowValues:
            mode = 2;
            unit = "pt";
            Display();
            log.Add("choices " + std::to_string(Choice(kMode)) + " " +
                    std::to_string(Choice(kUnit)));
            break;
          case kNewFrom:
            SetProp(kUnit, Prop::From, from);
            break;
          case kEventAccepted:
            if (Field() == kMode) log.Add("mode=" + std::to_string(mode));
            if (Field() == kUnit) log.Add("unit=" + std::string(unit.view()));
            break;
          default:
            break;
        }
      }
    });
    w = user.Window("Values");
    log.Clear();
  }

  void Post(EventId event) {
    PostToWindow(w, event);
    user.WaitUntilIdle();
  }

  std::vector<std::vector<std::string>> Rows(FieldId list) {
    std::shared_ptr<const ListSnapshot> s = user.Rows(w, list);
    return s ? s->rows : std::vector<std::vector<std::string>>{};
  }

  WindowHandle w = 0;
  std::string from;  // written before kNewFrom is posted
};

TEST_F(ListValueTest, ChoosingARowStoresItsValueAndDisplayingAValueChoosesItsRow) {
  EXPECT_EQ(Rows(kMode), (std::vector<std::vector<std::string>>{
                             {"Absolute position"}, {"Shift"}, {"Percentage"}}));
  // The variable's 0 is the first row's value.
  EXPECT_EQ(user.ScreenText(w, kMode), "Absolute position");
  EXPECT_EQ(user.Control(w, kMode).selected, 1);

  user.SelectRow(w, kMode, 2);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"mode=1"});
  EXPECT_EQ(user.ScreenText(w, kMode), "Shift");

  log.Clear();
  Post(kShowValues);
  EXPECT_EQ(user.ScreenText(w, kMode), "Percentage");
  EXPECT_EQ(user.Control(w, kMode).selected, 3);
  EXPECT_EQ(user.ScreenText(w, kUnit), "Points");
  EXPECT_EQ(user.Control(w, kUnit).selected, 3);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"choices 3 3"});
}

TEST_F(ListValueTest, TextsWithoutAValueAndTypedTextsStandForThemselves) {
  struct Case {
    int32_t row;  // the row chosen, or 0 to type `typed`
    std::string_view typed;
    std::string_view unit;  // what the variable holds once accepted
    std::string_view screen;
  };
  constexpr Case kCases[] = {
      {1, "", "px", "Pixels"},
      {2, "", "Dialog units", "Dialog units"},
      {0, "inches", "inches", "inches"},
      {0, "Points", "pt", "Points"},  // a typed text that a row shows stands for its value
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.unit);
    log.Clear();
    if (c.row != 0) {
      user.SelectRow(w, kUnit, c.row);
    } else {
      user.Type(w, kUnit, c.typed);
    }
    user.Click(w, kValueOk);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"unit=" + std::string(c.unit)});
    EXPECT_EQ(user.ScreenText(w, kUnit), c.screen);
  }
}

TEST_F(ListValueTest, AValueBelongsToTheTextBeforeIt) {
  struct Case {
    std::string_view from;
    std::vector<std::vector<std::string>> rows;
  };
  const Case kCases[] = {
      {"A|#1|B|#2", {{"A"}, {"B"}}},
      {"A|B|#2", {{"A"}, {"B"}}},
      {"#0|A|#1", {{"#0"}, {"A"}}},  // no text before it: a row of its own
      {"A|#1|#2", {{"A"}, {"#2"}}},  // the text before it has its value already
      {"A|#|B", {{"A"}, {"B"}}},     // an empty value
      {"MSSQL|ODBC|ORACLE", {{"MSSQL"}, {"ODBC"}, {"ORACLE"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.from);
    from = c.from;
    Post(kNewFrom);
    EXPECT_EQ(Rows(kUnit), c.rows);
  }
}

}  // namespace
}  // namespace platform::ui
