/*
 * Checks that FamilyOf answers each built-in control type with its family's name and text, focus
 * and number flags, that menu items and OLE controls have tables of their own, and that an
 * unlisted type falls back to the plain family. Then it registers a dial family only this test
 * knows and drives a window holding one through the scripted user. The dial's table decides which
 * properties it keeps, and ClickAction::kPress makes a click give it the focus, then Accepted. The
 * procedure runs on the runtime's main thread while the test plays the user.
 */
#include "platform/ui/control_family.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/window_test.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using testing::WindowTest;

TEST(ControlFamily, EveryTypeHasTheFamilyOfItsKind) {
  struct Case {
    ControlType type;
    std::string_view family;
    bool takes_text;
    bool takes_focus;
    // Defaults to false, so only the entries, texts, combos and spins set it.
    bool types_numbers = false;
  };
  constexpr Case kCases[] = {
      {ControlType::kEntry, "entry", true, true, true},
      {ControlType::kText, "entry", true, true, true},
      {ControlType::kList, "list", false, true},
      {ControlType::kDropList, "drop list", true, true},
      {ControlType::kCombo, "combo", true, true, true},
      {ControlType::kSpin, "spin", true, true, true},
      {ControlType::kButton, "button", false, true},
      {ControlType::kCheck, "check", true, true},
      {ControlType::kOption, "option", true, true},
      {ControlType::kRadio, "radio", false, true},
      {ControlType::kSheet, "sheet", false, true},
      {ControlType::kTab, "tab", false, false},
      {ControlType::kMenu, "menu", false, false},
      {ControlType::kItem, "menu item", false, false},
      {ControlType::kPrompt, "label", false, false},
      {ControlType::kBox, "plain", false, false},
      {ControlType::kOle, "ole", false, false},
      {ControlType::kImage, "image", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int32_t>(c.type));
    const ControlFamily& f = FamilyOf(c.type);
    EXPECT_EQ(f.name, c.family);
    EXPECT_EQ(f.takes_text, c.takes_text);
    EXPECT_EQ(f.takes_focus, c.takes_focus);
    EXPECT_EQ(f.types_numbers, c.types_numbers);
  }
  // Menus and menu items have a table of their own; a type no family lists is plain.
  EXPECT_EQ(&FamilyOf(ControlType::kItem).properties(), &MenuProperties());
  EXPECT_EQ(&FamilyOf(ControlType::kOle).properties(), &OleProperties());
  // 199 is listed by no family here, so FamilyOf answers the plain fallback.
  EXPECT_EQ(FamilyOf(static_cast<ControlType>(199)).name, "plain");
}

// A family only this test knows: a dial with a value of its own, pressed like a button.
constexpr ControlType kDial = static_cast<ControlType>(200);
constexpr ControlType kDialTypes[] = {kDial};
constexpr PropertyDef kDialDefs[] = {
    {Prop::Text, PropKind::kText},          {Prop::Xpos, PropKind::kNumber, "0"},
    {Prop::Ypos, PropKind::kNumber, "0"},   {Prop::Width, PropKind::kNumber, "0"},
    {Prop::Height, PropKind::kNumber, "0"}, {Prop::Progress, PropKind::kNumber, "50"},
};
const PropertyTable kDialTable(kDialDefs, nullptr);
const PropertyTable& DialProperties() { return kDialTable; }
// Positional: name, types, table, takes_text false, takes_focus true, container false, click
// kPress; every later field keeps its default, so with no make a plain Control with the dial table
// is built.
const ControlFamily kDialFamily{"dial", kDialTypes, DialProperties,     false,
                                true,   false,      ClickAction::kPress};

constexpr ControlDecl kControls[] = {
    Decl(kDial, "?Dial", "Dial", {4, 4, 40, 40}),
    Button("?CloseButton", "&Close", {50, 4, 40, 14}).Std(StdAction::kClose),
};
constexpr WindowStructure kWindow{"test$dial",   "P1$WINDOW",     WindowKind::kPlain,
                                  "Dial window", {0, 0, 100, 60}, kControls};
constexpr FieldId kDialField = kWindow.Equate("?Dial");

class ControlFamilyTest : public WindowTest {};

TEST_F(ControlFamilyTest, ANewFamilyIsOneDescriptorAndItsRegistration) {
  // Registered before the window opens, since the window asks the family of each control's type
  // when it makes it.
  RegisterControlFamily(kDialFamily);
  runtime.StartMain([this] {
    Window window(kWindow);
    window.Open();
    // Progress has not been set yet, so this is the table's default, 50.
    log.Add("initial " + GetProp(kDialField, Prop::Progress));
    SetProp(kDialField, Prop::Progress, 75);
    SetProp(kDialField, Prop::FontColor, 255);  // not in the family's table: ignored
    while (window.Accept()) {
      // Only the dial's events are logged, so the close button's click adds no line.
      if (Field() != kDialField) continue;
      log.Add("event " + std::to_string(Event()) + "@" + std::to_string(Field()) + " focus " +
              std::to_string(Focus()));
    }
  });
  const WindowHandle w = user.Window("Dial window");
  ASSERT_NE(w, 0);
  const ControlView dial = user.Control(w, kDialField);
  EXPECT_EQ(dial.type, kDial);
  // Property keys are (property, index) pairs; index 0 is the plain property.
  EXPECT_EQ(dial.properties.at({static_cast<int32_t>(Prop::Progress), 0}), "75");
  EXPECT_FALSE(dial.properties.contains({static_cast<int32_t>(Prop::FontColor), 0}));
  user.Click(w, kDialField);
  user.Click(w, "?CloseButton");
  runtime.Join();
  // "@1 focus 1": the dial is field 1, and the press gave it the focus before Accepted was
  // reported.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"initial 50",
                                      "event " + std::to_string(kEventAccepted) + "@1 focus 1"}));
}

}  // namespace
}  // namespace platform::ui
