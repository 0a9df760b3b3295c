// The layouts of VALUE: parts written into a value keep the rest of it, numbers read back as
// written, and the binary position and size keeps every byte, negative amounts and zeros too.
#include "restyle/value_layout.h"

#include <string>

#include <gtest/gtest.h>

namespace restyle::layout {
namespace {

// Each case writes `text` into `span` of `before` and compares the whole stored text with `after`.
TEST(ValueLayout, APartIsWrittenPaddedOrCutAndTheRestIsKept) {
  struct Case {
    std::string_view name;
    std::string before;
    Span span;
    std::string_view text;
    std::string after;
  };
  // In the case named "cut before a character that does not fit", the two-byte character cannot go
  // whole into a one-wide span, so nothing is written there and the value stays empty.
  const Case kCases[] = {
      {"into a blank value", "", kMarking, "2", std::string(29, ' ') + "2"},
      {"padded", "1", kFontSize, "9", "1" + std::string(50, ' ') + "9"},
      {"cut to the span", "", kMenuFontSize, "12345", " 123"},
      {"the rest kept", "255" + std::string(16, ' ') + "Arial", kColor, "-1",
       "-1" + std::string(17, ' ') + "Arial"},
      {"cut before a character that does not fit", "", kKeepColumns, "\xC3\xA9", ""},
      {"the last byte", "", kImageLook, "3", std::string(511, ' ') + "3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    platform::FixedString<512> value = c.before;
    SetChars(value, c.span, c.text);
    EXPECT_EQ(value.str(), c.after);
  }
}

TEST(ValueLayout, NumbersReadAsWrittenAndMissingOrBlankPartsAreZero) {
  platform::FixedString<512> value;
  // The value is eleven characters, including the sign, inside the nineteen-wide colour span, and
  // it reads back negative.
  SetNumber(value, kColor, -2147483630);
  SetNumber(value, kMarkSymbol, 187);
  EXPECT_EQ(NumberAt(value.view(), kColor), -2147483630);
  EXPECT_EQ(NumberAt(value.view(), kMarkSymbol), 187);
  // kMarking was never written, so it reads as 0. An empty value reads as 0 too.
  EXPECT_EQ(NumberAt(value.view(), kMarking), 0);
  EXPECT_EQ(NumberAt("", kFontSize), 0);
  // A span wholly past the end gives an empty string, while a span partly past the end gives the
  // characters that exist.
  EXPECT_EQ(Chars("abc", kMarkSymbol), "");
  EXPECT_EQ(Chars("abc", Span{2, 5}), "bc");
}

TEST(ValueLayout, AFontValueIsItsFivePartsIn77Characters) {
  // Only trailing blanks are clipped from the face: its 13 characters are padded by 19 blanks to
  // the span's 32. The style 0x2000 + 700 is written as "8892".
  const std::string font = FontValue(255, "  Courier New  ", 10, 0x2000 + 700, 204);
  ASSERT_EQ(font.size(), 77u);
  EXPECT_EQ(font, "255" + std::string(16, ' ') + "  Courier New" + std::string(19, ' ') + "10" +
                      "8892" + std::string(8, ' ') + "204" + std::string(9, ' '));
  EXPECT_EQ(NumberAt(font, kFontStyle), 0x2000 + 700);
}

TEST(ValueLayout, ThePositionAndSizeKeepsEveryByte) {
  PositionAndSize group;
  // The amounts cover a negative shift, an all-zero coordinate, a percentage above 100 and the
  // smallest SHORT, so both the sign and the high byte are checked.
  group[0] = {1, -5, kShift};
  group[1] = {0, 0, kAbsolute};
  group[2] = {1, 150, kPercentage};
  group[3] = {1, -32768, kAbsolute};
  platform::FixedString<512> value;
  WritePositionAndSize(value, group);
  // Written into an empty value, the group leaves exactly 16 bytes, zeros included.
  ASSERT_EQ(value.size(), kPositionAndSizeBytes);
  const PositionAndSize back = ReadPositionAndSize(value.view());
  for (size_t i = 0; i < group.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i].change, group[i].change);
    EXPECT_EQ(back[i].amount, group[i].amount);
    EXPECT_EQ(back[i].processing, group[i].processing);
  }
  // A blank value changes nothing.
  for (const Coordinate& c : ReadPositionAndSize("")) EXPECT_EQ(c.change, 0);
}

}  // namespace
}  // namespace restyle::layout
