/*
 * Tests ZOVStylemanagerClass against real restyle files in a temporary current directory. The
 * tests cover its starting values and what Init creates or asks when a file's layout changed or
 * the file cannot be opened. They also cover how damaged files are kept as .bak, how fading and
 * the current profile are loaded, what Shutdown stores and commits, and the translation file that
 * one run writes and the next reads. The fixture binds a manager to a RestyleFiles set as the main
 * program does, runs manager calls on the runtime thread against a scripted display whose dialog
 * answers are set before each call, and gives only the restyle file a driver with settable faults.
 * Tests that need real permission failures run their body through RunWithoutRoot and report the
 * body's checks as its int result.
 */
#include "stylemanager/stylemanager_class.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/error_codes.h"
#include "platform/files/file_test_support.h"
#include "platform/files/keyed/keyed_driver.h"
#include "platform/files/keyed/keyed_test_support.h"
#include "platform/files/keyed/transaction.h"
#include "platform/testing/scripted_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/thread.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_files.h"
#include "restyle/restyle_test_support.h"

namespace stylemanager {
namespace {

using platform::files::DriverFaultsForTest;
using platform::files::kDenyNone;
using platform::files::kReadWrite;

// A manager that has only been constructed, with no Init and no files bound: both flags start at
// 1, each REF pointer aims at the manager's own field, and the control-type queue is empty.
TEST(ZOVStylemanagerClass, StartsWithFadingAndGlobalPropertiesOn) {
  ZOVStylemanagerClass manager;
  EXPECT_EQ(manager.CHANGEGLOBALPROPERTIES, 1);
  EXPECT_EQ(manager.USEFADING, 1);
  EXPECT_EQ(manager.REFCHANGEGLOBALPROPERTIES, &manager.CHANGEGLOBALPROPERTIES);
  EXPECT_EQ(manager.REFCURRENTPROFILE, &manager.CURRENTPROFILE);
  EXPECT_EQ(manager.CONTROLTYPESQUEUE->Records(), 0u);
}

// The restyle files in a temporary current directory, the restyle file's driver with faults
// the test sets, and a style manager bound to them as the main program binds it.
class StyleManagerTest : public ::testing::Test {
 protected:
  // Each test starts with the fixture's manager bound to the fixture's files; tests that need a
  // second manager call Bind with their own RestyleFiles.
  void SetUp() override { Bind(manager, files); }

  // BindToFiles hands the manager the files and the user name. BindPropertyFile then gives it the
  // properties file, its primary key and the fields that ListedProperties reads the per-type
  // property list through.
  void Bind(ZOVStylemanagerClass& m, restyle::RestyleFiles& f) {
    restyle::testing::BindToFiles(m, f, user);
    m.BindPropertyFile(f.ZOVPROPERTIESFILE, restyle::kPropertiesPrimaryKey,
                       f.ZOVPF.CONTROLTYPEEQUATE, f.ZOVPF.PROPERTYEQUATE, f.ZOVPF.PROPERTY,
                       f.ZOVPF.PROPERTYDESCRIPTION, f.ZOVPF.HIDEFROMENDUSER);
  }

  // Manager calls that may show dialogs run on the runtime thread with the scripted display, which
  // answers the messages the test set up beforehand.
  void Run(const std::function<void()>& body) {
    restyle::testing::RunOnRuntimeThread(display, body);
  }
  void Init() {
    // Every start uses the same hotkey value, and the first-start test expects it back in
    // CONFIGUREHOTKEY.
    Run([&] { manager.Init(0x653); });
  }

  // A keyed file named like the restyle file, of another record layout.
  void WriteOtherLayout(const std::string& name) {
    // An ASSERT in a void helper returns only from the helper, so a failed write marks the test
    // failed but lets the caller go on.
    ASSERT_TRUE(restyle::testing::WriteKeyedFileOfAnotherLayout(name));
  }

