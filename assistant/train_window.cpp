// ZOVAgentClass.Train: the train window. The author writes the assistant's steps for the window
// whose training key was pressed: its procedures, topics and steps are listed, one step is
// edited at a time, steps are added, moved and deleted, topics made, renamed and deleted, a step
// or a topic is tried out, and the assistant's general settings are kept.
#include <algorithm>
#include <string>

#include "assistant/agent_queues.h"
#include "assistant/capture_mode.h"
#include "assistant/edit_topic.h"
#include "assistant/extagent.h"
#include "assistant/position_window.h"
#include "assistant/setting_names.h"
#include "assistant/step_book.h"
#include "assistant/steps_window.h"
#include "assistant/window_shapes.h"
#include "platform/core/call_trace.h"
#include "platform/core/error_state.h"
#include "platform/core/fixed_string.h"
#include "platform/core/message.h"
#include "platform/core/queue.h"
#include "platform/core/text.h"
#include "platform/region/region.h"
#include "platform/ui/desktop.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

using platform::Clip;
using platform::Upper;
namespace ui = platform::ui;
using ui::ControlDecl;
using ui::FieldId;

// Returns the declaration with its parent set to the given tab, so the control appears only when
// that tab of its sheet is selected.
constexpr ControlDecl OnTab(ControlDecl c, std::string_view tab) { return c.Parent(tab); }
// Builds an image control whose text is the picture name, placed at the given rectangle.
constexpr ControlDecl Picture(std::string_view equate, std::string_view picture, ui::RectDu at) {
  return ui::Decl(ui::ControlType::kImage, equate, picture, at);
}

// Parent tabs for the declarations below. kStep is the inner tab of ?STAPSHEET, which itself sits
// on the outer ?STAPTAB.
constexpr std::string_view kProcedures = "?PROCEDURETAB";
constexpr std::string_view kSubjects = "?ONDERWERPTAB";
constexpr std::string_view kStep = "?ASSISTENTSTAPTAB";
constexpr std::string_view kSettings = "?TAB7";
constexpr std::string_view kAbout = "?TAB6";

