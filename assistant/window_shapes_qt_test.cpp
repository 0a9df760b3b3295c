// A balloon-shaped window on Qt's offscreen platform: the window is masked by its outline and
// draws its own caption and frame; shaped again once it does, the outline lies over its
// caption and its controls as they are drawn.
#include <QCoreApplication>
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

TEST(WindowShapesOnQt, ABalloonShapedWindowIsMaskedOverItsCaptionAndControls) {
  platform::files::InTempDirForTest dir;
  AgentFiles files;
  ZOVAgentClass agent(files);
  platform::qt::QtBackend display;
  display.SetProgramEndedHandler([] {});
  ui::Runtime runtime{display};
  runtime.StartMain([&agent] {
    ui::Window window(kWindow);
    window.Open();
    while (window.Accept()) {
      if (ui::Event() == ui::kEventUser) BalloonShape(agent, window.handle(), kOk, kText, 1);
    }
  });
  platform::qt::Settle(runtime);
  WindowMirror* m = display.Mirror(display.FindWindow("Balloon"));
  ASSERT_NE(m, nullptr);
  QWidget* top = m->top();
  EXPECT_TRUE(top->mask().isEmpty());

  ui::PostToWindow(m->handle(), ui::kEventUser);
  platform::qt::Settle(runtime);
  ASSERT_NE(m->view().shape, nullptr);
  QRegion outline;
  for (const platform::region::Rect& r : m->view().shape->Rects()) {
    outline += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  EXPECT_FALSE(outline.isEmpty());
  EXPECT_EQ(top->mask(), outline);
  EXPECT_TRUE(platform::qt::DrawsOwnFrame(*top));
  EXPECT_TRUE(top->isVisible());

  ui::PostToWindow(m->handle(), ui::kEventUser);
  platform::qt::Settle(runtime);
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

  m->CloseBoxPressed();
  platform::qt::Settle(runtime);
  runtime.Join();
  QCoreApplication::sendPostedEvents();
}

}  // namespace
}  // namespace assistant