  // The records of the restyle file, reopened: "SET PROPERTY PARAMETER=VALUE".
  std::vector<std::string> RestyleRecords() {
    // A separate RestyleFiles opens the file anew, so the records come from disk and not from the
    // manager's buffers.
    restyle::RestyleFiles fresh;
    std::vector<std::string> out;
    // A file that cannot be opened yields the single entry "cannot open", so a comparison with the
    // expected records fails and shows why.
    if (!fresh.ZOVRESTYLEFILE.Open(kReadWrite | kDenyNone)) return {"cannot open"};
    // With false the key is not positioned from the buffer, so Next walks every record from the
    // first in key order.
    EXPECT_TRUE(fresh.ZOVRESTYLEFILE.SetKey(restyle::kRestylePrimaryKey, false));
    while (fresh.ZOVRESTYLEFILE.Next()) {
      out.push_back(std::to_string(fresh.ZOVRF.CONDITIONALSETID) + " " +
                    fresh.ZOVRF.PROPERTY.str() + " " + fresh.ZOVRF.PARAMETER.str() + "=" +
                    fresh.ZOVRF.VALUE.str());
    }
    return out;
  }

  std::vector<std::string> ControlTypes() {
    std::vector<std::string> out;
    // Queue entries are numbered from 1, so the loop runs from 1 through Records().
    for (size_t i = 1; i <= manager.CONTROLTYPESQUEUE->Records(); ++i) {
      const ControlTypeRecord r = manager.CONTROLTYPESQUEUE->entry(i);
      out.push_back(r.CONTROLTYPE.str() + "=" + std::to_string(r.CONTROLTYPEEQUATE));
    }
    return out;
  }