// Equate numbers follow this declaration order, counting from 1. The static_assert below pins
// several of them, so inserting, removing or reordering a control here can break it.
constexpr ControlDecl kControls[] = {
    ui::Sheet("?SELECTEDSHEET", {4, 4, 383, 186}),
    // Procedures.
    ui::Tab(kProcedures, "Procedures", "?SELECTEDSHEET"),
    OnTab(ui::List("?AGENTPROCEDURELIST", {10, 22, 371, 142})
              .Attrs(ui::kAttrVScroll)
              .Format("120L(2)|M~Procedure~@s80@200L(2)|M~Omschrijving~@s80@"),
          kProcedures),
    OnTab(ui::Button("?VERWIJDERPROCEDUREBUTTON", "&Verwijder Procedure", {10, 168, 80, 14}),
          kProcedures),
    // Subjects.
    ui::Tab(kSubjects, "Subjects", "?SELECTEDSHEET"),
    OnTab(ui::List("?AGENTONDERWERPLIST", {10, 22, 100, 160})
              .Attrs(ui::kAttrVScroll)
              .Format("200L(2)|M~Onderwerp~@s50@"),
          kSubjects),
    // The step's colours follow its number; the hidden columns keep the fields in order.
    OnTab(ui::List("?AGENTSTAPLIST", {114, 22, 247, 142})
              .Attrs(ui::kAttrVScroll | ui::kAttrHScroll)
              .Format("0L(2)~Procedurename~@s80@0L(2)~Procedure Omschrijving~@s80@"
                      "0L(2)~Onderwerp~@s50@24R(2)|M*~Stap~C(0)@n5@24R(2)|M~X~C(0)@n-6@"
                      "24R(2)|M~Y~C(0)@n-6@28R(2)|M~Snelh.~C(0)@n5@0L(2)~EventProcedure~@s80@"
                      "0R(2)~Event~@n10@0R(2)~Control~@n10@24C|M~Verpl.~@n3@20C|M~V/N~@s1@"
                      "60L(2)|M~Animatie~@s50@160L(2)|M~Zeg~@s255@24C|M~Geluid~@n3@"
                      "40C|M~Cursorpos.~@n3@"),
          kSubjects),
    OnTab(ui::Button("?STAPOMHOOG", "", {365, 22, 16, 16}).Icon("~ZOVUp.ico"), kSubjects),
    OnTab(ui::Button("?STAPOMLAAG", "", {365, 40, 16, 16}).Icon("~ZOVDown.ico"), kSubjects),
    OnTab(ui::Button("?NIEUWONDERWERPBUTTON", "&New subject", {114, 168, 60, 14}), kSubjects),
    OnTab(ui::Button("?WIJZIGONDERWERPBUTTON", "&Change subject", {178, 168, 60, 14}), kSubjects),
    OnTab(ui::Button("?VERWIJDERONDERWERPBUTTON", "&Delete subject", {242, 168, 60, 14}),
          kSubjects),
    // Step: the editor of the step shown.
    ui::Tab("?STAPTAB", "Step", "?SELECTEDSHEET"),
    OnTab(ui::Sheet("?STAPSHEET", {10, 22, 371, 160}), "?STAPTAB"),
    ui::Tab(kStep, "Assistent step", "?STAPSHEET"),
    OnTab(ui::Prompt("?AGENTSTAP:STEP:PROMPT", "Stap:", {16, 40, 30, 10}), kStep),
    OnTab(ui::Entry("?AGENTSTAP:STEP", {50, 40, 30, 10}).Picture("@n5").ReadOnly().Skip(), kStep),
    OnTab(ui::Prompt("?AGENTSTAP:POSITIONX:PROMPT", "Move horizontal position:", {16, 54, 90, 10}),
          kStep),
    OnTab(ui::Spin("?AGENTSTAP:POSITIONX", {110, 53, 44, 10}).Picture("@n-6"), kStep),
    OnTab(ui::Prompt("?AGENTSTAP:POSITIONY:PROMPT", "vertical position:", {162, 54, 62, 10}),
          kStep),
    OnTab(ui::Spin("?AGENTSTAP:POSITIONY", {226, 53, 44, 10}).Picture("@n-6"), kStep),
    OnTab(ui::Prompt("?AGENTSTAP:SPEED:PROMPT", "Speed:", {16, 68, 90, 10}), kStep),
    OnTab(ui::Spin("?AGENTSTAP:SPEED", {110, 67, 44, 10}).Picture("@n5"), kStep),
    OnTab(ui::Check("?AGENTSTAP:DONNOTMOVE", "Don't move", {162, 68, 60, 10}), kStep),
    OnTab(ui::Check("?AGENTSTAP:AANWIJSRICHTING", "Point", {226, 68, 60, 10}), kStep),
    OnTab(ui::Option("?AGENTSTAP:ANIBEFOREORAFTER", "Animatie ", {16, 82, 110, 24}), kStep),
    OnTab(ui::Radio("?AGENTSTAP:ANIBEFOREORAFTER:RADIO1", "before", {22, 92, 45, 10},
                    "?AGENTSTAP:ANIBEFOREORAFTER")
              .Value("B"),
          kStep),
    OnTab(ui::Radio("?AGENTSTAP:ANIBEFOREORAFTER:RADIO2", "after", {70, 92, 45, 10},
                    "?AGENTSTAP:ANIBEFOREORAFTER")
              .Value("A"),
          kStep),
    OnTab(ui::Prompt("?AGENTSTAPANIMATE:PROMPT", "Animation:", {132, 92, 40, 10}), kStep),
    OnTab(ui::Combo("?AGENTSTAPANIMATE", {174, 91, 120, 10})
              .Attrs(ui::kAttrVScroll)
              .Format("200L(2)@s63@"),
          kStep),
    OnTab(ui::Prompt("?AGENTSTAP:SPEAK:PROMPT", "Say / text:", {16, 110, 50, 10}), kStep),
    OnTab(ui::TextBox("?AGENTSTAP:SPEAK", {70, 110, 300, 34}).Attrs(ui::kAttrVScroll), kStep),
    OnTab(ui::Check("?AGENTSTAP:ALLEENTEKST", " &Just show the text, don't speak",
                    {70, 148, 150, 10}),
          kStep),
    OnTab(ui::Option("?AGENTSTAP:CURSORPOSTOVAGENT", "Cursor t.o.v. Assistent", {16, 158, 355, 22}),
          kStep),
    OnTab(ui::Radio("?AGENTSTAP:CURSORPOSTOVAGENT:RADIO1", "&Upper Left", {22, 167, 60, 10},
                    "?AGENTSTAP:CURSORPOSTOVAGENT")
              .Value("LB"),
          kStep),
    OnTab(ui::Radio("?AGENTSTAP:CURSORPOSTOVAGENT:RADIO2", "Upper &Right", {88, 167, 60, 10},
                    "?AGENTSTAP:CURSORPOSTOVAGENT")
              .Value("RB"),
          kStep),
    OnTab(ui::Radio("?AGENTSTAP:CURSORPOSTOVAGENT:RADIO3", "&Center", {154, 167, 50, 10},
                    "?AGENTSTAP:CURSORPOSTOVAGENT")
              .Value("MM"),
          kStep),
    OnTab(ui::Radio("?AGENTSTAP:CURSORPOSTOVAGENT:RADIO4", "Bottom &Left", {208, 167, 60, 10},
                    "?AGENTSTAP:CURSORPOSTOVAGENT")
              .Value("LO"),
          kStep),
    OnTab(ui::Radio("?AGENTSTAP:CURSORPOSTOVAGENT:RADIO5", "Bottom R&ight", {274, 167, 64, 10},
                    "?AGENTSTAP:CURSORPOSTOVAGENT")
              .Value("RO"),
          kStep),
    // General settings.
    ui::Tab(kSettings, "General settings", "?SELECTEDSHEET"),
    OnTab(ui::Prompt("?AGENTNAME:PROMPT", "Assistent:", {16, 26, 90, 10}), kSettings),
    OnTab(ui::Entry("?AGENTNAME", {110, 25, 100, 10}).Picture("@s20"), kSettings),
    OnTab(ui::Check("?ZOEKVENSTERTRANSPARANT", "Onderwerp Zoekvenster Transparant",
                    {220, 26, 150, 10}),
          kSettings),
    OnTab(ui::Prompt("?SELF:SPEAKSPEED:PROMPT", "Spreek snelheid:", {16, 40, 90, 10}), kSettings),
    OnTab(ui::Spin("?SELF:SPEAKSPEED", {110, 39, 40, 10}).Picture("@n4"), kSettings),
    OnTab(ui::Check("?SELF:ASSISTENTBINNENBUREAUBLAD",
                    " Don't let the assistent move out of the desktop area", {16, 56, 250, 10}),
          kSettings),
    OnTab(ui::Prompt("?LANGUAGE:PROMPT", "Agent language:", {16, 70, 90, 10}), kSettings),
    OnTab(ui::Combo("?LANGUAGE", {110, 69, 120, 10}).Attrs(ui::kAttrVScroll).Format("120L(2)@s30@"),
          kSettings),
    OnTab(ui::Check("?SELF:USEEXTAGENTBUTTON",
                    " Show Assistent button in upper right corner if there is a subject available",
                    {16, 86, 300, 10}),
          kSettings),
    OnTab(ui::Prompt("?SELF:SPEAKDELAY:PROMPT", "Slow down speech:", {16, 100, 90, 10}), kSettings),
    OnTab(ui::Spin("?SELF:SPEAKDELAY", {110, 99, 40, 10}).Picture("@n4"), kSettings),
    OnTab(ui::String("?SELF:SPEAKDELAY:HINT", "(0 for default)", {156, 100, 60, 10}), kSettings),
    // Bound to the speech speed and delay as the two spins above are: they stay hidden, as a
    // control named Volume must not change the speed.
    OnTab(ui::Prompt("?T1:PROMPT", "Volume:", {16, 114, 90, 10}).Hidden(), kSettings),
    OnTab(ui::Spin("?T1", {110, 113, 40, 10}).Picture("@n4").Hidden(), kSettings),
    OnTab(ui::Prompt("?T2:PROMPT", "Voice pitch:", {16, 128, 90, 10}).Hidden(), kSettings),
    OnTab(ui::Spin("?T2", {110, 127, 40, 10}).Picture("@n4").Hidden(), kSettings),
    // About.
    ui::Tab(kAbout, "About MS Agent", "?SELECTEDSHEET"),
    OnTab(ui::String("?VERSION", "", {16, 28, 360, 10}), kAbout),
    OnTab(Picture("?LOGO", "~ZOVLogo.png", {16, 44, 60, 60}), kAbout),
    OnTab(ui::String("?CREDIT",
                     "The assistant walks and talks the user through this program's "
                     "windows, step by step.",
                     {16, 110, 360, 10}),
          kAbout),
    // Below the sheet.
    ui::Prompt("?AGENTSTAPPROCEDURENAME:PROMPT", "Procedure:", {4, 195, 40, 10}),
    ui::Entry("?AGENTSTAPPROCEDURENAME", {46, 194, 130, 10}).ReadOnly().Skip(),
    ui::Prompt("?SELF:ONDERWERP:PROMPT", "Subject:", {184, 195, 34, 10}),
    ui::Entry("?SELF:ONDERWERP", {220, 194, 130, 10}).ReadOnly().Skip(),
    ui::Button("?STAPTOEVOEGENBUTTON", "&Add step", {4, 209, 52, 14}),
    ui::Button("?RECORDEVENTS", "Add &Event", {58, 209, 52, 14}).Disabled(),
    ui::Button("?WIJZIGSTAPBUTTON", "&Change step", {112, 209, 52, 14}),
    ui::Button("?VERWIJDERSTAPBUTTON", "&Delete step", {166, 209, 52, 14}),
    ui::Button("?TESTONDERWERPBUTTON", "&Test Subject", {220, 209, 52, 14}),
    ui::Button("?STAPPENZIENBUTTON", "Show all steps", {274, 209, 56, 14}),
    ui::Button("?TESTMOUSEPOSBUTTON", "Test Step", {332, 209, 55, 14}),
    ui::Button("?ASSISTENTPOSITIEBUTTON", "Assistent &Position", {4, 229, 72, 14}),
    ui::Button("?OKBUTTON", "&Close", {331, 229, 56, 14}).Default(),
    // The previous and next step, on the step tab.
    OnTab(ui::Button("?VORIGESTAP", "<", {330, 40, 18, 14}), kStep),
    OnTab(ui::Button("?VOLGENDESTAP", ">", {350, 40, 18, 14}), kStep),
};
// Immediate, so that it hears the user move it: the character walks along.
constexpr ui::WindowStructure kWindow{"extagent",
                                      "P47$TRAINWINDOW",
                                      ui::WindowKind::kPlain,
                                      "Add Assistent step to procedure",
                                      {0, 0, 391, 249},
                                      kControls,
                                      {},
                                      ui::kAttrImm};

