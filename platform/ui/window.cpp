// A window's life and model: building its controls from the structure, opening and closing,
// properties, and the statements that change its controls. How user input becomes events
// is in window_input.cpp.
#include "platform/ui/window.h"

#include <algorithm>
#include <cassert>

#include "platform/core/queue.h"
#include "platform/ui/control_family.h"
#include "platform/ui/internal/thread_state.h"
#include "platform/ui/list_control.h"
#include "platform/ui/runtime_lock.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"

namespace platform::ui {
namespace {

// The alert slots of a window, as many as a control has.
constexpr int32_t kWindowAlertSlots = 255;

}  // namespace

// Looks up the structure registered under `module` and `label` and builds an unopened window
// around it. When no such structure is registered the answer is null. The window keeps a reference
// to the found structure rather than a copy.
std::unique_ptr<Window> BuildWindow(std::string_view module, std::string_view label) {
  const WindowStructure* s = FindWindowStructure(module, label);
  return s ? std::make_unique<Window>(*s) : nullptr;
}

// Every declared control is built here, so control(), Use() and the other statements work before
// Open(). The window stays closed until Open() gives it a thread and a handle.
Window::Window(const WindowStructure& structure)
    : structure_(structure), props_(WindowProperties()) {
  BuildControls();
}

// Only an open window runs Close(). A window that was never opened, or is already closed, just
// releases its controls.
Window::~Window() {
  if (open_) Close();
}

// Copies the window's declared title, place, icon and flags into the property table as text, then
// builds one control per declaration in structure order. The controls get their field numbers and
// parents from the structure by index.
void Window::BuildControls() {
  props_.Set(Prop::Text, structure_.title);
  props_.Set(Prop::Xpos, std::to_string(structure_.at.x));
  props_.Set(Prop::Ypos, std::to_string(structure_.at.y));
  props_.Set(Prop::Width, std::to_string(structure_.at.width));
  props_.Set(Prop::Height, std::to_string(structure_.at.height));
  props_.Set(Prop::Icon, structure_.icon);
  if (structure_.attrs & kAttrImm) props_.Set(Prop::Imm, "1");
  if (structure_.attrs & kAttrToolBox) props_.Set(Prop::Docked, std::to_string(kDockFloat));
  // The slot counter starts at 1 and advances only for nonzero keys, so the declared alerts are
  // packed without gaps. For example, alerts {0, a, 0, b} fill slots 1 and 2.
  int32_t slot = 1;
  for (KeyCode k : structure_.alerts) {
    if (k != 0) props_.Set(Prop::Alrt, std::to_string(k), slot++);
  }
  for (size_t i = 0; i < structure_.controls.size(); ++i) {
    const ControlDecl& d = structure_.controls[i];
    // A separator is a menu item without text; the menu bar a control that holds the menus.
    const FieldId field = structure_.FieldAt(i);
    const FieldId parent = structure_.ParentAt(i);
    // The equate is copied into an owned string, because the control keeps it beyond the
    // structure's view.
    auto c = MakeControl(field, d.type, std::string(d.equate), parent);
    // Declared attributes go through the property table like any later change.
    c->Set(Prop::Text, d.text);
    c->SetNumber(Prop::Xpos, d.at.x);
    c->SetNumber(Prop::Ypos, d.at.y);
    c->SetNumber(Prop::Width, d.at.width);
    c->SetNumber(Prop::Height, d.at.height);
    if (d.attrs & kAttrImm) c->Set(Prop::Imm, "1");
    if (d.attrs & kAttrSkip) c->Set(Prop::Skip, "1");
    if (d.attrs & kAttrTrn) c->Set(Prop::Trn, "1");
    if (d.attrs & kAttrDisabled) c->Set(Prop::Disable, "1");
    if (d.attrs & kAttrHidden) c->Set(Prop::Hide, "1");
    if (d.attrs & kAttrReadOnly) c->Set(Prop::ReadOnly, "1");
    if (d.attrs & kAttrPassword) c->Set(Prop::Password, "1");
    if (d.attrs & kAttrNoSheet) c->Set(Prop::NoSheet, "1");
    if (d.attrs & kAttrVScroll) c->Set(Prop::VScroll, "1");
    if (d.attrs & kAttrHScroll) c->Set(Prop::HScroll, "1");
    if (d.attrs & kAttrDefault) c->Set(Prop::Default, "1");
    if (d.attrs & kAttrUpr) c->Set(Prop::Upr, "1");
    if (d.std != StdAction::kNone) c->SetNumber(Prop::Std, static_cast<int32_t>(d.std));
    if (d.key != 0) c->SetNumber(Prop::Key, d.key);
    c->Set(Prop::Msg, d.msg);
    c->Set(Prop::Tip, d.tip);
    c->Set(Prop::Icon, d.icon);
    c->Set(Prop::Picture, d.picture);
    // Control alerts go through Control::Alert one key at a time, skipping zero keys.
    for (KeyCode k : d.alerts) {
      if (k != 0) c->Alert(k);
    }
    // Only list controls take Format and From. Empty declarations are not set at all.
    if (auto* l = dynamic_cast<ListControl*>(c.get())) {
      if (!d.format.empty()) l->Set(Prop::Format, d.format);
      if (!d.from.empty()) l->Set(Prop::From, d.from);
    }
    // The family's declare hook runs after every generic property above is set, so it sees them
    // and may set more.
    if (const ControlFamily& family = FamilyOf(d.type); family.declare != nullptr) {
      family.declare(*c, d);
    }
    // Equates map to field numbers. If two declarations share an equate, the later one wins.
    if (!d.equate.empty()) field_by_equate_[std::string(d.equate)] = field;
    // controls_ is ordered by field number, which puts the menus (negative) before the controls
    // (positive). made_order_ keeps declaration order for Child().
    controls_[field] = std::move(c);
    made_order_.push_back(field);
  }
}

// A family with its own factory makes its control type. Any other type gets a plain Control.
std::unique_ptr<Control> Window::MakeControl(FieldId field, ControlType type, std::string equate,
                                             FieldId parent) {
  const ControlFamily& family = FamilyOf(type);
  if (family.make != nullptr) return family.make(*this, field, type, std::move(equate), parent);
  return std::make_unique<Control>(*this, field, type, std::move(equate), parent);
}

// Fields that are unknown or are not lists are ignored.
void Window::From(FieldId field, QueueBase& queue) {
  if (ListControl* l = list(field)) l->From(queue);
}

void Window::From(FieldId field, std::string_view entries) {
  if (ListControl* l = list(field)) l->Set(Prop::From, entries);
}

// Stores the queue field both as the list's mark field and as its Mark property, so a later
// Get(Mark) reads it back.
void Window::Mark(FieldId field, size_t queue_field) {
  if (ListControl* l = list(field)) {
    l->SetMarkField(queue_field);
    l->SetNumber(Prop::Mark, static_cast<int64_t>(queue_field));
  }
}

Control* Window::control(FieldId field) const {
  const auto it = controls_.find(field);
  return it != controls_.end() ? it->second.get() : nullptr;
}

// Answers null both for an unknown field and for a control that is not a list.
ListControl* Window::list(FieldId field) const {
  return dynamic_cast<ListControl*>(control(field));
}

// upper_bound(0) skips the menus and key 0. With keys {-2, -1, 3, 5} the answer is 3.
FieldId Window::FirstField() const {
  const auto it = controls_.upper_bound(0);
  return it != controls_.end() ? it->first : kNoField;
}

// The largest key counts only when it is positive. Keys {-2, -1} give kNoField (0), so Create()
// then numbers the first control 1.
FieldId Window::LastField() const {
  return !controls_.empty() && controls_.rbegin()->first > 0 ? controls_.rbegin()->first : kNoField;
}

// The map holds the negatives ascending (-2, -1), so they are collected and reversed to -1, -2.
// The positives follow in ascending order. Keys {-2, -1, 1, 4} give {-1, -2, 1, 4}.
std::vector<FieldId> Window::Fields() const {
  std::vector<FieldId> out;
  for (auto it = controls_.begin(); it != controls_.end() && it->first < 0; ++it) {
    out.push_back(it->first);
  }
  std::reverse(out.begin(), out.end());  // -1, -2, ...
  for (auto it = controls_.upper_bound(0); it != controls_.end(); ++it) out.push_back(it->first);
  return out;
}

// Traced with keys {-2, -1, 1, 4}: 0 gives 1; 4 has no larger key, so field becomes 0,
// lower_bound(0) finds 1 and its predecessor -1 is answered; -1 gives -2; -2 finds begin() and
// answers 0.
FieldId Window::NextFieldAfter(FieldId field) const {
  if (field >= 0) {
    const auto it = controls_.upper_bound(field);
    if (it != controls_.end()) return it->first;
    field = 0;  // after the controls come the menus
  }
  // The menus are keyed below 0, -1 nearest to 0: the next is the greatest key below `field`.
  const auto it = controls_.lower_bound(field);
  return it != controls_.begin() && std::prev(it)->first < 0 ? std::prev(it)->first : 0;
}

// Walks up the parent chain, and a parent that cannot be found counts as shown. Only the children
// of a tab depend on the sheet's choice. The tab control itself is judged through its sheet.
bool Window::IsVisible(const Control& c) const {
  if (c.hidden()) return false;
  if (c.parent() == kNoField) return true;
  const Control* p = control(c.parent());
  if (p == nullptr) return true;
  if (FamilyOf(p->type()).page) {
    const Control* sheet = control(p->parent());
    // The n-th tab of the sheet is shown while the sheet's choice is n.
    if (sheet != nullptr && sheet->selected() != TabNumber(*p)) return false;
  }
  return IsVisible(*p);
}

// The same walk as IsVisible, but with no tab rule. A missing parent counts as enabled.
bool Window::IsEnabled(const Control& c) const {
  if (c.disabled()) return false;
  if (c.parent() == kNoField) return true;
  const Control* p = control(c.parent());
  return p == nullptr || IsEnabled(*p);
}

// Counts children in made_order_, not in field order. If children 5 and then 2 were declared,
// Child(p, 1) is 5. An index below 1 answers none.
FieldId Window::Child(FieldId parent, int32_t index) const {
  if (index < 1) return kNoField;
  for (FieldId f : made_order_) {
    const Control* c = control(f);
    if (c != nullptr && c->parent() == parent && --index == 0) return f;
  }
  return kNoField;
}

// A nonzero field reads the control, and an unknown control gives an empty string. Field 0 answers
// the window's computed properties, and everything else comes from the table.
std::string Window::Get(FieldId field, Prop p, int32_t index) const {
  AssertRuntimeLockHeld();
  if (field != kNoField) {
    const Control* c = control(field);
    return c ? c->Get(p, index) : std::string();
  }
  switch (p) {
    case Prop::Handle:
      return std::to_string(handle_);
    case Prop::Thread:
      return std::to_string(thread_);
    case Prop::Type:
      return std::to_string(static_cast<int32_t>(
          kind() == WindowKind::kFrame ? ControlType::kApplication : ControlType::kWindow));
    case Prop::Active:
      return open_ && detail::ActiveWindow() == handle_ ? "1" : "";
    case Prop::ClientHandle:
      return kind() == WindowKind::kFrame ? std::to_string(handle_ + 1) : std::string();
    case Prop::Xpos:
    case Prop::Ypos:
    case Prop::Width:
    case Prop::Height:
      // The table stores geometry in dialog units. It is converted only when Pixels is set.
      if (!props_.Get(Prop::Pixels).empty()) return std::to_string(GeometryInPixels(p));
      return std::to_string(GeometryDu(p));
    case Prop::MinWidth:
      if (!props_.Get(Prop::Pixels).empty() && !props_.Get(p).empty()) {
        const auto du = static_cast<int32_t>(TextToNumber(props_.Get(p)));
        return std::to_string(HorizontalPixels(du, detail::Backend().Metrics()));
      }
      return props_.Get(p);
    case Prop::NextField:
      // For NextField the index argument carries the field whose successor is asked.
      return std::to_string(NextFieldAfter(index));
    default:
      return props_.Get(p, index);
  }
}

// A nonzero field goes to the control, and an unknown control ignores the call. Active, Maximize,
// Center and Docked are acted on and return early. Geometry is converted to dialog units while
// Pixels is set, so the table always holds dialog units.
void Window::Set(FieldId field, Prop p, std::string_view value, int32_t index) {
  AssertRuntimeLockHeld();
  if (field != kNoField) {
    if (Control* c = control(field)) c->Set(p, value, index);
    return;
  }
  if (p == Prop::Active) {
    // A closed window neither takes nor gives up activation, and nothing is stored.
    if (!open_) return;
    if (!NormalizeProperty(PropKind::kFlag, value).empty()) {
      detail::SetActiveWindow(handle_);
      detail::Backend().ActivateWindow(handle_);
    } else if (detail::ActiveWindow() == handle_) {
      GiveUpActivation();
    }
    return;
  }
  if (p == Prop::Maximize) {
    SetMaximized(!NormalizeProperty(PropKind::kFlag, value).empty());
    return;
  }
  if (p == Prop::Center) {
    props_.Set(p, value);
    if (!props_.Get(p).empty()) Centre();
    return;
  }
  if (p == Prop::Docked) {
    SetDocked(static_cast<int32_t>(TextToNumber(value)));
    return;
  }
  const bool geometry = p == Prop::Xpos || p == Prop::Ypos || p == Prop::Width ||
                        p == Prop::Height || p == Prop::MinWidth;
  // value is a string_view. in_units owns the converted text so that value stays valid through the
  // store below.
  std::string in_units;
  if (geometry && !props_.Get(Prop::Pixels).empty()) {
    in_units = std::to_string(DialogUnitsFromPixels(p, TextToNumber(value)));
    value = in_units;
  }
  // Only a non-null definition marked shown dirties the window and wakes its owning thread to
  // flush.
  if (const PropertyDef* d = props_.Set(p, value, index)) {
    if (d->shown) {
      window_dirty_ = true;
      WakeOwnerToFlush();
    }
  }
  // After either Width or MinWidth changes the width is re-checked. With MinWidth 200, setting
  // Width to 150 leaves 200.
  if (p == Prop::Width || p == Prop::MinWidth) KeepMinWidth();
}

// Scans the open windows from the end and activates the first one other than this that is shown
// somewhere. When there is none, the activation stays as it is.
void Window::GiveUpActivation() {
  const std::vector<Window*> open = detail::OpenWindows();
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    Window* other = *it;
    if (other == this || other->View().shown_nowhere()) continue;
    detail::SetActiveWindow(other->handle());
    detail::Backend().ActivateWindow(other->handle());
    return;
  }
}

