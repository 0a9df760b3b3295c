// ZOVStylemanagerClass.ConfigureProfiles: the profiles window. A profile has no record of its
// own: it is the PROFILE of the user's condition sets. A new profile gets an empty marker set,
// deleting one deletes every set of it with its conditions and values, and the current
// profile is kept in a settings record of the condition-set file. The window runs from the
// main configuration window: every write joins its transaction.
#include <set>
#include <string>
#include <string_view>

#include "platform/core/call_trace.h"
#include "platform/core/clock.h"
#include "platform/core/error_state.h"
#include "platform/core/fixed_string.h"
#include "platform/core/format.h"
#include "platform/core/message.h"
#include "platform/core/number.h"
#include "platform/core/queue.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/keyed/file_system.h"
#include "platform/ui/codes.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "stylemanager/restyle_editor_window.h"
#include "stylemanager/stylemanager_class.h"
#include "stylemanager/window_fit.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using platform::files::File;
using restyle::FixedString;
using restyle_editor::Box;
using restyle_editor::Panel;
using restyle_editor::Picture;
using ui::ControlDecl;
using ui::FieldId;
using ui::Prop;

// The longest name for which "~" & name & ":WindowPosAndSize" and "~" & name & ":Image " & n
// still fit in a restyle record's 64-character PROPERTY.
constexpr std::string_view kNamePicture = "@s46";

constexpr ControlDecl kControls[] = {
    // 1-14: the user and the profile, a name being typed, and the procedure.
    Panel("?HEADERPANEL", {0, 0, 345, 30}),
    Picture("?HEADERIMAGE", "~ZOVConfigProfiles.ico", {4, 3, 24, 24}),
    ui::Prompt("?LOC:USER:PROMPT", "User:", {32, 5, 34, 10}),
    ui::String("?LOC:USER", "", {70, 5, 160, 10}),
    Box("?LOC:USER:BOX", {68, 4, 164, 12}),
    Box("?LOC:PROFILE:BOX", {68, 16, 164, 12}),
    ui::Prompt("?LOC:PROFILE:PROMPT", "Profile:", {32, 17, 34, 10}),
    ui::Entry("?LOC:PROFILE", {70, 17, 160, 10}).Picture(kNamePicture).ReadOnly(),
    Box("?BUTTONBOX", {236, 3, 106, 24}).Hidden(),
    ui::Button("?SAVEBUTTON", "&Save", {240, 8, 48, 14}).Hidden(),
    ui::Button("?CANCELBUTTON", "C&ancel", {290, 8, 48, 14}).Hidden(),
    ui::Prompt("?PROCEDURENAME:PROMPT", "Procedure:", {6, 36, 44, 10}),
    Box("?PROCEDURENAME:BOX", {52, 35, 216, 12}),
    ui::String("?PROCEDURENAME", "", {54, 36, 212, 10}),
    // 15-20: the profiles and what can be done with them.
    ui::Prompt("?PROFILELIST:PROMPT", "Profiles:", {6, 52, 100, 10}),
    ui::List("?PROFILELIST", {6, 62, 262, 239}).Attrs(ui::kAttrVScroll).Format("1020L(2)@s255@"),
    ui::Button("?SELECTPROFILE", "Se&lect", {276, 62, 62, 14}),
    ui::Button("?NEWPROFILE", "&New", {276, 80, 62, 14}),
    ui::Button("?DELETEPROFILE", "&Delete", {276, 98, 62, 14}),
    ui::Button("?CLOSEBUTTON", "&Close", {276, 287, 62, 14}),
};
constexpr ui::WindowStructure kWindow{
    "zovstyma",        "P18$CONFIGUREWINDOW", ui::WindowKind::kPlain,
    "Manage Profiles", {0, 0, 345, 307},      kControls};

