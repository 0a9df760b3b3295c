// The style manager's windows at the display's font: a button as wide as its caption needs,
// and a list as wide as its longest row needs, the window growing with it. Texts are
// measured as the display shows them, in the font of the control that shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/forward.h"

namespace stylemanager {

// Widens every button of `window` whose caption does not fit it to the width the caption
// needs, keeping its middle where it was but inside the window. A shaped window's outline
// takes in what a widened button has outside it. Requires the runtime lock.
void FitButtonsToCaptions(platform::ui::Window& window);

// Makes list `list` of `window` wide enough to show each of `rows` whole, where `beside`
// dialog units of the list go to other things (columns before the text's, its indent, the
// scroll bar): the window grows by the room missing, every control right of the list's
// middle moves right by as much, and the controls across that line, the list among them,
// grow by as much. Nothing changes when every row fits. Requires the runtime lock.
void MakeRoomForRows(platform::ui::Window& window, platform::ui::FieldId list,
                     const std::vector<std::string>& rows, int32_t beside);

}  // namespace stylemanager
