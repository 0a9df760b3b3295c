// Capture mode: a step or topic plays while the author can stop it with a key or a click.
#pragma once

#include "assistant/extagent.h"

namespace assistant {

// Runs on the current window until the playing ends or the author stops it. Stands in: it
// only reports its call.
void CaptureMode(ZOVAgentClass& agent);

}  // namespace assistant