// Field numbers looked up once at compile time. Each name must exist in kControls.
constexpr FieldId kSheet = kWindow.Equate("?SELECTEDSHEET");
constexpr FieldId kProcedureList = kWindow.Equate("?AGENTPROCEDURELIST");
constexpr FieldId kDeleteProcedure = kWindow.Equate("?VERWIJDERPROCEDUREBUTTON");
constexpr FieldId kTopicList = kWindow.Equate("?AGENTONDERWERPLIST");
constexpr FieldId kStepList = kWindow.Equate("?AGENTSTAPLIST");
constexpr FieldId kStepUp = kWindow.Equate("?STAPOMHOOG");
constexpr FieldId kStepDown = kWindow.Equate("?STAPOMLAAG");
constexpr FieldId kNewTopic = kWindow.Equate("?NIEUWONDERWERPBUTTON");
constexpr FieldId kRenameTopic = kWindow.Equate("?WIJZIGONDERWERPBUTTON");
constexpr FieldId kDeleteTopic = kWindow.Equate("?VERWIJDERONDERWERPBUTTON");
constexpr FieldId kStepTab = kWindow.Equate("?STAPTAB");
constexpr FieldId kAnimation = kWindow.Equate("?AGENTSTAPANIMATE");
constexpr FieldId kLanguage = kWindow.Equate("?LANGUAGE");
constexpr FieldId kSettingsTab = kWindow.Equate("?TAB7");
constexpr FieldId kAboutTab = kWindow.Equate("?TAB6");
constexpr FieldId kProcedureName = kWindow.Equate("?AGENTSTAPPROCEDURENAME");
constexpr FieldId kTopic = kWindow.Equate("?SELF:ONDERWERP");
constexpr FieldId kAddStep = kWindow.Equate("?STAPTOEVOEGENBUTTON");
constexpr FieldId kChangeStep = kWindow.Equate("?WIJZIGSTAPBUTTON");
constexpr FieldId kDeleteStep = kWindow.Equate("?VERWIJDERSTAPBUTTON");
constexpr FieldId kTestTopic = kWindow.Equate("?TESTONDERWERPBUTTON");
constexpr FieldId kShowAllSteps = kWindow.Equate("?STAPPENZIENBUTTON");
constexpr FieldId kTestStep = kWindow.Equate("?TESTMOUSEPOSBUTTON");
constexpr FieldId kPositionButton = kWindow.Equate("?ASSISTENTPOSITIEBUTTON");
constexpr FieldId kClose = kWindow.Equate("?OKBUTTON");
constexpr FieldId kPreviousStep = kWindow.Equate("?VORIGESTAP");
constexpr FieldId kNextStep = kWindow.Equate("?VOLGENDESTAP");
// Pins the numbering the code relies on. ShowStepButtons hides the range kAddStep..kDeleteStep,
// which must hold exactly add, record events, change and delete, in that order. For example,
// kAddStep+3 is ?VERWIJDERSTAPBUTTON.
static_assert(kSheet == 1 && kWindow.Equate("?PROCEDURETAB") == 2 && kDeleteProcedure == 4 &&
              kWindow.Equate("?ONDERWERPTAB") == 5 && kDeleteTopic == 12 && kStepTab == 13 &&
              kStepTab < kSettingsTab && kSettingsTab < kAboutTab && kAboutTab < kProcedureName &&
              kTopic == kProcedureName + 2 && kAddStep == kTopic + 1 &&
              kWindow.Equate("?RECORDEVENTS") == kAddStep + 1 && kChangeStep == kAddStep + 2 &&
              kDeleteStep == kAddStep + 3 && kClose == kAddStep + 8);

// The sheet's tabs, by their number.
constexpr int32_t kSubjectsTabNumber = 2;
// Counted among the children of ?SELECTEDSHEET in declaration order: procedures 1, subjects 2,
// step 3. Settings and about follow.
constexpr int32_t kStepTabNumber = 3;

// Texts for platform::Message. Those ending in a colon or blank get Errors() or a name appended.
constexpr std::string_view kNoCharacter = "Geef eerst Ms Agent karakter op...";
constexpr std::string_view kAddTopicFirst = "Voeg eerst een Onderwerp toe!";
constexpr std::string_view kDefineStepFirst = "Definieer eerst een stap!";
constexpr std::string_view kStepNotRead = "Er is een fout opgetreden bij het ophalen van de stap: ";
constexpr std::string_view kStepNotSaved = "Er is een fout opgetreden bij opslaan van de stap:";
constexpr std::string_view kStepNotAdded = "Add:";
constexpr std::string_view kStepNotFound = "Kan stap niet vinden:";
constexpr std::string_view kStepNotDeleted = "Kan stap niet verwijderen:";
constexpr std::string_view kDeleteProcedureQuestion = "Zeker weten Procedure ";
constexpr std::string_view kDeleteTopicQuestion = "Zeker weten Onderwerp ";
constexpr std::string_view kDeleteQuestionEnd = " verwijderen ?";
// Captions for Confirmed; the first button is the one that counts as yes.
constexpr std::string_view kYesNo = "&Ja|&Nee";
// Topic used when no topic is stored for the procedure.
constexpr std::string_view kGeneralTopic = "Algemeen";
// Used when no language setting exists. It is one of the names in kLanguages, so the combo can
// show it.
constexpr std::string_view kDefaultLanguage = "Nederlands";
// Used both for the character's walks and as the SPEED of a newly added step.
constexpr int32_t kWalkSpeed = 1000;

