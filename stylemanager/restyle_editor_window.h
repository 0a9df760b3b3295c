// The restyle editor's window, P23$CONFIGUREWINDOW of module zovstyma: on the left the control
// types and controls of the configured window, on the right the condition sets and properties
// of the chosen level, and below them the conditions of the chosen set, the value editors of
// the chosen property (one tab of ?PROPERTYSHEET per property type) and the value as an
// expression. The field numbers of the controls other code names are checked below.
#pragma once

#include "platform/ui/structure.h"

namespace stylemanager {
namespace restyle_editor {

namespace ui = platform::ui;
using ui::ControlDecl;
using ui::ControlType;
using ui::FieldId;

// Shorthands for control kinds that have no builder of their own in ui. Each passes its kind
// straight to ui::Decl. All of them except Picture pass an empty text.
constexpr ControlDecl Panel(std::string_view equate, ui::RectDu at) {
  // ui::Decl takes the kind, the equate, the text and the rectangle in that order, and the braces
  // give the empty text.
  return ui::Decl(ControlType::kPanel, equate, {}, at);
}
constexpr ControlDecl Box(std::string_view equate, ui::RectDu at) {
  return ui::Decl(ControlType::kBox, equate, {}, at);
}
// The picture name goes in the slot where other declarations take their text. The header passes an
// icon name with a leading tilde, while the three previews pass an empty name.
constexpr ControlDecl Picture(std::string_view equate, std::string_view picture, ui::RectDu at) {
  return ui::Decl(ControlType::kImage, equate, picture, at);
}
// Its choices are added afterwards with From(). With kProcessings each shown word is followed by
// the number stored, so Absolute position stores 0, Shift stores 1 and Percentage stores 2.
constexpr ControlDecl DropList(std::string_view equate, ui::RectDu at) {
  return ui::Decl(ControlType::kDropList, equate, {}, at);
}
// A control on tab `tab` of a value editor.
constexpr ControlDecl On(std::string_view tab, ControlDecl d) { return d.Parent(tab); }

// Signed, without grouping, 11 wide: every LONG, so -1 (no colour), 16777215 (white) and the
// system colours (80000000h and up, negative as a LONG) show and come back whole.
inline constexpr std::string_view kColorPicture = "@n-_11";
// The tree of control types and controls: three narrow marker columns (global, local and
// specific sets), each with its colours and tip, then the type or control.
inline constexpr std::string_view kTreeFormat =
    "10C*P~G~@s2@10C*P~L~@s2@10C*P~S~@s2@180L(2)T~Control types and controls~@s255@";
// The drop lists of the position editor: the text shown and the number stored.
inline constexpr std::string_view kProcessings = "Absolute position|#0|Shift|#1|Percentage|#2";

// An entry's place in this array, counted from 1, is its field number, as the checks after kWindow
// bear out: ?LOC:USER is the fourth entry and is 4. Tabs, option groups and every radio take a
// number as well. Inserting, removing or moving any entry therefore shifts every later number and
// fails those checks at compile time. On() gives a control its parent tab. Radios instead name
// their option group as their last argument, and each tab names the sheet it sits on.
inline constexpr ControlDecl kControls[] = {
    // 1-19: the user, the profile, the level and the tree of control types and controls.
    Panel("?HEADERPANEL", {0, 0, 501, 30}),
    Picture("?HEADERIMAGE", "~ZOVConfigRestyle.ico", {4, 3, 24, 24}),
    ui::Prompt("?LOC:USER:PROMPT", "User:", {32, 5, 34, 10}),
    ui::String("?LOC:USER", "", {70, 5, 160, 10}),
    Box("?LOC:USER:BOX", {68, 4, 164, 12}),
    Box("?LOC:PROFILE:BOX", {68, 16, 164, 12}),
    ui::Prompt("?LOC:PROFILE:PROMPT", "Profile:", {32, 17, 34, 10}),
    ui::String("?LOC:PROFILE", "", {70, 17, 160, 10}),
    ui::Prompt("?PROCEDURENAME:PROMPT", "Procedure:", {6, 34, 44, 10}),
    Box("?PROCEDURENAME:BOX", {52, 33, 190, 12}),
    ui::String("?CHANGELOCALPROPERTYSTRING",
               "Change local property of this procedure:", {256, 10, 236, 10})
        .Hidden(),
    ui::Option("?CHANGEGLOBALPROPERTIES", "", {250, 1, 247, 27}),
    ui::Radio("?CHANGEGLOBALPROPERTIES:RADIO1", "Change global property", {256, 5, 200, 10},
              "?CHANGEGLOBALPROPERTIES")
        .Value("1"),
    ui::Radio("?CHANGEGLOBALPROPERTIES:RADIO2", "Change properties of this procedure",
              {256, 16, 200, 10}, "?CHANGEGLOBALPROPERTIES")
        .Value("0"),
    ui::String("?PROCEDURENAME", "", {54, 34, 186, 10}),
    ui::Prompt("?CONTROLLIST:PROMPT", "Control types and controls:", {6, 48, 120, 10}),
    ui::Check("?SHOWALLCONTROLTYPES", " Show all control types", {6, 58, 100, 10}),
    ui::Check("?SHOWMODIFIEDCONTROLTYPESONLY", " Show modified control types only",
              {110, 58, 134, 10}),
    ui::List("?CONTROLLIST", {5, 70, 240, 236}).Attrs(ui::kAttrVScroll).Format(kTreeFormat),

    // 20-28: the condition sets and the properties of the chosen level.
    ui::Sheet("?CONTROLTYPEPROPERTIESSHEET", {250, 32, 247, 118}).NoSheet(),
    ui::Tab("?CONTROLTYPEPROPERTIESTAB", "Sets and properties", "?CONTROLTYPEPROPERTIESSHEET"),
    On("?CONTROLTYPEPROPERTIESTAB",
       ui::Prompt("?CONDITIONSETSPROMPT", "Condition sets:", {252, 34, 100, 10})),
    On("?CONTROLTYPEPROPERTIESTAB",
       ui::List("?CONDITIONSETLIST", {252, 44, 118, 88}).Format("200L(2)@s64@")),
    On("?CONTROLTYPEPROPERTIESTAB",
       ui::Button("?INSERTCONDITIONSETBUTTON", "&New", {252, 134, 38, 14})),
    On("?CONTROLTYPEPROPERTIESTAB",
       ui::Button("?CHANGECONDITIONSETBUTTON", "Re&name", {292, 134, 38, 14})),
    On("?CONTROLTYPEPROPERTIESTAB",
       ui::Button("?DELETECONDITIONSETBUTTON", "De&lete", {332, 134, 38, 14})),
    On("?CONTROLTYPEPROPERTIESTAB",
       ui::List("?ACTIVEPROPERTYLIST", {374, 44, 121, 88}).Format("12L(2)@s2@#1#200L(2)@s64@#4#")),
    On("?CONTROLTYPEPROPERTIESTAB",
       ui::String("?PROPERTIESQUEUE:PROPERTYDESCRIPTION", "", {374, 134, 121, 14})),

    // 29-52: the sheet of the chosen set and property; its first tab, the conditions.
    ui::Sheet("?CONDITIONALSHEET", {250, 152, 247, 166}),
    ui::Tab("?CONDITIONTAB", "Conditions", "?CONDITIONALSHEET"),
    On("?CONDITIONTAB", ui::Sheet("?CONDITIONSHEET", {254, 168, 239, 146}).NoSheet()),
    ui::Tab("?CONDITIONLISTTAB", "List", "?CONDITIONSHEET"),
    On("?CONDITIONLISTTAB",
       ui::List("?CONDITIONLIST", {256, 170, 200, 124}).Format("1020L(2)~Condition~@s255@")),
    On("?CONDITIONLISTTAB", ui::Button("?INSERTCONDITIONBUTTON", "&New", {256, 298, 44, 14})),
    On("?CONDITIONLISTTAB", ui::Button("?CHANGECONDITIONBUTTON", "&Change", {302, 298, 44, 14})),
    On("?CONDITIONLISTTAB", ui::Button("?DELETECONDITIONBUTTON", "&Delete", {348, 298, 44, 14})),
    On("?CONDITIONLISTTAB",
       ui::Button("?CONDITIONUPBUTTON", "", {460, 170, 30, 14}).Icon("~ZOVUp.ico")),
    On("?CONDITIONLISTTAB",
       ui::Button("?CONDITIONDOWNBUTTON", "", {460, 186, 30, 14}).Icon("~ZOVDown.ico")),
    ui::Tab("?CONDITIONEDITTAB", "Condition", "?CONDITIONSHEET"),
    On("?CONDITIONEDITTAB", ui::Prompt("?CONDITIONCONTROL:PROMPT", "Control:", {256, 172, 40, 10})),
    // The equate names of the configured window's controls.
    On("?CONDITIONEDITTAB",
       ui::Combo("?CONDITIONCONTROL", {300, 172, 190, 10}).Format("200L(2)@s64@#2#")),
    On("?CONDITIONEDITTAB",
       ui::String("?CURRENTCONTROLSTRING", "Current control", {300, 172, 190, 10}).Hidden()),
    On("?CONDITIONEDITTAB",
       ui::Prompt("?CONDITIONPROPERTY:PROMPT", "Property:", {256, 186, 40, 10})),
    // The properties of the chosen level.
    On("?CONDITIONEDITTAB",
       ui::Combo("?CONDITIONPROPERTY", {300, 186, 190, 10}).Format("200L(2)@s64@#4#")),
    On("?CONDITIONEDITTAB",
       ui::Prompt("?CONDITIONOPERATOR:PROMPT", "Operator:", {256, 200, 40, 10})),
    On("?CONDITIONEDITTAB",
       ui::Combo("?CONDITIONOPERATOR", {300, 200, 60, 10}).From("=|CONTAINS|<|>|<=|>=|<>|AND|OR")),
    On("?CONDITIONEDITTAB", ui::Prompt("?CONDITIONVALUE:PROMPT", "Value:", {256, 214, 40, 10})),
    On("?CONDITIONEDITTAB", ui::TextBox("?CONDITIONVALUE", {300, 214, 190, 60})),
    On("?CONDITIONEDITTAB", ui::Button("?SAVECONDITIONBUTTON", "&Save", {300, 298, 44, 14})),
    On("?CONDITIONEDITTAB", ui::Button("?CANCELCONDITIONBUTTON", "&Cancel", {348, 298, 44, 14})),
    On("?CONDITIONEDITTAB", ui::Check("?SELF:CONDITIONQUEUE:MANUALVALUE", " &Value is not a string",
                                      {300, 278, 150, 10})),
    On("?CONDITIONLISTTAB",
       ui::Button("?TESTCONDITIONBUTTON", "&Test condition", {394, 298, 62, 14})),

    // 53-58: the property's value, switched on or off and undone.
    ui::Tab("?PROPERTYTAB", "Property value", "?CONDITIONALSHEET"),
    On("?PROPERTYTAB", ui::Check("?PROPERTYENABLED", " Change Property", {256, 170, 100, 10})),
    On("?PROPERTYTAB", ui::Button("?UNDOBUTTON", "Undo last changes", {420, 168, 72, 12})),
    On("?PROPERTYTAB", ui::Sheet("?PROPERTYSHEET", {254, 182, 239, 132}).NoSheet()),
    On("?PROPERTYTAB",
       ui::String("?ONLYCONDITIONSTRING1", "This property is only available, so it can be used",
                  {258, 200, 230, 10})
           .Hidden()),
    On("?PROPERTYTAB",
       ui::String("?ONLYCONDITIONSTRING2", "in conditions...", {258, 210, 230, 10}).Hidden()),

    // The value editors: tab n + 1 of ?PROPERTYSHEET edits the properties of type n.
    ui::Tab("?TEXTTAB", "Text", "?PROPERTYSHEET"),
    On("?TEXTTAB", ui::TextBox("?TEXTPROPERTYENTRY", {258, 188, 230, 120}).Attrs(ui::kAttrVScroll)),

    ui::Tab("?TRUEFALSETAB", "True/False", "?PROPERTYSHEET"),
    On("?TRUEFALSETAB", ui::Option("?TRUEFALSEPROPERTY", "Value", {258, 188, 100, 40})),
    ui::Radio("?TRUEFALSEPROPERTY:RADIO1", "&Yes", {266, 200, 60, 10}, "?TRUEFALSEPROPERTY")
        .Value("1"),
    ui::Radio("?TRUEFALSEPROPERTY:RADIO2", "&No", {266, 212, 60, 10}, "?TRUEFALSEPROPERTY")
        .Value("0"),

    ui::Tab("?BYTETAB", "Byte", "?PROPERTYSHEET"),
    On("?BYTETAB", ui::Prompt("?BYTEPROPERTYENTRY:PROMPT", "Value:", {258, 190, 40, 10})),
    On("?BYTETAB", ui::Spin("?BYTEPROPERTYENTRY", {300, 189, 40, 10}).Picture("@n3")),

    ui::Tab("?SHORTTAB", "Short", "?PROPERTYSHEET"),
    On("?SHORTTAB", ui::Prompt("?SHORTPROPERTYENTRY:PROMPT", "Value:", {258, 190, 40, 10})),
    On("?SHORTTAB", ui::Spin("?SHORTPROPERTYENTRY", {300, 189, 40, 10}).Picture("@n5")),

    ui::Tab("?LONGTAB", "Long", "?PROPERTYSHEET"),
    On("?LONGTAB", ui::Prompt("?LONGPROPERTYENTRY:PROMPT", "Value:", {258, 190, 40, 10})),
    On("?LONGTAB", ui::Spin("?LONGPROPERTYENTRY", {300, 189, 56, 10}).Picture("@n10")),

    ui::Tab("?COLORTAB", "Color", "?PROPERTYSHEET"),
    On("?COLORTAB", ui::Prompt("?COLORPROPERTYENTRY:PROMPT", "Color:", {258, 190, 40, 10})),
    On("?COLORTAB", ui::Entry("?COLORPROPERTYENTRY", {300, 189, 50, 10}).Picture(kColorPicture)),
    On("?COLORTAB", ui::Button("?COLORSELECTBUTTON", "&Select color", {354, 188, 60, 12})),
    On("?COLORTAB", ui::Button("?COLORNOCOLORBUTTON", "&No color", {418, 188, 50, 12})),
    On("?COLORTAB", ui::Prompt("?COLORRED:PROMPT", "Red, green, blue:", {258, 206, 60, 10})),
    On("?COLORTAB", ui::Spin("?COLORRED", {320, 205, 30, 10}).Picture("@n3").Imm()),
    On("?COLORTAB", ui::Spin("?COLORGREEN", {354, 205, 30, 10}).Picture("@n3").Imm()),
    On("?COLORTAB", ui::Spin("?COLORBLUE", {388, 205, 30, 10}).Picture("@n3").Imm()),
    On("?COLORTAB", Panel("?COLORPANEL", {258, 222, 230, 16})),

    ui::Tab("?IMAGETAB", "Image", "?PROPERTYSHEET"),
    On("?IMAGETAB", ui::Prompt("?IMAGEPROPERTYENTRY:PROMPT", "Image:", {258, 190, 40, 10})),
    On("?IMAGETAB", ui::Entry("?IMAGEPROPERTYENTRY", {300, 189, 164, 10})),
    On("?IMAGETAB", ui::Button("?IMAGELOOKUPBUTTON", "...", {468, 188, 20, 12})),
    On("?IMAGETAB", ui::Option("?WALLPAPERENTRYMODE", "Mode", {258, 204, 70, 46})),
    ui::Radio("?WALLPAPERENTRYMODE:RADIO1", "&Stretched", {264, 214, 60, 10}, "?WALLPAPERENTRYMODE")
        .Value("1"),
    ui::Radio("?WALLPAPERENTRYMODE:RADIO2", "&Centered", {264, 225, 60, 10}, "?WALLPAPERENTRYMODE")
        .Value("2"),
    ui::Radio("?WALLPAPERENTRYMODE:RADIO3", "&Tiled", {264, 236, 60, 10}, "?WALLPAPERENTRYMODE")
        .Value("3"),
    On("?IMAGETAB", Picture("?IMAGEPREVIEW", "", {334, 204, 154, 104})),

    ui::Tab("?ICONTAB", "Icon", "?PROPERTYSHEET"),
    On("?ICONTAB", ui::Prompt("?ICONPROPERTYENTRY:PROMPT", "Icon:", {258, 190, 40, 10})),
    On("?ICONTAB", ui::Entry("?ICONPROPERTYENTRY", {300, 189, 164, 10})),
    On("?ICONTAB", ui::Button("?ICONLOOKUPBUTTON", "...", {468, 188, 20, 12})),
    On("?ICONTAB", Picture("?ICONPREVIEW", "", {300, 204, 32, 32})),

    ui::Tab("?MARKTAB", "Mark", "?PROPERTYSHEET"),
    On("?MARKTAB", ui::Prompt("?MARKCOLORENTRY:PROMPT", "Color:", {258, 190, 40, 10})),
    On("?MARKTAB", ui::Entry("?MARKCOLORENTRY", {300, 189, 50, 10}).Picture(kColorPicture)),
    On("?MARKTAB", ui::Button("?MARKSELECTCOLORBUTTON", "&Select color", {354, 188, 60, 12})),
    On("?MARKTAB", ui::Button("?MARKNOCOLORBUTTON", "&No color", {418, 188, 50, 12})),
    On("?MARKTAB", ui::Prompt("?MARKRED:PROMPT", "Red, green, blue:", {258, 204, 60, 10})),
    On("?MARKTAB", ui::Spin("?MARKRED", {320, 203, 30, 10}).Picture("@n3").Imm()),
    On("?MARKTAB", ui::Spin("?MARKGREEN", {354, 203, 30, 10}).Picture("@n3").Imm()),
    On("?MARKTAB", ui::Spin("?MARKBLUE", {388, 203, 30, 10}).Picture("@n3").Imm()),
    On("?MARKTAB", Panel("?MARKCOLORPANEL", {258, 217, 230, 10})),
    On("?MARKTAB", ui::Prompt("?SELF:CONTROLPROPERTYGROUP:VALUE_20:PROMPT",
                              "ASCII code of mark symbol:", {258, 232, 100, 10})),
    On("?MARKTAB",
       ui::Spin("?SELF:CONTROLPROPERTYGROUP:VALUE_20", {360, 231, 30, 10}).Picture("@n3")),
    On("?MARKTAB", ui::String("?MARKSYMBOLHINT", "0 for default", {394, 232, 90, 10})),
    On("?MARKTAB",
       ui::Option("?SELF:CONTROLPROPERTYGROUP:VALUE_30", "Marking", {258, 244, 230, 64})),
    ui::Radio("?SELF:CONTROLPROPERTYGROUP:VALUE_30:RADIO1", "Do not mark selected control",
              {264, 254, 200, 10}, "?SELF:CONTROLPROPERTYGROUP:VALUE_30")
        .Value("0"),
    ui::Radio("?SELF:CONTROLPROPERTYGROUP:VALUE_30:RADIO2", "Symbol left of the selected control",
              {264, 266, 200, 10}, "?SELF:CONTROLPROPERTYGROUP:VALUE_30")
        .Value("1"),
    ui::Radio("?SELF:CONTROLPROPERTYGROUP:VALUE_30:RADIO3", "Box around the selected control",
              {264, 278, 200, 10}, "?SELF:CONTROLPROPERTYGROUP:VALUE_30")
        .Value("2"),
    ui::Radio("?SELF:CONTROLPROPERTYGROUP:VALUE_30:RADIO4", "Symbol right of the selected control",
              {264, 290, 200, 10}, "?SELF:CONTROLPROPERTYGROUP:VALUE_30")
        .Value("3"),

    ui::Tab("?CURSORTAB", "Cursor", "?PROPERTYSHEET"),
    On("?CURSORTAB", ui::Prompt("?CURSORPROPERTYENTRY:PROMPT", "Cursor:", {258, 190, 40, 10})),
    On("?CURSORTAB", ui::Entry("?CURSORPROPERTYENTRY", {300, 189, 164, 10})),
    On("?CURSORTAB", ui::Button("?CURSORLOOKUPBUTTON", "...", {468, 188, 20, 12})),

    ui::Tab("?FONTTAB", "Font", "?PROPERTYSHEET"),
    On("?FONTTAB", ui::Prompt("?FONTTYPEFACE:PROMPT", "Font:", {258, 190, 40, 10})),
    On("?FONTTAB", ui::Entry("?FONTTYPEFACE", {300, 189, 164, 10})),
    On("?FONTTAB", ui::Button("?FONTLOOKUPBUTTON", "...", {468, 188, 20, 12})),
    On("?FONTTAB", ui::Prompt("?FONTSIZE:PROMPT", "Size:", {258, 204, 40, 10})),
    On("?FONTTAB", ui::Spin("?FONTSIZE", {300, 203, 30, 10}).Picture("@n3")),
    On("?FONTTAB", ui::Prompt("?RGBCOLORFONTCOLOR:PROMPT", "Color:", {258, 218, 40, 10})),
    On("?FONTTAB", ui::Entry("?RGBCOLORFONTCOLOR", {300, 217, 50, 10}).Picture(kColorPicture)),
    On("?FONTTAB", ui::Button("?FONTSELECTCOLORBUTTON", "&Select color", {354, 216, 60, 12})),
    On("?FONTTAB", ui::Button("?FONTNOCOLORBUTTON", "&No Color", {418, 216, 50, 12})),
    On("?FONTTAB", ui::Prompt("?FONTRED:PROMPT", "Red, green, blue:", {258, 232, 60, 10})),
    On("?FONTTAB", ui::Spin("?FONTRED", {320, 231, 30, 10}).Picture("@n3").Imm()),
    On("?FONTTAB", ui::Spin("?FONTGREEN", {354, 231, 30, 10}).Picture("@n3").Imm()),
    On("?FONTTAB", ui::Spin("?FONTBLUE", {388, 231, 30, 10}).Picture("@n3").Imm()),
    On("?FONTTAB", Panel("?FONTCOLORPANEL", {258, 246, 230, 16})),

    ui::Tab("?POSITIONTAB", "Control position and size", "?PROPERTYSHEET"),
    On("?POSITIONTAB", ui::Check("?CHANGEXPOS", " Horizontal position", {258, 190, 100, 10})),
    On("?POSITIONTAB", ui::Spin("?XPOS", {362, 189, 40, 10}).Picture("@n-5")),
    On("?POSITIONTAB", DropList("?XPOSPROCESSING", {406, 189, 82, 10}).From(kProcessings)),
    On("?POSITIONTAB", ui::Check("?CHANGEYPOS", " Vertical position", {258, 204, 100, 10})),
    On("?POSITIONTAB", ui::Spin("?YPOS", {362, 203, 40, 10}).Picture("@n-5")),
    On("?POSITIONTAB", DropList("?YPOSPROCESSING", {406, 203, 82, 10}).From(kProcessings)),
    On("?POSITIONTAB", ui::Check("?CHANGEWIDTH", " Width", {258, 218, 100, 10})),
    On("?POSITIONTAB", ui::Spin("?WIDTH", {362, 217, 40, 10}).Picture("@n-5")),
    On("?POSITIONTAB", DropList("?WIDTHPROCESSING", {406, 217, 82, 10}).From(kProcessings)),
    On("?POSITIONTAB", ui::Check("?CHANGEHEIGHT", " Height", {258, 232, 100, 10})),
    On("?POSITIONTAB", ui::Spin("?HEIGHT", {362, 231, 40, 10}).Picture("@n-5")),
    On("?POSITIONTAB", DropList("?HEIGHTPROCESSING", {406, 231, 82, 10}).From(kProcessings)),

    ui::Tab("?RESIZETAB", "Resize strategy", "?PROPERTYSHEET"),
    On("?RESIZETAB", ui::Option("?RESIZESTRATEGYOPTION", "Resize strategy", {258, 188, 230, 56})),
    ui::Radio("?RESIZESTRATEGYOPTION:RADIO1", "Scale completely", {264, 198, 200, 10},
              "?RESIZESTRATEGYOPTION")
        .Value("0"),
    ui::Radio("?RESIZESTRATEGYOPTION:RADIO2", "Only scale the width", {264, 209, 200, 10},
              "?RESIZESTRATEGYOPTION")
        .Value("1"),
    ui::Radio("?RESIZESTRATEGYOPTION:RADIO3", "Only scale the height", {264, 220, 200, 10},
              "?RESIZESTRATEGYOPTION")
        .Value("2"),
    ui::Radio("?RESIZESTRATEGYOPTION:RADIO4", "Do not scale", {264, 231, 200, 10},
              "?RESIZESTRATEGYOPTION")
        .Value("3"),
    On("?RESIZETAB",
       ui::Check("?RESIZESTRATEGYFONTSIZE", " Do not scale fontsize", {258, 252, 230, 10})),
    On("?RESIZETAB",
       ui::Check("?RESIZESTRATEGYCOLUMNS", " Do not scale columns of list and combo boxes",
                 {258, 264, 230, 10})),

    ui::Tab("?IMAGEONCONTROLTAB", "Image on control", "?PROPERTYSHEET"),
    On("?IMAGEONCONTROLTAB",
       ui::Prompt("?IMAGEONBUTTONPROPERT:PROMPT", "Image:", {258, 190, 40, 10})),
    On("?IMAGEONCONTROLTAB", ui::Entry("?IMAGEONBUTTONPROPERT", {300, 189, 164, 10})),
    On("?IMAGEONCONTROLTAB", ui::Button("?IMAGEONCONTROLLOOKUPBUTTON", "...", {468, 188, 20, 12})),
    On("?IMAGEONCONTROLTAB", ui::Option("?IMAGEMODEOPTION:2", "Image mode", {258, 204, 80, 46})),
    ui::Radio("?IMAGEMODEOPTION:2:RADIO1", "&Stretched", {264, 214, 70, 10}, "?IMAGEMODEOPTION:2")
        .Value("1"),
    ui::Radio("?IMAGEMODEOPTION:2:RADIO2", "&Centered", {264, 225, 70, 10}, "?IMAGEMODEOPTION:2")
        .Value("2"),
    ui::Radio("?IMAGEMODEOPTION:2:RADIO3", "&Tiled", {264, 236, 70, 10}, "?IMAGEMODEOPTION:2")
        .Value("3"),
    On("?IMAGEONCONTROLTAB", ui::Option("?PARENTSTYLEOPTION", "Control style", {258, 254, 80, 46})),
    ui::Radio("?PARENTSTYLEOPTION:RADIO1", "Do not change", {264, 264, 70, 10},
              "?PARENTSTYLEOPTION")
        .Value("1"),
    ui::Radio("?PARENTSTYLEOPTION:RADIO2", "Transparent", {264, 275, 70, 10}, "?PARENTSTYLEOPTION")
        .Value("2"),
    ui::Radio("?PARENTSTYLEOPTION:RADIO3", "Flat", {264, 286, 70, 10}, "?PARENTSTYLEOPTION")
        .Value("3"),
    On("?IMAGEONCONTROLTAB", Picture("?IMAGEONCONTROLPREVIEW", "", {344, 204, 144, 104})),

    ui::Tab("?MENULOOKTAB", "Custom menu look", "?PROPERTYSHEET"),
    On("?MENULOOKTAB", ui::Option("?CUSTOMMENULOOKOPTION", "Menu look", {258, 188, 110, 46})),
    ui::Radio("?CUSTOMMENULOOKOPTION:RADIO1", "&None", {264, 198, 100, 10}, "?CUSTOMMENULOOKOPTION")
        .Value("0"),
    ui::Radio("?CUSTOMMENULOOKOPTION:RADIO2", "&Windows XP look", {264, 209, 100, 10},
              "?CUSTOMMENULOOKOPTION")
        .Value("1"),
    ui::Radio("?CUSTOMMENULOOKOPTION:RADIO3", "T&ree menu", {264, 220, 100, 10},
              "?CUSTOMMENULOOKOPTION")
        .Value("2"),
    On("?MENULOOKTAB",
       ui::Prompt("?SELF:CONTROLPROPERTYGROUP:VALUE_47_86:PROMPT", "Font:", {372, 190, 22, 10})),
    On("?MENULOOKTAB", ui::Entry("?SELF:CONTROLPROPERTYGROUP:VALUE_47_86", {396, 189, 92, 10})),
    On("?MENULOOKTAB",
       ui::Prompt("?SELF:CONTROLPROPERTYGROUP:VALUE_2_4:PROMPT", "Font size:", {372, 204, 40, 10})),
    On("?MENULOOKTAB",
       ui::Spin("?SELF:CONTROLPROPERTYGROUP:VALUE_2_4", {416, 203, 30, 10}).Picture("@n3b")),
    On("?MENULOOKTAB",
       ui::Check("?CUSTOMMENUHIDEMENUITEMS", " Hide last started menu items", {372, 218, 116, 10})),
    On("?MENULOOKTAB", ui::Button("?MENUITEMCOLORBUTTON", "Item color", {258, 238, 112, 12})),
    On("?MENULOOKTAB",
       ui::Button("?MENUITEMBACKGROUNDCOLORBUTTON", "Item background color", {374, 238, 114, 12})),
    On("?MENULOOKTAB",
       ui::Button("?MENUSELECTEDCOLORBUTTON", "Selected Item color", {258, 252, 112, 12})),
    On("?MENULOOKTAB", ui::Button("?MENUSELECTEDBACKGROUNDCOLORBUTTON",
                                  "Selected item background color", {374, 252, 114, 12})),
    On("?MENULOOKTAB",
       ui::Button("?MENUDEFAULTSETTINGSBUTTON", "Default settings", {258, 268, 112, 12})),
    On("?MENULOOKTAB", ui::Prompt("?SELF:CONTROLPROPERTYGROUP:VALUE_87_187:PROMPT",
                                  "Default icon:", {258, 286, 50, 10})),
    On("?MENULOOKTAB", ui::Entry("?SELF:CONTROLPROPERTYGROUP:VALUE_87_187", {310, 285, 178, 10})),

    ui::Tab("?FADETAB", "Fade", "?PROPERTYSHEET"),
    On("?FADETAB", ui::Option("?FADEPROPERTY", "Fade windows in and out", {258, 188, 110, 36})),
    ui::Radio("?FADEPROPERTY:RADIO1", "&Yes", {264, 198, 60, 10}, "?FADEPROPERTY").Value("1"),
    ui::Radio("?FADEPROPERTY:RADIO2", "&No", {264, 209, 60, 10}, "?FADEPROPERTY").Value("0"),
    On("?FADETAB", ui::Prompt("?FADESPEED:PROMPT", "Fade speed:", {258, 232, 50, 10})),
    On("?FADETAB", ui::Spin("?FADESPEED", {310, 231, 30, 10}).Picture("@n3b")),
    On("?FADETAB", ui::Option("?FADEEFFECTPROPERTY", "Effect", {258, 246, 230, 36})),
    ui::Radio("?FADEEFFECTPROPERTY:RADIO1", "Transparent fading", {264, 256, 200, 10},
              "?FADEEFFECTPROPERTY")
        .Value("0"),
    ui::Radio("?FADEEFFECTPROPERTY:RADIO2", "Expanding or shrinking window", {264, 267, 200, 10},
              "?FADEEFFECTPROPERTY")
        .Value("1"),

    // The value as an expression.
    ui::Tab("?CLARIONPROPERTYTAB", "Clarion value", "?CONDITIONALSHEET"),
    On("?CLARIONPROPERTYTAB",
       ui::Check("?CLARIONVALUEPROPERTYENABLED", " Change Property", {256, 170, 100, 10})),
    On("?CLARIONPROPERTYTAB",
       ui::Check("?PROPERTYCLARIONVALUE", " Change Clarion value", {256, 182, 120, 10})),
    On("?CLARIONPROPERTYTAB", ui::TextBox("?CLARIONVALUEENTRY", {256, 196, 235, 96})),
    On("?CLARIONPROPERTYTAB",
       ui::String("?CLARIONVALUEHINT", "Use ?SELF for the current control", {256, 298, 150, 10})),
    On("?CLARIONPROPERTYTAB",
       ui::Button("?TESTCLARIONVALUEBUTTON", "&Test Clarion value", {416, 296, 76, 14})),

    ui::Button("?CONFIGUREPROPERTIESBUTTON", "Property Configuration", {250, 322, 90, 14}),
    ui::Button("?OKBUTTON", "&Close", {441, 322, 56, 14}),
};

// Binds the controls to module zovstyma and procedure P23$CONFIGUREWINDOW. The window is 501 by
// 342 dialog units, as wide as ?HEADERPANEL. The lowest controls, the two buttons at y 322 and 14
// high, end at 336, inside that height. kControls is passed whole, so its order is what Equate
// counts.
inline constexpr ui::WindowStructure kWindow{
    "zovstyma",        "P23$CONFIGUREWINDOW", ui::WindowKind::kPlain,
    "Restyle profile", {0, 0, 501, 342},      kControls};

// The numbers by which the editor's controls are known.
static_assert(kWindow.Equate("?LOC:USER") == 4 && kWindow.Equate("?LOC:PROFILE") == 8);
// Radios are counted too. The option at 12 follows the procedure prompt (9), its box (10) and the
// hidden string (11), and its two radios take 13 and 14. That puts ?PROCEDURENAME at 15, even
// though it is drawn inside the box at 10.
static_assert(kWindow.Equate("?CHANGELOCALPROPERTYSTRING") == 11 &&
              kWindow.Equate("?CHANGEGLOBALPROPERTIES") == 12 &&
              kWindow.Equate("?PROCEDURENAME") == 15);
// Traced: the list prompt is 16, the two check boxes 17 and 18, and the tree 19. Then come the
// sheet 20, its tab 21, the prompt 22, the set list 23, its three buttons 24 to 26, the property
// list 27, the description 28 and ?CONDITIONALSHEET 29.
static_assert(kWindow.Equate("?SHOWALLCONTROLTYPES") == 17 &&
              kWindow.Equate("?CONTROLLIST") == 19 &&
              kWindow.Equate("?CONTROLTYPEPROPERTIESSHEET") == 20 &&
              kWindow.Equate("?CONDITIONSETLIST") == 23 &&
              kWindow.Equate("?DELETECONDITIONSETBUTTON") == 26 &&
              kWindow.Equate("?ACTIVEPROPERTYLIST") == 27 &&
              kWindow.Equate("?CONDITIONALSHEET") == 29);
// After 29, the conditions tab, the inner sheet and the list tab take 30 to 32, the list is 33,
// and New, Change and Delete are 34 to 36. ?TESTCONDITIONBUTTON sits on the list tab but is
// declared after the edit tab's controls. That makes it 52, after Save (49), Cancel (50) and the
// check box (51). Moving it beside the other list buttons would renumber it and every edit-tab
// control after it.
static_assert(kWindow.Equate("?DELETECONDITIONBUTTON") == 36 &&
              kWindow.Equate("?SAVECONDITIONBUTTON") == 49 &&
              kWindow.Equate("?CANCELCONDITIONBUTTON") == 50 &&
              kWindow.Equate("?TESTCONDITIONBUTTON") == 52);
// These are the last two entries, so the array holds exactly 202 controls. Adding or dropping any
// value-editor control above them moves both numbers and fails this check.
static_assert(kWindow.Equate("?CONFIGUREPROPERTIESBUTTON") == 201 &&
              kWindow.Equate("?OKBUTTON") == 202);

}  // namespace restyle_editor
}  // namespace stylemanager
