// The frame and the connection window on Qt's offscreen platform: the frame is a main window
// with its menu, F2's item opens the connection window as an MDI sub-window with its
// controls and data sources, a connection chosen there shows in the frame's menu, and the
// window and its controls show the colours and fonts stored for them.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/pexolind_main.h"
#include "app/procedure_frame.h"
#include "app/program.h"
#include "app/qt_program_test.h"
#include "app/test_windows.h"
#include "catalog/globals.h"
#include "platform/core/call_trace.h"
#include "platform/core/paths.h"
#include "platform/core/queue.h"
#include "platform/qt/character_window.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/settle.h"
#include "platform/qt/snapshot_model.h"
#include "platform/qt/stored_style.h"
#include "platform/qt/window_mirror.h"
#include "platform/region/shapes.h"
#include "platform/testing/bitmap_file.h"
#include "platform/testing/odbc_sources.h"
#include "platform/testing/pixel_probe.h"
#include "platform/testing/qt_user.h"
#include "platform/ui/desktop.h"
#include "platform/ui/prop.h"
#include "platform/ui/thread.h"
#include "restyle/property_table.h"
#include "restyle/restyle_base.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"
#include "restyle/stored_shapes.h"

namespace app {
namespace {

using platform::qt::QtBackend;
using platform::qt::WindowMirror;

class AppOnQtTest : public testing::QtProgramInDirectoryTest {
 protected:
  // With PEX_SCREENSHOT_DIR set (scripts/screenshot), writes a picture of `widget` there.
  static void Screenshot(QWidget* widget, const char* file) {
    const char* dir = std::getenv("PEX_SCREENSHOT_DIR");
    if (dir == nullptr || widget == nullptr) return;
    EXPECT_TRUE(
        widget->grab().save(QString::fromStdString((std::filesystem::path(dir) / file).string())));
  }
};

TEST_F(AppOnQtTest, FrameAndConnectionWindowAreRealWindows) {
  testing::ProgramOnQt program;
  QtBackend& display = program.display;
  platform::ui::Runtime& runtime = program.runtime;

  // The splash window's display time runs out at once.
  ASSERT_TRUE(PumpUntil(runtime, [&] {
    for (platform::ui::WindowHandle h : display.Windows()) {
      WindowMirror* m = display.Mirror(h);
      if (m == nullptr || m->view().module != "zovsplash") continue;
      platform::ui::Input timer;
      timer.kind = platform::ui::Input::Kind::kTimer;
      m->Post(timer);
    }
    return display.FindWindow("P1$APPFRAME") != 0;
  }));
  WindowMirror* frame = display.Mirror(display.FindWindow("P1$APPFRAME"));
  ASSERT_NE(frame, nullptr);
  auto* main_window = qobject_cast<QMainWindow*>(frame->top());
  ASSERT_NE(main_window, nullptr);
  EXPECT_TRUE(main_window->windowTitle().startsWith("Pexolind version 1.10"));
  ASSERT_NE(frame->action(-3), nullptr);
  EXPECT_EQ(frame->action(-3)->text().toStdString(), "No connection selected");
  EXPECT_FALSE(frame->action(-3)->isEnabled());
  ASSERT_NE(frame->action(-2), nullptr);

  frame->action(-2)->trigger();
  ASSERT_TRUE(PumpUntil(runtime, [&] { return display.FindWindow("Choose an ODB Cconnection"); }));
  WindowMirror* connection = display.Mirror(display.FindWindow("Choose an ODB Cconnection"));
  ASSERT_NE(connection, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(connection->top());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->windowTitle().toStdString(), "Choose an ODB Cconnection");
  auto* connect = qobject_cast<QPushButton*>(connection->widget(11));
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(connect->text().toStdString(), "&Connect");
  ASSERT_NE(connection->model(10), nullptr);
  EXPECT_GE(connection->model(10)->rowCount(), 4);
  auto* dsn = qobject_cast<QComboBox*>(connection->widget(2));
  ASSERT_NE(dsn, nullptr);
  ASSERT_NE(dsn->lineEdit(), nullptr);

  if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
    // The frame opens smaller than the connection window; the picture shows both whole, as
    // a user sees them after enlarging the frame.
    main_window->resize(sub->width() + 80, sub->height() + 160);
    sub->move(20, 20);
    QCoreApplication::processEvents();
  }
  Screenshot(main_window, "pexolind-frame-and-connection.png");
  Screenshot(sub, "pexolind-connection.png");

