// The records of the assistant's queues: the request ring's element (also the record of the
// queue of waiting requests), the open procedure windows, the window event being replayed, the
// assistant buttons made on windows, the topics of a procedure, and the train window's lists
// of procedures, languages and animations.
#pragma once

#include <cstdint>

#include "platform/core/fixed_string.h"
#include "platform/core/record.h"

namespace assistant {

using platform::CString;

// A request to the agent thread that carries a text or coordinates.
struct AgentRequestRecord {
  int32_t EVENT = 0;  // the request event, 500h to 520h
  int32_t XPOS = 0;
  int32_t YPOS = 0;
  int32_t SPEED = 0;
  CString<500> STRINGVALUE;
  // The operation's name in the queue of waiting requests; the control's answer in the ring
  // once done.
  CString<21> REQUEST;
  uint8_t DONE = 0;
  static const platform::RecordLayout& Layout();
};

// An open procedure window and its thread.
struct ProcedureThreadRecord {
  CString<81> PROCEDURENAME;
  int32_t THREAD = 0;  // 0 once the window closed
  static const platform::RecordLayout& Layout();
};

// One window event, recorded or being replayed.
struct AgentEventRecord {
  CString<81> PROCEDURENAME;
  int32_t EVENT = 0;
  int32_t CONTROL = 0;
  int32_t XPOS = 0;
  int32_t YPOS = 0;
  CString<254> INFO;
  CString<254> VALUE;
  int32_t EVENTTIME = 0;
  static const platform::RecordLayout& Layout();
};

// The assistant button made on a procedure's window.
struct AgentButtonRecord {
  CString<81> PROCEDURENAME;
  int32_t CONTROLEQUATE = 0;
  static const platform::RecordLayout& Layout();
};

// One topic of a procedure, as the topic lists show it.
struct TopicListRecord {
  CString<51> ONDERWERP;
  static const platform::RecordLayout& Layout();
};

// A procedure that has steps, with the caption of its window.
struct ProcedureListRecord {
  CString<81> PROCEDURENAME;
  CString<81> PROCEDUREOMSCHRIJVING;
  static const platform::RecordLayout& Layout();
};

// A language the character can speak, by its name and identifier.
struct LanguageRecord {
  platform::FixedString<30> LANGUAGE;
  int32_t LANGUAGEID = 0;
  static const platform::RecordLayout& Layout();
};

// An animation of the character, by name.
struct AnimationRecord {
  CString<64> ANISETTING;
  static const platform::RecordLayout& Layout();
};

}  // namespace assistant
