// Capture mode: while a step or a topic plays for testing, the window that started it becomes
// a screen-filling see-through frame that waits for one key or one click of the author, then
// stops the character and is itself again.
#pragma once

#include "assistant/extagent.h"

namespace assistant {

// Runs on the calling thread's current window, whose own loop is handling an event, until a
// key or a mouse click. The key is taken off the queue and the click consumed, so neither
// reaches the window afterwards.
void CaptureMode(ZOVAgentClass& agent);

}  // namespace assistant