// The languages the character can be told to speak, in the order they are put in the sorted
// list; "German " keeps its blank and 413h is there twice.
struct Language {
  std::string_view name;
  int32_t id;
};
// FillLanguages adds each entry sorted by name, so the table order does not decide the row
// numbers. When one stored id matches two names, LoadSettingsPage shows the first in sorted order.
// For example, "Dutch" comes before "Nederlands".
constexpr Language kLanguages[] = {
    {"Arabic", 0x401},
    {"Basque", 0x42D},
    {"Chinese (Simplified)", 0x804},
    {"Chinese (Traditional)", 0x404},
    {"Croatian", 0x41A},
    {"Czech", 0x405},
    {"Danish", 0x406},
    {"Dutch", 0x413},
    {"English (British)", 0x809},
    {"English (US)", 0x409},
    {"Finnish", 0x40B},
    {"French", 0x40C},
    {"German ", 0x407},
    {"Greek", 0x408},
    {"Hebrew", 0x40D},
    {"Hungarian", 0x40E},
    {"Italian", 0x410},
    {"Japanese", 0x411},
    {"Korean", 0x412},
    {"Nederlands", 0x413},
    {"Norwegian", 0x414},
    {"Polish", 0x415},
    {"Portuguese", 0x816},
    {"Portuguese (Brazilian)", 0x416},
    {"Romanian", 0x418},
    {"Russian", 0x419},
    {"Slovakian", 0x41B},
    {"Slovenian", 0x424},
    {"Spanish", 0xC0A},
    {"Swedish", 0x41D},
    {"Thai", 0x41E},
    {"Turkish", 0x41F},
};

// Platform error text and file error text joined by "|", appended to the failure messages.
std::string Errors() { return platform::Error() + "|" + platform::FileError(); }

// The lists where a row clicked is the row chosen: the topic shows its steps, the step its
// fields, the language is told to the character at once.
bool ChoosesByClick(FieldId field) {
  // Run treats a new selection on these fields like an accept. The procedure list reacts only to
  // its delete button.
  return field == kTopicList || field == kStepList || field == kLanguage;
}

// Exclamation box with the yes/no captions, button 1 the default. Only the first button gives
// true.
bool Confirmed(std::string_view question) {
  return platform::MessageWithCaptions(question, "", platform::kIconExclamation, kYesNo, 1) == 1;
}

// Owns the train window and its list queues. Run binds fields, opens the window and loops over
// events. step_ holds the step being edited, and loaded_ holds the key its record is stored under.
class TrainWindow {
 public:
  // The step book works on the agent's files. Its Read leaves the record in agent_.files().AGF,
  // where SaveStep and LoadStep copy to and from.
  explicit TrainWindow(ZOVAgentClass& agent) : agent_(agent), book_(agent.files()) {}

  void Run();

 private:
  // Starts the character if needed and reads the stored settings. Returns false when no character
  // could be started, and Run then never opens the window.
  bool LoadSettingsPage();
  void FillLanguages();
  void RefreshLists();
  void SaveStep();
  void LoadStep();
  void HandleAccepted(FieldId field);
  void AddStepAfterSelected();
  void MoveSelectedStep(bool up);
  void DeleteSelectedStep();
  void DeleteSelectedProcedure();
  void DeleteCurrentTopic();
  void CompleteAnimation();
  void ShowStepButtons();
  void WalkToRightSide();
  void ClearWindowRegion();
  void CloseDown();

  // Selected row as a number. Callers treat anything below 1 as no selection.
  int32_t SelectedRow(FieldId list) const {
    return static_cast<int32_t>(platform::TextToNumber(window_.Get(list, ui::Prop::Selected)));
  }
  void SelectRow(FieldId list, int64_t row) {
    window_.Set(list, ui::Prop::Selected, std::to_string(row));
  }
  bool HasTopics() const { return topics_.Records() > 0; }
  bool HasSteps() const { return steps_.Records() > 0; }
  // The topic being edited is the agent's own field. It is also bound to the entry below the sheet
  // and stored under the procedure name at close.
  std::string CurrentTopic() const { return Clip(agent_.ONDERWERP.str()); }

  ZOVAgentClass& agent_;
  StepBook book_;
  ui::Window window_{kWindow};
  AgentStepGroup step_;    // the step shown on the step tab
  AgentStepGroup loaded_;  // that step as last loaded or saved: its key finds the record
  // Procedure the window was opened for. Every book lookup is keyed by it.
  platform::CString<81> procedure_;
  // Caption of the window current when Train was called. It is the description of a new step whose
  // record has none, and is passed to EditTopic.
  std::string caller_caption_;
  // Bound to the name entry on the settings tab. CloseDown switches character only when it differs
  // from AGENTNAME.
  platform::CString<20> character_;
  // Bound to the see-through checkbox; saved at close.
  uint8_t see_through_ = 0;
  // Text of the language combo. The id itself goes to agent_.LANGUAGEID when a row is chosen.
  platform::FixedString<30> language_;
  // About tab text, taken from the caption of the agent's active window.
  platform::CString<255> version_;
  platform::Queue<ProcedureListRecord> procedures_;
  platform::Queue<TopicListRecord> topics_;
  platform::Queue<AgentStepGroup> steps_;
  platform::Queue<LanguageRecord> languages_;
  platform::Queue<AnimationRecord> animations_;
};

