/*
 * Orders texts of a numeric result column by value and sorts result rows that way. Each text is
 * trimmed of spaces, then Read places it in a group: empty, number, NaN or other text. Groups
 * order first, then values within the group. Plain decimals are stripped of leading and trailing
 * zeros and compared digit by digit, so long values compare exactly. Other number forms fall back
 * to doubles from std::from_chars. SortByValue hands CompareAsNumbers to the queue's Sort.
 */
#include "app/result_order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace app {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces are trimmed. An all-blank text becomes empty and sorts with the empty texts; "  12
// " gives first 2, last 3, so "12".
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number written as [sign] digits [. digits] (at least one digit), without its leading and
// trailing zeros, so that two of them compare digit by digit.
struct PlainDecimal {
  bool negative = false;
  std::string_view whole;     // no leading zeros; empty for 0
  std::string_view fraction;  // no trailing zeros
  bool zero() const { return whole.empty() && fraction.empty(); }
};

// Exponent or word forms fail the digit check and are left to ParseDouble. "." and a lone sign
// give nothing; "7." is 7, and "007.50" keeps whole "7" and fraction "5".
std::optional<PlainDecimal> ParsePlainDecimal(std::string_view text) {
  PlainDecimal d;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    d.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!std::all_of(whole.begin(), whole.end(), IsDigit) ||
      !std::all_of(fraction.begin(), fraction.end(), IsDigit)) {
    return std::nullopt;
  }
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  d.whole = whole;
  d.fraction = fraction;
  if (d.zero()) d.negative = false;  // -0 is 0
  return d;
}

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

int CompareMagnitude(const PlainDecimal& a, const PlainDecimal& b) {
  // With no leading zeros, a whole part with more digits is always larger; equal lengths compare
  // character by character.
  if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
  if (const int c = a.whole.compare(b.whole); c != 0) return Sign(c);
  return Sign(a.fraction.compare(b.fraction));  // no trailing zeros: the longer is larger
}

int ComparePlain(const PlainDecimal& a, const PlainDecimal& b) {
  // Differing signs settle it; zero is never negative, so -0 against 0 reaches the magnitude
  // check.
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int magnitude = CompareMagnitude(a, b);
  return a.negative ? -magnitude : magnitude;
}

// The value of any number text the C++ library reads whole: exponents, "Infinity", "NaN".
std::optional<double> ParseDouble(std::string_view text) {
  // from_chars rejects a leading '+'. The whole text must be consumed, so "12abc" is not a number.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// How a text of a numeric column sorts: its group first, then within it.
enum class Group { kEmpty, kNumber, kNotANumber, kText };

struct SortValue {
  Group group = Group::kEmpty;
  std::optional<PlainDecimal> plain;
  double value = 0;
};

SortValue Read(std::string_view text) {
  SortValue v;
  if (text.empty()) return v;
  v.plain = ParsePlainDecimal(text);
  const std::optional<double> value = ParseDouble(text);
  // A plain decimal is compared by its digits against other plain decimals; its double serves only
  // against exponent forms.
  if (v.plain.has_value()) {
    v.group = Group::kNumber;
    v.value = value.value_or(0);
  } else if (!value.has_value()) {
    v.group = Group::kText;
  } else {
    // "NaN" reads as a double but gets its own group; infinities stay numbers.
    v.group = std::isnan(*value) ? Group::kNotANumber : Group::kNumber;
    v.value = *value;
  }
  return v;
}

}  // namespace

int CompareAsNumbers(std::string_view a, std::string_view b) {
  const std::string_view text_a = Trimmed(a);
  const std::string_view text_b = Trimmed(b);
  const SortValue va = Read(text_a);
  const SortValue vb = Read(text_b);
  // Group order follows the enum: empty, number, NaN, text.
  if (va.group != vb.group) return va.group < vb.group ? -1 : 1;
  switch (va.group) {
    case Group::kEmpty:
    case Group::kNotANumber:
      return 0;
    case Group::kText:
      return Sign(text_a.compare(text_b));
    case Group::kNumber:
      if (va.plain.has_value() && vb.plain.has_value()) return ComparePlain(*va.plain, *vb.plain);
      // Reached when either side has an exponent or infinity, e.g. "1e+300" against "99999", which
      // compare as doubles.
      return va.value < vb.value ? -1 : (vb.value < va.value ? 1 : 0);
  }
  return 0;
}

void SortByValue(platform::Queue<ResultQueueRecord>& results, size_t field) {
  results.Sort(field, CompareAsNumbers);
}

}  // namespace app
