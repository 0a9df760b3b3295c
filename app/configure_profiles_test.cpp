// The profiles window in the running program, opened from the main configuration window: the
// profiles listed, a new one named and checked, one made current and one deleted with every
// set it has; and, over files whose DELETE fails, a deletion that ends with the STOP box.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/program.h"
#include "app/restyle_store_test_support.h"
#include "platform/core/clock.h"
#include "platform/core/message.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/file_test_support.h"
#include "platform/files/keyed/keyed_driver.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/codes.h"
#include "platform/ui/prop.h"
#include "platform/ui/thread.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"
#include "restyle/restyle_files.h"
#include "stylemanager/stylemanager_test_support.h"

namespace app::testing {
namespace {

using platform::testing::ScriptedUser;
using platform::ui::FieldId;
using platform::ui::Prop;
using platform::ui::WindowHandle;
using restyle::testing::RestyleFileBuilder;
using restyle::testing::WriteRestyleFiles;

constexpr std::string_view kConfiguration = "P16$CONFIGUREWINDOW";
constexpr std::string_view kProfiles = "P18$CONFIGUREWINDOW";
constexpr std::string_view kConnectionTitle = "Choose an ODB Cconnection";
constexpr std::string_view kConnection = "ChooseODBCconnection";
constexpr std::string_view kGlobal = restyle::kGlobalSettings;
constexpr FieldId kRestyleItem = -9;
constexpr platform::ui::KeyCode kHotKey = 0x653;  // Ctrl+Alt+S
constexpr int32_t kText = 0x7C00;
constexpr int32_t kColor = 0x7CFA;
constexpr int32_t kTextType = 17;
constexpr std::string_view kInUse = "Profile name is already in use!|Choose an other name.";
constexpr std::string_view kSure = "Are you sure you want to delete this profile?";
constexpr std::string_view kNotDeleted = "Could not delete the profile!|Error:";

// A "-Unconditional-" set of (`procedure`, `group`) of `user`'s profile `profile`, numbered
// after the highest, in the files the builder writes; its number.
int32_t ProfileSet(RestyleFileBuilder& b, std::string_view user, std::string_view profile,
                   std::string_view procedure, std::string_view group) {
  platform::files::File& file = *b.store().condition_set_file();
  auto& set = *static_cast<restyle::ZOVConditionSetRecord*>(file.record());
  file.Clear();
  const int32_t next =
      (file.SetKey(restyle::kConditionSetPrimaryKey, /*from_buffer=*/false) && file.Next()
           ? set.CONDITIONALSETID
           : 0) +
      1;
  file.Clear();
  set.USERNAME = user;
  set.PROFILE = profile;
  set.PROCEDURENAME = procedure;
  set.GROUPNAME = group;
  set.CONDITIONALSET = restyle::kUnconditionalSet;
  set.CONDITIONALSETID = next;
  EXPECT_TRUE(file.Add()) << profile;
  return next;
}

// The settings record that names the current profile, as a previous run stored it.
void StoreCurrentProfile(RestyleFileBuilder& b, std::string_view profile) {
  platform::files::File& file = *b.store().condition_set_file();
  auto& set = *static_cast<restyle::ZOVConditionSetRecord*>(file.record());
  file.Clear();
  set.USERNAME = kGlobal;
  set.PROFILE = kGlobal;
  set.PROCEDURENAME = kGlobal;
  set.GROUPNAME = "~Current selected profile";
  set.CONDITIONALSET = profile;
  EXPECT_TRUE(file.Add());
}

// The condition sets as stored, in file order: "user/profile/procedure/group/set"; but the
// "~Images~" sets that opening and restyling a window make for the current profile.
std::vector<std::string> StoredSets() {
  restyle::RestyleFiles f;
  std::vector<std::string> out;
  if (!f.ZOVCONDITIONSETFILE.Open(platform::files::kReadOnly | platform::files::kDenyNone)) {
    ADD_FAILURE() << "no condition-set file";
    return out;
  }
  f.ZOVCONDITIONSETFILE.Set();
  while (f.ZOVCONDITIONSETFILE.Next()) {
    using platform::Clip;
    if (f.ZOVCS.GROUPNAME == "~Images~") continue;
    out.push_back(Clip(f.ZOVCS.USERNAME.view()) + "/" + Clip(f.ZOVCS.PROFILE.view()) + "/" +
                  Clip(f.ZOVCS.PROCEDURENAME.view()) + "/" + Clip(f.ZOVCS.GROUPNAME.view()) + "/" +
                  Clip(f.ZOVCS.CONDITIONALSET.view()));
  }
  static_cast<void>(f.ZOVCONDITIONSETFILE.Close());
  return out;
}

// The lines of `lines` that begin with the number of set `set` and a blank.
std::vector<std::string> OfSet(const std::vector<std::string>& lines, int32_t set) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.starts_with(std::to_string(set) + " ")) out.push_back(l);
  }
  return out;
}

