// The shapes of the assistant's windows: rounded corners, and a see-through balloon of a
// window's frame or controls and its title bar.
#pragma once

#include <cstdint>

#include "platform/ui/forward.h"

namespace assistant {

class ZOVAgentClass;

// The window's region := its rectangle with corners rounded 15 by 15 pixels.
void RoundCorners(ZOVAgentClass& agent, platform::ui::WindowHandle window);
// The window's region := its title bar and, with `rounded_controls` 0, its frame ring, or
// with it 1, nothing of the frame; then every visible control of the fields `first` to `last`
// (1 to -1: none), rounded 12 by 12 with `rounded_controls`.
void BalloonShape(ZOVAgentClass& agent, platform::ui::WindowHandle window,
                  platform::ui::FieldId first, platform::ui::FieldId last,
                  uint8_t rounded_controls);

}  // namespace assistant
