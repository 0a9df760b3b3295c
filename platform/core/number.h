// Numbers as the runtime reads them from text and writes them as text.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

// The number `text` holds: an optional sign, digits with an optional fraction, blanks around
// it ignored. nullopt when the text is not a number (the empty text included).
std::optional<double> ParseNumber(std::string_view text);

// The runtime's conversion of a text used as a number: its value, or 0 when it is none.
double TextToNumber(std::string_view text);

// A number as the runtime writes it: integers without a fraction, other values with up to
// 15 significant digits and no trailing zeros, never an exponent for ordinary magnitudes.
std::string NumberToText(double value);

// `value` as the integer type T, for a number read from stored data that can hold anything:
// its whole part (a fraction dropped toward zero), the nearest end of T's range when it lies
// beyond it, and 0 when it is no number. A plain conversion of such a value is undefined.
template <class T, class V>
constexpr T ClampedTo(V value) {
  static_assert(std::is_integral_v<T> && std::is_arithmetic_v<V>);
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_floating_point_v<V>) {
    if (std::isnan(value)) return 0;
    // T's ends as V may round away from zero, so the comparisons include them.
    if (value <= static_cast<V>(Limits::min())) return Limits::min();
    if (value >= static_cast<V>(Limits::max())) return Limits::max();
    return static_cast<T>(value);
  } else {
    if (std::cmp_less(value, Limits::min())) return Limits::min();
    if (std::cmp_greater(value, Limits::max())) return Limits::max();
    return static_cast<T>(value);
  }
}

}  // namespace platform
