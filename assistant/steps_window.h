// The steps window: every step of a topic shown on the screen at once.
#pragma once

#include "assistant/agent_step.h"
#include "assistant/extagent.h"
#include "platform/core/queue.h"

namespace assistant {

// Shows the steps of `steps` over the screen for editing. Stands in: it only reports its call.
void ShowAllSteps(ZOVAgentClass& agent, platform::Queue<AgentStepGroup>& steps);

}  // namespace assistant