constexpr FieldId kUser = kWindow.Equate("?LOC:USER");
constexpr FieldId kProfile = kWindow.Equate("?LOC:PROFILE");
constexpr FieldId kButtonBox = kWindow.Equate("?BUTTONBOX");
constexpr FieldId kSave = kWindow.Equate("?SAVEBUTTON");
constexpr FieldId kCancel = kWindow.Equate("?CANCELBUTTON");
constexpr FieldId kProcedure = kWindow.Equate("?PROCEDURENAME");
constexpr FieldId kList = kWindow.Equate("?PROFILELIST");
constexpr FieldId kSelect = kWindow.Equate("?SELECTPROFILE");
constexpr FieldId kNew = kWindow.Equate("?NEWPROFILE");
constexpr FieldId kDelete = kWindow.Equate("?DELETEPROFILE");
constexpr FieldId kClose = kWindow.Equate("?CLOSEBUTTON");
// The box and its two buttons, and Select, New and Delete, are hidden and shown as ranges.
static_assert(kUser == 4 && kProfile == 8 && kButtonBox == 9 && kSave == 10 && kCancel == 11 &&
              kProcedure == 14 && kList == 16 && kSelect == 17 && kNew == 18 && kDelete == 19 &&
              kClose == 20);

// The default profile is stored under this name and shown translated.
constexpr std::string_view kDefaultProfile = "DEFAULT";
constexpr std::string_view kCurrentProfileGroup = "~Current selected profile";
constexpr std::string_view kMarkerPrefix = "~New account added ";
constexpr std::string_view kUnknown = "<Unknown>";
constexpr std::string_view kNameInUse = "Profile name is already in use!|Choose an other name.";
constexpr std::string_view kSureToDelete = "Are you sure you want to delete this profile?";
constexpr std::string_view kDeleteCaption = "Delete profile";
constexpr std::string_view kCannotDelete = "You can't delete ";
constexpr std::string_view kProfileSuffix = " profile!";
constexpr std::string_view kNotDeleted = "Could not delete the profile!|Error:";

// PROFILEQUEUE: the profiles as listed.
struct ProfileRecord {
  FixedString<255> PROFILE;
  static const platform::RecordLayout& Layout();
};

const platform::RecordLayout& ProfileRecord::Layout() {
  static const platform::RecordLayout layout = platform::MakeLayout<ProfileRecord>(
      "PFQ", platform::Field<&ProfileRecord::PROFILE>("PROFILE"));
  return layout;
}

// As the name key compares texts: without regard to case or trailing blanks.
bool Same(std::string_view a, std::string_view b) {
  return platform::Upper(platform::Clip(a)) == platform::Upper(platform::Clip(b));
}

// The condition-set file with the fields of its record buffer, as the style manager is bound
// to it.
struct SetFile {
  File& file;
  size_t primary_key;  // by number, the highest first
  size_t sort_key;     // by user, profile, procedure, group and name
  FixedString<80>& user;
  FixedString<80>& profile;
  FixedString<80>& procedure;
  FixedString<128>& group;
  FixedString<64>& name;
  int32_t& id;
};

// A file whose key begins with the set's number: the conditions, the restyle records.
struct SetContentFile {
  File& file;
  size_t key;
  int32_t& set_id;
};

class ProfilesWindow {
 public:
  ProfilesWindow(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle, SetFile sets,
                 SetContentFile conditions, SetContentFile values)
      : m_(manager),
        r_(restyle),
        sets_(sets),
        conditions_(conditions),
        values_(values),
        window_(kWindow),
        user_key_(manager.user_name() != nullptr
                      ? platform::Upper(platform::Clip(manager.user_name()->view()))
                      : std::string()) {}

  void Run();

 private:
  void Open();
  void FillList();
  // The list's choice on the current profile's row, and the entry showing that profile.
  void ShowCurrent();
  // The name shown for stored profile `name`.
  std::string Shown(std::string_view name) const {
    return Same(name, kDefaultProfile) ? m_.Translate(kDefaultProfile) : platform::Clip(name);
  }
  // The chosen row; 0 when there is none.
  size_t ChosenRow() const;
  // The stored name of row `row`: the first is the default profile, whatever it shows.
  std::string StoredName(size_t row) const;
  bool Listed(std::string_view name) const;
  void MakeCurrent(std::string_view name);
  void BeginTyping();
  void EndTyping();
  void SaveTyped();
  bool AddMarkerSet(std::string_view profile);
  void DeleteChosen();
  // Deletes every set of the user's `profile` with what it holds; false when a DELETE failed
  // or a set was read again, which the STOP box has then said.
  bool DeleteProfile(std::string_view profile);
  static bool DeleteContent(const SetContentFile& f, int32_t set_id);
  // Reports the failed statement on `file`.
  bool NotDeleted(const File& file);

