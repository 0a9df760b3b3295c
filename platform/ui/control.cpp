/*
 * Keeps one control's properties in a PropertyStore built from its family's property table, and
 * answers a few properties from its own fields or from the window instead (Type, Parent, Child,
 * ChildIndex, Visible, and Width and Height while sizing to text). A program set that changes a
 * shown property marks the control dirty and reports it through Window::NoteChanged; Flush later
 * sends one View() snapshot to the backend. The bound variable reaches the screen through
 * DisplayVariable, ForceDisplay and ShowVariable and comes back through UpdateVariable and
 * AcceptScreen. shown_ remembers the variable's text last shown, so DISPLAY can tell a program
 * change from the user's typing.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/ui/control_family.h"
#include "platform/ui/internal/thread_state.h"
#include "platform/ui/runtime_lock.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// Alert fills slots 1 to 255 in order; once every slot holds a key, another key is not added.
constexpr int32_t kAlertSlots = 255;

}  // namespace

// Uses the family's property table; subclasses that need a different table call the protected
// constructor directly.
Control::Control(Window& window, FieldId field, ControlType type, std::string equate,
                 FieldId parent)
    : Control(window, field, type, std::move(equate), parent, FamilyOf(type).properties()) {}

Control::Control(Window& window, FieldId field, ControlType type, std::string equate,
                 FieldId parent, const PropertyTable& table)
    : window_(window),
      field_(field),
      type_(type),
      equate_(std::move(equate)),
      parent_(parent),
      props_(table) {}

std::string Control::Get(Prop p, int32_t index) const {
  switch (p) {
    case Prop::Type:
      return std::to_string(static_cast<int32_t>(type_));
    case Prop::Parent:
      return std::to_string(parent_);
    case Prop::Child: {
      // Empty past the last child, as the runtime answers.
      const FieldId child = window_.Child(field_, index);
      return child != kNoField ? std::to_string(child) : std::string();
    }
    // One-based position among the parent's children on the same side of zero as this field; the
    // sign of the field number separates the two groups. Example: children -1, 3, -2, 5 give field
    // 5 the answer "2". A field not found among the children answers "".
    case Prop::ChildIndex: {
      // Menu entries count among menu entries (the menu bar holds the menus), other controls
      // among other controls.
      int32_t index = 0;
      for (int32_t i = 1;; ++i) {
        const FieldId sibling = window_.Child(parent_, i);
        if (sibling == kNoField) return std::string();
        if ((sibling < 0) != (field_ < 0)) continue;
        ++index;
        if (sibling == field_) return std::to_string(index);
      }
    }
    case Prop::Visible:
      return window_.IsVisible(*this) ? "1" : "";
    case Prop::Width:
    case Prop::Height:
      return Extent(p);
    default:
      return props_.Get(p, index);
  }
}

std::string Control::Extent(Prop p) const {
  std::string stored = props_.Get(p);
  // A nonzero stored size always wins; only a 0 on a control that sizes to its text is measured.
  if (!sizes_to_text_ || TextToNumber(stored) != 0) return stored;
  // The text and font decide the size; it is measured again only when either changed.
  const bool pixels = !window_.Get(kNoField, Prop::Pixels).empty();
  // The cache key joins the text, the unit mode and the four font properties with \x01, so a
  // change to any one of them, such as a new FontSize, measures again; the members are mutable so
  // the const Get can fill the cache.
  std::string key = text() + (pixels ? "\x01p" : "\x01u");
  for (Prop font : {Prop::Font, Prop::FontSize, Prop::FontStyle, Prop::FontCharSet}) {
    key += '\x01' + props_.Get(font);
  }
  if (key != natural_key_) {
    natural_ = TextExtent(text());
    natural_key_ = std::move(key);
  }
  return std::to_string(p == Prop::Width ? natural_.width : natural_.height);
}

// Asks the backend for the pixel size of a view carrying `text` and this control's properties,
// then turns pixels into window units.
RectDu Control::TextExtent(std::string_view text) const {
  const bool pixels = !window_.Get(kNoField, Prop::Pixels).empty();
  ControlView v;
  v.field = field_;
  v.type = type_;
  v.text = std::string(text);
  v.properties = props_.values();
  const SizePx px = detail::Backend().NaturalSize(window_.handle(), v);
  const TextMetrics m = detail::Backend().Metrics();
  // Whole units, rounded up, so the text always fits.
  const auto units = [&](int32_t size, int32_t per, int32_t unit) {
    // Width units are quarter characters and height units eighth characters, rounded up. Example:
    // 45 px at 7 px per character gives (180 + 6) / 7 = 26. In pixel mode, or when the backend
    // reports no metric, the pixel size is returned unchanged.
    if (pixels || per <= 0) return size;
    return (size * unit + per - 1) / per;
  };
  return {0, 0, units(px.width, m.average_char_width_px, 4), units(px.height, m.char_height_px, 8)};
}

void Control::Set(Prop p, std::string_view value, int32_t index) {
  AssertRuntimeLockHeld();
  // ScreenText goes through SetScreenTextFromProgram so that Touched is cleared and the screen
  // serial moves, as for DISPLAY.
  if (p == Prop::ScreenText) {
    SetScreenTextFromProgram(value);
    return;
  }
  // Changed runs only when the store hands back the property's definition.
  if (const PropertyDef* def = props_.Set(p, value, index)) Changed(*def, index);
}

void Control::SetNumber(Prop p, int64_t value, int32_t index) {
  Set(p, std::to_string(value), index);
}

int64_t Control::GetNumber(Prop p, int32_t index) const {
  // The cast drops any fraction toward zero.
  return static_cast<int64_t>(TextToNumber(Get(p, index)));
}

void Control::Changed(const PropertyDef& def, int32_t /*index*/) {
  // Properties the display does not show leave the control clean.
  if (!def.shown) return;
  dirty_ = true;
  // The serial tells the backend that the program, not the user, moved the selection;
  // SetSelectionFromUser leaves it alone.
  if (def.prop == Prop::SelStart || def.prop == Prop::SelEnd) ++selection_serial_;
  // Showing and hiding, choosing another tab, and disabling a container change what the
  // controls inside show.
  const bool layout = def.prop == Prop::Hide ||
                      (def.prop == Prop::Selected && FamilyOf(type_).chooses_pages) ||
                      (def.prop == Prop::Disable && FamilyOf(type_).container);
  // `layout` tells the window that controls other than this one may now show differently.
  window_.NoteChanged({}, *this, layout);
}

