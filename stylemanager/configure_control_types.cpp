// ZOVStylemanagerClass.ConfigureControlTypes: the control types and properties window. Per
// control type it decides which properties the restyle editor offers, under which
// description, and which of them the end user never sees: the records of the properties file.
// Each change is written at once; the properties file is in no transaction.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/call_trace.h"
#include "platform/core/fixed_string.h"
#include "platform/core/number.h"
#include "platform/core/queue.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"
#include "restyle/property_table.h"
#include "restyle/restyle_class.h"
#include "stylemanager/stylemanager_class.h"
#include "stylemanager/window_fit.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using platform::files::File;
using ui::ControlDecl;
using ui::FieldId;
using ui::Prop;

constexpr ControlDecl kControls[] = {
    ui::List("?CONTROLTYPELIST", {4, 4, 110, 244}).Attrs(ui::kAttrVScroll).Format("110L(2)@s64@"),
    ui::List("?PROPERTYLIST", {320, 16, 189, 180})
        .Attrs(ui::kAttrVScroll)
        .Format("189L(2)@s64@")
        .Mark()
        .Alrt(ui::kMouseLeft2),
    ui::String("?SELF:CLARIONCONTROLPROPERTIESQUEUE:PROPERTYDESCRIPTION", "", {320, 200, 189, 26}),
    ui::Prompt("?PROPERTYLIST:PROMPT",
               "Available properties (double click to add):", {320, 4, 189, 10}),
    ui::List("?ACTIVEPROPERTYLIST", {118, 4, 162, 180})
        .Attrs(ui::kAttrVScroll)
        .Format("162L(2)@s64@#3#")
        .Mark(),
    ui::Button("?COPYALLBUTTON", "<<", {286, 60, 28, 14}),
    ui::Button("?COPYBUTTON", "<", {286, 78, 28, 14}),
    ui::Button("?DELETEBUTTON", ">", {286, 104, 28, 14}),
    ui::Button("?DELETEALLBUTTON", ">>", {286, 122, 28, 14}),
    ui::Button("?CLOSEBUTTON", "&Close", {453, 232, 56, 14}),
    ui::Check("?HIDEFROMENDUSER", " &Hide this property from the end-user", {118, 238, 162, 10}),
    ui::TextBox("?PROPERTYDESCRIPTION", {118, 188, 162, 46}).Attrs(ui::kAttrVScroll),
};
constexpr ui::WindowStructure kWindow{"zovstyma",
                                      "P13$CONFIGUREWINDOW",
                                      ui::WindowKind::kPlain,
                                      "Property configuration",
                                      {0, 0, 513, 252},
                                      kControls};

constexpr FieldId kTypes = kWindow.Equate("?CONTROLTYPELIST");
constexpr FieldId kAll = kWindow.Equate("?PROPERTYLIST");
constexpr FieldId kAllDescription =
    kWindow.Equate("?SELF:CLARIONCONTROLPROPERTIESQUEUE:PROPERTYDESCRIPTION");
constexpr FieldId kActive = kWindow.Equate("?ACTIVEPROPERTYLIST");
constexpr FieldId kCopyAll = kWindow.Equate("?COPYALLBUTTON");
constexpr FieldId kCopy = kWindow.Equate("?COPYBUTTON");
constexpr FieldId kDelete = kWindow.Equate("?DELETEBUTTON");
constexpr FieldId kDeleteAll = kWindow.Equate("?DELETEALLBUTTON");
constexpr FieldId kClose = kWindow.Equate("?CLOSEBUTTON");
constexpr FieldId kHide = kWindow.Equate("?HIDEFROMENDUSER");
constexpr FieldId kDescription = kWindow.Equate("?PROPERTYDESCRIPTION");
static_assert(kTypes == 1 && kAll == 2 && kAllDescription == 3 && kActive == 5 && kCopyAll == 6 &&
              kCopy == 7 && kDelete == 8 && kDeleteAll == 9 && kClose == 10 && kHide == 11 &&
              kDescription == 12);

// What a list of property names needs beside the names: the names' indent, the scroll bar
// and the list's frame, in dialog units.
constexpr int32_t kRoomBesideRows = 16;

