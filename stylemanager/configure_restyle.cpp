// ZOVStylemanagerClass.ConfigureRestyle: the restyle editor. On the left the control types of
// the configured window and its controls (or, opened for one control, that control alone);
// on the right the condition sets of the chosen level and the properties of its type, below
// them the conditions of the chosen set and the value of the chosen property. Every accepted
// change is stored at once, inside the configuration's transaction; the editor commits
// nothing.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/call_trace.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/list_control.h"
#include "platform/ui/statements.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "stylemanager/condition_editor.h"
#include "stylemanager/property_value_editor.h"
#include "stylemanager/restyle_editor_queues.h"
#include "stylemanager/restyle_editor_window.h"
#include "stylemanager/stylemanager_class.h"
#include "stylemanager/window_fit.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using restyle::ConditionSetQueueRecord;
using restyle::ControlSnapshotRecord;
using restyle_editor::kWindow;
using ui::FieldId;
using ui::Prop;

// Field ids of the editor's window, looked up by the names the window declares: kUser, kProfile
// and kProcedure show text bound in Open, kGlobalOption, kShowAll and kModifiedOnly are bound to
// flags, and the rest are the lists, sheets and buttons Run reacts to.
constexpr FieldId kUser = kWindow.Equate("?LOC:USER");
constexpr FieldId kProfile = kWindow.Equate("?LOC:PROFILE");
constexpr FieldId kLocalString = kWindow.Equate("?CHANGELOCALPROPERTYSTRING");
constexpr FieldId kGlobalOption = kWindow.Equate("?CHANGEGLOBALPROPERTIES");
constexpr FieldId kProcedure = kWindow.Equate("?PROCEDURENAME");
constexpr FieldId kShowAll = kWindow.Equate("?SHOWALLCONTROLTYPES");
constexpr FieldId kModifiedOnly = kWindow.Equate("?SHOWMODIFIEDCONTROLTYPESONLY");
constexpr FieldId kTree = kWindow.Equate("?CONTROLLIST");
constexpr FieldId kLevelSheet = kWindow.Equate("?CONTROLTYPEPROPERTIESSHEET");
constexpr FieldId kSetsPrompt = kWindow.Equate("?CONDITIONSETSPROMPT");
constexpr FieldId kSets = kWindow.Equate("?CONDITIONSETLIST");
constexpr FieldId kNewSet = kWindow.Equate("?INSERTCONDITIONSETBUTTON");
constexpr FieldId kRenameSet = kWindow.Equate("?CHANGECONDITIONSETBUTTON");
constexpr FieldId kDeleteSet = kWindow.Equate("?DELETECONDITIONSETBUTTON");
constexpr FieldId kProperties = kWindow.Equate("?ACTIVEPROPERTYLIST");
constexpr FieldId kDescription = kWindow.Equate("?PROPERTIESQUEUE:PROPERTYDESCRIPTION");
constexpr FieldId kConditionTab = kWindow.Equate("?CONDITIONTAB");
constexpr FieldId kPropertyTab = kWindow.Equate("?PROPERTYTAB");
constexpr FieldId kPropertyConfiguration = kWindow.Equate("?CONFIGUREPROPERTIESBUTTON");
constexpr FieldId kClose = kWindow.Equate("?OKBUTTON");
// Compilation stops if any equate named above resolves to a number other than the one listed here.
// Open hides kShowAll through kTree as one range, which by these numbers spans 17 to 19: the two
// filter boxes and the tree.
static_assert(kUser == 4 && kProfile == 8 && kLocalString == 11 && kGlobalOption == 12 &&
              kProcedure == 15 && kShowAll == 17 && kModifiedOnly == 18 && kTree == 19 &&
              kLevelSheet == 20 && kSets == 23 && kNewSet == 24 && kRenameSet == 25 &&
              kDeleteSet == 26 && kProperties == 27 && kDescription == 28 &&
              kPropertyConfiguration == 201 && kClose == 202);

// Font colour and background colour given to field 0 of the window in Open, as decimal text.
constexpr int32_t kFontColor = 0x00FFC7B7;
constexpr int32_t kColor = 0x00400000;
// The keys that end editing a set's name in place: Tab, Shift+Tab, Enter, Esc, Down, Up.
constexpr ui::KeyCode kEntryKeys[] = {0x09, 0x109, 0x0D, 0x1B, 0x28, 0x26};
// A name edit ended with this key is dropped in StoreSet; any other key in kEntryKeys stores it.
constexpr ui::KeyCode kEscape = 0x1B;
// Opened for one control, the sets take the tree's place, 20 units shorter, and their buttons
// go below them.
constexpr int32_t kSetsShorter = 20;
// Opened for one control, Open moves the New, Rename and Delete buttons to this row and to these x
// positions in that order, keeping each button's own width and height.
constexpr int32_t kSetButtonsY = 290;
constexpr int32_t kSetButtonsX[] = {5, 55, 107};
// The marker cells: their background and tip when the level holds a set.
constexpr int32_t kGlobalMarkerColor = 0x09FFFF3;
constexpr int32_t kLocalMarkerColor = 0x09BDAFF;
constexpr int32_t kSpecificMarkerColor = 0x0A3B7FE;
constexpr std::string_view kGlobalMarkerTip = "Global property present";
constexpr std::string_view kLocalMarkerTip = "Local property present";
constexpr std::string_view kSpecificMarkerTip = "Specific property present";

