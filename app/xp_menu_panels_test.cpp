// The XP look's menu panels on the tree window of the program's frame: one panel per menu,
// submenus included, each with its header and the list of its own items; opening and
// closing them, and the hover over their items.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/procedure_frame.h"
#include "platform/core/text.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "platform/ui/prop.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"
#include "restyle/property_table.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"

namespace app::testing {
namespace {

namespace ui = platform::ui;
using platform::testing::ScriptedUser;
using restyle::ZOVRestyleClass;
using ui::ControlType;
using ui::ControlView;
using ui::FieldId;
using ui::Prop;
using ui::WindowHandle;

constexpr std::string_view kTreeWindow = "P46$XPMENUTREEWINDOW";
const std::string kDashes(255, '-');

std::string PropOf(const ControlView& c, Prop p, int32_t index = 0) {
  const auto it = c.properties.find({static_cast<int32_t>(p), index});
  return it == c.properties.end() ? std::string() : it->second;
}

// What the user sees of one panel.
struct PanelView {
  std::string title;
  ControlView header;  // the coloured PANEL
  ControlView region;
  ControlView toggle;
  ControlView list;
  ControlView box;
  std::optional<ControlView> image;
  std::vector<std::string> items;
  std::vector<int32_t> styles;
  std::vector<std::string> pictures;  // what each item's icon shows, "" for none
  int32_t selected = 0;
  bool open() const { return list.at.x >= 0; }
};

class XPMenuPanelsTest : public ProgramTest {
 protected:
  // The frame's look is the XP look; `prepare` changes the frame's menu before the tree is
  // built from it.
  void Start(const std::function<void(ui::Window& frame)>& prepare = {}, int expand = -1) {
    ForgetRestyleFiles();
    restyle::testing::WriteRestyleFiles([&](restyle::testing::RestyleFileBuilder& b) {
      b.Value(b.Set("Main", "ControlType 24"), restyle::kCustomMenuLook, "1");
    });
    OnCall([prepare, expand, prepared = false](std::string_view call) mutable {
      ZOVRestyleClass* r = TEST_RunningRestyle();
      if (!prepared && call == "ZOVRestyleClass.ApplyMenuTree" && r != nullptr &&
          r->PROCEDURENAME == "Main") {
        prepared = true;
        if (prepare) prepare(*r->PROCEDUREWINDOW);
        if (expand >= 0) r->EXPANDMENUTREEAUTOMATICALLY = static_cast<uint8_t>(expand);
      }
    });
  }

  WindowHandle Tree(ScriptedUser& user) { return user.Window(kTreeWindow); }

  // The user makes the frame, and with it the tree beside it, tall enough for every panel
  // with all its rows.
  void TallFrame(ScriptedUser& user) {
    const WindowHandle frame = Frame(user);
    user.SizeWindow(frame, display.FindWindow(frame)->view.at.width, 600);
  }

  // The panels from the top, as the window shows them.
  std::vector<PanelView> Panels(ScriptedUser& user) {
    user.WaitUntilIdle();
    std::vector<PanelView> panels;
    const std::optional<platform::headless::MirrorWindow> w = display.FindWindow(kTreeWindow);
    if (!w) {
      ADD_FAILURE() << "no tree window";
      return panels;
    }
    const auto find = [&](ControlType type, const std::function<bool(const ControlView&)>& is) {
      for (const auto& [f, c] : w->controls) {
        if (c.type == type && is(c)) return c;
      }
      return ControlView{};
    };
    for (const auto& [f, c] : w->controls) {
      // The window's own controls have equates; the panels' are made at run time.
      if (c.type != ControlType::kString || !c.equate.empty()) continue;
      PanelView p;
      p.title = c.text;
      const int32_t top = c.at.y - 3;
      const auto at_top = [&](const ControlView& v) { return v.at.y == top && v.at.x == 0; };
      p.header = find(ControlType::kPanel, at_top);
      p.region = find(ControlType::kRegion, at_top);
      p.toggle = find(ControlType::kButton,
                      [&](const ControlView& v) { return v.equate.empty() && v.at.y == top + 2; });
      p.box = find(ControlType::kBox, [&](const ControlView& v) { return v.at.y == top; });
      p.list = find(ControlType::kList,
                    [&](const ControlView& v) { return v.field > f && v.field < f + 3; });
      const ControlView image =
          find(ControlType::kImage, [&](const ControlView& v) { return v.field == f + 1; });
      if (image.field != 0) p.image = image;
      p.selected = p.list.selected;
      if (const auto it = w->lists.find(p.list.field); it != w->lists.end() && it->second) {
        for (size_t i = 0; i < it->second->rows.size(); ++i) {
          p.items.push_back(it->second->rows[i][0]);
          p.styles.push_back(it->second->styles.empty() ? 0 : it->second->styles[i][0]);
          const int32_t icon = it->second->icons.empty() ? 0 : it->second->icons[i][0];
          p.pictures.push_back(PropOf(p.list, Prop::IconList, icon));
        }
      }
      panels.push_back(std::move(p));
    }
    std::ranges::sort(panels, {}, [](const PanelView& p) { return p.header.at.y; });
    return panels;
  }

