/*
 * Keeps a topic's steps as records of AGNTFILE keyed by procedure, topic and step number, and
 * reads and writes all of them through the one record buffer AGF. Each operation clears AGF, fills
 * in the key fields, positions with SetKey or Get, and then walks with Next or Previous while
 * SameName still matches, because a walk does not stop on its own at the end of a procedure or
 * topic. Any read overwrites AGF, so records are fetched again by key right before each Put or
 * Delete, and callers' names are copied before the buffer changes.
 */
#include "assistant/step_book.h"

#include <algorithm>
#include <limits>

#include "platform/core/error_codes.h"
#include "platform/core/error_state.h"
#include "platform/core/text.h"
#include "platform/files/write_group.h"

namespace assistant {
namespace {

using platform::Clip;
using platform::Upper;

// Names as the keys compare them: trailing blanks and case do not count.
bool SameName(std::string_view a, std::string_view b) { return Upper(Clip(a)) == Upper(Clip(b)); }

// An event step's row is red; an agent step keeps the list's colours.
constexpr int32_t kListColour = -1;
constexpr int32_t kRed = 0x0000FF;

// Copies the seventeen fields both record types have. The colour fields exist only on
// AgentStepGroup, so Steps sets them after the copy.
template <typename From, typename To>
void CopyShared(const From& from, To* to) {
  to->PROCEDURENAME = from.PROCEDURENAME;
  to->PROCEDUREOMSCHRIJVING = from.PROCEDUREOMSCHRIJVING;
  to->ONDERWERP = from.ONDERWERP;
  to->STEP = from.STEP;
  to->POSITIONX = from.POSITIONX;
  to->POSITIONY = from.POSITIONY;
  to->SPEED = from.SPEED;
  to->EVENTPROCEDURE = from.EVENTPROCEDURE;
  to->EVENT = from.EVENT;
  to->CONTROL = from.CONTROL;
  to->DONNOTMOVE = from.DONNOTMOVE;
  to->ANIBEFOREORAFTER = from.ANIBEFOREORAFTER;
  to->ANIMATE = from.ANIMATE;
  to->SPEAK = from.SPEAK;
  to->ALLEENTEKST = from.ALLEENTEKST;
  to->AANWIJSRICHTING = from.AANWIJSRICHTING;
  to->CURSORPOSTOVAGENT = from.CURSORPOSTOVAGENT;
}

}  // namespace

void CopyStep(const AgentFileRecord& from, AgentStepGroup* to) { CopyShared(from, to); }
void CopyStep(const AgentStepGroup& from, AgentFileRecord* to) { CopyShared(from, to); }

// The primary key keeps each procedure's records together, so comparing with the previous row
// alone drops repeats. The first record in key order supplies the description.
std::vector<ProcedureRow> StepBook::Procedures() {
  std::vector<ProcedureRow> rows;
  if (!files_.AGNTFILE.SetKey(kAgentFilePrimaryKey, /*from_buffer=*/false)) return rows;
  while (files_.AGNTFILE.Next()) {
    const std::string name = Clip(files_.AGF.PROCEDURENAME.str());
    if (!rows.empty() && SameName(rows.back().name, name)) continue;
    rows.push_back({name, Clip(files_.AGF.PROCEDUREOMSCHRIJVING.str())});
  }
  return rows;
}

// Walks the procedure key, where one topic's records can be interleaved with another's, so each
// topic is checked against all found so far. For example, records Algemeen, Afdrukken, ALGEMEEN
// give Algemeen and Afdrukken.
std::vector<std::string> StepBook::Topics(std::string procedure) {
  std::vector<std::string> topics;
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = procedure;
  if (!files_.AGNTFILE.SetKey(kAgentFileProcedureKey)) return topics;
  while (files_.AGNTFILE.Next() && SameName(files_.AGF.PROCEDURENAME.str(), procedure)) {
    // Records of one topic need not lie together under the procedure key.
    const std::string topic = Clip(files_.AGF.ONDERWERP.str());
    if (std::none_of(topics.begin(), topics.end(),
                     [&](const std::string& t) { return SameName(t, topic); })) {
      topics.push_back(topic);
    }
  }
  return topics;
}

// Starts at the topic's lowest key. Records numbered 0 or below, such as the header, are skipped
// rather than listed.
std::vector<AgentStepGroup> StepBook::Steps(std::string procedure, std::string topic) {
  std::vector<AgentStepGroup> steps;
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = procedure;
  files_.AGF.ONDERWERP = topic;
  if (!files_.AGNTFILE.SetKey(kAgentFilePrimaryKey)) return steps;
  while (files_.AGNTFILE.Next() && SameName(files_.AGF.PROCEDURENAME.str(), procedure) &&
         SameName(files_.AGF.ONDERWERP.str(), topic)) {
    if (files_.AGF.STEP <= 0) continue;
    AgentStepGroup& step = steps.emplace_back();
    CopyStep(files_.AGF, &step);
    // Any non-blank event procedure makes an event step, shown with a red background and red
    // selected text.
    const bool event = !Clip(step.EVENTPROCEDURE.str()).empty();
    step.STEPFOREGROUNDCOLOR = kListColour;
    step.STEPBACKGROUNDCOLOR = event ? kRed : kListColour;
    step.STEPSELECTEDFOREGROUNDCOLOR = event ? kRed : kListColour;
    step.STEPSELECTEDBACKGROUNDCOLOR = kListColour;
  }
  return steps;
}

// Positions at step kStepCeiling and walks backward to the first record below it: steps 1, 2,
// 99999 and 100006 give 3. The header counts as 0, so a topic with only its header gives 1, as
// does reaching another topic or the start of the file.
int32_t StepBook::NextStepNumber(std::string procedure, std::string topic) {
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = procedure;
  files_.AGF.ONDERWERP = topic;
  files_.AGF.STEP = kStepCeiling;
  if (!files_.AGNTFILE.SetKey(kAgentFilePrimaryKey)) return 1;
  while (files_.AGNTFILE.Previous()) {
    if (!SameName(files_.AGF.PROCEDURENAME.str(), procedure) ||
        !SameName(files_.AGF.ONDERWERP.str(), topic)) {
      return 1;
    }
    if (files_.AGF.STEP < kStepCeiling) return files_.AGF.STEP + 1;
  }
  return 1;
}

// Starting below every possible number, the first record read is the topic's lowest, whatever it
// is. It counts only when its names still match.
bool StepBook::HasRecords(std::string procedure, std::string topic) {
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = procedure;
  files_.AGF.ONDERWERP = topic;
  files_.AGF.STEP = std::numeric_limits<int32_t>::min();
  return files_.AGNTFILE.SetKey(kAgentFilePrimaryKey) && files_.AGNTFILE.Next() &&
         SameName(files_.AGF.PROCEDURENAME.str(), procedure) &&
         SameName(files_.AGF.ONDERWERP.str(), topic);
}

// The header is the exact record numbered 0.
bool StepBook::HasHeader(std::string procedure, std::string topic) {
  return Fetch(procedure, topic, 0);
}

bool StepBook::AddHeader(std::string procedure, std::string description, std::string topic) {
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = procedure;
  files_.AGF.PROCEDUREOMSCHRIJVING = description;
  files_.AGF.ONDERWERP = topic;
  files_.AGF.STEP = 0;
  return files_.AGNTFILE.Add();
}

// With steps 1, 3 and 4 and number 4, only 4 becomes 5 and the new step takes 4; the gap at 2
// stays.
bool StepBook::InsertStep(const AgentFileRecord& step, int32_t number) {
  // A copy: the step may be the record buffer itself.
  const AgentFileRecord added = step;
  const std::string procedure = added.PROCEDURENAME.str();
  const std::string topic = added.ONDERWERP.str();
  std::vector<int32_t> numbers = Numbers(procedure, topic, /*with_header=*/false);
  // The last first, so that no number is taken twice on the way.
  for (auto n = numbers.rbegin(); n != numbers.rend() && *n >= number; ++n) {
    Renumber(procedure, topic, *n, *n + 1);
  }
  // Numbers and Renumber have overwritten AGF, so the saved copy is put back before it is numbered
  // and added.
  files_.AGF = added;
  files_.AGF.STEP = number;
  return files_.AGNTFILE.Add();
}

// The neighbour is the next stored number, not the number one above or below: with steps 1 and 3,
// moving 1 down exchanges it with 3 and answers 3.
int32_t StepBook::MoveStep(std::string procedure, std::string topic, int32_t number, bool up) {
  if (!Fetch(procedure, topic, number)) return 0;
  const std::vector<int32_t> numbers = Numbers(procedure, topic, /*with_header=*/false);
  const auto at = std::find(numbers.begin(), numbers.end(), number);
  if (at == numbers.end() || (up && at == numbers.begin()) || (!up && at + 1 == numbers.end())) {
    return 0;
  }
  const int32_t other = up ? *(at - 1) : *(at + 1);
  // The key is unique, so the neighbour is parked at kSwappingStep while the moving step takes its
  // number.
  Renumber(procedure, topic, other, kSwappingStep);
  Renumber(procedure, topic, number, other);
  Renumber(procedure, topic, kSwappingStep, number);
  return other;
}

// Fetching first separates a missing step from one the driver would not delete.
StepBook::Deleted StepBook::DeleteStep(std::string procedure, std::string topic, int32_t number) {
  if (!Fetch(procedure, topic, number)) return Deleted::kNotFound;
  return files_.AGNTFILE.Delete() ? Deleted::kDeleted : Deleted::kNotDeleted;
}

// Collects the numbers first, header included, and fetches each record again by key before
// deleting it, rather than deleting during the scan.
void StepBook::DeleteTopic(std::string procedure, std::string topic) {
  for (const int32_t number : Numbers(procedure, topic, /*with_header=*/true)) {
    if (Fetch(procedure, topic, number)) files_.AGNTFILE.Delete();
  }
}

// Clear leaves the topic blank and STEP is the smallest int32_t, so the walk starts at the
// procedure's first record. It stops at a different name such as Main2.
void StepBook::DeleteProcedure(std::string procedure) {
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = procedure;
  files_.AGF.STEP = std::numeric_limits<int32_t>::min();
  if (!files_.AGNTFILE.SetKey(kAgentFilePrimaryKey)) return;
  // Deleting the record read goes on with the next one.
  while (files_.AGNTFILE.Next() && SameName(files_.AGF.PROCEDURENAME.str(), procedure)) {
    files_.AGNTFILE.Delete();
  }
}

// Everything runs inside the write group, and a return before Commit leaves it uncommitted, so the
// file keeps its old steps. Every stored number is deleted, gaps and numbers at or above
// kStepCeiling included. The new steps are then numbered 1 to n, whatever STEP they carried.
StepBook::Replaced StepBook::ReplaceSteps(std::string procedure, std::string topic,
                                          const std::vector<AgentStepGroup>& steps) {
  platform::files::WriteGroup group(files_.AGNTFILE);
  if (!group.started()) return Replaced::kNotAdded;
  bool whole = false;
  const std::vector<int32_t> stored = Numbers(procedure, topic, /*with_header=*/false, &whole);
  // Steps left unread would stay beside the new ones, numbered among them.
  if (!whole) return Replaced::kNotDeleted;
  for (const int32_t number : stored) {
    if (!Fetch(procedure, topic, number) || !files_.AGNTFILE.Delete()) return Replaced::kNotDeleted;
  }
  int32_t number = 0;
  for (const AgentStepGroup& step : steps) {
    files_.AGNTFILE.Clear();
    CopyStep(step, &files_.AGF);
    // The arguments' names override those the steps carry.
    files_.AGF.PROCEDURENAME = procedure;
    files_.AGF.ONDERWERP = topic;
    files_.AGF.STEP = ++number;
    if (!files_.AGNTFILE.Add()) return Replaced::kNotAdded;
  }
  return group.Commit() ? Replaced::kReplaced : Replaced::kNotAdded;
}

// Starts at step 0 or 1 and reads forward until another procedure or topic, so numbers come out
// ascending. InsertStep and MoveStep depend on that order.
std::vector<int32_t> StepBook::Numbers(std::string_view procedure, std::string_view topic,
                                       bool with_header, bool* whole) {
  std::vector<int32_t> numbers;
  if (whole != nullptr) *whole = false;
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = procedure;
  files_.AGF.ONDERWERP = topic;
  files_.AGF.STEP = with_header ? 0 : 1;
  if (!files_.AGNTFILE.SetKey(kAgentFilePrimaryKey)) return numbers;
  while (true) {
    if (!files_.AGNTFILE.Next()) {
      // Past the end the topic is read whole; any other failure leaves its rest unread.
      if (whole != nullptr) *whole = platform::ErrorCode() == platform::kRecordNotAvailable;
      break;
    }
    if (!SameName(files_.AGF.PROCEDURENAME.str(), procedure) ||
        !SameName(files_.AGF.ONDERWERP.str(), topic)) {
      if (whole != nullptr) *whole = true;
      break;
    }
    numbers.push_back(files_.AGF.STEP);
  }
  return numbers;
}

bool StepBook::Fetch(std::string_view procedure, std::string_view topic, int32_t number) {
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = procedure;
  files_.AGF.ONDERWERP = topic;
  files_.AGF.STEP = number;
  return files_.AGNTFILE.Get(kAgentFilePrimaryKey);
}

// Put writes the fetched record back with its number changed, which gives it a new place under the
// primary key.
bool StepBook::Renumber(std::string_view procedure, std::string_view topic, int32_t from,
                        int32_t to) {
  if (!Fetch(procedure, topic, from)) return false;
  files_.AGF.STEP = to;
  return files_.AGNTFILE.Put();
}

}  // namespace assistant
