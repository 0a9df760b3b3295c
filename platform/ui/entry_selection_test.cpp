// An entry's selection and the keys that edit it: the program reads and sets SelStart and
// SelEnd, and an immediate entry reports each edit as NewSelection with the key that made it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/window_test.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using testing::WindowTest;

constexpr ControlDecl kControls[] = {
    Entry("?Quick", {4, 4, 80, 10}).Picture("@s20").Imm(),
    Entry("?Slow", {4, 20, 80, 10}).Picture("@s20"),
};
constexpr WindowStructure kWindow{"test$selection", "P1$WINDOW",     WindowKind::kPlain,
                                  "Selection",      {0, 0, 100, 40}, kControls};
constexpr FieldId kQuick = kWindow.Equate("?Quick");
constexpr FieldId kSlow = kWindow.Equate("?Slow");

class EntrySelectionTest : public WindowTest {
 protected:
  // Logs each NewSelection as "text key start-end"; when the text typed is "to", the program
  // completes it to "today" and selects what it added.
  void Start() {
    runtime.StartMain([this] {
      Window window(kWindow);
      window.Open();
      while (window.Accept()) {
        if (Event() != kEventNewSelection) continue;
        const std::string text = GetProp(Field(), Prop::ScreenText);
        log.Add(text + " " + std::to_string(CurrentKeyCode()) + " " +
                GetProp(Field(), Prop::SelStart) + "-" + GetProp(Field(), Prop::SelEnd));
        if (text == "to") {
          SetProp(Field(), Prop::ScreenText, "today");
          SetProp(Field(), Prop::SelStart, 3);
          SetProp(Field(), Prop::SelEnd, 80);
        }
      }
    });
    w = user.Window("Selection");
  }

  WindowHandle w = 0;
};

TEST_F(EntrySelectionTest, EachEditReportsItsKeyAndTheSelectionItLeft) {
  Start();
  user.KeyIn(w, kQuick, "xyz");
  user.EditKey(w, kQuick, kLeftKey);
  user.EditKey(w, kQuick, kBackspaceKey);
  user.EditKey(w, kQuick, kDeleteKey);
  user.EditKey(w, kQuick, kRightKey);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "x 88 2-1", "xy 89 3-2", "xyz 90 4-3",
                             "xyz 37 3-2",  // Left only moves the caret
                             "xz 8 2-1",    // Backspace takes the y
                             "x 46 2-1",    // Delete takes the z
                         }))
      << "Right at the end of the text moves nothing and reports nothing new";
  EXPECT_EQ(user.ScreenText(w, kQuick), "x");
}

TEST_F(EntrySelectionTest, TheProgramsSelectionIsShownAndTypedOver) {
  Start();
  user.KeyIn(w, kQuick, "to");
  EXPECT_EQ(user.ScreenText(w, kQuick), "today");
  EXPECT_EQ(user.SelectedText(w, kQuick), "day");
  // The next character replaces what the program selected.
  user.KeyIn(w, kQuick, "p");
  EXPECT_EQ(user.ScreenText(w, kQuick), "top");
  EXPECT_EQ(log.lines().back(), "top 80 4-3");
}

TEST_F(EntrySelectionTest, BackspaceAndDeleteTakeTheSelectionAway) {
  struct Case {
    KeyCode key;
    std::string_view line;
  };
  constexpr Case kCases[] = {{kBackspaceKey, "to 8 3-2"}, {kDeleteKey, "to 46 3-2"}};
  Start();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    user.Type(w, kQuick, "");
    user.KeyIn(w, kQuick, "to");
    ASSERT_EQ(user.SelectedText(w, kQuick), "day");
    log.Clear();
    user.EditKey(w, kQuick, c.key);
    // "to" again, which the program completes once more.
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string(c.line)});
    EXPECT_EQ(user.ScreenText(w, kQuick), "today");
  }
}

TEST_F(EntrySelectionTest, AnEntryThatIsNotImmediateReportsNothingWhileTyped) {
  Start();
  user.KeyIn(w, kSlow, "ab");
  user.EditKey(w, kSlow, kBackspaceKey);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(user.ScreenText(w, kSlow), "a");
}

}  // namespace
}  // namespace platform::ui
