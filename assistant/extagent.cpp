/*
 * Builds and tears down the assistant object, opens its step and settings files, and reads and
 * writes its settings and window positions. Init runs once, guarded by TRAINFILEOPEN: it opens
 * both files through OpenOrCreate, then fills the character name and the numeric fields from the
 * settings file, each with a default when no record exists. ReadSetting and SaveSetting share the
 * AGS record buffer of the files given to the constructor, so each call overwrites what the
 * previous one left there. Shutdown marks the object shut down and, when the agent thread runs,
 * posts it a close request and polls until INITIALIZED is 0 again.
 */
#include "assistant/extagent.h"

#include <string>

#include "assistant/leading_integer.h"
#include "assistant/setting_names.h"
#include "platform/core/call_trace.h"
#include "platform/core/error_codes.h"
#include "platform/core/error_state.h"
#include "platform/core/message.h"
#include "platform/core/text.h"
#include "platform/files/keyed/file_system.h"
#include "platform/region/region.h"
#include "platform/ui/desktop.h"
#include "platform/ui/poll_wait.h"
#include "platform/ui/runtime_lock.h"
#include "platform/ui/statements.h"

namespace assistant {
namespace {

using platform::Clip;
using platform::TraceCall;
using platform::files::File;

constexpr std::string_view kDefaultAgentName = "Merlin";
// The byte size of WindowPlacementGroup: three 4-byte fields, two points of 8 and one rectangle of
// 16, so 12 + 16 + 16 = 44.
constexpr int32_t kWindowPlacementLength = 44;
constexpr uint32_t kOpenMode = platform::files::kReadWrite | platform::files::kDenyNone;

constexpr std::string_view kCreateFailed = "Create:";
constexpr std::string_view kOpenFailed = "Open:";

constexpr int32_t kDefaultLanguage = 0x413;

// The runtime's error texts after a failed statement on `file`, as the messages show them,
// and which file it was.
std::string Errors(const File& file) {
  // The runtime's error, a bar, then its file error and the file as messages name it; a failed
  // open of a foreign file gives "Open:Invalid Data File|" followed by the rest.
  return platform::Error() + "|" + platform::FileError() +
         platform::files::FileInMessage(file.name());
}

}  // namespace

// The four queues exist from construction on, and AGENTNAME has its default even when Init never
// runs.
ZOVAgentClass::ZOVAgentClass(AgentFiles& files)
    : BUFFERAGENTEVENTQUE(std::make_unique<Queue<AgentRequestRecord>>()),
      PROCEDURETHREADQUEUE(std::make_unique<Queue<ProcedureThreadRecord>>()),
      EVENTQUEUE(std::make_unique<Queue<AgentEventRecord>>()),
      EXTAGENTBUTTONQUEUE(std::make_unique<Queue<AgentButtonRecord>>()),
      files_(files) {
  TraceCall("ZOVAgentClass.Construct");
  WINDOWPLACEMENT.LENGTH = kWindowPlacementLength;
  AGENTNAME = kDefaultAgentName;
}

ZOVAgentClass::~ZOVAgentClass() {
  TraceCall("ZOVAgentClass.Destruct");
  // Frees the queues in the order they were made, after the trace entry, rather than in the
  // reverse order member destruction would use.
  BUFFERAGENTEVENTQUE.reset();
  PROCEDURETHREADQUEUE.reset();
  EVENTQUEUE.reset();
  EXTAGENTBUTTONQUEUE.reset();
}

void ZOVAgentClass::OpenOrCreate(File& file) {
  if (file.Open(kOpenMode)) return;
  // Only a missing (or empty) file is made anew: one that exists but cannot be opened
  // (damaged, of another layout, out of reach) holds the stored steps or settings.
  if (platform::ErrorCode() != platform::kFileNotFound) {
    platform::Message(std::string(kOpenFailed) + Errors(file));
    return;
  }
  if (!file.Create()) platform::Message(std::string(kCreateFailed) + Errors(file));
  if (!file.Open(kOpenMode)) platform::Message(std::string(kOpenFailed) + Errors(file));
}

bool ZOVAgentClass::ReadSetting(std::string_view setting, std::string* value) {
  files_.AGS.SETTING = setting;
  // Without an open settings file, as before Init or after a failed open, every setting reads as
  // missing and `*value` keeps what it had.
  if (!files_.AGNTSET.is_open() || !files_.AGNTSET.Get(kAgentSetPrimaryKey)) return false;
  *value = files_.AGS.VALUE.str();
  return true;
}

int64_t ZOVAgentClass::ReadNumberSetting(std::string_view setting, int64_t fallback) {
  std::string value;
  // A record without a leading number reads as 0, not as `fallback`: "abc" or "" gives 0, " 3
  // seconds" gives 3, "1033.9" gives 1033.
  return ReadSetting(setting, &value) ? LeadingInteger(value) : fallback;
}

void ZOVAgentClass::Init() {
  platform::ui::AssertRuntimeLockHeld();
  TraceCall("ZOVAgentClass.Init");
  // A second call returns here, so settings stored since the first are not read again.
  if (TRAINFILEOPEN == 1) return;
  if (!Clip(OWNERVARIABELE).empty()) files_.AGNTFILE.set_owner(OWNERVARIABELE);
  OpenOrCreate(files_.AGNTFILE);
  OpenOrCreate(files_.AGNTSET);

  std::string name;
  // Trailing blanks are clipped, and AGENTNAME holds at most 19 characters, so a longer stored
  // name is cut.
  AGENTNAME = ReadSetting(kCharacterSetting, &name) ? Clip(name) : std::string();
  if (Clip(AGENTNAME).empty()) AGENTNAME = kDefaultAgentName;
  // Set even when an open above failed, so the settings are still read and later calls do nothing.
  TRAINFILEOPEN = 1;

  // Each value is narrowed to its field as the runtime assigns: modulo the field's width.
  SPEAKDELAY = static_cast<uint8_t>(ReadNumberSetting(kSpeakDelaySetting, 0));
  SPEAKSPEED = static_cast<uint8_t>(ReadNumberSetting(kSpeakSpeedSetting, 0));
  LANGUAGEID = static_cast<int32_t>(ReadNumberSetting(kLanguageSetting, kDefaultLanguage));
  ASSISTENTBINNENBUREAUBLAD = static_cast<uint8_t>(ReadNumberSetting(kInsideDesktopSetting, 1));
  // A stored 65537 gives 1 in this 16-bit field, 65537 - 65536.
  SLOWDOWNMOUSEVENTS = static_cast<uint16_t>(ReadNumberSetting(kSlowDownSetting, 25));
  TIMEOUTMOUSEEVENT = static_cast<int32_t>(ReadNumberSetting(kTimeOutSetting, 10));
  // A stored -1 gives 255.
  TYPESNELHEID = static_cast<uint8_t>(ReadNumberSetting(kTypingSpeedSetting, 10));
  USEEXTAGENTBUTTON = static_cast<uint8_t>(ReadNumberSetting(kAgentButtonSetting, 1));

  platform::region::Rect desktop;
  if (platform::ui::GetWindowRect(platform::ui::GetDesktopWindow(), &desktop)) {
    DESKTOPPLACEMENT = {desktop.left, desktop.top, desktop.right, desktop.bottom};
  }
}

void ZOVAgentClass::SaveSetting(std::string_view setting, std::string_view value) {
  platform::ui::AssertRuntimeLockHeld();
  files_.AGS.SETTING = Clip(setting);
  // The value is assigned only after the Get, because a Get that finds the record fills the buffer
  // and would overwrite it; the Get also decides between rewriting and adding, so each clipped key
  // keeps one record.
  const bool found = files_.AGNTSET.Get(kAgentSetPrimaryKey);
  files_.AGS.VALUE = Clip(value);  // a longer text is cut to the field's 80 characters
  // The result is not looked at: a setting that cannot be stored is read as its default.
  if (found) {
    files_.AGNTSET.Put();
  } else {
    files_.AGNTSET.Add();
  }
}

void ZOVAgentClass::SetProcedure(std::string_view procedure_name,
                                 platform::ui::WindowHandle window) {
  PROCEDURENAME = Clip(procedure_name);
  PROCEDUREWINDOWHANDLE = window;
}

void ZOVAgentClass::StoreWindowPos(platform::ui::WindowHandle window) {
  platform::region::Rect rect;
  if (!platform::ui::GetWindowRect(window, &rect)) return;
  WINDOWPOSX = rect.left;
  WINDOWPOSY = rect.top;
}

void ZOVAgentClass::SetApplicationWindow(platform::ui::WindowHandle window) {
  platform::ui::AssertRuntimeLockHeld();
  ACTIVEWINDOW = window;
  platform::ui::WindowPlacement placement;
  if (!platform::ui::GetWindowPlacement(window, &placement)) {
    APPLICATIONPOSX = 0;
    APPLICATIONPOSY = 0;
    return;
  }
  WINDOWPLACEMENT.SHOWCMD = placement.show_cmd;
  WINDOWPLACEMENT.RCNORMALPOSITION = {placement.normal.left, placement.normal.top,
                                      placement.normal.right, placement.normal.bottom};
  // Counts as origin 0, 0 only when the window is maximized and the Type property read with
  // kNoField is the application type; otherwise the normal rectangle's top-left corner is used.
  const bool maximized_frame =
      placement.show_cmd == platform::ui::kSwShowMaximized &&
      platform::ui::GetPropNumber(platform::ui::kNoField, platform::ui::Prop::Type) ==
          static_cast<int32_t>(platform::ui::ControlType::kApplication);
  APPLICATIONPOSX = maximized_frame ? 0 : placement.normal.left;
  APPLICATIONPOSY = maximized_frame ? 0 : placement.normal.top;
}

void ZOVAgentClass::Shutdown() {
  platform::ui::AssertRuntimeLockHeld();
  TraceCall("ZOVAgentClass.Shutdown");
  // From now on no action starts the agent thread again: a playback still running would
  // otherwise wait for a thread that nobody ends.
  shut_down_ = true;
  // Without a running agent thread nothing is closed: the step file stays open.
  if (INITIALIZED == 0) return;
  if (TRAINFILEOPEN == 1) files_.AGNTFILE.Close();
  if (AGENTLOADED == 1) UnloadAgent();
  PostRequest(platform::ui::kEventCloseWindow);
  // Waits for the agent thread to close its window, at most TimeoutMs.
  platform::ui::PollUntil([&] { return INITIALIZED == 0; }, TimeoutMs());
}

}  // namespace assistant
