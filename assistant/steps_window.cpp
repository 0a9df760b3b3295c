/*
 * Lets an author edit one topic's steps, held as rows of the caller's queue, in a maximized window
 * over the screen. Run binds the panel's controls to the queue's buffer, renumbers the rows 1 to
 * n, draws the map, plays every step and then handles events until the window closes. On closing
 * it saves the current row and hands all rows to StepBook. position_ is the 1-based current row
 * and the one the buffer holds. Every action that changes a row, its order or the current position
 * saves the buffer first and redraws the map afterwards.
 */
#include "assistant/steps_window.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/agent_queues.h"
#include "assistant/corner_offset.h"
#include "assistant/step_book.h"
#include "assistant/window_shapes.h"
#include "platform/core/call_trace.h"
#include "platform/core/error_state.h"
#include "platform/core/fixed_string.h"
#include "platform/core/message.h"
#include "platform/core/text.h"
#include "platform/region/region.h"
#include "platform/region/shapes.h"
#include "platform/ui/desktop.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

using platform::Clip;
namespace ui = platform::ui;
using ui::ControlDecl;
using ui::FieldId;
using ui::Prop;

// The edit panel's controls lie on the panel, hidden until "&Wijzig" shows them.
constexpr ControlDecl OnPanel(ControlDecl c) { return c.Hidden(); }

