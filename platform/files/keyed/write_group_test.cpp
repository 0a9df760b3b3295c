// Write groups on one keyed file: what a group changes lasts whole or not at all, whether it
// is committed, abandoned, cut short by a failing statement or by the death of the process,
// and whether a LOGOUT is active on this thread, on another, or not at all.
#include "platform/files/write_group.h"

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/core/error_state.h"
#include "platform/files/file_test_support.h"
#include "platform/files/keyed/file_system.h"
#include "platform/files/keyed/keyed_test_support.h"
#include "platform/files/keyed/transaction.h"
#include "platform/files/testing/failing_driver.h"

namespace platform::files {
namespace {

using keyed_test::Child;
using keyed_test::ScratchDir;
using Op = FailingDriver::Op;
using Tags = std::vector<std::string>;

// A topic's step as the assistant keeps them. The note can be long, so that a few hundred
// steps outgrow SQLite's page cache and the file itself is written before the commit.
struct Step {
  CString<21> TOPIC;
  int32_t STEP = 0;
  FixedString<4000> NOTE;
  static const RecordLayout& Layout() {
    static const RecordLayout layout =
        MakeLayout<Step>("AGF", Field<&Step::TOPIC>("TOPIC"), Field<&Step::STEP>("STEP"),
                         Field<&Step::NOTE>("NOTE"));
    return layout;
  }
};

// By topic (NOCASE) and step, unique; and by note descending, with duplicates. A group must
// leave both indexes agreeing with the records.
FileDeclaration Declaration(const std::string& path, Step& step) {
  FileDeclaration d;
  d.label = "AGNTFILE";
  d.name = path;
  d.layout = &Step::Layout();
  d.record = &step;
  d.keys = {FileKey{"AGF:KEYBYTOPIC", {{1, false}, {2, false}}, false, true, false, true},
            FileKey{"AGF:KEYBYNOTE", {{3, true}}, true, false, false, false}};
  d.create = true;
  return d;
}

bool AddStep(File& file, Step& step, std::string_view topic, int32_t number,
             std::string_view note) {
  file.Clear();
  step.TOPIC = topic;
  step.STEP = number;
  step.NOTE = note;
  return file.Add();
}

// The records in the first key's order as "topic step:first letter of the note", then "|",
// then the records in the second key's order as "topic step".
Tags Content(File& file, Step& step) {
  Tags out;
  if (!file.SetKey(0, false)) return {"SET failed: " + Error()};
  while (file.Next()) {
    out.push_back(step.TOPIC.str() + std::to_string(step.STEP) + ":" +
                  step.NOTE.str().substr(0, 1));
  }
  out.push_back("|");
  if (!file.SetKey(1, false)) return {"SET failed: " + Error()};
  while (file.Next()) out.push_back(step.TOPIC.str() + std::to_string(step.STEP));
  return out;
}

// The same, read through a File and a connection of its own.
Tags ContentOf(const std::string& path) {
  Step step;
  File file(Declaration(path, step), MakeKeyedDriver());
  if (!file.Open(kReadWrite | kDenyNone)) return {"OPEN failed: " + Error()};
  return Content(file, step);
}

const Tags kBefore = {"intro1:c", "intro2:a", "intro3:b", "zz1:a", "|",
                      "intro1",   "intro3",   "intro2",   "zz1"};
// After Change(): three steps added, intro 2 rewritten, intro 3 deleted.
const Tags kAfter = {"intro1:c", "intro2:z", "new1:n", "new2:m", "new3:l", "zz1:a", "|",
                     "intro2",   "new1",     "new2",   "new3",   "intro1", "zz1"};

// Whether another connection could begin writing the file at once.
bool OtherWriterCanBegin(const std::string& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open(path.c_str(), &raw);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
  return rc == SQLITE_OK && sqlite3_exec(db.get(), "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr,
                                         nullptr) == SQLITE_OK;
}

bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

class WriteGroupTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Leaves no transaction behind for the next test, whatever happened.
    if (InTransaction()) (void)Rollback();
  }