// The key is written through Set(), so it is handled like any shown property change. Once all 255
// slots hold a key, a new key is dropped.
void Window::Alert(KeyCode key) {
  AssertRuntimeLockHeld();
  if (key == 0 || Alerted(kNoField, key)) return;
  for (int32_t slot = 1; slot <= kWindowAlertSlots; ++slot) {
    if (TextToNumber(props_.Get(Prop::Alrt, slot)) == 0) {
      Set(kNoField, Prop::Alrt, std::to_string(key), slot);
      return;
    }
  }
}

// A MinWidth of zero or less means no limit. Both values are compared in dialog units, as the
// table stores them.
void Window::KeepMinWidth() {
  const int64_t least = TextToNumber(props_.Get(Prop::MinWidth));
  if (least <= 0 || TextToNumber(props_.Get(Prop::Width)) >= least) return;
  props_.Set(Prop::Width, std::to_string(least));
  window_dirty_ = true;
  WakeOwnerToFlush();
}

// A window that is not a tool window stores any number, with no check and no event. A tool window
// accepts only the five side values.
void Window::SetDocked(int32_t side) {
  if ((structure_.attrs & kAttrToolBox) == 0) {
    props_.Set(Prop::Docked, std::to_string(side));
    return;
  }
  if (side != kDockLeft && side != kDockTop && side != kDockRight && side != kDockBottom &&
      side != kDockFloat) {
    return;
  }
  // When the store answers null nothing further happens: no flush wake and no Docked or Undocked
  // event.
  if (props_.Set(Prop::Docked, std::to_string(side)) == nullptr) return;
  window_dirty_ = true;
  WakeOwnerToFlush();
  // The event is posted only while open, so the floating value set in BuildControls raises
  // nothing.
  if (open_) Post(side == kDockFloat ? kEventUndocked : kEventDocked);
}