// What the profiles window shows.
struct Shown {
  std::vector<std::string> rows;
  int32_t chosen = 0;
  std::string profile;
  bool typing = false;  // Save and Cancel show, Select, New, Delete and Close do not
};

Shown Read(ScriptedUser& user, WindowHandle w) {
  Shown s;
  if (auto rows = user.Rows(w, user.Field(w, "?PROFILELIST"))) {
    for (const auto& row : rows->rows) s.rows.push_back(platform::Clip(row.at(0)));
  }
  s.chosen = user.Control(w, user.Field(w, "?PROFILELIST")).selected;
  s.profile = platform::Clip(user.ScreenText(w, user.Field(w, "?LOC:PROFILE")));
  const auto visible = [&](std::string_view equate) {
    return user.Control(w, user.Field(w, equate)).visible;
  };
  s.typing = visible("?SAVEBUTTON") && visible("?CANCELBUTTON") && visible("?BUTTONBOX") &&
             !visible("?SELECTPROFILE") && !visible("?NEWPROFILE") && !visible("?DELETEPROFILE") &&
             !visible("?CLOSEBUTTON");
  const bool normal = !visible("?SAVEBUTTON") && !visible("?CANCELBUTTON") &&
                      !visible("?BUTTONBOX") && visible("?SELECTPROFILE") &&
                      visible("?NEWPROFILE") && visible("?DELETEPROFILE") &&
                      visible("?CLOSEBUTTON");
  EXPECT_TRUE(s.typing || normal) << "the buttons of neither mode";
  return s;
}

// Chooses the row that shows `name`.
void Choose(ScriptedUser& user, WindowHandle w, std::string_view name) {
  const std::vector<std::string> rows = Read(user, w).rows;
  const auto it = std::ranges::find(rows, name);
  ASSERT_NE(it, rows.end()) << name;
  user.SelectRow(w, user.Field(w, "?PROFILELIST"), static_cast<int32_t>(it - rows.begin()) + 1);
}

// "&New" (unless a name is being typed already), `name` typed into the profile entry, then
// `key` pressed there.
void TypeName(ScriptedUser& user, WindowHandle w, std::string_view name,
              platform::ui::KeyCode key = platform::ui::kEnterKey) {
  if (!Read(user, w).typing) user.Click(w, "?NEWPROFILE");
  user.Type(w, "?LOC:PROFILE", name);
  user.PressKey(w, key);
}

class ConfigureProfilesTest : public ProgramTest {
 protected:
  // The main configuration window, from the frame's menu or (`from` given) by the hot key in
  // `from`, and the profiles window from there; answers the profiles window.
  WindowHandle OpenProfiles(ScriptedUser& user, WindowHandle from = 0) {
    if (from == 0) {
      user.ChooseMenu(Frame(user), kRestyleItem);
    } else {
      user.PressKey(from, kHotKey);
    }
    user.Click(user.Window(kConfiguration), "?CONFIGUREPROFILEBUTTON");
    return user.Window(kProfiles);
  }

  // The profiles window's Close when it is open, then the main configuration window's: the
  // configuration ends.
  void CloseAll(ScriptedUser& user, WindowHandle w) {
    if (display.FindWindow(w)) user.Click(w, "?CLOSEBUTTON");
    user.Click(user.Window(kConfiguration), "?CLOSEBUTTON");
  }
};

