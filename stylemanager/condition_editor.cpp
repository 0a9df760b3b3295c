/*
 * Edits the conditions of one style set, held in the manager's condition queue and shown on a list
 * tab and an edit tab of the restyle editor window. Chosen fixes the set, control type and
 * control, and must come before the buttons are used; TakeEvent then routes list selections and
 * accepted buttons to New, Change, Save, Cancel, Delete and Test. New and Change fill the edit tab
 * through Edit, Save and Delete write through the manager, and Reload shows the stored list again.
 * Conditions are joined by connector rows holding AND or OR; mode_ is 1 while a new condition is
 * edited and 2 while a stored one is changed.
 */
#include "stylemanager/condition_editor.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/error_state.h"
#include "platform/core/message.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/eval/evaluate.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statements.h"
#include "platform/ui/window.h"
#include "restyle/condition_text.h"
#include "restyle/restyle_class.h"
#include "stylemanager/restyle_editor_window.h"
#include "stylemanager/stylemanager_class.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using restyle::ConditionQueueRecord;
using restyle_editor::kWindow;
using ui::FieldId;
using ui::Prop;

constexpr FieldId kList = kWindow.Equate("?CONDITIONLIST");
constexpr FieldId kSheet = kWindow.Equate("?CONDITIONSHEET");
constexpr FieldId kListTab = kWindow.Equate("?CONDITIONLISTTAB");
constexpr FieldId kEditTab = kWindow.Equate("?CONDITIONEDITTAB");
constexpr FieldId kNew = kWindow.Equate("?INSERTCONDITIONBUTTON");
constexpr FieldId kChange = kWindow.Equate("?CHANGECONDITIONBUTTON");
constexpr FieldId kDelete = kWindow.Equate("?DELETECONDITIONBUTTON");
constexpr FieldId kSave = kWindow.Equate("?SAVECONDITIONBUTTON");
constexpr FieldId kCancel = kWindow.Equate("?CANCELCONDITIONBUTTON");
constexpr FieldId kTest = kWindow.Equate("?TESTCONDITIONBUTTON");
constexpr FieldId kControlCombo = kWindow.Equate("?CONDITIONCONTROL");
constexpr FieldId kCurrentControl = kWindow.Equate("?CURRENTCONTROLSTRING");
constexpr FieldId kPropertyCombo = kWindow.Equate("?CONDITIONPROPERTY");
constexpr FieldId kOperatorCombo = kWindow.Equate("?CONDITIONOPERATOR");
constexpr FieldId kValue = kWindow.Equate("?CONDITIONVALUE");
constexpr FieldId kManualValue = kWindow.Equate("?SELF:CONDITIONQUEUE:MANUALVALUE");
// Pins these buttons' field numbers, so the build fails if the window's structure gives them
// others.
static_assert(kDelete == 36 && kSave == 49 && kCancel == 50 && kTest == 52);

// What a condition of the global level names as its control: the control being styled.
constexpr std::string_view kCurrentControlName = "Current Control";
constexpr std::string_view kNoControl = "No control selected!";
constexpr std::string_view kNoProperty = "No property selected!";
constexpr std::string_view kNoOperator = "No operator selected!";
// "do want" is the window's text.
constexpr std::string_view kJoinQuestion =
    "How do want to combine this new condition with the previous?|With an AND condition or an "
    "OR condition?";
constexpr std::string_view kJoinCaption = "Combine with AND/OR Condition";
constexpr std::string_view kJoinButtons = "&AND|&OR|&Cancel";
constexpr std::string_view kJoinRow = "Join with an AND or OR condition?";
constexpr std::string_view kTestText = "Condition:";
constexpr std::string_view kTestResult = "|Condition is ";
constexpr std::string_view kTestError = "|Error:";
constexpr std::string_view kTestNoError = "No error occurred";
constexpr std::string_view kAnd = "AND";
constexpr std::string_view kOr = "OR";

// A connector holds the AND or OR that joins two conditions in OPERATOR and names no property, so
// a property equate of zero marks it.
bool IsConnector(const ConditionQueueRecord& row) { return row.PROPERTYEQUATE == 0; }

}  // namespace

ConditionEditor::ConditionEditor(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle,
                                 ui::Window& window,
                                 platform::Queue<PropertyListRecord>& properties)
    : manager_(manager), restyle_(restyle), window_(window), properties_(properties) {
  // The list and combos take their rows from these queues; the edit fields are bound to the
  // editor's own text members, which Edit fills and Save reads back.
  window_.From(kList, *manager_.CONDITIONQUEUE);
  // Without a control snapshot the control combo gets no rows.
  if (restyle_.CONTROLPROPERTIESQUEUE)
    window_.From(kControlCombo, *restyle_.CONTROLPROPERTIESQUEUE);
  window_.From(kPropertyCombo, properties_);
  window_.Use(kControlCombo, control_text_);
  window_.Use(kPropertyCombo, property_text_);
  window_.Use(kOperatorCombo, operator_text_);
  window_.Use(kValue, value_text_);
  window_.Use(kManualValue, manager_.CONDITIONQUEUE->buffer.MANUALVALUE);
}