bool Window::docked_at_frame() const {
  const int64_t side = TextToNumber(props_.Get(Prop::Docked));
  return (structure_.attrs & kAttrToolBox) != 0 && side != kDockFloat;
}

// nullopt clears the shape back to the plain rectangle. The region is held as shared const, so
// every View() shares it instead of copying it.
void Window::SetShape(std::optional<region::Region> shape) {
  AssertRuntimeLockHeld();
  shape_ = shape ? std::make_shared<const region::Region>(std::move(*shape)) : nullptr;
  window_dirty_ = true;
  WakeOwnerToFlush();
}

// The Badge lets only Control call this. A layout change makes the next Flush mark every control
// dirty.
void Window::NoteChanged(Badge<Control>, Control& /*c*/, bool layout) {
  if (layout) layout_dirty_ = true;
  WakeOwnerToFlush();
}

// Flushes every window of the calling thread. Then, for each open window whose list holds a stale
// snapshot, it wakes that window's owning thread once. WakeOwnerToFlush skips the caller's own
// windows, which were just flushed.
void detail::ShowChangesBeforeLettingGo() {
  AssertRuntimeLockHeld();
  if (ThreadState* t = CurrentThread()) {
    for (Window* w : t->windows) w->Flush();
  }
  for (Window* w : OpenWindows()) {
    for (const auto& [f, c] : w->controls_) {
      const auto* l = dynamic_cast<const ListControl*>(c.get());
      if (l != nullptr && l->SnapshotStale()) {
        w->WakeOwnerToFlush();
        break;
      }
    }
  }
}

