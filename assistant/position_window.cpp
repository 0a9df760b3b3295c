// The position window.
#include "assistant/position_window.h"

namespace assistant {}  // namespace assistant