// The bottom row's y positions are set at opening, from the window's height.
constexpr ControlDecl kControls[] = {
    ui::String("?ACTIEVESTAPSTRING", "", {4, 0, 300, 10}),
    ui::Button("?REFRESHBUTTON", "&Laat Stappen zien", {4, 0, 70, 14}),
    ui::Button("?NIEUWEBUTTON", "&Nieuwe", {4, 0, 45, 14}),
    ui::Button("?WIJZIGBUTTON", "&Wijzig", {52, 0, 45, 14}),
    ui::Button("?VERWIJDERBUTTON", "&Verwijder", {100, 0, 45, 14}),
    ui::Button("?STAPOMHOOG", "", {150, 0, 16, 14}).Icon("~ZOVUp.ico"),
    ui::Button("?STAPOMLAAG", "", {168, 0, 16, 14}).Icon("~ZOVDown.ico"),
    ui::Button("?SLUITENBUTTON", "&Sluiten", {78, 0, 45, 14}),
    // The edit panel, bound to the current step.
    OnPanel(ui::Decl(ui::ControlType::kPanel, "?FIRSTENTRYCONTROL", "", {4, 4, 286, 182})),
    OnPanel(ui::String("?ACTIEVESTAPSTRING2", "", {10, 8, 270, 10})),
    OnPanel(
        ui::Prompt("?AGENTSTAPQUE:POSITIONX:PROMPT", "Beweeg naar x positie:", {10, 22, 80, 10})),
    OnPanel(ui::Spin("?AGENTSTAPQUE:POSITIONX", {92, 21, 44, 10}).Picture("@n-6")),
    OnPanel(ui::Prompt("?AGENTSTAPQUE:POSITIONY:PROMPT", "Y positie:", {142, 22, 40, 10})),
    OnPanel(ui::Spin("?AGENTSTAPQUE:POSITIONY", {184, 21, 44, 10}).Picture("@n-6")),
    OnPanel(ui::Prompt("?AGENTSTAPQUE:SPEED:PROMPT", "Snelheid:", {10, 36, 80, 10})),
    OnPanel(ui::Spin("?AGENTSTAPQUE:SPEED", {92, 35, 44, 10}).Picture("@n5")),
    OnPanel(ui::Check("?AGENTSTAPQUE:DONNOTMOVE", "Niet bewegen", {142, 36, 60, 10})),
    OnPanel(ui::Check("?AGENTSTAPQUE:AANWIJSRICHTING", "Aanwijzen", {206, 36, 60, 10})),
    OnPanel(ui::Option("?AGENTSTAPQUE:ANIBEFOREORAFTER", "Animatie", {10, 48, 100, 24})),
    OnPanel(ui::Radio("?AGENTSTAPQUE:ANIBEFOREORAFTER:RADIO1", "Voor", {16, 58, 40, 10},
                      "?AGENTSTAPQUE:ANIBEFOREORAFTER")
                .Value("B")),
    OnPanel(ui::Radio("?AGENTSTAPQUE:ANIBEFOREORAFTER:RADIO2", "Na", {60, 58, 40, 10},
                      "?AGENTSTAPQUE:ANIBEFOREORAFTER")
                .Value("A")),
    OnPanel(ui::Prompt("?AGENTSTAPANIMATE:PROMPT", "Animatie:", {116, 58, 40, 10})),
    OnPanel(ui::Combo("?AGENTSTAPANIMATE", {158, 57, 120, 10})
                .Attrs(ui::kAttrVScroll)
                .Format("200L(2)@s63@")),
    OnPanel(ui::TextBox("?AGENTSTAPQUE:SPEAK", {10, 88, 270, 34}).Attrs(ui::kAttrVScroll)),
    OnPanel(
        ui::Check("?AGENTSTAPQUE:ALLEENTEKST", " &Alleen tekst, geen spraak", {10, 124, 150, 10})),
    OnPanel(ui::Option("?AGENTSTAPQUE:CURSORPOSTOVAGENT", "Cursor t.o.v. Assistent",
                       {10, 136, 270, 22})),
    OnPanel(ui::Radio("?AGENTSTAPQUE:CURSORPOSTOVAGENT:RADIO1", "&Linksboven", {16, 146, 50, 10},
                      "?AGENTSTAPQUE:CURSORPOSTOVAGENT")
                .Value("LB")),
    OnPanel(ui::Radio("?AGENTSTAPQUE:CURSORPOSTOVAGENT:RADIO2", "&Rechtsboven", {68, 146, 54, 10},
                      "?AGENTSTAPQUE:CURSORPOSTOVAGENT")
                .Value("RB")),
    OnPanel(ui::Radio("?AGENTSTAPQUE:CURSORPOSTOVAGENT:RADIO3", "&Midden", {124, 146, 40, 10},
                      "?AGENTSTAPQUE:CURSORPOSTOVAGENT")
                .Value("MM")),
    OnPanel(ui::Radio("?AGENTSTAPQUE:CURSORPOSTOVAGENT:RADIO4", "Links&onder", {166, 146, 50, 10},
                      "?AGENTSTAPQUE:CURSORPOSTOVAGENT")
                .Value("LO")),
    OnPanel(ui::Radio("?AGENTSTAPQUE:CURSORPOSTOVAGENT:RADIO5", "Rechtson&der", {218, 146, 56, 10},
                      "?AGENTSTAPQUE:CURSORPOSTOVAGENT")
                .Value("RO")),
    OnPanel(ui::Button("?TESTONDERWERPBUTTON", "Test &Onderwerp", {10, 162, 62, 14})),
    OnPanel(ui::Button("?TESTSTAPBUTTON", "&Test Stap", {76, 162, 50, 14})),
    OnPanel(ui::Button("?ASSISTENTPOSITIEBUTTON", "Assistent &Positie", {130, 162, 70, 14})),
    OnPanel(ui::Button("?VERBERGENBUTTON", "Ver&bergen", {204, 162, 50, 14})),
    OnPanel(ui::String("?LASTENTRYCONTROL", "Zeg de volgende tekst:", {10, 78, 100, 10})),
};
// Immediate, so that it hears the user's moves and can refuse them.
constexpr ui::WindowStructure kWindow{
    "extagent",
    "P72$STAPPENWINDOW",
    ui::WindowKind::kPlain,
    "Laat alle Assistent Stappen zien (ESC = Annuleren, Rechtermuisknop of Spatieblak = Menu)",
    {0, 0, 400, 250},
    kControls,
    {},
    ui::kAttrImm};

