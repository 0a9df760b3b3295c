// The topic dialog of the train window: a new topic for the procedure, or a new name for the
// current one.
#pragma once

#include <string>

#include "assistant/agent_step.h"
#include "assistant/extagent.h"

namespace assistant {

enum class TopicDialogMode {
  kNeeded = 1,  // a step is to be added and the topic has no records yet
  kNew = 2,
  kRename = 3,  // the agent's ONDERWERP
};

// Runs the dialog on the calling thread for `procedure`, whose window has `caller_caption`.
// Answers whether it ended saved: then the agent's ONDERWERP is the topic entered (the one it
// had is stored under the procedure's name), and `step` holds the record the dialog wrote
// last. The step file must be open.
bool EditTopic(ZOVAgentClass& agent, TopicDialogMode mode, const std::string& procedure,
               const std::string& caller_caption, AgentStepGroup* step);

}  // namespace assistant
