/*
 * Implements the restyle object's lifetime, its start check, control registration and window
 * attachment. The constructor allocates the queues, and the destructor disposes of them in the
 * same order, but only after it has ended and waited for any configure-directly or tree-menu
 * thread that still reads them. Init borrows the style manager's store and shared tables and
 * applies the "limit procedure start" option. AddControl keeps each control's unstyled snapshot.
 * SetWindow then reads the window options, refreshes the window's snapshot geometry, fills
 * RESIZEQUEUE and runs the first styling pass. GetPropertyValue looks up a value in the control's
 * own set, then its type's set in the procedure, then its type's set in the global settings.
 */
#include "restyle/restyle_class.h"

#include <string>

#include "platform/core/call_trace.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/ui/codes.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/value_layout.h"

namespace restyle {
namespace {

using platform::TraceCall;
using platform::ui::FieldId;
using platform::ui::Prop;

constexpr std::string_view kImagesGroup = "~Images~";
// Group names are a prefix plus a key: "Control " plus the upper-cased equate text, or
// "ControlType " plus the type number, so type 12 gives "ControlType 12".
constexpr std::string_view kControlGroup = "Control ";
constexpr std::string_view kControlTypeGroup = "ControlType ";
// Init passes this type with read_type 0 because the window is not open yet and its Type cannot be
// read.
constexpr int32_t kWindowType = static_cast<int32_t>(platform::ui::ControlType::kWindow);
// The alert slot that carries the style hot key.
constexpr int32_t kHotKeySlot = 255;

// Property 5 becomes "property 5" and custom property -17 becomes "property -17", the value name
// looked up inside a set.
std::string PropertyName(int32_t property) { return "property " + std::to_string(property); }

// Unlike the ClampedTo reads elsewhere, this casts the parsed number straight to T without
// clamping.
template <class T>
T AsNumber(std::string_view text) {
  return static_cast<T>(platform::TextToNumber(text));
}

}  // namespace

void ZOVRestyleClass::SetCreatorsInitialValues() {
  // Colours are stored values: 80000000h + n is system colour n, -1 none.
  constexpr int32_t kMenuTreeItemHeight = 8;
  constexpr int64_t kMenuTreeItemColor = 0x80000012;               // button text
  constexpr int64_t kMenuTreeItemBackgroundColor = -1;             // none
  constexpr int64_t kMenuTreeItemSelectedColor = 0x8000000E;       // highlight text
  constexpr int64_t kMenuTreeItemSelectedBackground = 0x80000002;  // active caption
  // Only these five tree-menu fields get values here; the tree's font and icon fields keep
  // whatever they hold.
  MENUTREEITEMHEIGHT = kMenuTreeItemHeight;
  MENUTREEITEMCOLOR = kMenuTreeItemColor;
  MENUTREEITEMBACKGROUNDCOLOR = kMenuTreeItemBackgroundColor;
  MENUTREEITEMSELECTEDCOLOR = kMenuTreeItemSelectedColor;
  MENUTREEITEMSELECTEDBACKGROUND = kMenuTreeItemSelectedBackground;
}

ZOVRestyleClass::ZOVRestyleClass()
    : CONFIGUREMENUSTRUCTUREQUEUE(std::make_unique<platform::Queue<ConfigureMenuItemRecord>>()),
      MENUSTRUCTUREICONQUEUE(std::make_unique<platform::Queue<MenuStructureIconRecord>>()),
      MENUSTRUCTUREFONTQUEUE(std::make_unique<platform::Queue<MenuStructureFontRecord>>()),
      MENUSTRUCTUREQUEUE(std::make_unique<platform::Queue<MenuStructureRecord>>()) {
  // The rest in the order the object makes them.
  IMAGEBUTTONQUEUE = std::make_unique<platform::Queue<ImageButtonRecord>>();
  EXCLUDEMENUITEMQUEUE = std::make_unique<platform::Queue<ImageButtonRecord>>();
  IMAGEEQUATEQUEUE = std::make_unique<platform::Queue<ImageEquateRecord>>();
  CONTROLPROPERTIESQUEUE = std::make_unique<platform::Queue<ControlSnapshotRecord>>();
  RESIZEQUEUE = std::make_unique<platform::Queue<ResizeRecord>>();
  IMAGEQUEUE = std::make_unique<platform::Queue<ImageQueueRecord>>();
  PROPERTIESQUEUE = std::make_unique<platform::Queue<TypePropertyRecord>>();
  // The trace runs only after every queue exists.
  TraceCall("ZOVRestyleClass.Construct");
}

ZOVRestyleClass::~ZOVRestyleClass() {
  // The mode ends with its object: its thread uses the object until it has ended.
  if (running_mode_ != 0) {
    // Set before the mode ends, so that code on the mode's thread that checks going() stops
    // touching this object and its window.
    mode_object_going_ = true;
    // Puts back the title, Imm, timer and the controls' states and tells the thread to end; the
    // wait below must finish before the queues the thread reads are disposed.
    EndConfigureDirectly();
    // A window the mode opened (the restyle editor of a chosen control) is asked to close.
    platform::ui::Post(platform::ui::kEventCloseWindow, 0, running_mode_);
    WaitForModeEnd();
  }
  // The tree window reads this object's queues and saves its settings as it ends.
  if (running_tree_ != 0) {
    // The tree window saves its settings as it ends, so the wait has to come before the queues go.
    platform::ui::Post(kEventEndMenuTree, 0, running_tree_);
    WaitForMenuTreeEnd();
  }
  // Leaves the registry before the queues are disposed, so the manager no longer lists a
  // half-destroyed object.
  if (listed_) Unregister();
  DisposeQueue(CONFIGUREMENUSTRUCTUREQUEUE);
  DisposeQueue(MENUSTRUCTUREICONQUEUE);
  DisposeQueue(MENUSTRUCTUREFONTQUEUE);
  DisposeQueue(MENUSTRUCTUREQUEUE);
  DisposeQueue(IMAGEBUTTONQUEUE);
  DisposeQueue(EXCLUDEMENUITEMQUEUE);
  DisposeQueue(IMAGEEQUATEQUEUE);
  DisposeQueue(CONTROLPROPERTIESQUEUE);
  DisposeQueue(RESIZEQUEUE);
  DisposeQueue(IMAGEQUEUE);
  DisposeQueue(PROPERTIESQUEUE);
  TraceCall("ZOVRestyleClass.Destruct " + PROCEDURENAME.str());
}

int32_t ZOVRestyleClass::Init(RestyleRegistry& manager, std::string_view procedure_name) {
  STYLEMANAGER = &manager;
  // The clipped name is what the count below compares with the other registered objects' names.
  PROCEDURENAME = platform::Clip(procedure_name);
  // Tests may refuse the start through the call trace.
  if (TraceCall("ZOVRestyleClass.Init " + PROCEDURENAME.str()) != 0) return 1;
  const ZOVRestyleBaseClass& store = manager.Store();
  ShareBindsOf(store);
  REFCHANGEGLOBALPROPERTIES = store.REFCHANGEGLOBALPROPERTIES;
  REFCURRENTPROFILE = store.REFCURRENTPROFILE;
  CLARIONCONTROLPROPERTIESQUEUE = &manager.PropertyTable();

  ControlPropertyGroup limit;
  // No set gives the limit, so the procedure may start.
  if (GetPropertyValue(0, kLimitProcedureStart, kWindowType, 0, limit) == 0) return 0;
  const int64_t allowed = platform::ClampedTo<int64_t>(platform::TextToNumber(limit.VALUE.view()));
  // A limit below 1 (no editor writes one) limits nothing: it would keep every window of the
  // procedure from opening, with no open one to show instead.
  if (allowed <= 0) return 0;
  int64_t open = 0;
  ZOVRestyleClass* first = nullptr;
  // This object is not counted: it only enters the registry in SetWindow. With a limit of 2 and
  // one window of the procedure open, open is 1 < 2 and the start goes ahead; with a limit of 1, 1
  // is not < 1, so the first window is activated and 1 returned.
  for (ZOVRestyleClass* other : manager.RegisteredRestyles()) {
    if (other == nullptr || other->PROCEDURENAME != PROCEDURENAME) continue;
    if (first == nullptr) first = other;
    ++open;
  }
  if (open < allowed) return 0;
  // first is non-null here, because open >= allowed >= 1 means at least one match was found.
  if (first->PROCEDUREWINDOW != nullptr) first->PROCEDUREWINDOW->Set(0, Prop::Active, "1");
  return 1;
}

// On success the snapshot sits in the queue's buffer, where callers read it or change it and Put
// it back.
bool ZOVRestyleClass::FindSnapshot(FieldId field) {
  platform::Queue<ControlSnapshotRecord>& controls = *CONTROLPROPERTIESQUEUE;
  controls.ClearBuffer();
  controls.buffer.CONTROLEQUATE = field;
  return controls.GetByKey({controls.Asc(&ControlSnapshotRecord::CONTROLEQUATE)});
}

void ZOVRestyleClass::AddControl(FieldId field, int32_t flag, std::string_view equate,
                                 std::string_view description) {
  TraceCall("ZOVRestyleClass.AddControl " + std::to_string(field) + " " + std::to_string(flag) +
            " " + std::string(equate) + " " + std::string(description));
  // A field already registered keeps its first snapshot.
  if (FindSnapshot(field)) return;
  platform::Queue<ControlSnapshotRecord>& controls = *CONTROLPROPERTIESQUEUE;
  controls.ClearBuffer();
  ControlSnapshotRecord& s = controls.buffer;
  // The window is open on this thread and is the target of the runtime's statements.
  const auto text = [field](Prop p) { return platform::ui::GetProp(field, p); };
  const auto number = [field](Prop p) { return platform::ui::GetPropNumber(field, p); };
  s.CONTROLEQUATE = field;
  s.CONTROLEQUATESTRING = platform::Upper(platform::Clip(equate));
  s.CONTROLDESCRIPTION = description;
  s.CONTROLTYPEEQUATE = static_cast<int32_t>(number(Prop::Type));
  s.PROP_STD = static_cast<uint8_t>(number(Prop::Std));
  s.PROP_TEXT = text(Prop::Text);
  s.PROP_XPOS = static_cast<int16_t>(number(Prop::Xpos));
  s.PROP_YPOS = static_cast<int16_t>(number(Prop::Ypos));
  s.PROP_WIDTH = static_cast<int16_t>(number(Prop::Width));
  s.PROP_HEIGHT = static_cast<int16_t>(number(Prop::Height));
  s.PROP_FONT = static_cast<int16_t>(number(Prop::Font));
  s.PROP_FONTNAME = text(Prop::Font);
  s.PROP_FONTSIZE = static_cast<int16_t>(number(Prop::FontSize));
  s.PROP_FONTCOLOR = static_cast<int32_t>(number(Prop::FontColor));
  s.PROP_FONTSTYLE = static_cast<int32_t>(number(Prop::FontStyle));
  s.PROP_COLOR = static_cast<int32_t>(number(Prop::Color));
  // The background and fill colours start from the control's Color, since only that is read.
  s.PROP_BACKGROUND = s.PROP_COLOR;
  s.PROP_FILLCOLOR = s.PROP_COLOR;
  s.PROP_SELECTEDCOLOR = static_cast<int32_t>(number(Prop::SelectedColor));
  s.PROP_SELECTEDFILLCOLOR = static_cast<int32_t>(number(Prop::SelectedFillColor));
  s.PROP_DISABLE = static_cast<uint8_t>(number(Prop::Disable));
  s.PROP_FLAT = static_cast<uint8_t>(number(Prop::Flat));
  s.PROP_TRN = static_cast<uint8_t>(number(Prop::Trn));
  s.PROP_MAXIMIZE = static_cast<uint8_t>(number(Prop::Maximize));
  s.PROP_ICON = text(Prop::Icon);
  s.PROP_WALLPAPER = text(Prop::WallPaper);
  // The queue is ordered by control type; FindSnapshot still finds a record by its field.
  controls.AddByKey({controls.Asc(&ControlSnapshotRecord::CONTROLTYPEEQUATE)});
}

void ZOVRestyleClass::SetWindow(platform::ui::Window& window, uint8_t selection) {
  CONTROLSELECTION = selection;
  PROCEDUREWINDOW = &window;
  PROCEDURETHREAD = platform::ui::Thread();
  PROCEDUREHANDLE = window.handle();
  // Needs PROCEDUREWINDOW set first, because the options are read with the window's Type taken
  // from it.
  LoadWindowOptions();
  window.Set(0, Prop::Imm, "1");
  const platform::ui::KeyCode hot_key = STYLEMANAGER ? STYLEMANAGER->ConfigureHotKey() : 0;
  // Without a style manager, slot 255 gets key 0.
  window.Set(0, Prop::Alrt, std::to_string(hot_key), kHotKeySlot);
  if (STYLEMANAGER != nullptr) {
    STYLEMANAGER->RegisterRestyle(*this);
    listed_ = true;
  }
  WINDOWAPISTYLE = 0;
  // The window's registered geometry is the one the program gave it before it first shows:
  // a window laid out after it registered itself (the styled message window, sized and
  // centred around its text) is put back there by restoring, not at its declared size.
  if (FindSnapshot(0)) {
    ControlSnapshotRecord& s = CONTROLPROPERTIESQUEUE->buffer;
    s.PROP_XPOS = AsNumber<int16_t>(window.Get(0, Prop::Xpos));
    s.PROP_YPOS = AsNumber<int16_t>(window.Get(0, Prop::Ypos));
    s.PROP_WIDTH = AsNumber<int16_t>(window.Get(0, Prop::Width));
    s.PROP_HEIGHT = AsNumber<int16_t>(window.Get(0, Prop::Height));
    CONTROLPROPERTIESQUEUE->Put();
  }
  FillResizeQueue();
  // Maximizing is undone briefly so that ORGINALWIDTH and ORGINALHEIGHT hold the unmaximized size,
  // and then put back.
  if (!window.Get(0, Prop::Maximize).empty()) {
    window.Set(0, Prop::Maximize, "");
    ORGINALWIDTH = AsNumber<int16_t>(window.Get(0, Prop::Width));
    ORGINALHEIGHT = AsNumber<int16_t>(window.Get(0, Prop::Height));
    window.Set(0, Prop::Maximize, "1");
  } else {
    ORGINALWIDTH = AsNumber<int16_t>(window.Get(0, Prop::Width));
    ORGINALHEIGHT = AsNumber<int16_t>(window.Get(0, Prop::Height));
  }
  // The scale starts at 1.0, so the columns scale from the widths recorded by FillResizeQueue.
  PREVIOUSRATIO = 1.0;
  // keep 1 stops the pass from reading again the options that were loaded just above.
  Restyle(/*reload=*/0, /*keep=*/1);
  ControlPropertyGroup fade;
  if (GetPropertyValue(0, kFadeWindows, 0, /*read_type=*/1, fade) == 1 &&
      layout::NumberAt(fade.VALUE.view(), layout::kFade) != 0) {
    FadeWindow(window, /*fade_in=*/1, /*region_mode=*/0, /*reserved=*/1, /*default_end=*/1,
               /*end=*/0, /*default_start=*/1, /*start=*/0);
  }
  TraceCall("ZOVRestyleClass.SetWindow " + std::to_string(selection));
}

void ZOVRestyleClass::FillResizeQueue() {
  platform::Queue<ResizeRecord>& geometry = *RESIZEQUEUE;
  const platform::ui::Window& window = *PROCEDUREWINDOW;
  FieldId field = 0;
  // Starts at the window (field 0) and follows NextField from the window until it answers 0, so
  // each field is recorded once with its geometry, font and column widths.
  do {
    geometry.ClearBuffer();
    geometry.buffer.CONTROLEQUATE = field;
    geometry.buffer.XPOS = AsNumber<int16_t>(window.Get(field, Prop::Xpos));
    geometry.buffer.YPOS = AsNumber<int16_t>(window.Get(field, Prop::Ypos));
    geometry.buffer.WIDTH = AsNumber<int16_t>(window.Get(field, Prop::Width));
    geometry.buffer.HEIGHT = AsNumber<int16_t>(window.Get(field, Prop::Height));
    geometry.buffer.FONTNAME = window.Get(field, Prop::Font);
    geometry.buffer.FONTSIZE = AsNumber<uint8_t>(window.Get(field, Prop::FontSize));
    geometry.AddByKey({geometry.Asc(&ResizeRecord::CONTROLEQUATE)});
    RecordColumnWidths(field);
    field = AsNumber<FieldId>(window.Get(0, Prop::NextField, field));
  } while (field != 0);
}

uint8_t ZOVRestyleClass::GetPropertyValue(FieldId control, int32_t property, int32_t type,
                                          uint8_t read_type, ControlPropertyGroup& value) {
  // Cleared first, so a miss leaves an empty value for the caller.
  platform::ClearRecord(ControlPropertyGroup::Layout(), &value);
  if (!IsBound()) return 0;
  if (read_type == 1) {
    // With read_type 1, the Type comes from the attached window, or from the runtime before
    // SetWindow.
    type =
        AsNumber<int32_t>(PROCEDUREWINDOW != nullptr ? PROCEDUREWINDOW->Get(control, Prop::Type)
                                                     : platform::ui::GetProp(control, Prop::Type));
  }
  const std::string name = PropertyName(property);
  const auto found_in = [&](bool global, const std::string& group) {
    const int32_t set = PassSetId(global, group, kUnconditionalSet);
    if (set == 0) return false;
    // Outside a pass the set is loaded now and counts only when ENABLED is 1; inside a pass the
    // cached answer is used, which is null unless the value is enabled.
    if (!pass_cache_.active) return LoadGroup(value, set, name) == 1 && value.ENABLED == 1;
    const ControlPropertyGroup* kept = PassValue(set, name);
    if (kept != nullptr) value = *kept;
    return kept != nullptr;
  };
  // Only a registered control has an equate to try: "?TableList" of type 12 tries "Control
  // ?TABLELIST" in the procedure, then "ControlType 12" in the procedure, then in the global
  // settings.
  if (FindSnapshot(control) &&
      found_in(false, std::string(kControlGroup) +
                          CONTROLPROPERTIESQUEUE->buffer.CONTROLEQUATESTRING.str())) {
    return 1;
  }
  const std::string type_group = std::string(kControlTypeGroup) + std::to_string(type);
  if (found_in(false, type_group) || found_in(true, type_group)) return 1;
  return 0;
}

int64_t ZOVRestyleClass::WindowOption(int32_t property) {
  ControlPropertyGroup value;
  if (GetPropertyValue(0, property, 0, /*read_type=*/1, value) == 0) return 0;
  return platform::ClampedTo<int64_t>(platform::TextToNumber(value.VALUE.view()));
}

void ZOVRestyleClass::LoadWindowOptions() {
  STYLEPROPERTIES.WINDOWROUNDNESS = 0;
  // Emptied on every call, so loading again never stacks duplicate images.
  IMAGEQUEUE->Free();
  STYLEPROPERTIES.DISABLERESTYLE = static_cast<uint8_t>(WindowOption(kDisableStyling));
  // Turning styling off also turns these options off and loads no images.
  if (STYLEPROPERTIES.DISABLERESTYLE != 0) {
    STYLEPROPERTIES.AUTOMAXIMIZE = 0;
    STYLEPROPERTIES.WINDOWSAVEPOSITION = 0;
    STYLEPROPERTIES.WINDOWCHECKPOSITION = 0;
    STYLEPROPERTIES.CENTERCONTROLS = 0;
    STYLEPROPERTIES.RESIZEWINDOW = 0;
    return;
  }
  STYLEPROPERTIES.AUTOMAXIMIZE = static_cast<uint8_t>(WindowOption(kMaximizeAutomatic));
  STYLEPROPERTIES.WINDOWSAVEPOSITION = static_cast<uint8_t>(WindowOption(kSaveWindowPosition));
  STYLEPROPERTIES.WINDOWCHECKPOSITION = static_cast<uint8_t>(WindowOption(kCheckWindowPosition));
  STYLEPROPERTIES.CENTERCONTROLS = static_cast<uint8_t>(WindowOption(kCenterControls));
  STYLEPROPERTIES.RESIZEWINDOW = static_cast<uint8_t>(WindowOption(kDynamicSizing));
  if (IsBound()) LoadImages();
}

void ZOVRestyleClass::LoadImages() {
  const std::string profile = REFCURRENTPROFILE ? platform::Clip(REFCURRENTPROFILE->view()) : "";
  const std::string settings = "~" + profile + ":Images";
  platform::ClearRecord(ImagePropertyGroup::Layout(), &IMAGEPROPERTYGROUP);
  int32_t set = GetConditionSetId(/*global=*/0, /*follow_switch=*/0, kImagesGroup);
  // The procedure's own image settings count only when the set loads and CHANGEIMAGESETTINGS is
  // set; otherwise the global settings are read into a cleared group.
  const bool own = set != 0 && LoadGroup(IMAGEPROPERTYGROUP, set, settings) == 1 &&
                   IMAGEPROPERTYGROUP.CHANGEIMAGESETTINGS != 0;
  if (!own) {
    platform::ClearRecord(ImagePropertyGroup::Layout(), &IMAGEPROPERTYGROUP);
    set = GetConditionSetId(/*global=*/1, /*follow_switch=*/0, kImagesGroup);
    if (set != 0) static_cast<void>(LoadGroup(IMAGEPROPERTYGROUP, set, settings));
  }
  if (IMAGEPROPERTYGROUP.DONOTUSEIMAGES != 0 || OVERRIDEDONOTADDIMAGES != 0) return;
  platform::Queue<ImageQueueRecord>& images = *IMAGEQUEUE;
  const platform::QueueKey by_order = {images.Asc(&ImageQueueRecord::IMAGEORDER)};
  // With no own settings and no global image count, the manager's defaults are appended in the
  // order they are stored.
  if (!own && IMAGEPROPERTYGROUP.NUMBEROFIMAGES == 0) {
    if (STYLEMANAGER == nullptr) return;
    const platform::Queue<ImageQueueRecord>& defaults = STYLEMANAGER->DefaultImages();
    for (size_t i = 1; i <= defaults.Records(); ++i) {
      images.buffer = defaults.entry(i);
      images.Add();
    }
    return;
  }
  if (set == 0) return;
  // Images are numbered from 1; an image that fails to load is skipped, and the rest are kept
  // sorted by IMAGEORDER.
  for (int n = 1; n <= IMAGEPROPERTYGROUP.NUMBEROFIMAGES; ++n) {
    images.ClearBuffer();
    if (LoadQueue(images, set, "~" + profile + ":Image " + std::to_string(n)) == 1) {
      images.AddByKey(by_order);
    }
  }
}

void ZOVRestyleClass::Unregister() {
  if (STYLEMANAGER != nullptr) STYLEMANAGER->UnregisterRestyle(*this);
  // Cleared even without a manager, so the destructor never tries again.
  listed_ = false;
}

}  // namespace restyle
