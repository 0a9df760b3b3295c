/*
 * Edits the value of one restyle property, held in the style manager's CONTROLPROPERTYGROUP,
 * through the controls of the restyle editor's window. The constructor binds each control to one
 * of three things: VALUE as a whole, a fixed span of VALUE (read and written through
 * value_layout), or a working field of the editor. Loaded must come first. It records the property
 * and set, snapshots the group for undo and calls Show, which rebuilds the working fields from
 * VALUE and refreshes panels, previews, the type's tab and what is enabled. TakeEvent sends each
 * accepted button or spin to a handler that writes VALUE, then calls Show again. Save stores the
 * group, but only after a Loaded.
 */
#include "stylemanager/property_value_editor.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/error_state.h"
#include "platform/core/message.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/eval/evaluate.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statements.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/value_layout.h"
#include "stylemanager/restyle_editor_window.h"
#include "stylemanager/stylemanager_class.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
namespace layout = restyle::layout;
using restyle_editor::kWindow;
using ui::FieldId;
using ui::Prop;

// Each id is resolved at compile time by equate name from the restyle editor's window structure,
// so these names must match the controls declared there.
constexpr FieldId kPropertyTab = kWindow.Equate("?PROPERTYTAB");
// BindControls ties this switch and kExpressionEnabled to the same ENABLED flag, so ticking either
// one shows in both tabs.
constexpr FieldId kPropertyEnabled = kWindow.Equate("?PROPERTYENABLED");
// Accepting it copies undo_, the group as Loaded found it, back over CONTROLPROPERTYGROUP.
constexpr FieldId kUndo = kWindow.Equate("?UNDOBUTTON");
// The tabbed sheet of type editors: Show selects tab TYPE + 1, disables the sheet while ENABLED is
// 0 and hides it for properties that only serve conditions.
constexpr FieldId kPropertySheet = kWindow.Equate("?PROPERTYSHEET");
// Shown together with kOnlyInConditions2, in place of the sheet, only when the property's TYPE is
// kEditNone.
constexpr FieldId kOnlyInConditions1 = kWindow.Equate("?ONLYCONDITIONSTRING1");
constexpr FieldId kOnlyInConditions2 = kWindow.Equate("?ONLYCONDITIONSTRING2");
// The same ENABLED flag as kPropertyEnabled, placed on the expression tab.
constexpr FieldId kExpressionEnabled = kWindow.Equate("?CLARIONVALUEPROPERTYENABLED");
// Bound to CLARIONVALUE; while it is 1, Show disables kPropertyTab, since VALUE then holds an
// expression rather than a value of the type.
constexpr FieldId kExpressionCheck = kWindow.Equate("?PROPERTYCLARIONVALUE");
// Also listed in kWholeValue: the expression is VALUE itself.
constexpr FieldId kExpression = kWindow.Equate("?CLARIONVALUEENTRY");
// Runs TestExpression, which evaluates VALUE and reports the result in a message without changing
// VALUE.
constexpr FieldId kTestExpression = kWindow.Equate("?TESTCLARIONVALUEBUTTON");

// The editors bound to VALUE as it stands.
constexpr FieldId kWholeValue[] = {
    kWindow.Equate("?TEXTPROPERTYENTRY"),   kWindow.Equate("?TRUEFALSEPROPERTY"),
    kWindow.Equate("?BYTEPROPERTYENTRY"),   kWindow.Equate("?SHORTPROPERTYENTRY"),
    kWindow.Equate("?LONGPROPERTYENTRY"),   kWindow.Equate("?COLORPROPERTYENTRY"),
    kWindow.Equate("?IMAGEPROPERTYENTRY"),  kWindow.Equate("?ICONPROPERTYENTRY"),
    kWindow.Equate("?CURSORPROPERTYENTRY"), kExpression,
};

