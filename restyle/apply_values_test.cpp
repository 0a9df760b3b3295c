// Stored values that no editor writes, applied by the styling pass to a real attached window:
// the extremes of every kind of number a value holds. The sanitizer build runs this too, where
// a number narrowed without a check would end the test.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/fixed_string.h"
#include "platform/core/number.h"
#include "platform/ui/prop.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"
#include "restyle/attached_window_test_support.h"
#include "restyle/property_table.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"
#include "restyle/value_layout.h"

namespace restyle {
namespace {

namespace ui = platform::ui;
using ui::Prop;

constexpr ui::ControlDecl kControls[] = {
    ui::Button("?Go", "&Go", {10, 10, 40, 12}),
    ui::Entry("?Name", {10, 30, 60, 12}),
};
constexpr ui::WindowStructure kWindow{"test$values", "P1$WINDOW",      ui::WindowKind::kPlain,
                                      "Values",      {0, 0, 200, 120}, kControls};
constexpr ui::FieldId kGo = kWindow.Equate("?Go");
constexpr ui::FieldId kName = kWindow.Equate("?Name");
constexpr int32_t kButtonType = 9;
constexpr int32_t kEntryType = 8;
constexpr int32_t kWindowType = 25;

constexpr int32_t N(Prop p) { return static_cast<int32_t>(p); }

// `number` as the span of `width` characters holds it: itself when it fits, else the widest
// number of its sign.
std::string Fit(std::string_view number, size_t width) {
  if (number.size() <= width) return std::string(number);
  std::string widest(width, '9');
  if (number.starts_with('-')) widest[0] = '-';
  return widest;
}

class ApplyValuesTest : public testing::AttachedWindowTest {
 protected:
  // The window keeps what its structure declares.
  static void AsDeclared(ui::Window&) {}

  // Stores `number` in every kind of value that a control's styling reads a number from,
  // each in the layout of its kind, attaches the window and runs `body` after its first pass.
  void RunWithControlValues(std::string_view number,
                            const std::function<void(ZOVRestyleClass&, ui::Window&)>& body) {
    std::filesystem::remove("ZOVProperties");
    const auto store = [&](ZOVRestyleClass& setter) {
      testing::RestyleFileBuilder builder(files, setter);
      // Runtime properties: numbers (a place and a size among them), a colour, a byte.
      for (const auto& [name, prop] :
           {std::pair{"FONTSIZE", Prop::FontSize}, std::pair{"XPOS", Prop::Xpos},
            std::pair{"WIDTH", Prop::Width}, std::pair{"COLOR", Prop::Color},
            std::pair{"BEVELOUTER", Prop::BevelOuter}}) {
        builder.ListProperty(kButtonType, name, N(prop));
        Store(setter, "ControlType 9", N(prop), number);
      }
      // The font layout: colour, face, size, style and character set.
      builder.ListProperty(kEntryType, "FONT", N(Prop::Font));
      platform::FixedString<512> font;
      layout::SetChars(font, layout::kColor, Fit(number, layout::kColor.width()));
      layout::SetChars(font, layout::kFontFace, "Arial");
      for (layout::Span span : {layout::kFontSize, layout::kFontStyle, layout::kFontCharSet}) {
        layout::SetChars(font, span, Fit(number, span.width()));
      }
      Store(setter, "ControlType 8", N(Prop::Font), font.view());
      // The mark: its colour, its symbol's code and the marking.
      builder.ListProperty(kEntryType, "Mark selected control", kMarkSelectedControl);
      platform::FixedString<512> mark;
      layout::SetChars(mark, layout::kColor, Fit(number, layout::kColor.width()));
      layout::SetChars(mark, layout::kMarkSymbol, Fit(number, layout::kMarkSymbol.width()));
      layout::SetChars(mark, layout::kMarking, "1");
      Store(setter, "ControlType 8", kMarkSelectedControl, mark.view());
      // The position and size: moved by the number and sized by it in percent.
      builder.ListProperty(kEntryType, "Control position and size", kControlPositionAndSize);
      const int16_t amount = platform::ClampedTo<int16_t>(platform::TextToNumber(number));
      platform::FixedString<512> position;
      layout::WritePositionAndSize(position, {layout::Coordinate{1, amount, layout::kShift},
                                              layout::Coordinate{1, amount, layout::kShift},
                                              layout::Coordinate{1, amount, layout::kPercentage},
                                              layout::Coordinate{1, amount, layout::kPercentage}});
      Store(setter, "ControlType 8", kControlPositionAndSize, position.view());
      // The window's roundness.
      builder.ListProperty(kWindowType, "Window roundness", kWindowRoundness);
      Store(setter, "ControlType 25", kWindowRoundness, number);
    };
    Run(kWindow, store, AsDeclared, body);
  }

