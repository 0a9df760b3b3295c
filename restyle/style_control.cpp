// Styling one control: the sets of its type in "~Global settings", of its type in the
// procedure and of the control itself, in that order, each set applied when its conditions
// hold.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/eval/evaluate.h"
#include "platform/ui/window.h"
#include "restyle/condition_text.h"
#include "restyle/restyle_class.h"

namespace restyle {
namespace {

using platform::ui::FieldId;
using platform::ui::Prop;

constexpr std::string_view kControlGroup = "Control ";
constexpr std::string_view kControlTypeGroup = "ControlType ";

}  // namespace

// Returns 0, refusing styling, only when the kNoPropertyStyling property is read with result 1 and
// its value is not blank after clipping. A failed read or a blank value allows styling. The read
// overwrites pass_value_.
uint8_t ZOVRestyleClass::IsStylingAllowed(FieldId control) {
  if (GetPropertyValue(control, kNoPropertyStyling, 0, /*read_type=*/1, pass_value_) == 1 &&
      !platform::Clip(pass_value_.VALUE.view()).empty()) {
    return 0;
  }
  return 1;
}

void ZOVRestyleClass::StyleControl(FieldId control, int32_t type, ResizeRecord* geometry) {
  // The sets are applied in a fixed order: global type sets, then procedure type sets, then the
  // control's own sets. A later set therefore overrides what an earlier one wrote. For example,
  // type 12 gives the group "ControlType 12".
  if (!IsBound() || IsStylingAllowed(control) == 0) return;
  const std::string type_group = std::string(kControlTypeGroup) + std::to_string(type);
  EvaluateSets(PassSets(/*global=*/1, type_group), control, type, geometry);
  EvaluateSets(PassSets(/*global=*/0, type_group), control, type, geometry);
  // FindSnapshot positions CONTROLPROPERTIESQUEUE's buffer on the control, and the control's own
  // group name is read from that buffer. A control with no snapshot gets only its type sets.
  if (FindSnapshot(control)) {
    const std::string own =
        std::string(kControlGroup) + CONTROLPROPERTIESQUEUE->buffer.CONTROLEQUATESTRING.str();
    EvaluateSets(PassSets(/*global=*/0, own), control, type, geometry);
  }
}

void ZOVRestyleClass::EvaluateSets(const std::vector<std::pair<std::string, int32_t>>& sets,
                                   FieldId control, int32_t type, ResizeRecord* geometry) {
  for (const auto& [name, id] : sets) {
    // An entry with id 0 names no set and is skipped.
    if (id == 0) continue;
    // The set named kUnconditionalSet is applied without reading its conditions. Every other set
    // needs ConditionsHold.
    if (name == kUnconditionalSet || ConditionsHold(control, id)) {
      ApplySet(id, control, type, geometry);
    }
  }
}

bool ZOVRestyleClass::ConditionsHold(FieldId control, int32_t set_id) {
  // A conditional set with no condition rows never applies.
  const std::vector<ConditionQueueRecord>& rows = PassConditions(set_id);
  if (rows.empty()) return false;
  const platform::ui::Window& window = *PROCEDUREWINDOW;
  std::string text;
  // Each row adds its own piece to one expression text, which is evaluated once at the end. The
  // row is given the control's name for kNameOfTheControl, the window's value for a positive
  // equate, and an empty value otherwise.
  for (const ConditionQueueRecord& row : rows) {
    std::string tested;
    if (row.PROPERTYEQUATE == kNameOfTheControl) {
      if (FindSnapshot(control)) tested = CONTROLPROPERTIESQUEUE->buffer.CONTROLEQUATESTRING.str();
    } else if (row.PROPERTYEQUATE > 0) {
      tested = TestedValue(window, control, row.PROPERTYEQUATE);
    }
    text += ConditionRowText(row, tested);
  }
  // A text that is no valid expression gives the empty text, which counts as 0.
  return platform::TextToNumber(platform::Evaluate(text)) != 0;
}

const std::vector<TypePropertyRow>& ZOVRestyleClass::TypeProperties(int32_t type) {
  // Each type is fetched from STYLEMANAGER at most once while type_properties_ holds it. Without a
  // manager an empty list is cached. Restyle clears this cache at the start and end of each pass.
  const auto known = type_properties_.find(type);
  if (known != type_properties_.end()) return known->second;
  std::vector<TypePropertyRow> rows;
  if (STYLEMANAGER != nullptr) rows = STYLEMANAGER->TypeProperties(type);
  return type_properties_.emplace(type, std::move(rows)).first->second;
}

}  // namespace restyle