constexpr FieldId kStepText = kWindow.Equate("?ACTIEVESTAPSTRING");
constexpr FieldId kRefresh = kWindow.Equate("?REFRESHBUTTON");
constexpr FieldId kNew = kWindow.Equate("?NIEUWEBUTTON");
constexpr FieldId kChange = kWindow.Equate("?WIJZIGBUTTON");
constexpr FieldId kDelete = kWindow.Equate("?VERWIJDERBUTTON");
constexpr FieldId kLater = kWindow.Equate("?STAPOMHOOG");
constexpr FieldId kEarlier = kWindow.Equate("?STAPOMLAAG");
constexpr FieldId kClose = kWindow.Equate("?SLUITENBUTTON");
constexpr FieldId kFirstEntry = kWindow.Equate("?FIRSTENTRYCONTROL");
constexpr FieldId kAnimation = kWindow.Equate("?AGENTSTAPANIMATE");
constexpr FieldId kTestTopic = kWindow.Equate("?TESTONDERWERPBUTTON");
constexpr FieldId kTestStep = kWindow.Equate("?TESTSTAPBUTTON");
constexpr FieldId kPosition = kWindow.Equate("?ASSISTENTPOSITIEBUTTON");
constexpr FieldId kHide = kWindow.Equate("?VERBERGENBUTTON");
constexpr FieldId kLastEntry = kWindow.Equate("?LASTENTRYCONTROL");
// Pins the first nine ids to their places in kControls; PlaceBottomRow also loops over the panel's
// ids as one consecutive range, from kFirstEntry to kLastEntry.
static_assert(kStepText == 1 && kRefresh == 2 && kNew == 3 && kChange == 4 && kDelete == 5 &&
              kLater == 6 && kEarlier == 7 && kClose == 8 && kFirstEntry == 9);

constexpr std::string_view kStepWord = " Stap: ";
constexpr std::string_view kOf = " van ";
constexpr std::string_view kNoSteps1 = " Er zijn nog geen stappen bij onderwerp ";
constexpr std::string_view kNoSteps2 = " gedefinieerd...";
// With kNotSaved2 this frames the SavePlace number in the message, e.g. "Kan stap niet
// opslaan(3):" followed by the error text.
constexpr std::string_view kNotSaved1 = "Kan stap niet opslaan(";
constexpr std::string_view kNotSaved2 = "):";
// Shown only when re-reading the current row fails while the panel closes.
constexpr std::string_view kNotFetched = "2:";
constexpr std::string_view kNotRenumbered = "Kan stap niet wijzigen:";
constexpr std::string_view kNotAdded = "Kan stap niet toevoegen:";
constexpr std::string_view kNotDeleted = "Kan stap niet verwijderen:";

// Where the current step is saved, as its message numbers the place.
enum SavePlace : int32_t {
  // The numbers appear in the Put-failure message, so each value names the caller that saved.
  kForRefresh = 1,
  kForNew = 2,
  kForChange = 3,
  kForLater = 4,
  kForEarlier = 5,
  kForMapButton = 6,
  kForClosing = 7,
  kForPanelClosing = 8,
};

// The map: yellow lines 2 pixels wide, yellow bold numbers. A step's point is its place on the
// screen in the window's units, 10 units higher for the caption and frame above the client
// area the controls are placed in.
constexpr int32_t kMapColour = 0x00FFFF;
constexpr int32_t kLineWidth = 2;
constexpr int32_t kBold = 700;
constexpr int32_t kRaise = 10;
// Picking follows the mouse every hundredth of a second.
constexpr int32_t kPickTick = 1;
// SPEED given to every step inserted by picking.
constexpr int16_t kNewSpeed = 1000;
// Dialog units between the edit panel and the step text below it.
constexpr int32_t kPanelGap = 4;

// A place in the window's units, used for the map's buttons and lines.
struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// Owns the window and the map for one run. It edits the caller's queue in place, and the queue's
// buffer is the row the panel shows.
class StepsWindow {
 public:
  StepsWindow(ZOVAgentClass& agent, platform::Queue<AgentStepGroup>& steps)
      : agent_(agent), steps_(steps), book_(agent.files()) {}

  void Run();

 private:
  // Positions run from 1 to Rows(); 0 rows means no position is valid.
  int32_t Rows() const { return static_cast<int32_t>(steps_.Records()); }
  // Used in the step text and as the topic that WriteBack replaces.
  std::string Topic() const { return Clip(agent_.ONDERWERP.str()); }

  void PlaceBottomRow();
  void ShowCurrent();
  bool Save(SavePlace place);
  void Renumber();
  void DrawMap();
  void PlayAll();
  void Play(const AgentStepGroup& step);
  void CloseEditPanel();
  void TogglePanel();
  void StartPicking();
  void FollowMouse();
  void InsertPicked();
  void DeleteCurrent();
  void Move(bool later);
  void ChooseMapButton(FieldId button);
  void HandleAccepted(FieldId field);
  void WriteBack();

