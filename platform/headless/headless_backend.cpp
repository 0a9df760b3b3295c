/*
 * Keeps an in-memory mirror of the program's windows and controls, so tests can inspect what would
 * be on screen and drive it as a user would. The window records, their creation order, mouse and
 * move state and the recorded calls sit behind `mutex_`. Program-side calls (CreateWindow,
 * UpdateControl and the like) overwrite the mirror, while the SetUser* calls put in what a user
 * typed, selected or placed, which MergeControl keeps across later program updates. Mouse calls
 * hit-test the mirror and post the resulting `ui::Input` with `ui::PostInput` only after the lock
 * is released. Dialogs are forwarded to whatever `DisplayDialogs` SetDialogs installed.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/core/number.h"
#include "platform/image/picture_name.h"
#include "platform/ui/control_family.h"

namespace platform::headless {
namespace {

using Properties = std::map<std::pair<int32_t, int32_t>, std::string>;

// Looks up the property under key (p, 0), so an absent property and an empty one read alike;
// callers test emptiness, as with Pixels and Maximize.
std::string PropOf(const Properties& props, ui::Prop p) {
  const auto it = props.find({static_cast<int32_t>(p), 0});
  return it != props.end() ? it->second : std::string();
}

// `shown` made to show `name` in `mode`; the file is read again only for another name.
void Show(std::optional<ShownPicture>& shown, const std::string& name, ui::PictureMode mode) {
  // An empty name means nothing is shown, so the record is dropped and Keep then erases it from
  // its map.
  if (name.empty()) {
    shown.reset();
    return;
  }
  // A change of mode alone keeps the probed result and only updates `mode` below.
  if (!shown || shown->name != name)
    shown = ShownPicture{name, mode, image::ProbeNamedPicture(name)};
  shown->mode = mode;
}

void Show(std::optional<ShownCursor>& shown, const std::string& name) {
  if (name.empty()) {
    shown.reset();
    return;
  }
  // The same name keeps the recorded hot spot without loading the picture again.
  if (shown && shown->name == name) return;
  shown = ShownCursor{name, std::nullopt};
  // With no hot spot of its own, the picture's centre is used: a 32x32 picture gives (16, 16). If
  // the load fails, the cursor is still recorded by name with no hot spot.
  if (const std::optional<image::Picture> p = image::LoadNamedPicture(name)) {
    shown->hot_spot = p->hot_spot.value_or(image::HotSpot{p->width / 2, p->height / 2});
  }
}

// Writes the result back, or erases the field's entry when nothing is shown, so the map holds only
// fields that show something.
template <class T>
void Keep(std::map<FieldId, T>& map, FieldId field, std::optional<T> value) {
  if (value) {
    map[field] = std::move(*value);
  } else {
    map.erase(field);
  }
}

// Copies the field's entry out, so Take, Show and Keep together act as a read-modify-write on one
// entry.
template <class T>
std::optional<T> Take(const std::map<FieldId, T>& map, FieldId field) {
  const auto it = map.find(field);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// Only an image control shows its text as a picture, while any control may carry a wallpaper and a
// cursor. The caller holds `mutex_`, and MergeControl calls this before the stored control is
// replaced.
void HeadlessBackend::RecordPictures(MirrorWindow& w, const ControlView& control) {
  const Properties& props = control.properties;
  const ui::PictureMode mode = ui::PictureModeOf(props);
  if (control.type == ui::ControlType::kImage) {
    std::optional<ShownPicture> picture = Take(w.pictures, control.field);
    Show(picture, control.text, mode);
    Keep(w.pictures, control.field, std::move(picture));
  }
  std::optional<ShownPicture> wallpaper = Take(w.wallpapers, control.field);
  Show(wallpaper, PropOf(props, ui::Prop::WallPaper), mode);
  Keep(w.wallpapers, control.field, std::move(wallpaper));
  std::optional<ShownCursor> cursor = Take(w.cursors, control.field);
  Show(cursor, PropOf(props, ui::Prop::Cursor));
  Keep(w.cursors, control.field, std::move(cursor));
}

// The window's own wallpaper and cursor, taken from its view's properties.
void HeadlessBackend::RecordPictures(MirrorWindow& w) {
  const Properties& props = w.view.properties;
  Show(w.wallpaper, PropOf(props, ui::Prop::WallPaper), ui::PictureModeOf(props));
  Show(w.cursor, PropOf(props, ui::Prop::Cursor));
}

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() = default;

// A null pointer makes every Show* call below answer 0 or false.
void HeadlessBackend::SetDialogs(ui::DisplayDialogs* dialogs) {
  std::lock_guard lock(mutex_);
  dialogs_ = dialogs;
}

ui::DisplayDialogs* HeadlessBackend::dialogs() const {
  std::lock_guard lock(mutex_);
  return dialogs_;
}

// Copies the windows oldest first, in creation order. `at` relies on CreateWindow and
// DestroyWindow keeping `order_` and `windows_` in step.
std::vector<MirrorWindow> HeadlessBackend::Windows() const {
  std::lock_guard lock(mutex_);
  std::vector<MirrorWindow> out;
  for (WindowHandle h : order_) out.push_back(windows_.at(h));
  return out;
}

std::optional<MirrorWindow> HeadlessBackend::FindWindow(WindowHandle handle) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(handle);
  if (it == windows_.end()) return std::nullopt;
  return it->second;
}

std::optional<MirrorWindow> HeadlessBackend::FindWindow(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // The search runs newest first, so the most recently created window with that title or label
  // wins.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const MirrorWindow& w = windows_.at(*it);
    if (w.view.title == name || w.view.label == name) return w;
  }
  return std::nullopt;
}

ui::Cursor HeadlessBackend::CursorOf(ui::ThreadId thread) const {
  std::lock_guard lock(mutex_);
  const auto it = cursors_.find(thread);
  // A thread that never called SetCursor has the normal cursor.
  return it != cursors_.end() ? it->second : ui::Cursor::kNormal;
}

int32_t HeadlessBackend::beeps() const {
  std::lock_guard lock(mutex_);
  return beeps_;
}

bool HeadlessBackend::program_ended() const {
  std::lock_guard lock(mutex_);
  return program_ended_;
}

// Stands for the user typing. An unknown window or field is ignored, and MergeControl keeps this
// text until the program changes `screen_serial`.
void HeadlessBackend::SetUserScreenText(WindowHandle window, FieldId field, std::string_view text) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  const auto c = it->second.controls.find(field);
  if (c != it->second.controls.end()) c->second.screen_text = text;
}

void HeadlessBackend::SetUserSelection(WindowHandle window, FieldId field, int32_t start,
                                       int32_t end) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  const auto c = it->second.controls.find(field);
  if (c == it->second.controls.end()) return;
  // The selection is kept as text properties and survives program updates until `selection_serial`
  // changes.
  c->second.properties[{static_cast<int32_t>(ui::Prop::SelStart), 0}] = std::to_string(start);
  c->second.properties[{static_cast<int32_t>(ui::Prop::SelEnd), 0}] = std::to_string(end);
}

// A later UpdateWindow replaces this placement with the program's view.
void HeadlessBackend::SetUserPlacement(WindowHandle window, const ui::RectDu& at) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  if (it != windows_.end()) it->second.view.at = at;
}

void HeadlessBackend::MergeControl(MirrorWindow& w, const ControlView& control) {
  auto it = w.controls.find(control.field);
  RecordPictures(w, control);
  // A control seen for the first time has no user state to keep.
  if (it == w.controls.end()) {
    w.controls[control.field] = control;
    return;
  }
  // As a real widget does: the program's screen text replaces the user's only when the
  // program set it.
  const bool program_set = control.screen_serial != it->second.screen_serial;
  // Copied before the assignment below overwrites the stored control.
  const std::string users = it->second.screen_text;
  // Likewise the selection: the user's until the program sets one.
  const bool program_selected = control.selection_serial != it->second.selection_serial;
  // Only selection keys the user side actually has are kept; when it has none, the program's
  // values stand.
  std::map<std::pair<int32_t, int32_t>, std::string> user_selection;
  for (ui::Prop p : {ui::Prop::SelStart, ui::Prop::SelEnd}) {
    const auto at = it->second.properties.find({static_cast<int32_t>(p), 0});
    if (at != it->second.properties.end()) user_selection.insert(*at);
  }
  // The program's view replaces the whole entry, and the user's parts are then put back over it.
  it->second = control;
  if (!program_set) it->second.screen_text = users;
  if (!program_selected) {
    for (const auto& [key, value] : user_selection) it->second.properties[key] = value;
  }
}

void HeadlessBackend::CreateWindow(const WindowView& window,
                                   const std::vector<ControlView>& controls) {
  std::lock_guard lock(mutex_);
  // The handle goes to the back of `order_`, so the new window is topmost for hit tests and for
  // FindWindow by name. Its controls are stored as given, with no merge.
  MirrorWindow& w = windows_[window.handle];
  w.view = window;
  RecordPictures(w);
  for (const ControlView& c : controls) {
    w.controls[c.field] = c;
    RecordPictures(w, c);
  }
  order_.push_back(window.handle);
}

void HeadlessBackend::UpdateWindow(const WindowView& window) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window.handle);
  // An unknown window is ignored, and its controls are left as they were.
  if (it == windows_.end()) return;
  it->second.view = window;
  RecordPictures(it->second);
}

void HeadlessBackend::CreateControl(WindowHandle window, const ControlView& control) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // Replaces any entry for the field outright, with no user text or selection kept.
  it->second.controls[control.field] = control;
  RecordPictures(it->second, control);
}

void HeadlessBackend::UpdateControl(WindowHandle window, const ControlView& control) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  if (it != windows_.end()) MergeControl(it->second, control);
}

void HeadlessBackend::DestroyControl(WindowHandle window, FieldId field) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  // Everything keyed by the field goes, so a later control with the same field starts with no list
  // or pictures.
  if (it == windows_.end()) return;
  it->second.controls.erase(field);
  it->second.lists.erase(field);
  it->second.pictures.erase(field);
  it->second.wallpapers.erase(field);
  it->second.cursors.erase(field);
}

void HeadlessBackend::PushListSnapshot(WindowHandle window, FieldId field,
                                       std::shared_ptr<const ListSnapshot> snapshot) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  if (it != windows_.end()) it->second.lists[field] = std::move(snapshot);
}

void HeadlessBackend::DestroyWindow(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // Move, system menu and capture that point at this window are cleared, so later mouse input
  // never targets a handle that is gone.
  if (move_.window == window) move_ = {};
  if (system_menu_ == window) system_menu_ = 0;
  if (capture_ == window) capture_ = 0;
  windows_.erase(window);
  order_.erase(std::remove(order_.begin(), order_.end(), window), order_.end());
}

int32_t HeadlessBackend::SystemMetric(int32_t index) const {
  switch (index) {
    case 4:  // caption height
      return 19;
    case 32:  // frame width
    case 33:  // frame height
      return 4;
    case 45:  // edge width
    case 46:  // edge height
      return 2;
    // Any other index answers 0. ClientOffset and WindowRectLocked use only the frame (4) and
    // caption (19) sizes.
    default:
      return 0;
  }
}

ui::SizePx HeadlessBackend::NaturalSize(WindowHandle /*window*/, const ControlView& control) const {
  // Characters shown: UTF-8 lead bytes, less the "&" that marks a mnemonic ("&&" shows one).
  int32_t shown = 0;
  const std::string& text = control.text;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Continuation bytes (10xxxxxx) are skipped, so each multi-byte character counts once.
    if ((byte & 0xC0) == 0x80) continue;
    // "&Open" counts 4, because the "&" before "O" is skipped. "A&&B" counts 3, because the first
    // "&" skips its twin and is counted once. A trailing "&" is counted.
    if (text[i] == '&' && i + 1 < text.size()) {
      if (text[i + 1] == '&')
        ++i;
      else
        continue;
    }
    ++shown;
  }
  ui::SizePx size{shown * kMetrics.average_char_width_px, kMetrics.char_height_px};
  // A button adds 16 px of width and 12 px of height around its text.
  if (control.type == ui::ControlType::kButton) {
    size.width += 16;
    size.height += 12;
  }
  return size;
}