// Nothing happens for a closed window, for a wake already pending, or for a caller on the owner's
// own thread. Flush clears the flag, so there is at most one wake between flushes.
void Window::WakeOwnerToFlush() {
  // A change made from another thread (styling every window) reaches the display when the
  // owning thread flushes, so wake it once.
  if (!open_ || flush_wake_posted_) return;
  detail::ThreadState* t = detail::CurrentThread();
  if (t == nullptr || t->id() == thread_) return;
  flush_wake_posted_ = true;
  // The empty item only wakes the owner's loop, which then flushes.
  if (auto owner = detail::FindThread(thread_)) owner->Push({});
}

// Builds a snapshot for the backend. The geometry is parsed back from the stored dialog-unit text,
// and the shape pointer is shared, not copied.
WindowView Window::View() const {
  WindowView v;
  v.structure = &structure_;
  v.handle = handle_;
  v.owner = owner_;
  v.thread = thread_;
  v.kind = kind();
  v.module = structure_.module;
  v.label = structure_.label;
  v.title = props_.Get(Prop::Text);
  v.at = {static_cast<int32_t>(TextToNumber(props_.Get(Prop::Xpos))),
          static_cast<int32_t>(TextToNumber(props_.Get(Prop::Ypos))),
          static_cast<int32_t>(TextToNumber(props_.Get(Prop::Width))),
          static_cast<int32_t>(TextToNumber(props_.Get(Prop::Height)))};
  v.timer = static_cast<int32_t>(TextToNumber(props_.Get(Prop::Timer)));
  v.hidden = !props_.Get(Prop::Hide).empty();
  v.shape = shape_;
  v.placement_serial = placement_serial_;
  v.properties = props_.values();
  return v;
}

