// The splash window on the Qt backend (offscreen platform): once it has opened the window is
// frameless with its own caption and frame, masked by the outline and above other windows,
// and "&Continue" closes it.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QtGlobal>
#include <gtest/gtest.h>

#include "platform/qt/qt_backend.h"
#include "platform/qt/settle.h"
#include "platform/qt/window_mirror.h"
#include "platform/qt/window_shape.h"
#include "platform/ui/thread.h"
#include "splash/splash_class.h"

namespace splash {
namespace {

namespace ui = platform::ui;
using platform::qt::QtBackend;
using platform::qt::WindowMirror;

class SplashQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display.SetProgramEndedHandler([] {});
  }
  void TearDown() override {
    for (ui::WindowHandle h : display.Windows()) {
      if (WindowMirror* m = display.Mirror(h)) m->CloseBoxPressed();
    }
    Settle();
    runtime.Join();
    QCoreApplication::sendPostedEvents();
  }

  void Settle() { platform::qt::Settle(runtime); }

  // Declared in the order they are built: thread 1 ends before the splash object goes.
  QtBackend display;
  ZOVSplashClass splash;
  ui::Runtime runtime{display};
};

// The screen over `window` as the user sees it. The offscreen platform puts no outline on a
// window, so there the picture is cut by the window's outline as a screen would cut it.
QImage ScreenOver(const QWidget& window) {
  const QRect at = window.frameGeometry();
  QImage shot = QGuiApplication::primaryScreen()
                    ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
  if (QGuiApplication::platformName() == QStringLiteral("offscreen") && !window.mask().isEmpty()) {
    QImage cut(shot.size(), QImage::Format_RGB32);
    cut.fill(Qt::black);
    QPainter painter(&cut);
    painter.setClipRegion(window.mask());
    painter.drawImage(0, 0, shot);
    painter.end();
    shot = cut;
  }
  return shot;
}

// The pixels of `picture` that are not the black of the desktop around the window.
int Lit(const QImage& picture) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.red() + c.green() + c.blue() > 24) ++n;
    }
  }
  return n;
}

// The opening's growing circle shows on the screen step by step: each step is on the screen
// before the next is made, so pictures of the screen taken as each step shows grow from a
// small disc in the middle to the whole window. With PEX_SCREENSHOT_DIR set (scripts/
// screenshot, under X) the test writes two of them (pexolind-splash-opening-1.png, -2.png).
TEST_F(SplashQtTest, EachStepOfTheOpeningCircleShowsOnTheScreen) {
  std::vector<QImage> steps;
  display.SetShownHook([&](ui::WindowHandle h) {
    WindowMirror* m = display.Mirror(h);
    // The opening only: the timer of the hold is set once it has ended.
    if (m != nullptr && m->view().timer == 0) steps.push_back(ScreenOver(*m->top()));
  });
  runtime.StartMain([&] { splash.SplashWindow(10); });
  WindowMirror* m = nullptr;
  while (m == nullptr || m->view().timer == 0) {
    Settle();
    m = display.Mirror(display.FindWindow("P1$WINDOW"));
  }
  display.SetShownHook({});
  ASSERT_GE(steps.size(), 2u);
  std::vector<int> lit;
  for (const QImage& step : steps) lit.push_back(Lit(step));
  // Each shows at least as much as the one before; the first a small part of what the last
  // shows, the whole window as it holds (which then shows "&Continue" too).
  EXPECT_TRUE(std::is_sorted(lit.begin(), lit.end()));
  EXPECT_LT(lit.front() * 20, lit.back());
  const int holding = Lit(ScreenOver(*m->top()));
  EXPECT_NEAR(lit.back(), holding, holding / 50) << steps.size() << " steps";
  int distinct = 1;
  for (size_t i = 1; i < steps.size(); ++i) distinct += steps[i] != steps[i - 1] ? 1 : 0;
  EXPECT_GE(distinct, static_cast<int>(steps.size()) / 2);
  if (const char* dir = std::getenv("PEX_SCREENSHOT_DIR")) {
    for (int n : {1, 2}) {
      const QImage& step = steps[steps.size() * n / 3];
      EXPECT_TRUE(step.save(QString::fromStdString(
          (std::filesystem::path(dir) / ("pexolind-splash-opening-" + std::to_string(n) + ".png"))
              .string())));
    }
  }
}

