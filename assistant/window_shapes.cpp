// The assistant's window shapes.
#include "assistant/window_shapes.h"

namespace assistant {

void RoundCorners(ZOVAgentClass& /*agent*/, platform::ui::WindowHandle /*window*/) {}

void BalloonShape(ZOVAgentClass& /*agent*/, platform::ui::WindowHandle /*window*/,
                  platform::ui::FieldId /*first*/, platform::ui::FieldId /*last*/,
                  uint8_t /*rounded_controls*/) {}

}  // namespace assistant