// Shown only after m_.Translate: the procedure name when the restyle object has no window, the
// word before the type name in the title, and the first row of the property list.
constexpr std::string_view kUnknown = "<Unknown>";
constexpr std::string_view kControlType = "Controltype";
constexpr std::string_view kNameOfTheControl = "Name of the control";
// What the property list needs beside a property's name: the marker column, the name's
// indent, the scroll bar and the list's frame, in dialog units.
constexpr int32_t kRoomBesideNames = 28;
// The pseudo type of the "Name of the control" row: no value, conditions only.
constexpr int32_t kConditionsOnlyType = 255;

// Prefixes of a condition set group: a type's is the prefix and its equate number, a control's the
// prefix and its clipped equate text.
constexpr std::string_view kTypeGroup = "ControlType ";
constexpr std::string_view kControlGroup = "Control ";

// For example TypeGroup(12) gives "ControlType 12"; Group and BuildTree build the same key, so the
// tree's markers and the loaded sets agree.
std::string TypeGroup(int32_t type) { return std::string(kTypeGroup) + std::to_string(type); }

// Reads a window property as text and converts it; `index` passes through to Get, as BuildTree's
// walk over NextField passes the current field to get the one after it.
int64_t Number(const ui::Window& window, FieldId field, Prop p, int32_t index = 0) {
  return static_cast<int64_t>(platform::TextToNumber(window.Get(field, p, index)));
}

// A marker cell of the tree: its text, its four colours and its tip, with what it shows
// when its level holds a set.
struct MarkerCell {
  // Six references into one ControlTreeRecord, so Mark writes straight into that row; a MarkerCell
  // must not outlive the row it was made from, and each maker below is called on the row about to
  // be changed.
  platform::FixedString<2>& text;
  int32_t& text_colour;
  int32_t& background;
  int32_t& selected_text_colour;
  int32_t& selected_background;
  platform::CString<64>& tip;
  int32_t marked_background;
  std::string_view marked_tip;
};
// The three makers bind the same six columns of the global, local and specific marker, each with
// its own marked colour and tip.
MarkerCell GlobalCell(ControlTreeRecord& r) {
  return {r.GLOBALPROPERTY,           r.GLOBALPROPERTYFG,
          r.GLOBALPROPERTYBG,         r.GLOBALPROPERTYSELECTEDFG,
          r.GLOBALPROPERTYSELECTEDBG, r.GLOBALPROPERTYTIP,
          kGlobalMarkerColor,         kGlobalMarkerTip};
}
MarkerCell LocalCell(ControlTreeRecord& r) {
  return {
      r.LOCALPROPERTY,           r.LOCALPROPERTYFG,  r.LOCALPROPERTYBG, r.LOCALPROPERTYSELECTEDFG,
      r.LOCALPROPERTYSELECTEDBG, r.LOCALPROPERTYTIP, kLocalMarkerColor, kLocalMarkerTip};
}
MarkerCell SpecificCell(ControlTreeRecord& r) {
  return {r.SPECIFICPROPERTY,           r.SPECIFICPROPERTYFG,
          r.SPECIFICPROPERTYBG,         r.SPECIFICPROPERTYSELECTEDFG,
          r.SPECIFICPROPERTYSELECTEDBG, r.SPECIFICPROPERTYTIP,
          kSpecificMarkerColor,         kSpecificMarkerTip};
}

// Holds one editing session: the tree and property queues it owns, the condition set queue which
// stays the manager's, and the value and condition editors that share its window. Most methods
// start by reading the chosen rows back into the queue buffers, because SetTreeLevel and the fill
// loops move those buffers, and later steps read the buffers rather than the lists.
class RestyleEditor {
 public:
  // values_ and conditions_ take references to window_ and properties_, which are declared above
  // them and so are built first; declaring those members below the editors would hand the editors
  // unbuilt objects.
  RestyleEditor(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle, FieldId control,
                uint8_t all_types)
      : m_(manager),
        r_(restyle),
        control_(control),
        all_types_(all_types),
        window_(kWindow),
        values_(manager, restyle, window_),
        conditions_(manager, restyle, window_, properties_) {}

  // Builds the tree, opens the window and runs its event loop until Close or until the window's
  // accept loop ends.
  void Run();

 private:
  void Open();
  void BuildTree();
  // The tree's chosen row into its buffer; false when there is none.
  bool ChosenTreeRow();
  bool ChosenSet();
  bool ChosenProperty();
  void ChooseTreeRow();
  void ChooseSet();
  void FillPropertyList();
  void LoadProperty();
  void SaveValue();
  // The group of the chosen level: its control type's, or its control's.
  std::string Group() const;
  void LoadSets();
  void EditSetName(uint8_t mode);
  void BeginEditInPlace();
  void EndEditInPlace();
  void StoreSet();
  void DeleteSet();
  void SetTreeLevel(size_t row, bool open);
  // Row `row` of `list` becomes its choice; the focus stays where the user has it.
  void Choose(FieldId list, int32_t row) { window_.Set(list, Prop::Selected, std::to_string(row)); }
  // "=>" with its background and tip when `set`; else blank in the list's own colours.
  void Mark(MarkerCell cell, bool set);
  void Unmark(ControlTreeRecord& row);

  ZOVStylemanagerClass& m_;
  restyle::ZOVRestyleClass& r_;
  // The control the editor was opened for, or 0 for the whole window.
  const FieldId control_;
  // Like show_all_, 1 lifts BuildTree's limit to the chosen control and its type; with show-all
  // off it also lets BuildTree drop types without listed properties or without controls.
  const uint8_t all_types_;