  ZOVAgentClass& agent_;
  platform::Queue<AgentStepGroup>& steps_;
  StepBook book_;
  ui::Window window_{kWindow};
  // 1-based current row. It is 0 only while there are no rows.
  int32_t position_ = 0;
  // Bound to both step-text strings, the bottom one and the one on the panel.
  platform::CString<101> step_text_;
  bool panel_shown_ = false;
  // While the author points at the place of a new step: the timer runs and the mouse is ours.
  bool picking_ = false;
  // Where the character's corner goes from the mouse while picking: the last played step's.
  CornerOffset pick_offset_;
  platform::region::Point last_mouse_{-1, -1};
  // Client pixels per window unit, set by DrawMap and used to turn screen places into map places.
  double scale_x_ = 1;
  double scale_y_ = 1;
  // The window's last field at opening; the map's controls follow it.
  FieldId last_field_ = ui::kNoField;
  // The last of the map's controls drawn, kNoField when none.
  FieldId map_end_ = ui::kNoField;
  // Filled with FillAnimationList and shown as the animation combo's list.
  platform::Queue<AnimationRecord> animations_;
};

void StepsWindow::Run() {
  // Get fills the buffer and Put writes it back. Binding the panel's controls to its fields
  // therefore makes the panel show and edit whichever row was last fetched.
  AgentStepGroup& row = steps_.buffer;
  window_.Use(kStepText, step_text_);
  window_.Use(kWindow.Equate("?ACTIEVESTAPSTRING2"), step_text_);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:POSITIONX"), row.POSITIONX);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:POSITIONY"), row.POSITIONY);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:SPEED"), row.SPEED);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:DONNOTMOVE"), row.DONNOTMOVE);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:AANWIJSRICHTING"), row.AANWIJSRICHTING);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:ANIBEFOREORAFTER"), row.ANIBEFOREORAFTER);
  window_.Use(kAnimation, row.ANIMATE);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:SPEAK"), row.SPEAK);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:ALLEENTEKST"), row.ALLEENTEKST);
  window_.Use(kWindow.Equate("?AGENTSTAPQUE:CURSORPOSTOVAGENT"), row.CURSORPOSTOVAGENT);
  window_.From(kAnimation, animations_);
  window_.Open();
  window_.Set(ui::kNoField, Prop::Maximize, "1");
  // Inserting needs the numbers to be the positions: a topic's stored numbers may have gaps.
  Renumber();
  // The last row becomes current, so a test with three steps opens on " Stap: 3".
  position_ = Rows();
  if (position_ == 0) {
    step_text_ = std::string(kNoSteps1) + Topic() + std::string(kNoSteps2);
  }
  PlaceBottomRow();
  // Gives the window a region covering all of it, measured from its screen rectangle. This is
  // skipped when the rectangle cannot be read.
  if (platform::region::Rect whole; ui::GetWindowRect(window_.handle(), &whole)) {
    ui::SetWindowRgn(
        window_.handle(),
        platform::region::CreateRectRgn(0, 0, whole.right - whole.left, whole.bottom - whole.top),
        /*redraw=*/true);
  }
  // Must be read before DrawMap, because the map's controls are created at the ids that follow it.
  last_field_ = window_.LastField();
  ZOVAgentClass::FillAnimationList(animations_);
  DrawMap();
  PlayAll();

  while (window_.Accept()) {
    const ui::EventId event = ui::Event();
    const FieldId field = ui::Field();
    if (field == ui::kNoField) {
      if (event == ui::kEventMove) {
        // Cycling refuses the move, so the maximized window stays where it is when dragged.
        window_.Cycle();
      } else if (event == ui::kEventGainFocus) {
        // The window takes the mouse back when it becomes active again during picking.
        if (picking_) ui::SetCapture(window_.handle());
      } else if (event == ui::kEventTimer) {
        if (picking_) FollowMouse();
      } else if (event == ui::kEventPreAlertKey) {
        // The click that places a new step presses nothing under it.
        if (picking_) window_.Cycle();
      } else if (event == ui::kEventAlertKey) {
        // Only a left click while picking inserts a step; Alrt made that click arrive as an alert
        // key.
        if (picking_ && ui::CurrentKeyCode() == ui::kMouseLeft) InsertPicked();
      } else if (event == ui::kEventCloseWindow) {
        break;
      }
      continue;
    }
    if (event != ui::kEventAccepted) continue;
    if (field > last_field_ && field <= map_end_ && (field - last_field_) % 2 == 1) {
      ChooseMapButton(field);
    } else if (field == kClose) {
      break;
    } else {
      HandleAccepted(field);
    }
  }

  // Closing order: free the mouse, stop the character, save the panel's edits into the current
  // row, then write all rows back.
  ui::ReleaseCapture();
  agent_.StopAll("");
  if (Rows() > 0) Save(kForClosing);
  WriteBack();
  window_.Close();
}