  ZOVStylemanagerClass& m_;
  restyle::ZOVRestyleClass& r_;
  SetFile sets_;
  SetContentFile conditions_;
  SetContentFile values_;
  platform::Queue<ProfileRecord> profiles_;
  ui::Window window_;
  const std::string user_key_;
  platform::CString<256> user_display_;
  platform::CString<256> profile_display_;
  bool typing_ = false;
};

void ProfilesWindow::Run() {
  Open();
  bool leave = false;
  while (!leave && window_.Accept()) {
    const ui::EventId event = ui::Event();
    const FieldId field = ui::Field();
    if (event == ui::kEventAlertKey && field == kProfile && typing_) {
      if (ui::CurrentKeyCode() == ui::kEnterKey) SaveTyped();
      if (ui::CurrentKeyCode() == ui::kEscKey) EndTyping();
      continue;
    }
    if (event != ui::kEventAccepted) continue;
    switch (field) {
      case kSelect:
        if (const size_t row = ChosenRow(); row != 0) {
          MakeCurrent(StoredName(row));
          leave = true;
        }
        break;
      case kNew:
        BeginTyping();
        break;
      case kDelete:
        DeleteChosen();
        break;
      case kSave:
        SaveTyped();
        break;
      case kCancel:
        EndTyping();
        break;
      case kClose:
        leave = true;
        break;
      default:
        break;
    }
  }
  if (m_.USEFADING != 0 && window_.is_open()) {
    r_.FadeWindow(window_, /*fade_in=*/0, 0, 1, 1, 0, 1, 0);
  }
  window_.Close();
}

void ProfilesWindow::Open() {
  user_display_ = m_.user_name() != nullptr ? std::string(m_.user_name()->view()) : std::string();
  m_.PROCEDURENAME =
      r_.PROCEDUREWINDOW != nullptr ? std::string(r_.PROCEDURENAME.view()) : m_.Translate(kUnknown);
  window_.Use(kUser, user_display_);
  window_.Use(kProfile, profile_display_);
  window_.Use(kProcedure, m_.PROCEDURENAME);
  window_.From(kList, profiles_);
  FillList();
  window_.Open(r_.PROCEDUREWINDOW);
  ShowCurrent();
  window_.Set(0, Prop::Buffer, "1");
  m_.TranslateWindow(window_);
  FitButtonsToCaptions(window_);
  if (m_.USEFADING != 0) r_.FadeWindow(window_, /*fade_in=*/1, 0, 1, 1, 0, 1, 0);
  window_.Display();
}

void ProfilesWindow::FillList() {
  profiles_.Free();
  profiles_.ClearBuffer();
  profiles_.buffer.PROFILE = m_.Translate(kDefaultProfile);
  profiles_.Add();
  // The user's sets by name: each profile's sets follow one another.
  sets_.file.Clear();
  sets_.user = user_key_;
  if (!sets_.file.SetKey(sets_.sort_key, /*from_buffer=*/true)) return;
  while (sets_.file.Next() && Same(sets_.user.view(), user_key_)) {
    const std::string name = platform::Clip(sets_.profile.view());
    // The default profile is the first row already; "~" names are the program's own.
    if (name.empty() || name.starts_with('~') || Same(name, kDefaultProfile) || Listed(name)) {
      continue;
    }
    profiles_.ClearBuffer();
    profiles_.buffer.PROFILE = name;
    profiles_.Add();
  }
}

bool ProfilesWindow::Listed(std::string_view name) const {
  for (size_t i = 1; i <= profiles_.Records(); ++i) {
    if (Same(profiles_.entry(i).PROFILE.view(), name)) return true;
  }
  return false;
}