  // Typing in the data source entry builds the connect string as the user types.
  QTest::keyClicks(dsn->lineEdit(), "pex_sqlite");
  ASSERT_TRUE(
      PumpUntil(runtime, [&] { return connection->control(8).screen_text == "DSN=pex_sqlite"; }));

  connect->click();
  ASSERT_TRUE(PumpUntil(runtime, [&] {
    return frame->action(-3) != nullptr && frame->action(-3)->text() == "DSN=pex_sqlite";
  }));

  frame->CloseBoxPressed();
  ASSERT_TRUE(PumpUntil(runtime, [&] { return display.program_ended(); }));
  runtime.Join();
}

using platform::testing::Shows;

TEST_F(AppOnQtTest, ARestyledConnectionWindowShowsItsStoredColoursAndFonts) {
  constexpr int32_t kColor = static_cast<int32_t>(platform::ui::Prop::Color);
  constexpr int32_t kFontColor = static_cast<int32_t>(platform::ui::Prop::FontColor);
  constexpr int32_t kFont = static_cast<int32_t>(platform::ui::Prop::Font);
  constexpr platform::ui::FieldId kUsernamePrompt = 3;
  constexpr platform::ui::FieldId kConnectButton = 11;
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.ListProperty(25, "COLOR", kColor);
    b.ListProperty(10, "COLOR", kColor);
    b.ListProperty(10, "FONTCOLOR", kFontColor);
    b.ListProperty(10, "FONT", kFont);
    b.Value(b.Set("ChooseODBCconnection", "ControlType 25"), kColor, "65280");  // green
    const int32_t prompts = b.Set(std::string(restyle::kGlobalSettings), "ControlType 10");
    b.Value(prompts, kColor, "16711680");  // blue
    b.Value(prompts, kFontColor, "255");   // red
    // The font layout: colour 1-19, face 20-51, size 52-53, style 54-65, character set.
    std::string layout = "255";
    layout.resize(19, ' ');
    layout += "DejaVu Serif";
    layout.resize(51, ' ');
    layout += "14700";
    b.Value(prompts, kFont, layout);
  });
  testing::ProgramOnQt program;
  platform::ui::Runtime& runtime = program.runtime;
  platform::testing::QtUser& user = program.user;
  WindowMirror* connection = program.OpenConnectionWindow();
  ASSERT_NE(connection, nullptr);
  QWidget* client = connection->client();
  QWidget* prompt = connection->widget(kUsernamePrompt);
  QWidget* button = connection->widget(kConnectButton);
  ASSERT_NE(client, nullptr);
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(button, nullptr);
  const QImage shown = client->grab().toImage();
  // The window's ground, right of the prompts and above the entries.
  const QRect prompt_at = prompt->geometry();
  EXPECT_EQ(shown.pixelColor(prompt_at.right() + 2, prompt_at.center().y()), QColor(0, 255, 0));
  // The prompt's own ground and its red text.
  EXPECT_EQ(shown.pixelColor(prompt_at.right() - 1, prompt_at.top() + 1), QColor(0, 0, 255));
  EXPECT_TRUE(Shows(shown, prompt_at, QColor(255, 0, 0))) << "no red text";
  const QFontInfo prompt_font(prompt->font());
  EXPECT_EQ(prompt_font.family(), "DejaVu Serif");
  EXPECT_EQ(prompt_font.pointSize(), 14);
  EXPECT_TRUE(prompt_font.bold());
  // The button has no style of its own: none of the prompts' colours.
  EXPECT_FALSE(Shows(shown, button->geometry(), QColor(0, 0, 255)));
  EXPECT_TRUE(
      platform::testing::QtUser::Screenshot(connection->top(), "pexolind-connection-restyled.png"));
  user.CloseProgram();
  runtime.Join();
}