// The bottom row sits against the bottom of the maximized window, the panel above it.
void StepsWindow::PlaceBottomRow() {
  // Reads a property's text as a number.
  const auto number = [this](FieldId f, Prop p) {
    return static_cast<int32_t>(platform::TextToNumber(window_.Get(f, p)));
  };
  const int32_t height = number(ui::kNoField, Prop::Height);
  const auto place = [&](FieldId f, int32_t y) { window_.Set(f, Prop::Ypos, std::to_string(y)); };
  // With a window height H and buttons 14 high, the step text lands at H-66, the New/Change/Delete
  // row at H-52, and Refresh and Close at H-35.
  place(kStepText, height - 4 * number(kRefresh, Prop::Height) - 10);
  for (const FieldId f : {kNew, kChange, kDelete})
    place(f, height - 3 * number(f, Prop::Height) - 10);
  for (const FieldId f : {kLater, kEarlier})
    place(f, height - 3 * number(kDelete, Prop::Height) - 10);
  for (const FieldId f : {kRefresh, kClose})
    place(f, height - 2 * number(kClose, Prop::Height) - 7);
  // The panel stands right above the bottom row, where it least often hides the program's own
  // controls.
  const int32_t shift = number(kStepText, Prop::Ypos) - kPanelGap -
                        number(kFirstEntry, Prop::Height) - number(kFirstEntry, Prop::Ypos);
  // Every panel control moves by the same shift, so it keeps its place inside the panel. The panel
  // (y 4, height 182) ends kPanelGap above the step text.
  for (FieldId f = kFirstEntry; f <= kLastEntry; ++f) place(f, number(f, Prop::Ypos) + shift);
}

// The current row into the buffer the panel shows, and the step text for it.
void StepsWindow::ShowCurrent() {
  // With no rows the text names the topic instead of a step number.
  if (Rows() == 0) {
    step_text_ = std::string(kNoSteps1) + Topic() + std::string(kNoSteps2);
    // Nothing of a deleted step stays behind in the fields bound to the buffer.
    steps_.buffer = AgentStepGroup();
  } else {
    steps_.Get(static_cast<size_t>(position_));
    // E.g. " Stap: 2 van Algemeen" for position 2.
    step_text_ = std::string(kStepWord) + std::to_string(position_) + std::string(kOf) + Topic();
  }
  // Redraws the controls from the values bound to them.
  window_.Display();
}

// The panel's values into the current row; a step that cannot be written says so.
bool StepsWindow::Save(SavePlace place) {
  // Without rows there is nothing to write, and nothing to warn about.
  if (Rows() == 0) return true;
  bool saved = true;
  // Put writes the buffer, holding the panel's values, to the row last fetched.
  if (!steps_.Put()) {
    platform::Message(std::string(kNotSaved1) + std::to_string(place) + std::string(kNotSaved2) +
                      platform::Error());
    saved = false;
  }
  // Re-reads the current row, so the buffer holds the stored values. A failure here is reported
  // only when the panel closes, but it makes the result false in every case.
  if (!steps_.Get(static_cast<size_t>(position_))) {
    if (place == kForPanelClosing) platform::Message(std::string(kNotFetched) + platform::Error());
    saved = false;
  }
  return saved;
}

// Numbers follow the positions, 1 to n, as they will be stored.
void StepsWindow::Renumber() {
  // Stored numbers 2, 5, 8 and 11 become 1, 2, 3 and 4. Only rows whose number changes are
  // written. Afterwards the buffer holds the last row, not the current one.
  for (int32_t i = 1; i <= Rows(); ++i) {
    steps_.Get(static_cast<size_t>(i));
    if (steps_.buffer.STEP == i) continue;
    steps_.buffer.STEP = i;
    if (!steps_.Put()) platform::Message(std::string(kNotRenumbered) + platform::Error());
  }
}

