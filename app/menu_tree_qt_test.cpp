// The program's tree menu on Qt's offscreen platform: the internal look's window is a dock
// widget of the frame that its buttons dock at the left, at the right or let float, and its
// tree list draws the frame's menu by levels, with the rows' styles and icons; the XP look's
// window beside the frame draws each menu's header in its colour and the rows of the panels.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/qt_program_test.h"
#include "catalog/globals.h"
#include "platform/core/paths.h"
#include "platform/qt/stored_style.h"
#include "platform/qt/tree_column.h"
#include "platform/qt/window_mirror.h"
#include "platform/testing/odbc_sources.h"
#include "platform/testing/pixel_probe.h"
#include "platform/testing/qt_user.h"
#include "platform/ui/codes.h"
#include "restyle/property_table.h"
#include "restyle/restyle_file_builder.h"

namespace app {
namespace {

using platform::qt::WindowMirror;
using platform::testing::Shows;
using platform::ui::ControlType;
using platform::ui::FieldId;

constexpr std::string_view kTreeWindow = "P27$INTERNALMENUTREEWINDOW";
constexpr std::string_view kXPTreeWindow = "P46$XPMENUTREEWINDOW";
constexpr std::string_view kInternalLook = "2";
constexpr std::string_view kXPLook = "1";

class MenuTreeOnQtTest : public testing::QtProgramInDirectoryTest {
 protected:
  void SetUp() override {
    QtProgramInDirectoryTest::SetUp();
    // The program's own pictures, whose menu-item icon the tree shows.
    platform::TEST_SetDataDirectory(PEX_SHARE_DIR);
  }

  // The frame's menu look, stored before the program starts.
  static void UseLook(std::string_view look) {
    restyle::testing::WriteRestyleFiles([&](restyle::testing::RestyleFileBuilder& b) {
      b.Value(b.Set("Main", "ControlType 24"), restyle::kCustomMenuLook, std::string(look));
    });
  }

  // The tree window once it shows; null when it never does.
  static WindowMirror* TreeWindow(testing::ProgramOnQt& program,
                                  std::string_view label = kTreeWindow) {
    WindowMirror* found = nullptr;
    PumpUntil(program.runtime, [&] {
      found = program.display.Mirror(program.display.FindWindow(label));
      return found != nullptr && found->top() != nullptr && found->top()->isVisible();
    });
    return found;
  }

  // The XP look's tree window once its panels are made; null when it never shows them.
  static WindowMirror* XPTreeWindow(testing::ProgramOnQt& program) {
    if (program.user.Frame() == nullptr) return nullptr;
    WindowMirror* tree = nullptr;
    PumpUntil(program.runtime, [&] {
      tree = program.user.Window(kXPTreeWindow);
      return tree != nullptr && !Made(*tree, ControlType::kList).empty();
    });
    return tree;
  }

