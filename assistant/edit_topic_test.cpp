// The topic dialog on the headless display with the scripted user, over a real step file in a
// directory of its own.
#include "assistant/edit_topic.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assistant/agent_files_test_support.h"
#include "assistant/step_book.h"
#include "platform/core/message.h"
#include "platform/files/file_test_support.h"
#include "platform/testing/window_test.h"

namespace assistant {
namespace {

namespace ui = platform::ui;

// Captions of the dialog: kAdd for the new and needed modes, kChange for renaming; Open finds the
// window by one of them.
constexpr std::string_view kAdd = "Add subject";
constexpr std::string_view kChange = "Change subject";

class EditTopicTest : public platform::testing::WindowTest {
 protected:
  // Stores steps 0 to 2 under "Oud" and "Ander" of procedure "Main", so each topic has a header at
  // step 0 and two steps after it.
  void SetUp() override {
    AgentFileRecord record;
    record.PROCEDURENAME = "Main";
    record.PROCEDUREOMSCHRIJVING = "Main window";
    for (const char* topic : {"Oud", "Ander"}) {
      record.ONDERWERP = topic;
      for (int32_t step = 0; step <= 2; ++step) {
        record.STEP = step;
        testing::StoreAgentStep(record);
      }
    }
  }

  // Runs the dialog in `mode` with `current` as the agent's topic; answers its window.
  ui::WindowHandle Open(TopicDialogMode mode, std::string current, std::string_view caption) {
    // The body runs on the runtime's main thread after Open has returned, so it captures `current`
    // by value; its log line gives the result, the agent's topic, the step group's topic and step,
    // and the setting stored under "Main".
    runtime.StartMain([this, mode, current] {
      agent_.Init();
      agent_.ONDERWERP = current;
      AgentStepGroup step;
      const bool saved = EditTopic(agent_, mode, "Main", "Caller window", &step);
      std::string setting;
      agent_.ReadSetting("Main", &setting);
      log.Add(std::string(saved ? "saved " : "cancelled ") + agent_.ONDERWERP.str() + " step " +
              step.ONDERWERP.str() + "/" + std::to_string(step.STEP) + " setting " + setting);
    });
    return user.Window(caption);
  }