  static const PanelView* Titled(const std::vector<PanelView>& panels, std::string_view title) {
    const auto it = std::ranges::find(panels, title, &PanelView::title);
    return it == panels.end() ? nullptr : &*it;
  }

  // Moves the mouse over row `row` of the panel's list (0: beside the lists) and lets the
  // window's timer run out, as it does while the mouse rests.
  void Hover(ScriptedUser& user, const PanelView& p, int32_t row) {
    const WindowHandle tree = Tree(user);
    if (row == 0) {
      user.MoveMouse(tree, 200, 5);
    } else {
      user.MoveMouse(tree, p.list.at.x + 5, p.list.at.y + 3 + (row - 1) * 10, p.list.field, row);
    }
    user.FireTimer(tree);
  }
};

// A submenu "Tools" in the first menu, between its items, with an item and a submenu of its
// own, and an empty submenu in "Special options".
struct Submenus {
  FieldId tools = 0;
  FieldId tools_item = 0;
  FieldId deeper = 0;
  FieldId deeper_item = 0;
  FieldId after = 0;
  FieldId empty = 0;
  void Make(ui::Window& frame) {
    tools = frame.Create(0, ControlType::kMenu, -1);
    frame.Set(tools, Prop::Text, "&Tools");
    tools_item = frame.Create(0, ControlType::kItem, tools);
    frame.Set(tools_item, Prop::Text, "Tool one");
    deeper = frame.Create(0, ControlType::kMenu, tools);
    frame.Set(deeper, Prop::Text, "Deeper");
    deeper_item = frame.Create(0, ControlType::kItem, deeper);
    frame.Set(deeper_item, Prop::Text, "Deep one");
    after = frame.Create(0, ControlType::kItem, -1);
    frame.Set(after, Prop::Text, "After the tools");
    empty = frame.Create(0, ControlType::kMenu, -7);
    frame.Set(empty, Prop::Text, "Nothing here");
  }
};

TEST_F(XPMenuPanelsTest, EveryMenuHasAPanelOfItsOwnItemsAndASubmenuLiesBelowItsParent) {
  Submenus made;
  Start([&](ui::Window& frame) { made.Make(frame); });
  std::vector<PanelView> panels;
  RunProgram([&](ScriptedUser& user) {
    TallFrame(user);
    panels = Panels(user);
  });
  std::vector<std::string> titles;
  for (const PanelView& p : panels) titles.push_back(p.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Pexolind", "\u00BB Tools", "\u00BB\u00BB Deeper",
                                              "Special options", "\u00BB Nothing here", "Web links",
                                              "Edit", "Window"}));
  const PanelView* first = Titled(panels, "Pexolind");
  const PanelView* tools = Titled(panels, "\u00BB Tools");
  const PanelView* deeper = Titled(panels, "\u00BB\u00BB Deeper");
  const PanelView* empty = Titled(panels, "\u00BB Nothing here");
  ASSERT_TRUE(first && tools && deeper && empty);
  // The item after the submenu stays in its menu's panel; the submenu's items are its own.
  EXPECT_EQ(first->items, (std::vector<std::string>{
                              "Choose ODBC connection  F2", kDashes, "No connection selected",
                              kDashes, "Browse ODBC connection  F3", "Build dictionary  F4",
                              kDashes, "Exit program  Alt+F4", "After the tools"}));
  EXPECT_EQ(tools->items, std::vector<std::string>{"Tool one"});
  EXPECT_EQ(deeper->items, std::vector<std::string>{"Deep one"});
  EXPECT_TRUE(empty->items.empty());
  // The frame starts every panel open: each list is its rows high and 6 more.
  for (const PanelView& p : panels) {
    SCOPED_TRACE(p.title);
    EXPECT_TRUE(p.open());
    EXPECT_EQ(p.list.at.height, static_cast<int32_t>(p.items.size()) * 10 + 6);
    EXPECT_EQ(PropOf(p.toggle, Prop::Icon), "~ZOVDown.ico");
    EXPECT_EQ(PropOf(p.header, Prop::Color), std::to_string(0x80000002));
    EXPECT_EQ(PropOf(p.region, Prop::Cursor), "~Finger.cur");
  }
  EXPECT_EQ(empty->list.at.height, 6);
  // Panels follow each other with a gap of 6 below each list.
  for (size_t i = 1; i < panels.size(); ++i) {
    SCOPED_TRACE(panels[i].title);
    const PanelView& above = panels[i - 1];
    const int32_t next = above.header.at.y + above.header.at.height + above.list.at.height + 6;
    EXPECT_EQ(panels[i].image ? panels[i].header.at.y - 10 : panels[i].header.at.y, next);
  }
  EXPECT_EQ(panels[0].image ? panels[0].header.at.y - 10 : panels[0].header.at.y, 15);
}

