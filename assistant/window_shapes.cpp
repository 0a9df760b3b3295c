// The assistant's window shapes.
#include "assistant/window_shapes.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/region/region.h"
#include "platform/region/shapes.h"
#include "platform/ui/control.h"
#include "platform/ui/desktop.h"
#include "platform/ui/statements.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

namespace region = platform::region;
namespace ui = platform::ui;

constexpr int32_t kRoundCornerPx = 15;
constexpr int32_t kBalloonCornerPx = 20;
constexpr int32_t kControlCornerPx = 12;

// The window's rectangle on the screen; nullopt when it is not open or shown nowhere, so
// that no outline made from it hides the window.
std::optional<region::Rect> ShownRect(ui::WindowHandle window) {
  region::Rect rect;
  if (!ui::GetWindowRect(window, &rect) || rect.empty()) return std::nullopt;
  return rect;
}

// The band a line control covers, from one end to the other, wide enough either way for the
// line's pen whatever its slope: a band 3 pixels wide across and one 3 pixels high. A line
// drawn backwards (a negative width or height) has its ends the other way round, which gives
// the same band.
region::Region LineBand(const region::Rect& ends) {
  const region::Point across[] = {{ends.left - 1, ends.top},
                                  {ends.right - 1, ends.bottom},
                                  {ends.right + 2, ends.bottom + 1},
                                  {ends.left + 2, ends.top + 1}};
  const region::Point down[] = {{ends.left, ends.top - 1},
                                {ends.right, ends.bottom - 1},
                                {ends.right + 1, ends.bottom + 2},
                                {ends.left + 1, ends.top + 2}};
  return region::Region::Combine(region::CreatePolygonRgn(across, region::FillMode::kAlternate),
                                 region::CreatePolygonRgn(down, region::FillMode::kAlternate),
                                 region::CombineMode::kOr);
}

// What a shown control adds to a balloon: its rectangle in pixels from the window's corner,
// `client` being where the client area begins; a line its band.
region::Region ControlShape(const ui::Control& c, region::Point client, bool rounded) {
  const ui::RectDu px =
      ui::PixelsFromDialogUnits({static_cast<int32_t>(c.GetNumber(ui::Prop::Xpos)),
                                 static_cast<int32_t>(c.GetNumber(ui::Prop::Ypos)),
                                 static_cast<int32_t>(c.GetNumber(ui::Prop::Width)),
                                 static_cast<int32_t>(c.GetNumber(ui::Prop::Height))},
                                ui::GetTextMetrics());
  const region::Rect r{client.x + px.x, client.y + px.y, client.x + px.x + px.width,
                       client.y + px.y + px.height};
  if (c.type() == ui::ControlType::kLine) return LineBand(r);
  if (rounded) {
    return region::CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, kControlCornerPx,
                                      kControlCornerPx);
  }
  return region::CreateRectRgn(r.left, r.top, r.right, r.bottom);
}

}  // namespace

void RoundCorners(ZOVAgentClass& /*agent*/, ui::WindowHandle window) {
  const std::optional<region::Rect> rect = ShownRect(window);
  if (!rect) return;
  ui::SetWindowRgn(
      window,
      region::CreateRoundRectRgn(0, 0, rect->right - rect->left, rect->bottom - rect->top,
                                 kRoundCornerPx, kRoundCornerPx),
      /*redraw=*/true);
}

void BalloonShape(ZOVAgentClass& /*agent*/, ui::WindowHandle window, ui::FieldId first,
                  ui::FieldId last, uint8_t rounded_controls) {
  const std::optional<region::Rect> rect = ShownRect(window);
  region::Rect client;
  const ui::Window* w = ui::FindWindow(window);
  if (!rect || w == nullptr || !ui::GetClientRect(window, &client)) return;
  const int32_t width = rect->right - rect->left;
  const int32_t height = rect->bottom - rect->top;
  // The frame is as wide on every side; the caption lies above the client area.
  const int32_t border = (width - client.right) / 2;
  const int32_t title = height - client.bottom - border;

  region::Region shape;
  if (!rounded_controls) {
    // The frame ring.
    region::CombineRgn(
        shape, region::CreateRoundRectRgn(0, 0, width, height, kBalloonCornerPx, kBalloonCornerPx),
        region::CreateRoundRectRgn(border - 1, border - 1, width - border + 1, height - border + 1,
                                   kBalloonCornerPx, kBalloonCornerPx),
        region::CombineMode::kDiff);
  }
  // Every field of the range, however many (1 to -1 is none).
  for (int64_t f = first; f <= last; ++f) {
    const ui::Control* c = w->control(static_cast<ui::FieldId>(f));
    if (c == nullptr || !w->IsVisible(*c)) continue;
    region::CombineRgn(shape, shape, ControlShape(*c, {border, title}, rounded_controls != 0),
                       region::CombineMode::kOr);
  }
  // The title bar.
  region::CombineRgn(
      shape, shape,
      region::CreateRoundRectRgn(border, border, width, title, kBalloonCornerPx, kBalloonCornerPx),
      region::CombineMode::kOr);
  ui::SetWindowRgn(window, std::move(shape), /*redraw=*/true);
}

}  // namespace assistant
