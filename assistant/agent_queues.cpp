/*
 * Builds, once each, the layouts of the queue and list records. Each layout is named after its
 * queue and lists the fields in declaration order. Each Layout returns a function-local static, so
 * the first call builds it and later calls get the same object; the language runs that
 * initialization once, even across threads. The step-list row AgentStepGroup is built here too: it
 * repeats the step record's fields and adds four colour fields after STEP.
 */
#include "assistant/agent_queues.h"

#include "assistant/agent_step.h"

namespace assistant {

using platform::Field;
using platform::MakeLayout;
using platform::RecordLayout;

// One layout serves both the request ring's elements and the queue of waiting requests, since both
// hold AgentRequestRecord.
const RecordLayout& AgentRequestRecord::Layout() {
  using R = AgentRequestRecord;
  static const RecordLayout layout = MakeLayout<R>(
      "BUFFERAGENTEVENTQUE", Field<&R::EVENT>("EVENT"), Field<&R::XPOS>("XPOS"),
      Field<&R::YPOS>("YPOS"), Field<&R::SPEED>("SPEED"), Field<&R::STRINGVALUE>("STRINGVALUE"),
      Field<&R::REQUEST>("REQUEST"), Field<&R::DONE>("DONE"));
  return layout;
}

const RecordLayout& ProcedureThreadRecord::Layout() {
  using R = ProcedureThreadRecord;
  // THREAD is a 4-byte long; the test checks its size.
  static const RecordLayout layout =
      MakeLayout<R>("PROCEDURETHREADQUEUE", Field<&R::PROCEDURENAME>("PROCEDURENAME"),
                    Field<&R::THREAD>("THREAD"));
  return layout;
}

const RecordLayout& AgentEventRecord::Layout() {
  using R = AgentEventRecord;
  // INFO and VALUE are 254-byte C strings, sized differently from the 500-byte STRINGVALUE of a
  // request.
  static const RecordLayout layout = MakeLayout<R>(
      "EVENTQUEUE", Field<&R::PROCEDURENAME>("PROCEDURENAME"), Field<&R::EVENT>("EVENT"),
      Field<&R::CONTROL>("CONTROL"), Field<&R::XPOS>("XPOS"), Field<&R::YPOS>("YPOS"),
      Field<&R::INFO>("INFO"), Field<&R::VALUE>("VALUE"), Field<&R::EVENTTIME>("EVENTTIME"));
  return layout;
}

const RecordLayout& AgentButtonRecord::Layout() {
  using R = AgentButtonRecord;
  static const RecordLayout layout =
      MakeLayout<R>("EXTAGENTBUTTONQUEUE", Field<&R::PROCEDURENAME>("PROCEDURENAME"),
                    Field<&R::CONTROLEQUATE>("CONTROLEQUATE"));
  return layout;
}

const RecordLayout& TopicListRecord::Layout() {
  using R = TopicListRecord;
  static const RecordLayout layout =
      MakeLayout<R>("TopicListQueue", Field<&R::ONDERWERP>("ONDERWERP"));
  return layout;
}

const RecordLayout& ProcedureListRecord::Layout() {
  using R = ProcedureListRecord;
  static const RecordLayout layout =
      MakeLayout<R>("APQ", Field<&R::PROCEDURENAME>("PROCEDURENAME"),
                    Field<&R::PROCEDUREOMSCHRIJVING>("PROCEDUREOMSCHRIJVING"));
  return layout;
}

const RecordLayout& LanguageRecord::Layout() {
  using R = LanguageRecord;
  // LANGUAGE is a fixed-length string, not a C string, so its layout field is typed as a plain
  // string.
  static const RecordLayout layout =
      MakeLayout<R>("LQ", Field<&R::LANGUAGE>("LANGUAGE"), Field<&R::LANGUAGEID>("LANGUAGEID"));
  return layout;
}

const RecordLayout& AnimationRecord::Layout() {
  using R = AnimationRecord;
  // ANISETTING is field 1, which is the field FillAnimationList writes each animation name into.
  static const RecordLayout layout =
      MakeLayout<R>("AnimationQueue", Field<&R::ANISETTING>("ANISETTING"));
  return layout;
}

const RecordLayout& AgentStepGroup::Layout() {
  using R = AgentStepGroup;
  // The four colour fields sit between STEP and POSITIONX. From POSITIONX on, the field numbers
  // are therefore four higher than in AgentFileRecord, so copying field by number between the two
  // would misalign them.
  static const RecordLayout layout = MakeLayout<R>(
      "ASQ", Field<&R::PROCEDURENAME>("PROCEDURENAME"),
      Field<&R::PROCEDUREOMSCHRIJVING>("PROCEDUREOMSCHRIJVING"), Field<&R::ONDERWERP>("ONDERWERP"),
      Field<&R::STEP>("STEP"), Field<&R::STEPFOREGROUNDCOLOR>("STEPFOREGROUNDCOLOR"),
      Field<&R::STEPBACKGROUNDCOLOR>("STEPBACKGROUNDCOLOR"),
      Field<&R::STEPSELECTEDFOREGROUNDCOLOR>("STEPSELECTEDFOREGROUNDCOLOR"),
      Field<&R::STEPSELECTEDBACKGROUNDCOLOR>("STEPSELECTEDBACKGROUNDCOLOR"),
      Field<&R::POSITIONX>("POSITIONX"), Field<&R::POSITIONY>("POSITIONY"),
      Field<&R::SPEED>("SPEED"), Field<&R::EVENTPROCEDURE>("EVENTPROCEDURE"),
      Field<&R::EVENT>("EVENT"), Field<&R::CONTROL>("CONTROL"), Field<&R::DONNOTMOVE>("DONNOTMOVE"),
      Field<&R::ANIBEFOREORAFTER>("ANIBEFOREORAFTER"), Field<&R::ANIMATE>("ANIMATE"),
      Field<&R::SPEAK>("SPEAK"), Field<&R::ALLEENTEKST>("ALLEENTEKST"),
      Field<&R::AANWIJSRICHTING>("AANWIJSRICHTING"),
      Field<&R::CURSORPOSTOVAGENT>("CURSORPOSTOVAGENT"));
  return layout;
}

}  // namespace assistant