region::Rect HeadlessBackend::WindowRect(WindowHandle window) const {
  std::lock_guard lock(mutex_);
  return WindowRectLocked(window);
}

region::Rect HeadlessBackend::ClientRect(WindowHandle window) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  const region::Rect outer = WindowRectLocked(window);
  if (it == windows_.end() || outer.empty()) return {};
  // The frame is as wide on every side; the caption lies between the top frame and the client.
  const region::Point offset = ClientOffset(it->second.view);
  // The rect is client-relative at (0, 0). For a 100x80 outer rect with offset (4, 23) this gives
  // 92 wide and 80 - 23 - 4 = 53 high; a tool box, with offset (0, 0), has the outer size.
  return {0, 0, outer.right - outer.left - 2 * offset.x,
          outer.bottom - outer.top - offset.y - offset.x};
}

region::Point HeadlessBackend::ClientOffset(const WindowView& view) const {
  // A tool box has neither frame nor caption; any other window's client area starts one frame in
  // and one frame plus caption down, that is (4, 23).
  if (view.structure != nullptr && (view.structure->attrs & ui::kAttrToolBox)) return {0, 0};
  return {SystemMetric(32), SystemMetric(32) + SystemMetric(4)};
}

region::Point HeadlessBackend::ScreenPoint(WindowHandle window, int32_t x, int32_t y) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  // An unknown window answers (0, 0).
  if (it == windows_.end()) return {0, 0};
  const region::Rect outer = WindowRectLocked(window);
  const region::Point offset = ClientOffset(it->second.view);
  const bool pixels = !PropOf(it->second.view.properties, ui::Prop::Pixels).empty();
  // The inverse of HitLocked's units, rounded up so that the point maps back to (x, y).
  const int32_t px = pixels ? x : (x * kMetrics.average_char_width_px + 3) / 4;
  const int32_t py = pixels ? y : (y * kMetrics.char_height_px + 7) / 8;
  return {outer.left + offset.x + px, outer.top + offset.y + py};
}

