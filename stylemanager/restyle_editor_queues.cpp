/*
 * Describes the editor's two queue records to the platform's record machinery. Each Layout builds
 * one RecordLayout under a short tag, pairing every member with its name. The fields are listed in
 * the order the struct declares them.
 */
#include "stylemanager/restyle_editor_queues.h"

namespace stylemanager {

using platform::Field;
using platform::MakeLayout;
using platform::RecordLayout;

const RecordLayout& ControlTreeRecord::Layout() {
  using R = ControlTreeRecord;
  // A function-local static is built once, on the first call, and C++ makes that first build
  // thread-safe. Every later call returns the same object, so callers may keep the reference.
  static const RecordLayout layout = MakeLayout<R>(
      "CTQ", Field<&R::GLOBALPROPERTY>("GLOBALPROPERTY"),
      Field<&R::GLOBALPROPERTYFG>("GLOBALPROPERTYFG"),
      Field<&R::GLOBALPROPERTYBG>("GLOBALPROPERTYBG"),
      Field<&R::GLOBALPROPERTYSELECTEDFG>("GLOBALPROPERTYSELECTEDFG"),
      Field<&R::GLOBALPROPERTYSELECTEDBG>("GLOBALPROPERTYSELECTEDBG"),
      Field<&R::GLOBALPROPERTYTIP>("GLOBALPROPERTYTIP"), Field<&R::LOCALPROPERTY>("LOCALPROPERTY"),
      Field<&R::LOCALPROPERTYFG>("LOCALPROPERTYFG"), Field<&R::LOCALPROPERTYBG>("LOCALPROPERTYBG"),
      Field<&R::LOCALPROPERTYSELECTEDFG>("LOCALPROPERTYSELECTEDFG"),
      Field<&R::LOCALPROPERTYSELECTEDBG>("LOCALPROPERTYSELECTEDBG"),
      Field<&R::LOCALPROPERTYTIP>("LOCALPROPERTYTIP"),
      Field<&R::SPECIFICPROPERTY>("SPECIFICPROPERTY"),
      Field<&R::SPECIFICPROPERTYFG>("SPECIFICPROPERTYFG"),
      Field<&R::SPECIFICPROPERTYBG>("SPECIFICPROPERTYBG"),
      Field<&R::SPECIFICPROPERTYSELECTEDFG>("SPECIFICPROPERTYSELECTEDFG"),
      Field<&R::SPECIFICPROPERTYSELECTEDBG>("SPECIFICPROPERTYSELECTEDBG"),
      Field<&R::SPECIFICPROPERTYTIP>("SPECIFICPROPERTYTIP"), Field<&R::DISPLAY>("DISPLAY"),
      Field<&R::LEVEL>("LEVEL"), Field<&R::STYLE>("STYLE"), Field<&R::LOADED>("LOADED"),
      Field<&R::CONTROLTYPEEQUATE>("CONTROLTYPEEQUATE"), Field<&R::CONTROLEQUATE>("CONTROLEQUATE"),
      Field<&R::NUMBEROFCONTROLS>("NUMBEROFCONTROLS"),
      Field<&R::CONTROLEQUATESTRING>("CONTROLEQUATESTRING"),
      Field<&R::PARENTPOINTER>("PARENTPOINTER"));
  return layout;
}

const RecordLayout& PropertyListRecord::Layout() {
  using R = PropertyListRecord;
  // Lists the five members of PropertyListRecord in declaration order, the same way
  // ControlTreeRecord's layout lists its members.
  static const RecordLayout layout =
      MakeLayout<R>("PRQ", Field<&R::PROPERTYENABLED>("PROPERTYENABLED"),
                    Field<&R::CONTROLTYPEEQUATE>("CONTROLTYPEEQUATE"),
                    Field<&R::PROPERTYEQUATE>("PROPERTYEQUATE"), Field<&R::PROPERTY>("PROPERTY"),
                    Field<&R::PROPERTYDESCRIPTION>("PROPERTYDESCRIPTION"));
  return layout;
}

}  // namespace stylemanager
