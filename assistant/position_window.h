// BepaalAssistentPositie: the position window, in which the author points out where the
// character stands for a step.
#pragma once

#include "assistant/agent_step.h"

namespace assistant {

class ZOVAgentClass;

// Runs the position window on the calling thread until it closes. The screen shows through
// the window; the character follows the mouse, or stands where a left click pinned it. "Accept
// new &Position" and a double click store the chosen place in the step's POSITIONX and
// POSITIONY (pixels from WINDOWPOSX, WINDOWPOSY), the menu's choice also the chosen corner in
// CURSORPOSTOVAGENT; Escape and "&Cancel" leave the step as it was.
void BepaalAssistentPositie(ZOVAgentClass& agent, AgentStepGroup& step);

}  // namespace assistant
