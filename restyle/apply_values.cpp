// Applying a set to a control: its enabled values of the properties listed for the control's
// type, runtime properties set on the control, the custom ones by their own layouts.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/eval/evaluate.h"
#include "platform/ui/codes.h"
#include "platform/ui/property_registry.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/value_layout.h"

namespace restyle {
namespace {

using platform::ui::FieldId;
using platform::ui::Prop;

// The ZOVPROPERTIESFILE name under which a Font value is the whole font layout; under
// "FONTNAME" the same number takes the face alone.
constexpr std::string_view kFontLayoutProperty = "FONT";

using layout::Chars;

std::string NumberText(std::string_view value, layout::Span span) {
  return std::to_string(layout::NumberAt(value, span));
}

// A stored value for a runtime property that holds a LONG (a colour: 32 bits, signed or not),
// kept within that range: whatever reads the property back narrows it to its own type.
std::string WithinPropertyRange(Prop p, std::string value) {
  const platform::ui::PropertyInfo* info = platform::ui::FindProperty(p);
  if (info == nullptr) return value;
  int64_t low = std::numeric_limits<int32_t>::min();
  int64_t high = std::numeric_limits<int32_t>::max();
  switch (info->kind) {
    case platform::ui::ValueKind::kNumber:
    case platform::ui::ValueKind::kKey:
      break;
    case platform::ui::ValueKind::kColour:
      high = std::numeric_limits<uint32_t>::max();
      break;
    default:
      return value;
  }
  const std::optional<double> number = platform::ParseNumber(value);
  if (!number || (*number >= static_cast<double>(low) && *number <= static_cast<double>(high))) {
    return value;
  }
  return std::to_string(*number < static_cast<double>(low) ? low : high);
}

}  // namespace

void ZOVRestyleClass::ApplySet(int32_t set_id, FieldId control, int32_t type,
                               ResizeRecord* geometry) {
  if (!FindSnapshot(control)) return;
  platform::ui::Window& window = *PROCEDUREWINDOW;
  for (const TypePropertyRow& row : TypeProperties(type)) {
    const ControlPropertyGroup* kept = PassValue(set_id, "property " + std::to_string(row.number));
    if (kept == nullptr) continue;
    pass_value_ = *kept;
    const std::string_view stored = pass_value_.VALUE.view();
    if (row.number > 0) {
      const auto p = static_cast<Prop>(row.number);
      if (p == Prop::Font && platform::Upper(row.property) == kFontLayoutProperty) {
        ApplyFontLayout(control, stored, geometry);
        continue;
      }
      std::string value;
      if (pass_value_.CLARIONVALUE == 1) {
        value = platform::Evaluate(ResolvePropertyReferences(window, *CONTROLPROPERTIESQUEUE,
                                                             *CLARIONCONTROLPROPERTIESQUEUE,
                                                             platform::Clip(stored), control));
      } else {
        value = platform::Clip(stored);
      }
      value = WithinPropertyRange(p, std::move(value));
      window.Set(control, p, value);
      NoteStyled(control, p);
      // A styled face or size is the control's own from here on: sizing keeps it, as much of
      // it as its BYTE holds.
      if (geometry != nullptr && p == Prop::Font) geometry->FONTNAME = value;
      if (geometry != nullptr && p == Prop::FontSize) {
        geometry->FONTSIZE = platform::ClampedTo<uint8_t>(platform::TextToNumber(value));
      }
      continue;
    }
    switch (row.number) {
      case kMarkSelectedControl:
        // The colour keeps its 32 bits (a system colour is 80000000h and up), the code its
        // low ones: both narrow modulo their width, as the runtime's assignment does.
        STYLEPROPERTIES.MARKSELECTEDCONTROLACTIVE = 1;
        STYLEPROPERTIES.MARKSELECTEDCONTROLCOLOR =
            static_cast<int32_t>(layout::NumberAt(stored, layout::kColor));
        STYLEPROPERTIES.MARKSELECTEDCONTROLSYMBOL =
            static_cast<int32_t>(layout::NumberAt(stored, layout::kMarkSymbol));
        STYLEPROPERTIES.MARKSELECTEDCONTROLCONFIGURATION =
            static_cast<uint8_t>(layout::NumberAt(stored, layout::kMarking));
        break;
      case kWindowRoundness:
        STYLEPROPERTIES.WINDOWROUNDNESS =
            platform::ClampedTo<int16_t>(platform::TextToNumber(platform::Clip(stored)));
        break;
      case kControlPositionAndSize:
        ApplyPosition(control, stored, geometry);
        break;
      case kImageOnControl:
        ApplyImageOnControl(control, stored);
        break;
      default:
        break;
    }
  }
}

void ZOVRestyleClass::ApplyFontLayout(FieldId control, std::string_view font,
                                      ResizeRecord* geometry) {
  platform::ui::Window& window = *PROCEDUREWINDOW;
  const std::string face = platform::Clip(Chars(font, layout::kFontFace));
  const std::string size = NumberText(font, layout::kFontSize);
  window.Set(control, Prop::Font, face);
  window.Set(control, Prop::FontSize, size);
  window.Set(control, Prop::FontColor, NumberText(font, layout::kColor));
  window.Set(control, Prop::FontStyle, NumberText(font, layout::kFontStyle));
  window.Set(control, Prop::FontCharSet, NumberText(font, layout::kFontCharSet));
  for (Prop p : {Prop::Font, Prop::FontSize, Prop::FontColor, Prop::FontStyle}) {
    NoteStyled(control, p);
  }
  if (geometry != nullptr) {
    geometry->FONTNAME = face;
    geometry->FONTSIZE = platform::ClampedTo<uint8_t>(platform::TextToNumber(size));
  }
}

void ZOVRestyleClass::ApplyPosition(FieldId control, std::string_view value,
                                    ResizeRecord* geometry) {
  platform::ui::Window& window = *PROCEDUREWINDOW;
  if (!FindSnapshot(control)) return;
  const ControlSnapshotRecord& registered = CONTROLPROPERTIESQUEUE->buffer;
  // Modes 1 and 2 start from the registered geometry, so a value never compounds over
  // passes. The results are the control's base geometry, before scale and image room.
  struct Side {
    Prop prop;
    int32_t registered;
    int16_t shift;
    int16_t ResizeRecord::*base;
  };
  const Side sides[] = {
      {Prop::Xpos, registered.PROP_XPOS, SHIFTXPOS, &ResizeRecord::XPOS},
      {Prop::Ypos, registered.PROP_YPOS, SHIFTYPOS, &ResizeRecord::YPOS},
      {Prop::Width, registered.PROP_WIDTH, 0, &ResizeRecord::WIDTH},
      {Prop::Height, registered.PROP_HEIGHT, 0, &ResizeRecord::HEIGHT},
  };
  platform::Queue<ResizeRecord>& resize = *RESIZEQUEUE;
  resize.ClearBuffer();
  resize.buffer.CONTROLEQUATE = control;
  const platform::QueueKey by_control = {resize.Asc(&ResizeRecord::CONTROLEQUATE)};
  const bool has_entry = resize.GetByKey(by_control);
  bool changed_any = false;
  const layout::PositionAndSize group = layout::ReadPositionAndSize(value);
  for (size_t i = 0; i < group.size(); ++i) {
    if (group[i].change == 0) continue;
    const int16_t amount = group[i].amount;
    const Side& side = sides[i];
    int32_t base = 0;
    switch (group[i].processing) {
      case layout::kAbsolute:
        base = amount - side.shift;
        break;
      case layout::kShift:
        base = side.registered + amount;
        break;
      case layout::kPercentage:
        base = static_cast<int32_t>(side.registered * (amount / 100.0));
        break;
      default:
        continue;
    }
    if (side.prop == Prop::Width || side.prop == Prop::Height) base = std::max(base, 0);
    // The base geometry is kept in SHORTs; a shift or percentage can go beyond them.
    const int16_t kept = platform::ClampedTo<int16_t>(base);
    window.Set(control, side.prop, std::to_string(kept + side.shift));
    if (has_entry) resize.buffer.*side.base = kept;
    if (geometry != nullptr) geometry->*side.base = kept;
    changed_any = true;
  }
  if (has_entry && changed_any) resize.Put();
}

void ZOVRestyleClass::ApplyImageOnControl(FieldId control, std::string_view value) {
  platform::ui::Window& window = *PROCEDUREWINDOW;
  platform::Queue<ImageButtonRecord>& pairs = *IMAGEBUTTONQUEUE;
  FieldId image = 0;
  for (size_t i = 1; i <= pairs.Records(); ++i) {
    if (pairs.entry(i).PARENTCONTROLEQUATE == control) image = pairs.entry(i).CONTROLEQUATE;
  }
  if (image == 0) {
    const auto parent =
        static_cast<FieldId>(platform::TextToNumber(window.Get(control, Prop::Parent)));
    image = window.Create(0, platform::ui::ControlType::kImage, parent);
    if (image == 0) return;
    pairs.ClearBuffer();
    pairs.buffer.PARENTCONTROLEQUATE = control;
    pairs.buffer.CONTROLEQUATE = image;
    pairs.Add();
  }
  overlays_applied_.insert(control);
  window.Set(image, Prop::Hide, "1");
  window.Set(image, Prop::Text, platform::Clip(Chars(value, layout::kImageFile)));
  const std::string_view mode = Chars(value, layout::kImageMode);
  window.Set(image, Prop::Tiled, mode == "1" || mode == "2" ? "0" : "1");
  window.Set(image, Prop::Centered, mode == "2" ? "1" : "0");
  const std::string_view look = Chars(value, layout::kImageLook);
  if (look == "2") {
    window.Set(control, Prop::Trn, "1");
    NoteStyled(control, Prop::Trn);
  }
  if (look == "3") {
    window.Set(control, Prop::Flat, "1");
    NoteStyled(control, Prop::Flat);
  }
}

void ZOVRestyleClass::NoteStyled(FieldId control, Prop p) { styled_[control].insert(p); }

}  // namespace restyle
