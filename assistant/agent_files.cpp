/*
 * Builds the record layouts of the step and setting records, and the two file declarations that
 * bind each record buffer to its keys. Each layout is a function-local static, so it is built on
 * the first call and every later call gets the same object. The AgentFiles constructor gives each
 * File a declaration whose record pointer is the member buffer AGF or AGS, so reads and writes go
 * through those fields. AGNTFILE runs on the driver passed to the constructor, and AGNTSET always
 * on a new keyed driver.
 */
#include "assistant/agent_files.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/files/keyed/keyed_driver.h"

namespace assistant {
namespace {

using platform::Field;
using platform::MakeLayout;
using platform::RecordLayout;
using platform::files::FileDeclaration;
using platform::files::FileKey;

// The name is copied before the label is moved on the next line, because label has no usable value
// after the move. The layout is held by address, so it must outlive the declaration, which the
// Layout statics do.
FileDeclaration Declaration(std::string label, const RecordLayout& layout, void* record,
                            std::vector<FileKey> keys) {
  FileDeclaration d;
  d.name = label;
  d.label = std::move(label);
  d.layout = &layout;
  d.record = record;
  d.keys = std::move(keys);
  return d;
}

}  // namespace

const RecordLayout& AgentFileRecord::Layout() {
  using R = AgentFileRecord;
  // The field order fixes the field numbers that keys use, counting from 1: PROCEDURENAME is 1,
  // ONDERWERP 3 and STEP 4. Inserting a field before STEP would shift the key components declared
  // in the constructor.
  static const RecordLayout layout = MakeLayout<R>(
      "AGF", Field<&R::PROCEDURENAME>("PROCEDURENAME"),
      Field<&R::PROCEDUREOMSCHRIJVING>("PROCEDUREOMSCHRIJVING"), Field<&R::ONDERWERP>("ONDERWERP"),
      Field<&R::STEP>("STEP"), Field<&R::POSITIONX>("POSITIONX"), Field<&R::POSITIONY>("POSITIONY"),
      Field<&R::SPEED>("SPEED"), Field<&R::EVENTPROCEDURE>("EVENTPROCEDURE"),
      Field<&R::EVENT>("EVENT"), Field<&R::CONTROL>("CONTROL"), Field<&R::DONNOTMOVE>("DONNOTMOVE"),
      Field<&R::ANIBEFOREORAFTER>("ANIBEFOREORAFTER"), Field<&R::ANIMATE>("ANIMATE"),
      Field<&R::SPEAK>("SPEAK"), Field<&R::ALLEENTEKST>("ALLEENTEKST"),
      Field<&R::AANWIJSRICHTING>("AANWIJSRICHTING"),
      Field<&R::CURSORPOSTOVAGENT>("CURSORPOSTOVAGENT"));
  return layout;
}

const RecordLayout& AgentSettingRecord::Layout() {
  using R = AgentSettingRecord;
  static const RecordLayout layout =
      MakeLayout<R>("AGS", Field<&R::SETTING>("SETTING"), Field<&R::VALUE>("VALUE"));
  return layout;
}

// Delegates, so AGNTFILE gets its own fresh keyed driver just as AGNTSET does.
AgentFiles::AgentFiles() : AgentFiles(platform::files::MakeKeyedDriver()) {}

// AGF and AGS are declared before AGNTFILE and AGNTSET, so the buffers whose addresses the
// declarations take already exist. The primary key makes procedure, topic and step unique without
// regard to case. The second key, on the procedure alone, allows duplicates so that all steps of
// one procedure can be found together.
AgentFiles::AgentFiles(std::unique_ptr<platform::files::Driver> step_driver)
    : AGNTFILE(Declaration("AGNTFILE", AgentFileRecord::Layout(), &AGF,
                           {FileKey{"AGF:KEY_AGF",
                                    {{1}, {3}, {4}},
                                    /*duplicates=*/false,
                                    /*nocase=*/true,
                                    /*optional=*/false,
                                    /*primary=*/true},
                            FileKey{"AGF:KEY_PRC",
                                    {{1}},
                                    /*duplicates=*/true,
                                    /*nocase=*/true,
                                    /*optional=*/false,
                                    /*primary=*/false}}),
               std::move(step_driver)),
      AGNTSET(Declaration("AGNTSET", AgentSettingRecord::Layout(), &AGS,
                          {FileKey{"AGS:KEY_AGS",
                                   {{1}},
                                   /*duplicates=*/false,
                                   /*nocase=*/true,
                                   /*optional=*/false,
                                   /*primary=*/true}}),
              platform::files::MakeKeyedDriver()) {}

}  // namespace assistant
