#include "app/result_order.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CompareAsNumbers, NumbersSortByValueAndEmptyValuesFirst) {
  struct Case {
    std::string_view a;
    std::string_view b;
    int order;
  };
  constexpr Case kCases[] = {
      // What the texts order wrongly.
      {"1044", "10438", -1},
      {"9", "10", -1},
      {"-10", "-9", -1},
      {"-1", "1", -1},
      {"18.40", "18.4", 0},
      {"2.5", "10.25", -1},
      {"0.05", "0", 1},
      {"-0", "0", 0},
      {"007", "7", 0},
      {".5", "0.4", 1},
      {"+3", "3", 0},
      // Beyond a double's 53 bits the plain decimals still tell every digit.
      {"9007199254740993", "9007199254740992", 1},
      {"123456789012345678901234567890.000000000000000001", "123456789012345678901234567890", 1},
      // Floats as servers write them.
      {"1e+300", "99999", 1},
      {"1.5e-05", "0.0001", -1},
      {"-Infinity", "-1e300", -1},
      {"Infinity", "1e300", 1},
      {"NaN", "Infinity", 1},
      {"NaN", "NaN", 0},
      // NULL reads as empty and sorts first; blanks around a value do not count.
      {"", "-5", -1},
      {"", "", 0},
      {"  12  ", "12", 0},
      // A text that is no number sorts after every number, by its text.
      {"n/a", "NaN", 1},
      {"abc", "abd", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + std::string(c.b));
    EXPECT_EQ(CompareAsNumbers(c.a, c.b), c.order);
    EXPECT_EQ(CompareAsNumbers(c.b, c.a), -c.order);
  }
}

TEST(SortByValue, SortsTheRowsStablyByTheFieldAndKeepsTheBuffer) {
  platform::Queue<ResultQueueRecord> results;
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"10440", "a"}, {"1044", "b"}, {"", "c"}, {"10438", "d"}, {"1044", "e"}, {"-3", "f"}};
  for (const auto& [number, label] : rows) {
    results.buffer.FIELD1 = label;
    results.buffer.FIELD2 = number;
    results.Add();
  }
  results.buffer.FIELD1 = "kept";
  SortByValue(results, 2);
  std::vector<std::string> order;
  for (size_t i = 1; i <= results.Records(); ++i)
    order.emplace_back(results.entry(i).FIELD1.view());
  EXPECT_EQ(order, (std::vector<std::string>{"c", "f", "b", "e", "d", "a"}));
  EXPECT_EQ(results.buffer.FIELD1, "kept");
}

}  // namespace
}  // namespace app