TEST_F(ConfigureProfilesTest, TheListStartsWithTheDefaultAndShowsEachProfileOfTheUserOnce) {
  Shown without_sets;
  Shown with_sets;
  std::string user_shown;
  std::string procedure_shown;
  std::string procedure;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenProfiles(user);
    without_sets = Read(user, w);
    CloseAll(user, w);
  });
  WriteRestyleFiles([](RestyleFileBuilder& b) {
    ProfileSet(b, "DEFAULT", "WORK", kGlobal, "ControlType 17");
    ProfileSet(b, "DEFAULT", "WORK", kConnection, "ControlType 9");
    // The same profile as the set key sees it, after the sets above in its order.
    ProfileSet(b, "DEFAULT", "work", kGlobal, "~Images~");
    ProfileSet(b, "DEFAULT", "Alpha", kGlobal, "ControlType 9");
    ProfileSet(b, "DEFAULT", "~Images", kGlobal, "~Images~");
    ProfileSet(b, "OTHER", "Zed", kGlobal, "ControlType 9");
    b.Set(kGlobal, "ControlType 9");
  });
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenProfiles(user);
    with_sets = Read(user, w);
    user_shown = platform::Clip(user.ScreenText(w, user.Field(w, "?LOC:USER")));
    procedure_shown = platform::Clip(user.ScreenText(w, user.Field(w, "?PROCEDURENAME")));
    procedure = platform::Clip(Program().StyleManager.PROCEDURENAME.view());
    CloseAll(user, w);
  });
  EXPECT_EQ(without_sets.rows, std::vector<std::string>{"DEFAULT"});
  EXPECT_EQ(with_sets.rows, (std::vector<std::string>{"DEFAULT", "Alpha", "WORK"}));
  for (const Shown& s : {without_sets, with_sets}) {
    EXPECT_EQ(s.chosen, 1);
    EXPECT_EQ(s.profile, "DEFAULT");
    EXPECT_FALSE(s.typing);
  }
  EXPECT_EQ(user_shown, "DEFAULT");
  EXPECT_EQ(procedure_shown, procedure);
  EXPECT_FALSE(procedure_shown.empty());
}

// "DEFAULT" translated: shown so, typed names checked against it, and stored as "DEFAULT"
// when chosen, so the default profile's styles apply again.
TEST_F(ConfigureProfilesTest, ATranslatedDefaultShowsTranslatedAndIsStoredAsDefault) {
  std::ofstream(dir() / "ZOVRestyle.trn") << "ZOVResty GROUP\r\n"
                                             "Items      USHORT(1)\r\n"
                                             "           PSTRING('DEFAULT')\r\n"
                                             "           PSTRING('STANDAARD')\r\n"
                                             "   END\r\n";
  WriteRestyleFiles([](RestyleFileBuilder& b) {
    b.ListProperty(kTextType, "COLOR", kColor);
    b.Value(b.Set(kGlobal, "ControlType 17"), kColor, "65280");
    b.Value(ProfileSet(b, "DEFAULT", "WORK", kGlobal, "ControlType 17"), kColor, "255");
    StoreCurrentProfile(b, "WORK");
  });
  const std::string_view kTaken[] = {"standaard", "Default", "WORK"};
  for (size_t i = 0; i < std::size(kTaken); ++i) {
    display.dialogs().ExpectMessage(kInUse, platform::kButtonOk);
  }
  Shown opened;
  Shown refused;
  std::string colour_before;
  std::string colour_after;
  bool closed_by_select = false;
  std::string current;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle connection = user.Window(kConnectionTitle);
    const FieldId text = user.Field(connection, "?Glo:ConnectString");
    const auto colour = [&] {
      const auto shown = user.Control(connection, text).properties;
      const auto it = shown.find({int32_t(Prop::Color), 0});
      return it == shown.end() ? std::string() : it->second;
    };
    colour_before = colour();
    const WindowHandle w = OpenProfiles(user, connection);
    opened = Read(user, w);
    for (std::string_view taken : kTaken) TypeName(user, w, taken);
    refused = Read(user, w);
    user.Click(w, "?CANCELBUTTON");
    Choose(user, w, "STANDAARD");
    user.Click(w, "?SELECTPROFILE");
    closed_by_select = !display.FindWindow(w);
    current = Program().StyleManager.CURRENTPROFILE.view();
    // The configuration's end restyles every window.
    user.Click(user.Window(kConfiguration), "?CLOSEBUTTON");
    colour_after = colour();
  });
  EXPECT_EQ(opened.rows, (std::vector<std::string>{"STANDAARD", "WORK"}));
  EXPECT_EQ(opened.chosen, 2);
  EXPECT_EQ(opened.profile, "WORK");
  EXPECT_TRUE(refused.typing);
  EXPECT_EQ(refused.rows, opened.rows);
  EXPECT_TRUE(closed_by_select);
  EXPECT_EQ(current, "DEFAULT");
  EXPECT_EQ(colour_before, "255");
  EXPECT_EQ(colour_after, "65280");
  const std::vector<std::string> sets = StoredSets();
  EXPECT_TRUE(Has(sets,
                  "~Global settings/~Global settings/~Global settings/"
                  "~Current selected profile/DEFAULT"))
      << ::testing::PrintToString(sets);
  EXPECT_FALSE(Has(sets, "~New account added"));
}

