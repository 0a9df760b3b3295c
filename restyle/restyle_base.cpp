/*
 * Implements the storage layer declared in restyle_base.h. The binds keep pointers to caller-owned
 * files and to fields of their record buffers, and each operation works the same way: it writes
 * key values into those buffers, positions or reads the file, and reads results back from the same
 * buffers. Condition sets are looked up by a (user, profile, procedure, group) key built by
 * MakeSetKey. FirstSetOf and SetBelongsTo walk one key's sets in name order, and AddSet numbers a
 * new set one past the highest. Groups, queue buffers and single settings are stored as one
 * restyle record per field, keyed by (set, property, parameter), through ForEachStoredField and
 * StoreValue.
 */
#include "restyle/restyle_base.h"

#include <algorithm>
#include <string>

#include "platform/core/call_trace.h"
#include "platform/core/error_state.h"
#include "platform/core/message.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/files/keyed/file_system.h"
#include "platform/ui/statements.h"

namespace restyle {
namespace {

using platform::Field;
using platform::MakeLayout;
using platform::RecordLayout;

// Stored shapes never have more fields than this.
constexpr size_t kMaxStoredFields = 255;

// Shows the wait cursor for its lifetime.
class WaitCursor {
 public:
  // Sets the wait cursor when built and the normal cursor when destroyed, so the normal cursor
  // comes back on every path out of the scope, early returns included.
  WaitCursor() { platform::ui::SetCursor(platform::ui::Cursor::kWait); }
  ~WaitCursor() { platform::ui::SetCursor(platform::ui::Cursor::kNormal); }
  // Copying is deleted because every copy's destructor would also set the normal cursor, even
  // while the original is still alive.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Whether a lookup is of the sets of "~Global settings": by the style manager's switch when
// asked to follow it, else by `global`.
bool UseGlobal(const uint8_t* change_global, uint8_t global, uint8_t follow_switch) {
  // With follow_switch 1, `global` is ignored. The answer is true only when the switch pointer is
  // set and nonzero, so an unbound switch means the procedure's own sets. Example: global 1,
  // follow_switch 1, switch 0 gives false.
  if (follow_switch == 1) return change_global != nullptr && *change_global != 0;
  // Any follow_switch other than 1 falls through to here, and then only global == 1 counts; values
  // such as 2 count as false.
  return global == 1;
}

}  // namespace

// Built once, on the first call, as a function-local static; every later call returns the same
// layout.
const RecordLayout& ConditionSetQueueRecord::Layout() {
  using R = ConditionSetQueueRecord;
  static const RecordLayout layout = MakeLayout<R>(
      "CSQ", Field<&R::CONDITIONALSET>("CONDITIONALSET"),
      Field<&R::CONDITIONALSETID>("CONDITIONALSETID"), Field<&R::GLOBALPROPERTY>("GLOBALPROPERTY"),
      Field<&R::LOCALPROPERTY>("LOCALPROPERTY"), Field<&R::SPECIFICPROPERTY>("SPECIFICPROPERTY"));
  return layout;
}

// Same pattern as the set queue's layout: built on the first call and shared afterwards, with the
// fields listed in declaration order.
const RecordLayout& ConditionQueueRecord::Layout() {
  using R = ConditionQueueRecord;
  static const RecordLayout layout = MakeLayout<R>(
      "CQ", Field<&R::CONDITION>("CONDITION"), Field<&R::CONDITIONALID>("CONDITIONALID"),
      Field<&R::CONTROL>("CONTROL"), Field<&R::PROPERTYEQUATE>("PROPERTYEQUATE"),
      Field<&R::PROPERTY>("PROPERTY"), Field<&R::OPERATOR>("OPERATOR"), Field<&R::VALUE>("VALUE"),
      Field<&R::MANUALVALUE>("MANUALVALUE"));
  return layout;
}

// Each object owns both queues from construction, so CONDITIONSETQUEUE and CONDITIONQUEUE are
// non-null until the destructor disposes them.
ZOVRestyleBaseClass::ZOVRestyleBaseClass()
    : CONDITIONSETQUEUE(std::make_unique<platform::Queue<ConditionSetQueueRecord>>()),
      CONDITIONQUEUE(std::make_unique<platform::Queue<ConditionQueueRecord>>()) {}

// Frees each queue's entries before releasing it; DisposeQueue also accepts a queue that was
// already reset.
ZOVRestyleBaseClass::~ZOVRestyleBaseClass() {
  DisposeQueue(CONDITIONSETQUEUE);
  DisposeQueue(CONDITIONQUEUE);
}

// Only the pointer is kept. MakeSetKey reads the name at every lookup, so changing the bound
// string later changes whose sets are used.
void ZOVRestyleBaseClass::BindUserName(FixedString<255>& user_name) {
  user_name_ = &user_name;
  platform::TraceCall("ZOVRestyleBaseClass.BindUserName " + std::string(user_name.view()));
}

// The set-id, property, parameter and value arguments must be fields of `file`'s record buffer.
// The store writes keys into them, then reads or writes through `file` using key number `key`.
void ZOVRestyleBaseClass::BindRestyleFile(platform::files::File& file, size_t key, int32_t& set_id,
                                          FixedString<64>& property, FixedString<64>& parameter,
                                          FixedString<512>& value) {
  restyle_file_ = &file;
  restyle_key_ = key;
  restyle_set_id_ = &set_id;
  restyle_property_ = &property;
  restyle_parameter_ = &parameter;
  restyle_value_ = &value;
  platform::TraceCall("ZOVRestyleBaseClass.BindRestyleFile " + file.label());
}

// Two key numbers are kept. primary_key is read by AddSet to find the highest set number. sort_key
// serves FindSetId, FirstSetOf and the walks that follow it.
void ZOVRestyleBaseClass::BindConditionSetFile(platform::files::File& file, size_t primary_key,
                                               size_t sort_key, FixedString<80>& user,
                                               FixedString<80>& profile, FixedString<80>& procedure,
                                               FixedString<128>& group, FixedString<64>& set_name,
                                               int32_t& set_id) {
  set_file_ = &file;
  set_primary_key_ = primary_key;
  set_sort_key_ = sort_key;
  set_user_ = &user;
  set_profile_ = &profile;
  set_procedure_ = &procedure;
  set_group_ = &group;
  set_name_ = &set_name;
  set_id_ = &set_id;
  platform::TraceCall("ZOVRestyleBaseClass.BindConditionSetFile " + file.label());
}

// Stores the pointers and the key number for later use; nothing is read or written here.
void ZOVRestyleBaseClass::BindConditionFile(platform::files::File& file, size_t key,
                                            int32_t& set_id, int32_t& condition_id,
                                            FixedString<64>& control, int32_t& property_equate,
                                            FixedString<10>& op, FixedString<255>& value,
                                            uint8_t& manual_value) {
  condition_file_ = &file;
  condition_key_ = key;
  condition_set_id_ = &set_id;
  condition_id_ = &condition_id;
  condition_control_ = &control;
  condition_property_equate_ = &property_equate;
  condition_operator_ = &op;
  condition_value_ = &value;
  condition_manual_value_ = &manual_value;
  platform::TraceCall("ZOVRestyleBaseClass.BindConditionFile " + file.label());
}

// Copies every bound pointer and key number, so afterwards both objects read and write the same
// record buffers, and a lookup through one moves the buffers the other sees. The switch, the
// profile pointer, PROCEDURENAME and the queues are not copied.
void ZOVRestyleBaseClass::ShareBindsOf(const ZOVRestyleBaseClass& other) {
  user_name_ = other.user_name_;
  restyle_file_ = other.restyle_file_;
  restyle_key_ = other.restyle_key_;
  restyle_set_id_ = other.restyle_set_id_;
  restyle_property_ = other.restyle_property_;
  restyle_parameter_ = other.restyle_parameter_;
  restyle_value_ = other.restyle_value_;
  set_file_ = other.set_file_;
  set_primary_key_ = other.set_primary_key_;
  set_sort_key_ = other.set_sort_key_;
  set_user_ = other.set_user_;
  set_profile_ = other.set_profile_;
  set_procedure_ = other.set_procedure_;
  set_group_ = other.set_group_;
  set_name_ = other.set_name_;
  set_id_ = other.set_id_;
  condition_file_ = other.condition_file_;
  condition_key_ = other.condition_key_;
  condition_set_id_ = other.condition_set_id_;
  condition_id_ = other.condition_id_;
  condition_control_ = other.condition_control_;
  condition_property_equate_ = other.condition_property_equate_;
  condition_operator_ = other.condition_operator_;
  condition_value_ = other.condition_value_;
  condition_manual_value_ = other.condition_manual_value_;
}

// Condition sets.

int32_t ZOVRestyleBaseClass::FindSetId(bool global, std::string_view group,
                                       std::string_view set_name) {
  // Unlike FirstSetOf, the set name is part of the key and Get asks for an exact match, so the
  // answer is one named set or 0.
  const SetKey key = MakeSetKey(global, group);
  set_file_->Clear();
  *set_user_ = key.user;
  *set_profile_ = key.profile;
  *set_procedure_ = key.procedure;
  *set_group_ = key.group;
  *set_name_ = set_name;
  // On a miss the answer is 0, never whatever number the buffer holds.
  return set_file_->Get(set_sort_key_) ? *set_id_ : 0;
}

ZOVRestyleBaseClass::SetKey ZOVRestyleBaseClass::MakeSetKey(bool global,
                                                            std::string_view group) const {
  SetKey key;
  // The user is clipped and upper-cased, so "Someone " and "SOMEONE" build the same key; an
  // unbound user name gives an empty user. The profile is clipped but not upper-cased.
  key.user = user_name_ ? platform::Upper(platform::Clip(user_name_->view())) : std::string();
  key.profile = REFCURRENTPROFILE ? platform::Clip(REFCURRENTPROFILE->view()) : std::string();
  // Global lookups use the fixed "~Global settings" procedure whatever PROCEDURENAME holds.
  key.procedure = global ? std::string(kGlobalSettings) : platform::Clip(PROCEDURENAME.view());
  key.group = platform::Clip(group);
  return key;
}

bool ZOVRestyleBaseClass::SetBelongsTo(const SetKey& key) const {
  // As the name key compares them: without regard to case, so a set found here is the one
  // the unique key would refuse to add again.
  const auto same = [](std::string_view a, std::string_view b) {
    // Only the buffer side is clipped here, because MakeSetKey already clipped the key's fields;
    // upper-casing both sides lets "Main" match a stored "MAIN".
    return platform::Upper(platform::Clip(a)) == platform::Upper(b);
  };
  return same(set_user_->view(), key.user) && same(set_profile_->view(), key.profile) &&
         same(set_procedure_->view(), key.procedure) && same(set_group_->view(), key.group);
}

// With the name left empty, the positioned read starts at the beginning of the key's range, so the
// first record read is the key's first set by name. When the key has no sets, the read lands on
// another key's record or the end of the file, and the check rejects it.
bool ZOVRestyleBaseClass::FirstSetOf(const SetKey& key) {
  set_file_->Clear();
  *set_user_ = key.user;
  *set_profile_ = key.profile;
  *set_procedure_ = key.procedure;
  *set_group_ = key.group;
  *set_name_ = "";
  // Short-circuits: a failing SetKey or a Next at end of file answers false without checking
  // membership.
  return set_file_->SetKey(set_sort_key_, /*from_buffer=*/true) && set_file_->Next() &&
         SetBelongsTo(key);
}

int32_t ZOVRestyleBaseClass::AddSet(const SetKey& key, std::string_view name) {
  set_file_->Clear();
  // The first record of the primary key holds the highest number; an empty file leaves 0.
  if (!set_file_->SetKey(set_primary_key_, /*from_buffer=*/false) || !set_file_->Next()) {
    set_file_->Clear();
  }
  // Example: sets numbered 7, 2 and 3 put 7 in the buffer, so the new set gets 8. Gaps are never
  // reused.
  const int32_t next = *set_id_ + 1;
  *set_user_ = key.user;
  *set_profile_ = key.profile;
  *set_procedure_ = key.procedure;
  *set_group_ = key.group;
  *set_id_ = next;
  *set_name_ = name;
  // Buffer fields not assigned above keep what the highest-numbered record held; only the key
  // fields, the number and the name are replaced before the ADD.
  return set_file_->Add() ? next : 0;
}

int32_t ZOVRestyleBaseClass::AddUnconditionalSet(const SetKey& key) {
  const int32_t added = AddSet(key, kUnconditionalSet);
  if (added == 0) {
    // The STOP box joins the general error and the file-system error text with "|", then adds the
    // file's name.
    platform::Stop(
        "Het toevoegen van de standaard \"Unconditional\" Conditie Set is mislukt!|Fout:" +
        platform::Error() + "|" + platform::FileError() +
        platform::files::FileInMessage(set_file_->name()));
    // Ignore: there is no such set, so nothing may be stored under its number.
    return 0;
  }
  return added;
}

int32_t ZOVRestyleBaseClass::GetConditionSetId(uint8_t global, uint8_t follow_switch,
                                               std::string_view group) {
  // The switch decides `global` only here and in LoadConditionSets; ConditionSetExists takes
  // `global` as given.
  const SetKey key = MakeSetKey(UseGlobal(REFCHANGEGLOBALPROPERTIES, global, follow_switch), group);
  // The first set by name wins, and it need not be "-Unconditional-": a group holding only "Alpha"
  // and "Zulu" answers Alpha's number and creates nothing.
  if (FirstSetOf(key)) return *set_id_;
  // Reached only when the key has no set at all. The unconditional set is added and its number
  // answered, or 0 after the STOP box.
  return AddUnconditionalSet(key);
}

void ZOVRestyleBaseClass::LoadConditionSets(uint8_t create, uint8_t global, uint8_t follow_switch,
                                            std::string_view group) {
  platform::Queue<ConditionSetQueueRecord>& queue = *CONDITIONSETQUEUE;
  // Emptied first, so a lookup that finds nothing leaves an empty queue rather than the previous
  // results.
  queue.Free();
  const platform::QueueKey by_name = {queue.Asc(&ConditionSetQueueRecord::CONDITIONALSET)};
  const auto add = [&](std::string_view name, int32_t id) {
    queue.ClearBuffer();
    queue.buffer.CONDITIONALSET = name;
    queue.buffer.CONDITIONALSETID = id;
    // Each entry is inserted at its place in name order, so the queue stays sorted whatever order
    // the walk delivers.
    queue.AddByKey(by_name);
  };
  const SetKey key = MakeSetKey(UseGlobal(REFCHANGEGLOBALPROPERTIES, global, follow_switch), group);
  bool unconditional = false;
  // The walk goes on while Next reads a record that still belongs to the key; the first record of
  // another group, procedure, profile or user ends it.
  for (bool more = FirstSetOf(key); more; more = set_file_->Next() && SetBelongsTo(key)) {
    add(set_name_->view(), *set_id_);
    // Records whether the unconditional set was listed, so it is added at most once.
    unconditional = unconditional || *set_name_ == kUnconditionalSet;
  }
  // Only create == 1 adds the set. A failed add shows the STOP box and leaves the queue without
  // it. Example: when the highest number anywhere in the file is 10, the new set gets 11.
  if (create == 1 && !unconditional) {
    if (const int32_t id = AddUnconditionalSet(key); id != 0) add(kUnconditionalSet, id);
  }
}

uint8_t ZOVRestyleBaseClass::ConditionSetExists(uint8_t global, std::string_view group) {
  // Ignores the switch entirely: only global == 1 selects "~Global settings".
  return FirstSetOf(MakeSetKey(global == 1, group)) ? 1 : 0;
}

// Restyle records.

uint8_t ZOVRestyleBaseClass::HasEnabledProperty(int32_t set_id, std::string_view property) {
  // Clipped so that a property given with trailing blanks still finds the stored record.
  const std::string wanted = platform::Clip(property);
  restyle_file_->Clear();
  *restyle_set_id_ = set_id;
  *restyle_property_ = wanted;
  // The positioned read starts at the set's records for that property; with an empty property, at
  // the set's first record of any property.
  if (!restyle_file_->SetKey(restyle_key_, /*from_buffer=*/true)) return 0;
  while (restyle_file_->Next()) {
    // Records come in key order, so leaving the set, or leaving the property when one was asked
    // for, means no later record can match.
    if (*restyle_set_id_ != set_id) break;
    if (!wanted.empty() && *restyle_property_ != wanted) break;
    // Only the ENABLED parameter counts, and only when its value converts to the number 1. With an
    // empty property, a set answers 1 as soon as any one of its properties is enabled.
    if (*restyle_parameter_ == "ENABLED" && platform::TextToNumber(restyle_value_->view()) == 1) {
      return 1;
    }
  }
  return 0;
}

template <class Step>
void ZOVRestyleBaseClass::ForEachStoredField(const RecordLayout& layout, int32_t set_id,
                                             std::string_view property, Step step) {
  *restyle_set_id_ = set_id;
  *restyle_property_ = platform::Clip(property);
  // Example: a layout of 256 fields walks fields 1 to 255 and never reaches the last one.
  const size_t count = std::min(layout.FieldCount(), kMaxStoredFields);
  // Field numbers start at 1, hence the <= bound.
  for (size_t i = 1; i <= count; ++i) {
    const platform::FieldInfo& field = layout.field(i);
    // A field with a blank name ends the walk, so the fields after it are not visited either.
    if (platform::Clip(field.name).empty()) break;
    *restyle_parameter_ = field.name;
    // The parameter is set before `step` runs, so each step sees the complete (set, property,
    // parameter) key in the buffer.
    if (!step(field)) break;
  }
}

bool ZOVRestyleBaseClass::StoreValue(std::string_view operation, std::string_view value) {
  // The Get must come before the value is written, because a found record is read into the buffer
  // and would overwrite a value set earlier.
  const bool found = restyle_file_->Get(restyle_key_);
  *restyle_value_ = value;
  // PUT rewrites the found record and ADD creates a new one; either way the key is the one already
  // in the buffer.
  if (found ? restyle_file_->Put() : restyle_file_->Add()) return true;
  // Shows a STOP box naming the operation, the clipped file name, the error and the folder, then
  // answers false so the caller's walk stops.
  platform::Stop("ZOVRestyleBaseClass(" + std::string(operation) +
                 "): Restyle gegevens kunnen niet in file " +
                 platform::Clip(restyle_file_->name()) + " opgeslagen worden! " +
                 platform::Error() + platform::files::FolderInMessage(restyle_file_->name()));
  return false;
}

void ZOVRestyleBaseClass::SaveFields(std::string_view operation, const RecordLayout& layout,
                                     const void* group, int32_t set_id, std::string_view property) {
  WaitCursor wait;
  // Each field's text is taken from `group` through its layout entry. The first failed store ends
  // the walk, leaving the earlier fields written and the later ones unsaved.
  ForEachStoredField(layout, set_id, property, [&](const platform::FieldInfo& field) {
    return StoreValue(operation, platform::GetFieldText(field, group));
  });
}

uint8_t ZOVRestyleBaseClass::LoadFields(const RecordLayout& layout, void* group, int32_t set_id,
                                        std::string_view property) {
  // Loading and saving show the wait cursor; deleting does not.
  WaitCursor wait;
  bool all = true;
  ForEachStoredField(layout, set_id, property, [&](const platform::FieldInfo& field) {
    // The assignment inside the return both records the failure and stops the walk. Fields already
    // set stay loaded, and later ones keep their old values.
    if (!restyle_file_->Get(restyle_key_)) return all = false;
    platform::SetFieldText(field, group, restyle_value_->view());
    return true;
  });
  return all ? 1 : 0;
}

void ZOVRestyleBaseClass::DeleteFields(const RecordLayout& layout, int32_t set_id,
                                       std::string_view property) {
  ForEachStoredField(layout, set_id, property, [&](const platform::FieldInfo&) {
    // A missing record is skipped and the walk always goes on, so deleting a group that was only
    // partly stored removes whatever exists. A failing Delete is ignored.
    if (restyle_file_->Get(restyle_key_)) static_cast<void>(restyle_file_->Delete());
    return true;
  });
}

void ZOVRestyleBaseClass::SaveGroup(const RecordLayout& layout, const void* group, int32_t set_id,
                                    std::string_view property) {
  SaveFields("SaveGroup", layout, group, set_id, property);
}

void ZOVRestyleBaseClass::SaveQueue(platform::QueueBase& queue, int32_t set_id,
                                    std::string_view property) {
  // Stores the queue's record buffer, one record per field of the queue's layout.
  SaveFields("SaveQueue", queue.layout(), queue.buffer_address(), set_id, property);
}

void ZOVRestyleBaseClass::SaveSetting(std::string_view value, int32_t set_id,
                                      std::string_view property, std::string_view parameter) {
  WaitCursor wait;
  *restyle_set_id_ = set_id;
  *restyle_property_ = platform::Clip(property);
  *restyle_parameter_ = parameter;
  // The STOP box inside StoreValue is the only report of a failed store; the result is dropped.
  static_cast<void>(StoreValue("SaveSetting", value));
}

uint8_t ZOVRestyleBaseClass::LoadGroup(const RecordLayout& layout, void* group, int32_t set_id,
                                       std::string_view property) {
  return LoadFields(layout, group, set_id, property);
}

uint8_t ZOVRestyleBaseClass::LoadQueue(platform::QueueBase& queue, int32_t set_id,
                                       std::string_view property) {
  return LoadFields(queue.layout(), queue.buffer_address(), set_id, property);
}

uint8_t ZOVRestyleBaseClass::LoadSetting(std::string& target, int32_t set_id,
                                         std::string_view property, std::string_view parameter) {
  WaitCursor wait;
  *restyle_set_id_ = set_id;
  *restyle_property_ = platform::Clip(property);
  *restyle_parameter_ = parameter;
  // On a miss, `target` is left unchanged.
  if (!restyle_file_->Get(restyle_key_)) return 0;
  target = restyle_value_->str();
  return 1;
}

// The group pointer is unused: only the layout's field names decide which records go.
void ZOVRestyleBaseClass::DeleteGroup(const RecordLayout& layout, const void* /*group*/,
                                      int32_t set_id, std::string_view property) {
  DeleteFields(layout, set_id, property);
}

void ZOVRestyleBaseClass::DeleteQueue(platform::QueueBase& queue, int32_t set_id,
                                      std::string_view property) {
  DeleteFields(queue.layout(), set_id, property);
}

}  // namespace restyle