// The frame's menus that go to the tree (kind 1) or to neither (kind 2) leave its menu bar
// while the tree runs, and come back when the tree stops.
TEST_F(AppOnQtTest, TheMenuBarGivesUpTheTreesMenusWhileATreeRuns) {
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.Value(b.Set("Main", "ControlType 24"), restyle::kCustomMenuLook, "2");
  });
  std::atomic<platform::ui::ThreadId> tree = 0;
  std::atomic<bool> registered = false;
  platform::TEST_ScopedCallObserver observer([&](std::string_view call) -> int32_t {
    restyle::ZOVRestyleClass* r = TEST_RunningRestyle();
    if (call == "ZOVRestyleClass.ApplyMenuTree" && r != nullptr && r->PROCEDURENAME == "Main" &&
        !registered.exchange(true)) {
      // The edit menu goes to neither, the window menu to both; the rest to the tree only.
      platform::Queue<restyle::ConfigureMenuItemRecord>& items = *r->CONFIGUREMENUSTRUCTUREQUEUE;
      for (size_t i = 1; i <= items.Records(); ++i) {
        items.Get(i);
        if (items.buffer.CONTROLEQUATE == -14) items.buffer.MENUSETTING = 2;
        if (items.buffer.CONTROLEQUATE == -18) items.buffer.MENUSETTING = 3;
        items.Put();
      }
    }
    if (call.starts_with("MenuTreeThread ")) tree = platform::ui::Thread();
    return 0;
  });
  QtBackend display;
  display.SetProgramEndedHandler([] {});
  platform::ui::Runtime runtime(display);
  MainModule module;
  testing::RegisterStandInWindows();
  runtime.StartMain(MainProgram);
  platform::testing::QtUser user(runtime, display);
  WindowMirror* frame = user.Frame();
  ASSERT_NE(frame, nullptr);
  auto* main_window = qobject_cast<QMainWindow*>(frame->top());
  ASSERT_NE(main_window, nullptr);
  const auto bar = [&] {
    std::vector<std::string> shown;
    for (QAction* a : main_window->menuBar()->actions()) {
      if (a->isVisible()) shown.push_back(a->text().toStdString());
    }
    return shown;
  };
  EXPECT_TRUE(PumpUntil(runtime, [&] {
    return tree != 0 && bar() == std::vector<std::string>{"&Window"};
  })) << bar().size();
  // The tree window ends, as the frame ends it, and gives the bar back itself.
  platform::ui::Post(restyle::kEventEndMenuTree, 0, tree);
  const std::vector<std::string> whole = {"Pexolind", "&Special options", "Web links", "&Edit",
                                          "&Window"};
  EXPECT_TRUE(PumpUntil(runtime, [&] { return bar() == whole; })) << bar().size();
  user.CloseProgram();
  runtime.Join();
}

// The frame's three menus show the icons the program gives them before their texts, on the
// bar itself. With PEX_SCREENSHOT_DIR set the test writes the bar with the first menu open
// (pexolind-frame-menus.png).
TEST_F(AppOnQtTest, TheFramesMenusShowTheirIconsBeforeTheirTexts) {
  platform::TEST_SetDataDirectory(PEX_SHARE_DIR);
  testing::ProgramOnQt program;
  WindowMirror* frame = program.user.Frame();
  ASSERT_NE(frame, nullptr);
  QMenuBar* bar = qobject_cast<QMainWindow*>(frame->top())->menuBar();
  const int side = bar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, bar);
  struct Case {
    platform::ui::FieldId menu;
    const char* icon;
    const char* text;
  };
  constexpr Case kCases[] = {{-1, "ZOVpexolind.ico", "Pexolind"},
                             {-7, "ZOVTemplate.ico", "Special options"},
                             {-10, "ZOVWeb.gif", "Web links"}};
  const QImage shown = bar->grab().toImage();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const QRect entry = bar->actionGeometry(frame->action(c.menu));
    ASSERT_FALSE(entry.isEmpty());
    const QImage icon = QIcon(platform::qt::LoadPicture(c.icon)).pixmap(side).toImage();
    ASSERT_FALSE(icon.isNull());
    const std::optional<QPoint> at = platform::testing::FindPicture(shown, entry, icon);
    ASSERT_TRUE(at.has_value()) << "no icon";
    // The text follows, whole.
    EXPECT_TRUE(platform::testing::Shows(
        shown, QRect(QPoint(at->x() + side + 1, entry.top()), entry.bottomRight()),
        bar->palette().color(QPalette::ButtonText)));
    EXPECT_GE(entry.right() - (at->x() + side), bar->fontMetrics().horizontalAdvance(c.text));
  }
  if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
    // Opened as the user opens it, by a click on the bar.
    QMenu* first = frame->menu(-1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(frame->action(-1)).center());
    ASSERT_TRUE(PumpUntil(program.runtime, [&] { return first->isVisible(); }));
    const QRect around = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())
                             .united(first->geometry())
                             .adjusted(0, 0, 8, 8);
    EXPECT_TRUE(
        QGuiApplication::primaryScreen()
            ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
            .save(QString::fromStdString((std::filesystem::path(std::getenv("PEX_SCREENSHOT_DIR")) /
                                          "pexolind-frame-menus.png")
                                             .string())));
    first->hide();
  }
  program.user.CloseProgram();
  program.runtime.Join();
}

