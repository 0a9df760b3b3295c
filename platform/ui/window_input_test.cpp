// Mouse presses beyond the left click, driven through the scripted user and the screen
// cursor: a right press anywhere has key code 2 for the alerts, and regions act on the press.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/window_test.h"
#include "platform/ui/backend.h"
#include "platform/ui/desktop.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using testing::WindowTest;

constexpr ControlDecl kControls[] = {
    Button("?Go", "&Go", {4, 4, 40, 14}).Alrt(kMouseRight),
    Entry("?Plain", {50, 4, 60, 10}),
    Decl(ControlType::kRegion, "?Grip", "", {4, 30, 10, 40}).Imm(),
    Decl(ControlType::kRegion, "?Header", "", {20, 30, 80, 12}),
    Decl(ControlType::kPanel, "?Caption", "", {20, 50, 80, 12}).Alrt(kMouseLeft),
    Button("?Quiet", "&Quiet", {110, 30, 40, 14}),
    // Inside the grip.
    Decl(ControlType::kRegion, "?Inner", "", {6, 40, 4, 10}).Imm(),
};
constexpr WindowStructure kWindow{"test$presses", "P1$WINDOW",     WindowKind::kPlain,
                                  "Presses",      {0, 0, 160, 80}, kControls};
constexpr FieldId kGo = kWindow.Equate("?Go");
constexpr FieldId kPlain = kWindow.Equate("?Plain");
constexpr FieldId kGrip = kWindow.Equate("?Grip");
constexpr FieldId kHeader = kWindow.Equate("?Header");
constexpr FieldId kCaption = kWindow.Equate("?Caption");
constexpr FieldId kQuiet = kWindow.Equate("?Quiet");
static_assert(kWindow.Equate("?Inner") == 7);

class PressTest : public WindowTest {
 protected:
  // Logs every event but the opening with its field and key code; the window alerts the
  // right button when `window_alerts_right`.
  void Start(bool window_alerts_right) {
    runtime.StartMain([this, window_alerts_right] {
      Window window(kWindow);
      window.Open();
      if (window_alerts_right) SetProp(0, Prop::Alrt, kMouseRight, 1);
      while (window.Accept()) {
        if (Event() == kEventOpenWindow) continue;
        std::string line = std::to_string(Event()) + "@" + std::to_string(Field());
        if (Event() == kEventAlertKey || Event() == kEventPreAlertKey) {
          line += " key=" + std::to_string(CurrentKeyCode());
        }
        log.Add(line);
      }
    });
    w = user.Window("Presses");
  }

  WindowHandle w = 0;
};

TEST_F(PressTest, ARightPressIsKeyCodeTwoOfTheControlOrElseOfTheWindow) {
  struct Case {
    const char* name;
    bool window_alerts;
    FieldId field;
    std::vector<std::string> events;
  };
  const Case kCases[] = {
      // The control's own alert comes first; the press itself does nothing more.
      {"button alerting it", true, kGo, {"16@1 key=2", "15@1 key=2"}},
      {"entry, window alerting", true, kPlain, {"16@0 key=2", "15@0 key=2"}},
      {"window surface", true, kNoField, {"16@0 key=2", "15@0 key=2"}},
      {"region, window alerting", true, kHeader, {"16@0 key=2", "15@0 key=2"}},
      // Unalerted, a right press neither presses a button nor accepts a region.
      {"button, nothing alerting", false, kQuiet, {}},
      {"region, nothing alerting", false, kGrip, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Start(c.window_alerts);
    log.Clear();
    user.RightClick(w, c.field);
    EXPECT_EQ(log.lines(), c.events);
    user.CloseBox(w);
    runtime.Join();
  }
}

TEST_F(PressTest, AnImmediateRegionAcceptsThePressAndReportsTheReleaseAsMouseUp) {
  Start(false);
  log.Clear();
  user.MouseDown(w, kGrip);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1@3"}));
  // While the button is held the mouse moves and the timer runs; the release ends it,
  // wherever the mouse is.
  user.MoveMouse(w, 120, 70);
  user.FireTimer(w);
  user.MouseUp(w, kGrip);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1@3", "523@0", "10@3"}));
  // A click is a press and its release.
  log.Clear();
  user.Click(w, kGrip);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1@3", "10@3"}));
}

TEST_F(PressTest, ARegionThatIsNotImmediateIsAcceptedOnlyAndANonLeftPressDoesNotAcceptIt) {
  Start(false);
  log.Clear();
  user.Click(w, kHeader);
  user.MouseDown(w, kHeader);
  user.MouseUp(w, kHeader);
  user.MouseDown(w, kHeader, /*button=*/3);
  user.MouseUp(w, kHeader, /*button=*/3);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1@4", "1@4"}));
}

TEST_F(PressTest, ALeftPressOnAControlThatAlertsItComesAsItsAlert) {
  Start(false);
  log.Clear();
  user.MouseDown(w, kCaption);
  user.MouseUp(w, kCaption);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"16@5 key=1", "15@5 key=1"}));
}