// The colour tabs: each has its colour entry, its buttons, its red, green and blue spins and
// its panel.
struct ColorEditor {
  // The first row's entry is kColorEntry, bound to VALUE whole; the other rows' entries are bound
  // to color_.
  FieldId entry;
  // Opens the colour dialog; handled in TakeEvent's fallback loop.
  FieldId select;
  // Writes kNoColor into the colour span of VALUE.
  FieldId none;
  // Each spin edits one byte of color_: red at shift 0, green at 8, blue at 16.
  std::array<FieldId, 3> spins;  // red, green, blue
  // Filled by Show with color_, on every tab at once.
  FieldId panel;
};
// Row order matters: kColorEntry, kMarkColorEntry and kFontColorEntry are taken from rows 0, 1 and
// 2.
constexpr ColorEditor kColorEditors[] = {
    {kWindow.Equate("?COLORPROPERTYENTRY"),
     kWindow.Equate("?COLORSELECTBUTTON"),
     kWindow.Equate("?COLORNOCOLORBUTTON"),
     {kWindow.Equate("?COLORRED"), kWindow.Equate("?COLORGREEN"), kWindow.Equate("?COLORBLUE")},
     kWindow.Equate("?COLORPANEL")},
    {kWindow.Equate("?MARKCOLORENTRY"),
     kWindow.Equate("?MARKSELECTCOLORBUTTON"),
     kWindow.Equate("?MARKNOCOLORBUTTON"),
     {kWindow.Equate("?MARKRED"), kWindow.Equate("?MARKGREEN"), kWindow.Equate("?MARKBLUE")},
     kWindow.Equate("?MARKCOLORPANEL")},
    {kWindow.Equate("?RGBCOLORFONTCOLOR"),
     kWindow.Equate("?FONTSELECTCOLORBUTTON"),
     kWindow.Equate("?FONTNOCOLORBUTTON"),
     {kWindow.Equate("?FONTRED"), kWindow.Equate("?FONTGREEN"), kWindow.Equate("?FONTBLUE")},
     kWindow.Equate("?FONTCOLORPANEL")},
};
// Bound to VALUE through kWholeValue, so BindControls gives it no colour binding and TakeEvent has
// no branch for it; accepting it changes VALUE directly.
constexpr FieldId kColorEntry = kColorEditors[0].entry;
// Bound to color_; accepting it writes color_ into the colour span only, so the mark's symbol and
// marking are kept.
constexpr FieldId kMarkColorEntry = kColorEditors[1].entry;
// Bound to color_; accepting it rebuilds the whole font value from the working fields.
constexpr FieldId kFontColorEntry = kColorEditors[2].entry;

// Bound to typeface_; accepting it, like accepting kFontSize, rebuilds VALUE through RebuildFont.
constexpr FieldId kFontFace = kWindow.Equate("?FONTTYPEFACE");
// Opens the font dialog seeded with all five working fields.
constexpr FieldId kFontLookup = kWindow.Equate("?FONTLOOKUPBUTTON");
constexpr FieldId kFontSize = kWindow.Equate("?FONTSIZE");

// The wallpaper, icon and cursor lookups replace VALUE whole with the chosen file; the
// image-on-control lookup replaces only its file span.
constexpr FieldId kWallpaperLookup = kWindow.Equate("?IMAGELOOKUPBUTTON");
// Bound to wallpaper_mode_; accepting it writes the Tiled and Centered records and leaves VALUE
// alone.
constexpr FieldId kWallpaperMode = kWindow.Equate("?WALLPAPERENTRYMODE");
// Show sets each preview's picture and turns its Centered and Tiled on or off.
constexpr FieldId kWallpaperPreview = kWindow.Equate("?IMAGEPREVIEW");
constexpr FieldId kIconLookup = kWindow.Equate("?ICONLOOKUPBUTTON");
constexpr FieldId kIconPreview = kWindow.Equate("?ICONPREVIEW");
constexpr FieldId kCursorLookup = kWindow.Equate("?CURSORLOOKUPBUTTON");
// Also listed in kSpanEditors over kImageFile, so a typed file keeps the image's mode and look.
constexpr FieldId kImageOnControl = kWindow.Equate("?IMAGEONBUTTONPROPERT");
constexpr FieldId kImageOnControlLookup = kWindow.Equate("?IMAGEONCONTROLLOOKUPBUTTON");
constexpr FieldId kImageOnControlPreview = kWindow.Equate("?IMAGEONCONTROLPREVIEW");