TEST_F(ConfigureProfilesTest, ANameIsCheckedOnSaveAndTheNewProfileIsListedButNotMadeCurrent) {
  const platform::NowSource before = platform::SetNowSource([] {
    return platform::LocalNow{{2026, 5, 14}, {9, 5, 7, 0}};
  });
  const std::string long_name(50, 'L');
  display.dialogs().ExpectMessage(kInUse, platform::kButtonOk);
  display.dialogs().ExpectMessage(kInUse, platform::kButtonOk);
  std::string read_only_before;
  std::string read_only_typing;
  Shown blank;
  Shown tilde;
  Shown in_use;
  Shown escaped;
  Shown saved;
  Shown cancelled;
  Shown cut;
  int32_t tilde_beeps = 0;
  std::vector<std::string> sets_when_escaped;
  std::string current;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenProfiles(user);
    const FieldId entry = user.Field(w, "?LOC:PROFILE");
    const auto read_only = [&] {
      return user.Control(w, entry).properties[{int32_t(Prop::ReadOnly), 0}];
    };
    read_only_before = read_only();
    user.Click(w, "?NEWPROFILE");
    read_only_typing = read_only();
    TypeName(user, w, "   ");
    blank = Read(user, w);
    const int32_t beeps = display.beeps();
    TypeName(user, w, "~Secret");
    tilde_beeps = display.beeps() - beeps;
    tilde = Read(user, w);
    TypeName(user, w, "default");
    in_use = Read(user, w);
    TypeName(user, w, "Fresh", platform::ui::kEscKey);
    escaped = Read(user, w);
    sets_when_escaped = StoredSets();
    user.Click(w, "?NEWPROFILE");
    user.Type(w, "?LOC:PROFILE", "Fresh");
    user.Click(w, "?SAVEBUTTON");
    saved = Read(user, w);
    TypeName(user, w, "FRESH");
    user.Click(w, "?CANCELBUTTON");
    cancelled = Read(user, w);
    TypeName(user, w, long_name);
    cut = Read(user, w);
    current = Program().StyleManager.CURRENTPROFILE.view();
    CloseAll(user, w);
  });
  platform::SetNowSource(before);
  EXPECT_EQ(read_only_before, "1");
  EXPECT_EQ(read_only_typing, "");
  // A blank name, a "~" name and a name in use keep the typing going.
  for (const Shown* s : {&blank, &tilde, &in_use}) {
    EXPECT_TRUE(s->typing);
    EXPECT_EQ(s->rows, std::vector<std::string>{"DEFAULT"});
  }
  EXPECT_EQ(tilde_beeps, 1);
  EXPECT_FALSE(escaped.typing);
  EXPECT_EQ(escaped.profile, "DEFAULT");
  EXPECT_EQ(escaped.rows, std::vector<std::string>{"DEFAULT"});
  EXPECT_TRUE(sets_when_escaped.empty()) << ::testing::PrintToString(sets_when_escaped);
  EXPECT_EQ(saved.rows, (std::vector<std::string>{"DEFAULT", "Fresh"}));
  EXPECT_FALSE(saved.typing);
  // The current profile stays chosen and shown.
  EXPECT_EQ(saved.chosen, 1);
  EXPECT_EQ(saved.profile, "DEFAULT");
  EXPECT_EQ(current, "DEFAULT");
  EXPECT_EQ(cancelled.rows, saved.rows);
  EXPECT_FALSE(cancelled.typing);
  EXPECT_EQ(cut.rows, (std::vector<std::string>{"DEFAULT", "Fresh", long_name.substr(0, 46)}));
  // Both markers survive the configuration's end: neither profile is the current one.
  const std::string marker =
      "/~Global settings/~New account added May 14, 2026 9:05:07/~New account added May 14, "
      "2026 9:05:07";
  EXPECT_EQ(StoredSets(),
            (std::vector<std::string>{"DEFAULT/Fresh" + marker,
                                      "DEFAULT/" + long_name.substr(0, 46) + marker}));
}

