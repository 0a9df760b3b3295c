// The agent thread of ZOVAgentClass: the hidden window that hosts the character control, the
// request events 500h to 520h with their automation texts, and the ring of request records.
#include <cstdio>
#include <string>

#include "assistant/extagent.h"
#include "assistant/leading_integer.h"
#include "assistant/speech_text.h"
#include "platform/agent/character.h"
#include "platform/core/message.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/keyed/file_system.h"
#include "platform/ui/desktop.h"
#include "platform/ui/ole_control.h"
#include "platform/ui/poll_wait.h"
#include "platform/ui/runtime_lock.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace assistant {
namespace {

using platform::Clip;
using platform::ui::ControlDecl;
using platform::ui::PollTurn;
using platform::ui::PollUntil;

// The control is created from this server name, and AgentThread also copies it into AGENTSERVER.
constexpr std::string_view kAgentServer = "Agent.Control.2";
// A single control, hidden and of zero size, so the agent window shows nothing of its own.
constexpr ControlDecl kAgentControls[] = {
    platform::ui::Ole("?AGENTOLECONTROL", kAgentServer, {0, 0, 0, 0}).Hidden().Skip(),
};
// Placed at -100,-100 with zero size, so the window stays out of sight.
constexpr platform::ui::WindowStructure kAgentWindow{
    "extagent", "P22$AGENTWINDOW",  platform::ui::WindowKind::kPlain,
    "",         {-100, -100, 0, 0}, kAgentControls};
// AgentControl finds the control by this equate. The assert stops the build if a change to the
// control list moves the control away from 1.
constexpr platform::ui::FieldId kAgentOleControl = kAgentWindow.Equate("?AGENTOLECONTROL");
static_assert(kAgentOleControl == 1);

// The request events.
constexpr int32_t kLoad = 0x500;
// The values skip 0x50A to 0x50F. Serve's default case ignores those numbers when they arrive.
constexpr int32_t kUnload = 0x501;
constexpr int32_t kShow = 0x502;
constexpr int32_t kHide = 0x503;
constexpr int32_t kSpeak = 0x504;
constexpr int32_t kThink = 0x505;
constexpr int32_t kMoveTo = 0x506;
constexpr int32_t kGestureAt = 0x507;
constexpr int32_t kHeight = 0x508;
constexpr int32_t kWidth = 0x509;
constexpr int32_t kPlay = 0x510;
constexpr int32_t kActivate = 0x511;
constexpr int32_t kWait = 0x512;
constexpr int32_t kInterrupt = 0x513;
constexpr int32_t kStop = 0x514;
constexpr int32_t kStopAll = 0x515;
constexpr int32_t kShowProperties = 0x516;
// Not in Serve's switch: its effect comes from Serve flushing the deferred events before the
// switch.
constexpr int32_t kResume = 0x517;  // carries out what waited during a pause
constexpr int32_t kLeft = 0x518;
constexpr int32_t kTop = 0x519;
// kLanguageRequest comes from extagent.h. AgentThread serves only events from kLoad up to this
// one, so it must be at least 0x519, or kLeft and kTop would never be answered.
constexpr int32_t kLanguage = kLanguageRequest;

// LoadAgent falls back to this name when AGENTNAME is blank.
constexpr std::string_view kDefaultAgentName = "Merlin";
constexpr std::string_view kNoAgentGiven = "U heeft geen MS Agent opgegeven";
constexpr std::string_view kNoAcsFile1 = "Er kan van MS Agent ";
constexpr std::string_view kNoAcsFile2 = " geen bijhorend ACS bestand gevonden worden!";
// The texts below keep their slips ("Microft", "unavaible").
constexpr std::string_view kFileMissing1 = "The Microft Agent file ";
constexpr std::string_view kFileMissing2 = " for the agent ";
// SetAgent shows the message ending in Set and LoadAgent the one ending in LOAD, so the text tells
// which of the two found the file missing.
constexpr std::string_view kFileMissingSet =
    " can not be found!|Microsoft agents will be unavaible (Set)!";
constexpr std::string_view kFileMissingLoad =
    " can not be found!|Microsoft agents will be unavaible (LOAD)!";

// The media events are kShow through kGestureAt (show, hide, speak, think, move, gesture) plus
// kPlay. These are the ones held back during a pause. For example kHeight, 0x508, is not media and
// runs at once even when paused.
bool IsMedia(int32_t event) { return (event >= kShow && event <= kGestureAt) || event == kPlay; }

// The character file of `name` under the data directory.
std::string CharacterFile(std::string_view name) {
  using platform::JoinPath;
  // Builds DataDirectory/Msagent/CHARS/<name>.ACS. For example, Bob gives
  // .../Msagent/CHARS/Bob.ACS. SetAgent passes a name it has already clipped.
  return JoinPath(JoinPath(JoinPath(platform::DataDirectory(), "Msagent"), "CHARS"),
                  std::string(name) + ".ACS");
}

platform::ui::OleControl* AgentControl(platform::ui::Window& window) {
  // The dynamic_cast gives null when the control at the equate is absent or is not an OLE control.
  return dynamic_cast<platform::ui::OleControl*>(window.control(kAgentOleControl));
}

// The control of the agent window on the calling thread; set while its loop runs.
thread_local platform::ui::OleControl* t_control = nullptr;

// Usable only on the agent thread while its loop runs, because t_control is thread-local and null
// everywhere else. Serve and ServeRing run there.
std::string Read(std::string_view text) { return t_control->Read(text); }

}  // namespace

