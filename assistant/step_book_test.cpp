/*
 * Exercises StepBook on a real keyed step file, made afresh in a temporary directory for each
 * test. Headers and steps are seeded straight through AGF and read back as "number:text" strings.
 * The cases cover the next free number, inserts and moves around gaps, deletions that must stop at
 * neighbouring names, topic listing, colouring and the two-way field copy. They then check that
 * ReplaceSteps is all or nothing: beside another thread's open transaction, in a child process
 * killed mid-write, and with driver failures injected at each stage.
 */
#include "assistant/step_book.h"

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/error_codes.h"
#include "platform/core/error_state.h"
#include "platform/core/record.h"
#include "platform/files/file_test_support.h"
#include "platform/files/keyed/keyed_driver.h"
#include "platform/files/keyed/keyed_test_support.h"
#include "platform/files/keyed/transaction.h"
#include "platform/files/testing/failing_driver.h"

namespace assistant {
namespace {

using platform::files::InTempDirForTest;

// A real step file in a directory of its own, seeded record by record.
class StepBookTest : public ::testing::Test {
 protected:
  // Each test starts from a newly created file. kDenyNone lets the handles opened later in the
  // tests share it while files_ stays open.
  StepBookTest() {
    EXPECT_TRUE(files_.AGNTFILE.Create());
    EXPECT_TRUE(files_.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
  }

  // The topic's header, then its steps with the given numbers; step n says "s<n>".
  void Seed(const std::string& procedure, const std::string& topic,
            const std::vector<int32_t>& steps) {
    // The header's description is the procedure name plus " window", which the procedure listing
    // checks.
    ASSERT_TRUE(book_.AddHeader(procedure, procedure + " window", topic));
    for (const int32_t n : steps) {
      files_.AGNTFILE.Clear();
      files_.AGF.PROCEDURENAME = procedure;
      files_.AGF.ONDERWERP = topic;
      files_.AGF.STEP = n;
      // The text stays with the record when its number changes, so Shown reveals which step went
      // where.
      files_.AGF.SPEAK = "s" + std::to_string(n);
      ASSERT_TRUE(files_.AGNTFILE.Add()) << platform::Error();
    }
  }

  // The topic's steps as "number:text", in order.
  std::vector<std::string> Shown(const std::string& procedure, const std::string& topic) {
    std::vector<std::string> shown;
    // Going through Steps leaves the header out.
    for (const AgentStepGroup& s : book_.Steps(procedure, topic)) {
      shown.push_back(std::to_string(s.STEP) + ":" + s.SPEAK.str());
    }
    return shown;
  }

  // STEP is left unset, because InsertStep gives the number.
  AgentFileRecord NewStep(const std::string& procedure, const std::string& topic) {
    AgentFileRecord step;
    step.PROCEDURENAME = procedure;
    step.ONDERWERP = topic;
    step.SPEAK = "new";
    return step;
  }

  // Members are built in declaration order and destroyed in reverse, so dir_ is built before
  // files_ and destroyed after it.
  InTempDirForTest dir_;
  AgentFiles files_;
  StepBook book_{files_};
};

// For Hoog, walking back from kStepCeiling skips the records at 99999 and above and stops at 2,
// giving 3. Nergens first meets the Leeg header, and Zzz, past every key, first meets Other's step
// 40; both give 1.
TEST_F(StepBookTest, TheNextNumberFollowsTheLastStepBelowTheCeiling) {
  Seed("Main", "Algemeen", {1, 2, 3, 4, 5});
  Seed("Main", "Leeg", {});
  Seed("Main", "Hoog", {1, 2, kStepCeiling, kStepCeiling + 7});
  Seed("Other", "Algemeen", {40});
  EXPECT_EQ(book_.NextStepNumber("Main", "Algemeen"), 6);
  EXPECT_EQ(book_.NextStepNumber("MAIN", "algemeen"), 6);  // as the key compares
  EXPECT_EQ(book_.NextStepNumber("Main", "Leeg"), 1);      // only its header
  EXPECT_EQ(book_.NextStepNumber("Main", "Hoog"), 3);
  EXPECT_EQ(book_.NextStepNumber("Main", "Nergens"), 1);
  EXPECT_EQ(book_.NextStepNumber("Zzz", "Algemeen"), 1);  // past the file's end
}

// Each case starts from a freshly seeded topic, beside a topic Ander that must keep its numbers.
// Case {1,3,4} at 4 moves only 4 to 5 and keeps the gap at 2. Inserting past the last step moves
// nothing.
TEST_F(StepBookTest, InsertingMovesTheLaterStepsUpAndKeepsGaps) {
  struct Case {
    std::vector<int32_t> steps;
    int32_t number;  // the new step's: the chosen one's + 1
    std::vector<std::string> after;
  } cases[] = {
      {{1, 2, 3}, 3, {"1:s1", "2:s2", "3:new", "4:s3"}},
      {{1, 3, 4}, 4, {"1:s1", "3:s3", "4:new", "5:s4"}},
      {{1, 2, 3}, 4, {"1:s1", "2:s2", "3:s3", "4:new"}},
      {{}, 1, {"1:new"}},
      {{1, 2}, 1, {"1:new", "2:s1", "3:s2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Seed("Main", "Algemeen", c.steps);
    Seed("Main", "Ander", {1, 2, 3});
    ASSERT_TRUE(book_.InsertStep(NewStep("Main", "Algemeen"), c.number));
    EXPECT_EQ(Shown("Main", "Algemeen"), c.after);
    EXPECT_EQ(Shown("Main", "Ander"), (std::vector<std::string>{"1:s1", "2:s2", "3:s3"}));
    // Deleting the procedure removes both topics and their headers, so Seed can add them again for
    // the next case.
    book_.DeleteProcedure("Main");
  }
}

// AGF is both the argument and the buffer InsertStep reads through. Thanks to the copy made first,
// the step added still says "new" rather than carrying the last record read.
TEST_F(StepBookTest, InsertingFromTheRecordBufferItselfAddsTheStepAsItWas) {
  Seed("Main", "Algemeen", {1, 2});
  files_.AGF = NewStep("Main", "Algemeen");
  ASSERT_TRUE(book_.InsertStep(files_.AGF, 2));
  EXPECT_EQ(Shown("Main", "Algemeen"), (std::vector<std::string>{"1:s1", "2:new", "3:s2"}));
}

// At either end MoveStep answers 0 and changes nothing.
TEST_F(StepBookTest, MovingExchangesTheNumbersWithTheNeighbourAndStopsAtTheEnds) {
  Seed("Main", "Algemeen", {1, 2, 3});
  EXPECT_EQ(book_.MoveStep("Main", "Algemeen", 2, /*up=*/true), 1);
  EXPECT_EQ(Shown("Main", "Algemeen"), (std::vector<std::string>{"1:s2", "2:s1", "3:s3"}));
  EXPECT_EQ(book_.MoveStep("Main", "Algemeen", 1, /*up=*/true), 0);
  EXPECT_EQ(book_.MoveStep("Main", "Algemeen", 3, /*up=*/false), 0);
  EXPECT_EQ(Shown("Main", "Algemeen"), (std::vector<std::string>{"1:s2", "2:s1", "3:s3"}));
  // Across a gap the numbers stay where they were; the steps change places.
  ASSERT_EQ(book_.DeleteStep("Main", "Algemeen", 2), StepBook::Deleted::kDeleted);
  EXPECT_EQ(book_.MoveStep("Main", "Algemeen", 1, /*up=*/false), 3);
  EXPECT_EQ(Shown("Main", "Algemeen"), (std::vector<std::string>{"1:s3", "3:s2"}));
  // A step that is not there: its error is posted and nothing moves.
  EXPECT_EQ(book_.MoveStep("Main", "Algemeen", 2, /*up=*/false), 0);
  // The missing step's read posts the same code as the failed reads in the deletion and rename
  // tests.
  EXPECT_EQ(platform::ErrorCode(), 35);
}

TEST_F(StepBookTest, DeletingAStepLeavesTheOthersNumbered) {
  Seed("Main", "Algemeen", {1, 2, 3});
  EXPECT_EQ(book_.DeleteStep("Main", "Algemeen", 2), StepBook::Deleted::kDeleted);
  EXPECT_EQ(Shown("Main", "Algemeen"), (std::vector<std::string>{"1:s1", "3:s3"}));
  // The second delete finds no record, so it answers kNotFound before any delete is tried.
  EXPECT_EQ(book_.DeleteStep("Main", "Algemeen", 2), StepBook::Deleted::kNotFound);
  EXPECT_EQ(platform::ErrorCode(), 35);
}

// Alpha and Zulu sort on either side of Main, and Main2 begins with its name, so the deletes must
// stop exactly at the name. The names are given in a different case from the seeded ones, because
// the key ignores case.
TEST_F(StepBookTest, DeletingATopicOrAProcedureLeavesTheirNeighbours) {
  Seed("Alpha", "Algemeen", {1});
  Seed("Main", "Algemeen", {1, 2});
  Seed("Main", "Afdrukken", {1});
  Seed("Main2", "Algemeen", {1});
  Seed("Zulu", "Algemeen", {1});
  book_.DeleteTopic("Main", "algemeen");
  EXPECT_EQ(book_.Topics("Main"), (std::vector<std::string>{"Afdrukken"}));
  book_.DeleteProcedure("main");
  const std::vector<ProcedureRow> rows = book_.Procedures();
  std::vector<std::string> names;
  for (const ProcedureRow& r : rows) names.push_back(r.name + "|" + r.description);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha|Alpha window", "Main2|Main2 window",
                                             "Zulu|Zulu window"}));
  // Six records remain: the header and one step each of Alpha, Main2 and Zulu.
  EXPECT_EQ(files_.AGNTFILE.Records(), 6);
}

TEST_F(StepBookTest, EachTopicIsListedOnceWhereverItsRecordsLie) {
  // Under the procedure key, records of one procedure stay in the order they were added.
  Seed("Main", "Algemeen", {1});
  Seed("Main", "Afdrukken", {1});
  // Added after Afdrukken, this record in another case lies after it under the procedure key.
  // Topics must still list Algemeen once, in its first spelling.
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = "Main";
  files_.AGF.ONDERWERP = "ALGEMEEN";
  files_.AGF.STEP = 2;
  ASSERT_TRUE(files_.AGNTFILE.Add());
  EXPECT_EQ(book_.Topics("Main"), (std::vector<std::string>{"Algemeen", "Afdrukken"}));
  EXPECT_EQ(book_.Topics("Nergens"), std::vector<std::string>{});
  EXPECT_TRUE(book_.HasRecords("Main", "algemeen"));
  EXPECT_FALSE(book_.HasRecords("Main", "Nergens"));
}

// Seeded as 2 then 1, the steps still come back in key order. The third, with an event procedure,
// is the event step.
TEST_F(StepBookTest, StepsAreListedInOrderWithEventStepsRed) {
  Seed("Main", "Algemeen", {2, 1});
  files_.AGNTFILE.Clear();
  files_.AGF.PROCEDURENAME = "Main";
  files_.AGF.ONDERWERP = "Algemeen";
  files_.AGF.STEP = 3;
  files_.AGF.EVENTPROCEDURE = "Main";
  files_.AGF.POSITIONX = -12;
  files_.AGF.CURSORPOSTOVAGENT = "RO";
  ASSERT_TRUE(files_.AGNTFILE.Add());
  const std::vector<AgentStepGroup> steps = book_.Steps("Main", "Algemeen");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].STEP, 1);
  EXPECT_EQ(steps[1].STEP, 2);
  const AgentStepGroup& agent = steps[0];
  const AgentStepGroup& event = steps[2];
  EXPECT_EQ(
      (std::vector<int32_t>{agent.STEPFOREGROUNDCOLOR, agent.STEPBACKGROUNDCOLOR,
                            agent.STEPSELECTEDFOREGROUNDCOLOR, agent.STEPSELECTEDBACKGROUNDCOLOR}),
      (std::vector<int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(
      (std::vector<int32_t>{event.STEPFOREGROUNDCOLOR, event.STEPBACKGROUNDCOLOR,
                            event.STEPSELECTEDFOREGROUNDCOLOR, event.STEPSELECTEDBACKGROUNDCOLOR}),
      (std::vector<int32_t>{-1, 0x0000FF, 0x0000FF, -1}));
  EXPECT_EQ(event.POSITIONX, -12);
  EXPECT_EQ(event.CURSORPOSTOVAGENT.str(), "RO");
  // The record was added without a description, and the copy carries the blank through.
  EXPECT_EQ(event.PROCEDUREOMSCHRIJVING.str(), "");
}

// Ander, next to the renamed topic, must keep its one step.
TEST_F(StepBookTest, RenamingMovesTheHeaderAndEveryStep) {
  Seed("Main", "Oud", {1, 2, 3});
  Seed("Main", "Ander", {1});
  int failures = 0;
  EXPECT_TRUE(book_.RenameTopic("Main", "Oud", "Nieuw", [&] { ++failures; }));
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(book_.HasRecords("Main", "Oud"));
  EXPECT_TRUE(book_.HasHeader("Main", "Nieuw"));
  EXPECT_EQ(Shown("Main", "Nieuw"), (std::vector<std::string>{"1:s1", "2:s2", "3:s3"}));
  EXPECT_EQ(Shown("Main", "Ander"), (std::vector<std::string>{"1:s1"}));
  // Without a header nothing is renamed.
  EXPECT_FALSE(book_.RenameTopic("Main", "Oud", "Weer", [&] { ++failures; }));
  EXPECT_EQ(platform::ErrorCode(), 35);
}

TEST_F(StepBookTest, TheSharedFieldsAreCopiedBothWays) {
  AgentFileRecord record;
  record.PROCEDURENAME = "Main";
  record.PROCEDUREOMSCHRIJVING = "Main window";
  record.ONDERWERP = "Algemeen";
  record.STEP = 7;
  record.POSITIONX = 10;
  record.POSITIONY = -20;
  record.SPEED = 1000;
  record.EVENTPROCEDURE = "Other";
  record.EVENT = 1;
  record.CONTROL = 4;
  record.DONNOTMOVE = 1;
  record.ANIBEFOREORAFTER = "A";
  record.ANIMATE = "Greet";
  record.SPEAK = "Hallo";
  record.ALLEENTEKST = 1;
  record.AANWIJSRICHTING = 1;
  record.CURSORPOSTOVAGENT = "MM";
  AgentStepGroup group;
  group.STEPBACKGROUNDCOLOR = 5;
  CopyStep(record, &group);
  // The colour fields are outside the copy, so the preset value survives.
  EXPECT_EQ(group.STEPBACKGROUNDCOLOR, 5);
  AgentFileRecord back;
  CopyStep(group, &back);
  const platform::RecordLayout& layout = AgentFileRecord::Layout();
  // Comparing every field of the layout, numbered from 1, names any field the round trip loses.
  for (size_t n = 1; n <= layout.FieldCount(); ++n) {
    EXPECT_EQ(platform::GetFieldText(layout.field(n), &back),
              platform::GetFieldText(layout.field(n), &record))
        << layout.Who(n);
  }
}

// The edited steps of one topic, in their new order.
std::vector<AgentStepGroup> Edited(const std::vector<std::string>& texts) {
  std::vector<AgentStepGroup> steps;
  for (const std::string& t : texts) {
    AgentStepGroup s;
    s.PROCEDURENAME = "Main";
    s.ONDERWERP = "Algemeen";
    s.STEP = 77;  // numbered anew on writing
    s.SPEAK = t;
    steps.push_back(s);
  }
  return steps;
}

// The old numbers include gaps and kStepCeiling, and all of them go. The topic is named in lower
// case to show that matching ignores case.
TEST_F(StepBookTest, ReplacingATopicsStepsNumbersThemFromOneAndTouchesNothingElse) {
  Seed("Main", "Algemeen", {2, 5, 9, kStepCeiling});
  Seed("Main", "Ander", {1, 2});
  Seed("Other", "Algemeen", {1});
  EXPECT_EQ(book_.ReplaceSteps("Main", "algemeen", Edited({"s9", "new", "s2"})),
            StepBook::Replaced::kReplaced);
  EXPECT_EQ(Shown("Main", "Algemeen"), (std::vector<std::string>{"1:s9", "2:new", "3:s2"}));
  EXPECT_TRUE(book_.HasHeader("Main", "Algemeen"));
  EXPECT_EQ(Shown("Main", "Ander"), (std::vector<std::string>{"1:s1", "2:s2"}));
  EXPECT_EQ(Shown("Other", "Algemeen"), (std::vector<std::string>{"1:s1"}));
  // No steps left: only the header stays.
  EXPECT_EQ(book_.ReplaceSteps("Main", "Algemeen", {}), StepBook::Replaced::kReplaced);
  EXPECT_TRUE(Shown("Main", "Algemeen").empty());
  EXPECT_TRUE(book_.HasHeader("Main", "Algemeen"));
}

// The holder opens a transaction over AGNTSET, adds a record in it and waits. If ReplaceSteps
// waited for that transaction to end, the test would hang, since the holder commits only after
// done is set.
TEST_F(StepBookTest, ReplacingRunsWhileAnotherThreadHoldsALogoutOverOtherFiles) {
  Seed("Main", "Algemeen", {1, 2});
  // Another keyed file, held in a transaction by another thread for the whole replacement.
  AgentFiles other_files;
  ASSERT_TRUE(other_files.AGNTSET.Create());
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool done = false;
  bool committed = false;
  std::thread holder([&] {
    EXPECT_TRUE(other_files.AGNTSET.Open(platform::files::kReadWrite | platform::files::kDenyNone));
    EXPECT_TRUE(platform::files::Logout(1, {&other_files.AGNTSET}));
    other_files.AGS.SETTING = "held";
    other_files.AGS.VALUE = "1";
    EXPECT_TRUE(other_files.AGNTSET.Add());
    std::unique_lock lock(mutex);
    holding = true;
    changed.notify_all();
    changed.wait(lock, [&] { return done; });
    committed = platform::files::Commit();
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return holding; });
  }
  // Runs after holding is set and before done is, so the holder's transaction stays open
  // throughout.
  EXPECT_EQ(book_.ReplaceSteps("Main", "Algemeen", Edited({"s2", "s1"})),
            StepBook::Replaced::kReplaced)
      << platform::Error();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  changed.notify_all();
  holder.join();
  // The holder's own transaction must still commit after the replacement.
  EXPECT_TRUE(committed);
  EXPECT_EQ(Shown("Main", "Algemeen"), (std::vector<std::string>{"1:s2", "2:s1"}));
}

// The child's driver kills the process on the second Add, after the old steps are deleted and one
// new step is added. The parent then reopens the file and must find the three seeded steps.
TEST_F(StepBookTest, AProcessKilledInTheMiddleOfAReplacementLeavesTheStepsAsTheyWere) {
  Seed("Main", "Algemeen", {1, 2, 3});
  platform::files::keyed_test::Child child([](platform::files::keyed_test::Child&) {
    auto driver =
        std::make_unique<platform::files::FailingDriver>(platform::files::MakeKeyedDriver());
    driver->OnNth(platform::files::FailingDriver::Op::kAdd, 2, [] {
      ::raise(SIGKILL);
      return platform::Status();
    });
    AgentFiles files(std::move(driver));
    // Return codes 1 and 2 tell an open failure and a replacement that survived apart from the
    // expected SIGKILL.
    if (!files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone)) return 1;
    StepBook(files).ReplaceSteps("Main", "Algemeen", Edited({"x", "y", "z"}));
    return 2;  // not killed
  });
  ASSERT_TRUE(child.started());
  const int status = child.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  AgentFiles reopened;
  ASSERT_TRUE(reopened.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
  StepBook book(reopened);
  std::vector<std::string> shown;
  for (const AgentStepGroup& s : book.Steps("Main", "Algemeen")) {
    shown.push_back(std::to_string(s.STEP) + ":" + s.SPEAK.str());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1:s1", "2:s2", "3:s3"}));
}

TEST_F(StepBookTest, AReplacementThatFailsHalfwayLeavesTheStepsAsTheyWere) {
  struct Case {
    platform::files::FailingDriver::Op op;
    int nth;
    StepBook::Replaced answer;
  };
  // The third Add fails after all the deletes and two adds. The second Delete stops the deletes.
  // The second Next fails inside the Numbers scan with an error other than end of file, so whole
  // stays false. The failed commit comes after everything else has been done.
  const Case kCases[] = {
      {platform::files::FailingDriver::Op::kAdd, 3, StepBook::Replaced::kNotAdded},
      {platform::files::FailingDriver::Op::kDelete, 2, StepBook::Replaced::kNotDeleted},
      // A read failing in the middle of the topic's steps: those after it would stay.
      {platform::files::FailingDriver::Op::kNext, 2, StepBook::Replaced::kNotDeleted},
      {platform::files::FailingDriver::Op::kCommitGroup, 1, StepBook::Replaced::kNotAdded},
  };
  Seed("Main", "Algemeen", {1, 2, 3});
  // Each case gets a fresh failing driver, and files_ reads the result through its own handle
  // afterwards.
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    auto driver =
        std::make_unique<platform::files::FailingDriver>(platform::files::MakeKeyedDriver());
    driver->FailNth(c.op, c.nth, platform::Status::Error(platform::kFileSystemError, {}, "full"));
    AgentFiles files(std::move(driver));
    ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
    EXPECT_EQ(StepBook(files).ReplaceSteps("Main", "Algemeen", Edited({"x", "y", "z", "w"})),
              c.answer);
    // Each failure leaves the driver's error posted.
    EXPECT_NE(platform::ErrorCode(), 0);
    EXPECT_EQ(Shown("Main", "Algemeen"), (std::vector<std::string>{"1:s1", "2:s2", "3:s3"}));
  }
}

}  // namespace
}  // namespace assistant