  // file_ at dir_/name, open, holding what kBefore shows; with `faults`, its driver is
  // faults_ over the keyed driver (and cannot take part in a LOGOUT).
  void OpenPrepared(const std::string& name, bool faults = false) {
    path_ = dir_ / name;
    file_.reset();
    faults_ = nullptr;
    std::unique_ptr<Driver> driver = MakeKeyedDriver();
    if (faults) {
      auto failing = std::make_unique<FailingDriver>(std::move(driver));
      faults_ = failing.get();
      driver = std::move(failing);
    }
    file_ = std::make_unique<File>(Declaration(path_, step_), std::move(driver));
    ASSERT_TRUE(file_->Open(kReadWrite | kDenyNone)) << Error();
    ASSERT_TRUE(AddStep(*file_, step_, "intro", 1, "c"));
    ASSERT_TRUE(AddStep(*file_, step_, "intro", 2, "a"));
    ASSERT_TRUE(AddStep(*file_, step_, "intro", 3, "b"));
    ASSERT_TRUE(AddStep(*file_, step_, "zz", 1, "a"));
    ASSERT_EQ(ContentOf(path_), kBefore);
  }

  // A change of every kind: three ADDs, a PUT and a DELETE. False at the first statement
  // that fails, with its error posted.
  bool Change() {
    if (!AddStep(*file_, step_, "new", 1, "n") || !AddStep(*file_, step_, "new", 2, "m") ||
        !AddStep(*file_, step_, "new", 3, "l")) {
      return false;
    }
    step_.TOPIC = "intro";
    step_.STEP = 2;
    if (!file_->Get(0)) return false;
    step_.NOTE = "z";
    if (!file_->Put()) return false;
    step_.TOPIC = "intro";
    step_.STEP = 3;
    return file_->Get(0) && file_->Delete();
  }

  ScratchDir dir_;
  std::string path_;
  Step step_;
  std::unique_ptr<File> file_;
  FailingDriver* faults_ = nullptr;  // owned by file_
};

TEST_F(WriteGroupTest, ACommittedGroupLastsWholeAndAnyOtherEndLeavesNothing) {
  enum class End { kCommit, kAbandon, kLeaveScope, kClose };
  struct Case {
    const char* name;
    End end;
    const Tags& expected;
  };
  const Case kCases[] = {
      {"commit", End::kCommit, kAfter},
      {"abandon", End::kAbandon, kBefore},
      {"WriteGroup left without Commit", End::kLeaveScope, kBefore},
      {"CLOSE", End::kClose, kBefore},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenPrepared(c.name));
    auto change_inside = [&] {
      // From its beginning the group holds the file's write lock, so it cannot be refused
      // halfway by another writer.
      EXPECT_FALSE(OtherWriterCanBegin(path_));
      ASSERT_TRUE(Change()) << Error();
      // The file sees its own group's changes; every other connection sees none yet.
      EXPECT_EQ(Content(*file_, step_), kAfter);
      EXPECT_EQ(ContentOf(path_), kBefore);
    };
    if (c.end == End::kLeaveScope) {
      WriteGroup group(*file_);
      ASSERT_TRUE(group.started()) << Error();
      ASSERT_NO_FATAL_FAILURE(change_inside());
    } else {
      ASSERT_TRUE(file_->BeginGroup()) << Error();
      ASSERT_NO_FATAL_FAILURE(change_inside());
      if (c.end == End::kCommit) {
        EXPECT_TRUE(file_->CommitGroup()) << Error();
      }
      if (c.end == End::kAbandon) {
        EXPECT_TRUE(file_->AbandonGroup()) << Error();
      }
      if (c.end == End::kClose) {
        EXPECT_TRUE(file_->Close()) << Error();
      }
    }
    EXPECT_EQ(ContentOf(path_), c.expected);
    if (file_->is_open()) {
      EXPECT_EQ(Content(*file_, step_), c.expected);
    }
    // Nothing of the group holds on: the file takes a change that others see at once.
    if (!file_->is_open()) {
      ASSERT_TRUE(file_->Open(kReadWrite | kDenyNone));
    }
    ASSERT_TRUE(AddStep(*file_, step_, "later", 1, "x")) << Error();
    const Tags now = ContentOf(path_);
    EXPECT_NE(std::find(now.begin(), now.end(), "later1:x"), now.end());
  }
}