// TIMEOUTMOUSEEVENT is taken as seconds and widened to 64 bits before multiplying, so 30 becomes
// 30000 ms.
int64_t ZOVAgentClass::TimeoutMs() const { return int64_t{TIMEOUTMOUSEEVENT} * 1000; }

// The automation path of the current character. For example, the name Bob gives Characters("Bob").
std::string ZOVAgentClass::Character() const { return "Characters(\"" + Clip(AGENTNAME) + "\")"; }

// Returns at once if already initialized or shut down. It resets the ring, its indexes and the
// position counters, and empties the waiting queue before any thread serves, so no old request is
// replayed. It then waits, releasing the runtime lock so the agent thread can run, for the window
// to open. Finally it loads the character under the names already set. The file name argument is
// not used.
void ZOVAgentClass::Start(std::string_view agent_name, std::string_view /*file_name*/) {
  platform::ui::AssertRuntimeLockHeld();
  if (INITIALIZED == 1 || shut_down_) return;
  TRAINMODEON = 1;
  // A blank name keeps the current AGENTNAME.
  if (!Clip(agent_name).empty()) AGENTNAME = agent_name;
  Init();
  for (AgentRequestRecord& r : BUFFERAGENTEVENT) r = AgentRequestRecord{};
  // Both ring indexes count from 1. BUFFERINDEX is the next record to serve and BUFFERPOS the next
  // to fill; when ring_waiting_ is 0 the ring is empty.
  BUFFERINDEX = 1;
  BUFFERPOS = 1;
  ring_waiting_ = 0;
  position_questions_ = position_answers_ = 0;
  BUFFERAGENTEVENTQUE->Free();
  if (AGENTWINDOWTHREAD == 0) {
    AGENTWINDOWTHREAD = platform::ui::Start([this] { AgentThread(); });
    // A thread number of 0 means no thread was made, so nothing waits for the window.
    if (AGENTWINDOWTHREAD == 0) return;
  }
  // Only the agent window's OpenWindow sets INITIALIZED; a window that never opens ends the
  // wait at its time-out, as if the thread were not running.
  PollUntil([&] { return INITIALIZED == 1 || AGENTWINDOWTHREAD == 0; }, TimeoutMs(),
            PollTurn::kReleaseLock);
  // After a time-out INITIALIZED stays 0, so the next Ready or LoadAgent call tries Start again.
  if (INITIALIZED == 0) return;
  // Blank names make LoadAgent keep AGENTNAME and AGENTFILENAME, with the default name if none is
  // set.
  LoadAgent("", "");
}

