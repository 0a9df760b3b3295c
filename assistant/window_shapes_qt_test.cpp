// The assistant's window shapes on Qt's offscreen platform: a balloon-shaped window is masked
// by its outline and draws its own caption and frame (shaped again once it does, the outline
// lies over its caption and its controls as they are drawn); a window an empty outline hid
// comes back with rounded corners.
#include <functional>

#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>

#include "assistant/agent_files.h"
#include "assistant/extagent.h"
#include "assistant/window_shapes.h"
#include "platform/files/file_test_support.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/settle.h"
#include "platform/qt/window_mirror.h"
#include "platform/qt/window_shape.h"
#include "platform/region/region.h"
#include "platform/testing/qt_window_test.h"
#include "platform/ui/desktop.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

namespace ui = platform::ui;
using platform::qt::WindowMirror;

constexpr ui::ControlDecl kControls[] = {
    ui::Button("?Ok", "&OK", {10, 10, 40, 20}),
    ui::String("?Text", "Tekst", {60, 10, 40, 10}),
};
constexpr ui::WindowStructure kWindow{"shapetest", "P1$WINDOW",      ui::WindowKind::kPlain,
                                      "Balloon",   {0, 0, 150, 100}, kControls};
constexpr ui::FieldId kOk = kWindow.Equate("?Ok");
constexpr ui::FieldId kText = kWindow.Equate("?Text");

// The window of kWindow on the program's thread, shaped at the user events the test posts.
class WindowShapesOnQt : public platform::testing::QtWindowTest {
 protected:
  // Opens the window; at each user event the program calls `shape`. Answers its mirror.
  WindowMirror* Open(std::function<void(ZOVAgentClass&, ui::WindowHandle, ui::EventId)> shape) {
    return Start(
        [this, shape] {
          ui::Window window(kWindow);
          window.Open();
          while (window.Accept()) {
            if (ui::Event() >= ui::kEventUser) shape(agent, window.handle(), ui::Event());
          }
        },
        "Balloon");
  }
  void Post(WindowMirror* m, ui::EventId event) {
    ui::PostToWindow(m->handle(), event);
    platform::qt::Settle(runtime);
  }

  // The program's thread has ended (TearDown) before these go.
  platform::files::InTempDirForTest dir;
  AgentFiles files;
  ZOVAgentClass agent{files};
};

TEST_F(WindowShapesOnQt, ABalloonShapedWindowIsMaskedOverItsCaptionAndControls) {
  WindowMirror* m = Open([](ZOVAgentClass& agent, ui::WindowHandle h, ui::EventId) {
    BalloonShape(agent, h, kOk, kText, 1);
  });
  ASSERT_NE(m, nullptr);
  QWidget* top = m->top();
  EXPECT_TRUE(top->mask().isEmpty());

  Post(m, ui::kEventUser);
  ASSERT_NE(m->view().shape, nullptr);
  QRegion outline;
  for (const platform::region::Rect& r : m->view().shape->Rects()) {
    outline += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  EXPECT_FALSE(outline.isEmpty());
  EXPECT_EQ(top->mask(), outline);
  EXPECT_TRUE(platform::qt::DrawsOwnFrame(*top));
  EXPECT_TRUE(top->isVisible());

  // Measured again now that the window draws its own caption and frame.
  Post(m, ui::kEventUser);
  const QRegion mask = top->mask();
  auto centre = [top](const QWidget* w) { return w->mapTo(top, w->rect().center()); };
  EXPECT_TRUE(mask.contains(centre(m->widget(kOk))));
  EXPECT_TRUE(mask.contains(centre(m->widget(kText))));
  // The drawn caption, and the client area below the controls.
  const int32_t frame = display.SystemMetric(32);
  const int32_t caption = display.SystemMetric(4);
  EXPECT_TRUE(mask.contains(QPoint(top->width() / 2, frame + caption / 2)));
  EXPECT_FALSE(mask.contains(
      m->client()->mapTo(top, QPoint(m->client()->width() / 2, m->client()->height() * 3 / 4))));
}

// The train window vanishes behind an empty outline while another window has the screen;
// RoundCorners brings it back, rounded as large as it was.
TEST_F(WindowShapesOnQt, RoundCornersBringsBackAWindowAnEmptyOutlineHid) {
  constexpr ui::EventId kClear = ui::kEventUser;
  constexpr ui::EventId kRound = ui::kEventUser + 1;
  WindowMirror* m = Open([](ZOVAgentClass& agent, ui::WindowHandle h, ui::EventId event) {
    if (event == kClear) ui::SetWindowRgn(h, platform::region::Region(), /*redraw=*/true);
    if (event == kRound) RoundCorners(agent, h);
  });
  ASSERT_NE(m, nullptr);
  QWidget* top = m->top();
  Post(m, kClear);
  EXPECT_FALSE(top->isVisible());

  Post(m, kRound);
  EXPECT_TRUE(top->isVisible());
  const QRegion mask = top->mask();
  const QRect all = top->rect();
  EXPECT_EQ(mask.boundingRect(), all);
  EXPECT_FALSE(mask.contains(all.topLeft()));
  EXPECT_FALSE(mask.contains(all.bottomRight()));
  EXPECT_TRUE(mask.contains(all.center()));
}

}  // namespace
}  // namespace assistant
