/*
 * Resizes controls from the width of their texts, reading and writing positions and sizes as text
 * properties in dialog units. FitButtonsToCaptions widens each button whose caption does not fit,
 * keeps it centred where it was and inside the window, and grows a shaped window's outline to
 * cover buttons that now reach past it. MakeRoomForRows widens a list until its widest row plus
 * the extra room fits. Controls right of the list's middle shift by the same amount, and the
 * window grows by it too.
 */
#include "stylemanager/window_fit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/number.h"
#include "platform/region/region.h"
#include "platform/region/shapes.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "platform/ui/control.h"
#include "platform/ui/desktop.h"
#include "platform/ui/window.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using ui::FieldId;
using ui::Prop;

// Reads a property as a number; the callers use field 0 for the window itself.
int32_t Number(const ui::Window& window, FieldId field, Prop p) {
  return static_cast<int32_t>(platform::TextToNumber(window.Get(field, p)));
}

}  // namespace

void FitButtonsToCaptions(ui::Window& window) {
  const int32_t window_width = Number(window, 0, Prop::Width);
  // A shaped window's outline is in pixels from the window's own corner; the controls are in
  // dialog units of its client.
  std::optional<platform::region::Region> outline;
  if (const platform::region::Region* shape = window.shape()) outline = *shape;
  bool outline_grew = false;
  const ui::TextMetrics m = ui::GetTextMetrics();
  const int32_t dx = ui::GetSystemMetrics(ui::kSmCxFrame);
  const int32_t dy = ui::GetSystemMetrics(ui::kSmCyCaption) + ui::GetSystemMetrics(ui::kSmCyFrame);
  for (const FieldId field : window.Fields()) {
    const ui::Control* c = window.control(field);
    if (field <= 0 || c == nullptr || c->type() != ui::ControlType::kButton) continue;
    const std::string caption = window.Get(field, Prop::Text);
    if (caption.empty()) continue;
    const int32_t width = Number(window, field, Prop::Width);
    // Capped at the window's width, so even a very long caption makes the button no wider than the
    // window.
    const int32_t needed = std::min(c->TextExtent(caption).width, window_width);
    if (needed <= width) continue;
    const int32_t middle = Number(window, field, Prop::Xpos) + width / 2;
    // Example: a 40-wide button at x 100 has its middle at 120; needing 60, it goes to x 90, which
    // is then clamped to between 0 and window_width - needed.
    const int32_t x = std::max(0, std::min(middle - needed / 2, window_width - needed));
    window.Set(field, Prop::Xpos, std::to_string(x));
    window.Set(field, Prop::Width, std::to_string(needed));
    if (!outline) continue;
    // Where the wider button leaves the outline, the outline takes it in: a caption cut off
    // by the window's shape would not show whole either.
    const int32_t y = Number(window, field, Prop::Ypos);
    const int32_t height = Number(window, field, Prop::Height);
    // The new button rectangle in pixels, shifted by the frame width and by the caption-plus-frame
    // height, because the outline starts at the window's outer corner.
    const platform::region::Region button = platform::region::CreateRectRgn(
        ui::HorizontalPixels(x, m) + dx, ui::VerticalPixels(y, m) + dy,
        ui::HorizontalPixels(x + needed, m) + dx, ui::VerticalPixels(y + height, m) + dy);
    const platform::region::Region joined =
        platform::region::Region::Combine(*outline, button, platform::region::CombineMode::kOr);
    // An unchanged union means the button already lay wholly inside the outline.
    if (joined == *outline) continue;
    outline = joined;
    outline_grew = true;
  }
  // The region is set once, after all buttons, and only when some button grew it.
  if (outline_grew) ui::SetWindowRgn(window.handle(), std::move(*outline), /*redraw=*/true);
}

void MakeRoomForRows(ui::Window& window, FieldId list, const std::vector<std::string>& rows,
                     int32_t beside) {
  const ui::Control* shown = window.control(list);
  if (shown == nullptr) return;
  int32_t widest = 0;
  for (const std::string& row : rows) widest = std::max(widest, shown->TextExtent(row).width);
  // Example: list width 100, widest row 90 and beside 20 give room 10; room of 0 or less changes
  // nothing.
  const int32_t room = beside + widest - Number(window, list, Prop::Width);
  if (room <= 0) return;
  const int32_t at = Number(window, list, Prop::Xpos) + Number(window, list, Prop::Width) / 2;
  for (const FieldId field : window.Fields()) {
    const int32_t x = Number(window, field, Prop::Xpos);
    const int32_t width = Number(window, field, Prop::Width);
    if (field <= 0 || width <= 0) continue;
    // Controls starting at or right of the list's middle move right by room. Those starting left
    // of the middle but reaching past it widen instead, and the list itself is one of them.
    if (x >= at) {
      window.Set(field, Prop::Xpos, std::to_string(x + room));
    } else if (x + width > at) {
      window.Set(field, Prop::Width, std::to_string(width + room));
    }
  }
  window.Set(0, Prop::Width, std::to_string(Number(window, 0, Prop::Width) + room));
}

}  // namespace stylemanager
