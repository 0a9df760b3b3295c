// ZOVAgentClass.OpenPlayControl and the play-control bar on a thread of its own.
#include "assistant/extagent.h"
#include "platform/core/call_trace.h"

namespace assistant {

void ZOVAgentClass::OpenPlayControl() { platform::TraceCall("ZOVAgentClass.OpenPlayControl"); }

}  // namespace assistant