// The window's outer rect in screen pixels, or an empty rect for an unknown window or one shown
// nowhere. The caller holds `mutex_`.
region::Rect HeadlessBackend::WindowRectLocked(WindowHandle window) const {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return {};
  const WindowView& view = it->second.view;
  if (view.shown_nowhere()) return {};
  if (view.structure != nullptr && (view.structure->attrs & ui::kAttrToolBox)) {
    const ui::RectDu px = ui::PixelsFromDialogUnits(view.at, kMetrics);
    const auto docked =
        static_cast<int32_t>(TextToNumber(PropOf(view.properties, ui::Prop::Docked)));
    // The first frame found in `windows_` is the one tool boxes dock to.
    const auto frame = std::find_if(windows_.begin(), windows_.end(), [](const auto& w) {
      return w.second.view.kind == ui::WindowKind::kFrame;
    });
    // A floating or undocked tool box, or one with no frame to dock to, stands at its own
    // position, with no frame added.
    if (docked == ui::kDockFloat || docked == 0 || frame == windows_.end()) {
      return {px.x, px.y, px.x + px.width, px.y + px.height};
    }
    // Docked along a side of the frame's client area.
    const region::Rect outer = WindowRectLocked(frame->first);
    const region::Point offset = ClientOffset(frame->second.view);
    // The frame's client area here is inset by the frame only on the right and bottom, because the
    // caption is already in the top offset.
    const region::Rect client{outer.left + offset.x, outer.top + offset.y,
                              outer.right - SystemMetric(32), outer.bottom - SystemMetric(32)};
    // Docking right puts the right edge on the client's right, and bottom the bottom edge on its
    // bottom. Any other side keeps the client's left and top.
    const int32_t left = docked == ui::kDockRight ? client.right - px.width : client.left;
    const int32_t top = docked == ui::kDockBottom ? client.bottom - px.height : client.top;
    return {left, top, left + px.width, top + px.height};
  }
  // A maximized window fills the desktop; an MDI child, its frame.
  if (!PropOf(it->second.view.properties, ui::Prop::Maximize).empty()) {
    // An MDI child that owns itself would recurse forever, so it falls through to the desktop.
    if (it->second.view.kind == ui::WindowKind::kMdiChild && it->second.view.owner != window) {
      return WindowRectLocked(it->second.view.owner);
    }
    return desktop_;
  }
  // `at` is the client size and outer position in dialog units, and the frame and caption are
  // added around it. A 200x100 px client at (10, 10) gives {10, 10, 218, 137}.
  const ui::RectDu px = ui::PixelsFromDialogUnits(it->second.view.at, kMetrics);
  const int32_t frame = SystemMetric(32);
  const int32_t caption = SystemMetric(4);
  return {px.x, px.y, px.x + px.width + 2 * frame, px.y + px.height + caption + 2 * frame};
}