TEST_F(WriteGroupTest, AGroupCutShortByAFailureLeavesTheFileAsItWasAndTheErrorToReport) {
  struct Case {
    const char* name;
    Op op;
    int n;
    int code;
    const char* text;
  };
  const Case kCases[] = {
      {"third ADD", Op::kAdd, 3, 90, "File System Error"},  // a disk that fills up
      {"PUT", Op::kPut, 1, 5, "Access Denied"},
      {"DELETE", Op::kDelete, 1, 90, "File System Error"},
      {"commit", Op::kCommitGroup, 1, 90, "File System Error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenPrepared(c.name, /*faults=*/true));
    faults_->FailNth(c.op, c.n, Status::Error(c.code, {}, "disk full", "28"));
    {
      WriteGroup group(*file_);
      ASSERT_TRUE(group.started()) << Error();
      if (Change()) {
        EXPECT_FALSE(group.Commit());
      }
    }
    // The failing statement's error outlives the group, for the caller to show.
    EXPECT_EQ(ErrorCode(), c.code);
    EXPECT_EQ(Error(), c.text);
    EXPECT_EQ(FileError(), "disk full");
    EXPECT_EQ(FileErrorCode(), "28");
    EXPECT_EQ(ContentOf(path_), kBefore);
    EXPECT_EQ(Content(*file_, step_), kBefore);
    // The group is over; the next one works from the file as it was.
    EXPECT_FALSE(file_->AbandonGroup());
    EXPECT_EQ(ErrorCode(), 91);
    WriteGroup again(*file_);
    ASSERT_TRUE(again.started()) << Error();
    ASSERT_TRUE(Change()) << Error();
    ASSERT_TRUE(again.Commit()) << Error();
    EXPECT_EQ(ContentOf(path_), kAfter);
  }
}

// A real COMMIT that fails: the file may not grow when the group's records are written.
TEST_F(WriteGroupTest, ACommitThatFailsUndoesEveryChangeAndEndsTheGroup) {
  ASSERT_NO_FATAL_FAILURE(OpenPrepared("AGNTFILE"));
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  {
    WriteGroup group(*file_);
    ASSERT_TRUE(group.started()) << Error();
    ASSERT_TRUE(Change());
    for (int n = 4; n < 100; ++n) {
      ASSERT_TRUE(AddStep(*file_, step_, "new", n, std::string(4000, 'm')));
    }
    FileSizeLimitForTest limit(static_cast<rlim_t>(st.st_size));
    EXPECT_FALSE(group.Commit());
  }
  EXPECT_EQ(ErrorCode(), 90);
  EXPECT_FALSE(FileError().empty());
  EXPECT_EQ(ContentOf(path_), kBefore);
  EXPECT_EQ(Content(*file_, step_), kBefore);
  EXPECT_FALSE(file_->CommitGroup());
  EXPECT_EQ(ErrorCode(), 91);
  WriteGroup again(*file_);
  ASSERT_TRUE(again.started()) << Error();
  ASSERT_TRUE(Change());
  ASSERT_TRUE(again.Commit()) << Error();
  EXPECT_EQ(ContentOf(path_), kAfter);
}

// The assistant's way to store a topic: its steps deleted while scanning in key order, then
// the new ones added, in one group. Inside the file's LOGOUT the group is a savepoint, and
// the scan works there the same.
TEST_F(WriteGroupTest, StepsDeletedDuringAScanThenAddedAnewInOneGroup) {
  for (const bool in_logout : {false, true}) {
    SCOPED_TRACE(in_logout ? "inside a LOGOUT of the file" : "without LOGOUT");
    ASSERT_NO_FATAL_FAILURE(OpenPrepared(in_logout ? "AGNTFILE-logout" : "AGNTFILE"));
    if (in_logout) {
      ASSERT_TRUE(Logout(1, {file_.get()})) << Error();
    }
    {
      WriteGroup group(*file_);
      ASSERT_TRUE(group.started()) << Error();
      file_->Clear();
      step_.TOPIC = "INTRO";  // NOCASE
      ASSERT_TRUE(file_->SetKey(0));
      Tags deleted;
      while (file_->Next() && step_.TOPIC == "intro") {
        deleted.push_back(step_.TOPIC.str() + std::to_string(step_.STEP));
        ASSERT_TRUE(file_->Delete()) << Error();
      }
      EXPECT_EQ(deleted, (Tags{"intro1", "intro2", "intro3"}));
      EXPECT_EQ(step_.TOPIC.str(), "zz");  // the scan went on past the deleted steps
      ASSERT_TRUE(AddStep(*file_, step_, "intro", 1, "p"));
      ASSERT_TRUE(AddStep(*file_, step_, "intro", 2, "q"));
      ASSERT_TRUE(group.Commit()) << Error();
    }
    if (in_logout) {
      EXPECT_EQ(ContentOf(path_), kBefore);  // the LOGOUT has the last word
      ASSERT_TRUE(Commit()) << Error();
    }
    EXPECT_EQ(ContentOf(path_),
              (Tags{"intro1:p", "intro2:q", "zz1:a", "|", "intro2", "intro1", "zz1"}));
  }
}

// The configuration window holds a LOGOUT over its restyle files on its thread while the
// assistant stores its steps on another.
TEST_F(WriteGroupTest, RunsWhileAnotherThreadHoldsALogoutOverOtherFiles) {
  for (const bool logout_commits : {true, false}) {
    SCOPED_TRACE(logout_commits ? "LOGOUT commits" : "LOGOUT rolls back");
    const std::string suffix = logout_commits ? "-commit" : "-rollback";
    ASSERT_NO_FATAL_FAILURE(OpenPrepared("AGNTFILE" + suffix));
    const std::string restyle = dir_ / ("ZOVRestyle" + suffix);
    std::promise<bool> logged_out, ended;
    std::promise<void> go;
    std::thread holder([&] {
      Step step;
      File file(Declaration(restyle, step), MakeKeyedDriver());
      const bool ok = file.Open(kReadWrite | kDenyNone) && Logout(1, {&file}) &&
                      AddStep(file, step, "restyled", 1, "r");
      logged_out.set_value(ok);
      go.get_future().wait();
      ended.set_value(ok && (logout_commits ? Commit() : Rollback()));
    });
    EXPECT_TRUE(logged_out.get_future().get());
    EXPECT_TRUE(InTransaction());
    {
      WriteGroup group(*file_);
      EXPECT_TRUE(group.started()) << Error();
      EXPECT_TRUE(Change()) << Error();
      EXPECT_TRUE(group.Commit()) << Error();
    }
    EXPECT_EQ(ContentOf(path_), kAfter);
    EXPECT_TRUE(InTransaction());  // the other thread's LOGOUT goes on
    go.set_value();
    EXPECT_TRUE(ended.get_future().get());
    holder.join();
    EXPECT_EQ(ContentOf(restyle),
              logout_commits ? (Tags{"restyled1:r", "|", "restyled1"}) : Tags{"|"});
    EXPECT_EQ(ContentOf(path_), kAfter);
  }
}

// Inside the LOGOUT of its file a group is a savepoint: its end keeps or undoes its changes
// within the LOGOUT, and the LOGOUT's end decides at last, also for a group still open then.
TEST_F(WriteGroupTest, InsideTheLogoutOfItsFileTheLogoutDecidesLast) {
  struct Case {
    const char* name;
    bool logout_ends_first;
    bool logout_commits;
    bool group_commits;
    int group_end_code;
    const Tags& expected;
  };
  const Case kCases[] = {
      {"group commits, LOGOUT commits", false, true, true, 0, kAfter},
      {"group abandoned, LOGOUT commits", false, true, false, 0, kBefore},
      {"group commits, LOGOUT rolls back", false, false, true, 0, kBefore},
      {"group abandoned, LOGOUT rolls back", false, false, false, 0, kBefore},
      {"LOGOUT commits, then the group commits", true, true, true, 0, kAfter},
      {"LOGOUT commits, then the group is abandoned", true, true, false, 90, kAfter},
      {"LOGOUT rolls back, then the group commits", true, false, true, 90, kBefore},
      {"LOGOUT rolls back, then the group is abandoned", true, false, false, 0, kBefore},
  };
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenPrepared("AGNTFILE" + std::to_string(++n)));
    ASSERT_TRUE(Logout(1, {file_.get()})) << Error();
    ASSERT_TRUE(file_->BeginGroup()) << Error();
    ASSERT_TRUE(Change()) << Error();
    auto end_group = [&] {
      EXPECT_EQ(c.group_commits ? file_->CommitGroup() : file_->AbandonGroup(),
                c.group_end_code == 0);
      EXPECT_EQ(ErrorCode(), c.group_end_code) << FileError();
    };
    auto end_logout = [&] { EXPECT_TRUE(c.logout_commits ? Commit() : Rollback()) << Error(); };
    if (c.logout_ends_first) {
      end_logout();
      // Until the group is ended, no change slips in outside both.
      EXPECT_FALSE(AddStep(*file_, step_, "late", 1, "x"));
      EXPECT_EQ(ErrorCode(), 90);
      end_group();
    } else {
      end_group();
      EXPECT_EQ(Content(*file_, step_), c.group_commits ? kAfter : kBefore);
      end_logout();
    }
    EXPECT_EQ(ContentOf(path_), c.expected);
    // The group is over either way.
    EXPECT_FALSE(file_->AbandonGroup());
    EXPECT_EQ(ErrorCode(), 91);
  }
}

