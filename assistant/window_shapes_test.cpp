// The assistant's window shapes on the headless display, read as the pixels of the outline
// the window shows: the frame, the caption and 4 pixels of frame around a client area, a
// dialog unit 2 pixels either way.
#include "assistant/window_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assistant/agent_files.h"
#include "assistant/extagent.h"
#include "platform/files/file_test_support.h"
#include "platform/region/region.h"
#include "platform/testing/scripted_display.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/desktop.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

namespace ui = platform::ui;
using platform::region::Point;

constexpr ui::ControlDecl kControls[] = {
    ui::Button("?Ok", "&OK", {10, 10, 40, 20}),
    ui::String("?Text", "Tekst", {60, 10, 40, 10}),
    ui::Decl(ui::ControlType::kLine, "?Down", {}, {10, 50, 20, 20}),
    // Drawn from its top-right end down to the left.
    ui::Decl(ui::ControlType::kLine, "?Back", {}, {110, 50, -20, 20}),
    ui::String("?Hidden", "Verborgen", {60, 70, 20, 10}).Hidden(),
    ui::String("?After", "Daarna", {10, 85, 20, 10}),
};
// 300 by 200 pixels inside, 308 by 227 with the frame (4) and the caption (19).
constexpr ui::WindowStructure kWindow{"shapetest", "P1$WINDOW",      ui::WindowKind::kPlain,
                                      "Shapes",    {0, 0, 150, 100}, kControls};
constexpr ui::WindowStructure kEmptyWindow{"shapetest", "P2$WINDOW",      ui::WindowKind::kPlain,
                                           "Many",      {0, 0, 150, 100}, {}};

// How the program shapes its window at the test's user event kEventUser + n.
using Shaper = std::function<void(ZOVAgentClass&, ui::WindowHandle, int32_t)>;

class WindowShapesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const platform::testing::MirrorWindow& w : display.Windows()) {
      ui::Input close;
      close.kind = ui::Input::Kind::kCloseBox;
      ui::PostInput(w.view.handle, close);
    }
    runtime.Join();
  }

  // Opens `structure`, runs `setup` on it once open, and answers the window.
  ui::WindowHandle Open(const ui::WindowStructure& structure, Shaper shape,
                        std::function<void()> setup = {}) {
    runtime.StartMain([this, &structure, shape, setup] {
      ui::Window window(structure);
      window.Open();
      if (setup) setup();
      while (window.Accept()) {
        if (ui::Event() >= ui::kEventUser) {
          shape(agent, window.handle(), ui::Event() - ui::kEventUser);
        }
      }
    });
    return user.Window(structure.title);
  }

  // The outline the window shows after the program's shaping number `n`.
  platform::region::Region Shaped(ui::WindowHandle window, int32_t n) {
    ui::PostToWindow(window, ui::kEventUser + n);
    user.WaitUntilIdle();
    const std::optional<platform::testing::MirrorWindow> m = display.FindWindow(window);
    if (!m || m->view.shape == nullptr) {
      ADD_FAILURE() << "no outline";
      return {};
    }
    return *m->view.shape;
  }

  platform::files::InTempDirForTest dir;
  AgentFiles files;
  ZOVAgentClass agent{files};
  platform::testing::ScriptedDisplay display;
  ui::Runtime runtime{display};
  platform::testing::ScriptedUser user{runtime, display};
};

// The corners are cut by a quarter ellipse 15 pixels across: the second pixel in from a
// corner lies outside it (a smaller one would keep it), the third inside (a larger one would
// cut it). The window had vanished behind an empty outline, as the train window does while
// another has the screen.
TEST_F(WindowShapesTest, RoundCornersRoundsTheWholeWindowBy15Pixels) {
  // Maximized on a desktop of 300 by 200 pixels, away from the screen's corner.
  display.TEST_SetDesktopRect({50, 40, 350, 240});
  const ui::WindowHandle w = Open(
      kEmptyWindow,
      [](ZOVAgentClass& agent, ui::WindowHandle h, int32_t) { RoundCorners(agent, h); },
      [] {
        ui::SetProp(0, ui::Prop::Maximize, 1);
        ui::SetWindowRgn(ui::GetPropNumber(0, ui::Prop::Handle), platform::region::Region(),
                         /*redraw=*/true);
      });
  const platform::region::Region shape = Shaped(w, 0);
  EXPECT_EQ(shape.BoundingBox(), (platform::region::Rect{0, 0, 300, 200}));
  struct Probe {
    Point at;
    bool in;
  };
  const Probe kProbes[] = {
      {{150, 100}, true},  {{150, 0}, true},   {{0, 100}, true},    {{299, 100}, true},
      {{150, 199}, true},  {{0, 0}, false},    {{1, 1}, false},     {{2, 2}, true},
      {{298, 1}, false},   {{297, 2}, true},   {{1, 198}, false},   {{2, 197}, true},
      {{298, 198}, false}, {{297, 197}, true}, {{300, 100}, false}, {{150, 200}, false},
  };
  for (const Probe& p : kProbes) {
    EXPECT_EQ(shape.Contains(p.at.x, p.at.y), p.in) << p.at.x << "," << p.at.y;
  }
}

// Points of the window of kControls, from its top-left corner.
struct Probe {
  const char* name;
  Point at;
};
const Probe kProbes[] = {
    {"frame left", {1, 113}},
    {"frame bottom", {154, 225}},
    {"title", {154, 12}},
    {"client", {160, 100}},
    {"button", {64, 63}},
    {"button corner", {24, 43}},
    {"text", {164, 53}},
    {"line", {34, 133}},
    {"beside line", {44, 133}},
    {"back line", {214, 133}},
    {"beside back line", {194, 133}},
    {"hidden", {144, 173}},
    {"after range", {44, 203}},
};