void ConditionEditor::Chosen(int32_t set_id, int32_t control_type, FieldId control) {
  set_id_ = set_id;
  control_type_ = control_type;
  control_ = control;
  // Mode 0: no condition is being edited.
  mode_ = 0;
  window_.Select(kListTab);
}

ConditionEditor::Outcome ConditionEditor::TakeEvent() {
  const FieldId field = ui::Field();
  if (ui::Event() == ui::kEventNewSelection && field == kList) {
    const int32_t row =
        static_cast<int32_t>(platform::TextToNumber(window_.Get(kList, Prop::Selected)));
    // Only a row inside the list is loaded into the buffer; a selection of 0 or past the end
    // leaves the buffer as it was.
    if (row >= 1 && static_cast<size_t>(row) <= manager_.CONDITIONQUEUE->Records()) {
      manager_.CONDITIONQUEUE->Get(static_cast<size_t>(row));
    }
    return Outcome::kHandled;
  }
  // The buttons act only on an accepted event; anything else goes back to the caller as not
  // handled.
  if (ui::Event() != ui::kEventAccepted) return Outcome::kNotMine;
  switch (field) {
    case kNew:
      New();
      return Outcome::kHandled;
    case kChange:
      Change();
      return Outcome::kHandled;
    case kSave:
      return Save();
    case kCancel:
      Cancel();
      return Outcome::kHandled;
    case kDelete:
      return Delete();
    case kTest:
      Test();
      return Outcome::kHandled;
    default:
      return Outcome::kNotMine;
  }
}

void ConditionEditor::New() {
  mode_ = 1;
  manager_.CONDITIONQUEUE->ClearBuffer();
  // The control of the chosen level, or the first of its type.
  std::string control;
  const platform::Queue<restyle::ControlSnapshotRecord>& snapshot =
      *restyle_.CONTROLPROPERTIESQUEUE;
  // Stops at the first match: with a chosen control (control_ != 0) that control's row, on a type
  // level the first registered row (equate nonzero) of control_type_. None found leaves the
  // control empty, which Save refuses unless the level is global.
  for (size_t i = 1; i <= snapshot.Records() && control.empty(); ++i) {
    const restyle::ControlSnapshotRecord& row = snapshot.entry(i);
    if (control_ != 0 ? row.CONTROLEQUATE == control_
                      : row.CONTROLEQUATE != 0 && row.CONTROLTYPEEQUATE == control_type_) {
      control = platform::Clip(row.CONTROLEQUATESTRING.view());
    }
  }
  Edit(control);
}

void ConditionEditor::Change() {
  platform::Queue<ConditionQueueRecord>& list = *manager_.CONDITIONQUEUE;
  const auto row = static_cast<size_t>(platform::TextToNumber(window_.Get(kList, Prop::Selected)));
  if (row < 1 || row > list.Records()) return;
  list.Get(row);
  mode_ = 2;
  // A connector has no control or property to edit: changing it only swaps AND and OR, written at
  // once; a cancelled question leaves the row and mode_ as they are.
  if (!IsConnector(list.buffer)) {
    // The condition's own control, as it is stored.
    Edit(platform::Clip(list.buffer.CONTROL.view()));
    return;
  }
  const std::string join = AskJoin();
  if (join.empty()) return;
  ConditionQueueRecord connector = list.buffer;
  connector.OPERATOR = join;
  manager_.WriteCondition(set_id_, connector,
                          ZOVStylemanagerClass::ConditionWrite::kChangeConnector);
  mode_ = 0;
  Reload(connector.CONDITIONALID);
}

void ConditionEditor::Edit(std::string_view control) {
  const ConditionQueueRecord& c = manager_.CONDITIONQUEUE->buffer;
  control_text_ = control;
  property_text_ = c.PROPERTY.view();
  operator_text_ = c.OPERATOR.view();
  value_text_ = c.VALUE.view();
  window_.Select(kEditTab);
  // On the global level a condition tests the control being styled, whichever it is.
  const bool global = manager_.CHANGEGLOBALPROPERTIES == 1;
  window_.SetHidden(kControlCombo, kControlCombo, global);
  window_.SetHidden(kCurrentControl, kCurrentControl, !global);
  window_.Display();
  window_.Select(global ? kPropertyCombo : kControlCombo);
}