  platform::Queue<ControlTreeRecord> tree_;
  platform::Queue<PropertyListRecord> properties_;
  ui::Window window_;
  PropertyValueEditor values_;
  ConditionEditor conditions_;

  platform::CString<81> procedure_display_;
  platform::CString<256> user_display_;
  platform::CString<256> profile_display_;
  // Bound to the two filter boxes; BuildTree clears modified_only_ or sets show_all_ when a filter
  // leaves the tree empty.
  uint8_t show_all_ = 0;
  uint8_t modified_only_ = 0;
  FieldId entry_ = 0;     // the name of a set edited in place
  uint8_t set_mode_ = 0;  // 1 a new set, 2 a renamed one
  // The key that ended the last in-place edit, 0 from BeginEditInPlace until one does; StoreSet
  // drops the name when it is Esc.
  ui::KeyCode entry_key_ = 0;
  // The chosen condition set's id; 0 while none is chosen, which keeps the property list empty and
  // its sheet disabled.
  int32_t set_id_ = 0;
  // 0 when no type row is open; FillPropertyList closes it before opening another.
  size_t expanded_row_ = 0;  // the type row opened for its properties
};

void RestyleEditor::Run() {
  // The name comes from the restyle object while it has a window, else it is the translated
  // "<Unknown>"; Open builds the title from it.
  m_.PROCEDURENAME =
      r_.PROCEDUREWINDOW != nullptr ? std::string(r_.PROCEDURENAME.view()) : m_.Translate(kUnknown);
  // The tree is filled before Open binds kTree to it, so the window opens with its rows.
  BuildTree();
  Open();
  bool leave = false;
  while (!leave && window_.Accept()) {
    const ui::EventId event = ui::Event();
    const FieldId field = ui::Field();
    // On opening, the first tree row and set are chosen and three events are posted: the two
    // new-selection events load the level, its sets and properties, and the accepted global option
    // applies the switch's state to the procedure field.
    if (event == ui::kEventOpenWindow) {
      window_.Select(kSets, 1);
      window_.Select(kTree, 1);
      window_.Post(ui::kEventNewSelection, kTree);
      window_.Post(ui::kEventNewSelection, kSets);
      window_.Post(ui::kEventAccepted, kGlobalOption);
      continue;
    }
    // The tree reports which row opened or closed; the sign of that row's LEVEL records it, so a
    // later fill sees the state.
    if (field == kTree && (event == ui::kEventExpanded || event == ui::kEventContracted)) {
      SetTreeLevel(static_cast<size_t>(Number(window_, kTree, Prop::TreeRow)),
                   event == ui::kEventExpanded);
      continue;
    }
    if (event == ui::kEventNewSelection) {
      if (field == kTree) ChooseTreeRow();
      if (field == kSets) ChooseSet();
      if (field == kProperties) LoadProperty();
    }
    if (event == ui::kEventAlertKey) {
      // EditSetName posts this event on kSets to start the in-place edit of the row it chose.
      if (field == kSets) BeginEditInPlace();
      if (field == entry_ && entry_ != 0) {
        // The name as typed, whichever key ended it.
        entry_key_ = ui::CurrentKeyCode();
        m_.CONDITIONSETQUEUE->buffer.CONDITIONALSET = window_.Get(entry_, Prop::ScreenText);
        // The posted Accepted on the entry reaches the default case below, which calls StoreSet.
        window_.Post(ui::kEventAccepted, entry_);
      }
    }
    // Both editors see every event; each acts on its own fields, and the condition editor reports
    // when it stored something.
    values_.TakeEvent();
    if (conditions_.TakeEvent() == ConditionEditor::Outcome::kStored) {
      // The property's marker and value may follow from what was stored.
      LoadProperty();
    }
    // Past here only Accepted events are handled; each case that breaks ends with SaveValue, while
    // the global option saves first and Close saves nothing.
    if (event != ui::kEventAccepted) continue;
    switch (field) {
      case kGlobalOption:
        SaveValue();
        // Procedure-level storage is offered only while global changes are off; choosing the tree
        // row again reloads the sets for the switch's new state.
        window_.SetDisabled(kProcedure, kProcedure, m_.CHANGEGLOBALPROPERTIES == 1);
        ChooseTreeRow();
        window_.Display();
        continue;
      case kShowAll:
      case kModifiedOnly:
        // The filters change which rows exist, so the tree is rebuilt and its first row chosen,
        // since the old selection may now point at another row or none.
        BuildTree();
        Choose(kTree, 1);
        ChooseTreeRow();
        break;
      case kNewSet:
        EditSetName(1);
        break;
      case kRenameSet:
        EditSetName(2);
        break;
      case kDeleteSet:
        DeleteSet();
        break;
      case kPropertyConfiguration:
        // Configuring the control types may change which types and properties exist, so the tree
        // is rebuilt after it returns.
        m_.ConfigureControlTypes(r_);
        BuildTree();
        ChooseTreeRow();
        window_.Display();
        break;
      case kClose:
        leave = true;
        continue;
      default:
        // The in-place entry's Accepted, posted from the alert-key handling above, stores the
        // typed set name.
        if (field == entry_ && entry_ != 0) StoreSet();
        break;
    }
    SaveValue();
  }
  // The configured window's object may be going (the editor ran from configure-directly
  // mode, on another thread): then it is left alone.
  if (m_.USEFADING != 0 && window_.is_open() && !r_.going()) {
    r_.FadeWindow(window_, /*fade_in=*/0, 0, 1, 1, 0, 1, 0);
  }
}

