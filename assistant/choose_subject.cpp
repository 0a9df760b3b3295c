// ZOVAgentClass.ChooseSubject: the choose-topic window. The end user picks one of the topics
// written for the procedure of the window in front, finding it by typing, and the topic plays
// on a thread of its own, so the calling window goes on at once.
#include <string>

#include "assistant/extagent.h"
#include "assistant/leading_integer.h"
#include "assistant/setting_names.h"
#include "assistant/window_shapes.h"
#include "platform/core/call_trace.h"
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
    // The search text alerts Up and Down, which step through the list while the user types;
    // the list keeps its own arrows, which only move its selection.
    ui::Entry("?ZOEKONDERWERP", {4, 4, 84, 10})
        .Picture("@s80")
        .Imm()
        .Alrt(ui::kUpKey)
        .Alrt(ui::kDownKey),
    ui::List("?ONDERWERPLIST", {4, 18, 84, 70})
        .Format("200L(2)@s50@")
        .Imm()
        .Attrs(ui::kAttrVScroll),
    ui::Button("?HELPBUTTON", "", {4, 92, 14, 14}).Skip().Trn(),
    ui::Button("?OKBUTTON", "&OK", {22, 92, 32, 14}).Default(),
    ui::Button("?CANCELBUTTON", "&Cancel", {56, 92, 32, 14}),
};
// The caption's leading blank is the window's own.
constexpr ui::WindowStructure kWindow{"extagent",
                                      "P58$KIESONDERWERPWINDOW",
                                      ui::WindowKind::kPlain,
                                      " Choose a subject...",
                                      {0, 0, 92, 110},
                                      kControls};
constexpr ui::FieldId kSearchEntry = kWindow.Equate("?ZOEKONDERWERP");
constexpr ui::FieldId kTopicList = kWindow.Equate("?ONDERWERPLIST");
constexpr ui::FieldId kOkButton = kWindow.Equate("?OKBUTTON");
constexpr ui::FieldId kCancelButton = kWindow.Equate("?CANCELBUTTON");
static_assert(kSearchEntry == 1 && kTopicList == 2 && kWindow.Equate("?HELPBUTTON") == 3 &&
              kOkButton == 4 && kCancelButton == 5);

constexpr std::string_view kNoCharacter = "Geef eerst Ms Agent karakter op...";
// The completed part is selected to the end of the search text.
constexpr int32_t kSearchTextEnd = 80;

std::string PositionSetting(std::string_view procedure, std::string_view axis) {
  std::string setting = "~";
  setting.append(procedure).append(".").append(axis);
  return setting;
}

}  // namespace