// CLOSE abandons the group, also inside a LOGOUT, where the file's other changes stay in the
// LOGOUT for its COMMIT.
TEST_F(WriteGroupTest, ClosingAFileInsideItsLogoutUndoesOnlyItsGroup) {
  ASSERT_NO_FATAL_FAILURE(OpenPrepared("AGNTFILE"));
  Step other_step;
  File other(Declaration(dir_ / "AGNTSET", other_step), MakeKeyedDriver());
  ASSERT_TRUE(other.Open(kReadWrite | kDenyNone));
  ASSERT_TRUE(Logout(1, {file_.get(), &other})) << Error();
  ASSERT_TRUE(AddStep(*file_, step_, "logged", 1, "g"));
  ASSERT_TRUE(file_->BeginGroup()) << Error();
  ASSERT_TRUE(Change()) << Error();
  ASSERT_TRUE(file_->Close()) << Error();
  ASSERT_TRUE(AddStep(other, other_step, "other", 1, "o"));
  ASSERT_TRUE(Commit()) << Error();
  EXPECT_EQ(ContentOf(path_), (Tags{"intro1:c", "intro2:a", "intro3:b", "logged1:g", "zz1:a", "|",
                                    "logged1", "intro1", "intro3", "intro2", "zz1"}));
  EXPECT_EQ(ContentOf(dir_ / "AGNTSET"), (Tags{"other1:o", "|", "other1"}));
  // Opened again, the file has no group.
  ASSERT_TRUE(file_->Open(kReadWrite | kDenyNone));
  EXPECT_FALSE(file_->CommitGroup());
  EXPECT_EQ(ErrorCode(), 91);
}

