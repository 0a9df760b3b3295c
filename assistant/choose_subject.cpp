// ZOVAgentClass.ChooseSubject: the choose-topic window.
#include <string>

#include "assistant/extagent.h"
#include "platform/core/call_trace.h"

namespace assistant {

void ZOVAgentClass::ChooseSubject(uint8_t test_mode) {
  platform::TraceCall("ZOVAgentClass.ChooseSubject " + std::to_string(test_mode));
}

}  // namespace assistant
