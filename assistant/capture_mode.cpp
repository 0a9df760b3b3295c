#include "assistant/capture_mode.h"

#include "platform/core/call_trace.h"

namespace assistant {

void CaptureMode(ZOVAgentClass& /*agent*/) { platform::TraceCall("CaptureMode"); }

}  // namespace assistant