// Use and From bind each field to its variable or queue before the window opens over the
// configured window.
void RestyleEditor::Open() {
  window_.Use(kUser, user_display_);
  window_.Use(kProfile, profile_display_);
  window_.Use(kProcedure, procedure_display_);
  window_.Use(kGlobalOption, m_.CHANGEGLOBALPROPERTIES);
  window_.Use(kShowAll, show_all_);
  window_.Use(kModifiedOnly, modified_only_);
  window_.From(kTree, tree_);
  window_.From(kSets, *m_.CONDITIONSETQUEUE);
  window_.From(kProperties, properties_);
  window_.Use(kDescription, properties_.buffer.PROPERTYDESCRIPTION);
  window_.Open(r_.PROCEDUREWINDOW);
  window_.Set(0, Prop::Buffer, "1");
  window_.Set(0, Prop::FontColor, std::to_string(kFontColor));
  window_.Set(0, Prop::Color, std::to_string(kColor));
  // A hidden entry control is made for editing set names in place; each key in kEntryKeys raises
  // an alert-key event on it, which Run uses to end the edit.
  entry_ = window_.Create(0, ui::ControlType::kEntry);
  for (ui::KeyCode key : kEntryKeys) {
    if (ui::Control* entry = window_.control(entry_)) entry->Alert(key);
  }
  window_.SetHidden(entry_, entry_, true);
  // The shared property group starts empty, as LoadProperty also resets it before each load.
  m_.CONTROLPROPERTYGROUP = restyle::ControlPropertyGroup();

  std::string display(m_.PROCEDURENAME.view());
  // For one control, the title gets the control type and the control text of each snapshot row
  // whose equate matches control_.
  if (control_ != 0) {
    const platform::Queue<ControlSnapshotRecord>& snapshot = *r_.CONTROLPROPERTIESQUEUE;
    for (size_t i = 1; i <= snapshot.Records(); ++i) {
      const ControlSnapshotRecord& row = snapshot.entry(i);
      if (row.CONTROLEQUATE != control_) continue;
      display += " - " + m_.Translate(kControlType) + " " +
                 m_.ControlTypeName(row.CONTROLTYPEEQUATE) + " - " + restyle::ControlDisplay(row);
    }
    // The level is the control's: the tree is of no use, the sets take its place.
    window_.SetHidden(kShowAll, kTree, true);
    // The sets list takes the tree's box: for a tree at x 5, y 40, 150 wide and 200 high, the
    // prompt goes to y 28, 10 high, and the sets to 5, 40, 150 by 180.
    const int32_t x = static_cast<int32_t>(Number(window_, kTree, Prop::Xpos));
    const int32_t y = static_cast<int32_t>(Number(window_, kTree, Prop::Ypos));
    const int32_t width = static_cast<int32_t>(Number(window_, kTree, Prop::Width));
    const int32_t height = static_cast<int32_t>(Number(window_, kTree, Prop::Height));
    window_.SetPosition(kSetsPrompt, x, y - 12, width, 10);
    window_.SetPosition(kSets, x, y, width, height - kSetsShorter);
    const FieldId buttons[] = {kNewSet, kRenameSet, kDeleteSet};
    for (size_t i = 0; i < std::size(buttons); ++i) {
      window_.SetPosition(buttons[i], kSetButtonsX[i], kSetButtonsY,
                          static_cast<int32_t>(Number(window_, buttons[i], Prop::Width)),
                          static_cast<int32_t>(Number(window_, buttons[i], Prop::Height)));
    }
  }
  procedure_display_ = display;
  // Without a user name the field stays blank.
  user_display_ = m_.user_name() != nullptr ? std::string(m_.user_name()->view()) : std::string();
  profile_display_ = m_.CURRENTPROFILE.view();
  // Translation and button fitting run after every text is set, so the fitted widths are those of
  // the translated captions.
  m_.TranslateWindow(window_);
  FitButtonsToCaptions(window_);
  // Each property the list may offer shows its name whole.
  std::vector<std::string> names = {m_.Translate(kNameOfTheControl)};
  const platform::Queue<ControlTypeRecord>& types = *m_.CONTROLTYPESQUEUE;
  for (size_t i = 1; i <= types.Records(); ++i) {
    for (const ZOVStylemanagerClass::ListedProperty& p :
         m_.ListedProperties(types.entry(i).CONTROLTYPEEQUATE)) {
      if (!p.hidden) names.push_back(p.property);
    }
  }
  MakeRoomForRows(window_, kProperties, names, kRoomBesideNames);
  // When fading is on, the window fades in here and fades out at the end of Run.
  if (m_.USEFADING != 0) r_.FadeWindow(window_, /*fade_in=*/1, 0, 1, 1, 0, 1, 0);
  window_.Display();
}