TEST_F(XPMenuPanelsTest, WithEveryPanelOpenAllLieInTheWindowAndNoRowShowsChosenUnhovered) {
  // Every panel open beside a frame too low for all their rows: every header and list lies
  // in the window and the lists share the room, each scrolling through its rows, at least a
  // row high while there is room for that. Made taller by the user, the frame gives every
  // list all its rows again.
  struct Case {
    std::string_view name;
    bool submenus;
    size_t panels;
    int32_t least;  // the height every list has at least
  };
  const Case kCases[] = {{"the frame's menus", false, 5, 10}, {"three submenus more", true, 8, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Submenus made;
    Start([&](ui::Window& frame) {
      if (c.submenus) made.Make(frame);
    });
    int32_t low_height = 0;
    std::vector<PanelView> low;
    std::vector<PanelView> tall;
    RunProgram([&](ScriptedUser& user) {
      low_height = display.FindWindow(Tree(user))->view.at.height;
      low = Panels(user);
      TallFrame(user);
      tall = Panels(user);
    });
    ASSERT_EQ(low.size(), c.panels);
    bool any_cut = false;
    for (const PanelView& p : low) {
      SCOPED_TRACE(p.title);
      const int32_t rows_height = static_cast<int32_t>(p.items.size()) * 10 + 6;
      EXPECT_TRUE(p.open());
      EXPECT_LE(p.header.at.y + p.header.at.height, low_height);
      EXPECT_LE(p.list.at.y + p.list.at.height, low_height);
      EXPECT_GE(p.list.at.height, std::min(rows_height, c.least));
      EXPECT_LE(p.list.at.height, rows_height);
      EXPECT_EQ(PropOf(p.list, Prop::VScroll), "1");
      any_cut = any_cut || p.list.at.height < rows_height;
      // No item is chosen before the mouse rests on one.
      EXPECT_EQ(p.selected, 0);
    }
    EXPECT_TRUE(any_cut);
    ASSERT_EQ(tall.size(), c.panels);
    for (const PanelView& p : tall) {
      SCOPED_TRACE(p.title);
      EXPECT_EQ(p.list.at.height, static_cast<int32_t>(p.items.size()) * 10 + 6);
    }
  }
}

TEST_F(XPMenuPanelsTest, PanelsStartClosedWithoutExpandingAndOpeningOneMovesThoseBelowIt) {
  Start({}, /*expand=*/0);
  std::vector<PanelView> closed;
  std::vector<PanelView> opened;
  std::vector<PanelView> closed_again;
  RunProgram([&](ScriptedUser& user) {
    closed = Panels(user);
    ASSERT_GE(closed.size(), 3u);
    user.Click(Tree(user), closed[1].region.field);
    opened = Panels(user);
    user.Click(Tree(user), closed[1].toggle.field);
    closed_again = Panels(user);
  });
  ASSERT_EQ(opened.size(), closed.size());
  for (const PanelView& p : closed) {
    SCOPED_TRACE(p.title);
    EXPECT_FALSE(p.open());
    EXPECT_EQ(PropOf(p.toggle, Prop::Icon), "~ZOVUp.ico");
  }
  EXPECT_TRUE(opened[1].open());
  EXPECT_EQ(PropOf(opened[1].toggle, Prop::Icon), "~ZOVDown.ico");
  const int32_t list_height = opened[1].list.at.height;
  EXPECT_EQ(list_height, static_cast<int32_t>(opened[1].items.size()) * 10 + 6);
  EXPECT_EQ(opened[0].header.at.y, closed[0].header.at.y);
  EXPECT_EQ(opened[1].header.at.y, closed[1].header.at.y);
  for (size_t i = 2; i < closed.size(); ++i) {
    SCOPED_TRACE(closed[i].title);
    EXPECT_FALSE(opened[i].open());
    EXPECT_EQ(opened[i].header.at.y, closed[i].header.at.y + list_height);
    EXPECT_EQ(closed_again[i].header.at.y, closed[i].header.at.y);
  }
  EXPECT_FALSE(closed_again[1].open());
}

TEST_F(XPMenuPanelsTest, ADisabledMenusHeaderIsGreyAndDoesNotOpenOrClose) {
  Start([](ui::Window& frame) { frame.Set(-10, Prop::Disable, "1"); });
  std::vector<PanelView> before;
  std::vector<PanelView> after;
  RunProgram([&](ScriptedUser& user) {
    before = Panels(user);
    const PanelView* web = Titled(before, "Web links");
    ASSERT_NE(web, nullptr);
    user.Click(Tree(user), web->region.field);
    user.Click(Tree(user), web->toggle.field);
    after = Panels(user);
  });
  const PanelView* web = Titled(after, "Web links");
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(PropOf(web->header, Prop::Color), std::to_string(0x80000003));
  EXPECT_TRUE(web->open());
  EXPECT_EQ(PropOf(web->toggle, Prop::Icon), "~ZOVDown.ico");
  EXPECT_EQ(PropOf(Titled(after, "Edit")->header, Prop::Color), std::to_string(0x80000002));
}

TEST_F(XPMenuPanelsTest,
       HoveringUnderlinesAnItemButASeparatorChangesNothingAndADisabledItemSaysSo) {
  Start([](ui::Window& frame) { frame.Set(-3, Prop::Disable, "1"); });
  std::vector<PanelView> rest;
  std::vector<PanelView> over_separator;
  std::vector<PanelView> over_item;
  std::vector<PanelView> over_disabled;
  std::vector<PanelView> away;
  std::string separator_tip;
  std::string item_tip;
  std::string disabled_tip;
  const auto tip = [&](const PanelView& p) {
    const auto w = display.FindWindow(kTreeWindow);
    return w ? PropOf(w->controls.at(p.list.field), Prop::Tip) : std::string();
  };
  RunProgram([&](ScriptedUser& user) {
    TallFrame(user);
    rest = Panels(user);
    const PanelView first = rest[0];
    Hover(user, first, 2);  // a separator
    over_separator = Panels(user);
    separator_tip = tip(first);
    Hover(user, first, 1);
    over_item = Panels(user);
    item_tip = tip(first);
    Hover(user, first, 3);  // "No connection selected", disabled
    over_disabled = Panels(user);
    disabled_tip = tip(first);
    Hover(user, first, 0);
    away = Panels(user);
  });
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(over_separator[0].styles, rest[0].styles);
  EXPECT_EQ(over_separator[0].selected, rest[0].selected);
  EXPECT_EQ(separator_tip, "");
  // The hovered item is underlined (style 2) and chosen, its text the tip.
  EXPECT_EQ(over_item[0].styles[0], 2);
  EXPECT_EQ(over_item[0].selected, 1);
  EXPECT_EQ(item_tip, "Choose ODBC connection  F2");
  EXPECT_EQ(rest[0].styles[2], 3);
  EXPECT_EQ(over_disabled[0].styles[0], rest[0].styles[0]);
  EXPECT_EQ(over_disabled[0].styles[2], 3);
  EXPECT_EQ(disabled_tip, "No connection selected is DISABLED");
  EXPECT_EQ(away[0].styles, rest[0].styles);
  EXPECT_EQ(away[0].selected, 0);
}

TEST_F(XPMenuPanelsTest,
       AChosenItemRunsTheFramesCommandAndShowsAsChosenButADisabledOneOrASeparatorIsRefused) {
  Start([](ui::Window& frame) { frame.Set(-3, Prop::Disable, "1"); });
  std::vector<PanelView> refused;
  std::vector<PanelView> chosen;
  std::vector<PanelView> after_separator;
  bool connection_window = false;
  RunProgram([&](ScriptedUser& user) {
    const std::vector<PanelView> panels = Panels(user);
    ASSERT_FALSE(panels.empty());
    const FieldId list = panels[0].list.field;
    user.SelectRow(Tree(user), list, 3);  // "No connection selected", disabled
    refused = Panels(user);
    EXPECT_FALSE(display.FindWindow("Choose an ODB Cconnection").has_value());
    user.SelectRow(Tree(user), list, 1);
    chosen = Panels(user);
    connection_window = display.FindWindow("Choose an ODB Cconnection").has_value();
    // A separator is refused too: the chosen item stays the selection.
    const auto& items = chosen[0].items;
    const auto separator = std::ranges::find(items, std::string(255, '-'));
    ASSERT_NE(separator, items.end());
    user.SelectRow(Tree(user), list, static_cast<int32_t>(separator - items.begin()) + 1);
    after_separator = Panels(user);
  });
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused[0].selected, 0);
  EXPECT_TRUE(connection_window);
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(chosen[0].items[0], "*Choose ODBC connection  F2");
  EXPECT_EQ(chosen[0].selected, 1);
  ASSERT_FALSE(after_separator.empty());
  EXPECT_EQ(after_separator[0].selected, 1);
}