TEST_F(WriteGroupTest, ASecondBeginOrAnEndWithoutGroupOnlyPostsAnError) {
  ASSERT_NO_FATAL_FAILURE(OpenPrepared("AGNTFILE"));
  EXPECT_FALSE(file_->CommitGroup());
  EXPECT_EQ(ErrorCode(), 91);
  EXPECT_EQ(Error(), "No LOGOUT Active");
  EXPECT_FALSE(file_->AbandonGroup());
  EXPECT_EQ(ErrorCode(), 91);

  for (const bool in_logout : {false, true}) {
    SCOPED_TRACE(in_logout ? "inside a LOGOUT of the file" : "without LOGOUT");
    if (in_logout) {
      ASSERT_TRUE(Logout(1, {file_.get()})) << Error();
    }
    ASSERT_TRUE(file_->BeginGroup()) << Error();
    ASSERT_TRUE(AddStep(*file_, step_, in_logout ? "second" : "first", 1, "k"));
    EXPECT_FALSE(file_->BeginGroup());
    EXPECT_EQ(ErrorCode(), 56);
    EXPECT_EQ(Error(), "LOGOUT Already Active");
    if (!in_logout) {
      // A LOGOUT cannot take in a file whose group holds it on a connection of its own.
      EXPECT_FALSE(Logout(1, {file_.get()}));
      EXPECT_EQ(ErrorCode(), 48);
      EXPECT_EQ(FileError(), "a write group is open on " + path_);
      EXPECT_FALSE(InTransaction());
    }
    // The group that was open is untouched by all of that.
    ASSERT_TRUE(file_->CommitGroup()) << Error();
    if (in_logout) {
      ASSERT_TRUE(Commit()) << Error();
    }
  }
  const Tags now = ContentOf(path_);
  EXPECT_NE(std::find(now.begin(), now.end(), "first1:k"), now.end());
  EXPECT_NE(std::find(now.begin(), now.end(), "second1:k"), now.end());
}