TEST_F(WindowShapesTest, BalloonShapeKeepsTheTitleBarTheFrameOrNotAndTheShownControlsOfItsRange) {
  struct Case {
    const char* what;
    ui::FieldId first;
    ui::FieldId last;
    uint8_t rounded;
    std::vector<std::string> in;  // the probes inside; the others are outside
  };
  const Case kCases[] = {
      {"no field", 1, -1, 0, {"frame left", "frame bottom", "title"}},
      {"no field, rounded", 1, -1, 1, {"title"}},
      {"five fields",
       1,
       5,
       0,
       {"frame left", "frame bottom", "title", "button", "button corner", "text", "line",
        "back line"}},
      {"five fields, rounded", 1, 5, 1, {"title", "button", "text", "line", "back line"}},
      {"the second alone", 2, 2, 1, {"title", "text"}},
  };
  const ui::WindowHandle w =
      Open(kWindow, [&kCases](ZOVAgentClass& agent, ui::WindowHandle h, int32_t n) {
        const Case& c = kCases[n];
        BalloonShape(agent, h, c.first, c.last, c.rounded);
      });
  for (size_t n = 0; n < std::size(kCases); ++n) {
    const Case& c = kCases[n];
    SCOPED_TRACE(c.what);
    const platform::region::Region shape = Shaped(w, static_cast<int32_t>(n));
    std::vector<std::string> in;
    for (const Probe& p : kProbes) {
      if (shape.Contains(p.at.x, p.at.y)) in.emplace_back(p.name);
    }
    EXPECT_EQ(in, c.in);
  }
}

// A line 2 pixels wide keeps at least 2 pixels across along its whole length, however flat or
// steep it runs: a band of fixed width across only would cut a flat line into dashes.
TEST_F(WindowShapesTest, ALinesBandHoldsItsPenAlongTheWholeLengthAtAnySlope) {
  struct Case {
    const char* what;
    ui::RectDu at;  // dialog units, 2 pixels each
  };
  const Case kCases[] = {
      {"flat", {10, 20, 120, 6}},
      {"flat backwards", {130, 26, -120, -6}},
      {"steep", {10, 10, 6, 80}},
      {"diagonal down left", {130, 10, -60, 60}},
  };
  const ui::WindowHandle w = Open(
      kEmptyWindow,
      [](ZOVAgentClass& agent, ui::WindowHandle h, int32_t n) {
        BalloonShape(agent, h, n + 1, n + 1, 0);
      },
      [&kCases] {
        for (const Case& c : kCases) {
          const ui::FieldId line = ui::Create(ui::kNoField, ui::ControlType::kLine);
          ui::SetPosition(line, c.at.x, c.at.y, c.at.width, c.at.height);
          ui::Unhide(line);
        }
      });
  for (size_t n = 0; n < std::size(kCases); ++n) {
    const Case& c = kCases[n];
    SCOPED_TRACE(c.what);
    const platform::region::Region shape = Shaped(w, static_cast<int32_t>(n));
    // From the window's corner: 4 pixels of frame and 19 of caption before the client area.
    const double x0 = 4 + 2 * c.at.x, y0 = 23 + 2 * c.at.y;
    const double dx = 2 * c.at.width, dy = 2 * c.at.height;
    const bool flat = std::abs(dx) >= std::abs(dy);
    const int32_t steps = static_cast<int32_t>(std::max(std::abs(dx), std::abs(dy)));
    for (int32_t i = 1; i < steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const int32_t x = static_cast<int32_t>(std::lround(x0 + t * dx));
      const int32_t y = static_cast<int32_t>(std::lround(y0 + t * dy));
      // The pixel on the line and its neighbour across it.
      EXPECT_TRUE(shape.Contains(x, y)) << x << "," << y;
      EXPECT_TRUE(flat ? shape.Contains(x, y + 1) || shape.Contains(x, y - 1)
                       : shape.Contains(x + 1, y) || shape.Contains(x - 1, y))
          << x << "," << y;
    }
  }
}

// The steps window passes its range well beyond 255 fields.
TEST_F(WindowShapesTest, BalloonShapeReachesTheLastOfThreeHundredFields) {
  const ui::WindowHandle w = Open(
      kEmptyWindow,
      [](ZOVAgentClass& agent, ui::WindowHandle h, int32_t) { BalloonShape(agent, h, 1, 300, 1); },
      [] {
        // Only the 256th and the 300th show, each at a place of its own.
        for (int32_t i = 1; i <= 300; ++i) {
          const ui::FieldId f = ui::Create(ui::kNoField, ui::ControlType::kString);
          if (i == 256) {
            ui::SetPosition(f, 10, 10, 20, 10);
          } else if (i == 300) {
            ui::SetPosition(f, 60, 10, 20, 10);
          } else {
            ui::SetPosition(f, 110, 10, 20, 10);
            ui::Hide(f);
          }
        }
      });
  const platform::region::Region shape = Shaped(w, 0);
  EXPECT_TRUE(shape.Contains(44, 53));    // the 256th
  EXPECT_TRUE(shape.Contains(144, 53));   // the 300th
  EXPECT_FALSE(shape.Contains(244, 53));  // the hidden ones
}

}  // namespace
}  // namespace assistant