bool Control::IsAlerted(KeyCode key) const {
  // Key 0 marks an empty slot, so it never counts as alerted.
  if (key == 0) return false;
  const std::string k = std::to_string(key);
  for (const auto& [slot, value] : props_.values()) {
    // Each indexed Alrt entry holds the key as decimal text; slot.first is the property number.
    if (slot.first == static_cast<int32_t>(Prop::Alrt) && value == k) return true;
  }
  return false;
}

void Control::Alert(KeyCode key) {
  // A key already alerted keeps its slot, so Alert never adds a duplicate.
  if (IsAlerted(key)) return;
  for (int32_t slot = 1; slot <= kAlertSlots; ++slot) {
    if (GetNumber(Prop::Alrt, slot) == 0) {
      SetNumber(Prop::Alrt, key, slot);
      return;
    }
  }
}

bool Control::TakesText() const { return FamilyOf(type_).takes_text; }

bool Control::TakesFocus() const { return FamilyOf(type_).takes_focus; }

void Control::DisplayVariable() {
  AssertRuntimeLockHeld();
  if (!use_) return;
  std::string value = use_.read();
  // Rewriting only a changed variable keeps what the user is typing: the screen text is
  // the user's until it is accepted, unless the program changed the variable meanwhile.
  if (shown_valid_ && value == shown_) return;
  shown_ = std::move(value);
  shown_valid_ = true;
  SetScreenTextFromProgram(ScreenTextFor(shown_));
}

void Control::ForceDisplay() {
  AssertRuntimeLockHeld();
  if (!use_) return;
  // Forgetting what was shown makes DisplayVariable's comparison fail, so the screen is always
  // rewritten.
  shown_valid_ = false;
  DisplayVariable();
}

void Control::ShowVariable() {
  AssertRuntimeLockHeld();
  if (!use_) return;
  std::string value = use_.read();
  const std::string screen = ScreenTextFor(value);
  // Unlike DisplayVariable, this also compares the current screen text, so it overwrites what the
  // user typed, yet sends nothing when variable and screen already agree.
  const bool showing = shown_valid_ && value == shown_ && screen_text() == screen;
  shown_ = std::move(value);
  shown_valid_ = true;
  if (!showing) SetScreenTextFromProgram(screen);
}