void ProfilesWindow::ShowCurrent() {
  const std::string current = platform::Clip(m_.CURRENTPROFILE.view());
  size_t row = 0;
  if (Same(current, kDefaultProfile)) {
    row = 1;
  } else {
    for (size_t i = 2; i <= profiles_.Records() && row == 0; ++i) {
      if (Same(profiles_.entry(i).PROFILE.view(), current)) row = i;
    }
  }
  window_.Set(kList, Prop::Selected, std::to_string(row));
  profile_display_ = Shown(current);
  // What a name typed left on the screen goes too.
  window_.Change(kProfile, profile_display_.view());
  window_.Display();
}

size_t ProfilesWindow::ChosenRow() const {
  const auto row = static_cast<size_t>(platform::TextToNumber(window_.Get(kList, Prop::Selected)));
  return row >= 1 && row <= profiles_.Records() ? row : 0;
}

std::string ProfilesWindow::StoredName(size_t row) const {
  return row == 1 ? std::string(kDefaultProfile)
                  : platform::Clip(profiles_.entry(row).PROFILE.view());
}

void ProfilesWindow::MakeCurrent(std::string_view name) {
  const std::string_view global = restyle::kGlobalSettings;
  sets_.file.Clear();
  sets_.user = global;
  sets_.profile = global;
  sets_.procedure = global;
  sets_.group = kCurrentProfileGroup;
  const bool found = sets_.file.SetKey(sets_.sort_key, /*from_buffer=*/true) && sets_.file.Next() &&
                     Same(sets_.user.view(), global) && Same(sets_.profile.view(), global) &&
                     Same(sets_.procedure.view(), global) &&
                     Same(sets_.group.view(), kCurrentProfileGroup);
  if (found) {
    sets_.name = name;
    static_cast<void>(sets_.file.Put());
  } else {
    sets_.file.Clear();
    sets_.user = global;
    sets_.profile = global;
    sets_.procedure = global;
    sets_.group = kCurrentProfileGroup;
    sets_.name = name;
    static_cast<void>(sets_.file.Add());
  }
  m_.CURRENTPROFILE = name;
}

void ProfilesWindow::BeginTyping() {
  typing_ = true;
  window_.Set(kProfile, Prop::ReadOnly, "");
  window_.Set(kProfile, Prop::Alrt, std::to_string(ui::kEnterKey), 1);
  window_.Set(kProfile, Prop::Alrt, std::to_string(ui::kEscKey), 2);
  window_.SetHidden(kSelect, kDelete, true);
  window_.SetHidden(kClose, kClose, true);
  window_.SetHidden(kButtonBox, kCancel, false);
  window_.Select(kProfile);
}

void ProfilesWindow::EndTyping() {
  typing_ = false;
  window_.Set(kProfile, Prop::Alrt, "", 1);
  window_.Set(kProfile, Prop::Alrt, "", 2);
  window_.Set(kProfile, Prop::ReadOnly, "1");
  window_.SetHidden(kButtonBox, kCancel, true);
  window_.SetHidden(kSelect, kDelete, false);
  window_.SetHidden(kClose, kClose, false);
  window_.Select(kList);
  // The new profile is listed, not made current.
  ShowCurrent();
}

void ProfilesWindow::SaveTyped() {
  if (!typing_) return;
  // The entry's picture holds no longer name.
  const std::string name =
      platform::Clip(platform::Format(window_.Get(kProfile, Prop::ScreenText), kNamePicture));
  if (name.empty()) return;
  // It would never be listed, so it could be neither chosen nor deleted.
  if (name.starts_with('~')) {
    ui::Beep();
    window_.Select(kProfile);
    return;
  }
  // The set key ignores case: a name that differs only so is the same profile. The default
  // profile's stored name is taken too, also when it shows translated.
  if (Listed(name) || Same(name, kDefaultProfile)) {
    platform::Message(m_.Translate(kNameInUse));
    window_.Select(kProfile);
    return;
  }
  if (AddMarkerSet(name)) FillList();
  EndTyping();
}