// The editors bound to a part of VALUE: a text, or a number (`number`). A blank part shows
// `blank`, the setting in force while it is blank.
struct SpanEditor {
  // The control; it gets a reader and a writer over `span` of VALUE.
  FieldId field;
  layout::Span span;
  // True for number spans: these are read through NumberAt and written through SetNumber, after
  // TextToNumber converts the typed text.
  bool number;
  std::string_view blank = {};
};
// Only the hide-last-started editor has a `blank`; every other blank text part shows empty.
constexpr SpanEditor kSpanEditors[] = {
    {kWindow.Equate("?SELF:CONTROLPROPERTYGROUP:VALUE_20"), layout::kMarkSymbol, true},
    {kWindow.Equate("?SELF:CONTROLPROPERTYGROUP:VALUE_30"), layout::kMarking, false},
    {kWindow.Equate("?RESIZESTRATEGYOPTION"), layout::kResizeStrategy, false},
    {kWindow.Equate("?RESIZESTRATEGYFONTSIZE"), layout::kKeepFontSize, false},
    {kWindow.Equate("?RESIZESTRATEGYCOLUMNS"), layout::kKeepColumns, false},
    {kImageOnControl, layout::kImageFile, false},
    {kWindow.Equate("?IMAGEMODEOPTION:2"), layout::kImageMode, false},
    {kWindow.Equate("?PARENTSTYLEOPTION"), layout::kImageLook, false},
    {kWindow.Equate("?CUSTOMMENULOOKOPTION"), layout::kMenuLook, false},
    {kWindow.Equate("?SELF:CONTROLPROPERTYGROUP:VALUE_2_4"), layout::kMenuFontSize, true},
    {kWindow.Equate("?CUSTOMMENUHIDEMENUITEMS"), layout::kMenuHideLastStarted, false,
     layout::kMenuHideLastStartedWhenBlank},
    {kWindow.Equate("?SELF:CONTROLPROPERTYGROUP:VALUE_47_86"), layout::kMenuFont, false},
    {kWindow.Equate("?SELF:CONTROLPROPERTYGROUP:VALUE_87_187"), layout::kMenuIcon, false},
    {kWindow.Equate("?FADEPROPERTY"), layout::kFade, false},
    {kWindow.Equate("?FADESPEED"), layout::kFadeSpeed, true},
    {kWindow.Equate("?FADEEFFECTPROPERTY"), layout::kFadeEffect, false},
};

// The four colour buttons of the menu look, each over its own part of VALUE.
struct MenuColorButton {
  FieldId button;
  // The button's dialog starts from the number stored in this span and writes back there only when
  // a colour is chosen.
  layout::Span span;
};
constexpr MenuColorButton kMenuColorButtons[] = {
    {kWindow.Equate("?MENUITEMCOLORBUTTON"), layout::kMenuItemColor},
    {kWindow.Equate("?MENUITEMBACKGROUNDCOLORBUTTON"), layout::kMenuItemBackground},
    {kWindow.Equate("?MENUSELECTEDCOLORBUTTON"), layout::kMenuSelectedColor},
    {kWindow.Equate("?MENUSELECTEDBACKGROUNDCOLORBUTTON"), layout::kMenuSelectedBackground},
};
// Accepting it clears VALUE to blank, which leaves the menu look to the engine's defaults.
constexpr FieldId kMenuDefaults = kWindow.Equate("?MENUDEFAULTSETTINGSBUTTON");

// Per coordinate of the position and size: its check, its spin and its drop list.
struct CoordinateEditor {
  // Each of the three members is read and written through the whole PositionAndSize; see
  // BindControls.
  FieldId change;
  FieldId amount;
  FieldId processing;
};
// Row i edits entry i of PositionAndSize, in the order x, y, width, height.
constexpr CoordinateEditor kCoordinateEditors[] = {
    {kWindow.Equate("?CHANGEXPOS"), kWindow.Equate("?XPOS"), kWindow.Equate("?XPOSPROCESSING")},
    {kWindow.Equate("?CHANGEYPOS"), kWindow.Equate("?YPOS"), kWindow.Equate("?YPOSPROCESSING")},
    {kWindow.Equate("?CHANGEWIDTH"), kWindow.Equate("?WIDTH"), kWindow.Equate("?WIDTHPROCESSING")},
    {kWindow.Equate("?CHANGEHEIGHT"), kWindow.Equate("?HEIGHT"),
     kWindow.Equate("?HEIGHTPROCESSING")},
};