// Setup must happen in this order. Values of the calling window are read before window_.Open(),
// fields are bound before the first display, and RefreshLists runs only once the window exists.
void TrainWindow::Run() {
  // Needed before LoadSettingsPage, which copies it into the step and reads the stored topic under
  // it.
  procedure_ = Clip(agent_.PROCEDURENAME.str());
  // The mouse position at opening becomes the default position of every step added in this
  // session.
  const platform::region::Point mouse = ui::GetCursorPos();
  agent_.MOUSEPOS.X = mouse.x;
  agent_.MOUSEPOS.Y = mouse.y;
  agent_.StoreWindowPos(agent_.PROCEDUREWINDOWHANDLE);
  // With no field and the train window not yet open, these properties belong to the window that
  // was current when Train was called.
  agent_.PROCEDUREWINDOWHANDLE =
      static_cast<ui::WindowHandle>(ui::GetPropNumber(ui::kNoField, ui::Prop::Handle));
  caller_caption_ = ui::GetProp(ui::kNoField, ui::Prop::Text);
  // Without a character the window is never opened.
  if (!LoadSettingsPage()) return;
  // If that window is not found, version_ stays empty and the about tab shows nothing.
  if (const ui::Window* frame = ui::FindWindow(agent_.ACTIVEWINDOW)) {
    version_ = frame->Get(ui::kNoField, ui::Prop::Text);
  }

  // Use binds a field to a variable. Fields bound to agent_ change the agent's settings directly,
  // while the step fields edit step_, which SaveStep writes.
  window_.Use(kProcedureName, procedure_);
  window_.Use(kTopic, agent_.ONDERWERP);
  window_.Use(kWindow.Equate("?AGENTSTAP:STEP"), step_.STEP);
  window_.Use(kWindow.Equate("?AGENTSTAP:POSITIONX"), step_.POSITIONX);
  window_.Use(kWindow.Equate("?AGENTSTAP:POSITIONY"), step_.POSITIONY);
  window_.Use(kWindow.Equate("?AGENTSTAP:SPEED"), step_.SPEED);
  window_.Use(kWindow.Equate("?AGENTSTAP:DONNOTMOVE"), step_.DONNOTMOVE);
  window_.Use(kWindow.Equate("?AGENTSTAP:AANWIJSRICHTING"), step_.AANWIJSRICHTING);
  window_.Use(kWindow.Equate("?AGENTSTAP:ANIBEFOREORAFTER"), step_.ANIBEFOREORAFTER);
  window_.Use(kAnimation, step_.ANIMATE);
  window_.Use(kWindow.Equate("?AGENTSTAP:SPEAK"), step_.SPEAK);
  window_.Use(kWindow.Equate("?AGENTSTAP:ALLEENTEKST"), step_.ALLEENTEKST);
  window_.Use(kWindow.Equate("?AGENTSTAP:CURSORPOSTOVAGENT"), step_.CURSORPOSTOVAGENT);
  window_.Use(kWindow.Equate("?AGENTNAME"), character_);
  window_.Use(kWindow.Equate("?ZOEKVENSTERTRANSPARANT"), see_through_);
  window_.Use(kWindow.Equate("?SELF:SPEAKSPEED"), agent_.SPEAKSPEED);
  window_.Use(kWindow.Equate("?SELF:ASSISTENTBINNENBUREAUBLAD"), agent_.ASSISTENTBINNENBUREAUBLAD);
  window_.Use(kLanguage, language_);
  window_.Use(kWindow.Equate("?SELF:USEEXTAGENTBUTTON"), agent_.USEEXTAGENTBUTTON);
  window_.Use(kWindow.Equate("?SELF:SPEAKDELAY"), agent_.SPEAKDELAY);
  window_.Use(kWindow.Equate("?T1"), agent_.SPEAKSPEED);
  window_.Use(kWindow.Equate("?T2"), agent_.SPEAKDELAY);
  window_.Use(kWindow.Equate("?VERSION"), version_);
  // Lists and combos show their queue's rows. A queue rebuilt later shows after Display.
  window_.From(kProcedureList, procedures_);
  window_.From(kTopicList, topics_);
  window_.From(kStepList, steps_);
  window_.From(kAnimation, animations_);
  window_.From(kLanguage, languages_);
  window_.Open();
  // The title gets the procedure name that LoadSettingsPage put in step_. RefreshLists later
  // resets step_, so this must come first.
  window_.Set(ui::kNoField, ui::Prop::Text,
              std::string(kWindow.title) + " " + Clip(step_.PROCEDURENAME.str()));
  // The settings held in bytes take what a byte holds.
  for (const FieldId spin : {kWindow.Equate("?SELF:SPEAKSPEED"), kWindow.Equate("?SELF:SPEAKDELAY"),
                             kWindow.Equate("?T1"), kWindow.Equate("?T2")}) {
    window_.Set(spin, ui::Prop::RangeLow, "0");
    window_.Set(spin, ui::Prop::RangeHigh, "255");
  }
  // The window opens on the subjects tab, number 2.
  window_.Set(kSheet, ui::Prop::Selected, std::to_string(kSubjectsTabNumber));
  // RoundCorners gives the window its shape. ClearWindowRegion removes it while another window is
  // in front.
  RoundCorners(agent_, window_.handle());
  RefreshLists();

  // Accept returns false once the window is closed.
  while (window_.Accept()) {
    const ui::EventId event = ui::Event();
    const FieldId field = ui::Field();
    if (field == ui::kNoField) {
      // On opening, the last step is selected and a move is posted, so the character walks beside
      // the window at once.
      if (event == ui::kEventOpenWindow) {
        if (HasSteps()) SelectRow(kStepList, steps_.Records());
        window_.Post(ui::kEventMoved);
      } else if (event == ui::kEventMoved) {
        WalkToRightSide();
      } else if (event == ui::kEventCloseWindow) {
        SaveStep();
        break;
      }
      continue;
    }
    // A tab change writes pending step edits and hides the step buttons where they do not apply.
    if (event == ui::kEventNewSelection && field == kSheet) {
      SaveStep();
      ShowStepButtons();
    } else if (event == ui::kEventAccepted ||
               (event == ui::kEventNewSelection && ChoosesByClick(field))) {
      HandleAccepted(field);
    }
  }
  CloseDown();
}

// A character that is not running is started from AGENTNAME. A second Start is tried only when the
// first left INITIALIZED at 0, and a name of blanks stops at once with a message.
bool TrainWindow::LoadSettingsPage() {
  if (agent_.INITIALIZED == 0) {
    if (Clip(agent_.AGENTNAME.str()).empty()) {
      platform::Message(kNoCharacter);
      return false;
    }
    agent_.Start(agent_.AGENTNAME.str());
    if (agent_.INITIALIZED == 0) agent_.Start(agent_.AGENTNAME.str());
    if (agent_.INITIALIZED == 0) return false;
  }
  // Compared with AGENTNAME at close to decide whether the character changes.
  character_ = agent_.AGENTNAME.str();
  ZOVAgentClass::FillAnimationList(animations_);

  step_.PROCEDURENAME = procedure_;
  std::string topic;
  // CloseDown stores the last topic under the procedure name, so reopening returns to it. Without
  // a stored topic the topic is "Algemeen".
  agent_.ONDERWERP = agent_.ReadSetting(procedure_.str(), &topic) ? topic : kGeneralTopic;
  step_.ONDERWERP = agent_.ONDERWERP.str();
  // Off unless set: the setting may be missing.
  see_through_ = static_cast<uint8_t>(agent_.ReadNumberSetting(kSeeThroughSetting, 0));

  // The languages must be in the queue before the stored id is searched.
  FillLanguages();
  std::string stored;
  // The string read only tests that the setting exists. The value is then read as a number and
  // matched against each row's id.
  if (!agent_.ReadSetting(kLanguageSetting, &stored)) {
    language_ = kDefaultLanguage;
  } else {
    // A stored language no row has shows nothing.
    language_ = "";
    const int64_t id = agent_.ReadNumberSetting(kLanguageSetting, 0);
    for (size_t row = 1; row <= static_cast<size_t>(languages_.Records()); ++row) {
      languages_.Get(row);
      if (languages_.buffer.LANGUAGEID == id) {
        language_ = languages_.buffer.LANGUAGE.str();
        break;
      }
    }
  }

  // Missing settings get these defaults. CloseDown writes all four back, so they exist from the
  // next opening on.
  agent_.SLOWDOWNMOUSEVENTS = static_cast<uint16_t>(agent_.ReadNumberSetting(kSlowDownSetting, 25));
  agent_.TIMEOUTMOUSEEVENT = static_cast<int32_t>(agent_.ReadNumberSetting(kTimeOutSetting, 10));
  agent_.TYPESNELHEID = static_cast<uint8_t>(agent_.ReadNumberSetting(kTypingSpeedSetting, 10));
  agent_.USEEXTAGENTBUTTON = static_cast<uint8_t>(agent_.ReadNumberSetting(kAgentButtonSetting, 1));
  if (agent_.VISIBLE == 0) agent_.ShowAgent(0);
  return true;
}