ConditionEditor::Outcome ConditionEditor::Save() {
  const auto refuse = [this](FieldId field, std::string_view text) {
    window_.Select(field);
    ui::Beep();
    platform::Stop(manager_.Translate(text));
    return Outcome::kHandled;
  };
  // Brings the typed values of the fields from the control combo through the value field into
  // their bound variables before they are read.
  window_.Update(kControlCombo, kValue);
  ConditionQueueRecord c = manager_.CONDITIONQUEUE->buffer;
  if (manager_.CHANGEGLOBALPROPERTIES == 1) {
    c.CONTROL = kCurrentControlName;
  } else {
    if (platform::Clip(control_text_.view()).empty()) return refuse(kControlCombo, kNoControl);
    c.CONTROL = control_text_.view();
  }
  // A property typed that the list does not offer is no property: stored, it would read as a
  // connector. The list is searched as the combo completes, whatever the case.
  const std::string typed = platform::Upper(platform::Clip(property_text_.view()));
  std::optional<PropertyListRecord> property;
  // Typed text and list rows are both clipped and upper-cased, so " font " matches "Font"; the
  // first match ends the search, and an empty entry matches nothing.
  for (size_t i = 1; i <= properties_.Records() && !property && !typed.empty(); ++i) {
    PropertyListRecord row = properties_.entry(i);
    if (platform::Upper(platform::Clip(row.PROPERTY.view())) == typed) property = std::move(row);
  }
  if (!property) return refuse(kPropertyCombo, kNoProperty);
  c.PROPERTY = property->PROPERTY.view();
  c.PROPERTYEQUATE = property->PROPERTYEQUATE;
  const std::string op = platform::Clip(window_.Get(kOperatorCombo, Prop::ScreenText));
  if (op.empty()) return refuse(kOperatorCombo, kNoOperator);
  c.OPERATOR = op;
  c.VALUE = window_.Get(kValue, Prop::ScreenText);
  // For example control ?Name, property Font and operator = give "?Name{Prop:Font} = " followed by
  // the value as Padded returns it.
  c.CONDITION = platform::Clip(c.CONTROL.view()) + "{Prop:" + platform::Clip(c.PROPERTY.view()) +
                "} " + op + " " + c.VALUE.Padded();

  using Write = ZOVStylemanagerClass::ConditionWrite;
  if (mode_ == 2) {
    manager_.WriteCondition(set_id_, c, Write::kChange);
  } else {
    platform::Queue<ConditionQueueRecord>& list = *manager_.CONDITIONQUEUE;
    // After the set's highest number, so a number freed in the middle is never met again.
    const int32_t last = manager_.LastConditionId(set_id_);
    // The first condition of an empty list takes number 1 and needs no connector.
    c.CONDITIONALID = 1;
    if (list.Records() > 0) {
      // The new row shows, the question of its connector before it, while the user answers.
      list.ClearBuffer();
      // These two rows exist only in the shown queue; every way out of this branch calls Reload,
      // which reloads the list from the manager and drops them.
      list.buffer.CONDITION = manager_.Translate(kJoinRow);
      list.Add();
      list.buffer = c;
      list.Add();
      window_.Set(kList, Prop::Selected, std::to_string(list.Records()));
      window_.Display();
      const std::string join = AskJoin();
      if (join.empty()) {
        mode_ = 0;
        // Cancelled: nothing is written, and Reload(0) selects a row numbered 0 if there is one,
        // else the last row.
        Reload(0);
        return Outcome::kHandled;
      }
      ConditionQueueRecord connector;
      connector.CONDITIONALID = last + 1;
      connector.OPERATOR = join;
      // The connector and the condition take the next two numbers: with a highest number of 7 the
      // connector gets 8 and the condition 9. If the connector can't be written, the condition is
      // not written either.
      if (!manager_.WriteCondition(set_id_, connector, Write::kAdd)) {
        mode_ = 0;
        Reload(0);
        return Outcome::kStored;
      }
      c.CONDITIONALID = last + 2;
    }
    manager_.WriteCondition(set_id_, c, Write::kAdd);
  }
  mode_ = 0;
  Reload(c.CONDITIONALID);
  return Outcome::kStored;
}

void ConditionEditor::Cancel() {
  mode_ = 0;
  window_.Select(kListTab);
}