// The wallpaper's mode is stored beside it, as the window properties Tiled and Centered.
constexpr int32_t kTiledProperty = 31254;
// PropertyName names the two records by these numbers.
constexpr int32_t kCenteredProperty = 31255;
// Breaks the build if Prop's numbering ever differs from the numbers the records are stored under.
static_assert(kTiledProperty == static_cast<int32_t>(Prop::Tiled) &&
              kCenteredProperty == static_cast<int32_t>(Prop::Centered));
// These are the values of wallpaper_mode_ and of the mode option. A blank mode means the two
// records were not both loaded and enabled.
constexpr std::string_view kStretchedMode = "1";
constexpr std::string_view kCenteredMode = "2";
constexpr std::string_view kTiledMode = "3";

// FILEDIALOG: keep the current directory, long file names.
constexpr int32_t kLookupFlags = 0x12;

// Every title and text below passes through manager_.Translate before it is shown. ChooseColor
// uses this title on every colour tab.
constexpr std::string_view kMarkColorTitle = "Choose a mark color";
constexpr std::string_view kMenuColorTitle = "Choose a color";
constexpr std::string_view kImageTitle = "Select an image";
constexpr std::string_view kImageExtensions =
    "Grafisch bestanden|*.jpg;*.gif;*.bmp;*.wmf;*.pcx;*.ico";
constexpr std::string_view kFontTitle = "Select a font";
constexpr std::string_view kExpressionText = "Clarion value:";
// TestExpression joins these with the value, its resolved text, the result and the error text into
// a single message.
constexpr std::string_view kExpressionResult = "|Uitkomst is: ";
constexpr std::string_view kExpressionError = "|Error:";
// The text keeps its spelling.
constexpr std::string_view kExpressionNoError = "No error occured";

// Written by the no-colour buttons. The spins mask it to 0xFFFFFF, so red 10 on it gives 0xFFFF0A.
constexpr int32_t kNoColor = -1;

// The name a record has in its set: 31254 gives "property 31254".
std::string PropertyName(int32_t number) { return "property " + std::to_string(number); }

// A typed colour: any number that fits 32 bits, the unsigned form of a system colour too.
int32_t ColorFromText(std::string_view text) {
  // Truncated to 32 bits through uint32_t: 4294967295 and -1 both become -1, and 2147483666
  // becomes -2147483630.
  const auto number = static_cast<int64_t>(platform::TextToNumber(text));
  return static_cast<int32_t>(static_cast<uint32_t>(number));
}

}  // namespace

// Binding happens once, here. The bindings capture `this` and the manager's group by reference, so
// all three arguments must outlive the editor.
PropertyValueEditor::PropertyValueEditor(ZOVStylemanagerClass& manager,
                                         restyle::ZOVRestyleClass& restyle, ui::Window& window)
    : manager_(manager), restyle_(restyle), window_(window) {
  BindControls();
}