region::Rect HeadlessBackend::DesktopRect() const {
  std::lock_guard lock(mutex_);
  return desktop_;
}

// Test hook: the desktop that maximized windows fill.
void HeadlessBackend::TEST_SetDesktopRect(const region::Rect& desktop) {
  std::lock_guard lock(mutex_);
  desktop_ = desktop;
}

bool HeadlessBackend::ShowsOpacity() const {
  std::lock_guard lock(mutex_);
  return shows_opacity_;
}

// Test hook: what ShowsOpacity answers.
void HeadlessBackend::TEST_SetShowsOpacity(bool shows) {
  std::lock_guard lock(mutex_);
  shows_opacity_ = shows;
}

region::Point HeadlessBackend::MousePosition() const {
  std::lock_guard lock(mutex_);
  return mouse_;
}

void HeadlessBackend::SetMousePosition(int32_t x, int32_t y) {
  ui::Input moved;
  WindowHandle target = 0;
  {
    std::lock_guard lock(mutex_);
    mouse_ = {x, y};
    // Outside a system move, the mouse only moves.
    if (move_.window == 0) return;
    // The moving window is gone, so the move is cancelled.
    if (windows_.count(move_.window) == 0) {
      move_ = {};
      return;
    }
    moved.kind = ui::Input::Kind::kMoved;
    moved.at = move_.at;
    // The offset is taken from where the move started, not added step by step. With a character
    // width of 8 px, 20 px to the right moves 20 * 4 / 8 = 10 dialog units; division truncates
    // toward zero.
    moved.at.x += (x - move_.mouse.x) * 4 / kMetrics.average_char_width_px;
    moved.at.y += (y - move_.mouse.y) * 8 / kMetrics.char_height_px;
    target = move_.window;
    windows_[target].view.at = moved.at;
  }
  // Posted after the lock is released, as with every input below.
  ui::PostInput(target, std::move(moved));
}