TEST_F(SplashQtTest, TheOpenedWindowIsShapedOnTopAndContinueClosesIt) {
  std::atomic<bool> went_on{false};
  runtime.StartMain([&] {
    splash.SplashWindow(10);
    went_on = true;
  });
  Settle();
  WindowMirror* m = display.Mirror(display.FindWindow("P1$WINDOW"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->view().timer, 1000);
  QRegion outline;
  for (const platform::region::Rect& r : splash.R1.Rects()) {
    outline += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  EXPECT_EQ(m->top()->mask(), outline);
  // Whatever the display's font makes of the dialog units, the whole outline fits.
  EXPECT_GE(m->top()->width(), splash.R1.BoundingBox().right);
  EXPECT_GE(m->top()->height(), splash.R1.BoundingBox().bottom);
  EXPECT_TRUE(platform::qt::DrawsOwnFrame(*m->top()));
  EXPECT_TRUE(m->top()->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(m->top()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The controls sit inside the drawn frame and caption, where the outline expects them.
  EXPECT_EQ(m->client()->mapTo(m->top(), QPoint(0, 0)),
            QPoint(display.SystemMetric(32), display.SystemMetric(32) + display.SystemMetric(4)));
  EXPECT_FALSE(went_on);

  ui::Input press;
  press.kind = ui::Input::Kind::kClick;
  press.field = 4;  // "&Continue"
  press.key = ui::kMouseLeft;
  m->Post(press);
  Settle();
  EXPECT_TRUE(display.Windows().empty());
  runtime.Join();
  EXPECT_TRUE(went_on);
}

// The window's lines and "&Continue" with the display's own font metrics, for the font the
// desktop gives and for one 30% larger and smaller: each lies inside the outline, clear of
// its holes, and shows its whole text.
class SplashFontTest : public ::testing::TestWithParam<int> {
 protected:
  // The font is the user's before the backend measures it; the default one comes back after.
  struct Font {
    explicit Font(int percent) : saved(QApplication::font()) {
      QFont f = saved;
      if (f.pointSizeF() > 0) {
        f.setPointSizeF(f.pointSizeF() * percent / 100.0);
      } else {
        f.setPixelSize(f.pixelSize() * percent / 100);
      }
      QApplication::setFont(f);
    }
    ~Font() { QApplication::setFont(saved); }
    QFont saved;
  };

  void TearDown() override {
    for (ui::WindowHandle h : display.Windows()) {
      if (WindowMirror* m = display.Mirror(h)) m->CloseBoxPressed();
    }
    platform::qt::Settle(runtime);
    runtime.Join();
    QCoreApplication::sendPostedEvents();
  }

  Font font{GetParam()};
  QtBackend display;
  ZOVSplashClass splash;
  ui::Runtime runtime{display};
};

TEST_P(SplashFontTest, ItsLinesAndTheContinueButtonShowWholeInsideTheOutline) {
  runtime.StartMain([&] { splash.SplashWindow(10); });
  WindowMirror* m = nullptr;
  // The GUI runs while the splash opens: each step waits until the screen shows it.
  for (int i = 0; i < 200 && (m == nullptr || m->view().timer == 0); ++i) {
    platform::qt::Settle(runtime, 1);
    m = display.Mirror(display.FindWindow("P1$WINDOW"));
  }
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->view().timer, 1000);
  QRegion outline;
  for (const platform::region::Rect& r : splash.R1.Rects()) {
    outline += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  for (ui::FieldId f = 1; f <= 4; ++f) {
    SCOPED_TRACE(f);
    QWidget* w = m->widget(f);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const QRect at(w->mapTo(m->top(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(QRegion(at).subtracted(outline).isEmpty())
        << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    const QFontMetrics fm(w->font());
    QString text;
    int margin = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      text = label->text();
    } else {
      text = qobject_cast<QAbstractButton*>(w)->text().remove(QLatin1Char('&'));
      margin = 12;  // the button's own frame and padding
    }
    EXPECT_LE(fm.horizontalAdvance(text) + margin, w->width()) << qPrintable(text);
    EXPECT_GE(w->height(), fm.height()) << qPrintable(text);
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, SplashFontTest, ::testing::Values(100, 130, 70),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Font" + std::to_string(info.param) + "Percent";
                         });

}  // namespace
}  // namespace splash

int main(int argc, char** argv) {
  // The offscreen platform has no window masks and says so at every step of the circle.
  qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QStringLiteral("does not support setting window masks"))) return;
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
      });
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