// ACTIVEPROPERTIESQUEUE: the properties file's records of the chosen type, in PROPERTY order.
struct ActivePropertyRecord {
  int32_t CONTROLTYPEEQUATE = 0;
  int32_t PROPERTYEQUATE = 0;
  platform::FixedString<64> PROPERTY;
  platform::FixedString<255> PROPERTYDESCRIPTION;
  uint8_t HIDEFROMENDUSER = 0;
  platform::FixedString<128> POSITION;  // the record's position in the file, to read it again
  uint8_t MARK = 0;
  static const platform::RecordLayout& Layout() {
    using R = ActivePropertyRecord;
    using platform::Field;
    static const platform::RecordLayout layout = platform::MakeLayout<R>(
        "APQ", Field<&R::CONTROLTYPEEQUATE>("CONTROLTYPEEQUATE"),
        Field<&R::PROPERTYEQUATE>("PROPERTYEQUATE"), Field<&R::PROPERTY>("PROPERTY"),
        Field<&R::PROPERTYDESCRIPTION>("PROPERTYDESCRIPTION"),
        Field<&R::HIDEFROMENDUSER>("HIDEFROMENDUSER"), Field<&R::POSITION>("POSITION"),
        Field<&R::MARK>("MARK"));
    return layout;
  }
};

// Row `row` of `queue` into its buffer, unmarked; false when only marked rows are wanted and
// it is not marked.
template <class R>
bool TakeRow(platform::Queue<R>& queue, size_t row, bool marked_only) {
  if (!queue.Get(row) || (marked_only && queue.buffer.MARK == 0)) return false;
  if (queue.buffer.MARK != 0) {
    queue.buffer.MARK = 0;
    queue.Put();
  }
  return true;
}

// The properties file as the style manager has it bound: the file, its primary key and the
// fields of its record.
struct PropertyFile {
  File& file;
  size_t key;
  int32_t& type;
  int32_t& property_equate;
  restyle::FixedString<64>& property;
  restyle::FixedString<255>& description;
  uint8_t& hide;
};

class ControlTypesWindow {
 public:
  ControlTypesWindow(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle,
                     PropertyFile file)
      : m_(manager),
        r_(restyle),
        f_(file),
        table_(*manager.CLARIONCONTROLPROPERTIESQUEUE),
        window_(kWindow) {}

  void Run();

 private:
  void Open();
  // The chosen row of `list` (CHOICE), 0 when there is none.
  size_t Choice(FieldId list) const {
    const auto row =
        static_cast<int64_t>(platform::TextToNumber(window_.Get(list, Prop::Selected)));
    return row >= 1 ? static_cast<size_t>(row) : 0;
  }
  // A list with rows and none chosen shows its first row highlighted: that row is chosen, so
  // what the window shows beside it belongs to the row the user sees.
  void ChooseShownRow(FieldId list, size_t rows);
  // The chosen control type into `type`; false when none is chosen.
  bool ChosenType(int32_t& type) const;
  // The property table's chosen row into its buffer; false when none is chosen.
  bool ChosenProperty();
  void FillActive();
  // The active list's chosen row into the queue's buffer, its description and hide flag
  // shown.
  void ShowActiveRow();
  // Adds the property table's buffer to `type`; a property already there stays as it is.
  void AddProperty(int32_t type);
  void AddFromTable(int32_t type, bool marked_only);
  // Deletes the records of the active rows (the marked ones only, or all).
  void DeleteActive(bool marked_only);
  // The record of the active queue's buffer, read again by its position.
  bool RegetActive();
  void StoreHide();
  void StoreDescription();

  ZOVStylemanagerClass& m_;
  restyle::ZOVRestyleClass& r_;
  PropertyFile f_;
  restyle::PropertyTableQueue& table_;
  platform::Queue<ActivePropertyRecord> active_;
  ui::Window window_;
  uint8_t hide_ = 0;
  // The active row the hide check and the description text show, 0 for none. Marking rows
  // moves the queue's pointer, so the row is kept here.
  size_t shown_row_ = 0;
};