// An already open window is left as it is. The thread and handle come first because View(),
// registration and the backend all use them. An MDI child is owned by the frame's handle, or by 0
// when there is no frame.
void Window::Open(Window* owner) {
  AssertRuntimeLockHeld();
  detail::ThreadState* t = detail::CurrentThread();
  assert(t && "a window opens on a runtime thread");
  if (open_) return;
  thread_ = t->id();
  handle_ = detail::NewWindowHandle();
  if (kind() == WindowKind::kMdiChild) {
    Window* frame = detail::Frame();
    owner_ = frame ? frame->handle() : 0;
  } else {
    owner_ = owner ? owner->handle() : 0;
  }
  open_ = true;
  // Loop state from an earlier opening is reset, so a reopened window starts with no pending or
  // deferred delivery.
  loop_ended_ = false;
  delivered_ = false;
  cycled_ = false;
  pending_.clear();
  detail::RegisterWindow(*this);
  if (kind() == WindowKind::kFrame) detail::SetFrame(this);
  // A window shown nowhere leaves the user's window active.
  const WindowView view = View();
  if (!view.shown_nowhere()) detail::SetActiveWindow(handle_, /*opening=*/true);
  t->windows.push_back(this);
  // While a modal window is open the system reports Modal, as it does for a message box.
  if (structure_.attrs & kAttrModal) detail::EnterModal();
  // Every control is forced to display first, so the views passed to CreateWindow carry it.
  for (auto& [f, c] : controls_) c->ForceDisplay();
  for (auto& [f, c] : controls_) {
    // The first positive field in number order that takes focus and is visible and enabled gets
    // the focus. The f > 0 test keeps menus out.
    if (f > 0 && c->TakesFocus() && IsVisible(*c) && IsEnabled(*c)) {
      focus_ = f;
      focus_dirty_ = true;
      break;
    }
  }
  std::vector<ControlView> views;
  for (auto& [f, c] : controls_) views.push_back(c->View());
  detail::Backend().CreateWindow(View(), views);
  // CreateWindow received the whole state, so the dirty flags are cleared. focus_dirty_ stays set,
  // so the first flush sends the focus.
  window_dirty_ = false;
  layout_dirty_ = false;
  // Lists still push their first snapshot at the first flush.
  Queue(kEventOpenWindow, kNoField);
  // A window opened while the program ends closes again, as those open then did.
  if (ProgramEnding()) Post(kEventCloseWindow);
}