  // The controls made at run time of `type`, in the order they were made.
  static std::vector<FieldId> Made(const WindowMirror& w, ControlType type) {
    std::vector<FieldId> fields;
    for (const auto& [field, item] : w.items()) {
      const platform::ui::ControlView c = w.control(field);
      if (c.type == type && c.equate.empty()) fields.push_back(field);
    }
    return fields;
  }
};

TEST_F(MenuTreeOnQtTest, TheButtonsDockTheTreeAtTheFramesSidesOrLetItFloat) {
  UseLook(kInternalLook);
  testing::ProgramOnQt program;
  WindowMirror* frame = program.user.Frame();
  ASSERT_NE(frame, nullptr);
  WindowMirror* tree = TreeWindow(program);
  ASSERT_NE(tree, nullptr);
  auto* main_window = qobject_cast<QMainWindow*>(frame->top());
  auto* dock = qobject_cast<QDockWidget*>(tree->top());
  ASSERT_NE(main_window, nullptr);
  ASSERT_NE(dock, nullptr);
  // Without a stored side it opens at the left.
  EXPECT_TRUE(PumpUntil(program.runtime, [&] {
    return !dock->isFloating() && main_window->dockWidgetArea(dock) == Qt::LeftDockWidgetArea;
  }));
  struct Case {
    std::string_view button;
    bool floating;
    Qt::DockWidgetArea area;  // while docked
  };
  const Case kCases[] = {
      {"?DOCKRIGHTBUTTON", false, Qt::RightDockWidgetArea},
      {"?DOCKFLOATBUTTON", true, Qt::NoDockWidgetArea},
      {"?DOCKLEFTBUTTON", false, Qt::LeftDockWidgetArea},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    program.user.Click(*tree, c.button);
    EXPECT_TRUE(PumpUntil(program.runtime, [&] {
      return dock->isFloating() == c.floating &&
             (c.floating || main_window->dockWidgetArea(dock) == c.area);
    }));
    // Floating it is a window of its own, docked a part of the frame's.
    EXPECT_EQ(dock->isWindow(), c.floating);
  }
  program.user.CloseProgram();
  program.runtime.Join();
}

TEST_F(MenuTreeOnQtTest, TheTreeListDrawsTheMenuByLevelsWithItsStylesAndIcons) {
  UseLook(kInternalLook);
  testing::ProgramOnQt program;
  WindowMirror* frame = program.user.Frame();
  ASSERT_NE(frame, nullptr);
  WindowMirror* tree = TreeWindow(program);
  ASSERT_NE(tree, nullptr);
  QTableView* list = program.user.List(*tree, "?TREEMENU");
  ASSERT_NE(list, nullptr);
  // The menus start closed: their items are hidden.
  ASSERT_TRUE(PumpUntil(program.runtime, [&] { return list->model()->rowCount() == 24; }));
  EXPECT_FALSE(list->isRowHidden(0));  // Pexolind
  EXPECT_TRUE(list->isRowHidden(1));   // Choose ODBC connection
  EXPECT_FALSE(list->isRowHidden(9));  // Special options
  // The user opens Pexolind by its button.
  const QRect pexolind = list->visualRect(list->model()->index(0, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    platform::qt::TreeButtonRect(pexolind, -1).center());
  ASSERT_TRUE(PumpUntil(program.runtime, [&] { return !list->isRowHidden(1); }));
  const QImage shot = list->viewport()->grab().toImage();
  // The frame with the tree beside it, one menu open.
  EXPECT_TRUE(platform::testing::QtUser::Screenshot(frame->top(), "pexolind-tree-menu.png"));
  // "No connection selected" is disabled: the tree look's style 1 paints its whole row grey,
  // also left of its text, where an enabled item's row stays white.
  const auto margin = [&](int row) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    return QRect(cell.left() + 2, cell.top() + 2, 10, cell.height() - 4);
  };
  EXPECT_TRUE(Shows(shot, margin(3), QColor(0x80, 0x80, 0x80)));
  EXPECT_FALSE(Shows(shot, margin(1), QColor(0x80, 0x80, 0x80)));
  // Each level moves the row in by its room, and every row shows the look's default icon
  // (orange) where its level's room ends, none before it: "Special options" on the first
  // level, "Choose ODBC connection" and "Exit program" on the second.
  const QColor icon_orange(0xF0, 0x8A, 0x24);
  for (const auto& [row, level] : {std::pair{9, 1}, std::pair{1, 2}, std::pair{8, 2}}) {
    SCOPED_TRACE(row);
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    const int content = platform::qt::TreeContentLeft(cell, level);
    const QRect before(cell.left(), cell.top(), content - cell.left(), cell.height());
    const QRect icon(content, cell.top(), 2 * platform::qt::kTreeLevelPx, cell.height());
    EXPECT_FALSE(Shows(shot, before, icon_orange));
    EXPECT_TRUE(Shows(shot, icon, icon_orange));
  }
  program.user.CloseProgram();
  program.runtime.Join();
}

TEST_F(MenuTreeOnQtTest, TheXPWindowDrawsTheHeadersAndTheRowsOfThePanels) {
  UseLook(kXPLook);
  testing::ProgramOnQt program;
  platform::testing::QtUser& user = program.user;
  WindowMirror* tree = XPTreeWindow(program);
  ASSERT_NE(tree, nullptr);
  const std::vector<FieldId> headers = Made(*tree, ControlType::kPanel);
  const std::vector<FieldId> lists = Made(*tree, ControlType::kList);
  ASSERT_FALSE(headers.empty());
  ASSERT_EQ(lists.size(), headers.size());
  QWidget* header = tree->widget(headers[0]);
  QWidget* list = tree->widget(lists[0]);
  ASSERT_TRUE(header != nullptr && list != nullptr);
  // The header in system colour 2; the row the mouse rests on in the look's colours: the
  // text in system colour 2 on system colour 14.
  const QColor header_colour = platform::qt::ColorFromStored(0x80000002, header->palette());
  const QColor row_text = platform::qt::ColorFromStored(0x80000002, list->palette());
  const QColor row_ground = platform::qt::ColorFromStored(0x8000000E, list->palette());
  auto* view = qobject_cast<QTableView*>(list);
  ASSERT_NE(view, nullptr);
  QTest::mouseMove(view->viewport(), QPoint(8, 4));
  EXPECT_TRUE(PumpUntil(program.runtime, [&] {
    const QImage h = header->grab().toImage();
    const QImage l = list->grab().toImage();
    const QRect first_row(0, 0, l.width(), std::min(l.height(), 12));
    return !h.isNull() && !l.isNull() && Shows(h, h.rect().adjusted(4, 4, -4, -4), header_colour) &&
           Shows(l, first_row, row_ground) && Shows(l, first_row, row_text);
  }));
  EXPECT_TRUE(platform::testing::QtUser::Screenshot(user.Frame()->top(), "pexolind-xp-menu.png"));
  user.CloseProgram();
  program.runtime.Join();
}

// With every panel open the XP window shows each panel inside it, no row chosen until the
// mouse rests on one, and each list scrolls to its last row.
TEST_F(MenuTreeOnQtTest, EveryOpenPanelOfTheXPWindowCanBeReached) {
  UseLook(kXPLook);
  testing::ProgramOnQt program;
  platform::testing::QtUser& user = program.user;
  WindowMirror* tree = XPTreeWindow(program);
  ASSERT_NE(tree, nullptr);
  user.Settle();
  const QRect client = tree->client()->rect();
  const std::vector<FieldId> lists = Made(*tree, ControlType::kList);
  const std::vector<FieldId> headers = Made(*tree, ControlType::kPanel);
  ASSERT_EQ(lists.size(), headers.size());
  for (size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(i);
    auto* list = qobject_cast<QTableView*>(tree->widget(lists[i]));
    QWidget* header = tree->widget(headers[i]);
    ASSERT_TRUE(list != nullptr && header != nullptr);
    EXPECT_TRUE(client.contains(header->geometry())) << header->geometry().y();
    EXPECT_TRUE(client.contains(list->geometry())) << list->geometry().y();
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    const int rows = list->model()->rowCount();
    ASSERT_GT(rows, 0);
    // The user scrolls by the list's scroll bar, down arrow after down arrow, to its last row.
    const QModelIndex last = list->model()->index(rows - 1, 0);
    const auto last_shown = [&] {
      return list->viewport()->rect().contains(list->visualRect(last));
    };
    QScrollBar* bar = list->verticalScrollBar();
    for (int click = 0; click < rows && !last_shown(); ++click) {
      ASSERT_TRUE(bar->isVisible());
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 2));
      user.Settle();
    }
    EXPECT_TRUE(last_shown());
  }
  EXPECT_TRUE(
      platform::testing::QtUser::Screenshot(user.Frame()->top(), "pexolind-xp-menu-open.png"));
  user.CloseProgram();
  program.runtime.Join();
}

}  // namespace
}  // namespace app
