/*
 * Checks the number conversions and ClampedTo against tables of cases. Each table runs in a loop
 * under SCOPED_TRACE, so a failure names its case.
 */
#include "platform/core/number.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ParseNumber, ReadsOnlyWholeNumbers) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
  };
  // Exponents, hex, a lone sign or point, and trailing junk are all rejected. Either side of the
  // point alone is enough, so ".5" and "5." both read.
  const Case kCases[] = {
      {"12", 12},  {" 12 ", 12}, {"-3.5", -3.5}, {"+7", 7},     {".5", 0.5},
      {"5.", 5},   {"", {}},     {"  ", {}},     {"abc", {}},   {"12abc", {}},
      {"1e5", {}}, {"-", {}},    {".", {}},      {"1.2.3", {}}, {"0x10", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumber(c.text), c.value);
  }
  // TextToNumber turns ParseNumber's nullopt into 0.
  EXPECT_EQ(TextToNumber("abc"), 0);
}

TEST(ClampedTo, KeepsAStoredNumberWithinTheTypeItIsNarrowedTo) {
  const double kHuge = 1e308;
  const double kNoNumber = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double value;
    int64_t as_byte;
    int64_t as_short;
    int64_t as_long;
    int64_t as_int64;
  };
  // Columns hold the expected result for uint8_t, int16_t, int32_t and int64_t. For "2 to the
  // 63rd", int64_t's max as double rounds up to 2^63, so the >= comparison catches it and yields
  // the max instead of an undefined conversion. For -2.75 the byte is 0: -2.75 <= 0 returns the
  // minimum before truncation.
  const Case kCases[] = {
      {"a size", 12, 12, 12, 12, 12},
      {"a fraction drops toward zero", -2.75, 0, -2, -2, -2},
      {"one past a byte", 256, 255, 256, 256, 256},
      {"a large size", 100000, 255, 32767, 100000, 100000},
      {"below zero", -5, 0, -5, -5, -5},
      {"one past LONG", 2147483648.0, 255, 32767, 2147483647, 2147483648},
      {"one below LONG", -2147483649.0, 0, -32768, -2147483648, -2147483649},
      {"2 to the 63rd", 9223372036854775808.0, 255, 32767, 2147483647,
       std::numeric_limits<int64_t>::max()},
      {"the largest number text can hold", kHuge, 255, 32767, 2147483647,
       std::numeric_limits<int64_t>::max()},
      {"its negative", -kHuge, 0, -32768, -2147483648, std::numeric_limits<int64_t>::min()},
      {"no number", kNoNumber, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClampedTo<uint8_t>(c.value), c.as_byte);
    EXPECT_EQ(ClampedTo<int16_t>(c.value), c.as_short);
    EXPECT_EQ(ClampedTo<int32_t>(c.value), c.as_long);
    EXPECT_EQ(ClampedTo<int64_t>(c.value), c.as_int64);
  }
  // Whole numbers of a wider type.
  EXPECT_EQ(ClampedTo<uint8_t>(int64_t{-1}), 0);
  EXPECT_EQ(ClampedTo<int16_t>(int64_t{40000}), 32767);
  EXPECT_EQ(ClampedTo<int32_t>(std::numeric_limits<uint64_t>::max()), 2147483647);
  EXPECT_EQ(ClampedTo<uint16_t>(int32_t{513}), 513);
}

TEST(NumberToText, WritesAsTheRuntimeDoes) {
  struct Case {
    double value;
    std::string_view text;
  };
  // Worked case: 0.1 + 0.2 is slightly above 0.3, and rounding to 15 significant digits gives
  // "0.3". Likewise 9999999999999999.0 rounds up to 1 followed by sixteen zeros.
  const Case kCases[] = {
      {0, "0"},
      {-0.0, "0"},
      {42, "42"},
      {-42, "-42"},
      {0.5, "0.5"},
      {1.25, "1.25"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012.5, "123456789012.5"},
      {1e14, "100000000000000"},
      {0.1 + 0.2, "0.3"},
      {-2.5, "-2.5"},
      // Past 15 digits only the first 15 are significant; the rest of the number is zeros.
      {1e15, "1000000000000000"},
      {1e25, "10000000000000000000000000"},
      {9223372036854775808.0, "9223372036854780000"},
      {-1234567890123456789.0, "-1234567890123460000"},
      {9999999999999999.0, "10000000000000000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberToText(c.value), c.text);
  }
}

}  // namespace
}  // namespace platform
