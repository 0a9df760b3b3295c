// The styling pass: the window sized for its scale, then the window and each of its controls
// styled and placed, or, with styling off, the registered look restored.
#include <algorithm>
#include <string>

#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/ui/codes.h"
#include "platform/ui/statements.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_registry.h"

namespace restyle {
namespace {

using platform::ui::FieldId;
using platform::ui::Prop;

constexpr std::string_view kMessageProcedure = "~ZOVRestyleMessage~";
constexpr std::string_view kSavePositionGroup = "~Save Window position and size~";

int64_t Number(const platform::ui::Window& window, FieldId field, Prop p) {
  // Reads the property's text as a number and clamps it into int64_t.
  return platform::ClampedTo<int64_t>(platform::TextToNumber(window.Get(field, p)));
}

// Characters `from` to `from` + 9 (from 1) of a stored position and size, as a number.
int64_t Field10(std::string_view value, size_t from) {
  // A value that ends before `from` reads as 0. If it ends inside the ten characters, substr
  // returns the shorter tail. For example, from 21 reads characters 21 to 30, which are indexes 20
  // to 29.
  if (value.size() < from) return 0;
  return platform::ClampedTo<int64_t>(platform::TextToNumber(value.substr(from - 1, 10)));
}

}  // namespace

bool ZOVRestyleClass::SkippedInPass(FieldId field) {
  platform::ui::Window& window = *PROCEDUREWINDOW;
  // Returns true for toolbar controls, types outside 1 to 127, menus, menu items, image equates
  // and controls without a resize record.
  if (window.Get(field, Prop::InToolBar) == "1") return true;
  const int64_t type = Number(window, field, Prop::Type);
  if (type < 1 || type > 127) return true;
  if (type == static_cast<int64_t>(platform::ui::ControlType::kMenu) ||
      type == static_cast<int64_t>(platform::ui::ControlType::kItem)) {
    return true;
  }
  platform::Queue<ImageEquateRecord>& images = *IMAGEEQUATEQUEUE;
  for (size_t i = 1; i <= images.Records(); ++i) {
    if (images.entry(i).IMAGEEQUATE == field) return true;
  }
  platform::Queue<ResizeRecord>& geometry = *RESIZEQUEUE;
  // On a false result the RESIZEQUEUE buffer is left holding this control's resize record. Restyle
  // copies that buffer immediately afterwards.
  geometry.ClearBuffer();
  geometry.buffer.CONTROLEQUATE = field;
  return !geometry.GetByKey({geometry.Asc(&ResizeRecord::CONTROLEQUATE)});
}

void ZOVRestyleClass::SizeWindow(int16_t width, int16_t height, int16_t& cx, int16_t& cy) {
  platform::ui::Window& window = *PROCEDUREWINDOW;
  const double w = width;
  const double h = height;
  const double ow = ORGINALWIDTH;
  const double oh = ORGINALHEIGHT;
  const bool maximized = window.maximized();
  const bool centred = STYLEPROPERTIES.CENTERCONTROLS != 0;
  cx = 0;
  cy = 0;
  if (WINDOWRESTYLED == 0) {
    // On the first pass the scale is the smaller ratio, so the content fits both ways. Example: an
    // original of 400×300 in an 800×450 window gives min(2, 1.5) = 1.5.
    RATIO = STYLEPROPERTIES.RESIZEWINDOW != 0 ? std::min(w / ow, h / oh) : 1.0;
    int32_t shift_x = 0;
    int32_t shift_y = 0;
    for (size_t i = 1; i <= IMAGEQUEUE->Records(); ++i) {
      const ImageQueueRecord& image = IMAGEQUEUE->entry(i);
      // The room added for images is the largest shift of any image, taken either as a percentage
      // of the original size or as a fixed amount. Example: 10% of width 400 is 40, which scales
      // by 1.5 to a SHIFTXPOS of 60.
      const int32_t x = image.SHIFTXINPERCENTAGE != 0
                            ? static_cast<int32_t>(image.SHIFTXPOS * ow / 100)
                            : image.SHIFTXPOS;
      const int32_t y = image.SHIFTYINPERCENTAGE != 0
                            ? static_cast<int32_t>(image.SHIFTYPOS * oh / 100)
                            : image.SHIFTYPOS;
      shift_x = std::max(shift_x, x);
      shift_y = std::max(shift_y, y);
    }
    SHIFTXPOS = static_cast<int16_t>(shift_x * RATIO);
    SHIFTYPOS = static_cast<int16_t>(shift_y * RATIO);
    // A maximized window cannot grow, so the scale is reduced to make the original size plus the
    // shift room fit.
    if (maximized) RATIO = std::min(w / (ow + SHIFTXPOS), h / (oh + SHIFTYPOS));
    int64_t x = Number(window, 0, Prop::Xpos);
    int64_t y = Number(window, 0, Prop::Ypos);
    // When the window is declared centred, it moves back by half the added room so it stays
    // centred. The move happens only while the coordinate stays positive.
    if (!window.Get(0, Prop::Center).empty() && !maximized) {
      if (x - SHIFTXPOS / 2 > 0) x -= SHIFTXPOS / 2;
      if (y - SHIFTYPOS / 2 > 0) y -= SHIFTYPOS / 2;
    }
    if (centred) {
      const double used_w = maximized ? (ow + SHIFTXPOS) * RATIO : ow * RATIO;
      const double used_h = maximized ? (oh + SHIFTYPOS) * RATIO : oh * RATIO;
      // Centring offset is half the unused space. Example: w 800, ow 400 and RATIO 1.5 use 600, so
      // cx is 100.
      cx = static_cast<int16_t>((w - used_w) / 2);
      cy = static_cast<int16_t>((h - used_h) / 2);
    }
    if (!maximized) {
      // A window that is not maximized grows by the shift room, and restored_room_x_ and
      // restored_room_y_ record that room.
      window.SetPosition(0, static_cast<int32_t>(x), static_cast<int32_t>(y), width + SHIFTXPOS,
                         height + SHIFTYPOS);
      restored_room_x_ = SHIFTXPOS;
      restored_room_y_ = SHIFTYPOS;
    }
    return;
  }
  // Later passes first divide the shift by the previous ratio to recover the unscaled room, then
  // scale it by the new ratio. Example: a SHIFTXPOS of 60 at ratio 1.5 is 40 unscaled, which
  // becomes 80 at ratio 2. A PREVIOUSRATIO of 0 counts as 1.
  const double pr = PREVIOUSRATIO != 0 ? PREVIOUSRATIO : 1.0;
  if (STYLEPROPERTIES.RESIZEWINDOW != 0) {
    // The limiting side is chosen by comparing w/ow with h/oh. Its ratio is then taken against
    // that side's original size plus the unscaled room.
    RATIO = w / ow < h / oh ? w / (ow + SHIFTXPOS / pr) : h / (oh + SHIFTYPOS / pr);
  } else {
    RATIO = 1.0;
  }
  SHIFTXPOS = static_cast<int16_t>(SHIFTXPOS / pr * RATIO);
  SHIFTYPOS = static_cast<int16_t>(SHIFTYPOS / pr * RATIO);
  if (!maximized) {
    restored_room_x_ = SHIFTXPOS;
    restored_room_y_ = SHIFTYPOS;
  }
  if (centred) {
    // The centring offset here leaves the shift room out of the space that is split.
    cx = static_cast<int16_t>(((w - SHIFTXPOS) - ow * RATIO) / 2);
    cy = static_cast<int16_t>(((h - SHIFTYPOS) - oh * RATIO) / 2);
  }
}

void ZOVRestyleClass::Restyle(uint8_t reload, uint8_t keep) {
  // Without a window, the only work is an optional reload of the options.
  if (PROCEDUREWINDOW == nullptr) {
    if (reload == 1 && keep == 0) LoadWindowOptions();
    return;
  }
  platform::ui::Window& window = *PROCEDUREWINDOW;
  platform::ui::SetTarget(window.handle());
  // The caches are emptied, so each pass reads type properties and overlay state afresh.
  type_properties_.clear();
  overlays_applied_.clear();
  StartPassCache();
  if (reload == 1 && keep == 0) LoadWindowOptions();
  const bool message_window = PROCEDURENAME == kMessageProcedure;
  if (message_window && STYLEMANAGER != nullptr) STYLEMANAGER->BeforeMessageRestyle(*this);
  ApplyMenuTree();
  // Every return after this point goes through finish, which resets the target, ends the pass
  // cache and runs the message hook. The size is stored only when both sides are nonzero.
  const auto finish = [&](int16_t w, int16_t h) {
    if (w != 0 && h != 0) {
      OLDWINDOWWIDTH = w;
      OLDWINDOWHEIGHT = h;
    }
    if (message_window && STYLEMANAGER != nullptr) STYLEMANAGER->AfterMessageRestyle(*this);
    platform::ui::SetTarget(0);
    type_properties_.clear();
    EndPassCache();
  };
  // With styling off, the registered look is restored and the current size is recorded.
  if (STYLEPROPERTIES.DISABLERESTYLE != 0 || DONOTRESTYLETHISPROCEDURE != 0) {
    Restoring();
    finish(platform::ClampedTo<int16_t>(Number(window, 0, Prop::Width)),
           platform::ClampedTo<int16_t>(Number(window, 0, Prop::Height)));
    return;
  }
  const bool first_pass = WINDOWRESTYLED == 0;
  const std::string kept_defer = platform::ui::GetSystemProp(Prop::DeferMove);
  // During the pass, DeferMove is set to the number of control records and LazyDisplay is switched
  // on. Both are reset near the end: DeferMove keeps its earlier value only if that value was
  // negative, and is set to "0" otherwise.
  platform::ui::SetSystemProp(Prop::DeferMove, std::to_string(CONTROLPROPERTIESQUEUE->Records()));
  platform::ui::SetSystemProp(Prop::LazyDisplay, "1");
  if (STYLEPROPERTIES.AUTOMAXIMIZE != 0 && window.Get(0, Prop::Maximize) != "1") {
    window.Set(0, Prop::Maximize, "1");
    NoteStyled(0, Prop::Maximize);
  }
  // Pixels is set to "0" for the pass and restored to this kept value afterwards.
  const std::string kept_pixels = window.Get(0, Prop::Pixels);
  // The saved geometry only when the window is first styled: a pass after a resize keeps
  // the window where the user put it.
  if (STYLEPROPERTIES.WINDOWSAVEPOSITION != 0 && first_pass && IsBound()) {
    const std::string profile =
        REFCURRENTPROFILE != nullptr ? platform::Clip(REFCURRENTPROFILE->view()) : "";
    const int32_t set = GetConditionSetId(/*global=*/0, /*follow_switch=*/1, kSavePositionGroup);
    if (set != 0 && LoadGroup(pass_value_, set, "~" + profile + ":WindowPosAndSize") == 1 &&
        pass_value_.ENABLED == 1) {
      // Ten digits hold more than a LONG. A window saved with no width or height was never
      // seen so; it opens as declared.
      const std::string_view value = pass_value_.VALUE.view();
      const auto part = [&](size_t from) {
        return platform::ClampedTo<int32_t>(Field10(value, from));
      };
      // The stored value holds four ten-character numbers: x at 1, y at 11, width at 21 and height
      // at 31.
      if (part(21) > 0 && part(31) > 0) {
        window.SetPosition(0, part(1), part(11), part(21), part(31));
      }
    }
  }
  window.Set(0, Prop::Pixels, "0");
  // The scale is taken from SHORTs; a wider window counts as the widest one.
  const auto w = platform::ClampedTo<int16_t>(Number(window, 0, Prop::Width));
  const auto h = platform::ClampedTo<int16_t>(Number(window, 0, Prop::Height));
  int16_t cx = 0;
  int16_t cy = 0;
  // Sizing needs all four sizes to be positive, which keeps the ratio divisions away from zero.
  const bool sized = w > 0 && h > 0 && ORGINALWIDTH > 0 && ORGINALHEIGHT > 0;
  if (sized) {
    SizeWindow(w, h, cx, cy);
    PlaceImages();
  }
  // The window itself is styled as field 0, with no geometry.
  StyleControl(0, static_cast<int32_t>(Number(window, 0, Prop::Type)), nullptr);
  ResizeRecord geometry;
  // Fields are walked along the NextField chain until it returns 0.
  for (FieldId field = static_cast<FieldId>(Number(window, 0, Prop::NextField)); field != 0;
       field =
           static_cast<FieldId>(platform::TextToNumber(window.Get(0, Prop::NextField, field)))) {
    if (SkippedInPass(field)) continue;
    // This copy must follow SkippedInPass, which left this field's resize record in the buffer.
    geometry = RESIZEQUEUE->buffer;
    // On a first pass with no control selection, a control without a snapshot is neither styled
    // nor resized.
    if (first_pass && CONTROLSELECTION == 0 && !FindSnapshot(field)) continue;
    StyleControl(field, static_cast<int32_t>(Number(window, field, Prop::Type)), &geometry);
    ResizeControl(field, geometry, cx, cy);
  }
  for (size_t i = 1; i <= IMAGEBUTTONQUEUE->Records(); ++i) {
    const ImageButtonRecord& pair = IMAGEBUTTONQUEUE->entry(i);
    const FieldId control = pair.PARENTCONTROLEQUATE;
    // Each image-button overlay takes its parent control's final position and size.
    window.SetPosition(pair.CONTROLEQUATE,
                       static_cast<int32_t>(Number(window, control, Prop::Xpos)),
                       static_cast<int32_t>(Number(window, control, Prop::Ypos)),
                       static_cast<int32_t>(Number(window, control, Prop::Width)),
                       static_cast<int32_t>(Number(window, control, Prop::Height)));
    // An overlay whose value no longer applies to its control stays hidden.
    const bool applies = overlays_applied_.count(control) != 0;
    // An overlay follows its parent's Hide only while an overlay was applied to that parent during
    // this pass.
    window.Set(pair.CONTROLEQUATE, Prop::Hide, applies ? window.Get(control, Prop::Hide) : "1");
  }
  if (STYLEPROPERTIES.MARKSELECTEDCONTROLACTIVE != 0) MarkControl();
  if (w != 0 && h != 0) {
    // The ratio is kept for the next pass, which needs it to unscale the shift room.
    PREVIOUSRATIO = RATIO;
    if (STYLEPROPERTIES.WINDOWCHECKPOSITION != 0) CheckWindowPosition();
    if (first_pass && STYLEPROPERTIES.WINDOWROUNDNESS != 0 && STYLEMANAGER != nullptr) {
      STYLEMANAGER->RoundWindow(PROCEDUREWINDOW,
                                static_cast<uint8_t>(STYLEPROPERTIES.WINDOWROUNDNESS));
    }
  }
  window.Set(0, Prop::Pixels, kept_pixels);
  const double defer = platform::TextToNumber(kept_defer);
  platform::ui::SetSystemProp(Prop::DeferMove, defer < 0 ? kept_defer : "0");
  platform::ui::SetSystemProp(Prop::LazyDisplay, "0");
  // Marking the window as styled sends the next SizeWindow down the later-pass branch and stops
  // the saved position from being reapplied.
  WINDOWRESTYLED = 1;
  finish(w, h);
}

}  // namespace restyle