// Runs for the life of the agent window. It opens the hidden window, creates the control if needed
// and connects it, then serves posted request events until the accept loop ends. Clearing
// INITIALIZED and AGENTWINDOWTHREAD at the end stops every PollUntil that also waits for the
// thread to end, and makes the next Ready start a new thread.
void ZOVAgentClass::AgentThread() {
  platform::ui::Window window(kAgentWindow);
  window.Open(PARENTWINDOW);
  AGENTSERVER = kAgentServer;
  platform::ui::OleControl* control = AgentControl(window);
  // The control is created only when the window has not already given it an object.
  if (!control->holds_object()) (void)control->Create(Clip(AGENTSERVER));
  control->SetMember("Connected", 1);
  platform::ui::Display();
  // Every event of the character is accepted and has no further effect.
  control->SetEventHandler([](const platform::ui::OleEvent&) {});
  // Set before the loop so that the Read calls in Serve reach this control, and cleared once the
  // loop ends.
  t_control = control;
  while (window.Accept()) {
    const int32_t event = platform::ui::Event();
    // OpenWindow arrives through the same loop, so INITIALIZED turns 1 only once the window is
    // really open, which is what Start polls for.
    if (event == platform::ui::kEventOpenWindow) INITIALIZED = 1;
    if (event >= kLoad && event <= kLanguage) Serve(event);
  }
  t_control = nullptr;
  INITIALIZED = 0;
  AGENTWINDOWTHREAD = 0;
  window.Close();
}

// Carries out one request event on the agent thread. During a pause, media events are stored in
// deferred_ and nothing else happens. Once the pause ends, the stored events are served first, in
// their order, before this one, so a request made after the pause cannot overtake those made
// during it.
void ZOVAgentClass::Serve(int32_t event) {
  if (AGENTPAUZE == 1 && IsMedia(event)) {
    // They wait here, in their order; a ring request's record waits in the ring meanwhile.
    deferred_.push_back(event);
    return;
  }
  if (AGENTPAUZE == 0) {
    std::vector<int32_t> deferred;
    // The list is swapped out before the loop, so the recursive Serve calls see an empty deferred_
    // and do not replay it.
    deferred.swap(deferred_);
    for (int32_t e : deferred) Serve(e);
  }
  const std::string c = Character();
  switch (event) {
    case kLoad:
      // The load also sets the language, reads the character's size back into HEIGHT and WIDTH,
      // and resets speech. Setting AGENTLOADED last is what ends the wait in LoadAgent.
      Read("Characters.Load(\"" + Clip(AGENTNAME) + "\", " + Clip(AGENTFILENAME) + ")");
      t_control->Assign(c + ".LanguageID", LANGUAGEID);
      HEIGHT = static_cast<int32_t>(LeadingInteger(Read(c + ".Height")));
      WIDTH = static_cast<int32_t>(LeadingInteger(Read(c + ".Width")));
      // With SPEAKSPEED 120 the call sent is Speak("\Rst\\spd=120\"). With 0 or less only
      // Speak("\Rst\") is sent.
      AGENTREQUEST =
          Read(SPEAKSPEED > 0 ? c + ".Speak(\"\\Rst\\\\spd=" + std::to_string(SPEAKSPEED) + "\\\")"
                              : c + ".Speak(\"\\Rst\\\")");
      AGENTLOADED = 1;
      break;
    case kUnload:
      Read("Characters.UnLoad(\"" + Clip(AGENTNAME) + "\")");
      AGENTLOADED = 0;
      break;
    case kShow:
      // ShowAgent and HideAgent set FASTANIMATIONS just before posting, and it is reset after use,
      // so it applies only to this one request.
      Read(c + (FASTANIMATIONS == 1 ? ".Show(True)" : ".Show(False)"));
      FASTANIMATIONS = 0;
      break;
    case kHide:
      Read(c + (FASTANIMATIONS == 1 ? ".Hide(True)" : ".Hide"));
      FASTANIMATIONS = 0;
      break;
    case kSpeak:
    case kThink:
    case kMoveTo:
    case kGestureAt:
    case kPlay:
      // Each such event serves one ring record, the oldest still waiting.
      ServeRing();
      break;
    case kHeight:
      t_control->Assign(c + ".Height", HEIGHT);
      break;
    case kWidth:
      t_control->Assign(c + ".Width", WIDTH);
      break;
    case kActivate:
      t_control->Call(c + ".Activate(" + std::to_string(ACTIVATESTATUS) + ")");
      break;
    case kWait:
      t_control->Call(c + ".Wait " + STOPREQUEST.str());
      break;
    case kInterrupt:
      t_control->Call(c + ".Interrupt(" + STOPREQUEST.str() + ")");
      break;
    case kStop:
      t_control->Call(c + ".Stop(" + STOPREQUEST.str() + ")");
      // Stopping during a pause also finishes the unserved ring records with an empty answer and
      // drops the deferred events.
      if (AGENTPAUZE == 1) DropWaitingMedia();
      break;
    case kStopAll:
      // A blank type stops everything and returns the character to its rest pose; otherwise only
      // the given type stops.
      if (Clip(STOPTYPE).empty()) {
        Read(c + ".StopAll");
        Read(c + ".Play(\"RestPose\")");
      } else {
        Read(c + ".StopAll(\"" + STOPTYPE.str() + "\")");
      }
      if (AGENTPAUZE == 1) DropWaitingMedia();
      break;
    case kShowProperties:
      Read("ShowDefaultCharacterProperties");
      break;
    case kLeft:
      // The answer counter is raised only after XPOS is stored, so AskPosition reads the new value
      // once it sees its ticket answered.
      XPOS = static_cast<int32_t>(LeadingInteger(Read(c + ".Left")));
      ++position_answers_;
      break;
    case kTop:
      YPOS = static_cast<int32_t>(LeadingInteger(Read(c + ".Top")));
      ++position_answers_;
      break;
    case kLanguage:
      t_control->Assign(c + ".LanguageID", LANGUAGEID);
      break;
    default:
      break;
  }
}

