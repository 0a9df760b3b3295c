// The value editors of the restyle editor: for the property chosen there, the tab of
// ?PROPERTYSHEET that edits its type, over the style manager's CONTROLPROPERTYGROUP, and the
// tab that edits the value as an expression. Each editor writes the layout of VALUE that the
// restyle engine reads for its type (value_layout.h), so what is edited here is what a window
// shows when it is styled.
//
//   PropertyValueEditor editor(manager, restyle, window);   // before or after the window opens
//   manager.LoadGroup(manager.CONTROLPROPERTYGROUP, set, "property " + number);
//   editor.Loaded(property_row, set);
//   while (window.Accept()) {
//     editor.TakeEvent();
//     if (Event() == kEventAccepted) editor.Save();
//   }
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/fixed_string.h"
#include "platform/ui/forward.h"
#include "restyle/property_table.h"
#include "restyle/stored_shapes.h"

namespace restyle {
class ZOVRestyleClass;
}

namespace platform::ui {
class Window;
}

namespace stylemanager {

class ZOVStylemanagerClass;

class PropertyValueEditor {
 public:
  // Binds the editors' controls of `window`, the restyle editor's window (restyle_editor_window.h),
  // to the value group of `manager` and to the editor's working fields. `restyle` is the
  // object of the window being configured: expressions are tried against that window. All
  // three are borrowed and must outlive the editor. Requires the runtime lock.
  PropertyValueEditor(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle,
                      platform::ui::Window& window);
  PropertyValueEditor(const PropertyValueEditor&) = delete;
  PropertyValueEditor& operator=(const PropertyValueEditor&) = delete;

  // The value of `property` (a row of the property table) in condition set `set_id` is in
  // the manager's CONTROLPROPERTYGROUP: keeps a copy for "Undo last changes", loads a
  // wallpaper's mode and shows the editor of the property's type. Requires the runtime lock.
  void Loaded(const restyle::ControlPropertyRecord& property, int32_t set_id);

  // Handles the event ACCEPT delivered last when it is one of the editors' (their buttons,
  // lookups, colour spins and the expression test); answers whether it was. After every
  // accepted event the working fields and the display follow VALUE. Requires the runtime
  // lock, on the window's thread.
  bool TakeEvent();

  // The working fields (colour, typeface, size, style, character set) from VALUE, the colour
  // panels and previews, the tab of the property's type and what is enabled; then DISPLAY.
  // Requires the runtime lock.
  void Show();

  // Stores CONTROLPROPERTYGROUP in the set under "property " & the property's number (three
  // restyle records). Nothing before a property was loaded. Requires the runtime lock.
  void Save();

 private:
  void BindControls();
  // VALUE 1-19 := `color`, the rest kept.
  void SetColor(int32_t color);
  // VALUE := the font from the working fields, 77 characters.
  void RebuildFont();
  // A colour spin moved: its component into the working colour, and that into VALUE.
  void ColorComponentChanged(platform::ui::FieldId spin);
  void ChooseColor();
  void ChooseFile(platform::ui::FieldId lookup);
  void ChooseFont();
  void ChooseMenuColor(platform::ui::FieldId button);
  void LoadWallpaperMode();
  void SaveWallpaperMode();
  void TestExpression();

  ZOVStylemanagerClass& manager_;
  restyle::ZOVRestyleClass& restyle_;
  platform::ui::Window& window_;

  // The property shown and its set; 0 before one is loaded.
  restyle::ControlPropertyRecord property_;
  int32_t set_id_ = 0;
  bool loaded_ = false;
  // The value as it was loaded, for "Undo last changes".
  restyle::ControlPropertyGroup undo_;
  // The wallpaper's mode: "1" stretched, "2" centered, "3" tiled, blank none stored.
  platform::CString<2> wallpaper_mode_;

  // The working fields, from VALUE after every accepted event.
  int32_t color_ = -1;
  platform::FixedString<31> typeface_;
  int32_t font_size_ = 0;
  int32_t font_style_ = 0;
  int32_t font_charset_ = 0;
};

}  // namespace stylemanager
