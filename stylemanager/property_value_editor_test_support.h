// For tests, until the restyle editor chooses its level, set and property itself: the restyle
// editor's window over a restyled window, with its value editors on one property, run as the
// restyle editor runs them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/statements.h"
#include "platform/ui/window.h"
#include "restyle/property_table.h"
#include "restyle/restyle_class.h"
#include "restyle/stored_shapes.h"
#include "stylemanager/property_value_editor.h"
#include "stylemanager/restyle_editor_window.h"
#include "stylemanager/stylemanager_class.h"

namespace stylemanager::testing {

// A property of the table by its name, or one of a type no property of the table has.
struct EditedProperty {
  std::string_view name;
  uint8_t type = 0;  // for a name the table does not have
  int32_t number = 0;
};

// The restyle editor's window over the window of `restyle`, its value editors on `property`
// in the "-Unconditional-" set of `group` of the window's procedure, loaded as the restyle
// editor loads a value, on the property tab; every accepted change but "&Close" is stored.
// Returns when the user has closed the window. Requires the runtime lock, on the restyled
// window's thread.
inline void EditPropertyValue(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle,
                              EditedProperty property, std::string_view group) {
  namespace ui = platform::ui;
  using restyle_editor::kWindow;
  const int32_t set = restyle.GetConditionSetId(/*global=*/0, /*follow_switch=*/0, group);
  restyle::ControlPropertyRecord row;
  if (restyle::FindPropertyByName(*manager.CLARIONCONTROLPROPERTIESQUEUE, property.name)) {
    row = manager.CLARIONCONTROLPROPERTIESQUEUE->buffer;
  } else {
    row.PROPERTY = property.name;
    row.TYPE = property.type;
    row.PROPERTYEQUATE = property.number;
  }
  ui::Window window(kWindow);
  PropertyValueEditor editor(manager, restyle, window);
  window.Open(restyle.PROCEDUREWINDOW);
  window.Set(0, ui::Prop::Buffer, "1");
  manager.TranslateWindow(window);
  manager.CONTROLPROPERTYGROUP = restyle::ControlPropertyGroup();
  manager.LoadGroup(manager.CONTROLPROPERTYGROUP, set,
                    "property " + std::to_string(row.PROPERTYEQUATE));
  editor.Loaded(row, set);
  window.Select(kWindow.Equate("?PROPERTYTAB"));
  while (window.Accept()) {
    editor.TakeEvent();
    if (ui::Event() != ui::kEventAccepted) continue;
    if (ui::Accepted() == kWindow.Equate("?OKBUTTON")) break;
    editor.Save();
  }
}

}  // namespace stylemanager::testing