  // Reads through files of its own, in StepBook's order; the rename test shows a renamed topic
  // keeps its place in that order.
  std::vector<std::string> Topics() {
    AgentFiles files;
    EXPECT_TRUE(files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
    return StepBook(files).Topics("Main");
  }

  // First member, so the temporary directory is current before files_ and agent_ are made.
  platform::files::InTempDirForTest dir_;
  AgentFiles files_;
  ZOVAgentClass agent_{files_};
};

TEST_F(EditTopicTest, ANewTopicGetsItsHeaderUnlessItsNameIsTaken) {
  display.dialogs().ExpectMessage("Onderwerp bestaat reeds", platform::kButtonOk);
  const ui::WindowHandle w = Open(TopicDialogMode::kNew, "Oud", kAdd);
  EXPECT_EQ(user.ScreenText(w, user.Field(w, "?PROCEDURENAME")), "Main");
  EXPECT_EQ(user.ScreenText(w, user.Field(w, "?AGENTSTAP:ONDERWERP")), "");
  // An empty name saves nothing; a taken one, in any case, is refused and the dialog stays.
  user.Click(w, "?OKBUTTON");
  // Differs from "Ander" only in case and is still refused.
  user.Type(w, "?AGENTSTAP:ONDERWERP", "ander");
  user.Click(w, "?OKBUTTON");
  EXPECT_EQ(user.Window(kAdd), w);
  user.Type(w, "?AGENTSTAP:ONDERWERP", "Afdrukken");
  user.Click(w, "?OKBUTTON");
  user.WaitUntilIdle();
  // Both the agent and the step group now hold the new topic at its header step 0; the setting
  // named "Main" holds "Oud", the topic the agent had when the dialog opened.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"saved Afdrukken step Afdrukken/0 setting Oud"});
  EXPECT_EQ(Topics(), (std::vector<std::string>{"Oud", "Ander", "Afdrukken"}));
  AgentFiles files;
  ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadOnly | platform::files::kDenyNone));
  files.AGF.PROCEDURENAME = "Main";
  files.AGF.ONDERWERP = "Afdrukken";
  files.AGF.STEP = 0;
  ASSERT_TRUE(files.AGNTFILE.Get(kAgentFilePrimaryKey));
  // The new header takes its description from the caller window text given to EditTopic.
  EXPECT_EQ(files.AGF.PROCEDUREOMSCHRIJVING.str(), "Caller window");
}

TEST_F(EditTopicTest, RenamingMovesEveryRecordButNotOntoAnotherTopic) {
  display.dialogs().ExpectMessage("Onderwerp bestaat reeds", platform::kButtonOk);
  const ui::WindowHandle w = Open(TopicDialogMode::kRename, "Oud", kChange);
  EXPECT_EQ(user.ScreenText(w, user.Field(w, "?AGENTSTAP:ONDERWERP")), "Oud");
  // Refused like "ander" in the test above: the dialog stays open.
  user.Type(w, "?AGENTSTAP:ONDERWERP", "ANDER");
  user.Click(w, "?OKBUTTON");
  EXPECT_EQ(user.Window(kChange), w);
  user.Type(w, "?AGENTSTAP:ONDERWERP", "Nieuw");
  user.Click(w, "?OKBUTTON");
  user.WaitUntilIdle();
  // The step group ends on step 2, the last record moved.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"saved Nieuw step Nieuw/2 setting Oud"});
  EXPECT_EQ(Topics(), (std::vector<std::string>{"Nieuw", "Ander"}));
  AgentFiles files;
  ASSERT_TRUE(files.AGNTFILE.Open(platform::files::kReadWrite | platform::files::kDenyNone));
  StepBook book(files);
  EXPECT_TRUE(book.HasHeader("Main", "Nieuw"));
  EXPECT_EQ(book.Steps("Main", "Nieuw").size(), 2u);
  EXPECT_FALSE(book.HasRecords("Main", "Oud"));
}

// "Los" has no records at all, so the rename is refused with a message, yet EditTopic reports
// saved: the agent takes "Vast" while the step group keeps "Los" at step 0.
TEST_F(EditTopicTest, RenamingATopicWithoutAHeaderSaysSoAndEndsSaved) {
  display.dialogs().ExpectMessage("Kan Onderwerp niet veranderen:", platform::kButtonOk);
  const ui::WindowHandle w = Open(TopicDialogMode::kRename, "Los", kChange);
  user.Type(w, "?AGENTSTAP:ONDERWERP", "Vast");
  user.Click(w, "?OKBUTTON");
  user.WaitUntilIdle();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"saved Vast step Los/0 setting Los"});
}

TEST_F(EditTopicTest, EveryModeCanBeLeftUnsaved) {
  struct Case {
    TopicDialogMode mode;
    bool close_box;
  } cases[] = {{TopicDialogMode::kNeeded, false},
               {TopicDialogMode::kNeeded, true},
               {TopicDialogMode::kNew, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Only the needed mode shows this message.
    if (c.mode == TopicDialogMode::kNeeded) {
      display.dialogs().ExpectMessage(
          "You first have to add a new topic before you can add a new step.", platform::kButtonOk);
    }
    const ui::WindowHandle w = Open(c.mode, "Oud", kAdd);
    user.Type(w, "?AGENTSTAP:ONDERWERP", "Half");
    if (c.close_box) {
      user.CloseBox(w);
    } else {
      user.Click(w, "?CANCELBUTTON");
    }
    // Waits for the dialog's thread to end so its log line exists before the check.
    runtime.Join();
    // Cancelling leaves the agent's topic as it was, the step group blank at step 0 and no setting
    // under "Main".
    EXPECT_EQ(log.lines(), std::vector<std::string>{"cancelled Oud step /0 setting "});
    log.Clear();
  }
  EXPECT_EQ(Topics(), (std::vector<std::string>{"Oud", "Ander"}));
}

}  // namespace
}  // namespace assistant