// Carries out every waiting ring request in order: a posted ring event only wakes the
// thread, so the ring and the events cannot get out of step.
void ZOVAgentClass::ServeRing() {
  // One ring record per ring event, so the character gets every request in the order it
  // was asked, showing and hiding among them.
  if (ring_waiting_ > 0 && AGENTPAUZE == 0) {
    // BUFFERINDEX counts from 1, so ring position 1 is element 0.
    AgentRequestRecord& r = BUFFERAGENTEVENT[BUFFERINDEX - 1];
    const std::string c = Character();
    std::string answer;
    switch (r.EVENT) {
      case kSpeak: {
        const std::string text = PrepareSpeech(r.STRINGVALUE.str(), SPEAKDELAY);
        answer = Read(NOVOICE == 1 ? c + ".Speak(\"\\Vol=1\\\r" + text + "\")"
                                   : c + ".Speak(\"" + text + "\")");
        break;
      }
      case kThink:
        answer = Read(c + ".Think(\"" + r.STRINGVALUE.str() + "\")");
        break;
      case kMoveTo:
        // Only moves are clamped to the desktop; GestureAt uses its coordinates as given.
        Clamp(r);
        answer = Read(c + ".MoveTo(" + std::to_string(r.XPOS) + "," + std::to_string(r.YPOS) +
                      (r.SPEED < 0 ? ")" : "," + std::to_string(r.SPEED) + ")"));
        break;
      case kGestureAt:
        answer =
            Read(c + ".GestureAt(" + std::to_string(r.XPOS) + "," + std::to_string(r.YPOS) + ")");
        break;
      case kPlay:
        answer = Read(c + ".Play(\"" + r.STRINGVALUE.str() + "\")");
        break;
      default:
        break;
    }
    // The answer is kept in AGENTREQUEST, and the ring record gets the text as that field stores
    // it.
    AGENTREQUEST = answer;
    CompleteRing(AGENTREQUEST.str());
  }
}

// Finishes the oldest ring record. It removes the first waiting-queue entry with the same event,
// stores the answer, marks the record done and advances BUFFERINDEX, wrapping from kRingSize to 1.
// Entries are matched by event only. Because ring and queue are filled in the same order, the
// earliest entry of that event is the one being served.
void ZOVAgentClass::CompleteRing(const std::string& answer) {
  AgentRequestRecord& r = BUFFERAGENTEVENT[BUFFERINDEX - 1];
  Queue<AgentRequestRecord>& waiting = *BUFFERAGENTEVENTQUE;
  for (size_t i = 1; i <= waiting.Records(); ++i) {
    if (waiting.entry(i).EVENT == r.EVENT) {
      waiting.Get(i);
      waiting.Delete();
      break;
    }
  }
  r.REQUEST = answer;
  r.DONE = 1;
  BUFFERINDEX = BUFFERINDEX == kRingSize ? 1 : BUFFERINDEX + 1;
  --ring_waiting_;
}

