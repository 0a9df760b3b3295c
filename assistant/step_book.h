// The step file as the authoring windows read and change it: the procedures, topics and steps
// they list, the next free step number, and the inserts, moves, renames and deletions that
// keep a topic's steps in order.
//
// A topic exists as its header record (step 0); its steps are numbered from 1 and play in
// ascending order. Deleting a step leaves a gap; inserting and moving keep the order of the
// others. Every operation works in the open AGNTFILE through its record buffer AGF, and one
// that fails leaves the driver's error as the thread's error state (ERROR(), FILEERROR()).
//
//   StepBook book(files);
//   book.InsertStep(step, book.NextStepNumber("Main", "Algemeen"));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/agent_files.h"
#include "assistant/agent_step.h"

namespace assistant {

// The next free number is sought below this one: steps numbered this or more are not counted.
inline constexpr int32_t kStepCeiling = 99999;
// The number a step holds while two steps exchange theirs.
inline constexpr int32_t kSwappingStep = 2147483646;

// The fields a step record and AgentStepGroup share, copied one way or the other; the group's
// colours are left as they are.
void CopyStep(const AgentFileRecord& from, AgentStepGroup* to);
void CopyStep(const AgentStepGroup& from, AgentFileRecord* to);

struct ProcedureRow {
  std::string name;
  std::string description;
};

// Names are taken by value: a caller's may live in the record buffer the operations overwrite.
class StepBook {
 public:
  // `files.AGNTFILE` must be open for reading and writing while the book is used.
  explicit StepBook(AgentFiles& files) : files_(files) {}

  // Every procedure that has records, once, in key order, with the description of its first.
  std::vector<ProcedureRow> Procedures();
  // The procedure's topics in key order, each once: the key ignores case, so do the names.
  std::vector<std::string> Topics(std::string procedure);
  // The topic's steps (numbers above 0) in order, coloured as a list shows them: an event step
  // red, an agent step in the list's own colours.
  std::vector<AgentStepGroup> Steps(std::string procedure, std::string topic);

  // The number after the topic's last step below kStepCeiling; 1 when it has none.
  int32_t NextStepNumber(std::string procedure, std::string topic);
  // Whether the procedure has any record of the topic (its header or a step).
  bool HasRecords(std::string procedure, std::string topic);
  // Reads step `number` of the topic into AGF; false, with the error posted, when there is
  // none.
  bool Read(std::string procedure, std::string topic, int32_t number) {
    return Fetch(procedure, topic, number);
  }
  // Whether the topic has its header record; its name is compared ignoring case.
  bool HasHeader(std::string procedure, std::string topic);

  // Adds the topic's header. False, with the error posted, when it cannot be added.
  bool AddHeader(std::string procedure, std::string description, std::string topic);
  // Adds `step` as number `number` of its topic; the steps numbered `number` or more move one
  // up first, so the new one stands right before the step that had its number. False, with the
  // error posted, when the step cannot be added (the others stay moved: numbers stay in order).
  bool InsertStep(const AgentFileRecord& step, int32_t number);
  // Exchanges the numbers of step `number` and the step before it (`up`) or after it. Answers
  // the number the step has then; 0 when it has no such neighbour in its topic, or when the
  // step cannot be read (the error is posted), and nothing changes.
  int32_t MoveStep(std::string procedure, std::string topic, int32_t number, bool up);

  enum class Deleted { kDeleted, kNotFound, kNotDeleted };
  // Deletes one step; the others keep their numbers.
  Deleted DeleteStep(std::string procedure, std::string topic, int32_t number);
  // Deletes the topic's header and steps.
  void DeleteTopic(std::string procedure, std::string topic);
  // Deletes every record of the procedure, and nothing of the procedures beside it.
  void DeleteProcedure(std::string procedure);

  enum class Replaced { kReplaced, kNotDeleted, kNotAdded };
  // The topic's stored steps become `steps`, numbered 1 to n in their order; its header stays.
  // All of it in one write group: when a step cannot be deleted or added, or the group cannot
  // be made to last, the file keeps the steps it had and the error is posted.
  Replaced ReplaceSteps(std::string procedure, std::string topic,
                        const std::vector<AgentStepGroup>& steps);

  // Moves the topic's header and steps to the topic `to`. False when the topic has no header:
  // nothing is renamed. `failed` is called, with the error posted, for each record that cannot
  // be given the new name; the others are renamed all the same.
  template <typename OnFailure>
  bool RenameTopic(std::string procedure, std::string from, std::string to, OnFailure failed) {
    if (!HasHeader(procedure, from)) return false;
    for (const int32_t number : Numbers(procedure, from, /*with_header=*/true)) {
      if (!Fetch(procedure, from, number)) continue;
      files_.AGF.ONDERWERP = to;
      if (!files_.AGNTFILE.Put()) failed();
    }
    return true;
  }

 private:
  // The numbers of the topic's records in key order: its steps, and its header with
  // `with_header`. `whole`, when given, tells whether the scan read past the topic's last
  // record (false when a read failed before, with the error posted).
  std::vector<int32_t> Numbers(std::string_view procedure, std::string_view topic, bool with_header,
                               bool* whole = nullptr);
  // Reads record (procedure, topic, number) into AGF; false, with the error posted, when there
  // is none.
  bool Fetch(std::string_view procedure, std::string_view topic, int32_t number);
  // Gives the record (procedure, topic, from) the number `to`.
  bool Renumber(std::string_view procedure, std::string_view topic, int32_t from, int32_t to);

  AgentFiles& files_;
};

}  // namespace assistant
