/*
 * Builds one condition row's fragment of expression text from the row and the tested value, and
 * reads that tested value from the window; every outside text goes through QuotedLiteral.
 */
#include "restyle/condition_text.h"

#include "platform/core/text.h"
#include "platform/eval/evaluate.h"
#include "platform/ui/control.h"
#include "platform/ui/window.h"

namespace restyle {

std::string QuotedLiteral(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    out += c;
    // Each quote is copied and then doubled, so it's becomes 'it''s'.
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string ConditionRowText(const ConditionQueueRecord& row, std::string_view tested) {
  const std::string op = platform::Clip(row.OPERATOR.view());
  // A connector row adds only its operator, padded with spaces; its VALUE is ignored.
  if (row.PROPERTYEQUATE == 0) return " " + op + " ";
  const std::string value = platform::Clip(row.VALUE.view());
  // Both sides are upper-cased, so comparisons and CONTAINS ignore case.
  const std::string upper_tested = platform::Upper(tested);
  if (platform::Upper(op) == "CONTAINS") {
    // Unlike a comparison, an evaluated needle is quoted again, so its result is matched as plain
    // text.
    const std::string needle =
        row.MANUALVALUE == 1
            ? platform::Clip(platform::Upper(platform::Clip(platform::Evaluate(value))))
            : platform::Clip(platform::Upper(value));
    return "INSTRING(" + QuotedLiteral(needle) + "," + QuotedLiteral(upper_tested) + ",1,1)";
  }
  const std::string compared =
      row.MANUALVALUE == 1 ? platform::Upper(value) : QuotedLiteral(platform::Upper(value));
  return QuotedLiteral(upper_tested) + op + compared;
}

std::string TestedValue(const platform::ui::Window& window, platform::ui::FieldId control,
                        int32_t property) {
  using platform::ui::Prop;
  const auto p = static_cast<Prop>(property);
  if (p == Prop::Text) {
    if (const platform::ui::Control* c = window.control(control); c != nullptr && c->TakesText()) {
      return window.Get(control, Prop::ScreenText);
    }
  }
  return window.Get(control, p);
}

}  // namespace restyle