void ZOVAgentClass::DropWaitingMedia() {
  while (ring_waiting_ > 0) CompleteRing("");
  deferred_.clear();
}

// Applies only when ASSISTENTBINNENBUREAUBLAD is 1, and keeps the character's top-left corner
// within the desktop. For example, RIGHT 1024, WIDTH 128 and XPOS 1000 give 896. A RIGHT or BOTTOM
// of 0 or less skips that upper bound, but the lower bound of 0 still holds.
void ZOVAgentClass::Clamp(AgentRequestRecord& move) const {
  if (ASSISTENTBINNENBUREAUBLAD != 1) return;
  if (move.XPOS < 0) move.XPOS = 0;
  if (DESKTOPPLACEMENT.RIGHT > 0 && move.XPOS > DESKTOPPLACEMENT.RIGHT - WIDTH) {
    move.XPOS = DESKTOPPLACEMENT.RIGHT - WIDTH;
  }
  if (move.YPOS < 0) move.YPOS = 0;
  if (DESKTOPPLACEMENT.BOTTOM > 0 && move.YPOS > DESKTOPPLACEMENT.BOTTOM - HEIGHT) {
    move.YPOS = DESKTOPPLACEMENT.BOTTOM - HEIGHT;
  }
}

// Every public request checks this first. It starts the agent on demand and tells whether requests
// can be posted; with need_loaded it also requires a loaded character. The runtime lock must be
// held.
bool ZOVAgentClass::Ready(bool need_loaded) {
  platform::ui::AssertRuntimeLockHeld();
  if (shut_down_) return false;
  if (INITIALIZED == 0) Start(AGENTNAME.str());
  // Start can return without initializing, for example after a time-out, so INITIALIZED is checked
  // again.
  if (INITIALIZED == 0) return false;
  return !need_loaded || AGENTLOADED == 1;
}

void ZOVAgentClass::Resume() {
  // Cleared before the post, so the Serve call that wakes flushes deferred_ and reaches the
  // waiting ring records.
  AGENTPAUZE = 0;
  // The requests of the pause were posted already: the thread is woken to carry them out
  // now, not at the next request.
  if (AGENTWINDOWTHREAD != 0) PostRequest(kResume);
}

void ZOVAgentClass::PostRequest(int32_t event) {
  // Delivered to the thread in AGENTWINDOWTHREAD, whose accept loop hands the event to Serve.
  platform::ui::Post(event, platform::ui::kNoField, AGENTWINDOWTHREAD);
}

// Adds one request to the ring and to the waiting queue and posts its event; at most kRingSize
// requests wait. When the ring is full the request is dropped, and one line is logged until a
// request fits again.
void ZOVAgentClass::RingRequest(const AgentRequestRecord& request, std::string_view name) {
  if (ring_waiting_ > 0 && request.EVENT == kMoveTo && request.SPEED == 0) {
    // A picking timer asks for a move every hundredth of a second: a speed-0 move after a
    // waiting one only changes where that one goes.
    const int32_t newest = BUFFERPOS == 1 ? kRingSize : BUFFERPOS - 1;
    AgentRequestRecord& last = BUFFERAGENTEVENT[newest - 1];
    Queue<AgentRequestRecord>& waiting = *BUFFERAGENTEVENTQUE;
    // Only an unserved speed-0 move is rewritten. The newest waiting-queue entry gets the same
    // coordinates, and no event is posted, since the waiting move already has one.
    if (last.EVENT == kMoveTo && last.SPEED == 0 && last.DONE == 0 && waiting.Records() > 0) {
      last.XPOS = request.XPOS;
      last.YPOS = request.YPOS;
      waiting.Get(waiting.Records());
      waiting.buffer.XPOS = request.XPOS;
      waiting.buffer.YPOS = request.YPOS;
      waiting.Put();
      return;
    }
  }
  if (ring_waiting_ >= kRingSize) {
    if (!refusing_) {
      std::fprintf(stderr, "assistant: %d requests wait for the character; %s dropped\n", kRingSize,
                   std::string(name).c_str());
      refusing_ = true;
    }
    return;
  }
  // Cleared on each accepted request, so the next overflow logs again.
  refusing_ = false;
  AgentRequestRecord& r = BUFFERAGENTEVENT[BUFFERPOS - 1];
  r.EVENT = request.EVENT;
  r.DONE = 0;
  // Only the fields the event uses are copied; the other fields keep what an earlier request left
  // in this ring slot.
  switch (request.EVENT) {
    case kSpeak:
    case kThink:
    case kPlay:
      r.STRINGVALUE = request.STRINGVALUE.view();
      break;
    case kMoveTo:
      r.XPOS = request.XPOS;
      r.YPOS = request.YPOS;
      r.SPEED = request.SPEED;
      break;
    default:
      r.XPOS = request.XPOS;
      r.YPOS = request.YPOS;
      break;
  }
  Queue<AgentRequestRecord>& waiting = *BUFFERAGENTEVENTQUE;
  waiting.buffer = r;
  // The waiting-queue copy carries the caller's operation name. The ring record's REQUEST is
  // replaced by the answer once it is served.
  waiting.buffer.REQUEST = name;
  waiting.Add();
  BUFFERPOS = BUFFERPOS == kRingSize ? 1 : BUFFERPOS + 1;
  ++ring_waiting_;
  // Posted only after the record is in the ring, so ServeRing always finds it waiting.
  PostRequest(request.EVENT);
}

