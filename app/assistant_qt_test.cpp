// The assistant in the real program on the Qt display (offscreen platform): a topic chosen
// with F12 in the connection window plays there. The character shows beside the window and
// speaks while the window keeps the focus; replayed event steps select a row of the real
// list and type into the real entry. Shift+F12 opens the play-control bar; Ctrl+F10 the train
// window, with the position window and the steps map. With PEX_SCREENSHOT_DIR set
// (scripts/screenshot, under Xvfb) the tests also write pictures of what they show.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/pexolind_main.h"
#include "app/procedures.h"
#include "app/program.h"
#include "assistant/agent_files.h"
#include "assistant/agent_files_test_support.h"
#include "platform/qt/balloon_window.h"
#include "platform/qt/character_stage.h"
#include "platform/qt/character_window.h"
#include "platform/qt/qt_backend.h"
#include "platform/testing/pixel_probe.h"
#include "platform/testing/qt_user.h"
#include "platform/ui/codes.h"
#include "platform/ui/statements.h"
#include "platform/ui/system_menu.h"
#include "platform/ui/thread.h"

namespace app {
namespace {

using platform::qt::WindowMirror;
using platform::testing::QtUser;

constexpr std::string_view kConnection = "ChooseODBCconnection";
constexpr std::string_view kConnectionTitle = "Choose an ODB Cconnection";
constexpr std::string_view kTopic = "Verbinden";
constexpr std::string_view kCharacter = "Merlin";
constexpr int16_t kNoPosition = -32768;
constexpr std::string_view kTrainCaption = "Add Assistent step to procedure ChooseODBCconnection";

class AssistantQtTest : public testing::ProgramTest {
 protected:
  static assistant::AgentFileRecord Step(int32_t number) {
    assistant::AgentFileRecord r;
    r.PROCEDURENAME = kConnection;
    r.ONDERWERP = kTopic;
    r.STEP = number;
    r.POSITIONX = kNoPosition;
    r.POSITIONY = kNoPosition;
    return r;
  }

  // Runs the program on the Qt display with the real windows; `script` acts as the user.
  void Run(const std::function<void(QtUser&, platform::qt::QtBackend&)>& script) {
    platform::qt::QtBackend qt;
    qt.SetProgramEndedHandler([] {});
    RegisterProcedures();
    app::RunProgram(qt, [&](platform::ui::Runtime& runtime) {
      QtUser user(runtime, qt);
      script(user, qt);
      user.CloseProgram();
    });
  }

  // F2 on the frame opens the connection window; null when it does not open.
  static WindowMirror* OpenConnectionWindow(QtUser& user, WindowMirror& frame) {
    user.PressKey(frame, Qt::Key_F2);
    return user.Window(kConnectionTitle);
  }