void HeadlessBackend::StartSystemMove(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // Records the window, the mouse position and the window's position at the start, which
  // SetMousePosition measures from.
  move_ = {window, mouse_, it->second.view.at};
}

WindowHandle HeadlessBackend::moving() const {
  std::lock_guard lock(mutex_);
  return move_.window;
}

void HeadlessBackend::ShowSystemMenu(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // An unknown window opens no menu.
  if (windows_.count(window) != 0) system_menu_ = window;
}

WindowHandle HeadlessBackend::system_menu() const {
  std::lock_guard lock(mutex_);
  return system_menu_;
}

bool HeadlessBackend::ChooseSystemMenu(ui::SystemMenuEntry entry) {
  WindowHandle window = 0;
  {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(system_menu_);
    // The menu's window is gone, so the menu closes with no choice.
    if (it == windows_.end()) {
      system_menu_ = 0;
      return false;
    }
    // A disabled entry leaves the menu open and chooses nothing.
    if (!ui::SystemMenuEntryEnabled(entry, it->second.view)) return false;
    window = system_menu_;
    system_menu_ = 0;
  }
  ui::PostInput(window, ui::SystemMenuInput(entry));
  return true;
}

void HeadlessBackend::CaptureMouse(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // Any handle is stored. ButtonAtMouse honours the capture only while that window exists.
  capture_ = window;
}

WindowHandle HeadlessBackend::captured() const {
  std::lock_guard lock(mutex_);
  return capture_;
}

void HeadlessBackend::SynthesizeMouseButton(int32_t button, bool down) {
  {
    std::lock_guard lock(mutex_);
    // Recorded for `synthesized_buttons`; PressMouseButton acts without recording.
    buttons_.emplace_back(button, down);
  }
  ButtonAtMouse(button, down, /*twice=*/false);
}

void HeadlessBackend::PressMouseButton(int32_t button, bool down, bool twice) {
  ButtonAtMouse(button, down, twice);
}