// Fills the tree in three passes and repeats while a filter leaves nothing: a row per control
// type, a row per control of the configured window under its type with the markers of the sets
// stored for it, then pruning by the filters. The loop runs at most three times: modified_only_ is
// cleared first, then show_all_ is set, and after that an empty tree is returned as it is.
void RestyleEditor::BuildTree() {
  for (;;) {
    tree_.Free();
    expanded_row_ = 0;
    // Limited means neither the show-all box nor all_types_ asks for every type; limited and
    // opened for a control, only that control's type, read from the configured window, keeps a
    // type row.
    const int32_t only_type = show_all_ == 0 && all_types_ != 1 && control_ != 0
                                  ? static_cast<int32_t>(platform::TextToNumber(
                                        r_.PROCEDUREWINDOW->Get(control_, Prop::Type)))
                                  : 0;
    const bool limited = show_all_ == 0 && all_types_ != 1;
    const platform::Queue<ControlTypeRecord>& types = *m_.CONTROLTYPESQUEUE;
    for (size_t i = 1; i <= types.Records(); ++i) {
      const ControlTypeRecord& type = types.entry(i);
      if (limited && type.CONTROLTYPEEQUATE != only_type) continue;
      tree_.ClearBuffer();
      Unmark(tree_.buffer);
      tree_.buffer.DISPLAY = type.CONTROLTYPE.view();
      tree_.buffer.LEVEL = 1;
      tree_.buffer.CONTROLTYPEEQUATE = type.CONTROLTYPEEQUATE;
      tree_.Add();
    }
    const platform::Queue<ControlSnapshotRecord>& snapshot = *r_.CONTROLPROPERTIESQUEUE;
    ui::Window& configured = *r_.PROCEDUREWINDOW;
    for (auto field = static_cast<FieldId>(Number(configured, 0, Prop::NextField)); field != 0;
         field = static_cast<FieldId>(Number(configured, 0, Prop::NextField, field))) {
      // Fields are walked in the configured window's order; limited and opened for a control, only
      // that control goes on.
      if (limited && control_ != 0 && field != control_) continue;
      const auto type = static_cast<int32_t>(Number(configured, field, Prop::Type));
      // A field shows only when its type has a row and the snapshot has a record for it; in both
      // searches the first match wins.
      size_t type_row = 0;
      for (size_t i = 1; i <= tree_.Records() && type_row == 0; ++i) {
        const ControlTreeRecord& row = tree_.entry(i);
        if (std::abs(row.LEVEL) == 1 && row.CONTROLTYPEEQUATE == type) type_row = i;
      }
      std::optional<ControlSnapshotRecord> registered;
      for (size_t i = 1; i <= snapshot.Records() && !registered; ++i) {
        if (snapshot.entry(i).CONTROLEQUATE == field) registered = snapshot.entry(i);
      }
      if (type_row == 0 || !registered) continue;
      tree_.Get(type_row);
      ControlTreeRecord& t = tree_.buffer;
      const std::string group = TypeGroup(type);
      // The type row's global and local markers come from the sets stored for its type group.
      Mark(GlobalCell(t), m_.ConfiguredSetExists(true, group) == 1);
      Mark(LocalCell(t), m_.ConfiguredSetExists(false, group) == 1);
      // The group of a type row's control name, which is blank: no window stores one.
      Mark(SpecificCell(t),
           m_.ConfiguredSetExists(
               false, std::string(kControlGroup) + std::string(t.CONTROLEQUATESTRING.view())) == 1);
      // The control is counted into the type row before the control row is added.
      ++t.NUMBEROFCONTROLS;
      tree_.Put();
      tree_.ClearBuffer();
      ControlTreeRecord& c = tree_.buffer;
      Unmark(c);
      c.LEVEL = 2;
      c.CONTROLTYPEEQUATE = type;
      c.CONTROLEQUATE = field;
      c.CONTROLEQUATESTRING = platform::Clip(registered->CONTROLEQUATESTRING.view());
      c.DISPLAY = restyle::ControlDisplay(*registered);
      Mark(SpecificCell(c),
           m_.ConfiguredSetExists(
               false, std::string(kControlGroup) + std::string(c.CONTROLEQUATESTRING.view())) == 1);
      // Each control goes straight under its type row, ahead of the controls added before it, so
      // within a type the controls show in reverse field order.
      tree_.AddAt(type_row + 1);
    }
    // From the last row up, a type with its controls at a time: a type row never goes while
    // rows of its controls stay, which would then show under the type before it.
    for (size_t end = tree_.Records(); end >= 1;) {
      // start walks up to the nearest level 1 row; the rows after it up to end are its controls.
      // For rows T1, C1, C2, T2 the first pass takes start = end = 4 with no controls, the second
      // start 1 and end 3 with two.
      size_t start = end;
      while (start > 1 && std::abs(tree_.entry(start).LEVEL) != 1) --start;
      // Copied before any delete, so the type's markers are read from its own row.
      const ControlTreeRecord type = tree_.entry(start);
      const bool unmarked = [](const ControlTreeRecord& row) {
        return row.GLOBALPROPERTY.empty() && row.LOCALPROPERTY.empty() &&
               row.SPECIFICPROPERTY.empty();
      }(type);
      // With all_types_ 1 and show-all off, a type with no listed properties goes along with its
      // controls.
      const bool no_properties =
          show_all_ == 0 && all_types_ == 1 && m_.ListedProperties(type.CONTROLTYPEEQUATE).empty();
      size_t controls = end - start;
      for (size_t i = end; i > start; --i) {
        tree_.Get(i);
        const ControlTreeRecord& row = tree_.buffer;
        // A control is kept unless its type goes, or the modified filter is on and it holds no
        // specific set.
        if (no_properties || (modified_only_ == 1 && row.SPECIFICPROPERTY.empty())) {
          tree_.Delete();
          --controls;
        }
      }
      tree_.Get(start);
      // The type row goes when its type goes, when the modified filter finds neither marker nor
      // kept control, or when all_types_ is 1, show-all is off and none of its controls stayed; a
      // type that keeps controls starts closed.
      if (no_properties || (modified_only_ == 1 && unmarked && controls == 0) ||
          (controls == 0 && show_all_ == 0 && all_types_ == 1)) {
        tree_.Delete();
      } else if (controls > 0) {
        tree_.buffer.LEVEL = -1;
        tree_.Put();
      }
      // After row 1 is handled end becomes 0 and the loop stops; start is never 0, so end never
      // wraps.
      end = start - 1;
    }
    // Each row points at the last type row at or above it; a type row points at itself.
    size_t parent = 0;
    for (size_t i = 1; i <= tree_.Records(); ++i) {
      tree_.Get(i);
      if (std::abs(tree_.buffer.LEVEL) == 1) parent = i;
      tree_.buffer.PARENTPOINTER = static_cast<int32_t>(parent);
      tree_.Put();
    }
    // A filter that leaves nothing to show gives way.
    if (tree_.Records() == 0 && modified_only_ == 1) {
      modified_only_ = 0;
      continue;
    }
    if (tree_.Records() == 0 && show_all_ == 0) {
      show_all_ = 1;
      continue;
    }
    return;
  }
}