  // With PEX_SCREENSHOT_DIR set, writes the screen's `area` (the whole screen when empty) as
  // `name` there.
  static void SaveScreen(std::string_view name, QRect area = {}) {
    const char* dir = std::getenv("PEX_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    const QPixmap shot = area.isEmpty() ? QGuiApplication::primaryScreen()->grabWindow(0)
                                        : QGuiApplication::primaryScreen()->grabWindow(
                                              0, area.x(), area.y(), area.width(), area.height());
    EXPECT_TRUE(shot.save(QString::fromStdString((std::filesystem::path(dir) / name).string())));
  }

  // Ctrl+F10 in the connection window opens the train window; null when either does not open.
  static WindowMirror* OpenTrainWindow(QtUser& user, WindowMirror& frame) {
    WindowMirror* connection = OpenConnectionWindow(user, frame);
    if (connection == nullptr) return nullptr;
    user.PressKey(*connection, Qt::Key_F10, Qt::ControlModifier);
    WindowMirror* train = nullptr;
    SettleUntil(user, [&] { return (train = user.Window(kTrainCaption)) != nullptr; });
    return train;
  }

  // Step `number` of the connection window's topic "Algemeen" as stored.
  static assistant::AgentFileRecord StoredStep(int32_t number) {
    assistant::AgentFiles files;
    EXPECT_TRUE(files.AGNTFILE.Open(platform::files::kReadOnly | platform::files::kDenyNone));
    files.AGF.PROCEDURENAME = kConnection;
    files.AGF.ONDERWERP = "Algemeen";
    files.AGF.STEP = number;
    EXPECT_TRUE(files.AGNTFILE.Get(assistant::kAgentFilePrimaryKey));
    return files.AGF;
  }

  // Lets the program and the GUI run until `done` holds, at most `seconds`.
  static bool SettleUntil(QtUser& user, const std::function<bool()>& done, int seconds = 30) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < give_up) {
      user.Settle();
      if (done()) return true;
      QTest::qWait(10);
    }
    return false;
  }
};

QRect ScreenRect(const platform::region::Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

TEST_F(AssistantQtTest, TheCharacterSpeaksBesideTheConnectionWindowWhichKeepsTheFocus) {
  // The topic exists when the window opens, so the window has its assistant button.
  assistant::testing::StoreAgentStep(Step(0));
  constexpr int16_t kBelowTop = 120;
  constexpr std::string_view kSaid = "Kies hier de gegevensbron waarmee u wilt verbinden.";
  Run([&](QtUser& user, platform::qt::QtBackend& qt) {
    WindowMirror* frame = user.Frame();
    ASSERT_NE(frame, nullptr);
    WindowMirror* connection = OpenConnectionWindow(user, *frame);
    ASSERT_NE(connection, nullptr);
    // The author placed the character's upper left corner just right of the window, low
    // enough for the balloon to fit above it.
    const QRect window = ScreenRect(qt.WindowRect(connection->handle()));
    assistant::AgentFileRecord speak = Step(1);
    speak.POSITIONX = static_cast<int16_t>(window.width() + 8);
    speak.POSITIONY = kBelowTop;
    speak.CURSORPOSTOVAGENT = "LB";
    speak.SPEAK = kSaid;
    assistant::testing::StoreAgentStep(speak);

    QWidget* const active = QApplication::activeWindow();
    QWidget* const focus = QApplication::focusWidget();
    ASSERT_EQ(active, frame->top()->window());
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(connection->top()->isAncestorOf(focus));

    user.PressKey(*connection, Qt::Key_F12);
    platform::qt::CharacterWindows& characters = qt.character_stage().windows();
    auto character = [&] { return characters.character_window(std::string(kCharacter)); };
    auto balloon = [&] { return characters.balloon_window(std::string(kCharacter)); };
    // Watched all along, while the character shows itself, moves and begins to speak.
    int focus_lost = 0;
    ASSERT_TRUE(SettleUntil(user, [&] {
      if (QApplication::activeWindow() != active || QApplication::focusWidget() != focus) {
        ++focus_lost;
      }
      return character() != nullptr && character()->isVisible() && balloon()->isVisible() &&
             balloon()->shown_text().toStdString() == kSaid;
    })) << "the character never said its text";
    EXPECT_EQ(focus_lost, 0);

    const QRect figure = character()->geometry();
    // Where the screen ends first, the character is kept on it.
    const QRect desktop = ScreenRect(qt.DesktopRect());
    EXPECT_EQ(figure.topLeft(),
              QPoint(std::min(window.right() + 9, desktop.right() + 1 - figure.width()),
                     window.top() + kBelowTop));
    if (window.right() + 9 + figure.width() <= desktop.right() + 1) {
      EXPECT_FALSE(figure.intersects(window));
    }
    EXPECT_TRUE(balloon()->geometry().intersects(figure.adjusted(-200, -200, 200, 200)));
    // Silent without a sound device, and saying so to nobody.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      EXPECT_FALSE(w->isVisible() && qobject_cast<QMessageBox*>(w) != nullptr)
          << w->windowTitle().toStdString();
    }
    // Neither the character nor its balloon took the focus: the user types on.
    EXPECT_EQ(QApplication::activeWindow(), active);
    EXPECT_EQ(QApplication::focusWidget(), focus);

    if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
      const QRect around = (frame->top()->frameGeometry() | figure | balloon()->geometry())
                               .adjusted(-16, -16, 16, 16)
                               .intersected(QGuiApplication::primaryScreen()->geometry());
      SaveScreen("pexolind-assistant.png", around);
    }

    QTest::keyClicks(focus, "pex_sqlite");
    EXPECT_TRUE(SettleUntil(
        user, [&] { return connection->control(8).screen_text == "DSN=pex_sqlite"; }, 10))
        << connection->control(8).screen_text;
    EXPECT_EQ(QApplication::activeWindow(), active);
  });
}

