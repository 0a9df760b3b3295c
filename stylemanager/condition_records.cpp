// The records the restyle editor writes one by one: condition sets added, renamed and deleted
// with what they hold, and conditions and their connectors added, changed and deleted. Each
// failure is reported as the editor reports it (a STOP box, or a message for a connector
// being changed) and answered false.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error_state.h"
#include "platform/core/message.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "stylemanager/stylemanager_class.h"

namespace stylemanager {
namespace {

// Each message goes through Translate, then the platform's error text follows, and for a set also
// the file error, joined by "|".
constexpr std::string_view kSetNotRead = "Could not retrieve the condition set!|Error:";
constexpr std::string_view kSetNotAdded = "Could not add the new condition set!|Error:";
// "new" is the window's text, also when a set is renamed.
constexpr std::string_view kSetNotChanged = "Could not change the new condition set!|Error:";
// The two texts that open with a blank follow the record's clipped operator, e.g. "OR" + "
// condition can not be added! - " + error.
constexpr std::string_view kConnectorNotAdded = " condition can not be added! - ";
constexpr std::string_view kConditionNotAdded = "Condition can not be added! - ";
constexpr std::string_view kConditionNotRead = "Condition can not be retrieved! - ";
constexpr std::string_view kConditionNotChanged = "Condition can not be updated! - ";
constexpr std::string_view kConditionNotDeleted = " condition can not be deleted! - ";

}  // namespace

// Answers AddSet's set id, or 0 when the set was not added, after a STOP box.
int32_t ZOVStylemanagerClass::AddConditionSet(bool global, std::string_view group,
                                              std::string_view name) {
  const int32_t added = AddSet(MakeSetKey(global, group), name);
  if (added == 0) {
    platform::Stop(Translate(kSetNotAdded) + platform::Error() + "|" + platform::FileError());
  }
  return added;
}

// The set is read by its primary key before the name changes, so Put writes the set's own record;
// a failed read or a failed write each report in a STOP box and answer false.
bool ZOVStylemanagerClass::RenameConditionSet(int32_t set_id, std::string_view name) {
  set_file_->Clear();
  *set_id_ = set_id;
  if (!set_file_->Get(set_primary_key_)) {
    platform::Stop(Translate(kSetNotRead) + platform::Error() + "|" + platform::FileError());
    return false;
  }
  *set_name_ = name;
  if (!set_file_->Put()) {
    platform::Stop(Translate(kSetNotChanged) + platform::Error() + "|" + platform::FileError());
    return false;
  }
  return true;
}

// Reports nothing: a failed delete only ends its loop.
void ZOVStylemanagerClass::DeleteConditionSet(int32_t set_id) {
  set_file_->Clear();
  *set_id_ = set_id;
  // A set that cannot be read is left alone.
  if (!set_file_->Get(set_primary_key_)) return;
  // What the set holds first, so nothing is left under a number a later set may take.
  for (bool more = true; more;) {
    // Each pass sets the key again at the set's first record, since Delete leaves the file
    // position on the record just removed; the loop ends on no record, a record of another set, or
    // a failed delete.
    condition_file_->Clear();
    *condition_set_id_ = set_id;
    more = condition_file_->SetKey(condition_key_, /*from_buffer=*/true) &&
           condition_file_->Next() && *condition_set_id_ == set_id && condition_file_->Delete();
  }
  for (bool more = true; more;) {
    restyle_file_->Clear();
    *restyle_set_id_ = set_id;
    more = restyle_file_->SetKey(restyle_key_, /*from_buffer=*/true) && restyle_file_->Next() &&
           *restyle_set_id_ == set_id && restyle_file_->Delete();
  }
  // The set is read again by its key right before Delete, so Delete acts on the set's record; a
  // set that cannot be read then stays.
  set_file_->Clear();
  *set_id_ = set_id;
  if (set_file_->Get(set_primary_key_)) static_cast<void>(set_file_->Delete());
}

// Answers 1 for the first set of the key with an enabled property or at least one condition, else
// 0, also when the key has no set.
uint8_t ZOVStylemanagerClass::ConfiguredSetExists(bool global, std::string_view group) {
  std::vector<int32_t> sets;
  const SetKey key = MakeSetKey(global, group);
  // The whole walk over the key's sets ends before any set is tested.
  for (bool more = FirstSetOf(key); more; more = set_file_->Next() && SetBelongsTo(key)) {
    sets.push_back(*set_id_);
  }
  for (const int32_t set : sets) {
    if (HasEnabledProperty(set, "") == 1) return 1;
    condition_file_->Clear();
    *condition_set_id_ = set;
    if (condition_file_->SetKey(condition_key_, /*from_buffer=*/true) && condition_file_->Next() &&
        *condition_set_id_ == set) {
      return 1;
    }
  }
  return 0;
}

// Walks the set's conditions in key order and keeps the id of the last one read; a set without
// conditions answers 0.
int32_t ZOVStylemanagerClass::LastConditionId(int32_t set_id) {
  int32_t last = 0;
  condition_file_->Clear();
  *condition_set_id_ = set_id;
  if (condition_file_->SetKey(condition_key_, /*from_buffer=*/true)) {
    while (condition_file_->Next() && *condition_set_id_ == set_id) last = *condition_id_;
  }
  return last;
}

bool ZOVStylemanagerClass::WriteCondition(int32_t set_id,
                                          const restyle::ConditionQueueRecord& condition,
                                          ConditionWrite how) {
  // Copies the condition's own fields only; the set id and condition id stay those placed in the
  // key below.
  const auto fill = [&] {
    *condition_control_ = condition.CONTROL.view();
    *condition_property_equate_ = condition.PROPERTYEQUATE;
    *condition_operator_ = condition.OPERATOR.view();
    *condition_value_ = condition.VALUE.view();
    *condition_manual_value_ = condition.MANUALVALUE;
  };
  condition_file_->Clear();
  *condition_set_id_ = set_id;
  *condition_id_ = condition.CONDITIONALID;
  if (how == ConditionWrite::kAdd) {
    fill();
    if (condition_file_->Add()) return true;
    // A connector has PROPERTYEQUATE 0, so its operator heads the text: "AND" + translated "
    // condition can not be added! - " + error.
    platform::Stop(condition.PROPERTYEQUATE == 0
                       ? platform::Clip(condition.OPERATOR.view()) + Translate(kConnectorNotAdded) +
                             platform::Error()
                       : Translate(kConditionNotAdded) + platform::Error());
    return false;
  }
  // A connector being changed reports in a message; a condition in a STOP box.
  const auto report = [&](std::string_view text) {
    const std::string shown = Translate(text) + platform::Error();
    if (how == ConditionWrite::kChangeConnector) {
      platform::Message(shown, "", "", platform::kButtonOk);
    } else {
      platform::Stop(shown);
    }
  };
  // A change reads the stored record first, so its fields outside the condition's survive the Put.
  if (!condition_file_->Get(condition_key_)) {
    report(kConditionNotRead);
    return false;
  }
  // A connector change writes only the operator; any other change writes every field of the
  // condition.
  if (how == ConditionWrite::kChangeConnector) {
    *condition_operator_ = condition.OPERATOR.view();
  } else {
    fill();
  }
  if (condition_file_->Put()) return true;
  report(kConditionNotChanged);
  return false;
}

bool ZOVStylemanagerClass::DeleteCondition(int32_t set_id, int32_t condition_id) {
  condition_file_->Clear();
  *condition_set_id_ = set_id;
  *condition_id_ = condition_id;
  // The record is read before Delete so its operator can head the failure text, e.g. "AND
  // condition can not be deleted! - " + error.
  if (!condition_file_->Get(condition_key_)) {
    platform::Stop(Translate(kConditionNotRead) + platform::Error());
    return false;
  }
  if (condition_file_->Delete()) return true;
  platform::Stop(platform::Clip(condition_operator_->view()) + Translate(kConditionNotDeleted) +
                 platform::Error());
  return false;
}

}  // namespace stylemanager