// Chooses the character and its file and checks that the file exists. It returns 1 on success and
// 0 otherwise, showing a message for each failure. A file without a name is refused. A name
// without a file takes the character file under the data directory: Bob with no file gives
// .../Msagent/CHARS/Bob.ACS.
uint8_t ZOVAgentClass::SetAgent(std::string_view agent_name, std::string_view file_name) {
  if (!Ready(/*need_loaded=*/false)) return 0;
  const std::string name = Clip(agent_name);
  const std::string file = Clip(file_name);
  if (name.empty() && !file.empty()) {
    platform::Message(kNoAgentGiven);
    return 0;
  }
  if (!name.empty()) AGENTNAME = name;
  // With both arguments blank, AGENTFILENAME becomes blank and the next check reports that no file
  // was found.
  AGENTFILENAME = !name.empty() && file.empty() ? CharacterFile(name) : file;
  if (Clip(AGENTFILENAME).empty()) {
    platform::Message(std::string(kNoAcsFile1) + Clip(AGENTNAME) + std::string(kNoAcsFile2));
    return 0;
  }
  if (platform::files::Exists(Clip(AGENTFILENAME))) return 1;
  platform::Message(std::string(kFileMissing1) + Clip(AGENTFILENAME) + std::string(kFileMissing2) +
                    Clip(AGENTNAME) + std::string(kFileMissingSet));
  // A missing file is forgotten, so a later LoadAgent derives it again from the name.
  AGENTFILENAME = "";
  return 0;
}

// Starts the agent if needed, then settles the name and file: given ones win, then the current
// ones, then the default name and its character file. It checks the file, posts kLoad, and waits
// with the runtime lock released until the character is loaded, the thread ends, or the time-out
// passes.
void ZOVAgentClass::LoadAgent(std::string_view agent_name, std::string_view file_name) {
  platform::ui::AssertRuntimeLockHeld();
  if (shut_down_) return;
  if (INITIALIZED == 0) Start(agent_name, file_name);
  if (INITIALIZED == 0) return;
  if (!Clip(agent_name).empty()) AGENTNAME = agent_name;
  if (!Clip(file_name).empty()) AGENTFILENAME = file_name;
  if (Clip(AGENTNAME).empty()) AGENTNAME = kDefaultAgentName;
  if (Clip(AGENTFILENAME).empty()) {
    // SetAgent fills AGENTFILENAME from the name, or reports why it cannot.
    if (SetAgent(AGENTNAME.str(), "") == 0) return;
  } else if (!platform::files::Exists(Clip(AGENTFILENAME))) {
    platform::Message(std::string(kFileMissing1) + Clip(AGENTFILENAME) +
                      std::string(kFileMissing2) + Clip(AGENTNAME) + std::string(kFileMissingLoad));
    return;
  }
  PostRequest(kLoad);
  PollUntil([&] { return AGENTLOADED == 1 || AGENTWINDOWTHREAD == 0; }, TimeoutMs(),
            PollTurn::kReleaseLock);
}