TEST_F(AssistantQtTest, ReplayedStepsClickARowOfTheListAndTypeIntoTheEntry) {
  // Short glides: one pixel of a slanted path per turn.
  assistant::testing::StoreAgentSetting("SlowDownMousEvents", "1");
  assistant::testing::StoreAgentStep(Step(0));
  Run([&](QtUser& user, platform::qt::QtBackend& qt) {
    WindowMirror* frame = user.Frame();
    ASSERT_NE(frame, nullptr);
    WindowMirror* connection = OpenConnectionWindow(user, *frame);
    ASSERT_NE(connection, nullptr);
    QTableView* list = user.List(*connection, "?DataSourceList");
    auto* username = qobject_cast<QLineEdit*>(user.Widget(*connection, "?Username"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(username, nullptr);
    ASSERT_GE(list->model()->rowCount(), 3);
    // The steps hold the points as the author recorded them, from the window's corner.
    const QPoint corner = ScreenRect(qt.WindowRect(connection->handle())).topLeft();
    const QModelIndex third = list->model()->index(2, 0);
    const QRect cell = list->visualRect(third);
    const QPoint row_at = list->viewport()->mapToGlobal(QPoint(cell.left() + 8, cell.center().y()));
    ASSERT_EQ(qt.WidgetAt(row_at), list->viewport());
    const QPoint row = row_at - corner;
    const QPoint entry = username->mapToGlobal(username->rect().center()) - corner;

    assistant::AgentFileRecord click = Step(1);
    click.EVENTPROCEDURE = kConnection;
    click.EVENT = platform::ui::kEventNewSelection;
    click.CONTROL = connection->view().structure->FindEquate("?DataSourceList");
    click.POSITIONX = static_cast<int16_t>(row.x());
    click.POSITIONY = static_cast<int16_t>(row.y());
    assistant::testing::StoreAgentStep(click);
    assistant::AgentFileRecord type = Step(2);
    type.EVENTPROCEDURE = kConnection;
    type.EVENT = platform::ui::kEventAccepted;
    type.CONTROL = connection->view().structure->FindEquate("?Username");
    type.POSITIONX = static_cast<int16_t>(entry.x());
    type.POSITIONY = static_cast<int16_t>(entry.y());
    type.SPEAK = "gast";
    assistant::testing::StoreAgentStep(type);

    user.PressKey(*connection, Qt::Key_F12);
    ASSERT_TRUE(SettleUntil(user, [&] { return username->text() == "gast"; }))
        << username->text().toStdString();
    // The click chose the row as the user's own would; the typed name reached the window.
    EXPECT_EQ(list->selectionModel()->currentIndex().row(), 2);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_TRUE(SettleUntil(
        user,
        [&] { return connection->control(8).screen_text.find("UID=gast") != std::string::npos; },
        10))
        << connection->control(8).screen_text;
  });
}

// The assistant's button of window `w`, which it puts there when the window's procedure has a
// topic; null when it has none.
QPushButton* AssistantButton(WindowMirror& w) {
  // Its own, not one of a child window inside it.
  for (QPushButton* b : w.client()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    if (b->toolTip() == "Open de Assistent (F12)") return b;
  }
  return nullptr;
}

// The assistant's button sits in the top-right corner of each window with a topic and keeps
// to the window's right edge: when the frame grows to show a wider child, when the user
// maximizes the frame, and when the user drags a child's corner out.
TEST_F(AssistantQtTest, TheAssistantButtonKeepsToTheWindowsRightEdge) {
  assistant::testing::StoreAgentStep(Step(0));
  assistant::AgentFileRecord frame_topic = Step(0);
  frame_topic.PROCEDURENAME = "Main";
  assistant::testing::StoreAgentStep(frame_topic);
  Run([&](QtUser& user, platform::qt::QtBackend& qt) {
    // Ten units wide, two units in from the right edge, at the top; the window's width and the
    // button's place and width each turn from pixels into units or back, losing up to a unit.
    const int slack = platform::ui::HorizontalPixels(2 + 3, qt.Metrics());
    const auto at_right_edge = [&](WindowMirror& w) -> std::string {
      const QPushButton* b = AssistantButton(w);
      if (b == nullptr) return "no button";
      const int gap = w.client()->width() - (b->geometry().right() + 1);
      if (!b->isVisible() || b->y() != 0 || gap < 0 || gap > slack) {
        return "button at " + std::to_string(b->x()) + "," + std::to_string(b->y()) +
               " in a client " + std::to_string(w.client()->width()) + " wide";
      }
      return "";
    };
    WindowMirror* frame = user.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(at_right_edge(*frame), "");
    const int frame_width = frame->client()->width();

    WindowMirror* connection = OpenConnectionWindow(user, *frame);
    ASSERT_NE(connection, nullptr);
    ASSERT_GT(frame->client()->width(), frame_width) << "the frame did not grow";
    EXPECT_TRUE(SettleUntil(user, [&] { return at_right_edge(*frame).empty(); }))
        << at_right_edge(*frame);
    EXPECT_EQ(at_right_edge(*connection), "");

    frame->ChooseSystemMenu(platform::ui::SystemMenuEntry::kMaximize);
    EXPECT_TRUE(SettleUntil(user, [&] { return at_right_edge(*frame).empty(); }))
        << at_right_edge(*frame);

    // The user drags the child's lower right corner 40 pixels right and 20 down, into the room
    // the maximized frame gives beside it. X without a window manager leaves the frame at its
    // size when it is maximized, and the child no room.
    QWidget* sub = connection->top();
    if (frame->mdi_area()->viewport()->width() < sub->geometry().right() + 40) {
      GTEST_SKIP() << "the maximized frame has no room beside the child on this screen";
    }
    QWindow* screen_window = frame->top()->windowHandle();
    const int client_width = connection->client()->width();
    const QPoint corner = sub->mapTo(frame->top(), QPoint(sub->width() - 2, sub->height() - 2));
    QTest::mousePress(screen_window, Qt::LeftButton, {}, corner);
    QTest::mouseMove(screen_window, corner + QPoint(20, 10));
    QTest::mouseMove(screen_window, corner + QPoint(40, 20));
    QTest::mouseRelease(screen_window, Qt::LeftButton, {}, corner + QPoint(40, 20));
    ASSERT_TRUE(SettleUntil(user, [&] { return connection->client()->width() > client_width; }))
        << "the child did not grow";
    EXPECT_TRUE(SettleUntil(user, [&] { return at_right_edge(*connection).empty(); }))
        << at_right_edge(*connection);
  });
}

// Shift+F12 opens the play-control bar at its stored place, or without one at a default place
// over the frame's area; either way clear of the frame's menu bar, which stays in reach.
TEST_F(AssistantQtTest, ThePlayControlBarOpensAtItsPlaceClearOfTheMenuBar) {
  struct Case {
    const char* name;
    const char* x;  // the stored place in dialog units; null for none
    const char* y;
  };
  constexpr Case kCases[] = {{"no stored place", nullptr, nullptr}, {"stored", "200", "200"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir() / "AGNTSET");
    if (c.x != nullptr) {
      assistant::testing::StoreAgentSetting("~PlayControl.XPos", c.x);
      assistant::testing::StoreAgentSetting("~PlayControl.YPos", c.y);
    }
    Run([&](QtUser& user, platform::qt::QtBackend& qt) {
      WindowMirror* frame = user.Frame();
      ASSERT_NE(frame, nullptr);
      user.PressKey(*frame, Qt::Key_F12, Qt::ShiftModifier);
      WindowMirror* bar = nullptr;
      ASSERT_TRUE(SettleUntil(user, [&] {
        return (bar = user.Window("Playcontrol")) != nullptr && bar->top()->isVisible();
      }));
      const QRect placed = bar->top()->frameGeometry();
      auto* main = qobject_cast<QMainWindow*>(frame->top());
      const QRect menu_bar(main->menuBar()->mapToGlobal(QPoint(0, 0)), main->menuBar()->size());
      EXPECT_FALSE(placed.intersects(menu_bar))
          << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
      EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(placed));
      if (c.x != nullptr) {
        const platform::ui::TextMetrics m = qt.Metrics();
        EXPECT_EQ(bar->top()->pos(), QPoint(platform::ui::HorizontalPixels(200, m),
                                            platform::ui::VerticalPixels(200, m)));
      } else {
        const QRect area(frame->mdi_area()->mapToGlobal(QPoint(0, 0)), frame->mdi_area()->size());
        EXPECT_TRUE(area.contains(placed.center()));
      }
      user.PressKey(*frame, Qt::Key_F12, Qt::ShiftModifier);
      EXPECT_TRUE(SettleUntil(user, [&] { return user.Window("Playcontrol") == nullptr; }));
    });
  }
}

// The character shows above the program's windows, also those that open after it: the
// play-control bar opened over it leaves it in sight. Window stacking needs a real screen, so
// this runs under X (the offscreen platform stacks nothing).
TEST_F(AssistantQtTest, TheCharacterStaysAboveTheBarOpenedOverIt) {
  if (QGuiApplication::platformName() == "offscreen") {
    GTEST_SKIP() << "the offscreen platform does not stack windows";
  }
  Run([&](QtUser& user, platform::qt::QtBackend& qt) {
    WindowMirror* frame = user.Frame();
    ASSERT_NE(frame, nullptr);
    // Opened and closed once, the bar has started the character and keeps its place.
    QRect bar_place;
    for (int press = 0; press < 2; ++press) {
      user.PressKey(*frame, Qt::Key_F12, Qt::ShiftModifier);
      ASSERT_TRUE(SettleUntil(user, [&] {
        WindowMirror* bar = user.Window("Playcontrol");
        if (bar != nullptr) bar_place = bar->top()->frameGeometry();
        return (bar != nullptr) == (press == 0);
      }));
    }
    // The frame has the character show itself where the bar opens.
    const QPoint place = bar_place.center() - QPoint(40, 40);
    std::atomic<bool> asked = false;
    OnCall([&](std::string_view call) {
      if (call == "ZOVAgentClass.HandleEvent Main" &&
          platform::ui::Event() == platform::ui::kEventUser && !asked.exchange(true)) {
        Program().Agent.MoveTo(place.x(), place.y(), 0);
        Program().Agent.ShowAgent(1);
      }
    });
    platform::ui::PostToWindow(frame->handle(), platform::ui::kEventUser);
    platform::qt::CharacterWindows& characters = qt.character_stage().windows();
    platform::qt::CharacterWindow* character = nullptr;
    ASSERT_TRUE(SettleUntil(user, [&] {
      character = characters.character_window(std::string(kCharacter));
      return character != nullptr && character->isVisible() && character->pos() == place;
    })) << "the character never showed at its place";
    OnCall({});

    user.PressKey(*frame, Qt::Key_F12, Qt::ShiftModifier);
    WindowMirror* bar = nullptr;
    ASSERT_TRUE(SettleUntil(user, [&] {
      return (bar = user.Window("Playcontrol")) != nullptr && bar->top()->isVisible();
    }));
    const QRect figure = character->geometry();
    ASSERT_TRUE(bar->top()->frameGeometry().intersects(figure));
    // The screen shows the whole figure, bar or no bar.
    EXPECT_TRUE(SettleUntil(user, [&] {
      const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return platform::testing::FindPicture(screen, figure, character->image()) ==
             std::optional<QPoint>(figure.topLeft());
    })) << "the bar covers the character";
    if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
      SaveScreen("pexolind-character-over-bar.png",
                 figure.united(bar->top()->frameGeometry()).adjusted(-24, -24, 24, 24));
    }
    user.PressKey(*frame, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_TRUE(SettleUntil(user, [&] { return user.Window("Playcontrol") == nullptr; }));
  });
}

// Shift+F12 on the frame opens the play-control bar, floating beside the frame; paused, the
// character's requests wait in its list, under a pause button that draws no face of its own;
// the dock button docks it at the frame's top.
// With PEX_SCREENSHOT_DIR set it writes a picture of the bar.
TEST_F(AssistantQtTest, ThePlayControlBarListsTheWaitingRequestsUnderItsTransparentPauseButton) {
  Run([&](QtUser& user, platform::qt::QtBackend& /*qt*/) {
    WindowMirror* frame = user.Frame();
    ASSERT_NE(frame, nullptr);
    user.PressKey(*frame, Qt::Key_F12, Qt::ShiftModifier);
    WindowMirror* bar = nullptr;
    ASSERT_TRUE(SettleUntil(user, [&] { return (bar = user.Window("Playcontrol")) != nullptr; }));
    auto* dock = qobject_cast<QDockWidget*>(bar->top());
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    auto* pauze = qobject_cast<QPushButton*>(user.Widget(*bar, "?PAUZE"));
    ASSERT_NE(pauze, nullptr);
    EXPECT_TRUE(pauze->isFlat());
    EXPECT_FALSE(pauze->icon().isNull());

    user.Click(*bar, "?SHOWSTEPS");
    user.Click(*bar, "?PAUZE");
    ASSERT_EQ(Program().Agent.AGENTPAUZE, 1);
    // The frame asks the character to speak and to greet; both wait.
    std::atomic<bool> asked = false;
    OnCall([&](std::string_view call) {
      if (call == "ZOVAgentClass.HandleEvent Main" &&
          platform::ui::Event() == platform::ui::kEventUser && !asked.exchange(true)) {
        Program().Agent.Speak("Hallo daar");
        Program().Agent.Play("Greet");
      }
    });
    platform::ui::PostToWindow(frame->handle(), platform::ui::kEventUser);
    ASSERT_TRUE(SettleUntil(user, [&] { return user.Rows(*bar, "?LIST1") == 2; }))
        << user.Rows(*bar, "?LIST1");
    OnCall({});
    EXPECT_EQ(user.Cell(*bar, "?LIST1", 1, 5), "Hallo daar");
    EXPECT_EQ(user.Cell(*bar, "?LIST1", 1, 6), "Speak");
    EXPECT_EQ(user.Cell(*bar, "?LIST1", 2, 5), "Greet");
    EXPECT_EQ(user.Cell(*bar, "?LIST1", 2, 6), "Play");
    EXPECT_GT(dock->height(), user.List(*bar, "?LIST1")->height());

    // The picture is taken while the blinking button shows its picture.
    ASSERT_TRUE(SettleUntil(
        user, [&] { return !pauze->icon().isNull(); }, 5));
    EXPECT_TRUE(QtUser::Screenshot(dock, "pexolind-play-control.png"));
    user.Click(*bar, "?PAUZE");
    EXPECT_EQ(Program().Agent.AGENTPAUZE, 0);
    // Its dock button puts it at the top of the frame.
    auto* main = qobject_cast<QMainWindow*>(frame->top());
    ASSERT_NE(main, nullptr);
    user.Click(*bar, "?MOVETOOLBOX");
    EXPECT_TRUE(SettleUntil(user, [&] {
      return !dock->isFloating() && main->dockWidgetArea(dock) == Qt::TopDockWidgetArea;
    }));
  });
}

// Ctrl+F10 opens the train window, whose "Assistent &Position" button lets the author place
// the character for the step shown. The position window fills
// the screen and keeps the mouse: a right press on the frame opens its menu. With
// PEX_SCREENSHOT_DIR set the test writes a picture of the screen (pexolind-position.png).
TEST_F(AssistantQtTest, ThePositionWindowKeepsTheMouseAndItsMenuCancels) {
  constexpr std::string_view kPositionCaption =
      "Nieuwe Assistent positie bepalen (ESC = Annuleren, Rechtermuisknop of Spatieblak = "
      "Menu)";
  constexpr int16_t kStepX = 420;
  // The train window opens on the procedure's last topic, "Algemeen" when none was used, and
  // shows its last step.
  assistant::AgentFileRecord step;
  step.PROCEDURENAME = kConnection;
  step.ONDERWERP = "Algemeen";
  assistant::testing::StoreAgentStep(step);
  step.STEP = 1;
  step.POSITIONX = kStepX;
  step.POSITIONY = 60;
  step.SPEED = 1000;
  step.CURSORPOSTOVAGENT = "LB";
  assistant::testing::StoreAgentStep(step);
  assistant::testing::StoreAgentSetting("~BepaalAssistentPositie.Volgmuis", "1");
  Run([&](QtUser& user, platform::qt::QtBackend& qt) {
    WindowMirror* frame = user.Frame();
    ASSERT_NE(frame, nullptr);
    WindowMirror* train = OpenTrainWindow(user, *frame);
    ASSERT_NE(train, nullptr) << "the train window never opened";
    platform::qt::CharacterWindows& characters = qt.character_stage().windows();
    if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
      // The train window with the character walked to its right side (pexolind-train.png).
      ASSERT_TRUE(SettleUntil(user, [&] {
        const auto* character = characters.character_window(std::string(kCharacter));
        return character != nullptr && character->isVisible() &&
               character->x() >= train->top()->frameGeometry().right() - 1;
      })) << "the character never walked beside the train window";
      const QRect around =
          train->top()
              ->frameGeometry()
              .united(characters.character_window(std::string(kCharacter))->frameGeometry())
              .adjusted(-24, -24, 24, 24)
              .intersected(QGuiApplication::primaryScreen()->geometry());
      SaveScreen("pexolind-train.png", around);
    }
    user.Click(*train, "?ASSISTENTPOSITIEBUTTON");
    WindowMirror* position = nullptr;
    ASSERT_TRUE(SettleUntil(user, [&] {
      const auto* character = characters.character_window(std::string(kCharacter));
      position = user.Window(kPositionCaption);
      return position != nullptr && character != nullptr && character->isVisible();
    })) << "the position window never showed the character";
    EXPECT_TRUE(position->top()->isMaximized());
    EXPECT_EQ(QWidget::mouseGrabber(), position->top());
    if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
      SaveScreen("pexolind-position.png");
    }
    QStringList entries;
    qt.SetDialogHook([&](QWidget& w) {
      auto* menu = qobject_cast<QMenu*>(&w);
      if (menu == nullptr) return;
      for (QAction* a : menu->actions()) entries << a->text();
      QMetaObject::invokeMethod(
          menu,
          [menu] {
            for (QAction* a : menu->actions()) {
              if (a->text() == "&Cancel") {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
              }
            }
          },
          Qt::QueuedConnection);
    });
    QWindow* elsewhere = frame->top()->windowHandle();
    QTest::mouseClick(elsewhere, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(SettleUntil(user, [&] { return user.Window(kPositionCaption) == nullptr; }));
    qt.SetDialogHook({});
    EXPECT_EQ(entries.mid(0, 2), (QStringList{"Accept new &Position", "&Cancel"}));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Cancelled: the train window is back with the step where it was.
    ASSERT_TRUE(SettleUntil(user, [&] { return train->top()->isVisible(); }));
    user.Click(*train, "?OKBUTTON");
    EXPECT_TRUE(SettleUntil(user, [&] { return user.Window(kTrainCaption) == nullptr; }));
  });
  EXPECT_EQ(StoredStep(1).POSITIONX, kStepX);
}