// Uses Use to tie controls to whole variables (ENABLED, CLARIONVALUE, VALUE and three working
// fields), and reader/writer pairs for spans of VALUE, coordinates and colour bytes.
void PropertyValueEditor::BindControls() {
  restyle::ControlPropertyGroup& group = manager_.CONTROLPROPERTYGROUP;
  // Both switches share ENABLED, so either tab turns the property on or off.
  window_.Use(kPropertyEnabled, group.ENABLED);
  window_.Use(kExpressionEnabled, group.ENABLED);
  window_.Use(kExpressionCheck, group.CLARIONVALUE);
  for (FieldId f : kWholeValue) window_.Use(f, group.VALUE);
  // Installs a reader and a writer on a control. A field the window does not have is skipped
  // rather than failing.
  const auto bind = [this](FieldId f, std::function<std::string()> read,
                           std::function<void(std::string_view)> write) {
    if (ui::Control* c = window_.control(f)) c->Bind({std::move(read), std::move(write)});
  };
  // Each reader works from VALUE on every display, so a change made elsewhere in VALUE, such as an
  // Undo, shows at the next Show.
  for (const SpanEditor& e : kSpanEditors) {
    bind(
        e.field,
        [&group, e] {
          const std::string_view part = layout::Chars(group.VALUE.view(), e.span);
          // Number spans go through NumberAt; `part` is used only for text spans.
          if (e.number) return std::to_string(layout::NumberAt(group.VALUE.view(), e.span));
          std::string shown = platform::Clip(part);
          // The clipped text, or `blank` when clipping leaves nothing.
          return shown.empty() ? std::string(e.blank) : shown;
        },
        [&group, e](std::string_view text) {
          // For a number span, typed text is converted first: "187" becomes 187 before SetNumber
          // places it in the span.
          if (e.number) {
            layout::SetNumber(group.VALUE, e.span,
                              static_cast<int64_t>(platform::TextToNumber(text)));
          } else {
            // SetChars replaces only the span and leaves the rest of VALUE as it was.
            layout::SetChars(group.VALUE, e.span, text);
          }
        });
  }
  for (size_t i = 0; i < std::size(kCoordinateEditors); ++i) {
    const CoordinateEditor& e = kCoordinateEditors[i];
    // Builds a reader for one member of coordinate i, decoding the whole PositionAndSize on each
    // read.
    const auto part = [&group, i](auto member) {
      return [&group, i, member] {
        return std::to_string(layout::ReadPositionAndSize(group.VALUE.view())[i].*member);
      };
    };
    // Builds a writer that decodes, changes one member of coordinate i and re-encodes all four
    // coordinates, so the others survive.
    const auto set_part = [&group, i](auto member) {
      return [&group, i, member](std::string_view text) {
        layout::PositionAndSize p = layout::ReadPositionAndSize(group.VALUE.view());
        using Member = std::remove_reference_t<decltype(p[i].*member)>;
        // The number is cast to the member's own type, whatever `change`, `amount` and
        // `processing` are declared as.
        p[i].*member = static_cast<Member>(platform::TextToNumber(text));
        layout::WritePositionAndSize(group.VALUE, p);
      };
    };
    bind(e.change, part(&layout::Coordinate::change), set_part(&layout::Coordinate::change));
    bind(e.amount, part(&layout::Coordinate::amount), set_part(&layout::Coordinate::amount));
    bind(e.processing, part(&layout::Coordinate::processing),
         set_part(&layout::Coordinate::processing));
  }
  // The colour entries of the mark and font tabs and every colour spin edit the working
  // colour; the spins its red, green and blue bytes.
  for (const ColorEditor& e : kColorEditors) {
    // The first colour entry is already bound to VALUE whole through kWholeValue.
    if (e.entry != kColorEntry) {
      bind(
          e.entry, [this] { return std::to_string(color_); },
          [this](std::string_view text) { color_ = ColorFromText(text); });
    }
    for (size_t byte = 0; byte < e.spins.size(); ++byte) {
      // Byte 0 is red, byte 1 green and byte 2 blue, giving shifts 0, 8 and 16.
      const int shift = static_cast<int>(byte * 8);
      bind(
          e.spins[byte], [this, shift] { return std::to_string((color_ >> shift) & 0xFF); },
          [this, shift](std::string_view text) {
            // Only the low byte is kept: 300 becomes 44, and -1 becomes 255.
            const auto component =
                static_cast<uint32_t>(static_cast<int64_t>(platform::TextToNumber(text)) & 0xFF);
            // No colour and the system colours have no red, green and blue: a component
            // given to one makes it a plain colour.
            uint32_t plain = static_cast<uint32_t>(color_) & 0x00FFFFFFu;
            // For example, the colour 0x80000012 masks to 0x000012; green 1 then gives 0x000112.
            plain = (plain & ~(0xFFu << shift)) | (component << shift);
            color_ = static_cast<int32_t>(plain);
          });
    }
  }
  // Plain bindings: these fields hold what was typed until their accept handler passes it on to
  // VALUE.
  window_.Use(kFontFace, typeface_);
  window_.Use(kFontSize, font_size_);
  window_.Use(kWallpaperMode, wallpaper_mode_);
}

// Must follow the manager's load of CONTROLPROPERTYGROUP, because the undo copy and the first Show
// both read it.
void PropertyValueEditor::Loaded(const restyle::ControlPropertyRecord& property, int32_t set_id) {
  property_ = property;
  set_id_ = set_id;
  // From here on, Save stores the group.
  loaded_ = true;
  // A snapshot taken before any edit. Undo copies it back whole, ENABLED and CLARIONVALUE
  // included.
  undo_ = manager_.CONTROLPROPERTYGROUP;
  // Cleared so the previous property's mode does not show. Only an image property loads a mode,
  // and a failed load leaves it blank.
  wallpaper_mode_ = "";
  if (property_.TYPE == restyle::kEditImage) LoadWallpaperMode();
  Show();
}