// Once the window is marked closed and its loop ended, Accept answers false. Events that were
// waiting are dropped.
void Window::Close() {
  AssertRuntimeLockHeld();
  if (!open_) return;
  // Only its own thread keeps the window in its list of open windows (and ends with it
  // closed); another thread asks for a close with a POST of CloseWindow.
  detail::ThreadState* t = detail::CurrentThread();
  assert(t != nullptr && t->id() == thread_ && "CLOSE runs on the window's own thread");
  open_ = false;
  loop_ended_ = true;
  pending_.clear();
  if (t != nullptr) {
    auto& ws = t->windows;
    ws.erase(std::remove(ws.begin(), ws.end(), this), ws.end());
  }
  const ThreadId frame_thread =
      kind() == WindowKind::kMdiChild && detail::Frame() ? detail::Frame()->thread() : 0;
  detail::UnregisterWindow(*this);
  detail::Backend().DestroyWindow(handle_);
  // Pairs with the EnterModal in Open(); both depend on the same kAttrModal attribute.
  if (structure_.attrs & kAttrModal) detail::LeaveModal();
  // A frame that is closing waits for its children; tell it one went.
  if (frame_thread != 0) {
    if (auto ft = detail::FindThread(frame_thread)) ft->Push({});
  }
}

// Posts CloseWindow to each open MDI child running on another thread and collects the distinct
// threads. Children on the frame's own thread are not waited for.
void Window::CloseChildrenAndWait() {
  detail::ThreadState* self = detail::CurrentThread();
  std::vector<ThreadId> threads;
  for (Window* w : detail::OpenWindows()) {
    if (w->kind() != WindowKind::kMdiChild || w->thread() == thread_) continue;
    PostToWindow(w->handle(), kEventCloseWindow);
    if (std::find(threads.begin(), threads.end(), w->thread()) == threads.end()) {
      threads.push_back(w->thread());
    }
  }
  // Each child's close path runs on its own thread, and that thread ends, before the
  // frame's loop ends. Other input for the frame waits in its queue meanwhile.
  for (;;) {
    // Each child's Close pushes an empty item to the frame's thread. That wakes Take, and the loop
    // then checks again whether any collected thread still exists.
    const bool any_alive = std::any_of(threads.begin(), threads.end(), [](ThreadId id) {
      return detail::FindThread(id) != nullptr;
    });
    if (!any_alive) return;
    self->Take(handle_, /*wake_only=*/true);
  }
}

