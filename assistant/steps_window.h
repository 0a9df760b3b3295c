// The steps window: every step of a topic shown over the screen as a map of numbered buttons
// at the places the character will stand, joined in step order. The author picks, edits,
// inserts (pointing at a place), moves, deletes and plays steps; on closing the topic's
// stored steps are replaced by the edited ones, numbered 1 to n, all at once.
#pragma once

#include "assistant/agent_step.h"
#include "assistant/extagent.h"
#include "platform/core/queue.h"

namespace assistant {

// Shows the steps of `steps` (one topic's, in step order, as the train window lists them) for
// editing, on the calling thread; the steps are written back when the window closes.
void ShowAllSteps(ZOVAgentClass& agent, platform::Queue<AgentStepGroup>& steps);

}  // namespace assistant