void PropertyValueEditor::Show() {
  const restyle::ControlPropertyGroup& group = manager_.CONTROLPROPERTYGROUP;
  const std::string_view value = group.VALUE.view();
  // Every colour tab reads its colour from the kColor span, so one color_ serves the colour, mark
  // and font editors.
  color_ = static_cast<int32_t>(layout::NumberAt(value, layout::kColor));
  typeface_ = platform::Clip(layout::Chars(value, layout::kFontFace));
  font_size_ = static_cast<int32_t>(layout::NumberAt(value, layout::kFontSize));
  // No control edits the style or the character set. They are kept here so that RebuildFont and
  // ChooseFont write them back unchanged.
  font_style_ = static_cast<int32_t>(layout::NumberAt(value, layout::kFontStyle));
  font_charset_ = static_cast<int32_t>(layout::NumberAt(value, layout::kFontCharSet));

  // Every panel gets the colour, whichever tab is shown.
  for (const ColorEditor& e : kColorEditors) {
    window_.Set(e.panel, Prop::Fill, std::to_string(color_));
  }
  // Sets a preview's picture, turning Centered on for mode "2" and Tiled on for mode "3". Any
  // other mode, stretched or blank, turns both off.
  const auto preview = [this](FieldId image, std::string_view picture, std::string_view mode) {
    window_.Set(image, Prop::Text, picture);
    window_.Set(image, Prop::Centered, mode == kCenteredMode ? "1" : "0");
    window_.Set(image, Prop::Tiled, mode == kTiledMode ? "1" : "0");
  };
  // The wallpaper and icon previews take the whole clipped VALUE as their file.
  const std::string file = platform::Clip(value);
  preview(kWallpaperPreview, file, wallpaper_mode_.view());
  // The icon preview is centred in every case.
  preview(kIconPreview, file, kCenteredMode);
  // The image on a control takes its file and its mode from their spans, so mode "3" tiles it.
  preview(kImageOnControlPreview, platform::Clip(layout::Chars(value, layout::kImageFile)),
          layout::Chars(value, layout::kImageMode));

  const bool enabled = group.ENABLED != 0;
  // With ENABLED 0, the sheet and the expression controls are disabled; the two switches stay
  // usable.
  window_.SetDisabled(kPropertySheet, kPropertySheet, !enabled);
  for (FieldId f : {kExpressionCheck, kExpression, kTestExpression}) {
    window_.SetDisabled(f, f, !enabled);
  }
  // While VALUE holds an expression, the type's editor does not apply, so its tab is disabled.
  window_.SetDisabled(kPropertyTab, kPropertyTab, group.CLARIONVALUE == 1);
  // A property of type kEditNone has no editor: the sheet gives way to the two notes.
  const bool conditions_only = property_.TYPE == restyle::kEditNone;
  window_.SetHidden(kPropertySheet, kPropertySheet, conditions_only);
  window_.SetHidden(kOnlyInConditions1, kOnlyInConditions1, !conditions_only);
  window_.SetHidden(kOnlyInConditions2, kOnlyInConditions2, !conditions_only);
  // The type's tab, the focus left where the user has it.
  if (!conditions_only) {
    // Tabs count from 1 and types from 0, so type 0 selects tab 1.
    window_.Set(kPropertySheet, Prop::Selected, std::to_string(property_.TYPE + 1));
  }
  // Redraws every bound control, running the span, coordinate and colour readers against the
  // current VALUE and working fields.
  window_.Display();
}

