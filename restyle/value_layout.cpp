/*
 * Reads and writes the fixed-position parts of a property VALUE declared in value_layout.h. Text
 * parts go through Chars and SetChars over 1-based spans, and numbers are decimal text placed in
 * those spans. The 16-byte position and size is packed and unpacked byte by byte, so it does not
 * depend on how the compiler lays out Coordinate.
 */
#include "restyle/value_layout.h"

#include <cstring>

#include "platform/core/number.h"
#include "platform/core/text.h"

namespace restyle::layout {

std::string_view Chars(std::string_view value, Span span) {
  // A span starting past the end gives an empty result. A span that runs past the end gives the
  // shorter tail, so "abc" over 2 to 5 gives "bc".
  if (value.size() < span.from) return {};
  return value.substr(span.from - 1, span.width());
}

int64_t NumberAt(std::string_view value, Span span) {
  // Nineteen digits can hold more than an int64_t.
  return platform::ClampedTo<int64_t>(platform::TextToNumber(platform::Clip(Chars(value, span))));
}

void SetChars(platform::FixedString<512>& value, Span span, std::string_view text) {
  std::string whole = value.Padded();
  // The text is cut to the span's width without splitting a UTF-8 character, then blank-padded.
  // Example: "12345" in a three-wide span becomes "123".
  std::string part(platform::CutUtf8(text, span.width()));
  part.resize(span.width(), ' ');
  whole.replace(span.from - 1, span.width(), part);
  value = whole;
}

void SetNumber(platform::FixedString<512>& value, Span span, int64_t number) {
  SetChars(value, span, std::to_string(number));
}

std::string FontValue(int32_t color, std::string_view face, int32_t size, int32_t style,
                      int32_t charset) {
  platform::FixedString<512> value;
  SetNumber(value, kColor, color);
  SetChars(value, kFontFace, platform::Clip(face));
  SetNumber(value, kFontSize, size);
  SetNumber(value, kFontStyle, style);
  SetNumber(value, kFontCharSet, charset);
  // The result is cut at the end of the character-set span, which is character 77.
  return value.Padded().substr(0, kFontCharSet.to);
}

PositionAndSize ReadPositionAndSize(std::string_view value) {
  const auto byte = [&value](size_t at) {
    // Bytes past the end of `value` read as 0, so a short or blank value decodes as all
    // coordinates off.
    return at < value.size() ? static_cast<uint8_t>(value[at]) : uint8_t{0};
  };
  PositionAndSize group;
  for (size_t i = 0; i < group.size(); ++i) {
    const size_t at = i * 4;
    // The amount is stored little-endian. Copying the raw bits with memcpy keeps the sign, so
    // 0xFFFB reads back as -5.
    const auto raw = static_cast<uint16_t>(byte(at + 1) | (byte(at + 2) << 8));
    group[i].change = byte(at);
    std::memcpy(&group[i].amount, &raw, sizeof group[i].amount);
    group[i].processing = byte(at + 3);
  }
  return group;
}

void WritePositionAndSize(platform::FixedString<512>& value, const PositionAndSize& group) {
  std::string bytes = value.str();
  // A value shorter than the group (a new one) is zeros there, not blanks: a blank byte would
  // switch a coordinate on.
  if (bytes.size() < kPositionAndSizeBytes) bytes.resize(kPositionAndSizeBytes, '\0');
  for (size_t i = 0; i < group.size(); ++i) {
    const size_t at = i * 4;
    uint16_t raw = 0;
    std::memcpy(&raw, &group[i].amount, sizeof raw);
    bytes[at] = static_cast<char>(group[i].change);
    // The low byte is written first, matching ReadPositionAndSize.
    bytes[at + 1] = static_cast<char>(raw & 0xFF);
    bytes[at + 2] = static_cast<char>(raw >> 8);
    bytes[at + 3] = static_cast<char>(group[i].processing);
  }
  value = bytes;
}

}  // namespace restyle::layout