TEST_F(AppOnQtTest, ARestyledConnectionWindowIsRoundedAndCarriesItsImages) {
  constexpr int32_t kRoundness = 40;
  constexpr uint32_t kImageColour = 0xFF00FF;  // magenta: nowhere else on the window
  ASSERT_TRUE(platform::testing::WriteBitmapFile("corner.bmp", 24, 24,
                                                 [](int, int) { return kImageColour; }));
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.ListProperty(25, "WINDOW ROUNDNESS", restyle::kWindowRoundness);
    b.Value(b.Set("ChooseODBCconnection", "ControlType 25"), restyle::kWindowRoundness,
            std::to_string(kRoundness));
    const int32_t images = b.Set("ChooseODBCconnection", "~Images~");
    restyle::ImagePropertyGroup settings;
    settings.CHANGEIMAGESETTINGS = 1;
    settings.NUMBEROFIMAGES = 2;
    b.store().SaveGroup(settings, images, "~DEFAULT:Images");
    platform::Queue<restyle::ImageQueueRecord> queue;
    // One in the bottom-left corner, one in the top-right, both 12 by 12 units.
    for (uint8_t n = 1; n <= 2; ++n) {
      restyle::ImageQueueRecord& image = queue.buffer;
      image = {};
      image.IMAGEORDER = n;
      image.IMAGEFILE = "corner.bmp";
      image.XPOS = n == 1 ? 4 : 16;
      image.YPOS = n == 1 ? 16 : 4;
      image.MOVEFROM = n == 1 ? 3 : 2;
      image.WIDTH = 12;
      image.HEIGHT = 12;
      b.store().SaveQueue(queue, images, "~DEFAULT:Image " + std::to_string(n));
    }
  });
  testing::ProgramOnQt program;
  QtBackend& display = program.display;
  platform::ui::Runtime& runtime = program.runtime;
  platform::testing::QtUser& user = program.user;
  WindowMirror* connection = program.OpenConnectionWindow();
  ASSERT_NE(connection, nullptr);
  QWidget* top = connection->top();
  ASSERT_NE(top, nullptr);

  // The outline is the window's rectangle less its edges, with the stored corners; it is
  // made from where the window is once open, so it fits the window as the user sees it.
  const int32_t ex = display.SystemMetric(platform::ui::kSmCxEdge);
  const int32_t ey = display.SystemMetric(platform::ui::kSmCyEdge);
  QRegion expected;
  EXPECT_TRUE(
      PumpUntil(runtime,
                [&] {
                  const QSize size = top->size();
                  expected = platform::qt::ToQRegion(platform::region::CreateRoundRectRgn(
                      ex, ey, size.width() - ex, size.height() - ey, kRoundness, kRoundness));
                  return top->mask() == expected;
                }))
      << "mask " << top->mask().boundingRect().width() << "x"
      << top->mask().boundingRect().height();
  EXPECT_FALSE(top->mask().contains(QPoint(ex, ey)));  // a rounded corner

  // Both images are on the window, left and right.
  const QImage shown = connection->client()->grab().toImage();
  const int half = shown.width() / 2;
  EXPECT_TRUE(Shows(shown, QRect(0, 0, half, shown.height()), QColor(0xFF, 0, 0xFF)));
  EXPECT_TRUE(
      Shows(shown, QRect(half, 0, shown.width() - half, shown.height()), QColor(0xFF, 0, 0xFF)));
  // The frame, as drawn, shows the window inside it with its corners cut; enlarged as a user
  // would, so that all four corners show.
  if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
    user.Frame()->top()->resize(top->width() + 80, top->height() + 120);
    top->move(30, 30);
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(
      platform::testing::QtUser::Screenshot(user.Frame()->top(), "pexolind-rounded-images.png"));
  user.CloseProgram();
  runtime.Join();
}

