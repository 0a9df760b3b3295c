#include "assistant/steps_window.h"

#include "platform/core/call_trace.h"

namespace assistant {

void ShowAllSteps(ZOVAgentClass& /*agent*/, platform::Queue<AgentStepGroup>& /*steps*/) {
  platform::TraceCall("ShowAllSteps");
}

}  // namespace assistant
