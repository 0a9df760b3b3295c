// Entries and spins with a numeric picture on Qt's offscreen platform: what is typed reaches
// the variable as typed and comes back written with the picture, and a spin steps through
// the numbers its picture writes, blank for 0 when the picture says so.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPushButton>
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

using ui::FieldId;
using ui::Prop;

constexpr ui::ControlDecl kControls[] = {
    ui::Entry("?Count", {4, 4, 40, 10}).Picture("N3"),
    ui::Entry("?Long", {4, 16, 60, 10}).Picture("@n-_11"),
    ui::Spin("?Blank", {4, 28, 40, 12}).Picture("N3B"),
    ui::Spin("?Signed", {4, 42, 40, 12}).Picture("n-5"),
    ui::Button("?OkButton", "OK", {80, 4, 40, 14}),
};
constexpr ui::WindowStructure kWindow{"test$numbers", "P1$WINDOW",     ui::WindowKind::kPlain,
                                      "Numbers",      {0, 0, 130, 60}, kControls};
constexpr FieldId kCount = kWindow.Equate("?Count");
constexpr FieldId kLong = kWindow.Equate("?Long");
constexpr FieldId kBlank = kWindow.Equate("?Blank");
constexpr FieldId kSigned = kWindow.Equate("?Signed");
constexpr FieldId kOkButton = kWindow.Equate("?OkButton");
constexpr std::array<FieldId, 4> kNumbers = {kCount, kLong, kBlank, kSigned};

class NumbersTest : public testing::QtWindowTest {
 protected:
  void SetUp() override {
    QtWindowTest::SetUp();
    mirror = Start(
        [this] {
          std::array<int32_t, kNumbers.size()> numbers = {0, 0, 1, 0};
          ui::Window window(kWindow);
          for (size_t i = 0; i < kNumbers.size(); ++i) window.Use(kNumbers[i], numbers[i]);
          window.Open();
          ui::SetProp(kSigned, Prop::RangeLow, -10);
          while (window.Accept()) {
            if (ui::Event() != ui::kEventAccepted || ui::Field() == kOkButton) continue;
            for (size_t i = 0; i < kNumbers.size(); ++i) {
              if (kNumbers[i] == ui::Field()) log.Add(std::to_string(numbers[i]));
            }
          }
        },
        "Numbers");
    ASSERT_NE(mirror, nullptr);
  }

  // Accepts what was typed or stepped, as a click elsewhere does.
  void Accept() {
    QTest::mouseClick(mirror->widget(kOkButton), Qt::LeftButton);
    Settle(runtime);
  }

  WindowMirror* mirror = nullptr;
  testing::Log log;
};

TEST_F(NumbersTest, TypedNumbersReachTheVariableAsTypedAndShowWithThePicture) {
  struct Case {
    FieldId field;
    const char* typed;
    std::string variable;
    QString shown;
  };
  const Case kCases[] = {
      {kCount, "42", "42", " 42"},
      {kLong, "-1", "-1", "         -1"},
      {kLong, "16777215", "16777215", "   16777215"},
      {kLong, "-2147483630", "-2147483630", "-2147483630"},
      {kBlank, "0", "0", "   "},
      {kSigned, "-7", "-7", "   -7"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    QWidget* w = mirror->widget(c.field);
    auto* spin = qobject_cast<QAbstractSpinBox*>(w);
    QLineEdit* edit = spin != nullptr ? spin->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(w);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    Settle(runtime);
    EXPECT_EQ(edit->text(), c.typed);  // as typed until it is accepted
    log.Clear();
    Accept();
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.variable});
    EXPECT_EQ(edit->text(), c.shown);
  }
  // Numbers stand on the right, whether the picture has its "@" or not.
  EXPECT_TRUE(static_cast<QLineEdit*>(mirror->widget(kCount))->alignment() & Qt::AlignRight);
  EXPECT_TRUE(static_cast<QAbstractSpinBox*>(mirror->widget(kBlank))->alignment() & Qt::AlignRight);
}

TEST_F(NumbersTest, StepsAreWrittenWithThePictureBlankForZeroAndSignedBelowIt) {
  EXPECT_EQ(static_cast<QAbstractSpinBox*>(mirror->widget(kBlank))->text(), "  1");
  EXPECT_EQ(static_cast<QAbstractSpinBox*>(mirror->widget(kSigned))->text(), "    0");
  struct Step {
    FieldId spin;
    Qt::Key key;
    QString shown;
  };
  const Step kSteps[] = {
      {kBlank, Qt::Key_Down, "   "},  // 0 is blank
      {kBlank, Qt::Key_Down, "   "},  // the range ends at 0
      {kBlank, Qt::Key_Up, "  1"},      {kBlank, Qt::Key_Up, "  2"},
      {kSigned, Qt::Key_Down, "   -1"}, {kSigned, Qt::Key_Down, "   -2"},
  };
  log.Clear();
  for (const Step& step : kSteps) {
    auto* spin = static_cast<QAbstractSpinBox*>(mirror->widget(step.spin));
    QTest::keyClick(spin, step.key);
    Settle(runtime);
    EXPECT_EQ(spin->text(), step.shown);
  }
  Accept();
  // Stepping the second spin accepted the first; each variable holds the number stepped to.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"2", "-2"}));
  EXPECT_EQ(static_cast<QAbstractSpinBox*>(mirror->widget(kSigned))->text(), "   -2");
}

}  // namespace
}  // namespace platform::qt