// A rounded window that fades in by its outline ends with its rounded corners.
TEST_F(AppOnQtTest, ARoundedWindowFadedInByItsOutlineEndsRounded) {
  constexpr int32_t kRoundness = 40;
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.ListProperty(25, "WINDOW ROUNDNESS", restyle::kWindowRoundness);
    b.ListProperty(25, "FADE WINDOWS IN AND OUT", restyle::kFadeWindows);
    const int32_t window = b.Set("ChooseODBCconnection", "ControlType 25");
    b.Value(window, restyle::kWindowRoundness, std::to_string(kRoundness));
    // Fading on, 100 percent a step, by the outline.
    b.Value(window, restyle::kFadeWindows, "11001");
  });
  testing::ProgramOnQt program;
  QtBackend& display = program.display;
  platform::testing::QtUser& user = program.user;
  WindowMirror* connection = program.OpenConnectionWindow();
  ASSERT_NE(connection, nullptr);
  QWidget* top = connection->top();
  ASSERT_NE(top, nullptr);
  // The fade has ended once the window waits for the user.
  user.Settle();
  const int32_t ex = display.SystemMetric(platform::ui::kSmCxEdge);
  const int32_t ey = display.SystemMetric(platform::ui::kSmCyEdge);
  const QRegion rounded = platform::qt::ToQRegion(platform::region::CreateRoundRectRgn(
      ex, ey, top->width() - ex, top->height() - ey, kRoundness, kRoundness));
  EXPECT_EQ(top->mask(), rounded) << "mask " << top->mask().boundingRect().width() << "x"
                                  << top->mask().boundingRect().height();
  EXPECT_FALSE(top->mask().contains(QPoint(ex, ey)));  // a rounded corner
  user.CloseProgram();
  program.runtime.Join();
}

// The frame's menu opens the main configuration window over the frame, shaped as the logo.
TEST_F(AppOnQtTest, TheConfigurationWindowIsShapedAsTheLogoOverTheFrame) {
  // The program's own pictures: the brand, the figures and the buttons' icons.
  platform::TEST_SetDataDirectory(PEX_SHARE_DIR);
  testing::ProgramOnQt program;
  platform::ui::Runtime& runtime = program.runtime;
  platform::testing::QtUser& user = program.user;
  WindowMirror* frame = user.Frame();
  ASSERT_NE(frame, nullptr);
  user.ChooseMenu(*frame, "?APPLICATIONSETTINGSRESTYLEAPPLICATION");
  WindowMirror* configuration = user.Window("P16$CONFIGUREWINDOW");
  ASSERT_NE(configuration, nullptr);
  QWidget* top = configuration->top();
  ASSERT_TRUE(PumpUntil(runtime, [&] { return top->isVisible() && !top->mask().isEmpty(); }));
  // The middle figure is in the window, its top-left corner is not.
  QWidget* brand = user.Widget(*configuration, "?ZOVANTRIXIMAGE");
  ASSERT_NE(brand, nullptr);
  const QPoint middle = brand->mapTo(top, brand->rect().center());
  EXPECT_TRUE(top->mask().contains(middle));
  EXPECT_FALSE(top->mask().contains(QPoint(1, 1)));
  // Each button lies on its figure and shows its caption whole, whatever the display's font.
  for (std::string_view button :
       {"?CONFIGUREPROFILEBUTTON", "?CONFIGURERESTYLEBUTTON",
        "?CONFIGURERESTYLEDIRECLTYONWINDOWBUTTON", "?CONFIGUREIMAGESBUTTON", "?HELPBUTTON",
        "?ABOUTBUTTON", "?CONFIGUREPROPERTIESBUTTON", "?CLOSEBUTTON"}) {
    QWidget* b = user.Widget(*configuration, button);
    ASSERT_NE(b, nullptr) << button;
    const auto* caption = qobject_cast<QAbstractButton*>(b);
    ASSERT_NE(caption, nullptr) << button;
    EXPECT_TRUE(testing::CaptionWhole(*caption)) << button;
    const QRect on = QRect(b->mapTo(top, QPoint(0, 0)), b->size());
    const QPoint c = on.center();
    for (const QPoint end : {QPoint(on.left(), c.y()), QPoint(on.right(), c.y()),
                             QPoint(c.x(), on.top()), QPoint(c.x(), on.bottom())}) {
      EXPECT_TRUE(top->mask().contains(end)) << button;
    }
  }
  if (const char* dir = std::getenv("PEX_SCREENSHOT_DIR")) {
    // The screen around both windows, where the outline leaves the frame showing.
    QCoreApplication::processEvents();
    const QRect around = frame->top()->frameGeometry().united(top->frameGeometry());
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
        0, around.x(), around.y(), around.width(), around.height());
    EXPECT_TRUE(shot.save(QString::fromStdString(
        (std::filesystem::path(dir) / "pexolind-configuration.png").string())));
  }
  CloseConfigurationAndProgram(program);
}