bool ProfilesWindow::AddMarkerSet(std::string_view profile) {
  // The first record by number holds the highest; an empty file leaves 0.
  sets_.file.Clear();
  if (!sets_.file.SetKey(sets_.primary_key, /*from_buffer=*/false) || !sets_.file.Next()) {
    sets_.file.Clear();
  }
  const int32_t next = sets_.id + 1;
  const std::string marker = std::string(kMarkerPrefix) +
                             platform::Format(std::to_string(platform::Today()), "@D18") + " " +
                             platform::Format(std::to_string(platform::Clock()), "@T8");
  sets_.file.Clear();
  sets_.user = user_key_;
  sets_.profile = profile;
  sets_.procedure = restyle::kGlobalSettings;
  sets_.group = marker;
  sets_.name = marker;
  sets_.id = next;
  if (sets_.file.Add()) return true;
  // The runtime's text, and the file (and folder) it could not be written to.
  platform::Stop(platform::Error() + platform::files::FileInMessage(sets_.file.name()));
  return false;
}

void ProfilesWindow::DeleteChosen() {
  const size_t row = ChosenRow();
  if (row == 0) return;
  if (row == 1) {
    platform::Message(m_.Translate(kCannotDelete) + m_.Translate(kDefaultProfile) +
                      m_.Translate(kProfileSuffix));
    return;
  }
  if (platform::Message(m_.Translate(kSureToDelete), m_.Translate(kDeleteCaption),
                        platform::kIconQuestion,
                        platform::kButtonYes | platform::kButtonNo) != platform::kButtonYes) {
    return;
  }
  const std::string profile = StoredName(row);
  if (DeleteProfile(profile) && Same(profile, m_.CURRENTPROFILE.view())) {
    MakeCurrent(kDefaultProfile);
  }
  FillList();
  ShowCurrent();
}

bool ProfilesWindow::DeleteProfile(std::string_view profile) {
  std::set<int32_t> deleted;
  for (;;) {
    sets_.file.Clear();
    sets_.user = user_key_;
    sets_.profile = profile;
    if (!sets_.file.SetKey(sets_.sort_key, /*from_buffer=*/true) || !sets_.file.Next() ||
        !Same(sets_.user.view(), user_key_) || !Same(sets_.profile.view(), profile)) {
      return true;
    }
    const int32_t set_id = sets_.id;
    // A set read again was not deleted: reading on would never end.
    if (!deleted.insert(set_id).second) return NotDeleted(sets_.file);
    for (const SetContentFile* content : {&conditions_, &values_}) {
      if (!DeleteContent(*content, set_id)) return NotDeleted(content->file);
    }
    // The set is still the file's current record: the deletes above were in the other files.
    if (!sets_.file.Delete()) return NotDeleted(sets_.file);
  }
}

bool ProfilesWindow::DeleteContent(const SetContentFile& f, int32_t set_id) {
  f.file.Clear();
  f.set_id = set_id;
  if (!f.file.SetKey(f.key, /*from_buffer=*/true)) return true;
  // A deleted record is passed over: the next NEXT reads the one after it.
  while (f.file.Next() && f.set_id == set_id) {
    if (!f.file.Delete()) return false;
  }
  return true;
}

bool ProfilesWindow::NotDeleted(const File& file) {
  platform::Stop(m_.Translate(kNotDeleted) + platform::Error() + "|" + platform::FileError() +
                 platform::files::FileInMessage(file.name()));
  return false;
}

}  // namespace

void ZOVStylemanagerClass::ConfigureProfiles(restyle::ZOVRestyleClass& restyle) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureProfiles");
  if (!IsBound()) return;
  ProfilesWindow window(*this, restyle,
                        SetFile{*set_file_, set_primary_key_, set_sort_key_, *set_user_,
                                *set_profile_, *set_procedure_, *set_group_, *set_name_, *set_id_},
                        SetContentFile{*condition_file_, condition_key_, *condition_set_id_},
                        SetContentFile{*restyle_file_, restyle_key_, *restyle_set_id_});
  window.Run();
}

}  // namespace stylemanager
