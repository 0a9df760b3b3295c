// The conditions tab of the restyle editor: the conditions of the chosen set, listed from the
// style manager's CONDITIONQUEUE; a new or changed condition edited on the sheet's second tab
// and joined to the one before it with AND or OR; deleting one with its connector; and a test
// of the set's conditions against the configured window as it is now.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/fixed_string.h"
#include "platform/core/queue.h"
#include "platform/ui/forward.h"
#include "stylemanager/restyle_editor_queues.h"

namespace restyle {
class ZOVRestyleClass;
}

namespace platform::ui {
class Window;
}

namespace stylemanager {

class ZOVStylemanagerClass;

class ConditionEditor {
 public:
  // Binds the conditions tab's controls of `window` (the restyle editor's window). `restyle`
  // is the object of the configured window, `properties` the properties of the chosen level
  // (its PROPERTY names the property combo offers). All are borrowed and must outlive the
  // editor. Requires the runtime lock.
  ConditionEditor(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle,
                  platform::ui::Window& window, platform::Queue<PropertyListRecord>& properties);
  ConditionEditor(const ConditionEditor&) = delete;
  ConditionEditor& operator=(const ConditionEditor&) = delete;

  // The chosen set, whose conditions the manager's CONDITIONQUEUE now lists, and the chosen
  // level: its control type and, for a control's level, the control (else 0).
  void Chosen(int32_t set_id, int32_t control_type, platform::ui::FieldId control);

  enum class Outcome {
    kNotMine,  // not one of the tab's events
    kHandled,  // handled; nothing stored changed
    kStored,   // a condition or connector was written or deleted: the list was read again
  };
  // Handles the event ACCEPT delivered last when it is one of the tab's. Requires the
  // runtime lock, on the window's thread.
  Outcome TakeEvent();

 private:
  void New();
  void Change();
  Outcome Save();
  void Cancel();
  Outcome Delete();
  void Test();
  // Shows the editing tab with the fields of CONDITIONQUEUE's buffer and `control`.
  void Edit(std::string_view control);
  // Reads the list again, shows it and chooses the row of condition `condition_id` (the
  // last row when it is gone).
  void Reload(int32_t condition_id);
  // The answer to the AND/OR question: "AND", "OR", or empty for Cancel.
  std::string AskJoin();
  // The configured window's value of `property` of the control named `control` ("Current
  // Control": the first of the chosen type), as a condition tests it.
  std::string TestedValue(std::string_view control, int32_t property);

  ZOVStylemanagerClass& manager_;
  restyle::ZOVRestyleClass& restyle_;
  platform::ui::Window& window_;
  platform::Queue<PropertyListRecord>& properties_;

  int32_t set_id_ = 0;
  int32_t control_type_ = 0;
  platform::ui::FieldId control_ = 0;
  uint8_t mode_ = 0;  // 1 a new condition, 2 a change
  // The editing fields.
  platform::FixedString<64> control_text_;
  platform::FixedString<64> property_text_;
  platform::FixedString<10> operator_text_;
  platform::FixedString<255> value_text_;
  // The row of R's snapshot the last test found, read when a control is not found.
  platform::ui::FieldId tested_last_ = 0;
};

}  // namespace stylemanager