  restyle::testing::InTempDirForTest temp;
  // Shared, so a test can change the faults after the driver holding them was made.
  std::shared_ptr<DriverFaultsForTest> faults = std::make_shared<DriverFaultsForTest>();
  // Only the last file made, the restyle file, has the faults.
  int made = 0;
  // The counter belongs to this factory only; a RestyleFiles that a test builds itself with the
  // default constructor gets no faulty driver.
  restyle::RestyleFiles files{[this]() -> std::unique_ptr<platform::files::Driver> {
    if (++made < 4) return platform::files::MakeKeyedDriver();
    return std::make_unique<platform::files::FaultyDriverForTest>(
        platform::files::MakeKeyedDriver(), faults);
  }};
  platform::FixedString<255> user = "DEFAULT";
  ZOVStylemanagerClass manager;
  platform::testing::ScriptedDisplay display;
};

// With no files present, Init makes all four files and opens them, and no dialog appears because
// there was nothing to replace.
TEST_F(StyleManagerTest, AFirstStartCreatesTheFourFilesEmptyWithoutAQuestion) {
  Init();
  EXPECT_EQ(temp.dir().Listing(), "ZOVConditional ZOVConditionalSet ZOVProperties ZOVRestyle ");
  for (const platform::files::File* f : {&files.ZOVPROPERTIESFILE, &files.ZOVCONDITIONSETFILE,
                                         &files.ZOVCONDITIONFILE, &files.ZOVRESTYLEFILE}) {
    EXPECT_TRUE(f->is_open()) << f->label();
  }
  EXPECT_EQ(RestyleRecords(), std::vector<std::string>{});
  EXPECT_TRUE(display.dialogs().seen().empty());
  // Init stores the hotkey it was given and starts with the unknown procedure's name.
  EXPECT_EQ(manager.CONFIGUREHOTKEY, 0x653);
  EXPECT_EQ(manager.PROCEDURENAME, "<Unknown>");
  EXPECT_EQ(manager.CURRENTPROFILE, "DEFAULT");
  // The headless desktop.
  EXPECT_EQ(manager.DESKTOPRECT.RIGHT, 1024);
  EXPECT_EQ(manager.DESKTOPRECT.BOTTOM, 768);
  EXPECT_EQ(manager.DESKTOPRECT.LEFT, 0);
  EXPECT_EQ(manager.DESKTOPRECT.TOP, 0);
}

// The translation file is read before the property table is built, so custom property -1 already
// has its translated name. The second Init after Shutdown leaves the table at 120 rows, not twice
// that.
TEST_F(StyleManagerTest, InitBuildsThePropertyTableOnceAfterTheTranslations) {
  temp.dir().Write("ZOVRestyle.trn",
                   "ZOVResty GROUP\r\n"
                   "Items      USHORT(1)\r\n"
                   "           PSTRING('Limit procedure start')\r\n"
                   "           PSTRING('Vensters per procedure')\r\n"
                   "   END\r\n");
  Init();
  Run([&] { manager.Shutdown(); });
  Init();
  EXPECT_EQ(manager.CLARIONCONTROLPROPERTIESQUEUE->Records(), 120u);
  // FindPropertyByNumber leaves the found row in the queue buffer; the row for -1 holds the 'Limit
  // procedure start' text, here replaced by its translation.
  ASSERT_TRUE(restyle::FindPropertyByNumber(*manager.CLARIONCONTROLPROPERTIESQUEUE, -1));
  EXPECT_EQ(manager.CLARIONCONTROLPROPERTIESQUEUE->buffer.PROPERTY, "Vensters per procedure");
}

// The queue is sorted by name, not by equate: 40 types from APPLICATION to WINDOW, and MESSAGE
// BOXES with equate -1 sorted between MENUBAR and OLE. No entry has equate 23 or 36.
TEST_F(StyleManagerTest, TheControlTypesAreListedByUpperCaseName) {
  Init();
  const std::vector<std::string> types = ControlTypes();
  ASSERT_EQ(types.size(), 40u);
  EXPECT_EQ(std::vector<std::string>(types.begin(), types.begin() + 3),
            (std::vector<std::string>{"APPLICATION=24", "BOX=6", "BREAK=29"}));
  EXPECT_EQ(std::vector<std::string>(types.end() - 2, types.end()),
            (std::vector<std::string>{"TOOLBAR=128", "WINDOW=25"}));
  const auto at = std::find(types.begin(), types.end(), "MESSAGE BOXES=-1");
  ASSERT_NE(at, types.end());
  EXPECT_EQ(*(at - 1), "MENUBAR=22");
  EXPECT_EQ(*(at + 1), "OLE=32");
  for (const std::string_view missing : {"=23", "=36"}) {
    for (const std::string& t : types) EXPECT_FALSE(t.ends_with(missing)) << t;
  }
}

// A restyle file of another record layout makes Init ask a Yes/No question with an asterisk icon
// and the file's name as caption. Yes moves the whole old file to ZOVRestyle.bak and creates an
// empty restyle file.
TEST_F(StyleManagerTest, AChangedLayoutAsksAndYesKeepsTheOldFileAsBak) {
  WriteOtherLayout("ZOVRestyle");
  display.dialogs().ExpectMessage(
      "The file structure of ZOVRestyle has changed|new file has to be created...|Continue?",
      platform::kButtonYes);
  Init();
  ASSERT_EQ(display.dialogs().seen().size(), 1u);
  const platform::MessageRequest asked = display.dialogs().seen()[0];
  EXPECT_EQ(asked.caption, "ZOVRestyle");
  EXPECT_EQ(asked.icon, platform::kIconAsterisk);
  EXPECT_EQ(asked.button_mask, platform::kButtonYes | platform::kButtonNo);
  EXPECT_TRUE(files.ZOVRESTYLEFILE.is_open());
  EXPECT_EQ(RestyleRecords(), std::vector<std::string>{});
  // The old file, whole, under the backup's name.
  platform::files::keyed_test::Row row;
  // The backup is read back as a keyed row file, and its first record still carries the old file's
  // tag.
  auto backup = platform::files::keyed_test::RowFile("ZOVRestyle.bak", row, {}, false);
  ASSERT_TRUE(backup->Open(kReadWrite | kDenyNone));
  ASSERT_TRUE(backup->Set() && backup->Next());
  EXPECT_EQ(platform::files::keyed_test::Tag(row), "old1");
}

// Both No and a box closed without an answer (0) halt the program with code 0 at the question,
// before anything is copied or the next file is opened.
TEST_F(StyleManagerTest, DecliningOrClosingTheQuestionEndsTheProgramAtOnce) {
  for (const int32_t answer : {int32_t{platform::kButtonNo}, 0}) {
    // ZOVConditional is removed each round, so its absence afterwards shows that Init stopped
    // before reaching that file.
    std::filesystem::remove_all(temp.dir().path() + "/ZOVConditional");
    WriteOtherLayout("ZOVConditionalSet");
    display.dialogs().ExpectMessage("The file structure of ZOVConditionalSet has changed", answer);
    std::vector<int32_t> halted;
    // The handler records the halt code instead of ending the test process; it is reset to nullptr
    // before the checks.
    platform::ui::SetHaltHandler([&](int32_t code) { halted.push_back(code); });
    // A fresh manager and RestyleFiles each round, bound like the fixture's, so neither round sees
    // the other's state.
    ZOVStylemanagerClass declined;
    restyle::RestyleFiles own;
    Bind(declined, own);
    Run([&] { declined.Init(0x653); });
    platform::ui::SetHaltHandler(nullptr);
    EXPECT_EQ(halted, std::vector<int32_t>{0}) << answer;
    // Nothing after the question: the next file was never opened, the old one is as it was.
    EXPECT_FALSE(std::filesystem::exists("ZOVConditional")) << answer;
    EXPECT_FALSE(std::filesystem::exists("ZOVConditionalSet.bak")) << answer;
  }
}

// An error injected on opening the restyle file makes Init show a STOP box whose text ends in the
// error's name. The file is then neither backed up nor created anew, and it stays closed.
TEST_F(StyleManagerTest, AFileThatCannotBeReachedNowIsNeitherCopiedNorCreatedAnew) {
  struct Case {
    int open_error;
    std::string stop;
  };
  for (const Case& c : {Case{platform::kAccessDenied, "Access Denied"},
                        Case{platform::kFileSystemError, "File System Error"}}) {
    faults->open = c.open_error;
    display.dialogs().ExpectStop("ZOVStylemanagerClass: The file ZOVRestyle can not be opend! " +
                                 c.stop);
    Init();
    // The fault is cleared before the checks, so the next round and the teardown open normally.
    faults->open = 0;
    EXPECT_FALSE(files.ZOVRESTYLEFILE.is_open());
    EXPECT_FALSE(std::filesystem::exists("ZOVRestyle.bak"));
    // The other three files were opened by that Init, and each must close without error before the
    // next round's Init.
    for (platform::files::File* f :
         {&files.ZOVPROPERTIESFILE, &files.ZOVCONDITIONSETFILE, &files.ZOVCONDITIONFILE}) {
      ASSERT_TRUE(f->Close());
    }
  }
}

// A real read-only file rather than an injected fault. The folder is opened up fully, the other
// three files are made writable, and only ZOVRestyle is made read-only. Init then runs without
// root, so the permission holds.
TEST_F(StyleManagerTest, AccessDeniedForRealLeavesTheFileUntouched) {
  // A store with one record, made read-only.
  Init();
  Run([&] { manager.Shutdown(); });
  const std::string before = temp.dir().Read("ZOVRestyle");
  ASSERT_EQ(::chmod(temp.dir().path().c_str(), 0777), 0);
  for (const char* name : {"ZOVProperties", "ZOVConditionalSet", "ZOVConditional"}) {
    ASSERT_EQ(::chmod(name, 0666), 0);
  }
  ASSERT_EQ(::chmod("ZOVRestyle", 0444), 0);
  // RunWithoutRoot returns the body's int. The body reports its own checks as 0 for pass and 1 for
  // fail rather than through EXPECT.
  const int result = platform::files::RunWithoutRoot([&] {
    platform::testing::ScriptedDisplay own_display;
    own_display.dialogs().ExpectStop(
        "ZOVStylemanagerClass: The file ZOVRestyle can not be opend! Access Denied");
    restyle::RestyleFiles own;
    ZOVStylemanagerClass own_manager;
    Bind(own_manager, own);
    restyle::testing::RunOnRuntimeThread(own_display, [&] { own_manager.Init(0x653); });
    // The STOP box is recognised by its caption.
    const bool stopped = own_display.dialogs().seen().size() == 1 &&
                         own_display.dialogs().seen()[0].caption == "STOP";
    return stopped && !own.ZOVRESTYLEFILE.is_open() ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  // Byte for byte the same: Init neither rewrote nor copied the file.
  EXPECT_EQ(temp.dir().Read("ZOVRestyle"), before);
  EXPECT_FALSE(std::filesystem::exists("ZOVRestyle.bak"));
}

// Kept or not, a damaged file cannot be replaced where nothing can be written: the STOP box
// names the folder after the file, and the file stays as it was.
TEST_F(StyleManagerTest, ADamagedFileInAFolderThatCannotBeWrittenNamesTheFolder) {
  Init();
  Run([&] { manager.Shutdown(); });
  // CutShort truncates the stored keyed file, so the file is damaged rather than of another
  // layout.
  const std::string damaged = platform::files::keyed_test::CutShort(temp.dir().Read("ZOVRestyle"));
  temp.dir().Write("ZOVRestyle", damaged);
  for (const char* name : {"ZOVProperties", "ZOVConditionalSet", "ZOVConditional", "ZOVRestyle"}) {
    ASSERT_EQ(::chmod(name, 0666), 0);
  }
  // With 0555 the folder can be read but not written, so neither a .bak copy nor a new file can be
  // made in it.
  ASSERT_EQ(::chmod(temp.dir().path().c_str(), 0555), 0);
  // The folder named is the current path, the temporary directory the fixture made current.
  const std::string stop =
      "ZOVStylemanagerClass: The file ZOVRestyle can not be opend! Access "
      "Denied|Folder:" +
      std::filesystem::current_path().string() + " (cannot be written)";
  const int result = platform::files::RunWithoutRoot([&] {
    platform::testing::ScriptedDisplay own_display;
    own_display.dialogs().ExpectStop(stop);
    restyle::RestyleFiles own;
    ZOVStylemanagerClass own_manager;
    Bind(own_manager, own);
    restyle::testing::RunOnRuntimeThread(own_display, [&] { own_manager.Init(0x653); });
    const bool stopped =
        own_display.dialogs().seen().size() == 1 && own_display.dialogs().seen()[0].text == stop;
    return stopped && !own.ZOVRESTYLEFILE.is_open() ? 0 : 1;
  });
  // Write permission is restored before the checks, so the temporary folder can still be removed
  // when a check fails.
  ASSERT_EQ(::chmod(temp.dir().path().c_str(), 0755), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(temp.dir().Read("ZOVRestyle"), damaged);
  EXPECT_FALSE(std::filesystem::exists("ZOVRestyle.bak"));
}

// Contents that are no keyed file at all count as damage. The file is copied to .bak without a
// question and replaced by an empty restyle file.
TEST_F(StyleManagerTest, ADamagedFileIsKeptAsBakAndCreatedAnew) {
  temp.dir().Write("ZOVRestyle", "garbage, no keyed file at all");
  Init();
  EXPECT_TRUE(display.dialogs().seen().empty());
  EXPECT_EQ(temp.dir().Read("ZOVRestyle.bak"), "garbage, no keyed file at all");
  EXPECT_TRUE(files.ZOVRESTYLEFILE.is_open());
  EXPECT_EQ(RestyleRecords(), std::vector<std::string>{});
}

// A directory named ZOVRestyle.bak makes the copy fail. Init then stops with no error name after
// the message and leaves the damaged file as it was.
TEST_F(StyleManagerTest, ADamagedFileWhoseCopyFailsIsLeftAsItIs) {
  temp.dir().Write("ZOVRestyle", "garbage, no keyed file at all");
  std::filesystem::create_directory("ZOVRestyle.bak");
  display.dialogs().ExpectStop("ZOVStylemanagerClass: The file ZOVRestyle can not be opend! ");
  Init();
  EXPECT_FALSE(files.ZOVRESTYLEFILE.is_open());
  EXPECT_EQ(temp.dir().Read("ZOVRestyle"), "garbage, no keyed file at all");
}

// With no stored record USEFADING becomes 1. With a record, it takes VALUE only when ENABLED is
// set, and otherwise it is 1. Worked narrowings: 100000 = 390·256 + 160 gives 160, 256 gives 0, -5
// gives 251, and thirty nines give 255.
TEST_F(StyleManagerTest, FadingFollowsItsStoredSettingWhenSwitchedOn) {
  struct Case {
    bool stored;
    uint8_t enabled;
    std::string value;
    uint8_t fading;
  };
  // A number no editor writes is narrowed to the BYTE as the runtime assigns it.
  for (const Case& c :
       {Case{false, 0, "", 1}, Case{true, 1, "0", 0}, Case{true, 0, "0", 1}, Case{true, 1, "1", 1},
        Case{true, 1, "100000", 160}, Case{true, 1, "256", 0}, Case{true, 1, "-5", 251},
        Case{true, 1, std::string(30, '9'), 255}}) {
    // Each round empties the restyle file and then deletes it, so no record from the previous
    // round can be read.
    ASSERT_TRUE(files.ZOVRESTYLEFILE.Open(kReadWrite | kDenyNone));
    files.ZOVRESTYLEFILE.Clear();
    ASSERT_TRUE(files.ZOVRESTYLEFILE.Close());
    std::filesystem::remove("ZOVRestyle");
    if (c.stored) {
      restyle::ControlPropertyGroup setting;
      setting.ENABLED = c.enabled;
      setting.VALUE = c.value;
      ASSERT_TRUE(files.ZOVRESTYLEFILE.Open(kReadWrite | kDenyNone));
      // SaveGroup writes the setting under the fading set and its property, the same record that
      // LoadGlobalSettings reads.
      Run([&] { manager.SaveGroup(setting, kFadingSet, kUseFading); });
      ASSERT_TRUE(files.ZOVRESTYLEFILE.Close());
    }
    // Seven is no expected outcome, so each round shows that LoadGlobalSettings set USEFADING
    // rather than left it.
    manager.USEFADING = 7;
    // No Init ran here, so the test opens the restyle file itself around the load.
    ASSERT_TRUE(files.ZOVRESTYLEFILE.Open(kReadWrite | kDenyNone));
    Run([&] { manager.LoadGlobalSettings(); });
    ASSERT_TRUE(files.ZOVRESTYLEFILE.Close());
    EXPECT_EQ(manager.USEFADING, c.fading) << c.stored << c.enabled << c.value;
  }
}

// Only a global-settings record in the group '~Current selected profile' sets CURRENTPROFILE. A
// record of another group leaves the default, and the chosen name comes back without its trailing
// space.
TEST_F(StyleManagerTest, OnlyACurrentSelectedProfileRecordSetsTheProfile) {
  ASSERT_TRUE(files.ZOVCONDITIONSETFILE.Open(kReadWrite | kDenyNone));
  const auto add = [&](std::string_view group, std::string_view name, int32_t id) {
    // Clear empties the record buffer, so no field of an earlier add carries into the next one.
    files.ZOVCONDITIONSETFILE.Clear();
    files.ZOVCS.USERNAME = "~Global settings";
    files.ZOVCS.PROFILE = "~Global settings";
    files.ZOVCS.PROCEDURENAME = "~Global settings";
    files.ZOVCS.GROUPNAME = group;
    files.ZOVCS.CONDITIONALSET = name;
    files.ZOVCS.CONDITIONALSETID = id;
    ASSERT_TRUE(files.ZOVCONDITIONSETFILE.Add());
  };
  add("~Another group", "Wrong", 1);
  // Closed before Init, which opens the file itself.
  ASSERT_TRUE(files.ZOVCONDITIONSETFILE.Close());
  Init();
  EXPECT_EQ(manager.CURRENTPROFILE, "DEFAULT");
  // Added through the file that Init left open, so a LoadGlobalSettings call alone picks the
  // record up.
  add("~Current selected profile", "Evening ", 2);
  Run([&] { manager.LoadGlobalSettings(); });
  EXPECT_EQ(manager.CURRENTPROFILE.str(), "Evening");
}

// Shutdown writes USEFADING as the '~Use Fading' records of set -7, commits a transaction that is
// still open, and closes all four files.
TEST_F(StyleManagerTest, ShutdownStoresFadingCommitsAndClosesTheFiles) {
  Init();
  manager.USEFADING = 0;
  // A configuration transaction still open at the end.
  Run([&] {
    // Logout starts a transaction over the condition-set file. GetConditionSetId then adds a set
    // named Pending inside it and returns id 1.
    ASSERT_TRUE(platform::files::Logout(1, {&files.ZOVCONDITIONSETFILE}));
    EXPECT_EQ(manager.GetConditionSetId(0, 0, "Pending"), 1);
    manager.Shutdown();
  });
  EXPECT_FALSE(platform::files::InTransaction());
  for (const platform::files::File* f : {&files.ZOVPROPERTIESFILE, &files.ZOVCONDITIONSETFILE,
                                         &files.ZOVCONDITIONFILE, &files.ZOVRESTYLEFILE}) {
    EXPECT_FALSE(f->is_open()) << f->label();
  }
  // Each of the three fields of the fading group is one record. Read back in key order they are
  // CLARIONVALUE, ENABLED and VALUE, with ENABLED 1 and the stored fading 0.
  EXPECT_EQ(RestyleRecords(),
            (std::vector<std::string>{"-7 ~Use Fading CLARIONVALUE=0", "-7 ~Use Fading ENABLED=1",
                                      "-7 ~Use Fading VALUE=0"}));
  // The set added inside the transaction was committed.
  restyle::RestyleFiles fresh;
  ASSERT_TRUE(fresh.ZOVCONDITIONSETFILE.Open(kReadWrite | kDenyNone));
  EXPECT_EQ(fresh.ZOVCONDITIONSETFILE.Records(), 1);
}

// AddImage keeps the queue sorted by file name and stores every equate as 0, whatever the record
// held. So b, a and c come back as a, b and c, each =0.
TEST_F(StyleManagerTest, AddImageKeepsTheDefaultImagesInFileOrder) {
  restyle::ImageQueueRecord image;
  image.IMAGEEQUATE = 12;
  for (const char* file : {"b.png", "a.png", "c.png"}) {
    image.IMAGEFILE = file;
    manager.AddImage(image);
  }
  std::vector<std::string> images;
  for (size_t i = 1; i <= manager.IMAGEQUEUE->Records(); ++i) {
    const restyle::ImageQueueRecord r = manager.IMAGEQUEUE->entry(i);
    images.push_back(r.IMAGEFILE.str() + "=" + std::to_string(r.IMAGEEQUATE));
  }
  EXPECT_EQ(images, (std::vector<std::string>{"a.png=0", "b.png=0", "c.png=0"}));
}

// The translation file, written by one run and read by the next.
class TranslationFileTest : public StyleManagerTest {
 protected:
  // One run: Init, the texts asked for, Shutdown.
  void RunWith(const std::vector<std::string>& texts, std::vector<std::string>* answers = nullptr) {
    // Own files and manager each run, so the translation file is read at Init and written at
    // Shutdown, as in separate program starts.
    restyle::RestyleFiles own;
    ZOVStylemanagerClass run;
    Bind(run, own);
    Run([&] {
      run.Init(0x653);
      for (const std::string& t : texts) {
        // The answers vector is optional; with nullptr the texts are only asked for, which adds
        // them to the file.
        const std::string answer = run.Translate(t);
        if (answers) answers->push_back(answer);
      }
      run.Shutdown();
    });
  }
};

// With no translation file, the run collects each text it is asked for, once each, and Shutdown
// writes the texts sorted, each paired with an empty translation. Items counts the pairs: 27 here,
// with Zulu listed once although asked twice.
TEST_F(TranslationFileTest, ACollectingRunWritesTheTextsItWasAskedFor) {
  RunWith({"Zulu", "Alpha", "Zulu"});
  // Besides the texts asked for: the button captions, the unknown procedure's name and the
  // names of the custom properties.
  EXPECT_EQ(temp.dir().Read("ZOVRestyle.trn"),
            "ZOVResty GROUP\r\n"
            "Items      USHORT(27)\r\n"
            "           PSTRING('&Abort')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('&Cancel')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('&Help')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('&Ignore')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('&No')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('&Retry')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('&Yes')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('<Unknown>')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Alpha')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Center controls automatic')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Check window position')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Control position and size')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Custom menu look')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Disable styling for this Window')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Dynamic sizing of window')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Fade windows in and out')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Image on control')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Limit procedure start')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Mark selected control')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Maximize window automatic')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Name of the control')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('No property styling for this controltype')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('OK')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Resize strategy')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Save window position and size')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Window roundness')\r\n"
            "           PSTRING('')\r\n"
            "           PSTRING('Zulu')\r\n"
            "           PSTRING('')\r\n"
            "   END\r\n");
}

// A file with translations is used from Init on and is left unchanged at Shutdown. A blank line
// between pairs is accepted. An empty translation gives back the text itself, an empty text gives
// empty, and an unlisted text comes back as asked.
TEST_F(TranslationFileTest, AFilledInFileTranslatesFromTheNextStartAndIsNotRewritten) {
  const std::string file =
      "ZOVResty GROUP\r\n"
      "Items      USHORT(5)\r\n"
      "           PSTRING('The file structure of ')\r\n"
      "           PSTRING('De structuur van ')\r\n"
      "\r\n"
      "           PSTRING('&Yes')\r\n"
      "           PSTRING('&Ja')\r\n"
      "           PSTRING('Untranslated')\r\n"
      "           PSTRING('')\r\n"
      "           PSTRING('')\r\n"
      "           PSTRING('Empty text')\r\n"
      "           PSTRING('DEFAULT')\r\n"
      "           PSTRING('STANDAARD')\r\n"
      "   END\r\n";
  temp.dir().Write("ZOVRestyle.trn", file);
  std::vector<std::string> answers;
  std::vector<std::string> captions;
  restyle::RestyleFiles own;
  ZOVStylemanagerClass run;
  Bind(run, own);
  Run([&] {
    run.Init(0x653);
    // The key in the file ends in a space and the text asked for does not, yet it matches and
    // returns the translation with its space.
    for (const char* t : {"The file structure of", "&Yes", "Untranslated", "", "Unknown"}) {
      answers.push_back(run.Translate(t));
    }
    captions = platform::ui::StandardButtonCaptions();
    run.Shutdown();
  });
  EXPECT_EQ(answers,
            (std::vector<std::string>{"De structuur van ", "&Ja", "Untranslated", "", "Unknown"}));
  // The translated Yes caption reaches both the CLABUTTON locale and the standard button captions,
  // in second place in each.
  EXPECT_EQ(platform::ui::GetLocale("CLABUTTON"), "OK,&Ja,&No,&Abort,&Retry,&Ignore,&Cancel,&Help");
  EXPECT_EQ(captions[1], "&Ja");
  // The default profile is stored under its own name, whatever its translation.
  EXPECT_EQ(run.CURRENTPROFILE, "DEFAULT");
  EXPECT_EQ(temp.dir().Read("ZOVRestyle.trn"), file);
  // The locale is shared by the whole process, so it is reset for the tests that follow.
  platform::ui::SetLocale("CLABUTTON", "");
}

// A translation file the run cannot read is left as it was: Shutdown does not replace it with the
// texts it collected.
TEST_F(TranslationFileTest, AnUnreadableFileIsLeftByteForByte) {
  ASSERT_EQ(::chmod(temp.dir().path().c_str(), 0777), 0);
  temp.dir().Write("ZOVRestyle.trn", "ZOVResty GROUP\r\n   END\r\n");
  // Mode 0 removes every permission, and running without root keeps that from being bypassed.
  ASSERT_EQ(::chmod("ZOVRestyle.trn", 0), 0);
  const int result = platform::files::RunWithoutRoot([&] {
    RunWith({"Text"});
    return 0;
  });
  EXPECT_EQ(result, 0);
  // Read permission is given back so the test can compare the contents.
  ASSERT_EQ(::chmod("ZOVRestyle.trn", 0644), 0);
  EXPECT_EQ(temp.dir().Read("ZOVRestyle.trn"), "ZOVResty GROUP\r\n   END\r\n");
}

}  // namespace
}  // namespace stylemanager