// In a folder that cannot be written, a new profile cannot be stored: the STOP box says which
// file and which folder, after the runtime's text.
TEST_F(ConfigureProfilesTest, ANewProfileThatCannotBeStoredNamesItsFileAndFolder) {
  // A first run leaves every file the program keeps, each left writable by anyone.
  RunProgram([](ScriptedUser&) {});
  for (const auto& e : std::filesystem::directory_iterator(dir())) {
    std::filesystem::permissions(
        e.path(), std::filesystem::perms::all & ~std::filesystem::perms::owner_exec &
                      ~std::filesystem::perms::group_exec & ~std::filesystem::perms::others_exec);
  }
  std::filesystem::permissions(
      dir(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
  const std::string folder = std::filesystem::current_path().string();
  const std::string in_folder = "|Folder:" + folder + " (cannot be written)";
  const std::vector<std::string> stops = {
      "Access Denied|File:" + folder + "/ZOVConditionalSet" + in_folder,
      // The end of the run cannot store the fading setting either.
      "ZOVRestyleBaseClass(SaveGroup): Restyle gegevens kunnen niet in file ZOVRestyle "
      "opgeslagen worden! Access Denied" +
          in_folder,
  };
  const int result = platform::files::RunWithoutRoot([&] {
    for (const std::string& stop : stops) display.dialogs().ExpectStop(stop);
    RunProgram([&](ScriptedUser& user) {
      const WindowHandle w = OpenProfiles(user);
      TypeName(user, w, "Fresh");
      CloseAll(user, w);
    });
    // In a child process a failed expectation would go unseen: the answer says it.
    std::vector<std::string> seen;
    for (const platform::MessageRequest& m : display.dialogs().seen()) {
      seen.push_back(m.caption + ": " + m.text);
    }
    std::vector<std::string> expected;
    for (const std::string& stop : stops) expected.push_back("STOP: " + stop);
    if (seen == expected) return 0;
    for (const std::string& m : seen) std::fprintf(stderr, "shown: %s\n", m.c_str());
    return 1;
  });
  std::filesystem::permissions(dir(), std::filesystem::perms::owner_all);
  EXPECT_EQ(result, 0);
}

// Select makes a profile current; one without a value or condition loses its marker set when
// the configuration ends.
TEST_F(ConfigureProfilesTest, SelectMakesAProfileCurrentAndAnEmptyOneLosesItsMarkerAtTheEnd) {
  bool closed_by_select = false;
  Shown reopened;
  std::string current;
  RunProgram([&](ScriptedUser& user) {
    WindowHandle w = OpenProfiles(user);
    TypeName(user, w, "Fresh");
    Choose(user, w, "Fresh");
    user.Click(w, "?SELECTPROFILE");
    closed_by_select = !display.FindWindow(w);
    user.Click(user.Window(kConfiguration), "?CONFIGUREPROFILEBUTTON");
    w = user.Window(kProfiles);
    // Listed by its marker set alone.
    reopened = Read(user, w);
    CloseAll(user, w);
    current = Program().StyleManager.CURRENTPROFILE.view();
  });
  EXPECT_TRUE(closed_by_select);
  EXPECT_EQ(reopened.rows, (std::vector<std::string>{"DEFAULT", "Fresh"}));
  EXPECT_EQ(reopened.chosen, 2);
  EXPECT_EQ(reopened.profile, "Fresh");
  EXPECT_EQ(current, "Fresh");
  EXPECT_EQ(StoredSets(), std::vector<std::string>{"~Global settings/~Global settings/~Global "
                                                   "settings/~Current selected profile/Fresh"});
}

TEST_F(ConfigureProfilesTest, DeletingAProfileTakesEverySetOfItOnlyOnYesAndNeverTheDefault) {
  int32_t work_global = 0;
  int32_t work_local = 0;
  int32_t others = 0;
  int32_t own = 0;
  WriteRestyleFiles([&](RestyleFileBuilder& b) {
    work_global = ProfileSet(b, "DEFAULT", "WORK", kGlobal, "ControlType 9");
    work_local = ProfileSet(b, "DEFAULT", "WORK", kConnection, "Control ?CONNECTBUTTON");
    // Another user's profile of the same name.
    others = ProfileSet(b, "OTHER", "WORK", kGlobal, "ControlType 9");
    own = b.Set(kGlobal, "ControlType 9");
    for (const int32_t set : {work_global, work_local, others, own}) {
      b.Condition(set, kText, "=", "x");
      b.Value(set, kColor, "255");
    }
    StoreCurrentProfile(b, "WORK");
  });
  display.dialogs().ExpectMessage("You can't delete DEFAULT profile!", platform::kButtonOk);
  display.dialogs().ExpectMessage(kSure, platform::kButtonNo);
  display.dialogs().ExpectMessage(kSure, 0);
  display.dialogs().ExpectMessage(kSure, platform::kButtonYes);
  Shown kept;
  Shown deleted;
  std::string current;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenProfiles(user);
    Choose(user, w, "DEFAULT");
    user.Click(w, "?DELETEPROFILE");
    Choose(user, w, "WORK");
    user.Click(w, "?DELETEPROFILE");
    user.Click(w, "?DELETEPROFILE");
    kept = Read(user, w);
    user.Click(w, "?DELETEPROFILE");
    deleted = Read(user, w);
    current = Program().StyleManager.CURRENTPROFILE.view();
    CloseAll(user, w);
  });
  EXPECT_EQ(kept.rows, (std::vector<std::string>{"DEFAULT", "WORK"}));
  EXPECT_EQ(kept.profile, "WORK");
  EXPECT_EQ(deleted.rows, std::vector<std::string>{"DEFAULT"});
  // The deleted profile was the current one: the default takes its place.
  EXPECT_EQ(deleted.chosen, 1);
  EXPECT_EQ(deleted.profile, "DEFAULT");
  EXPECT_EQ(current, "DEFAULT");
  const platform::MessageRequest question = display.dialogs().seen().at(1);
  EXPECT_EQ(question.caption, "Delete profile");
  EXPECT_EQ(question.icon, platform::kIconQuestion);
  EXPECT_EQ(question.button_mask, platform::kButtonYes | platform::kButtonNo);
  EXPECT_EQ(StoredSets(),
            (std::vector<std::string>{
                "OTHER/WORK/~Global settings/ControlType 9/-Unconditional-",
                "DEFAULT/DEFAULT/~Global settings/ControlType 9/-Unconditional-",
                "~Global settings/~Global settings/~Global settings/~Current selected profile/"
                "DEFAULT"}));
  const Stored s = ReadRestyleFiles();
  for (const int32_t set : {work_global, work_local}) {
    EXPECT_TRUE(OfSet(s.values, set).empty()) << set;
    EXPECT_TRUE(OfSet(s.conditions, set).empty()) << set;
  }
  for (const int32_t set : {others, own}) {
    EXPECT_FALSE(OfSet(s.values, set).empty()) << set;
    EXPECT_FALSE(OfSet(s.conditions, set).empty()) << set;
  }
}

