// The restyle editor's own queues: the tree of control types and controls of the configured
// window, and the properties of the level chosen in it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/fixed_string.h"
#include "platform/core/record.h"

namespace stylemanager {

// The marker of a level that holds a set.
inline constexpr std::string_view kMarker = "=>";

// CONTROLTREEQUEUE: a control type (level 1) and, below it, the controls of that type
// (level 2). Each of the three markers has the colours (text, background, selected text,
// selected background) and the tip of its cell after it.
struct ControlTreeRecord {
  platform::FixedString<2> GLOBALPROPERTY;  // "=>": a global set exists for the type
  int32_t GLOBALPROPERTYFG = -1;
  int32_t GLOBALPROPERTYBG = -1;
  int32_t GLOBALPROPERTYSELECTEDFG = -1;
  int32_t GLOBALPROPERTYSELECTEDBG = -1;
  platform::CString<64> GLOBALPROPERTYTIP;
  platform::FixedString<2> LOCALPROPERTY;  // "=>": a set of the procedure exists for the type
  int32_t LOCALPROPERTYFG = -1;
  int32_t LOCALPROPERTYBG = -1;
  int32_t LOCALPROPERTYSELECTEDFG = -1;
  int32_t LOCALPROPERTYSELECTEDBG = -1;
  platform::CString<64> LOCALPROPERTYTIP;
  platform::FixedString<2> SPECIFICPROPERTY;  // "=>": a set exists for the control
  int32_t SPECIFICPROPERTYFG = -1;
  int32_t SPECIFICPROPERTYBG = -1;
  int32_t SPECIFICPROPERTYSELECTEDFG = -1;
  int32_t SPECIFICPROPERTYSELECTEDBG = -1;
  platform::CString<64> SPECIFICPROPERTYTIP;
  platform::CString<256> DISPLAY;
  int32_t LEVEL = 0;  // 1 a control type, 2 a control; negative while collapsed
  int16_t STYLE = 0;
  int16_t LOADED = 0;
  int32_t CONTROLTYPEEQUATE = 0;
  int32_t CONTROLEQUATE = 0;  // level 2: the control in the configured window
  uint8_t NUMBEROFCONTROLS = 0;
  platform::CString<64> CONTROLEQUATESTRING;  // level 2: the control's equate name
  int32_t PARENTPOINTER = 0;                  // the position of the row's type row
  static const platform::RecordLayout& Layout();
};

// PROPERTIESQUEUE: the properties of the chosen level.
struct PropertyListRecord {
  platform::FixedString<2> PROPERTYENABLED;  // "=>": enabled in the chosen set
  int32_t CONTROLTYPEEQUATE = 0;
  int32_t PROPERTYEQUATE = 0;
  platform::FixedString<64> PROPERTY;
  platform::FixedString<255> PROPERTYDESCRIPTION;
  static const platform::RecordLayout& Layout();
};

}  // namespace stylemanager
