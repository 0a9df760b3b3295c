// An immediate entry on Qt's offscreen platform: each key that edits it reaches the program
// as NewSelection with the key and the selection it left, and a selection the program sets
// shows over the text it set, so the next character is typed over it.
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/qt/settle.h"
#include "platform/qt/window_mirror.h"
#include "platform/testing/qt_window_test.h"
#include "platform/testing/window_test.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::qt {
namespace {

using ui::FieldId;
using ui::Prop;

constexpr ui::ControlDecl kControls[] = {
    ui::Entry("?Quick", {4, 4, 80, 10}).Picture("@s20").Imm(),
};
constexpr ui::WindowStructure kWindow{"test$entry", "P1$WINDOW",     ui::WindowKind::kPlain,
                                      "Entry",      {0, 0, 100, 20}, kControls};
constexpr FieldId kQuick = kWindow.Equate("?Quick");

class EntryTest : public testing::QtWindowTest {
 protected:
  // Logs each NewSelection as "text key start-end"; "to" is completed to "today" with what
  // was added selected.
  void SetUp() override {
    QtWindowTest::SetUp();
    mirror = Start(
        [this] {
          ui::Window window(kWindow);
          window.Open();
          while (window.Accept()) {
            if (ui::Event() != ui::kEventNewSelection) continue;
            const std::string text = ui::GetProp(kQuick, Prop::ScreenText);
            log.Add(text + " " + std::to_string(ui::CurrentKeyCode()) + " " +
                    ui::GetProp(kQuick, Prop::SelStart) + "-" + ui::GetProp(kQuick, Prop::SelEnd));
            if (text == "to") {
              ui::SetProp(kQuick, Prop::ScreenText, "today");
              ui::SetProp(kQuick, Prop::SelStart, 3);
              ui::SetProp(kQuick, Prop::SelEnd, 80);
            }
          }
        },
        "Entry");
    ASSERT_NE(mirror, nullptr);
    edit = qobject_cast<QLineEdit*>(mirror->widget(kQuick));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
  }
  void Key(Qt::Key key) {
    QTest::keyClick(edit, key);
    Settle(runtime);
  }

  WindowMirror* mirror = nullptr;
  QLineEdit* edit = nullptr;
  testing::Log log;
};

TEST_F(EntryTest, EachEditingKeyIsReportedWithTheSelectionItLeft) {
  Key(Qt::Key_X);
  Key(Qt::Key_Y);
  Key(Qt::Key_Left);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Delete);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"x 88 2-1", "xy 89 3-2", "xy 37 2-1", "y 8 1-0", " 46 1-0"}));
}

TEST_F(EntryTest, PositionsCountTheBytesOfTheText) {
  // An e acute: two bytes.
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Eacute, QString::fromUtf8("\xc3\xa9"),
                      Qt::NoModifier);
  Settle(runtime);
  Key(Qt::Key_X);
  EXPECT_EQ(log.lines().back(), "\xc3\xa9x 88 4-3");
}

TEST_F(EntryTest, TheProgramsSelectionShowsAndIsTypedOver) {
  Key(Qt::Key_T);
  Key(Qt::Key_O);
  EXPECT_EQ(edit->text(), "today");
  EXPECT_EQ(edit->selectedText(), "day");
  Key(Qt::Key_P);
  EXPECT_EQ(edit->text(), "top");
  EXPECT_EQ(log.lines().back(), "top 80 4-3");
}

}  // namespace
}  // namespace platform::qt