bool PropertyValueEditor::TakeEvent() {
  const ui::EventId event = ui::Event();
  const FieldId field = ui::Field();
  // Spin arrows raise a new-selection event rather than an accept, so the colour spins are handled
  // and stored here. Any other new selection is left to the caller.
  if (event == ui::kEventNewSelection) {
    for (const ColorEditor& e : kColorEditors) {
      for (FieldId spin : e.spins) {
        if (field == spin) {
          ColorComponentChanged(spin);
          return true;
        }
      }
    }
    return false;
  }
  if (event != ui::kEventAccepted) return false;
  bool mine = true;
  restyle::ControlPropertyGroup& group = manager_.CONTROLPROPERTYGROUP;
  // Replaces the whole group with the copy Loaded took.
  if (field == kUndo) {
    group = undo_;
  } else if (field == kTestExpression) {
    TestExpression();
  } else if (field == kFontLookup) {
    ChooseFont();
  } else if (field == kFontFace || field == kFontSize || field == kFontColorEntry) {
    RebuildFont();
  } else if (field == kMarkColorEntry) {
    SetColor(color_);
  } else if (field == kWallpaperLookup || field == kIconLookup || field == kCursorLookup ||
             field == kImageOnControlLookup) {
    ChooseFile(field);
  } else if (field == kWallpaperMode) {
    SaveWallpaperMode();
  } else if (field == kMenuDefaults) {
    // A blank value leaves the menu look to the engine's own defaults.
    group.VALUE = "";
  } else {
    // Fallback for the colour tabs' buttons and spins and the menu colour buttons. Any other
    // accepted field, such as an entry bound to VALUE whole, returns false but still reaches Show.
    mine = false;
    for (const ColorEditor& e : kColorEditors) {
      if (field == e.select) {
        ChooseColor();
        mine = true;
      } else if (field == e.none) {
        SetColor(kNoColor);
        mine = true;
      } else if (std::ranges::find(e.spins, field) != e.spins.end()) {
        ColorComponentChanged(field);
        mine = true;
      }
    }
    for (const MenuColorButton& b : kMenuColorButtons) {
      if (field == b.button) {
        ChooseMenuColor(field);
        mine = true;
      }
    }
  }
  // Whatever was accepted, the working fields and the display follow VALUE.
  Show();
  return mine;
}

void PropertyValueEditor::Save() {
  // Before the first Loaded there is no property or set to store under.
  if (!loaded_) return;
  manager_.SaveGroup(manager_.CONTROLPROPERTYGROUP, set_id_,
                     PropertyName(property_.PROPERTYEQUATE));
}

void PropertyValueEditor::SetColor(int32_t color) {
  // Writes the colour span only. A mark value with colour 0 becomes one with 65280 and keeps its
  // 65 and 1.
  layout::SetNumber(manager_.CONTROLPROPERTYGROUP.VALUE, layout::kColor, color);
}

void PropertyValueEditor::RebuildFont() {
  // Replaces VALUE whole. Style and character set come from Show's last read, since no control
  // edits them.
  manager_.CONTROLPROPERTYGROUP.VALUE =
      layout::FontValue(color_, typeface_.view(), font_size_, font_style_, font_charset_);
}

void PropertyValueEditor::ColorComponentChanged(FieldId spin) {
  // Passes the spin's text through its bound writer into color_; on the new-selection path, no
  // accept has done this yet.
  window_.Update(spin, spin);
  SetColor(color_);
  // The spin is taken as the user moves it: stored at once, as an accepted change is, so
  // leaving the window right after it loses nothing.
  Save();
  Show();
}

void PropertyValueEditor::ChooseColor() {
  // The dialog starts from the working colour; on cancel, VALUE is left untouched.
  int32_t color = color_;
  // The same title is used on the colour, mark and font tabs.
  if (ui::ColorDialog(manager_.Translate(kMarkColorTitle), color)) SetColor(color);
}

void PropertyValueEditor::ChooseFile(FieldId lookup) {
  restyle::ControlPropertyGroup& group = manager_.CONTROLPROPERTYGROUP;
  const bool on_control = lookup == kImageOnControlLookup;
  // The dialog starts from the file already set: the image span for a control, otherwise the whole
  // value.
  std::string file = platform::Clip(
      on_control ? layout::Chars(group.VALUE.view(), layout::kImageFile) : group.VALUE.view());
  // Every lookup uses the same title, filter and flags. A cancelled dialog changes nothing.
  if (!ui::FileDialog(manager_.Translate(kImageTitle), file, manager_.Translate(kImageExtensions),
                      kLookupFlags)) {
    return;
  }
  // On a control the mode and the style of the control under the picture stay as chosen.
  if (on_control) {
    layout::SetChars(group.VALUE, layout::kImageFile, file);
  } else {
    // For a wallpaper, icon or cursor, the value is the file name alone.
    group.VALUE = file;
  }
}