void StepsWindow::DrawMap() {
  // Removes the previous map, buttons, lines and region alike, before building it again.
  if (map_end_ != ui::kNoField) window_.Destroy(last_field_ + 1, map_end_);
  map_end_ = ui::kNoField;
  const int32_t n = Rows();
  if (n > 0) {
    platform::region::Rect client;
    ui::GetClientRect(window_.handle(), &client);
    const double width = platform::TextToNumber(window_.Get(ui::kNoField, Prop::Width));
    const double height = platform::TextToNumber(window_.Get(ui::kNoField, Prop::Height));
    // Client pixels per window unit. A zero width or height leaves the scale at 1.
    scale_x_ = width > 0 ? (client.right - client.left) / width : 1;
    scale_y_ = height > 0 ? (client.bottom - client.top) / height : 1;
    const auto point_of = [this](int32_t i) {
      const AgentStepGroup s = steps_.entry(static_cast<size_t>(i));
      // Steps are stored relative to the calling window's corner. With WINDOWPOSX 100 and
      // POSITIONX 100, the button's x is 200 pixels divided by scale_x_.
      return Point{static_cast<int32_t>((s.POSITIONX + agent_.WINDOWPOSX) / scale_x_),
                   static_cast<int32_t>((s.POSITIONY + agent_.WINDOWPOSY) / scale_y_) - kRaise};
    };
    const auto button = [this](FieldId f, int32_t i, Point at) {
      window_.Create(f, ui::ControlType::kButton);
      // The button's text is "&" plus the step number, which ChooseMapButton parses back.
      window_.Set(f, Prop::Text, std::string("&").append(std::to_string(i)));
      window_.Set(f, Prop::Xpos, std::to_string(at.x));
      window_.Set(f, Prop::Ypos, std::to_string(at.y));
      window_.Set(f, Prop::FontColor, std::to_string(kMapColour));
      window_.Set(f, Prop::FontStyle, std::to_string(kBold));
      window_.Set(f, Prop::Trn, "1");
      window_.Set(f, Prop::Flat, "1");
      window_.Set(f, Prop::Skip, "1");
    };
    Point previous = point_of(1);
    button(last_field_ + 1, 1, previous);
    for (int32_t i = 2; i <= n; ++i) {
      const Point at = point_of(i);
      const FieldId line = last_field_ + 2 * i;
      window_.Create(line, ui::ControlType::kLine);
      // Width and height are signed differences, so a line runs back left or up when the next step
      // lies there.
      window_.SetPosition(line, previous.x, previous.y, at.x - previous.x, at.y - previous.y);
      window_.Set(line, Prop::LineWidth, std::to_string(kLineWidth));
      window_.Set(line, Prop::Color, std::to_string(kMapColour));
      button(line + 1, i, at);
      previous = at;
    }
    // Covers the last button; the region below extends it.
    map_end_ = last_field_ + 2 * n + 1;
    window_.SetHidden(last_field_ + 1, map_end_, false);
  }
  // Loads the current row and its text even when the map is empty.
  ShowCurrent();
  if (n > 0) {
    // A region over the whole window after the last button.
    const FieldId region = last_field_ + 2 * n + 2;
    window_.Create(region, ui::ControlType::kRegion);
    window_.SetPosition(
        region, 0, 0,
        static_cast<int32_t>(platform::TextToNumber(window_.Get(ui::kNoField, Prop::Width))),
        static_cast<int32_t>(platform::TextToNumber(window_.Get(ui::kNoField, Prop::Height))));
    window_.SetHidden(region, region, false);
    map_end_ = region;
  }
  // Only the frame, the caption, the bottom row, the panel when shown and the map stay on the
  // screen: the program shows through everywhere else, also before the first step is placed.
  BalloonShape(agent_, window_.handle(), window_.FirstField(),
               n > 0 ? last_field_ + 2 * n + 1 : last_field_, /*rounded_controls=*/0);
}

void StepsWindow::Play(const AgentStepGroup& step) {
  // Picking places the character by the corner of the step played last.
  pick_offset_ = CornerOffsetOf(step.CURSORPOSTOVAGENT.str(), agent_.WIDTH, agent_.HEIGHT);
  // The step is copied into the agent's AGF record, which PlayStep acts on.
  CopyStep(step, &agent_.files().AGF);
  agent_.PlayStep();
}