void Control::UpdateVariable() {
  AssertRuntimeLockHeld();
  // Touched is cleared even on an unbound control.
  props_.Set(Prop::Touched, "");
  if (!use_) return;
  // The picture is removed first and the range applied afterwards.
  use_.write(WithinRange(VariableTextFor(screen_text())));
  // The variable may cut the text to its declared size; what it holds now is what was shown.
  shown_ = use_.read();
  shown_valid_ = true;
}

std::string Control::WithinRange(std::string text) const {
  // A number typed into a spin stays within the range its arrows keep to; the program's own
  // values and a spin over rows are left alone.
  if (!FamilyOf(type_).steps_rows || !Numeric(text)) return text;
  const std::string low = Get(Prop::RangeLow);
  const std::string high = Get(Prop::RangeHigh);
  double value = TextToNumber(text);
  if (!high.empty()) value = std::min(value, TextToNumber(high));
  if (!low.empty()) value = std::max(value, TextToNumber(low));
  // Example: a spin with range 1 to 10 turns a typed "25" into "10", while "05" stays "05" because
  // its value is unchanged. When RangeLow exceeds RangeHigh, RangeLow wins because it is applied
  // last.
  return value == TextToNumber(text) ? text : NumberToText(value);
}

void Control::AcceptScreen() {
  UpdateVariable();
  if (!use_) return;
  // The screen shows what the variable took: cut, a number, or written with the picture.
  const std::string screen = ScreenTextFor(shown_);
  // Nothing is sent when the screen already matches.
  if (screen != screen_text()) SetScreenTextFromProgram(screen);
}

std::string Control::ScreenTextFor(std::string_view value) const {
  const std::string picture = NumberPicture();
  return picture.empty() ? std::string(value) : Format(value, picture);
}

std::string Control::VariableTextFor(std::string_view text) const {
  const std::string picture = NumberPicture();
  return picture.empty() ? std::string(text) : Deformat(text, picture);
}

std::string Control::NumberPicture() const {
  if (!FamilyOf(type_).types_numbers) return {};
  std::string picture = Get(Prop::Picture);
  return IsNumericPicture(picture) ? picture : std::string();
}

void Control::SetScreenTextFromUser(Badge<Window>, std::string_view text) {
  AssertRuntimeLockHeld();
  // Neither dirty nor the screen serial moves, because the display already shows what the user
  // typed; the Badge limits callers to Window.
  props_.Set(Prop::ScreenText, text);
  props_.Set(Prop::Touched, "1");
}

void Control::SetScreenTextFromProgram(std::string_view text) {
  AssertRuntimeLockHeld();
  props_.Set(Prop::ScreenText, text);
  props_.Set(Prop::Touched, "");
  // The serial lets the backend tell a program-set text from the user's own.
  ++screen_serial_;
  dirty_ = true;
  window_.NoteChanged({}, *this, false);
}

void Control::SetSelectionFromUser(Badge<Window>, int32_t start, int32_t end) {
  AssertRuntimeLockHeld();
  props_.Set(Prop::SelStart, std::to_string(start));
  // Not marked dirty, because the display already shows this selection.
  props_.Set(Prop::SelEnd, std::to_string(end));
}

ControlView Control::View() const {
  ControlView v;
  v.field = field_;
  v.type = type_;
  v.equate = equate_;
  v.parent = parent_;
  // Width and Height go through Get, so a control that sizes to its text reports its measured
  // size.
  v.at = {static_cast<int32_t>(GetNumber(Prop::Xpos)), static_cast<int32_t>(GetNumber(Prop::Ypos)),
          static_cast<int32_t>(GetNumber(Prop::Width)),
          static_cast<int32_t>(GetNumber(Prop::Height))};
  v.text = text();
  v.screen_text = screen_text();
  v.screen_serial = screen_serial_;
  v.selection_serial = selection_serial_;
  v.visible = window_.IsVisible(*this);
  v.enabled = window_.IsEnabled(*this);
  v.selected = selected();
  v.properties = props_.values();
  return v;
}

void Control::Flush(Badge<Window>, DisplayBackend& backend, WindowHandle window) {
  if (!dirty_) return;
  // Cleared before the view is sent.
  dirty_ = false;
  backend.UpdateControl(window, View());
}

}  // namespace platform::ui
