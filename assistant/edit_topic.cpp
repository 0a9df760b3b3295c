/*
 * Runs the add or rename topic dialog. The window edits two bound buffers: the procedure, shown
 * read-only, and the typed topic. Each Save press checks the typed name against the procedure's
 * headers through StepBook, then either adds a header or renames the current topic. An empty name,
 * or the name of another existing topic, keeps the window open. Cancel posts a close, so Accept
 * ends with nothing saved.
 */
#include "assistant/edit_topic.h"

#include "assistant/step_book.h"
#include "assistant/window_shapes.h"
#include "platform/core/error_state.h"
#include "platform/core/fixed_string.h"
#include "platform/core/message.h"
#include "platform/core/text.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

using platform::Clip;
using platform::Upper;
namespace ui = platform::ui;

constexpr ui::ControlDecl kControls[] = {
    ui::Prompt("?PROCEDURENAME:PROMPT", "Procedure:", {4, 6, 40, 10}),
    ui::Entry("?PROCEDURENAME", {46, 5, 135, 10}).ReadOnly().Skip(),
    ui::Prompt("?AGENTSTAP:ONDERWERP:PROMPT", "Subject:", {4, 20, 40, 10}),
    ui::Entry("?AGENTSTAP:ONDERWERP", {46, 19, 135, 10}).Picture("@s50"),
    ui::Button("?OKBUTTON", "&Save", {84, 38, 46, 14}).Default(),
    ui::Button("?CANCELBUTTON", "&Cancel", {135, 38, 46, 14}),
};
constexpr ui::WindowStructure kWindow{"extagent",    "P51$ONDERWERPWINDOW", ui::WindowKind::kPlain,
                                      "Add subject", {0, 0, 185, 56},       kControls};
// Equate resolves each control's field number from its use name at compile time.
constexpr ui::FieldId kProcedure = kWindow.Equate("?PROCEDURENAME");
constexpr ui::FieldId kTopic = kWindow.Equate("?AGENTSTAP:ONDERWERP");
constexpr ui::FieldId kSave = kWindow.Equate("?OKBUTTON");
constexpr ui::FieldId kCancel = kWindow.Equate("?CANCELBUTTON");

constexpr std::string_view kRenameCaption = "Change subject";
constexpr std::string_view kTopicNeeded =
    "You first have to add a new topic before you can add a new step.";
constexpr std::string_view kTopicExists = "Onderwerp bestaat reeds";
constexpr std::string_view kHeaderNotAdded = "Fout bij vastleggen Onderwerp:";
constexpr std::string_view kNotRenamed = "Kan Onderwerp niet veranderen:";
constexpr std::string_view kStepNotRenamed = "Kan onderwerp van stap niet wijzigen:";

std::string Errors() { return platform::Error() + "|" + platform::FileError(); }

}  // namespace

bool EditTopic(ZOVAgentClass& agent, TopicDialogMode mode, const std::string& procedure,
               const std::string& caller_caption, AgentStepGroup* step) {
  StepBook book(agent.files());
  const std::string current = Clip(agent.ONDERWERP.str());
  platform::CString<81> shown_procedure = procedure;
  // Sized one above the entry's @s50 picture. Only a rename starts with the current topic already
  // filled in.
  platform::CString<51> entered = mode == TopicDialogMode::kRename ? current : "";

  ui::Window window(kWindow);
  window.Use(kProcedure, shown_procedure);
  window.Use(kTopic, entered);
  window.Open();
  // The caption changes only after Open, so a rename shows its own title instead of "Add subject".
  if (mode == TopicDialogMode::kRename) window.Set(ui::kNoField, ui::Prop::Text, kRenameCaption);
  RoundCorners(agent, window.handle());
  bool saved = false;
  while (!saved && window.Accept()) {
    const ui::EventId event = ui::Event();
    // In kNeeded mode the explanation appears once, as the window opens, and the event goes no
    // further.
    if (event == ui::kEventOpenWindow && mode == TopicDialogMode::kNeeded) {
      platform::Message(kTopicNeeded);
      continue;
    }
    if (event != ui::kEventAccepted) continue;
    if (ui::Field() == kCancel) {
      // Every mode can be left unsaved; a step waiting for a topic is then not added.
      window.Post(ui::kEventCloseWindow);
      continue;
    }
    if (ui::Field() != kSave) continue;
    const std::string topic = Clip(entered.str());
    // A blank name is ignored and the window stays open for another try.
    if (topic.empty()) continue;
    if (mode == TopicDialogMode::kRename) {
      // Another topic's name would merge the two topics' steps.
      if (Upper(topic) != Upper(current) && book.HasHeader(procedure, topic)) {
        platform::Message(kTopicExists);
        continue;
      }
      const bool renamed = book.RenameTopic(procedure, current, topic, [] {
        platform::Message(std::string(kStepNotRenamed) + platform::Error());
      });
      if (!renamed) platform::Message(std::string(kNotRenamed) + platform::Error());
    } else {
      if (book.HasHeader(procedure, topic)) {
        platform::Message(kTopicExists);
        continue;
      }
      if (!book.AddHeader(procedure, caller_caption, topic)) {
        platform::Message(std::string(kHeaderNotAdded) + Errors());
      }
    }
    // The old topic, read before the dialog opened, is stored under the procedure's name before
    // ONDERWERP takes the new one.
    agent.SaveSetting(procedure, current);
    agent.ONDERWERP = topic;
    // The shared record buffer, as the book left it, becomes the caller's step.
    CopyStep(agent.files().AGF, step);
    saved = true;
  }
  // The window closes on every way out, saved or not.
  window.Close();
  return saved;
}

}  // namespace assistant