void StepsWindow::PlayAll() {
  // Stops what is playing, then plays the rows in order 1 to n.
  agent_.StopAll("");
  for (int32_t i = 1; i <= Rows(); ++i) Play(steps_.entry(static_cast<size_t>(i)));
}

void StepsWindow::CloseEditPanel() {
  // Saves even when the panel is hidden, so edits reach the row before the map redraws or a step
  // is played.
  Save(kForPanelClosing);
  agent_.StopAll("");
  if (panel_shown_) window_.SetHidden(kFirstEntry, kLastEntry, true);
  panel_shown_ = false;
  DrawMap();
}

void StepsWindow::TogglePanel() {
  // Without steps the panel would edit none.
  if (Rows() == 0) return;
  Save(kForChange);
  agent_.StopAll("");
  panel_shown_ = !panel_shown_;
  window_.SetHidden(kFirstEntry, kLastEntry, !panel_shown_);
  DrawMap();
}

void StepsWindow::StartPicking() {
  // The panel's edits go into the current row before picking starts.
  if (Rows() > 0) Save(kForNew);
  agent_.StopAll("");
  CloseEditPanel();
  ui::SetCapture(window_.handle());
  // Turns the left mouse button into an alert key, so the placing click reaches the loop.
  window_.Set(ui::kNoField, Prop::Alrt, std::to_string(ui::kMouseLeft), 1);
  window_.Set(ui::kNoField, Prop::Timer, std::to_string(kPickTick));
  picking_ = true;
  last_mouse_ = ui::GetCursorPos();
  // Speed 0 moves the character straight to the cursor plus the step's corner offset.
  agent_.MoveTo(last_mouse_.x + pick_offset_.x, last_mouse_.y + pick_offset_.y, 0);
}

void StepsWindow::FollowMouse() {
  const platform::region::Point mouse = ui::GetCursorPos();
  // A timer tick without cursor movement sends no move.
  if (mouse.x == last_mouse_.x && mouse.y == last_mouse_.y) return;
  last_mouse_ = mouse;
  agent_.MoveTo(mouse.x + pick_offset_.x, mouse.y + pick_offset_.y, 0);
}

void StepsWindow::InsertPicked() {
  // The panel may have been opened from the keyboard meanwhile: its edits are kept, and it
  // opens again on the new step below.
  if (panel_shown_) {
    Save(kForNew);
    panel_shown_ = false;
    window_.SetHidden(kFirstEntry, kLastEntry, true);
  }
  window_.Set(ui::kNoField, Prop::Alrt, "0", 1);
  window_.Set(ui::kNoField, Prop::Timer, "0");
  picking_ = false;
  ui::ReleaseCapture();
  const platform::region::Point mouse = ui::GetCursorPos();
  // The new step goes right after the current one, or first when there are none.
  position_ = Rows() == 0 ? 1 : position_ + 1;
  // Opens a gap in the numbers at position_. With rows 1 to 3 and step 2 current, position_
  // becomes 3 and row 3 is renumbered 4.
  for (int32_t i = Rows(); i >= position_; --i) {
    steps_.Get(static_cast<size_t>(i));
    ++steps_.buffer.STEP;
    if (!steps_.Put()) platform::Message(std::string(kNotRenumbered) + platform::Error());
  }
  // Starts from an empty row, so nothing of the previous row carries over.
  steps_.buffer = AgentStepGroup();
  steps_.buffer.PROCEDURENAME = agent_.PROCEDURENAME.str();
  steps_.buffer.ONDERWERP = agent_.ONDERWERP.str();
  steps_.buffer.STEP = position_;
  steps_.buffer.SPEED = kNewSpeed;
  steps_.buffer.ANIBEFOREORAFTER = "B";
  steps_.buffer.CURSORPOSTOVAGENT = "LB";
  // Stored relative to the calling window: a click at (600, 500) with the window's corner at (100,
  // 50) is stored as (500, 450).
  steps_.buffer.POSITIONX = static_cast<int16_t>(mouse.x - agent_.WINDOWPOSX);
  steps_.buffer.POSITIONY = static_cast<int16_t>(mouse.y - agent_.WINDOWPOSY);
  steps_.Add();
  // Sorting by number puts the new row at position_.
  steps_.Sort({steps_.Asc(&AgentStepGroup::STEP)});
  DrawMap();
  // The panel opens on the new step.
  window_.Post(ui::kEventAccepted, kChange);
}

