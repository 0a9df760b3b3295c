// Lines on Qt's offscreen platform, by pixel probes: a line runs from its corner (x, y) to
// (x + width, y + height), so one with a negative width or height is drawn backwards, and one
// of no width or height is drawn upright or level.
#include <QImage>
#include <gtest/gtest.h>

#include "platform/qt/window_mirror.h"
#include "platform/testing/pixel_probe.h"
#include "platform/testing/qt_window_test.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::qt {
namespace {

using testing::Shows;
using ui::ControlType;
using ui::FieldId;
using ui::Prop;

constexpr ui::ControlDecl kControls[] = {
    ui::Decl(ControlType::kLine, "?Falling", "", {10, 10, 40, 20}),
    ui::Decl(ControlType::kLine, "?Rising", "", {60, 30, 40, -20}),
    // Both sides negative: the same line as one from (110, 10) to (150, 30).
    ui::Decl(ControlType::kLine, "?Back", "", {150, 30, -40, -20}),
    ui::Decl(ControlType::kLine, "?Forward", "", {110, 40, 40, 20}),
    // Upright and level, either way.
    ui::Decl(ControlType::kLine, "?Down", "", {5, 35, 0, 30}),
    ui::Decl(ControlType::kLine, "?Up", "", {15, 65, 0, -30}),
    ui::Decl(ControlType::kLine, "?Right", "", {30, 50, 60, 0}),
    ui::Decl(ControlType::kLine, "?Left", "", {90, 60, -60, 0}),
};
constexpr ui::WindowStructure kWindow{"test$lines", "P1$WINDOW",     ui::WindowKind::kPlain,
                                      "Lines",      {0, 0, 160, 70}, kControls};
constexpr int64_t kRed = 0x0000FF;  // 00BBGGRRh

class LineTest : public testing::QtWindowTest {};

TEST_F(LineTest, ALineRunsFromItsCornerByItsSignedSize) {
  WindowMirror* mirror = Start(
      [] {
        ui::Window window(kWindow);
        window.Open();
        for (FieldId f = 1; f <= 8; ++f) ui::SetProp(f, Prop::Color, kRed);
        while (window.Accept()) {
        }
      },
      "Lines");
  ASSERT_NE(mirror, nullptr);
  const QImage shot = mirror->client()->grab().toImage();
  const QColor red(255, 0, 0);
  // The corners of a line's box, a few pixels in.
  const auto corner = [&](FieldId f, bool left, bool top) {
    const QRect box = mirror->widget(f)->geometry();
    return QRect(left ? box.left() : box.right() - 3, top ? box.top() : box.bottom() - 3, 4, 4);
  };
  struct Case {
    FieldId field;
    bool rising;
  } cases[] = {{1, false}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(Shows(shot, corner(c.field, true, true), red), !c.rising);
    EXPECT_EQ(Shows(shot, corner(c.field, false, false), red), !c.rising);
    EXPECT_EQ(Shows(shot, corner(c.field, true, false), red), c.rising);
    EXPECT_EQ(Shows(shot, corner(c.field, false, true), red), c.rising);
  }
  // Upright and level lines show along their whole length.
  for (FieldId f = 5; f <= 8; ++f) {
    SCOPED_TRACE(f);
    const QRect box = mirror->widget(f)->geometry();
    const bool upright = f <= 6;
    // At least a pixel across, and as long as the line.
    EXPECT_GE(upright ? box.width() : box.height(), 1);
    EXPECT_GT(upright ? box.height() : box.width(), 20);
    const QRect start = upright ? QRect(box.left(), box.top() + 2, box.width(), 4)
                                : QRect(box.left() + 2, box.top(), 4, box.height());
    const QRect end = upright ? QRect(box.left(), box.bottom() - 5, box.width(), 4)
                              : QRect(box.right() - 5, box.top(), 4, box.height());
    EXPECT_TRUE(Shows(shot, start, red));
    EXPECT_TRUE(Shows(shot, end, red));
  }
  // The backwards line covers the box of the forward one 30 units higher.
  EXPECT_EQ(mirror->widget(3)->geometry().size(), mirror->widget(4)->geometry().size());
  EXPECT_EQ(mirror->widget(3)->geometry().left(), mirror->widget(4)->geometry().left());
  EXPECT_LT(mirror->widget(3)->geometry().top(), mirror->widget(4)->geometry().top());
}

}  // namespace
}  // namespace platform::qt
