// The topic chooser in the real program on the Qt display (offscreen platform): F12 on the
// frame opens it in its see-through look, and typing into its search text completes the
// topic there, with the part it added selected. With PEX_SCREENSHOT_DIR set
// (scripts/screenshot, under Xvfb) it writes a picture of the screen around the chooser.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/pexolind_main.h"
#include "app/procedures.h"
#include "assistant/agent_files.h"
#include "assistant/agent_files_test_support.h"
#include "platform/qt/qt_backend.h"
#include "platform/testing/qt_user.h"

namespace app {
namespace {

using platform::qt::WindowMirror;
using platform::testing::QtUser;

class ChooseTopicQtTest : public testing::ProgramTest {
 protected:
  static void StoreTopic(std::string_view topic) {
    assistant::AgentFileRecord header;
    header.PROCEDURENAME = "Main";
    header.ONDERWERP = topic;
    assistant::testing::StoreAgentStep(header);
  }

  // Runs the program on the Qt display with the real windows; `script` acts as the user.
  void Run(const std::function<void(QtUser&)>& script) {
    platform::qt::QtBackend qt;
    qt.SetProgramEndedHandler([] {});
    RegisterProcedures();
    app::RunProgram(qt, [&](platform::ui::Runtime& runtime) {
      QtUser user(runtime, qt);
      script(user);
      user.CloseProgram();
    });
  }
};

TEST_F(ChooseTopicQtTest, TypingInTheSearchTextCompletesTheTopicWithWhatItAddedSelected) {
  StoreTopic("Afdrukken");
  StoreTopic("Algemeen");
  assistant::testing::StoreAgentSetting("ZoekVensterTransparant", "1");
  Run([&](QtUser& user) {
    WindowMirror* frame = user.Frame();
    ASSERT_NE(frame, nullptr);
    user.PressKey(*frame, Qt::Key_F12);
    WindowMirror* chooser = user.Window(" Choose a subject...");
    ASSERT_NE(chooser, nullptr);
    auto* search = qobject_cast<QLineEdit*>(user.Widget(*chooser, "?ZOEKONDERWERP"));
    QTableView* list = user.List(*chooser, "?ONDERWERPLIST");
    ASSERT_NE(search, nullptr);
    ASSERT_NE(list, nullptr);
    // The chooser opens active, its search text focused: the user types at once.
    QWidget* window = chooser->top()->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    user.Settle();
    ASSERT_EQ(QApplication::focusWidget(), search);
    user.PressKey(*chooser, Qt::Key_A);
    user.PressKey(*chooser, Qt::Key_L);
    EXPECT_EQ(search->text().toStdString(), "Algemeen");
    EXPECT_EQ(search->selectedText().toStdString(), "gemeen");
    EXPECT_EQ(list->currentIndex().row(), 1);
    user.PressKey(*chooser, Qt::Key_Backspace);
    EXPECT_EQ(search->text().toStdString(), "Algemeen");
    EXPECT_EQ(search->selectedText().toStdString(), "lgemeen");

    if (std::getenv("PEX_SCREENSHOT_DIR") != nullptr) {
      const QRect around = window->frameGeometry()
                               .adjusted(-24, -24, 24, 24)
                               .intersected(QGuiApplication::primaryScreen()->geometry());
      const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
          0, around.x(), around.y(), around.width(), around.height());
      EXPECT_TRUE(shot.save(QString::fromStdString(
          (std::filesystem::path(std::getenv("PEX_SCREENSHOT_DIR")) / "pexolind-choose-topic.png")
              .string())));
    }
    user.PressKey(*chooser, Qt::Key_Escape);
    EXPECT_EQ(user.Window(" Choose a subject..."), nullptr);
  });
}

}  // namespace
}  // namespace app