void RestyleEditor::Mark(MarkerCell cell, bool set) {
  cell.text = set ? kMarker : "";
  cell.text_colour = -1;
  cell.background = set ? cell.marked_background : -1;
  // Chosen, the row keeps its markers' colours: they tell the levels apart.
  cell.selected_text_colour = -1;
  cell.selected_background = cell.background;
  cell.tip = set ? m_.Translate(cell.marked_tip) : std::string();
}

void RestyleEditor::Unmark(ControlTreeRecord& row) {
  Mark(GlobalCell(row), false);
  Mark(LocalCell(row), false);
  Mark(SpecificCell(row), false);
}

// Selected is 0 when nothing is chosen; a row outside the queue gives false the same way, and on
// success the row is in tree_.buffer for the caller.
bool RestyleEditor::ChosenTreeRow() {
  const auto row = static_cast<size_t>(Number(window_, kTree, Prop::Selected));
  if (row < 1 || row > tree_.Records()) return false;
  tree_.Get(row);
  return true;
}

// Loads the chosen set into the manager's queue buffer, which EditSetName, StoreSet and DeleteSet
// then read and write.
bool RestyleEditor::ChosenSet() {
  const auto row = static_cast<size_t>(Number(window_, kSets, Prop::Selected));
  if (row < 1 || row > m_.CONDITIONSETQUEUE->Records()) return false;
  m_.CONDITIONSETQUEUE->Get(row);
  return true;
}

// Loads the chosen property into properties_.buffer; a row outside the list gives false.
bool RestyleEditor::ChosenProperty() {
  const auto row = static_cast<size_t>(Number(window_, kProperties, Prop::Selected));
  if (row < 1 || row > properties_.Records()) return false;
  properties_.Get(row);
  return true;
}

// Reads tree_.buffer, so callers first load the row with ChosenTreeRow; LEVEL's sign, which only
// marks a row open or closed, is ignored. A control row with equate text ?Save gives "Control
// ?Save", type row 7 gives "ControlType 7".
std::string RestyleEditor::Group() const {
  const ControlTreeRecord& row = tree_.buffer;
  return std::abs(row.LEVEL) == 2
             ? std::string(kControlGroup) + std::string(row.CONTROLEQUATESTRING.view())
             : TypeGroup(row.CONTROLTYPEEQUATE);
}

void RestyleEditor::LoadSets() {
  // A type's sets follow the switch between global and procedure; a control's are the
  // procedure's.
  const bool control_level = std::abs(tree_.buffer.LEVEL) == 2;
  m_.LoadConditionSets(/*create=*/1, /*global=*/0, /*follow_switch=*/control_level ? 0 : 1,
                       Group());
}

// With no tree row the sets and the property list are emptied; otherwise the level's sets load and
// the first is chosen, which fills the properties.
void RestyleEditor::ChooseTreeRow() {
  if (!ChosenTreeRow()) {
    m_.CONDITIONSETQUEUE->Free();
    set_id_ = 0;
    FillPropertyList();
    window_.Display();
    return;
  }
  LoadSets();
  Choose(kSets, 1);
  ChooseSet();
}

// Both buffers are read back here, since an event may have moved either.
void RestyleEditor::ChooseSet() {
  if (!ChosenTreeRow() || !ChosenSet()) {
    set_id_ = 0;
    FillPropertyList();
    window_.Display();
    return;
  }
  set_id_ = m_.CONDITIONSETQUEUE->buffer.CONDITIONALSETID;
  const bool unconditional =
      m_.CONDITIONSETQUEUE->buffer.CONDITIONALSET == restyle::kUnconditionalSet;
  // The set that always applies has no conditions to edit.
  window_.SetDisabled(kConditionTab, kConditionTab, unconditional);
  // The unconditional set opens on the property tab, any other on its conditions.
  window_.Select(unconditional ? kPropertyTab : kConditionTab);
  m_.LoadConditionList(set_id_);
  // The condition editor gets the set, the level's type and, at control level only, the control; 0
  // stands for a type level.
  conditions_.Chosen(set_id_, tree_.buffer.CONTROLTYPEEQUATE,
                     std::abs(tree_.buffer.LEVEL) == 2 ? tree_.buffer.CONTROLEQUATE : 0);
  FillPropertyList();
}