  // Stores `number` as every window option and as each part of the saved place and size,
  // attaches the window and runs `body` after its first pass.
  void RunWithWindowValues(std::string_view number,
                           const std::function<void(ZOVRestyleClass&, ui::Window&)>& body) {
    std::filesystem::remove("ZOVProperties");
    const auto store = [&](ZOVRestyleClass& setter) {
      for (int32_t option : {kLimitProcedureStart, kCheckWindowPosition, kDynamicSizing,
                             kCenterControls, kSaveWindowPosition}) {
        Store(setter, "ControlType 25", option, number);
      }
      std::string part = Fit(number, 10);
      part.resize(10, ' ');
      ControlPropertyGroup saved;
      saved.ENABLED = 1;
      saved.VALUE = part + part + part + part;
      setter.SaveGroup(saved, setter.GetConditionSetId(0, 1, "~Save Window position and size~"),
                       "~DEFAULT:WindowPosAndSize");
    };
    Run(kWindow, store, AsDeclared, body);
  }
};

// The extremes of each number: one beyond what the runtime's types hold either way, and
// near the largest a text reads as.
const std::string kNines(308, '9');
const std::string kMinusNines = std::string("-").append(kNines);

TEST_F(ApplyValuesTest, ExtremeNumbersOfAControlsValuesAreKeptWithinWhatHoldsThem) {
  struct Case {
    std::string number;
    // The button's size as shown: a size beyond the BYTE that keeps it for sizing comes back
    // as the largest kept; one below is kept as none, which leaves the shown size alone.
    std::string font_size;
    std::string color;  // the button's colour: 32 bits, signed or not
    int roundness;      // a SHORT
    int entry_x;        // the entry's x (10) moved by the number, kept in a SHORT
    int entry_width;    // the entry's width (60) in percent of the number, kept in a SHORT
  };
  const Case kCases[] = {
      {"100000", "255", "100000", 32767, 32767, 19660},
      {"-5", "-5", "-5", -5, 5, 0},
      {"2147483648", "255", "2147483648", 32767, 32767, 19660},
      {"-2147483649", "-2147483648", "-2147483648", -32768, -32758, 0},
      {"4294967296", "255", "4294967295", 32767, 32767, 19660},
      {kNines, "255", "4294967295", 32767, 32767, 19660},
      {kMinusNines, "-2147483648", "-2147483648", -32768, -32758, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.number.substr(0, 12));
    RunWithControlValues(c.number, [&](ZOVRestyleClass& restyle, ui::Window& window) {
      EXPECT_EQ(window.Get(kGo, Prop::FontSize), c.font_size);
      EXPECT_EQ(window.Get(kGo, Prop::Color), c.color);
      EXPECT_EQ(restyle.STYLEPROPERTIES.WINDOWROUNDNESS, c.roundness);
      EXPECT_EQ(KeptGeometry(restyle, kName).XPOS, c.entry_x);
      EXPECT_EQ(KeptGeometry(restyle, kName).WIDTH, c.entry_width);
    });
  }
}

TEST_F(ApplyValuesTest, ExtremeNumbersOfAWindowsOptionsAndPlaceAreChecked) {
  struct Case {
    std::string number;
    // The window after its first pass: "x y width height". It opens at all: a limit of open
    // windows below one limits nothing. Each option is a BYTE, so a number that is a multiple
    // of 256 switches it off; a saved place without a width or height is not taken; a width
    // beyond a SHORT scales as the widest one.
    std::string window;
  };
  const Case kCases[] = {
      {"100000", "0 0 32767 32767"},  {"-5", "0 0 200 120"},       {"2147483648", "0 0 200 120"},
      {"-2147483649", "0 0 200 120"}, {kNines, "0 0 32767 32767"}, {kMinusNines, "0 0 200 120"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.number.substr(0, 12));
    RunWithWindowValues(c.number, [&](ZOVRestyleClass&, ui::Window& window) {
      std::string shown;
      for (Prop p : {Prop::Xpos, Prop::Ypos, Prop::Width, Prop::Height}) {
        if (!shown.empty()) shown += ' ';
        shown += window.Get(0, p);
      }
      EXPECT_EQ(shown, c.window);
    });
  }
}

}  // namespace
}  // namespace restyle