// Rebuilt from the table on each call. AddByKey sorts ascending by name, so combo row numbers
// follow name order.
void TrainWindow::FillLanguages() {
  languages_.Free();
  for (const Language& l : kLanguages) {
    languages_.buffer.LANGUAGE = l.name;
    languages_.buffer.LANGUAGEID = l.id;
    languages_.AddByKey({languages_.Asc(&LanguageRecord::LANGUAGE)});
  }
}

// Rebuilds all three lists from the book, keeps the current topic if it still exists and loads
// that topic's last step. step_ is replaced, so edits not written by SaveStep beforehand are lost.
void TrainWindow::RefreshLists() {
  procedures_.Free();
  for (const ProcedureRow& row : book_.Procedures()) {
    procedures_.buffer.PROCEDURENAME = row.name;
    procedures_.buffer.PROCEDUREOMSCHRIJVING = row.description;
    procedures_.Add();
  }

  topics_.Free();
  // Row of the current topic, 0 while not found.
  int64_t chosen = 0;
  for (const std::string& topic : book_.Topics(procedure_.str())) {
    topics_.buffer.ONDERWERP = topic;
    topics_.Add();
    // Matched ignoring case, so "algemeen" keeps "Algemeen" chosen. With duplicates, the last
    // match wins.
    if (Upper(topic) == Upper(CurrentTopic())) chosen = topics_.Records();
  }
  if (chosen == 0 && HasTopics()) {
    // The topic shown is the one edited: a topic that is gone gives way to the last one.
    chosen = topics_.Records();
    topics_.Get(static_cast<size_t>(chosen));
    agent_.ONDERWERP = Clip(topics_.buffer.ONDERWERP.str());
    step_.ONDERWERP = agent_.ONDERWERP.str();
  }
  // Without topics nothing is selected and ONDERWERP keeps its value.
  if (chosen > 0) SelectRow(kTopicList, chosen);

  steps_.Free();
  const std::string topic = CurrentTopic();
  // Cleared first, so a topic without steps shows an empty editor.
  step_ = AgentStepGroup();
  for (const AgentStepGroup& s : book_.Steps(procedure_.str(), topic)) {
    steps_.buffer = s;
    steps_.Add();
  }
  // The last step is the one shown. With three steps, row 3 is loaded and selected.
  if (HasSteps()) {
    steps_.Get(static_cast<size_t>(steps_.Records()));
    step_ = steps_.buffer;
    loaded_ = step_;
    SelectRow(kStepList, steps_.Records());
  } else {
    // Nothing to save until a step is loaded again.
    loaded_ = step_;
  }
  window_.Display();
}

// Writes step_ to the record found by loaded_'s key and puts it into the step list row. A STEP of
// 0 or less means nothing is loaded.
void TrainWindow::SaveStep() {
  if (step_.STEP <= 0) return;
  // The key comes from loaded_ because other handlers set step_'s topic between saves.
  if (book_.Read(loaded_.PROCEDURENAME.str(), loaded_.ONDERWERP.str(), loaded_.STEP)) {
    CopyStep(step_, &agent_.files().AGF);
    if (!agent_.files().AGNTFILE.Put()) platform::Message(std::string(kStepNotSaved) + Errors());
  } else {
    // The author's edits would be lost without a word.
    platform::Message(std::string(kStepNotSaved) + Errors());
  }
  // The list holds only the current topic's steps, so the step number alone finds the row. The
  // row's colours are kept rather than taken from step_.
  for (size_t row = 1; row <= static_cast<size_t>(steps_.Records()); ++row) {
    steps_.Get(row);
    if (steps_.buffer.STEP != loaded_.STEP) continue;
    const AgentStepGroup colours = steps_.buffer;
    steps_.buffer = step_;
    steps_.buffer.STEPFOREGROUNDCOLOR = colours.STEPFOREGROUNDCOLOR;
    steps_.buffer.STEPBACKGROUNDCOLOR = colours.STEPBACKGROUNDCOLOR;
    steps_.buffer.STEPSELECTEDFOREGROUNDCOLOR = colours.STEPSELECTEDFOREGROUNDCOLOR;
    steps_.buffer.STEPSELECTEDBACKGROUNDCOLOR = colours.STEPSELECTEDBACKGROUNDCOLOR;
    steps_.Put();
    break;
  }
  // The next save then finds the record under the key just written.
  loaded_ = step_;
  window_.Display();
}

// Writes the step being left before loading the selected one. A failed read or an empty selection
// leaves step_ and loaded_ as they were.
void TrainWindow::LoadStep() {
  SaveStep();
  const int32_t row = SelectedRow(kStepList);
  if (row < 1 || !steps_.Get(static_cast<size_t>(row))) return;
  const AgentStepGroup chosen = steps_.buffer;
  if (!book_.Read(chosen.PROCEDURENAME.str(), chosen.ONDERWERP.str(), chosen.STEP)) {
    platform::Message(std::string(kStepNotRead) + Errors());
    return;
  }
  // The row comes first and the record's fields are copied over it. Whatever CopyStep does not set
  // keeps the row's value.
  step_ = chosen;
  CopyStep(agent_.files().AGF, &step_);
  loaded_ = step_;
  window_.Display();
}

