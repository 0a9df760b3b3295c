// AgentStepGroup: one step of a topic as the authoring windows edit it. The fields that share
// a name with the step record's (AgentFileRecord) hold the same; the four colours exist only
// in memory and colour the step's row in a list (-1: the list's own colour).
#pragma once

#include <cstdint>

#include "platform/core/fixed_string.h"
#include "platform/core/record.h"

namespace assistant {

struct AgentStepGroup {
  platform::CString<81> PROCEDURENAME;
  platform::CString<81> PROCEDUREOMSCHRIJVING;
  platform::CString<51> ONDERWERP;
  int32_t STEP = 0;
  int32_t STEPFOREGROUNDCOLOR = 0;
  int32_t STEPBACKGROUNDCOLOR = 0;
  int32_t STEPSELECTEDFOREGROUNDCOLOR = 0;
  int32_t STEPSELECTEDBACKGROUNDCOLOR = 0;
  // Pixels from the top-left corner of the window the step belongs to.
  int16_t POSITIONX = 0;
  int16_t POSITIONY = 0;
  int16_t SPEED = 0;
  platform::CString<81> EVENTPROCEDURE;
  int32_t EVENT = 0;
  int32_t CONTROL = 0;
  uint8_t DONNOTMOVE = 0;
  platform::FixedString<1> ANIBEFOREORAFTER;  // "B" before the speech, "A" after
  platform::CString<51> ANIMATE;
  platform::CString<501> SPEAK;
  uint8_t ALLEENTEKST = 0;
  uint8_t AANWIJSRICHTING = 0;
  // The corner of the character on the step's place: "LB", "RB", "MM", "LO", "RO".
  platform::FixedString<2> CURSORPOSTOVAGENT;
  // As a row of a step list (agent_queues.cpp).
  static const platform::RecordLayout& Layout();
};

}  // namespace assistant