// Does nothing without an agent thread. Otherwise it waits up to TimeoutMs for AGENTLOADED to fall
// to 0 or for the thread to end.
void ZOVAgentClass::UnloadAgent() {
  platform::ui::AssertRuntimeLockHeld();
  if (AGENTWINDOWTHREAD == 0) return;
  PostRequest(kUnload);
  PollUntil([&] { return AGENTLOADED == 0 || AGENTWINDOWTHREAD == 0; }, TimeoutMs());
}

void ZOVAgentClass::ShowAgent(uint8_t fast) {
  if (!Ready()) return;
  // Read by Serve when the event arrives. Show is a media event, so during a pause it waits with
  // the other media.
  FASTANIMATIONS = fast;
  PostRequest(kShow);
}

void ZOVAgentClass::HideAgent(uint8_t fast) {
  if (!Ready()) return;
  FASTANIMATIONS = fast;
  PostRequest(kHide);
}

void ZOVAgentClass::Speak(std::string_view text) {
  if (!Ready()) return;
  AgentRequestRecord r;
  r.EVENT = kSpeak;
  // The text is clipped before it is stored. Going through the ring keeps the order of requests
  // and records each answer.
  r.STRINGVALUE = Clip(text);
  RingRequest(r, "Speak");
}

void ZOVAgentClass::Think(std::string_view text) {
  if (!Ready()) return;
  AgentRequestRecord r;
  r.EVENT = kThink;
  r.STRINGVALUE = Clip(text);
  RingRequest(r, "Think");
}

void ZOVAgentClass::MoveTo(int32_t x, int32_t y, int32_t speed) {
  if (!Ready()) return;
  AgentRequestRecord r;
  r.EVENT = kMoveTo;
  r.XPOS = x;
  r.YPOS = y;
  r.SPEED = speed;
  RingRequest(r, "MoveTo");
}

// Converts a position in the active window's units into screen pixels, then moves the character so
// that the given corner of it lands there. The window's restored rectangle gives the origin and
// scale. A maximized application frame instead takes its scale from the desktop rectangle, with
// origin 0,0.
void ZOVAgentClass::MoveToClarionPos(int32_t x, int32_t y, int32_t speed, std::string_view corner) {
  if (!Ready()) return;
  using platform::ui::GetPropNumber;
  using platform::ui::Prop;
  const platform::ui::WindowHandle window = GetPropNumber(0, Prop::Handle);
  platform::ui::WindowPlacement placement;
  const bool read = platform::ui::GetWindowPlacement(window, &placement);
  if (read) {
    // WINDOWPLACEMENT keeps the last placement read. When reading fails the older one stays, and
    // the scale below uses it with origin 0,0.
    WINDOWPLACEMENT.SHOWCMD = placement.show_cmd;
    WINDOWPLACEMENT.RCNORMALPOSITION = {placement.normal.left, placement.normal.top,
                                        placement.normal.right, placement.normal.bottom};
  }
  const bool maximized_frame =
      read && placement.show_cmd == platform::ui::kSwShowMaximized &&
      GetPropNumber(0, Prop::Type) == static_cast<int32_t>(platform::ui::ControlType::kApplication);
  const double origin_x = read && !maximized_frame ? placement.normal.left : 0;
  const double origin_y = read && !maximized_frame ? placement.normal.top : 0;
  // A maximized frame's units are those of the desktop it fills, so its scale comes from
  // the desktop, not from the rectangle it is restored to.
  WindowPlacementGroup::Rect n = WINDOWPLACEMENT.RCNORMALPOSITION;
  if (platform::region::Rect desktop;
      maximized_frame && platform::ui::GetWindowRect(platform::ui::GetDesktopWindow(), &desktop)) {
    n = {desktop.left, desktop.top, desktop.right, desktop.bottom};
  }
  const int64_t width = GetPropNumber(0, Prop::Width);
  const int64_t height = GetPropNumber(0, Prop::Height);
  // A window of no width or height takes the position as pixels instead of dividing by 0.
  double px = origin_x + (width != 0 ? double{1} * x * (n.RIGHT - n.LEFT) / width : x);
  double py = origin_y + (height != 0 ? double{1} * y * (n.BOTTOM - n.TOP) / height : y);
  const std::string c = Clip(corner);
  // RB moves the character left by WIDTH, LO moves it up by HEIGHT, and RO does both. Any other
  // corner, LB and MM included, centres the character on the point, so a WIDTH of 128 moves it 64
  // to the left.
  if (c == "RB") {
    px -= WIDTH;
  } else if (c == "LO") {
    py -= HEIGHT;
  } else if (c == "RO") {
    px -= WIDTH;
    py -= HEIGHT;
  } else {
    px -= WIDTH / 2;
    py -= HEIGHT / 2;
  }
  AgentRequestRecord r;
  r.EVENT = kMoveTo;
  // The casts truncate toward zero, so 199.7 becomes 199.
  r.XPOS = static_cast<int32_t>(px);
  r.YPOS = static_cast<int32_t>(py);
  r.SPEED = speed;
  RingRequest(r, "MoveToClarionPos");
}