void RestyleEditor::FillPropertyList() {
  // The chosen property's name is kept so the same property stays chosen when the list is rebuilt
  // for another level or set; row 1 is chosen when that name is gone.
  std::string remembered;
  if (ChosenProperty()) remembered = properties_.buffer.PROPERTY.view();
  properties_.Free();
  if (!ChosenTreeRow() || set_id_ == 0) {
    Choose(kProperties, 0);
    window_.SetDisabled(kLevelSheet, kLevelSheet, true);
    window_.Display();
    return;
  }
  // Row and position are copied, because SetTreeLevel below moves tree_.buffer.
  const ControlTreeRecord tree_row = tree_.buffer;
  const size_t tree_position = tree_.Pointer();
  properties_.ClearBuffer();
  // Row 1 is always the pseudo property of the control's name, with the conditions-only type.
  properties_.buffer.PROPERTY = m_.Translate(kNameOfTheControl);
  properties_.buffer.PROPERTYDESCRIPTION = properties_.buffer.PROPERTY.view();
  properties_.buffer.PROPERTYEQUATE = restyle::kNameOfTheControl;
  properties_.buffer.CONTROLTYPEEQUATE = kConditionsOnlyType;
  properties_.Add();
  for (const ZOVStylemanagerClass::ListedProperty& p :
       m_.ListedProperties(tree_row.CONTROLTYPEEQUATE)) {
    if (p.hidden) continue;
    properties_.ClearBuffer();
    PropertyListRecord& row = properties_.buffer;
    // The marker shows when the set holds an enabled value for the property.
    row.PROPERTYENABLED =
        m_.HasEnabledProperty(set_id_, "property " + std::to_string(p.number)) == 1 ? kMarker : "";
    row.CONTROLTYPEEQUATE = tree_row.CONTROLTYPEEQUATE;
    row.PROPERTYEQUATE = p.number;
    row.PROPERTY = p.property;
    row.PROPERTYDESCRIPTION = p.description;
    // In name order after the first row.
    size_t at = properties_.Records() + 1;
    // From the end down to row 2, at ends at the first row whose name sorts after the new one.
    // With Color and Font in rows 2 and 3, adding Dim stops at 3 and goes between them.
    for (size_t i = properties_.Records(); i >= 2; --i) {
      if (properties_.entry(i).PROPERTY > row.PROPERTY) at = i;
    }
    properties_.AddAt(at);
  }
  if (std::abs(tree_row.LEVEL) == 1) {
    // The type whose properties show is the one open.
    if (expanded_row_ != 0 && expanded_row_ != tree_position) SetTreeLevel(expanded_row_, false);
    SetTreeLevel(tree_position, true);
    expanded_row_ = tree_position;
  }
  size_t chosen = 1;
  for (size_t i = 1; i <= properties_.Records(); ++i) {
    if (properties_.entry(i).PROPERTY == remembered) chosen = i;
  }
  Choose(kProperties, static_cast<int32_t>(chosen));
  // Loading the property also fills the value editor; the level sheet is enabled only once the
  // list has rows.
  LoadProperty();
  window_.SetDisabled(kLevelSheet, kLevelSheet, false);
}

// The row keeps its level's size: a positive LEVEL shows it open, a negative one closed. Rows
// outside the tree are ignored, and tree_.buffer is left on this row.
void RestyleEditor::SetTreeLevel(size_t row, bool open) {
  if (row < 1 || row > tree_.Records()) return;
  tree_.Get(row);
  const int32_t level = std::abs(tree_.buffer.LEVEL);
  tree_.buffer.LEVEL = open ? level : -level;
  tree_.Put();
}

void RestyleEditor::LoadProperty() {
  restyle::ControlPropertyGroup& group = m_.CONTROLPROPERTYGROUP;
  // Reset first, so a return below leaves no value of a former property.
  group = restyle::ControlPropertyGroup();
  if (!ChosenTreeRow() || !ChosenProperty() || set_id_ == 0) return;
  const ControlTreeRecord& level = tree_.buffer;
  const PropertyListRecord& property = properties_.buffer;
  const bool control_level = std::abs(level.LEVEL) == 2;
  // At control level the local string field shows in place of the global option.
  window_.SetHidden(kGlobalOption, kGlobalOption, control_level);
  window_.SetHidden(kLocalString, kLocalString, !control_level);
  // For a type, procedure storage is disabled while global changes are on.
  window_.SetDisabled(kProcedure, kProcedure, !control_level && m_.CHANGEGLOBALPROPERTIES == 1);
  // An unsaved value of a control starts from what the control shows.
  if (control_level && property.PROPERTYEQUATE > 0 && r_.PROCEDUREWINDOW != nullptr) {
    group.VALUE =
        r_.PROCEDUREWINDOW->Get(level.CONTROLEQUATE, static_cast<Prop>(property.PROPERTYEQUATE));
  }
  // The key is "property " and the number, such as "property 12", as FillPropertyList uses for its
  // markers.
  m_.LoadGroup(group, set_id_, "property " + std::to_string(property.PROPERTYEQUATE));
  window_.Set(kProperties, Prop::Tip, property.PROPERTYDESCRIPTION.view());
  restyle::ControlPropertyRecord row;
  // By number: the properties file holds the names upper case, and the table the custom
  // properties' names as translated.
  if (restyle::FindPropertyByNumber(*m_.CLARIONCONTROLPROPERTIESQUEUE, property.PROPERTYEQUATE)) {
    row = m_.CLARIONCONTROLPROPERTIESQUEUE->buffer;
  } else {
    row.PROPERTY = property.PROPERTY.view();
    row.PROPERTYEQUATE = property.PROPERTYEQUATE;
    row.TYPE = restyle::kEditText;
  }
  values_.Loaded(row, set_id_);
}