void ControlTypesWindow::Run() {
  Open();
  bool leave = false;
  while (!leave && window_.Accept()) {
    const ui::EventId event = ui::Event();
    const FieldId field = ui::Field();
    int32_t type = 0;
    switch (event) {
      case ui::kEventNewSelection:
        if (field == kTypes) FillActive();
        if (field == kActive) ShowActiveRow();
        if (field == kAll && ChosenProperty()) window_.Display(kAllDescription);
        break;
      case ui::kEventAlertKey:
        if (field == kAll && ui::CurrentKeyCode() == ui::kMouseLeft2 && ChosenType(type) &&
            ChosenProperty()) {
          table_.buffer.MARK = 0;
          table_.Put();
          AddProperty(type);
          FillActive();
        }
        break;
      case ui::kEventAccepted:
        switch (ui::Accepted()) {
          case kCopy:
            if (ChosenType(type) && ChosenProperty()) AddFromTable(type, /*marked_only=*/true);
            break;
          case kCopyAll:
            if (ChosenType(type)) AddFromTable(type, /*marked_only=*/false);
            break;
          case kDelete:
            if (Choice(kActive) >= 1 && Choice(kActive) <= active_.Records()) {
              DeleteActive(/*marked_only=*/true);
            }
            break;
          case kDeleteAll:
            DeleteActive(/*marked_only=*/false);
            break;
          case kHide:
            StoreHide();
            break;
          case kDescription:
            StoreDescription();
            break;
          case kClose:
            leave = true;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // Opened from the restyle editor in configure-directly mode, the window's object may be
  // going: then it is left alone.
  if (m_.USEFADING != 0 && window_.is_open() && !r_.going()) {
    r_.FadeWindow(window_, /*fade_in=*/0, 0, 1, 1, 0, 1, 0);
  }
  window_.Close();
}

void ControlTypesWindow::Open() {
  for (size_t i = 1; i <= table_.Records(); ++i) TakeRow(table_, i, /*marked_only=*/true);
  window_.From(kTypes, *m_.CONTROLTYPESQUEUE);
  window_.From(kAll, table_);
  window_.Mark(kAll, table_.layout().Find("MARK"));
  window_.Use(kAllDescription, table_.buffer.PROPERTYDESCRIPTION);
  window_.From(kActive, active_);
  window_.Mark(kActive, active_.layout().Find("MARK"));
  window_.Use(kHide, hide_);
  window_.Use(kDescription, active_.buffer.PROPERTYDESCRIPTION);
  window_.Open(r_.PROCEDUREWINDOW);
  window_.Set(0, Prop::Buffer, "1");
  m_.TranslateWindow(window_);
  FitButtonsToCaptions(window_);
  // Each property's name shows whole: the properties of the table, and those of the type,
  // stored under their names in upper case.
  std::vector<std::string> names;
  std::vector<std::string> stored;
  for (size_t i = 1; i <= table_.Records(); ++i) {
    names.push_back(platform::Clip(table_.entry(i).PROPERTY.view()));
    stored.push_back(platform::Upper(names.back()));
  }
  MakeRoomForRows(window_, kActive, stored, kRoomBesideRows);
  MakeRoomForRows(window_, kAll, names, kRoomBesideRows);
  window_.Select(kTypes, 1);
  // The list shows its first row chosen: the description under it is that row's.
  ChooseShownRow(kAll, table_.Records());
  if (m_.USEFADING != 0) r_.FadeWindow(window_, /*fade_in=*/1, 0, 1, 1, 0, 1, 0);
  for (FieldId list : {kTypes, kAll, kActive}) window_.Post(ui::kEventNewSelection, list);
}

bool ControlTypesWindow::ChosenType(int32_t& type) const {
  const size_t row = Choice(kTypes);
  const platform::Queue<ControlTypeRecord>& types = *m_.CONTROLTYPESQUEUE;
  if (row < 1 || row > types.Records()) return false;
  type = types.entry(row).CONTROLTYPEEQUATE;
  return true;
}

bool ControlTypesWindow::ChosenProperty() {
  const size_t row = Choice(kAll);
  return row >= 1 && row <= table_.Records() && table_.Get(row);
}

void ControlTypesWindow::FillActive() {
  active_.Free();
  int32_t type = 0;
  if (ChosenType(type)) {
    const platform::QueueKey by_property = {active_.Asc(&ActivePropertyRecord::PROPERTY)};
    f_.file.Clear();
    f_.type = type;
    f_.property = "";
    if (f_.file.SetKey(f_.key, /*from_buffer=*/true)) {
      while (f_.file.Next() && f_.type == type) {
        active_.ClearBuffer();
        ActivePropertyRecord& row = active_.buffer;
        row.CONTROLTYPEEQUATE = f_.type;
        row.PROPERTYEQUATE = f_.property_equate;
        row.PROPERTY = f_.property.view();
        row.PROPERTYDESCRIPTION = f_.description.view();
        row.HIDEFROMENDUSER = f_.hide;
        row.POSITION = f_.file.Position();
        active_.AddByKey(by_property);
      }
    }
  }
  // The hide flag and the description follow the row the list shows chosen now.
  ShowActiveRow();
}

void ControlTypesWindow::ChooseShownRow(FieldId list, size_t rows) {
  if (Choice(list) == 0 && rows > 0) window_.Set(list, Prop::Selected, "1");
}

void ControlTypesWindow::ShowActiveRow() {
  ChooseShownRow(kActive, active_.Records());
  shown_row_ = Choice(kActive);
  if (shown_row_ < 1 || !active_.Get(shown_row_)) {
    shown_row_ = 0;
    active_.ClearBuffer();
  }
  hide_ = active_.buffer.HIDEFROMENDUSER;
  window_.Display();
}

void ControlTypesWindow::AddProperty(int32_t type) {
  f_.file.Clear();
  f_.type = type;
  f_.property_equate = table_.buffer.PROPERTYEQUATE;
  f_.property = platform::Upper(table_.buffer.PROPERTY.view());
  f_.description = table_.buffer.PROPERTYDESCRIPTION.view();
  f_.hide = 0;
  // Fails when the property is active for the type already.
  static_cast<void>(f_.file.Add());
}

void ControlTypesWindow::AddFromTable(int32_t type, bool marked_only) {
  const size_t chosen = Choice(kAll);
  for (size_t i = 1; i <= table_.Records(); ++i) {
    if (TakeRow(table_, i, marked_only)) AddProperty(type);
  }
  // The description under the list stays the chosen row's.
  if (chosen >= 1 && chosen <= table_.Records()) table_.Get(chosen);
  FillActive();
}

void ControlTypesWindow::DeleteActive(bool marked_only) {
  for (size_t i = 1; i <= active_.Records(); ++i) {
    if (TakeRow(active_, i, marked_only) && RegetActive()) static_cast<void>(f_.file.Delete());
  }
  FillActive();
}

bool ControlTypesWindow::RegetActive() {
  return f_.file.Reget(platform::Clip(active_.buffer.POSITION.view()));
}

void ControlTypesWindow::StoreHide() {
  const size_t row = shown_row_;
  if (row < 1 || !active_.Get(row) || !RegetActive()) return;
  f_.hide = hide_;
  if (!f_.file.Put()) return;
  active_.buffer.HIDEFROMENDUSER = hide_;
  active_.Put();
}

void ControlTypesWindow::StoreDescription() {
  // The text edits the row last shown, which the list may have left already.
  const size_t row = shown_row_;
  if (row < 1 || row > active_.Records()) return;
  const std::string text = platform::Clip(active_.buffer.PROPERTYDESCRIPTION.view());
  const ActivePropertyRecord stored = active_.entry(row);
  if (text.empty()) {
    // Refused: the stored description shows again.
    active_.buffer.PROPERTYDESCRIPTION = stored.PROPERTYDESCRIPTION;
    window_.Display(kDescription);
    window_.Select(kDescription);
    ui::Beep();
    return;
  }
  if (f_.file.Reget(platform::Clip(stored.POSITION.view()))) {
    f_.description = text;
    if (f_.file.Put() && active_.Get(row)) {
      active_.buffer.PROPERTYDESCRIPTION = text;
      active_.Put();
      return;
    }
  }
  // A record that could not be written leaves the row as it was.
  active_.buffer.PROPERTYDESCRIPTION = stored.PROPERTYDESCRIPTION;
  window_.Display(kDescription);
}

}  // namespace

void ZOVStylemanagerClass::ConfigureControlTypes(restyle::ZOVRestyleClass& restyle) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureControlTypes");
  if (PROPERTYFILE == nullptr || !PROPERTYFILE->is_open()) return;
  ControlTypesWindow window(
      *this, restyle,
      {*PROPERTYFILE, PROPERTYFILEPRIMARYKEY, *PROPERTYFILECONTROLTYPEEQUATEFIELD,
       *PROPERTYFILEPROPERTYEQUATEFIELD, *PROPERTYFILEPROPERTYFIELD,
       *PROPERTYFILEPROPERTYDESCRIPTIONFIELD, *PROPERTYFILEHIDEFROMENDUSER});
  window.Run();
}

}  // namespace stylemanager