void PropertyValueEditor::ChooseFont() {
  // Works on copies, so a cancelled dialog leaves the working fields as they were.
  std::string face = typeface_.str();
  int32_t size = font_size_;
  int32_t color = color_;
  int32_t style = font_style_;
  int32_t charset = font_charset_;
  if (!ui::FontDialog(manager_.Translate(kFontTitle), face, size, color, style, charset)) return;
  typeface_ = face;
  font_size_ = size;
  color_ = color;
  font_style_ = style;
  font_charset_ = charset;
  RebuildFont();
}

void PropertyValueEditor::ChooseMenuColor(FieldId button) {
  // Finds the span of the button pressed; the dialog starts from the number stored there.
  for (const MenuColorButton& b : kMenuColorButtons) {
    if (b.button != button) continue;
    restyle::ControlPropertyGroup& group = manager_.CONTROLPROPERTYGROUP;
    auto color = static_cast<int32_t>(layout::NumberAt(group.VALUE.view(), b.span));
    if (ui::ColorDialog(manager_.Translate(kMenuColorTitle), color)) {
      // For example, 0x123456 is written as 1193046 into that span only.
      layout::SetNumber(group.VALUE, b.span, color);
    }
  }
}

// Leaves wallpaper_mode_ blank unless both records load and both are enabled.
void PropertyValueEditor::LoadWallpaperMode() {
  restyle::ControlPropertyGroup tiled;
  restyle::ControlPropertyGroup centered;
  // The Centered record is loaded only when the Tiled one was.
  const bool both = manager_.LoadGroup(tiled, set_id_, PropertyName(kTiledProperty)) != 0 &&
                    manager_.LoadGroup(centered, set_id_, PropertyName(kCenteredProperty)) != 0;
  if (!both || tiled.ENABLED == 0 || centered.ENABLED == 0) return;
  // Tiled wins when both are "1"; both "0" means stretched.
  if (tiled.VALUE == "1") {
    wallpaper_mode_ = kTiledMode;
  } else if (centered.VALUE == "1") {
    wallpaper_mode_ = kCenteredMode;
  } else {
    wallpaper_mode_ = kStretchedMode;
  }
}

void PropertyValueEditor::SaveWallpaperMode() {
  // Both records are written enabled, with "1" only in the one the mode names. Stretched writes
  // "0" to both.
  const std::string_view mode = wallpaper_mode_.view();
  restyle::ControlPropertyGroup tiled;
  tiled.ENABLED = 1;
  tiled.VALUE = mode == kTiledMode ? "1" : "0";
  restyle::ControlPropertyGroup centered;
  centered.ENABLED = 1;
  centered.VALUE = mode == kCenteredMode ? "1" : "0";
  manager_.SaveGroup(tiled, set_id_, PropertyName(kTiledProperty));
  manager_.SaveGroup(centered, set_id_, PropertyName(kCenteredProperty));
}

void PropertyValueEditor::TestExpression() {
  // Trailing blanks are clipped before resolving and evaluating.
  const std::string value = platform::Clip(manager_.CONTROLPROPERTYGROUP.VALUE.view());
  std::string resolved;
  // References are resolved only when the configured window and both property queues are present;
  // otherwise the value is evaluated as typed.
  if (restyle_.PROCEDUREWINDOW != nullptr && restyle_.CONTROLPROPERTIESQUEUE != nullptr &&
      restyle_.CLARIONCONTROLPROPERTIESQUEUE != nullptr) {
    resolved = restyle_.ResolvePropertyReferences(*restyle_.PROCEDUREWINDOW,
                                                  *restyle_.CONTROLPROPERTIESQUEUE,
                                                  *restyle_.CLARIONCONTROLPROPERTIESQUEUE, value,
                                                  /*self=*/0);
  } else {
    resolved = value;
  }
  const std::string result = platform::Evaluate(resolved);
  // The error state is read straight after Evaluate, so it is the state that evaluation left.
  const std::string error =
      platform::ErrorCode() != 0 ? platform::Error() : manager_.Translate(kExpressionNoError);
  // For example, "1+" gives "Clarion value:1+-1+|Uitkomst is: |Error:Missing operand at 3". VALUE
  // itself is not changed.
  platform::Message(manager_.Translate(kExpressionText) + value + "-" + resolved +
                        manager_.Translate(kExpressionResult) + result +
                        manager_.Translate(kExpressionError) + error,
                    "", "", platform::kButtonOk);
}

}  // namespace stylemanager
