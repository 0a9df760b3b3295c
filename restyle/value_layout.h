// The layouts of a property value's VALUE (ControlPropertyGroup, stored_shapes.h) for the
// properties that pack several parts into it: the colour, the mark of the selected control,
// the font, the resize strategy, the image on a control, the custom menu look, the fade and
// the control's position and size. Positions count from 1, as the editors write them and the
// restyle engine reads them; they are a stored format.
//
// Numbers are decimal text, left-aligned and blank-padded to their span; a span is read as
// TextToNumber reads it. The position and size are binary (four coordinates of 4 bytes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/fixed_string.h"

namespace restyle::layout {

// Positions `from` to `to` of VALUE, counted from 1.
struct Span {
  size_t from;
  size_t to;
  constexpr size_t width() const { return to - from + 1; }
};

// A colour (00BBGGRRh, -1 none, 80000000h + n a system colour); also the first part of the
// mark and of the font.
inline constexpr Span kColor{1, 19};

// The mark of the selected control: the colour, the code of the mark's character (0 for the
// default one) and the marking ("0" none, "1" a symbol left, "2" a box, "3" a symbol right).
inline constexpr Span kMarkSymbol{20, 29};
inline constexpr Span kMarking{30, 30};

// The font: the colour, then the typeface, size, style (weight + 1000h italic, 2000h
// underline, 4000h strike-out) and character set; 77 characters in all.
inline constexpr Span kFontFace{20, 51};
inline constexpr Span kFontSize{52, 53};
inline constexpr Span kFontStyle{54, 65};
inline constexpr Span kFontCharSet{66, 77};

// The resize strategy ("0" scale completely, "1" the width only, "2" the height only, "3" do
// not scale), "1" to keep the font size, and "1" to keep the columns of lists ("0" or blank
// scales them).
inline constexpr Span kResizeStrategy{1, 1};
inline constexpr Span kKeepFontSize{2, 2};
inline constexpr Span kKeepColumns{3, 3};

// An image on a control: the picture, its mode ("1" stretched, "2" centered, "3" tiled) and
// the style of the control under it ("1" unchanged, "2" transparent, "3" flat).
inline constexpr Span kImageFile{1, 510};
inline constexpr Span kImageMode{511, 511};
inline constexpr Span kImageLook{512, 512};

// The custom menu look ("0" none, "1" the XP look, "2" the tree menu) and its settings; a
// blank part takes the engine's default.
inline constexpr Span kMenuLook{1, 1};
inline constexpr Span kMenuFontSize{2, 4};
inline constexpr Span kMenuItemColor{5, 15};
inline constexpr Span kMenuItemBackground{16, 25};
inline constexpr Span kMenuSelectedColor{26, 35};
inline constexpr Span kMenuSelectedBackground{36, 45};
inline constexpr Span kMenuHideLastStarted{46, 46};
// "Hide last started menu items" is on while its part is blank.
inline constexpr std::string_view kMenuHideLastStartedWhenBlank = "1";
inline constexpr Span kMenuFont{47, 86};
inline constexpr Span kMenuIcon{87, 187};

// Fading windows in and out ("1"/"0"), its speed (higher is faster) and its effect ("0"
// transparency, "1" a growing or shrinking outline).
inline constexpr Span kFade{1, 1};
inline constexpr Span kFadeSpeed{2, 4};
inline constexpr Span kFadeEffect{5, 5};

// The characters of `span` in `value`; what lies past the end of `value` is missing, so the
// answer is shorter, or empty.
std::string_view Chars(std::string_view value, Span span);
// The number in `span` (0 when blank or missing).
int64_t NumberAt(std::string_view value, Span span);
// `value` with `span` := `text`, cut on a character boundary and blank-padded to the span's
// width; the rest of `value` kept, blank where it was shorter.
void SetChars(platform::FixedString<512>& value, Span span, std::string_view text);
// The same with the decimal text of `number`.
void SetNumber(platform::FixedString<512>& value, Span span, int64_t number);

// The whole font value: the five parts, each blank-padded to its span (77 characters).
std::string FontValue(int32_t color, std::string_view face, int32_t size, int32_t style,
                      int32_t charset);

// The control's position and size, over bytes 1 to 16 of VALUE: per coordinate (x, y,
// width, height) a byte that switches it on (1), a little-endian SHORT and a byte saying how
// the SHORT is taken.
enum Processing : uint8_t {
  kAbsolute = 0,    // the position or size itself
  kShift = 1,       // added to the control's own
  kPercentage = 2,  // a percentage of the control's own
};
struct Coordinate {
  uint8_t change = 0;
  int16_t amount = 0;
  uint8_t processing = kAbsolute;
};
using PositionAndSize = std::array<Coordinate, 4>;
inline constexpr size_t kPositionAndSizeBytes = 16;
// Bytes past the end of `value` read as 0, so a blank value changes nothing.
PositionAndSize ReadPositionAndSize(std::string_view value);
// Writes bytes 1 to 16 of `value`; the rest of `value` is kept.
void WritePositionAndSize(platform::FixedString<512>& value, const PositionAndSize& group);

}  // namespace restyle::layout