void Window::DisplayChanged() {
  for (auto& [f, c] : controls_) c->DisplayVariable();
}

// The order matters: destroyed controls go first, then the window, then the layout marking, then
// the controls, and the focus last. Clearing the wake flag first lets a later change wake the
// thread again. A closed window keeps destroyed_ untouched.
void Window::Flush() {
  AssertRuntimeLockHeld();
  if (!open_) return;
  DisplayBackend& backend = detail::Backend();
  flush_wake_posted_ = false;
  for (FieldId f : destroyed_) backend.DestroyControl(handle_, f);
  destroyed_.clear();
  if (window_dirty_) {
    window_dirty_ = false;
    backend.UpdateWindow(View());
  }
  if (layout_dirty_) {
    layout_dirty_ = false;
    for (auto& [f, c] : controls_) c->MarkDirty({});
  }
  for (auto& [f, c] : controls_) c->Flush({}, backend, handle_);
  if (focus_dirty_) {
    focus_dirty_ = false;
    if (focus_ != kNoField) backend.FocusControl(handle_, focus_);
  }
}

// With first 0 every control is in range, menus included. With last 0 only first is. Otherwise the
// range is inclusive, so Display(3, 5) covers 3, 4 and 5. The result is flushed at once.
void Window::Display(FieldId first, FieldId last) {
  AssertRuntimeLockHeld();
  for (auto& [f, c] : controls_) {
    const bool in_range =
        first == kNoField || (last == kNoField ? f == first : f >= first && f <= last);
    if (!in_range) continue;
    // What the user is typing stays until it is accepted; every other control shows its
    // variable, whatever it showed before.
    if (f == focus_) {
      c->DisplayVariable();
    } else {
      c->ShowVariable();
    }
  }
  Flush();
}

// Uses the same range rules as Display(), but only controls that take text write their screen text
// back to their variable.
void Window::Update(FieldId first, FieldId last) {
  AssertRuntimeLockHeld();
  for (auto& [f, c] : controls_) {
    const bool in_range =
        first == kNoField || (last == kNoField ? f == first : f >= first && f <= last);
    if (in_range && c->TakesText()) c->UpdateVariable();
  }
}

// The value is turned into the text the control would show, and that text is then taken back into
// the variable. Unknown fields are ignored.
void Window::Change(FieldId field, std::string_view value) {
  AssertRuntimeLockHeld();
  Control* c = control(field);
  if (c == nullptr) return;
  // The value is the variable's: the screen shows it as DISPLAY would.
  c->SetScreenTextFromProgram(c->ScreenTextFor(value));
  c->UpdateVariable();
}