TEST_F(XPMenuPanelsTest, ItemsShowTheirOwnPicturesAndAMenusImageIsAtMost24Square) {
  Start([](ui::Window& frame) {
    frame.Set(-2, Prop::Icon, "~Custom.ico");
    frame.Set(-4, Prop::Icon, "~Custom.ico");  // the same picture as an item before it
    frame.Set(-5, Prop::Icon, "gone.ico");     // neither the program's own nor a file
  });
  std::vector<PanelView> panels;
  RunProgram([&](ScriptedUser& user) { panels = Panels(user); });
  const PanelView* first = Titled(panels, "Pexolind");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->pictures.size(), 8u);
  EXPECT_EQ(first->pictures[0], "~Custom.ico");
  EXPECT_EQ(first->pictures[4], "~Custom.ico");
  EXPECT_EQ(first->pictures[5], "~gone.ico");
  EXPECT_EQ(first->pictures[7], "");
  // Three of the frame's menus have pictures of their own.
  EXPECT_FALSE(Titled(panels, "Edit")->image.has_value());
  for (std::string_view title : {"Pexolind", "Special options", "Web links"}) {
    SCOPED_TRACE(title);
    const PanelView& p = *Titled(panels, title);
    ASSERT_TRUE(p.image.has_value());
    EXPECT_EQ(PropOf(*p.image, Prop::Stretch), "1");
    EXPECT_GT(p.image->at.width, 0);
    EXPECT_LE(p.image->at.width, 24);
    EXPECT_LE(p.image->at.height, 24);
    EXPECT_EQ(p.image->at.y + p.image->at.height, p.header.at.y + 14);
    EXPECT_EQ(p.header.at.height, p.list.at.y - 5 - p.header.at.y);
  }
}

}  // namespace
}  // namespace app::testing