TEST_F(WriteGroupTest, AFileThatCannotTakeChangesHasNoGroup) {
  ASSERT_NO_FATAL_FAILURE(OpenPrepared("AGNTFILE"));
  ASSERT_TRUE(file_->Close());
  EXPECT_FALSE(file_->BeginGroup());
  EXPECT_EQ(ErrorCode(), 37);
  ASSERT_TRUE(file_->Open(kReadOnly | kDenyNone));
  EXPECT_FALSE(file_->BeginGroup());
  EXPECT_EQ(ErrorCode(), 5);
  EXPECT_EQ(Error(), "Access Denied");
  // Nothing was locked: another writer goes ahead at once.
  Step other;
  File writer(Declaration(path_, other), MakeKeyedDriver());
  ASSERT_TRUE(writer.Open(kReadWrite | kDenyNone));
  EXPECT_TRUE(AddStep(writer, other, "other", 1, "o")) << Error();
}

// A process killed in the middle of a group, after the group has outgrown the page cache so
// the file itself holds some of it: the next OPEN finds the file as the last committed
// group left it.
TEST_F(WriteGroupTest, KilledInTheMiddleOfAGroupLeavesTheFileAsItWas) {
  ASSERT_NO_FATAL_FAILURE(OpenPrepared("AGNTFILE"));
  {
    WriteGroup fill(*file_);
    ASSERT_TRUE(fill.started());
    for (int n = 1; n <= 200; ++n) {
      ASSERT_TRUE(AddStep(*file_, step_, "filler", n, std::string(4000, 'f')));
    }
    ASSERT_TRUE(fill.Commit()) << Error();
  }
  ASSERT_TRUE(file_->Close());
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);

  Child child([&](Child&) {
    Step step;
    auto driver = std::make_unique<FailingDriver>(MakeKeyedDriver());
    FailingDriver& faults = *driver;
    File file(Declaration(path_, step), std::move(driver));
    if (!file.Open(kReadWrite | kDenyNone)) return 10;
    {
      WriteGroup kept(file);
      if (!kept.started() || !AddStep(file, step, "kept", 1, "k") || !kept.Commit()) return 11;
    }
    faults.OnNth(Op::kAdd, 1000, [] {
      ::raise(SIGKILL);
      return Status();
    });
    WriteGroup group(file);
    if (!group.started()) return 12;
    // Every filler rewritten, then more added than the cache holds; the 1000th ADD is the end.
    if (!file.SetKey(0, false)) return 13;
    while (file.Next()) {
      step.NOTE = std::string(4000, 'x');
      if (!file.Put()) return 14;
    }
    for (int n = 1; n <= 2000; ++n) {
      if (!AddStep(file, step, "lost", n, std::string(4000, 'l'))) return 15;
    }
    return 16;
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(KilledBySigkill(child.Wait()));

  // The group had written into the file, and its journal lies beside it.
  struct stat after;
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  EXPECT_GT(after.st_size, st.st_size);
  EXPECT_TRUE(Exists(path_ + "-journal"));
  Tags expected;
  for (int n = 1; n <= 200; ++n) expected.push_back("filler" + std::to_string(n) + ":f");
  expected.insert(expected.end(), {"intro1:c", "intro2:a", "intro3:b", "kept1:k", "zz1:a", "|"});
  expected.push_back("kept1");
  for (int n = 1; n <= 200; ++n) expected.push_back("filler" + std::to_string(n));
  expected.insert(expected.end(), {"intro1", "intro3", "intro2", "zz1"});
  EXPECT_EQ(ContentOf(path_), expected);
  EXPECT_FALSE(Exists(path_ + "-journal"));
}

}  // namespace
}  // namespace platform::files