// The value editor is shown in any case; a value is saved only with a tree row of a known type and
// a chosen property other than number 0.
void RestyleEditor::SaveValue() {
  values_.Show();
  if (properties_.Records() == 0 || !ChosenTreeRow() || tree_.buffer.CONTROLTYPEEQUATE == 0 ||
      !ChosenProperty() || properties_.buffer.PROPERTYEQUATE == 0) {
    return;
  }
  values_.Save();
}

// Mode 1 inserts a blank set after the chosen row, at row 1 when nothing is chosen: with 3 sets
// and row 3 chosen it goes at 4. Mode 2 renames the chosen set. The posted alert key on kSets then
// starts the edit in place.
void RestyleEditor::EditSetName(uint8_t mode) {
  platform::Queue<ConditionSetQueueRecord>& sets = *m_.CONDITIONSETQUEUE;
  const auto row = static_cast<size_t>(Number(window_, kSets, Prop::Selected));
  if (mode == 2) {
    // The set that always applies keeps its name: renamed, it would apply no more.
    if (!ChosenSet() || sets.buffer.CONDITIONALSET == restyle::kUnconditionalSet) {
      ui::Beep();
      return;
    }
  } else {
    sets.ClearBuffer();
    sets.AddAt(std::min(row + 1, sets.Records() + 1));
  }
  // The new or renamed row is the queue's current one, so it is chosen for the edit.
  window_.Select(kSets, static_cast<int32_t>(sets.Pointer()));
  set_mode_ = mode;
  window_.Post(ui::kEventAlertKey, kSets);
}

void RestyleEditor::BeginEditInPlace() {
  // Only after EditSetName has set a mode, and only with a set row chosen.
  if (set_mode_ == 0 || !ChosenSet()) return;
  const ui::ListControl* list = window_.list(kSets);
  const std::vector<ui::ListColumn> columns = ui::ParseListFormat(window_.Get(kSets, Prop::Format));
  // The entry takes the picture of the list's first column, so names are typed as the list shows
  // them.
  if (list != nullptr && !columns.empty()) window_.Set(entry_, Prop::Picture, columns[0].picture);
  window_.Use(entry_, m_.CONDITIONSETQUEUE->buffer.CONDITIONALSET);
  // Column 1 of the sets list is edited through the entry control, which writes into the set
  // buffer's name.
  window_.Set(kSets, Prop::EditControl, std::to_string(entry_), 1);
  entry_key_ = 0;
  window_.Display(entry_);
  window_.Select(entry_);
}

void RestyleEditor::EndEditInPlace() {
  // Clears the mode, detaches the entry from the list and chooses the row the set queue points at.
  set_mode_ = 0;
  window_.Set(kSets, Prop::EditControl, "0", 1);
  window_.Select(kSets, static_cast<int32_t>(m_.CONDITIONSETQUEUE->Pointer()));
}

void RestyleEditor::StoreSet() {
  if (set_mode_ == 0) return;
  const uint8_t mode = set_mode_;
  platform::Queue<ConditionSetQueueRecord>& sets = *m_.CONDITIONSETQUEUE;
  // Name and id are read from the buffer before the edit ends.
  const std::string name = platform::Clip(sets.buffer.CONDITIONALSET.view());
  const int32_t id = sets.buffer.CONDITIONALSETID;
  EndEditInPlace();
  // Esc ends the edit with nothing stored.
  if (entry_key_ == kEscape) return;
  // A blank name, or the name of the set that always applies, is no set of its own.
  if (name.empty() || name == restyle::kUnconditionalSet) {
    ui::Beep();
    return;
  }
  if (!ChosenTreeRow()) return;
  int32_t stored = 0;
  if (mode == 1) {
    // A new set is global only for a type level while global changes are on; a control's new sets
    // are always the procedure's.
    const bool global = m_.CHANGEGLOBALPROPERTIES == 1 && std::abs(tree_.buffer.LEVEL) != 2;
    stored = m_.AddConditionSet(global, Group(), name);
  } else if (m_.RenameConditionSet(id, name)) {
    stored = id;
  }
  // Reloaded so the stored set shows with its id; its row is chosen and the posted selection runs
  // ChooseSet.
  LoadSets();
  size_t row = 1;
  for (size_t i = 1; i <= sets.Records(); ++i) {
    if (sets.entry(i).CONDITIONALSETID == stored) row = i;
  }
  Choose(kSets, static_cast<int32_t>(row));
  window_.Post(ui::kEventNewSelection, kSets);
}

// The unconditional set cannot be deleted; after a delete the level's sets reload and the first is
// chosen.
void RestyleEditor::DeleteSet() {
  if (!ChosenSet() || m_.CONDITIONSETQUEUE->buffer.CONDITIONALSET == restyle::kUnconditionalSet) {
    return;
  }
  m_.DeleteConditionSet(m_.CONDITIONSETQUEUE->buffer.CONDITIONALSETID);
  if (!ChosenTreeRow()) return;
  LoadSets();
  Choose(kSets, 1);
  ChooseSet();
}

}  // namespace

void ZOVStylemanagerClass::ConfigureRestyle(restyle::ZOVRestyleClass& restyle,
                                            platform::ui::FieldId control, uint8_t all_types) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureRestyle " + std::to_string(control) + " " +
                      std::to_string(all_types));
  // Without the configured window or its control snapshot there is nothing to edit, and BuildTree
  // and Open read both.
  if (restyle.PROCEDUREWINDOW == nullptr || restyle.CONTROLPROPERTIESQUEUE == nullptr) return;
  RestyleEditor editor(*this, restyle, control, all_types);
  editor.Run();
}

}  // namespace stylemanager