void ZOVAgentClass::ChooseSubject(uint8_t test_mode) {
  platform::TraceCall("ZOVAgentClass.ChooseSubject " + std::to_string(test_mode));
  if (INITIALIZED == 0) {
    if (Clip(AGENTNAME.str()).empty()) {
      platform::Message(kNoCharacter);
      return;
    }
    Start(AGENTNAME.str());
    if (INITIALIZED == 0) return;
  }
  const std::string procedure = Clip(PROCEDURENAME.str());
  int64_t caller_x = 0;
  int64_t caller_y = 0;
  ui::Window* caller = nullptr;
  if (test_mode == 0) {
    PROCEDUREWINDOWHANDLE =
        static_cast<ui::WindowHandle>(ui::GetPropNumber(ui::kNoField, ui::Prop::Handle));
    StoreWindowPos(PROCEDUREWINDOWHANDLE);
    caller = ui::FindWindow(PROCEDUREWINDOWHANDLE);
    caller_x = ui::GetPropNumber(ui::kNoField, ui::Prop::Xpos);
    caller_y = ui::GetPropNumber(ui::kNoField, ui::Prop::Ypos);
  }

  // The topics: the header records (step 0) of the procedure, each once, by name. A lookup of
  // its own, as the shared record buffer may belong to a topic playing meanwhile.
  Queue<TopicListRecord> topics;
  {
    AgentFiles lookup;
    if (!Clip(OWNERVARIABELE).empty()) lookup.AGNTFILE.set_owner(OWNERVARIABELE);
    if (lookup.AGNTFILE.Open(platform::files::kReadOnly | platform::files::kDenyNone)) {
      lookup.AGF.PROCEDURENAME = procedure;
      if (lookup.AGNTFILE.SetKey(kAgentFileProcedureKey)) {
        while (lookup.AGNTFILE.Next() &&
               Upper(lookup.AGF.PROCEDURENAME.str()) == Upper(procedure)) {
          if (lookup.AGF.STEP != 0) continue;
          const std::string topic = Clip(lookup.AGF.ONDERWERP.str());
          if (topics.Records() > 0 && Clip(topics.buffer.ONDERWERP.str()) == topic) continue;
          topics.buffer.ONDERWERP = topic;
          topics.Add();
        }
      }
    }
  }
  topics.Sort({topics.Asc(&TopicListRecord::ONDERWERP)});

  const auto play = [&](std::string_view topic) {
    // The topic and procedure go to the thread as its own copies; the record buffer names
    // them too, for whoever looks at what plays.
    files_.AGF.ONDERWERP = Clip(topic);
    files_.AGF.PROCEDURENAME = procedure;
    StartTopic(procedure, Clip(topic));
  };
  if (topics.Records() == 0) return;
  if (test_mode != 0) {
    play(ONDERWERP.str());
    return;
  }
  if (topics.Records() == 1) {
    topics.Get(1);
    play(topics.buffer.ONDERWERP.str());
    return;
  }

  ui::Window window(kWindow);
  window.From(kTopicList, topics);
  window.Open(caller);
  std::string stored_x;
  std::string stored_y;
  const bool stored = ReadSetting(PositionSetting(procedure, "XPos"), &stored_x) &&
                      ReadSetting(PositionSetting(procedure, "YPos"), &stored_y);
  window.Set(ui::kNoField, ui::Prop::Xpos,
             std::to_string(stored ? LeadingInteger(stored_x) : caller_x));
  window.Set(ui::kNoField, ui::Prop::Ypos,
             std::to_string(stored ? LeadingInteger(stored_y) : caller_y));
  if (ReadNumberSetting(kSeeThroughSetting, 0) == 1) {
    // Only the title bar and the controls are on the screen.
    BalloonShape(*this, window.handle(), kSearchEntry, kCancelButton, /*rounded_controls=*/1);
  } else {
    RoundCorners(*this, window.handle());
  }

  const auto rows = static_cast<int64_t>(topics.Records());
  // "&Cancel", Escape and the close box leave without storing or playing anything.
  bool chosen = false;
  bool cancelled = false;
  while (!chosen && !cancelled && window.Accept()) {
    switch (ui::Event()) {
      case ui::kEventOpenWindow:
        window.Set(kTopicList, ui::Prop::Selected, "1");
        topics.Get(1);
        break;
      case ui::kEventNewSelection: {
        if (ui::Field() != kSearchEntry) break;
        const ui::KeyCode key = ui::CurrentKeyCode();
        const std::string typed = Clip(window.Get(kSearchEntry, ui::Prop::ScreenText));
        if (typed.empty() || key == ui::kLeftKey || key == ui::kRightKey || key == ui::kDeleteKey) {
          break;
        }
        // Every row, however many there are.
        const std::string wanted = Upper(typed);
        for (int64_t row = 1; row <= rows; ++row) {
          topics.Get(static_cast<size_t>(row));
          const std::string topic = Clip(topics.buffer.ONDERWERP.str());
          if (topic.size() < typed.size() || Upper(topic.substr(0, typed.size())) != wanted) {
            continue;
          }
          int64_t caret = LeadingInteger(window.Get(kSearchEntry, ui::Prop::SelStart));
          if (key == ui::kBackspaceKey && caret > 0) --caret;
          window.Set(kTopicList, ui::Prop::Selected, std::to_string(row));
          window.Set(kSearchEntry, ui::Prop::ScreenText, topic);
          window.Set(kSearchEntry, ui::Prop::SelStart, std::to_string(caret));
          window.Set(kSearchEntry, ui::Prop::SelEnd, std::to_string(kSearchTextEnd));
          break;
        }
        break;
      }
      case ui::kEventAlertKey: {
        const int64_t selected = LeadingInteger(window.Get(kTopicList, ui::Prop::Selected));
        if (ui::CurrentKeyCode() == ui::kUpKey && selected > 1) {
          window.Set(kTopicList, ui::Prop::Selected, std::to_string(selected - 1));
        } else if (ui::CurrentKeyCode() == ui::kDownKey && selected < rows) {
          window.Set(kTopicList, ui::Prop::Selected, std::to_string(selected + 1));
        }
        break;
      }
      case ui::kEventAccepted:
        if (ui::Accepted() == kOkButton) {
          const int64_t selected = LeadingInteger(window.Get(kTopicList, ui::Prop::Selected));
          if (selected >= 1 && selected <= rows) topics.Get(static_cast<size_t>(selected));
          chosen = true;
        } else if (ui::Accepted() == kCancelButton) {
          cancelled = true;
        }
        break;
      default:
        break;
    }
  }
  if (!chosen) return;
  SaveSetting(PositionSetting(procedure, "XPos"), window.Get(ui::kNoField, ui::Prop::Xpos));
  SaveSetting(PositionSetting(procedure, "YPos"), window.Get(ui::kNoField, ui::Prop::Ypos));
  window.Close();
  play(topics.buffer.ONDERWERP.str());
}

}  // namespace assistant