void ZOVAgentClass::GestureAt(int32_t x, int32_t y) {
  if (!Ready()) return;
  AgentRequestRecord r;
  r.EVENT = kGestureAt;
  r.XPOS = x;
  r.YPOS = y;
  RingRequest(r, "GestureAt");
}

void ZOVAgentClass::SetSize(int32_t height, int32_t width) {
  if (!Ready()) return;
  // A height or width of 0 leaves that dimension alone; each one given is stored and posted as its
  // own event.
  if (height != 0) {
    HEIGHT = height;
    PostRequest(kHeight);
  }
  if (width != 0) {
    WIDTH = width;
    PostRequest(kWidth);
  }
}

void ZOVAgentClass::Play(std::string_view animation) {
  if (!Ready()) return;
  AgentRequestRecord r;
  r.EVENT = kPlay;
  // Unlike Speak and Think, the animation name is stored as given, without Clip.
  r.STRINGVALUE = animation;
  RingRequest(r, "Play");
}

void ZOVAgentClass::Activate(uint8_t state) {
  if (!Ready()) return;
  ACTIVATESTATUS = state;
  PostRequest(kActivate);
}

void ZOVAgentClass::Wait(std::string_view request) {
  if (!Ready()) return;
  // STOPREQUEST is read when Serve handles the event, not when it is posted.
  STOPREQUEST = request;
  PostRequest(kWait);
}

void ZOVAgentClass::Interrupt(std::string_view request) {
  if (!Ready()) return;
  STOPREQUEST = request;
  PostRequest(kInterrupt);
}

void ZOVAgentClass::Stop(std::string_view request) {
  if (!Ready()) return;
  STOPREQUEST = request;
  PostRequest(kStop);
}

void ZOVAgentClass::StopAll(std::string_view type) {
  if (!Ready()) return;
  STOPTYPE = type;
  PostRequest(kStopAll);
}

void ZOVAgentClass::ShowDefaultCharacterProperties() {
  if (!Ready()) return;
  PostRequest(kShowProperties);
}

// The agent thread raises a counter once it has read the position, so a position of -9999
// is answered as it is and a thread that has ended cannot hold the caller for ever.
int32_t ZOVAgentClass::AskPosition(int32_t event, int32_t* field) {
  if (!Ready()) return 0;
  // The agent thread answers in the order it was asked: this one is answered once every
  // question before it is.
  const uint64_t ticket = ++position_questions_;
  PostRequest(event);
  // After a time-out or the end of the thread, the value stored last in XPOS or YPOS is returned.
  PollUntil([&] { return position_answers_ >= ticket || AGENTWINDOWTHREAD == 0; }, TimeoutMs());
  return *field;
}

int32_t ZOVAgentClass::GetXPos() { return AskPosition(kLeft, &XPOS); }

int32_t ZOVAgentClass::GetYPos() { return AskPosition(kTop, &YPOS); }

void ZOVAgentClass::FillAnimationList(platform::QueueBase& queue) {
  for (const std::string_view name : platform::agent::kAnimationNames) {
    // Each name is written as text into field 1 of the queue's buffer before each Add, such as
    // ANISETTING of AnimationRecord. One row is added per name in kAnimationNames.
    platform::SetFieldText(queue.layout().field(1), queue.buffer_address(), name);
    queue.Add();
  }
}

}  // namespace assistant