TEST_F(PressTest, TheScreenCursorsButtonsPressWhatIsUnderIt) {
  Start(true);
  const region::Rect outer = display.WindowRect(w);
  // Inside the frame and caption: a dialog unit is 2 pixels either way on this display.
  const int32_t left = outer.left + display.SystemMetric(32);
  const int32_t top = outer.top + display.SystemMetric(32) + display.SystemMetric(4);
  log.Clear();
  user.MoveCursor(left + 2 * 10, top + 2 * 10);  // on ?Go
  user.PressButton(2);
  user.ReleaseButton(2);
  user.MoveCursor(left + 2 * 130, top + 2 * 70);  // on no control
  user.PressButton(2);
  user.ReleaseButton(2);
  user.MoveCursor(left + 2 * 50, top + 2 * 35);  // on ?Header: the left button clicks it
  user.PressButton(1);
  user.ReleaseButton(1);
  user.MoveCursor(left + 2 * 8, top + 2 * 50);  // on ?Grip: pressed, dragged off, released
  user.PressButton(1);
  user.MoveCursor(left + 2 * 130, top + 2 * 70);
  user.ReleaseButton(1);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"16@1 key=2", "15@1 key=2", "16@0 key=2",
                                                   "15@0 key=2", "1@4", "1@3", "10@3"}));
}

TEST_F(PressTest, AnImmediateRegionHearsTheMouseComeOverItAndLeaveIt) {
  Start(/*window_alerts_right=*/false);
  struct Move {
    int32_t x, y;
    std::vector<std::string> events;
  };
  // The grip and the region inside it each hear for themselves; the region that is not
  // immediate hears nothing.
  const Move kMoves[] = {
      {50, 60, {}},       {5, 35, {"11@3"}},          {7, 45, {"11@7"}},
      {8, 46, {}},        {30, 35, {"12@3", "12@7"}}, {13, 69, {"11@3"}},
      {14, 69, {"12@3"}},
  };
  for (const Move& m : kMoves) {
    SCOPED_TRACE(std::to_string(m.x) + "," + std::to_string(m.y));
    log.Clear();
    user.MoveMouse(w, m.x, m.y);
    EXPECT_EQ(log.lines(), m.events);
  }
}

// A Timer tells where the mouse is as the time runs out, when the display says so.
TEST_F(PressTest, ATimerCarriesTheMousePositionTheDisplayGivesIt) {
  runtime.StartMain([this] {
    Window window(kWindow);
    window.Open();
    while (window.Accept()) {
      if (Event() == kEventTimer) {
        log.Add(std::to_string(MouseX()) + "," + std::to_string(MouseY()));
      }
    }
  });
  w = user.Window("Presses");
  user.MoveMouse(w, 30, 35);
  Input tick;
  tick.kind = Input::Kind::kTimer;
  tick.mouse_x = 100;
  tick.mouse_y = 60;
  PostInput(w, tick);
  user.WaitUntilIdle();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"100,60"}));
}

// The mouse capture: a window that alerts the left, double and right presses on its surface,
// and another window beside it. The first takes the capture when the test posts User and on
// GainFocus, and lets it go on User + 1.
constexpr ControlDecl kOtherControls[] = {Button("?Far", "&Far", {80, 50, 16, 8})};
constexpr WindowStructure kOther{"test$presses", "P2$WINDOW",         WindowKind::kPlain,
                                 "Other",        {200, 150, 100, 60}, kOtherControls};

class CaptureTest : public WindowTest {
 protected:
  void SetUp() override {
    runtime.StartMain([this] {
      Window window(kWindow);
      window.Open();
      for (KeyCode k : {kMouseLeft, kMouseLeft2, kMouseRight}) window.Alert(k);
      Start([this] { Run(kOther, "Other"); });
      while (window.Accept()) {
        if (Event() == kEventAlertKey) log.Add("Presses " + std::to_string(CurrentKeyCode()));
        if (Event() == kEventGainFocus || Event() == kEventUser) SetCapture(window.handle());
        if (Event() == kEventUser + 1) ReleaseCapture();
      }
    });
    w = user.Window("Presses");
    other = user.Window("Other");
  }