void HeadlessBackend::ButtonAtMouse(int32_t button, bool down, bool twice) {
  WindowHandle target = 0;
  ui::Input at;
  {
    std::lock_guard lock(mutex_);
    // A button ends a system move where the mouse is; it clicks nothing, and the press that
    // started the move has been answered.
    if (move_.window != 0) {
      move_ = {};
      if (!down) pressed_.erase(button);
      return;
    }
    // Only a release of a press that ButtonAtMouse remembered takes this branch.
    const auto pressed = pressed_.find(button);
    if (!down && pressed != pressed_.end()) {
      // The release goes where the press went, wherever the mouse is now.
      target = pressed->second.first;
      at.kind = ui::Input::Kind::kMouseUp;
      at.field = pressed->second.second;
      // Any button other than 1 or 2 counts as the centre button.
      at.key = button == 1   ? ui::kMouseLeftUp
               : button == 2 ? ui::kMouseRightUp
                             : ui::kMouseCenterUp;
      pressed_.erase(pressed);
    } else {
      if (windows_.count(capture_) != 0) {
        // The window with the capture takes the press on its own surface.
        target = capture_;
        at.field = ui::kNoField;
        MouseInWindowLocked(target, at);
      } else {
        // With no capture, the topmost window under the mouse and the control there take the
        // input.
        target = HitLocked(at);
      }
      // Nothing under the mouse: nothing is posted and nothing is remembered, so the matching
      // release is dropped below.
      if (target == 0) return;
      const auto& controls = windows_.at(target).controls;
      const auto c = controls.find(at.field);
      // A region acts on the left press; any other control is clicked by the release.
      const bool acts = c != controls.end() && ui::FamilyOf(c->second.type).acts_on_press;
      // A left press on such a control is swallowed and never remembered, so its release hits
      // again where the mouse then is and posts a click there.
      if (button == 1 && !acts && at.field != ui::kNoField) {
        if (down) return;
        at.kind = ui::Input::Kind::kClick;
        at.key = ui::kMouseLeft;
      } else if (down) {
        at.kind = ui::Input::Kind::kMouseDown;
        at.key = button == 1   ? (twice ? ui::kMouseLeft2 : ui::kMouseLeft)
                 : button == 2 ? (twice ? ui::kMouseRight2 : ui::kMouseRight)
                               : ui::kMouseCenter;
        // The press is remembered, so its release goes to the same window and field.
        pressed_[button] = {target, at.field};
      } else {
        return;  // a release of nothing pressed
      }
    }
  }
  ui::PostInput(target, std::move(at));
}

// Fills the mouse position and field in `at` and answers the window hit, or 0 when no shown window
// is under the mouse. The caller holds `mutex_`.
WindowHandle HeadlessBackend::HitLocked(ui::Input& at) const {
  // The topmost window under the mouse, then the smallest shown control there (a control on
  // a tab lies inside its sheet). A window with an outline is only where its outline is:
  // elsewhere the mouse falls through.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    // A hidden window is nowhere on the screen.
    if (windows_.at(*it).view.hidden) continue;
    const region::Rect outer = WindowRectLocked(*it);
    if (mouse_.x < outer.left || mouse_.x >= outer.right || mouse_.y < outer.top ||
        mouse_.y >= outer.bottom) {
      continue;
    }
    const std::shared_ptr<const region::Region>& shape = windows_.at(*it).view.shape;
    // The shape is tested in coordinates relative to the outer rect's top-left corner.
    if (shape && !shape->Contains(mouse_.x - outer.left, mouse_.y - outer.top)) continue;
    const region::Point offset = ClientOffset(windows_.at(*it).view);
    const int32_t x = mouse_.x - outer.left - offset.x;
    const int32_t y = mouse_.y - outer.top - offset.y;
    MouseInWindowLocked(*it, at);
    at.field = ui::kNoField;
    int64_t best_area = -1;
    for (const auto& [field, c] : windows_.at(*it).controls) {
      // Fields of 0 or less, hidden controls and disabled controls take no clicks, so the window
      // surface gets them.
      if (field <= 0 || !c.visible || !c.enabled) continue;
      const ui::RectDu px = ui::PixelsFromDialogUnits(c.at, kMetrics);
      if (x < px.x || x >= px.x + px.width || y < px.y || y >= px.y + px.height) continue;
      const int64_t area = int64_t{px.width} * px.height;
      // Only a strictly smaller area wins, so on equal areas the first control in map order keeps
      // the hit.
      if (best_area < 0 || area < best_area) {
        best_area = area;
        at.field = field;
      }
    }
    return *it;
  }
  return 0;
}