// "Show all steps" in the train window draws the topic's steps as a map of numbered buttons
// over the program, which shows through the steps window; closing it brings the train window
// back. With PEX_SCREENSHOT_DIR set the test writes a picture of the screen
// (pexolind-steps.png).
TEST_F(AssistantQtTest, TheStepsMapShowsOverTheProgramAndTheTrainWindowComesBack) {
  constexpr std::string_view kStepsCaption =
      "Laat alle Assistent Stappen zien (ESC = Annuleren, Rechtermuisknop of Spatieblak = Menu)";
  assistant::AgentFileRecord step;
  step.PROCEDURENAME = kConnection;
  step.ONDERWERP = "Algemeen";
  assistant::testing::StoreAgentStep(step);
  const int16_t places[][2] = {{40, 60}, {330, 110}, {180, 230}};
  for (int32_t i = 1; i <= 3; ++i) {
    step.STEP = i;
    step.POSITIONX = places[i - 1][0];
    step.POSITIONY = places[i - 1][1];
    step.SPEED = 1000;
    step.CURSORPOSTOVAGENT = "LB";
    step.ANIBEFOREORAFTER = "B";
    step.SPEAK = "Stap " + std::to_string(i);
    assistant::testing::StoreAgentStep(step);
  }
  Run([&](QtUser& user, platform::qt::QtBackend&) {
    WindowMirror* frame = user.Frame();
    ASSERT_NE(frame, nullptr);
    WindowMirror* train = OpenTrainWindow(user, *frame);
    ASSERT_NE(train, nullptr) << "the train window never opened";
    user.Click(*train, "?STAPPENZIENBUTTON");
    WindowMirror* steps = nullptr;
    ASSERT_TRUE(SettleUntil(user, [&] {
      steps = user.Window(kStepsCaption);
      return steps != nullptr && steps->top()->isVisible() && steps->top()->isMaximized();
    })) << "the steps window never showed";
    // The map: three yellow numbered buttons.
    QStringList numbers;
    for (const QPushButton* b : steps->top()->findChildren<QPushButton*>()) {
      if (b->isVisible() && b->text().startsWith('&') && b->text().size() == 2 &&
          b->text()[1].isDigit()) {
        numbers << b->text();
      }
    }
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"&1", "&2", "&3"}));
    // A click where button 2 shows makes step 2 current and opens the panel on it.
    QPushButton* second = nullptr;
    for (QPushButton* b : steps->top()->findChildren<QPushButton*>()) {
      if (b->isVisible() && b->text() == "&2") second = b;
    }
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(steps->top()->windowHandle(), Qt::LeftButton, {},
                      second->mapTo(steps->top(), second->rect().center()));
    EXPECT_TRUE(SettleUntil(user, [&] {
      const QLabel* text = nullptr;
      for (const QLabel* l : steps->top()->findChildren<QLabel*>()) {
        if (l->isVisible() && l->text().contains("Stap: 2 van Algemeen")) text = l;
      }
      return text != nullptr;
    })) << "the second step never became current";
    const QList<QPushButton*> buttons = steps->top()->findChildren<QPushButton*>();
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) {
      return b->isVisible() && b->text() == "&Test Stap";
    })) << "the panel never showed";
    // The connection window shows through the steps window.
    EXPECT_FALSE(steps->top()->mask().isEmpty());
    if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
      user.Settle();
      SaveScreen("pexolind-steps.png");
    }
    user.Click(*steps, "?SLUITENBUTTON");
    EXPECT_TRUE(SettleUntil(user, [&] { return user.Window(kStepsCaption) == nullptr; }));
    ASSERT_TRUE(SettleUntil(user, [&] { return train->top()->isVisible(); }));
    user.Click(*train, "?OKBUTTON");
    EXPECT_TRUE(SettleUntil(user, [&] { return user.Window(kTrainCaption) == nullptr; }));
  });
  EXPECT_EQ(StoredStep(3).SPEAK.str(), "Stap 3");
}

}  // namespace
}  // namespace app
