// BepaalAssistentPositie: the position window, in which the author points out where the
// character stands for a step.
#pragma once

namespace assistant {

class ZOVAgentClass;

}  // namespace assistant