// The mouse relative to the client origin, so it is negative over the frame or caption, or outside
// the window under capture. The caller holds `mutex_`.
void HeadlessBackend::MouseInWindowLocked(WindowHandle window, ui::Input& at) const {
  const region::Rect outer = WindowRectLocked(window);
  const region::Point offset = ClientOffset(windows_.at(window).view);
  const int32_t x = mouse_.x - outer.left - offset.x;
  const int32_t y = mouse_.y - outer.top - offset.y;
  // MOUSEX and MOUSEY are in the window's units.
  const bool pixels = !PropOf(windows_.at(window).view.properties, ui::Prop::Pixels).empty();
  // Dialog units truncate, 4 per character width and 8 per character height, unless the window
  // works in pixels.
  at.mouse_x = pixels ? x : x * 4 / kMetrics.average_char_width_px;
  at.mouse_y = pixels ? y : y * 8 / kMetrics.char_height_px;
}

std::vector<std::pair<int32_t, bool>> HeadlessBackend::synthesized_buttons() const {
  std::lock_guard lock(mutex_);
  // A copy of the buttons SynthesizeMouseButton recorded, in call order.
  return buttons_;
}

void HeadlessBackend::ActivateWindow(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // Only the last handle is kept, with no check that the window exists.
  activated_ = window;
}

void HeadlessBackend::PerformStdAction(WindowHandle window, ui::StdAction action) {
  std::lock_guard lock(mutex_);
  // Every action is kept in call order, for the two `std_actions` readers below.
  std_actions_.emplace_back(window, action);
}

WindowHandle HeadlessBackend::activated() const {
  std::lock_guard lock(mutex_);
  return activated_;
}

std::vector<ui::StdAction> HeadlessBackend::std_actions() const {
  std::lock_guard lock(mutex_);
  std::vector<ui::StdAction> out;
  // The actions of every window, in call order.
  for (const auto& [w, action] : std_actions_) out.push_back(action);
  return out;
}

std::vector<ui::StdAction> HeadlessBackend::std_actions(WindowHandle window) const {
  std::lock_guard lock(mutex_);
  std::vector<ui::StdAction> out;
  for (const auto& [w, action] : std_actions_) {
    if (w == window) out.push_back(action);
  }
  return out;
}

void HeadlessBackend::SetCursor(ui::ThreadId thread, ui::Cursor cursor) {
  std::lock_guard lock(mutex_);
  cursors_[thread] = cursor;
}

void HeadlessBackend::Beep(int32_t /*sound*/) {
  std::lock_guard lock(mutex_);
  // The sound is ignored; only the count of beeps is kept.
  ++beeps_;
}

void HeadlessBackend::ProgramEnded() {
  std::lock_guard lock(mutex_);
  program_ended_ = true;
}

// The answering side runs without the mirror's mutex: it may wait for other threads, which
// send commands meanwhile.
int32_t HeadlessBackend::ShowMessage(const MessageRequest& request) {
  // The pointer is read under the lock and used after it is released; with none installed, the
  // answer is 0.
  ui::DisplayDialogs* d = dialogs();
  return d ? d->ShowMessage(request) : 0;
}

bool HeadlessBackend::ShowStop(std::string_view text) {
  // With no dialogs installed, the stop is declined with false.
  ui::DisplayDialogs* d = dialogs();
  return d ? d->ShowStop(text) : false;
}

int32_t HeadlessBackend::ShowPopup(const ui::PopupRequest& request) {
  // With no dialogs installed, the popup answers 0.
  ui::DisplayDialogs* d = dialogs();
  return d ? d->ShowPopup(request) : 0;
}

bool HeadlessBackend::ShowFileDialog(ui::FileDialogRequest& request) {
  // With no dialogs installed, the file dialog is cancelled and `request` is left as it was.
  ui::DisplayDialogs* d = dialogs();
  return d ? d->ShowFileDialog(request) : false;
}

bool HeadlessBackend::ShowFontDialog(std::string_view title, ui::FontChoice& font) {
  // With no dialogs installed, the font dialog is cancelled and `font` is unchanged.
  ui::DisplayDialogs* d = dialogs();
  return d ? d->ShowFontDialog(title, font) : false;
}

bool HeadlessBackend::ShowColorDialog(std::string_view title, int32_t& color) {
  // With no dialogs installed, the colour dialog is cancelled and `color` is unchanged.
  ui::DisplayDialogs* d = dialogs();
  return d ? d->ShowColorDialog(title, color) : false;
}

}  // namespace platform::headless