// Dispatches accepts, and the clicks ChoosesByClick lets through, to the action of each field.
// Fields not listed do nothing.
void TrainWindow::HandleAccepted(FieldId field) {
  switch (field) {
    case kDeleteProcedure:
      if (procedures_.Records() > 0) DeleteSelectedProcedure();
      break;
    case kAnimation:
      CompleteAnimation();
      break;
    // Switches the edited topic. RefreshLists then lists its steps and loads the last one into
    // step_.
    case kTopicList: {
      const int32_t row = SelectedRow(kTopicList);
      if (row < 1 || !topics_.Get(static_cast<size_t>(row))) break;
      agent_.ONDERWERP = Clip(topics_.buffer.ONDERWERP.str());
      step_.ONDERWERP = agent_.ONDERWERP.str();
      RefreshLists();
      break;
    }
    case kNewTopic:
      // EditTopic receives step_, so pending edits are written first.
      SaveStep();
      if (EditTopic(agent_, TopicDialogMode::kNew, procedure_.str(), caller_caption_, &step_)) {
        RefreshLists();
      }
      break;
    case kRenameTopic:
      if (!HasTopics()) break;
      SaveStep();
      if (EditTopic(agent_, TopicDialogMode::kRename, procedure_.str(), caller_caption_, &step_)) {
        RefreshLists();
      }
      break;
    case kDeleteTopic:
      if (HasTopics()) DeleteCurrentTopic();
      break;
    case kStepList:
      LoadStep();
      break;
    case kStepUp:
    case kStepDown:
      MoveSelectedStep(field == kStepUp);
      break;
    case kAddStep:
      // A procedure without topics gets its first one through the topic dialog.
      if (!CurrentTopic().empty()) {
        AddStepAfterSelected();
      } else {
        platform::Message(kAddTopicFirst);
      }
      break;
    case kChangeStep:
      // Only switches to the step tab, number 3, where the selected step is already loaded.
      if (HasSteps()) window_.Set(kSheet, ui::Prop::Selected, std::to_string(kStepTabNumber));
      break;
    case kDeleteStep:
      if (HasSteps()) DeleteSelectedStep();
      break;
    case kPositionButton:
      // The window's region is cleared while the position window edits step_. The second SaveStep
      // writes the new position.
      SaveStep();
      ClearWindowRegion();
      BepaalAssistentPositie(agent_, step_);
      RoundCorners(agent_, window_.handle());
      SaveStep();
      break;
    case kClose:
      // Goes through the loop's close branch, which saves the step first.
      window_.Post(ui::kEventCloseWindow);
      break;
    case kTestTopic:
      if (!HasSteps()) {
        platform::Message(kDefineStepFirst);
        break;
      }
      SaveStep();
      // The whole topic is played in test mode from the saved records.
      agent_.ChooseSubject(/*test_mode=*/1);
      CaptureMode(agent_);
      break;
    case kTestStep:
      if (!HasSteps()) {
        platform::Message(kDefineStepFirst);
        break;
      }
      SaveStep();
      // The character stops and is shown. step_ goes into the record buffer that PlayStep plays.
      // The cursor is placed at the step's position from the calling window's corner; a POSITIONX
      // of 40 with WINDOWPOSX 200 puts it at x 240.
      agent_.StopAll("");
      if (agent_.VISIBLE == 0) agent_.ShowAgent(1);
      CopyStep(step_, &agent_.files().AGF);
      ui::SetCursorPos(step_.POSITIONX + agent_.WINDOWPOSX, step_.POSITIONY + agent_.WINDOWPOSY);
      agent_.PlayStep();
      CaptureMode(agent_);
      break;
    case kShowAllSteps:
      if (!HasTopics()) {
        platform::Message(kAddTopicFirst);
        break;
      }
      SaveStep();
      ClearWindowRegion();
      // The steps window may change the steps, so the lists are read again.
      ShowAllSteps(agent_, steps_);
      RoundCorners(agent_, window_.handle());
      RefreshLists();
      break;
    case kPreviousStep:
      // Moving the selection and posting an accept runs LoadStep, which also writes the step being
      // left.
      if (SelectedRow(kStepList) > 1) {
        SelectRow(kStepList, SelectedRow(kStepList) - 1);
        window_.Post(ui::kEventAccepted, kStepList);
      }
      break;
    case kNextStep:
      if (SelectedRow(kStepList) < static_cast<int64_t>(steps_.Records())) {
        SelectRow(kStepList, SelectedRow(kStepList) + 1);
        window_.Post(ui::kEventAccepted, kStepList);
      }
      break;
    case kLanguage: {
      const int32_t row = SelectedRow(kLanguage);
      if (row < 1 || !languages_.Get(static_cast<size_t>(row))) break;
      // Only the id is sent to the character's thread. CloseDown stores it.
      agent_.LANGUAGEID = languages_.buffer.LANGUAGEID;
      ui::Post(kLanguageRequest, ui::kNoField, agent_.AGENTWINDOWTHREAD);
      break;
    }
    default:
      break;
  }
}

// The new step gets the number after the loaded one. With step 2 loaded it becomes step 3, and a
// step_ with STEP 0 gives step 1.
void TrainWindow::AddStepAfterSelected() {
  SaveStep();
  const int32_t number = step_.STEP + 1;
  const std::string procedure = procedure_.str();
  // A topic without records needs a topic from the dialog first. Cancelling refreshes and adds
  // nothing.
  if (!book_.HasRecords(procedure, CurrentTopic())) {
    // A topic comes first; left unsaved, nothing is added.
    step_.ONDERWERP = "";
    if (!EditTopic(agent_, TopicDialogMode::kNeeded, procedure, caller_caption_, &step_)) {
      RefreshLists();
      return;
    }
  }
  // Description of the record last read into AGF. When it is blank, the calling window's caption
  // is used.
  const std::string description = Clip(agent_.files().AGF.PROCEDUREOMSCHRIJVING.str());
  AgentFileRecord added;
  added.PROCEDURENAME = procedure;
  added.PROCEDUREOMSCHRIJVING = description.empty() ? caller_caption_ : description;
  added.ONDERWERP = CurrentTopic();
  // Where the mouse was when the window opened, from the calling window's corner.
  added.POSITIONX = static_cast<int16_t>(agent_.MOUSEPOS.X - agent_.WINDOWPOSX);
  added.POSITIONY = static_cast<int16_t>(agent_.MOUSEPOS.Y - agent_.WINDOWPOSY);
  added.SPEED = kWalkSpeed;
  added.ANIBEFOREORAFTER = "B";
  added.CURSORPOSTOVAGENT = "LB";
  // On failure the lists are refreshed and no step is opened.
  if (!book_.InsertStep(added, number)) {
    platform::Message(std::string(kStepNotAdded) + Errors());
    RefreshLists();
    return;
  }
  RefreshLists();
  // RefreshLists selects the last row, so the row holding the new number is selected instead.
  for (size_t row = 1; row <= static_cast<size_t>(steps_.Records()); ++row) {
    steps_.Get(row);
    if (steps_.buffer.STEP == number) SelectRow(kStepList, static_cast<int64_t>(row));
  }
  // LoadStep first writes the step RefreshLists loaded, then opens the new one.
  LoadStep();
  window_.Set(kSheet, ui::Prop::Selected, std::to_string(kStepTabNumber));
  ShowStepButtons();
  window_.Display();
  // The position window opens for the new step.
  window_.Post(ui::kEventAccepted, kPositionButton);
  ui::WindowPlacement placement;
  if (ui::GetWindowPlacement(window_.handle(), &placement)) {
    // The posted accept is handled only at the next Accept, so the character starts walking to the
    // window's right edge first.
    agent_.MoveTo(placement.normal.right, placement.normal.top, kWalkSpeed);
  }
}

// Moving the first row up or the last row down does nothing.
void TrainWindow::MoveSelectedStep(bool up) {
  const int32_t row = SelectedRow(kStepList);
  if (!HasTopics() || !HasSteps() || (up && row <= 1) ||
      (!up && row >= static_cast<int64_t>(steps_.Records()))) {
    return;
  }
  SaveStep();
  // A result of 0 is a failed move. A message appears only when the platform holds an error code.
  if (book_.MoveStep(procedure_.str(), CurrentTopic(), loaded_.STEP, up) == 0) {
    if (platform::ErrorCode() != 0) platform::Message(platform::Error());
    return;
  }
  RefreshLists();
  // The selection follows the moved step: row 4 moved up selects row 3.
  SelectRow(kStepList, up ? row - 1 : row + 1);
  LoadStep();
}