// How the files of ProfilesOverFailingDeletesTest answer DELETE.
enum class Deletes {
  kDone,
  kFailed,   // with error 5 and "refused"
  kIgnored,  // answered as done, the record left
};

class DeletesDriver final : public platform::files::ForwardingDriverForTest {
 public:
  explicit DeletesDriver(std::shared_ptr<Deletes> mode)
      : ForwardingDriverForTest(platform::files::MakeKeyedDriver()), mode_(std::move(mode)) {}

  platform::Status Delete(platform::files::File& f) override {
    switch (*mode_) {
      case Deletes::kFailed:
        return platform::Status::Error(5, {}, "refused");
      case Deletes::kIgnored:
        return platform::Status();
      case Deletes::kDone:
        break;
    }
    return inner().Delete(f);
  }

 private:
  std::shared_ptr<Deletes> mode_;
};

// The style manager over restyle files in a directory of their own whose DELETE does as the
// test says, with the profiles window run on thread 1.
struct FailingDeletes {
  FailingDeletes() { stylemanager::testing::BindToFiles(manager, files, user_name); }

  // Runs the profiles window; `script` acts on it as the user.
  void RunWindow(const std::function<void(ScriptedUser&, WindowHandle)>& script) {
    platform::ui::Runtime runtime(display);
    runtime.StartMain([&] {
      manager.Init(kHotKey);
      // The caller has no window to fade through.
      manager.USEFADING = 0;
      restyle::ZOVRestyleClass caller;
      manager.ConfigureProfiles(caller);
      manager.Shutdown();
    });
    ScriptedUser user(runtime, display);
    user.WaitUntilIdle();
    script(user, user.Window(kProfiles));
    runtime.Join();
  }