  void Run(const WindowStructure& structure, const std::string& name) {
    Window window(structure);
    window.Open();
    window.Alert(kMouseRight);
    while (window.Accept()) {
      if (Event() == kEventAlertKey) log.Add(name + " " + std::to_string(CurrentKeyCode()));
    }
  }

  void Post(WindowHandle window, EventId event) {
    PostToWindow(window, event);
    user.WaitUntilIdle();
  }

  void Activate(WindowHandle window) {
    Input in;
    in.kind = Input::Kind::kActivated;
    PostInput(window, in);
    user.WaitUntilIdle();
  }

  // A right click with the screen cursor over the other window's surface.
  void RightClickOverOther() {
    const region::Point at = display.ScreenPoint(other, 20, 20);
    user.MoveCursor(at.x, at.y);
    user.PressButton(2);
    user.ReleaseButton(2);
  }

  WindowHandle w = 0;
  WindowHandle other = 0;
};

TEST_F(CaptureTest, EveryPressGoesToTheWindowWithTheCaptureWhereverTheMouseIs) {
  Post(w, kEventUser);
  EXPECT_EQ(display.captured(), w);
  RightClickOverOther();
  // Over no window at all: a double click is a press, then the press of the double click.
  user.MoveCursor(1010, 760);
  user.DoubleClickButton(1);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Presses 2", "Presses 1", "Presses 5"}));
  log.Clear();
  Post(w, kEventUser + 1);
  EXPECT_EQ(display.captured(), 0u);
  RightClickOverOther();
  user.MoveCursor(1010, 760);
  user.DoubleClickButton(1);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Other 2"}));
}

TEST_F(CaptureTest, AnotherWindowBecomingActiveTakesTheCaptureAndGainFocusGetsItBack) {
  Post(w, kEventUser);
  Activate(other);
  EXPECT_EQ(display.captured(), 0u);
  RightClickOverOther();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Other 2"}));
  log.Clear();
  // The window hears GainFocus as it becomes the active one again and takes the capture.
  Activate(w);
  EXPECT_EQ(display.captured(), w);
  RightClickOverOther();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Presses 2"}));
}

TEST_F(CaptureTest, AClosingWindowLetsTheMouseGo) {
  Post(w, kEventUser);
  user.CloseBox(w);
  EXPECT_EQ(display.captured(), 0u);
}

// An immediate window hears the user's move as Move first: cycling on it refuses the move,
// and the window stays where it was, on the screen and in the model.
constexpr WindowStructure kMovable{"test$presses",
                                   "P3$WINDOW",
                                   WindowKind::kPlain,
                                   "Movable",
                                   {10, 10, 100, 60},
                                   kOtherControls,
                                   {},
                                   kAttrImm};

TEST_F(PressTest, ARefusedMoveLeavesTheWindowWhereItWasAndAnAllowedOneIsMoved) {
  for (const bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "refused" : "allowed");
    runtime.StartMain([this, refuse] {
      Window window(kMovable);
      window.Open();
      while (window.Accept()) {
        if (Event() == kEventMove && refuse) window.Cycle();
        if (Event() == kEventMove || Event() == kEventMoved) {
          log.Add(std::to_string(Event()) + " " + std::to_string(GetPropNumber(0, Prop::Xpos)));
        }
      }
    });
    w = user.Window("Movable");
    log.Clear();
    user.MoveWindow(w, 40, 30);
    const RectDu at = display.FindWindow(w)->view.at;
    if (refuse) {
      EXPECT_EQ(log.lines(), (std::vector<std::string>{std::to_string(kEventMove) + " 10"}));
      EXPECT_EQ(at.x, 10);
      EXPECT_EQ(at.y, 10);
    } else {
      EXPECT_EQ(log.lines(), (std::vector<std::string>{std::to_string(kEventMove) + " 10",
                                                       std::to_string(kEventMoved) + " 40"}));
      EXPECT_EQ(at.x, 40);
      EXPECT_EQ(at.y, 30);
    }
    user.CloseBox(w);
    runtime.Join();
  }
}

}  // namespace
}  // namespace platform::ui