// Deletes the selected row's step without asking. When the step is not found, the lists are left
// as they are.
void TrainWindow::DeleteSelectedStep() {
  const int32_t row = SelectedRow(kStepList);
  if (row < 1 || !steps_.Get(static_cast<size_t>(row))) return;
  switch (book_.DeleteStep(procedure_.str(), CurrentTopic(), steps_.buffer.STEP)) {
    case StepBook::Deleted::kNotFound:
      platform::Message(std::string(kStepNotFound) + Errors());
      return;
    case StepBook::Deleted::kNotDeleted:
      platform::Message(std::string(kStepNotDeleted) + Errors());
      break;
    case StepBook::Deleted::kDeleted:
      break;
  }
  RefreshLists();
}

// Asks with the procedure's name. procedure_ is unchanged, so deleting the procedure being trained
// empties the topic and step lists.
void TrainWindow::DeleteSelectedProcedure() {
  const int32_t row = SelectedRow(kProcedureList);
  if (row < 1 || !procedures_.Get(static_cast<size_t>(row))) return;
  const std::string name = Clip(procedures_.buffer.PROCEDURENAME.str());
  if (!Confirmed(std::string(kDeleteProcedureQuestion) + name + std::string(kDeleteQuestionEnd))) {
    return;
  }
  book_.DeleteProcedure(name);
  RefreshLists();
}

// Deletes the current topic rather than the selected row. RefreshLists then falls back to the last
// remaining topic.
void TrainWindow::DeleteCurrentTopic() {
  const std::string topic = CurrentTopic();
  if (!Confirmed(std::string(kDeleteTopicQuestion) + topic + std::string(kDeleteQuestionEnd))) {
    return;
  }
  book_.DeleteTopic(procedure_.str(), topic);
  RefreshLists();
}

// The first animation at or after what was typed, ignoring case; the focus stays on the combo
// while the name differs from the text.
void TrainWindow::CompleteAnimation() {
  // Leading blanks are dropped; an empty entry clears the animation.
  std::string typed = step_.ANIMATE.str();
  typed.erase(0, typed.find_first_not_of(' '));
  if (typed.empty()) {
    step_.ANIMATE = "";
    window_.Display(kAnimation);
    return;
  }
  // With rows "Greet" and "GreetReturn", typing "gre" gives "Greet", as "GREET" >= "GRE". When no
  // row reaches the text, step_ keeps what was typed.
  const std::string wanted = Upper(Clip(typed));
  std::string last;
  for (size_t row = 1; row <= static_cast<size_t>(animations_.Records()); ++row) {
    animations_.Get(row);
    last = Clip(animations_.buffer.ANISETTING.str());
    if (Upper(last) >= wanted) {
      step_.ANIMATE = last;
      break;
    }
  }
  // Only when nothing matched do last and the typed text differ, and the combo keeps the focus.
  if (Upper(last) != Upper(Clip(step_.ANIMATE.str()))) window_.Select(kAnimation);
  window_.Display(kAnimation);
}

// The step buttons serve the subjects and step tabs.
void TrainWindow::ShowStepButtons() {
  // Hides or shows the four buttons from kAddStep to kDeleteStep together. They are hidden on the
  // procedures, settings and about tabs.
  const int64_t tab = platform::TextToNumber(window_.Get(kSheet, ui::Prop::Selected));
  const bool shown = tab == kSubjectsTabNumber || tab == kStepTabNumber;
  window_.SetHidden(kAddStep, kDeleteStep, !shown);
}

// The character stands at the window's right side, its feet at the window's middle.
void TrainWindow::WalkToRightSide() {
  // With top 100 and bottom 400, middle is 250. A HEIGHT of 128 puts the character's top at 122,
  // so its feet are at the middle.
  ui::WindowPlacement placement;
  if (!ui::GetWindowPlacement(window_.handle(), &placement)) return;
  const int32_t middle = (placement.normal.top + placement.normal.bottom) / 2;
  agent_.MoveTo(placement.normal.right, middle - agent_.HEIGHT, kWalkSpeed);
}

// The window leaves the screen to the position or steps window until RoundCorners brings it
// back.
void TrainWindow::ClearWindowRegion() {
  // An empty region makes nothing of the window visible.
  ui::SetWindowRgn(window_.handle(), platform::region::Region(), /*redraw=*/true);
}

// Stores the topic under the procedure name, switches character if the name was changed, then
// writes the settings and closes.
void TrainWindow::CloseDown() {
  agent_.SaveSetting(procedure_.str(), CurrentTopic());
  const std::string name = Clip(character_.str());
  if (name != Clip(agent_.AGENTNAME.str())) {
    // The old character is unloaded before the new name is set and loaded. A SetAgent result of 1
    // is the only case that stores the name.
    agent_.UnloadAgent();
    agent_.AGENTNAME = name;
    // A name whose character cannot be found is not kept for the next start.
    if (agent_.SetAgent(agent_.AGENTNAME.str(), "") == 1) {
      agent_.SaveSetting(kCharacterSetting, agent_.AGENTNAME.str());
    }
    agent_.LoadAgent(agent_.AGENTNAME.str(), "");
    agent_.AGENTFILENAME = "";
    agent_.ShowAgent(0);
  }
  // The settings the window keeps, in this order.
  agent_.SaveSetting(kSeeThroughSetting, std::to_string(see_through_));
  agent_.SaveSetting(kSpeakDelaySetting, std::to_string(agent_.SPEAKDELAY));
  agent_.SaveSetting(kSpeakSpeedSetting, std::to_string(agent_.SPEAKSPEED));
  agent_.SaveSetting(kLanguageSetting, std::to_string(agent_.LANGUAGEID));
  agent_.SaveSetting(kInsideDesktopSetting, std::to_string(agent_.ASSISTENTBINNENBUREAUBLAD));
  agent_.SaveSetting(kSlowDownSetting, std::to_string(agent_.SLOWDOWNMOUSEVENTS));
  agent_.SaveSetting(kTimeOutSetting, std::to_string(agent_.TIMEOUTMOUSEEVENT));
  agent_.SaveSetting(kTypingSpeedSetting, std::to_string(agent_.TYPESNELHEID));
  agent_.SaveSetting(kAgentButtonSetting, std::to_string(agent_.USEEXTAGENTBUTTON));
  // Must come last, after every setting is read from the bound fields.
  window_.Close();
}

}  // namespace

// Trains only for a named procedure. The window runs modally inside Run and is gone when Train
// returns.
void ZOVAgentClass::Train() {
  platform::TraceCall("ZOVAgentClass.Train");
  if (Clip(PROCEDURENAME.str()).empty()) return;
  TrainWindow(*this).Run();
}

}  // namespace assistant