  restyle::testing::InTempDirForTest temp;
  std::shared_ptr<Deletes> deletes = std::make_shared<Deletes>(Deletes::kDone);
  restyle::RestyleFiles files{[this] { return std::make_unique<DeletesDriver>(deletes); }};
  platform::FixedString<255> user_name = "DEFAULT";
  stylemanager::ZOVStylemanagerClass manager;
  platform::testing::ScriptedDisplay display;
};

// A DELETE that fails, or one that leaves the set to be read again, ends the deletion with
// the STOP box; the window goes on.
TEST(ConfigureProfilesDeleteTest, ADeleteThatDoesNotDeleteEndsWithTheStopBox) {
  struct Case {
    std::string_view name;
    Deletes deletes;
    std::string stop;
    std::string_view file;
  };
  const Case kCases[] = {
      // The file whose record was not deleted follows, with its full name.
      {"failed", Deletes::kFailed,
       std::string(kNotDeleted) + "Access Denied|refused|File:", "ZOVConditional"},
      {"ignored", Deletes::kIgnored, std::string(kNotDeleted) + "||File:", "ZOVConditionalSet"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FailingDeletes f;
    WriteRestyleFiles([](RestyleFileBuilder& b) {
      const int32_t set = ProfileSet(b, "DEFAULT", "WORK", kGlobal, "ControlType 9");
      b.Condition(set, kText, "=", "x");
      b.Value(set, kColor, "255");
    });
    *f.deletes = c.deletes;
    f.display.dialogs().ExpectMessage(kSure, platform::kButtonYes);
    f.display.dialogs().ExpectStop(kNotDeleted);
    Shown after;
    f.RunWindow([&](ScriptedUser& user, WindowHandle w) {
      Choose(user, w, "WORK");
      user.Click(w, "?DELETEPROFILE");
      after = Read(user, w);
      user.Click(w, "?CLOSEBUTTON");
    });
    EXPECT_EQ(f.display.dialogs().seen().back().text,
              c.stop + (std::filesystem::current_path() / c.file).string());
    EXPECT_EQ(after.rows, (std::vector<std::string>{"DEFAULT", "WORK"}));
    EXPECT_EQ(f.manager.CURRENTPROFILE, "DEFAULT");
  }
}

}  // namespace
}  // namespace app::testing