void StepsWindow::DeleteCurrent() {
  if (Rows() == 0) return;
  // No save first: the panel's unsaved edits belong to the row that is being deleted.
  steps_.Get(static_cast<size_t>(position_));
  steps_.Delete();
  // The step after the deleted one takes its place; after the last, the new last one.
  position_ = std::min(position_, Rows());
  if (Rows() == 0 && panel_shown_) {
    panel_shown_ = false;
    window_.SetHidden(kFirstEntry, kLastEntry, true);
  }
  // Closes the gap the deleted row left in the numbers.
  Renumber();
  DrawMap();
}

void StepsWindow::Move(bool later) {
  if (Rows() == 0) return;
  // The save happens even when the move is refused at either end.
  Save(later ? kForLater : kForEarlier);
  const int32_t other = later ? position_ + 1 : position_ - 1;
  if (other < 1 || other > Rows()) return;
  // Numbers equal positions, so the two rows swap numbers. Moving row 2 later gives row 3 the
  // number 2 and row 2 the number 3; the sort then reorders them and position_ follows the moved
  // step.
  const int32_t step = steps_.buffer.STEP;
  steps_.Get(static_cast<size_t>(other));
  steps_.buffer.STEP = step;
  steps_.Put();
  steps_.Get(static_cast<size_t>(position_));
  steps_.buffer.STEP = later ? step + 1 : step - 1;
  steps_.Put();
  position_ = other;
  steps_.Sort({steps_.Asc(&AgentStepGroup::STEP)});
  DrawMap();
}

void StepsWindow::ChooseMapButton(FieldId button) {
  Save(kForMapButton);
  const std::string text = window_.Get(button, Prop::Text);
  // The number after '&'. Text without '&' is parsed whole, because npos plus 1 is 0.
  const int64_t number = platform::TextToNumber(text.substr(text.find('&') + 1));
  if (number < 1 || number > Rows()) return;
  position_ = static_cast<int32_t>(number);
  ShowCurrent();
  // A hidden panel is opened on the chosen step through the same Accepted event as the "&Wijzig"
  // button.
  if (!panel_shown_) window_.Post(ui::kEventAccepted, kChange);
}

void StepsWindow::HandleAccepted(FieldId field) {
  switch (field) {
    case kRefresh:
      // Without rows there is nothing to save, draw or play.
      if (Rows() == 0) break;
      Save(kForRefresh);
      DrawMap();
      PlayAll();
      break;
    case kNew:
      StartPicking();
      break;
    case kChange:
      TogglePanel();
      break;
    case kDelete:
      DeleteCurrent();
      break;
    case kLater:
    case kEarlier:
      Move(field == kLater);
      break;
    case kTestTopic:
      CloseEditPanel();
      PlayAll();
      break;
    case kTestStep:
      CloseEditPanel();
      if (Rows() > 0) Play(steps_.entry(static_cast<size_t>(position_)));
      break;
    case kPosition:
    // Here these only close the panel.
    case kHide:
      CloseEditPanel();
      break;
    default:
      break;
  }
}

// The topic's stored steps become the rows, numbered 1 to n, or stay as they were.
void StepsWindow::WriteBack() {
  std::vector<AgentStepGroup> rows;
  rows.reserve(steps_.Records());
  // Rows are passed in queue order, which is their step order.
  for (int32_t i = 1; i <= Rows(); ++i) rows.push_back(steps_.entry(static_cast<size_t>(i)));
  // The outcome decides which message is shown, if any.
  switch (book_.ReplaceSteps(Clip(agent_.PROCEDURENAME.str()), Topic(), rows)) {
    case StepBook::Replaced::kReplaced:
      break;
    case StepBook::Replaced::kNotDeleted:
      platform::Message(std::string(kNotDeleted) + platform::Error());
      break;
    case StepBook::Replaced::kNotAdded:
      platform::Message(std::string(kNotAdded) + platform::Error());
      break;
  }
}

}  // namespace

// Blocks on the calling thread until the window closes and the steps have been written back.
void ShowAllSteps(ZOVAgentClass& agent, platform::Queue<AgentStepGroup>& steps) {
  platform::TraceCall("ShowAllSteps");
  StepsWindow(agent, steps).Run();
}

}  // namespace assistant
