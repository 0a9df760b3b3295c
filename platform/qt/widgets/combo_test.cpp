// A drop list over "text|#value" pairs on Qt's offscreen platform: the combo lists the texts
// only, shows the row of its variable's value, and a row chosen reaches the variable as the
// row's value.
#include <string>
#include <vector>

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/qt/qt_backend.h"
#include "platform/qt/settle.h"
#include "platform/qt/window_mirror.h"
#include "platform/testing/qt_window_test.h"
#include "platform/testing/window_test.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::qt {
namespace {

using ui::ControlType;
using ui::FieldId;

constexpr ui::ControlDecl kControls[] = {
    ui::Decl(ControlType::kDropList, "?Mode", {}, {4, 4, 80, 12})
        .From("Absolute position|#0|Shift|#1|Percentage|#2"),
};
constexpr ui::WindowStructure kWindow{"test$combo", "P1$WINDOW",    ui::WindowKind::kPlain,
                                      "Modes",      {0, 0, 90, 20}, kControls};
constexpr FieldId kMode = kWindow.Equate("?Mode");

class ComboTest : public testing::QtWindowTest {
 protected:
  void SetUp() override {
    QtWindowTest::SetUp();
    mirror = Start(
        [this] {
          // This is the program side: mode is bound to the field and logged at each accepted
          // event, so the log shows each value that reached the variable.
          int32_t mode = 2;
          ui::Window window(kWindow);
          window.Use(kMode, mode);
          window.Open();
          while (window.Accept()) {
            if (ui::Event() == ui::kEventAccepted) log.Add(std::to_string(mode));
          }
        },
        "Modes");
    ASSERT_NE(mirror, nullptr);
  }

  WindowMirror* mirror = nullptr;
  testing::Log log;
};

TEST_F(ComboTest, ADropListShowsTheTextsAndAChosenRowReachesTheVariableAsItsValue) {
  auto* combo = static_cast<QComboBox*>(mirror->widget(kMode));
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "Absolute position");
  EXPECT_EQ(combo->itemText(1), "Shift");
  EXPECT_EQ(combo->itemText(2), "Percentage");
  EXPECT_EQ(combo->currentText(), "Percentage");  // the variable's 2
  // Up moves from row 2 to Shift, row 1; Settle lets the runtime take the change before the combo
  // is checked, and the log gains "1".
  QTest::keyClick(combo, Qt::Key_Up);
  Settle(runtime);
  EXPECT_EQ(combo->currentText(), "Shift");
  // Home jumps to row 0, Absolute position, whose value 0 is logged next.
  QTest::keyClick(combo, Qt::Key_Home);
  Settle(runtime);
  EXPECT_EQ(combo->currentText(), "Absolute position");
  // Only the two chosen rows appear: the starting 2 is never logged, as no event was accepted
  // before the first key.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1", "0"}));
}

}  // namespace
}  // namespace platform::qt