// Configure-directly mode on the connection window: with the mouse over an entry, every entry
// gets its red box and label, as the user sees them.
TEST_F(AppOnQtTest, InConfigureDirectlyModeTheEntriesUnderTheMouseTypeAreMarkedRed) {
  testing::ProgramOnQt program;
  platform::ui::Runtime& runtime = program.runtime;
  platform::testing::QtUser& user = program.user;
  WindowMirror* connection = program.OpenConnectionWindow();
  ASSERT_NE(connection, nullptr);
  const auto configuration = [&] { return user.Window("P16$CONFIGUREWINDOW"); };
  const auto mode = [&] { return user.Window("P39$CONFIGUREDIRECTLYWINDOW"); };
  // Ctrl+Alt+S opens the main configuration window, whose button hands the window to the mode.
  user.PressKey(*connection, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_TRUE(PumpUntil(runtime, [&] { return configuration() != nullptr; }));
  user.Click(*configuration(), "?CONFIGURERESTYLEDIRECLTYONWINDOWBUTTON");
  ASSERT_TRUE(PumpUntil(runtime, [&] { return mode() != nullptr; }));
  EXPECT_FALSE(mode()->top()->isVisible());

  QWidget* entry = user.Widget(*connection, "?Username");
  ASSERT_NE(entry, nullptr);
  const QPoint at = entry->mapToGlobal(entry->rect().center());
  program.display.SetMousePosition(at.x(), at.y());
  // The window's timer hands the mouse over (every tenth of a second), the mode's follows it.
  for (auto [window, interval] : {std::pair{connection, 100}, std::pair{mode(), 10}}) {
    QTimer* timer = nullptr;
    for (QTimer* t : window->top()->findChildren<QTimer*>()) {
      if (t->interval() == interval && t->isActive()) timer = t;
    }
    ASSERT_NE(timer, nullptr) << interval;
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    user.Settle();
  }
  QWidget* client = connection->client();
  const QRect around = entry->geometry().adjusted(-4, -4, 4, 4);
  EXPECT_TRUE(PumpUntil(runtime, [&] {
    return platform::testing::Shows(client->grab().toImage(), around, QColor(255, 0, 0));
  }));
  EXPECT_TRUE(
      platform::testing::QtUser::Screenshot(connection->top(), "pexolind-configure-directly.png"));

  // The close box (CloseWindow) ends the mode and opens the main configuration window again;
  // its Close commits.
  connection->CloseBoxPressed();
  ASSERT_TRUE(PumpUntil(runtime, [&] { return mode() == nullptr && configuration() != nullptr; }));
  EXPECT_FALSE(platform::testing::Shows(client->grab().toImage(), around, QColor(255, 0, 0)));
  CloseConfigurationAndProgram(program);
}

}  // namespace
}  // namespace app