void Window::Select(FieldId field, int32_t position) {
  AssertRuntimeLockHeld();
  Control* c = control(field);
  if (c == nullptr) return;
  // A tab chooses itself in its sheet and returns there, with no focus change and no use of the
  // position.
  if (FamilyOf(c->type()).page) {
    if (Control* sheet = control(c->parent())) sheet->SetNumber(Prop::Selected, TabNumber(*c));
    return;
  }
  // Position 0 leaves the current selection alone. The focus moves only to a control that takes
  // focus.
  if (position != 0) c->SetNumber(Prop::Selected, position);
  if (c->TakesFocus()) {
    focus_ = field;
    focus_dirty_ = true;
    WakeOwnerToFlush();
  }
}

// The range is inclusive, from first to last, and last 0 means first alone. Menus need negative
// bounds, such as (-3, -1).
void Window::SetHidden(FieldId first, FieldId last, bool hidden) {
  if (last == kNoField) last = first;
  for (auto& [f, c] : controls_) {
    if (f >= first && f <= last) c->Set(Prop::Hide, hidden ? "1" : "");
  }
}

void Window::SetDisabled(FieldId first, FieldId last, bool disabled) {
  if (last == kNoField) last = first;
  for (auto& [f, c] : controls_) {
    if (f >= first && f <= last) c->Set(Prop::Disable, disabled ? "1" : "");
  }
}

// Field 0 goes through Set(), so pixel conversion and MinWidth apply. Controls take the numbers
// directly.
void Window::SetPosition(FieldId field, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (field == kNoField) {
    Set(kNoField, Prop::Xpos, std::to_string(x));
    Set(kNoField, Prop::Ypos, std::to_string(y));
    Set(kNoField, Prop::Width, std::to_string(width));
    Set(kNoField, Prop::Height, std::to_string(height));
    return;
  }
  if (Control* c = control(field)) {
    c->SetNumber(Prop::Xpos, x);
    c->SetNumber(Prop::Ypos, y);
    c->SetNumber(Prop::Width, width);
    c->SetNumber(Prop::Height, height);
  }
}

// Automatic numbering goes one below the lowest key for menu entries (-1 when there is none) and
// one past LastField() for others. With keys {-2, 1, 4} a menu entry gets -3 and a control gets 5.
// A taken field answers kNoField.
FieldId Window::Create(FieldId field, ControlType type, FieldId parent) {
  AssertRuntimeLockHeld();
  if (field == kNoField) {
    if (FamilyOf(type).menu_entry) {
      field =
          controls_.empty() || controls_.begin()->first >= 0 ? -1 : controls_.begin()->first - 1;
    } else {
      field = LastField() + 1;
    }
  }
  if (control(field) != nullptr) return kNoField;
  auto c = MakeControl(field, type, std::string(), parent);
  if (FamilyOf(type).sizes_to_text) c->SizeToText({});
  Control* raw = c.get();
  controls_[field] = std::move(c);
  made_order_.push_back(field);
  // On an open window the backend gets the control now. Otherwise Open() includes it with the
  // rest.
  if (open_) detail::Backend().CreateControl(handle_, raw->View());
  return field;
}

// Removes every control in the inclusive range, with last 0 meaning first alone. A destroyed focus
// control leaves no focus. The backend hears of the removal only at the next Flush.
void Window::Destroy(FieldId first, FieldId last) {
  AssertRuntimeLockHeld();
  if (last == kNoField) last = first;
  for (auto it = controls_.begin(); it != controls_.end();) {
    if (it->first >= first && it->first <= last) {
      if (focus_ == it->first) focus_ = kNoField;
      destroyed_.push_back(it->first);
      std::erase(made_order_, it->first);
      it = controls_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::ui