ConditionEditor::Outcome ConditionEditor::Delete() {
  platform::Queue<ConditionQueueRecord>& list = *manager_.CONDITIONQUEUE;
  const auto row = static_cast<size_t>(platform::TextToNumber(window_.Get(kList, Prop::Selected)));
  // A selection of 0 or past the end deletes nothing.
  if (row < 1 || row > list.Records()) return Outcome::kHandled;
  const ConditionQueueRecord chosen = list.entry(row);
  // A connector is changed, never deleted by itself: the conditions it joins would lose it.
  if (IsConnector(chosen)) {
    ui::Beep();
    return Outcome::kHandled;
  }
  size_t shown = row;
  if (list.Records() > 1) {
    // The connector beside the condition goes with it: after the first, else before it.
    const size_t beside = row == 1 ? 2 : row - 1;
    const ConditionQueueRecord connector = list.entry(beside);
    if (IsConnector(connector)) {
      // The connector goes first; if that fails the condition is kept too and the list is shown
      // again on it.
      if (!manager_.DeleteCondition(set_id_, connector.CONDITIONALID)) {
        Reload(chosen.CONDITIONALID);
        return Outcome::kStored;
      }
      // The removed connector stood above the chosen row, so the row after the deleted pair moves
      // up to the connector's place.
      if (row > 1) --shown;
    }
  }
  manager_.DeleteCondition(set_id_, chosen.CONDITIONALID);
  manager_.LoadConditionList(set_id_);
  window_.Select(kListTab);
  if (list.Records() > 0) {
    // Clamped to 1..Records, so deleting the last rows selects the new last one.
    shown = std::min(std::max<size_t>(shown, 1), list.Records());
    list.Get(shown);
    window_.Set(kList, Prop::Selected, std::to_string(shown));
  }
  window_.Display();
  return Outcome::kStored;
}

void ConditionEditor::Reload(int32_t condition_id) {
  platform::Queue<ConditionQueueRecord>& list = *manager_.CONDITIONQUEUE;
  manager_.LoadConditionList(set_id_);
  window_.Select(kListTab);
  // Defaults to the last row; when several rows carry the id the last of them wins, and on an
  // empty list nothing is selected.
  size_t row = list.Records();
  for (size_t i = 1; i <= list.Records(); ++i) {
    if (list.entry(i).CONDITIONALID == condition_id) row = i;
  }
  if (row > 0) {
    list.Get(row);
    window_.Set(kList, Prop::Selected, std::to_string(row));
  }
  window_.Display();
}

std::string ConditionEditor::AskJoin() {
  // Closed without a button, the question is cancelled.
  switch (platform::MessageWithCaptions(manager_.Translate(kJoinQuestion),
                                        manager_.Translate(kJoinCaption), platform::kIconQuestion,
                                        kJoinButtons)) {
    // The buttons count from 1 in the order of kJoinButtons; Cancel (3), like any other answer,
    // gives the empty string that callers treat as cancelled.
    case 1:
      return std::string(kAnd);
    case 2:
      return std::string(kOr);
    default:
      return {};
  }
}

std::string ConditionEditor::TestedValue(std::string_view control, int32_t property) {
  const platform::Queue<restyle::ControlSnapshotRecord>& snapshot =
      *restyle_.CONTROLPROPERTIESQUEUE;
  // The global name is matched clipped and case-blind, so " current control " also stands for the
  // first registered control of control_type_.
  const bool current =
      platform::Upper(platform::Clip(control)) == platform::Upper(kCurrentControlName);
  for (size_t i = 1; i <= snapshot.Records(); ++i) {
    const restyle::ControlSnapshotRecord& row = snapshot.entry(i);
    if (current ? row.CONTROLEQUATE != 0 && row.CONTROLTYPEEQUATE == control_type_
                : platform::Upper(platform::Clip(row.CONTROLEQUATESTRING.view())) ==
                      platform::Upper(platform::Clip(control))) {
      // tested_last_ outlives the call: a later row that names no control found in the snapshot
      // reuses it.
      tested_last_ = row.CONTROLEQUATE;
      break;
    }
  }
  // A control the window did not register reads as the one found last. The name of a control
  // is no property of the window's: it reads as nothing here.
  if (property <= 0 || restyle_.PROCEDUREWINDOW == nullptr) return {};
  return restyle::TestedValue(*restyle_.PROCEDUREWINDOW, tested_last_, property);
}

void ConditionEditor::Test() {
  std::string text;
  const platform::Queue<ConditionQueueRecord>& list = *manager_.CONDITIONQUEUE;
  for (size_t i = 1; i <= list.Records(); ++i) {
    const ConditionQueueRecord& row = list.entry(i);
    // Connector rows have no control to read and get an empty value; condition rows get the value
    // their control has now.
    text += restyle::ConditionRowText(
        row,
        IsConnector(row) ? std::string() : TestedValue(row.CONTROL.view(), row.PROPERTYEQUATE));
  }
  // All rows' text is evaluated as one expression; a result whose number is nonzero reads as TRUE,
  // anything else as FALSE.
  const std::string result = platform::Evaluate(text);
  // The error state is read right after Evaluate, before the translation calls below run.
  const std::string error =
      platform::ErrorCode() != 0 ? platform::Error() : manager_.Translate(kTestNoError);
  platform::Message(manager_.Translate(kTestText) + text + manager_.Translate(kTestResult) +
                        (platform::TextToNumber(result) != 0 ? "TRUE" : "FALSE") +
                        manager_.Translate(kTestError) + error,
                    "", "", platform::kButtonOk);
}

}  // namespace stylemanager
