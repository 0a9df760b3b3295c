// The topic chooser without a character to start: it says so and offers nothing. (The
// chooser in the program, over seeded topics, is tested in app/choose_topic_test.cpp.)
#include <gtest/gtest.h>

#include "assistant/agent_files.h"
#include "assistant/agent_files_test_support.h"
#include "assistant/extagent.h"
#include "platform/core/message.h"
#include "platform/files/file_test_support.h"
#include "platform/testing/scripted_display.h"
#include "platform/ui/thread.h"

namespace assistant {
namespace {

TEST(ChooseSubject, WithoutACharacterNameItAsksForOneFirstAndShowsNoWindow) {
  platform::files::InTempDirForTest dir;
  AgentFileRecord header;
  header.PROCEDURENAME = "Main";
  header.ONDERWERP = "Algemeen";
  testing::StoreAgentStep(header);
  platform::testing::ScriptedDisplay display;
  display.dialogs().ExpectMessage("Geef eerst Ms Agent karakter op...", platform::kButtonOk);
  AgentFiles files;
  ZOVAgentClass agent(files);
  size_t windows = 99;
  {
    platform::ui::Runtime runtime(display);
    runtime.StartMain([&] {
      agent.Init();
      agent.AGENTNAME = "";
      agent.PROCEDURENAME = "Main";
      agent.ChooseSubject(/*test_mode=*/0);
      windows = display.Windows().size();
      agent.Shutdown();
    });
    runtime.Join();
  }
  EXPECT_EQ(windows, 0u);
  EXPECT_EQ(agent.INITIALIZED, 0);
}

}  // namespace
}  // namespace assistant
