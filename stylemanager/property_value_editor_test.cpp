// The value editors of the restyle editor on the headless display, over real restyle files:
// what the user sets in each editor is stored in the layout of its type and shown the same
// when loaded again, the colour, font, file and menu look buttons, the wallpaper's mode, undo,
// the expression test, and the stored values applied by the restyle engine to a window.
#include "stylemanager/property_value_editor.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/message.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/codes.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"
#include "restyle/value_layout.h"
#include "stylemanager/property_value_editor_test_support.h"
#include "stylemanager/restyle_editor_window.h"
#include "stylemanager/stylemanager_class.h"
#include "stylemanager/stylemanager_test_support.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using platform::testing::ScriptedUser;
using restyle::ControlPropertyGroup;
using restyle::ZOVRestyleClass;
using ui::FieldId;
using ui::Prop;
using ui::WindowHandle;

// The name of the restyle editor's window, as the scripted user looks it up.
constexpr std::string_view kEditor = "P23$CONFIGUREWINDOW";
// The procedure the styled window is opened under.
constexpr std::string_view kProcedure = "Styled";
// The condition group the editor is opened in: a Case of type 9 uses kButtons, any other uses
// kWindows.
constexpr std::string_view kButtons = "ControlType 9";
constexpr std::string_view kWindows = "ControlType 25";

// The window being configured.
constexpr ui::ControlDecl kStyledControls[] = {
    ui::Button("?Go", "&Go", {10, 10, 40, 12}),
    ui::Entry("?Name", {10, 30, 80, 10}),
};
// ?Go, at (10, 10) and 40 by 12, is the control the engine's results are read from.
constexpr ui::WindowStructure kStyledWindow{"test$styled", "P1$WINDOW",      ui::WindowKind::kPlain,
                                            "Styled",      {0, 0, 200, 120}, kStyledControls};
constexpr FieldId kGo = kStyledWindow.Equate("?Go");

// Looks up a field by equate at run time, for names that are held in strings.
FieldId F(std::string_view equate) { return restyle_editor::kWindow.FindEquate(equate); }

using testing::EditedProperty;

// What the user does in the editor's window; what runs on the window's thread.
using Act = std::function<void(ScriptedUser&, WindowHandle)>;
using After = std::function<void(ZOVRestyleClass&, int32_t set)>;

class PropertyValueEditorTest : public testing::StyleManagerFixture {
 protected:
  // On thread 1: the style manager started and the window "Styled" attached. `before` runs
  // first with its restyle object (to store what the test starts from); then, once per
  // session, the restyle editor's window over "Styled" shows the value of `property` in the
  // "-Unconditional-" set of `group` of the procedure, loaded as the restyle editor loads it,
  // on its property tab; the user `act`s on it and closes it with "&Close". Every accepted
  // event but the close stores the value, as in the restyle editor. `after` runs last.
  void Edit(EditedProperty property, std::string_view group, const std::vector<Act>& sessions,
            const After& after = {}, const After& before = {}) {
    // The runtime's main thread runs the manager and the editor, while this thread plays the user
    // against the same display.
    ui::Runtime runtime(display);
    runtime.StartMain([&] {
      manager.Init(0x653);
      // As in every configuration window.
      manager.USECLARIONMESSAGEBOX = 1;
      ui::Window styled(kStyledWindow);
      ZOVRestyleClass r;
      Open(r, styled, kProcedure);
      // The set every session works on, found once and passed to `before` and `after`.
      const int32_t set = r.GetConditionSetId(/*global=*/0, /*follow_switch=*/0, group);
      if (before) before(r, set);
      // Each session opens the editor anew, so the second session shows what the first one stored.
      for (size_t session = 0; session < sessions.size(); ++session) {
        testing::EditPropertyValue(manager, r, property, group);
      }
      if (after) after(r, set);
      manager.Shutdown();
    });
    ScriptedUser user(runtime, display);
    for (const Act& act : sessions) {
      // Waits until the editor window is up and idle before looking for it.
      user.WaitUntilIdle();
      const WindowHandle w = user.Window(kEditor);
      // When no editor window came up, the remaining sessions are skipped.
      if (w == 0) break;
      act(user, w);
      // Closes the editor unless the act already has.
      if (display.FindWindow(w)) user.Click(w, "?OKBUTTON");
    }
    runtime.Join();
  }

  // The value of `property` stored in `set`; ENABLED 255 when none is.
  ControlPropertyGroup Stored(int32_t set, int32_t property) {
    // LoadGroup's answer is not checked; the preset ENABLED is what shows that no record exists.
    ControlPropertyGroup g;
    g.ENABLED = 255;
    manager.LoadGroup(g, set, "property " + std::to_string(property));
    return g;
  }

  // Types `text` into the control and leaves it, which accepts it.
  static void Enter(ScriptedUser& user, WindowHandle w, std::string_view equate,
                    std::string_view text) {
    user.Type(w, equate, text);
    user.PressKey(w, ui::kTabKey);
  }

  static std::map<std::string, std::string> Screen(ScriptedUser& user, WindowHandle w,
                                                   const std::vector<std::string>& equates) {
    std::map<std::string, std::string> shown;
    // Screen text per equate, so that two sessions' displays can be compared as maps.
    for (const std::string& e : equates) shown[e] = user.ScreenText(w, F(e));
    return shown;
  }
};

std::string Padded(std::string text, size_t width) {
  // Fills or cuts to `width`: Padded("255", 19) is 255 followed by 16 blanks, one fixed-width part
  // of VALUE.
  text.resize(width, ' ');
  return text;
}

// The position and size as bytes.
std::string PositionBytes(const restyle::layout::PositionAndSize& group) {
  // Encoded by the same writer the editor uses, so the expected bytes match the stored layout.
  platform::FixedString<512> value;
  restyle::layout::WritePositionAndSize(value, group);
  return value.str();
}

// The controls the engine made on `window` beyond those it declares, of `type`.
std::vector<FieldId> Made(const ui::Window& window, ui::ControlType type) {
  std::vector<FieldId> made;
  for (FieldId f : window.Fields()) {
    // Field numbers past the declared controls belong to controls the engine created; their type
    // is compared as text through Prop::Type.
    if (f > static_cast<FieldId>(window.structure().controls.size()) &&
        window.Get(f, Prop::Type) == std::to_string(static_cast<int32_t>(type))) {
      made.push_back(f);
    }
  }
  return made;
}

// For each type, the user edits in one session, the stored VALUE is checked against its layout, a
// second session must show the same screens, and the engine applies the value to a fresh window.
TEST_F(PropertyValueEditorTest, EachEditorStoresTheLayoutTheEngineStylesAWindowWith) {
  using Applied = std::function<void(ui::Window&, ZOVRestyleClass&)>;
  struct Case {
    std::string_view name;
    EditedProperty property;
    int32_t type;  // the control type it is listed for: the button or the window
    std::function<void(platform::testing::ScriptedDisplay&)> dialogs;
    Act act;
    std::string value;                  // VALUE as stored
    std::vector<std::string> controls;  // what shows it again
    Applied applied;                    // what the engine made of it on a new "Styled"
    // Properties listed for the type besides it.
    std::vector<std::pair<std::string_view, Prop>> also_listed = {};
  };
  // Builds an `applied` check that reads each property from ?Go and compares it as text.
  const auto on_go = [](std::vector<std::pair<Prop, std::string>> expected) {
    return [expected](ui::Window& window, ZOVRestyleClass&) {
      for (const auto& [p, v] : expected) {
        SCOPED_TRACE(static_cast<int32_t>(p));
        EXPECT_EQ(window.Get(kGo, p), v);
      }
    };
  };
  // The value the position case should store: x shifted by -5 and height at 150 percent, with y
  // and width untouched.
  restyle::layout::PositionAndSize position;
  // In the order change, amount, processing.
  position[0] = {1, -5, restyle::layout::kShift};
  position[3] = {1, 150, restyle::layout::kPercentage};
  const std::vector<Case> cases = {
      {"text",
       {"TEXT"},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) { Enter(u, w, "?TEXTPROPERTYENTRY", "Hello, world"); },
       "Hello, world",
       {"?TEXTPROPERTYENTRY"},
       on_go({{Prop::Text, "Hello, world"}})},
      {"on or off",
       {"DISABLE"},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) { u.Click(w, "?TRUEFALSEPROPERTY:RADIO1"); },
       "1",
       {"?TRUEFALSEPROPERTY"},
       on_go({{Prop::Disable, "1"}})},
      {"byte",
       {"BEVELOUTER"},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) { Enter(u, w, "?BYTEPROPERTYENTRY", "200"); },
       "200",
       {"?BYTEPROPERTYENTRY"},
       on_go({{Prop::BevelOuter, "200"}})},
      // No property of the table is a SHORT or a LONG: the engine never meets one.
      {"short",
       {"A SHORT", 3, 0x7A01},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) { Enter(u, w, "?SHORTPROPERTYENTRY", "1234"); },
       "1234",
       {"?SHORTPROPERTYENTRY"},
       {}},
      {"long",
       {"A LONG", 4, 0x7A02},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) { Enter(u, w, "?LONGPROPERTYENTRY", "1234567"); },
       "1234567",
       {"?LONGPROPERTYENTRY"},
       {}},
      {"colour",
       {"COLOR"},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) { Enter(u, w, "?COLORPROPERTYENTRY", "16777215"); },
       "16777215",
       {"?COLORPROPERTYENTRY", "?COLORRED", "?COLORGREEN", "?COLORBLUE"},
       on_go({{Prop::Color, "16777215"}})},
      {"wallpaper",
       {"WALLPAPER"},
       25,
       {},
       [](ScriptedUser& u, WindowHandle w) {
         // The file goes into VALUE whole; the mode goes to the separate Tiled and Centered
         // records.
         Enter(u, w, "?IMAGEPROPERTYENTRY", "paper.png");
         // RADIO3 stores mode "3", which writes Tiled "1".
         u.Click(w, "?WALLPAPERENTRYMODE:RADIO3");
       },
       "paper.png",
       {"?IMAGEPROPERTYENTRY", "?WALLPAPERENTRYMODE"},
       [](ui::Window& window, ZOVRestyleClass&) {
         // Tiled and Centered are listed for windows too (also_listed), so the engine applies them
         // beside the wallpaper.
         EXPECT_EQ(window.Get(0, Prop::WallPaper), "paper.png");
         EXPECT_EQ(window.Get(0, Prop::Tiled), "1");
         EXPECT_EQ(platform::TextToNumber(window.Get(0, Prop::Centered)), 0);
       },
       {{"TILED", Prop::Tiled}, {"CENTERED", Prop::Centered}}},
      {"icon",
       {"ICON"},
       9,
       [](platform::testing::ScriptedDisplay& d) { d.ExpectFileDialog("/pictures/go.ico"); },
       [](ScriptedUser& u, WindowHandle w) { u.Click(w, "?ICONLOOKUPBUTTON"); },
       "/pictures/go.ico",
       {"?ICONPROPERTYENTRY"},
       on_go({{Prop::Icon, "/pictures/go.ico"}})},
      {"mark",
       {"Mark selected control"},
       9,
       [](platform::testing::ScriptedDisplay& d) { d.ExpectColorDialog(255); },
       [](ScriptedUser& u, WindowHandle w) {
         // The dialog answers 255, which is written into the colour span.
         u.Click(w, "?MARKSELECTCOLORBUTTON");
         // 187 is the mark symbol, stored as a number in its span.
         Enter(u, w, "?SELF:CONTROLPROPERTYGROUP:VALUE_20", "187");
         u.Click(w, "?SELF:CONTROLPROPERTYGROUP:VALUE_30:RADIO2");
       },
       Padded("255", 19) + Padded("187", 10) + "1",
       {"?MARKCOLORENTRY", "?SELF:CONTROLPROPERTYGROUP:VALUE_20",
        "?SELF:CONTROLPROPERTYGROUP:VALUE_30"},
       [](ui::Window& window, ZOVRestyleClass&) {
         // The mark is a string control that the engine adds to the window, drawn in the chosen
         // colour.
         const std::vector<FieldId> marks = Made(window, ui::ControlType::kString);
         ASSERT_EQ(marks.size(), 1u);
         EXPECT_EQ(window.Get(marks[0], Prop::Text), "\xC2\xBB");  // the character 187
         EXPECT_EQ(window.Get(marks[0], Prop::FontColor), "255");
       }},
      {"cursor",
       {"CURSOR"},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) { Enter(u, w, "?CURSORPROPERTYENTRY", "finger.cur"); },
       "finger.cur",
       {"?CURSORPROPERTYENTRY"},
       on_go({{Prop::Cursor, "finger.cur"}})},
      {"font",
       {"FONT"},
       9,
       [](platform::testing::ScriptedDisplay& d) {
         // The expected style 8892 is 0x2000 + 700, as given here.
         d.ExpectFontDialog(ui::FontChoice{"Courier New", 10, 255, 0x2000 + 700, 204});
       },
       [](ScriptedUser& u, WindowHandle w) { u.Click(w, "?FONTLOOKUPBUTTON"); },
       platform::Clip(restyle::layout::FontValue(255, "Courier New", 10, 0x2000 + 700, 204)),
       {"?FONTTYPEFACE", "?FONTSIZE", "?RGBCOLORFONTCOLOR"},
       on_go({{Prop::Font, "Courier New"},
              {Prop::FontSize, "10"},
              {Prop::FontColor, "255"},
              {Prop::FontStyle, "8892"},
              {Prop::FontCharSet, "204"}})},
      {"position and size",
       {"Control position and size"},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) {
         // Ticks x's change, enters -5 and picks processing row 2; height then gets 150 with row
         // 3.
         u.Click(w, "?CHANGEXPOS");
         Enter(u, w, "?XPOS", "-5");
         u.SelectRow(w, F("?XPOSPROCESSING"), 2);
         u.Click(w, "?CHANGEHEIGHT");
         Enter(u, w, "?HEIGHT", "150");
         u.SelectRow(w, F("?HEIGHTPROCESSING"), 3);
       },
       PositionBytes(position),
       {"?CHANGEXPOS", "?XPOS", "?XPOSPROCESSING", "?CHANGEYPOS", "?YPOS", "?YPOSPROCESSING",
        "?CHANGEHEIGHT", "?HEIGHT", "?HEIGHTPROCESSING"},
       // ?Go is at (10, 10), 40 by 12: shifted 5 to the left, 150% as high.
       on_go({{Prop::Xpos, "5"}, {Prop::Ypos, "10"}, {Prop::Width, "40"}, {Prop::Height, "18"}})},
      {"resize strategy",
       {"Resize strategy"},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) {
         // Three span editors whose parts together store "211".
         u.Click(w, "?RESIZESTRATEGYOPTION:RADIO3");
         u.Click(w, "?RESIZESTRATEGYFONTSIZE");
         u.Click(w, "?RESIZESTRATEGYCOLUMNS");
       },
       "211",
       {"?RESIZESTRATEGYOPTION", "?RESIZESTRATEGYFONTSIZE", "?RESIZESTRATEGYCOLUMNS"},
       [](ui::Window& window, ZOVRestyleClass& r) {
         // Twice the size: only the height follows, and the font keeps its size.
         platform::Queue<restyle::ResizeRecord>& geometry = *r.RESIZEQUEUE;
         // ?Go's resize record is looked up by its control equate.
         geometry.ClearBuffer();
         geometry.buffer.CONTROLEQUATE = kGo;
         ASSERT_TRUE(geometry.GetByKey({geometry.Asc(&restyle::ResizeRecord::CONTROLEQUATE)}));
         window.Set(kGo, Prop::FontSize, "8");
         // With a ratio of 2 and this strategy, only the height doubles, from 12 to 24.
         r.RATIO = 2;
         r.ResizeControl(kGo, geometry.buffer, 0, 0);
         EXPECT_EQ(window.Get(kGo, Prop::Width), "40");
         EXPECT_EQ(window.Get(kGo, Prop::Height), "24");
         EXPECT_EQ(window.Get(kGo, Prop::FontSize), "8");
       }},
      {"image on control",
       {"Image on control"},
       9,
       {},
       [](ScriptedUser& u, WindowHandle w) {
         // The file fills a 510-character span; with RADIO3 for the mode and RADIO2 for the look,
         // the value ends in "32".
         Enter(u, w, "?IMAGEONBUTTONPROPERT", "go.png");
         u.Click(w, "?IMAGEMODEOPTION:2:RADIO3");
         u.Click(w, "?PARENTSTYLEOPTION:RADIO2");
       },
       Padded("go.png", 510) + "32",
       {"?IMAGEONBUTTONPROPERT", "?IMAGEMODEOPTION:2", "?PARENTSTYLEOPTION"},
       [](ui::Window& window, ZOVRestyleClass&) {
         // The engine adds exactly one image control, tiled as mode "3" makes it, and sets ?Go's
         // Trn.
         const std::vector<FieldId> images = Made(window, ui::ControlType::kImage);
         ASSERT_EQ(images.size(), 1u);
         EXPECT_EQ(window.Get(images[0], Prop::Text), "go.png");
         EXPECT_EQ(window.Get(images[0], Prop::Tiled), "1");
         EXPECT_EQ(window.Get(kGo, Prop::Trn), "1");
       }},
      // The engine reads a menu look on the frame only (MenuLookOfTheFrame).
      {"menu look",
       {"Custom menu look"},
       9,
       [](platform::testing::ScriptedDisplay& d) { d.ExpectColorDialog(0x123456); },
       [](ScriptedUser& u, WindowHandle w) {
         u.Click(w, "?CUSTOMMENULOOKOPTION:RADIO3");
         Enter(u, w, "?SELF:CONTROLPROPERTYGROUP:VALUE_2_4", "10");
         // The dialog answers 0x123456, which is stored as 1193046 in the selected colour's span.
         u.Click(w, "?MENUSELECTEDCOLORBUTTON");
         // Ticked while its part is blank, as the tree menu reads it: the click unticks it.
         u.Click(w, "?CUSTOMMENUHIDEMENUITEMS");
         Enter(u, w, "?SELF:CONTROLPROPERTYGROUP:VALUE_47_86", "Arial");
         Enter(u, w, "?SELF:CONTROLPROPERTYGROUP:VALUE_87_187", "~Item.ico");
       },
       "2" + Padded("10", 3) + std::string(21, ' ') + Padded("1193046", 10) + std::string(10, ' ') +
           "0" + Padded("Arial", 40) + "~Item.ico",
       {"?CUSTOMMENULOOKOPTION", "?SELF:CONTROLPROPERTYGROUP:VALUE_2_4", "?CUSTOMMENUHIDEMENUITEMS",
        "?SELF:CONTROLPROPERTYGROUP:VALUE_47_86", "?SELF:CONTROLPROPERTYGROUP:VALUE_87_187"},
       {}},
      {"fade",
       {"Fade windows in and out"},
       25,
       {},
       [](ScriptedUser& u, WindowHandle w) {
         u.Click(w, "?FADEPROPERTY:RADIO1");
         Enter(u, w, "?FADESPEED", "20");
         u.Click(w, "?FADEEFFECTPROPERTY:RADIO2");
       },
       "120 1",
       {"?FADEPROPERTY", "?FADESPEED", "?FADEEFFECTPROPERTY"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on restyle files of its own.
    for (const char* file :
         {"ZOVProperties", "ZOVConditionalSet", "ZOVConditional", "ZOVRestyle"}) {
      // Removed so that each case starts without records left by the one before.
      std::filesystem::remove(file);
    }
    // Dialog answers are queued before the editor can ask for them.
    if (c.dialogs) c.dialogs(display);
    ControlPropertyGroup stored;
    std::map<std::string, std::string> edited;
    std::map<std::string, std::string> loaded;
    std::vector<std::string> fades;
    Edit(c.property, c.type == 9 ? kButtons : kWindows,
         {[&](ScriptedUser& user, WindowHandle w) {
            // A new property starts switched off, so it is switched on first.
            user.Click(w, "?PROPERTYENABLED");
            c.act(user, w);
            edited = Screen(user, w, c.controls);
            // The editor of the type is the one shown.
            EXPECT_TRUE(user.Control(w, F(c.controls.front())).visible);
          },
          // Loaded again, the editor shows what the user left.
          [&](ScriptedUser& user, WindowHandle w) { loaded = Screen(user, w, c.controls); }},
         [&](ZOVRestyleClass&, int32_t set) {
           // Cases without a number are looked up by name in the property table.
           int32_t number = c.property.number;
           if (number == 0) {
             restyle::FindPropertyByName(*manager.CLARIONCONTROLPROPERTIESQUEUE, c.property.name);
             number = manager.CLARIONCONTROLPROPERTIESQUEUE->buffer.PROPERTYEQUATE;
           }
           stored = Stored(set, number);
           // The short and long types are never met by the engine, so there is nothing to apply.
           if (!c.applied) return;
           // Lists the property for the type, so the engine styles a newly opened window with it.
           restyle::testing::RestyleFileBuilder listing(files, manager);
           listing.ListProperty(c.type, c.property.name, number);
           for (const auto& [name, p] : c.also_listed) {
             listing.ListProperty(c.type, name, static_cast<int32_t>(p));
           }
           // A fresh window and restyle object, so the result comes from the stored records alone.
           ui::Window again(kStyledWindow);
           ZOVRestyleClass styled;
           Open(styled, again, kProcedure);
           c.applied(again, styled);
         });
    // Stored switched on, and as a value rather than an expression.
    EXPECT_EQ(stored.ENABLED, 1);
    EXPECT_EQ(stored.CLARIONVALUE, 0);
    EXPECT_EQ(stored.VALUE.str(), c.value);
    // The second session shows exactly what the first one left.
    EXPECT_EQ(loaded, edited);
  }
}

// Stores `value` (switched on) under `number` in the set the editor works on.
After Starting(int32_t number, std::string value, uint8_t expression = 0) {
  // Saves through the restyle object before the editor opens, giving the value the session starts
  // from.
  return [number, value, expression](ZOVRestyleClass& r, int32_t set) {
    ControlPropertyGroup g;
    g.ENABLED = 1;
    g.VALUE = value;
    g.CLARIONVALUE = expression;
    r.SaveGroup(g, set, "property " + std::to_string(number));
  };
}

constexpr int32_t kColor = static_cast<int32_t>(Prop::Color);
constexpr int32_t kFont = static_cast<int32_t>(Prop::Font);
constexpr int32_t kWallPaper = static_cast<int32_t>(Prop::WallPaper);
constexpr int32_t kMark = restyle::kMarkSelectedControl;
constexpr int32_t kMenuLook = restyle::kCustomMenuLook;
constexpr int32_t kImageOnControl = restyle::kImageOnControl;

TEST_F(PropertyValueEditorTest, TheColourButtonsSetTheColourAndKeepTheRestOfTheValue) {
  struct Case {
    std::string_view name;
    EditedProperty property;
    int32_t number;
    std::string before;
    std::optional<std::optional<int32_t>> dialog;  // what the colour dialog answers, if asked
    std::string_view button;
    std::string after;
  };
  // The font and mark values start with colour 0, alongside other parts that must survive the
  // buttons.
  const std::string font = restyle::layout::FontValue(0, "Arial", 9, 700, 0);
  const std::string mark = Padded("0", 19) + Padded("65", 10) + "1";
  const Case kCases[] = {
      {"font, a colour chosen",
       {"FONT"},
       kFont,
       font,
       std::optional<int32_t>(255),
       "?FONTSELECTCOLORBUTTON",
       restyle::layout::FontValue(255, "Arial", 9, 700, 0)},
      {"font, the dialog cancelled",
       {"FONT"},
       kFont,
       font,
       std::optional<int32_t>(),
       "?FONTSELECTCOLORBUTTON",
       font},
      {"font, no colour",
       {"FONT"},
       kFont,
       font,
       {},
       "?FONTNOCOLORBUTTON",
       restyle::layout::FontValue(-1, "Arial", 9, 700, 0)},
      {"colour, a colour chosen",
       {"COLOR"},
       kColor,
       "255",
       std::optional<int32_t>(0xFF00),
       "?COLORSELECTBUTTON",
       "65280"},
      {"colour, no colour", {"COLOR"}, kColor, "255", {}, "?COLORNOCOLORBUTTON", "-1"},
      {"mark, a colour chosen",
       {"Mark selected control"},
       kMark,
       mark,
       std::optional<int32_t>(0xFF00),
       "?MARKSELECTCOLORBUTTON",
       Padded("65280", 19) + Padded("65", 10) + "1"},
      {"mark, no colour",
       {"Mark selected control"},
       kMark,
       mark,
       {},
       "?MARKNOCOLORBUTTON",
       Padded("-1", 19) + Padded("65", 10) + "1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The display keeps requests across cases, so the count is taken relative to this case.
    const size_t asked_before = display.color_requests().size();
    // Queued only when the button asks; the no-colour buttons ask for nothing.
    if (c.dialog) display.ExpectColorDialog(*c.dialog);
    ControlPropertyGroup stored;
    Edit(
        c.property, kButtons,
        {[&](ScriptedUser& user, WindowHandle w) { user.Click(w, c.button); }},
        [&](ZOVRestyleClass&, int32_t set) { stored = Stored(set, c.number); },
        Starting(c.number, c.before));
    // The built font value is padded, so it is compared clipped with what was stored.
    EXPECT_EQ(stored.VALUE.str(), platform::Clip(c.after));
    const auto asked = display.color_requests();
    // Exactly one more request when a dialog was expected, none otherwise.
    ASSERT_EQ(asked.size(), asked_before + (c.dialog ? 1 : 0));
    if (c.dialog) {
      // Titled so on every tab, and started at the colour the value has.
      EXPECT_EQ(asked.back().title, "Choose a mark color");
      EXPECT_EQ(asked.back().color,
                static_cast<int32_t>(restyle::layout::NumberAt(c.before, restyle::layout::kColor)));
    }
  }
}

TEST_F(PropertyValueEditorTest, TheFontDialogStartsFromTheValueAndEveryPartAcceptedRebuildsIt) {
  using restyle::layout::FontValue;
  // The dialog answers size 12; the size typed afterwards wins.
  display.ExpectFontDialog(platform::testing::FontAnswer{.size = 12});
  std::vector<std::string> values;
  Edit(
      {"FONT"}, kButtons, {[&](ScriptedUser& user, WindowHandle w) {
        // The font dialog, then typeface, size, colour -1 and red 7, each accepted in turn. The
        // colour -1 masks to 0xFFFFFF, and red 7 then gives 0xFFFF07.
        user.Click(w, "?FONTLOOKUPBUTTON");
        Enter(user, w, "?FONTTYPEFACE", "Tahoma");
        Enter(user, w, "?FONTSIZE", "11");
        Enter(user, w, "?RGBCOLORFONTCOLOR", "-1");
        Enter(user, w, "?FONTRED", "7");
      }},
      [&](ZOVRestyleClass&, int32_t set) { values.push_back(Stored(set, kFont).VALUE.str()); },
      Starting(kFont, FontValue(255, "Arial", 9, 700, 204)));
  const std::vector<platform::testing::FontRequest> asked = display.font_requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Select a font");
  EXPECT_EQ(asked[0].font.typeface, "Arial");
  EXPECT_EQ(asked[0].font.size, 9);
  EXPECT_EQ(asked[0].font.color, 255);
  EXPECT_EQ(asked[0].font.style, 700);
  EXPECT_EQ(asked[0].font.charset, 204);
  // A single value, because `after` runs once, after both sessions.
  ASSERT_EQ(values.size(), 1u);
  // A red byte given to no colour makes it white with that red.
  EXPECT_EQ(values[0], platform::Clip(FontValue(0xFFFF07, "Tahoma", 11, 700, 204)));
}

TEST_F(PropertyValueEditorTest, TheColourSpinsMakeNoColourOrASystemColourAPlainOne) {
  struct Case {
    std::string_view name;
    std::string before;
    std::string_view spin;
    std::string_view typed;
    std::string after;
  };
  // -1 with red 10 gives 0xFFFF0A. 0x80000012 loses its top byte, and green 1 gives 0x000112. 255
  // with blue 128 gives 0x8000FF.
  const Case kCases[] = {
      {"no colour, red", "-1", "?COLORRED", "10", std::to_string(0xFFFF0A)},
      {"a system colour, green", std::to_string(static_cast<int32_t>(0x80000012)), "?COLORGREEN",
       "1", std::to_string(0x000112)},
      {"a plain colour, blue", "255", "?COLORBLUE", "128", std::to_string(0x8000FF)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ControlPropertyGroup stored;
    std::string panel;
    Edit(
        {"COLOR"}, kButtons, {[&](ScriptedUser& user, WindowHandle w) {
          Enter(user, w, c.spin, c.typed);
          // Read straight after the spin is accepted, to see that Show filled the panel with the
          // new colour.
          const ui::ControlView shown = user.Control(w, F("?COLORPANEL"));
          const auto fill = shown.properties.find({static_cast<int32_t>(Prop::Fill), 0});
          panel = fill == shown.properties.end() ? "" : fill->second;
        }},
        [&](ZOVRestyleClass&, int32_t set) { stored = Stored(set, kColor); },
        Starting(kColor, c.before));
    EXPECT_EQ(stored.VALUE.str(), c.after);
    EXPECT_EQ(panel, c.after);
  }
}

TEST_F(PropertyValueEditorTest, TheColourEntryTakesEveryLong) {
  // -2147483630 is 0x80000012 as a signed 32-bit number. Each value is stored exactly as typed,
  // since this entry is bound to VALUE whole.
  for (const std::string_view typed : {"-1", "16777215", "-2147483630"}) {
    SCOPED_TRACE(typed);
    ControlPropertyGroup stored;
    std::string shown_again;
    Edit(
        {"COLOR"}, kButtons,
        {[&](ScriptedUser& user, WindowHandle w) { Enter(user, w, "?COLORPROPERTYENTRY", typed); },
         [&](ScriptedUser& user, WindowHandle w) {
           shown_again = platform::Clip(user.ScreenText(w, F("?COLORPROPERTYENTRY")));
         }},
        [&](ZOVRestyleClass&, int32_t set) { stored = Stored(set, kColor); },
        Starting(kColor, "0"));
    EXPECT_EQ(stored.VALUE.str(), typed);
    // Compared as numbers rather than as text.
    EXPECT_EQ(platform::TextToNumber(shown_again), platform::TextToNumber(typed));
  }
}

TEST_F(PropertyValueEditorTest, AFileChosenForAnImageOnAControlKeepsItsModeAndStyle) {
  display.ExpectFileDialog("/pictures/new.png");
  ControlPropertyGroup stored;
  Edit(
      {"Image on control"}, kButtons,
      {[&](ScriptedUser& user, WindowHandle w) { user.Click(w, "?IMAGEONCONTROLLOOKUPBUTTON"); }},
      [&](ZOVRestyleClass&, int32_t set) { stored = Stored(set, kImageOnControl); },
      Starting(kImageOnControl, Padded("old.png", 510) + "21"));
  EXPECT_EQ(stored.VALUE.str(), Padded("/pictures/new.png", 510) + "21");
  const auto asked = display.file_requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Select an image");
  // The dialog starts from the stored file, clipped.
  EXPECT_EQ(asked[0].file, "old.png");
  EXPECT_EQ(asked[0].extensions, "Grafisch bestanden|*.jpg;*.gif;*.bmp;*.wmf;*.pcx;*.ico");
  EXPECT_EQ(asked[0].flags, 0x12);
}

TEST_F(PropertyValueEditorTest, DefaultSettingsLeaveTheMenuLookBlank) {
  ControlPropertyGroup stored;
  Edit(
      {"Custom menu look"}, kButtons,
      {[&](ScriptedUser& user, WindowHandle w) { user.Click(w, "?MENUDEFAULTSETTINGSBUTTON"); }},
      [&](ZOVRestyleClass&, int32_t set) { stored = Stored(set, kMenuLook); },
      Starting(kMenuLook, "2 10255"));
  EXPECT_EQ(stored.ENABLED, 1);
  EXPECT_EQ(stored.VALUE.str(), "");
}

TEST_F(PropertyValueEditorTest, TheWallpapersModeIsStoredBesideItsFile) {
  struct Case {
    std::string_view name;
    std::vector<std::pair<int32_t, std::string>> before;  // Tiled and Centered, as stored
    uint8_t centered_enabled;
    std::string shown;  // the mode the option shows when loaded
    std::string_view radio;
    std::string tiled_after;
    std::string centered_after;
  };
  // RADIO1, 2 and 3 choose stretched, centered and tiled. Tiled writes Tiled "1", centered writes
  // Centered "1", and stretched writes "0" to both.
  const Case kCases[] = {
      {"none stored", {}, 1, "", "?WALLPAPERENTRYMODE:RADIO2", "0", "1"},
      {"stretched", {{31254, "0"}, {31255, "0"}}, 1, "1", "?WALLPAPERENTRYMODE:RADIO3", "1", "0"},
      {"tiled", {{31254, "1"}, {31255, "0"}}, 1, "3", "?WALLPAPERENTRYMODE:RADIO1", "0", "0"},
      {"centered", {{31254, "0"}, {31255, "1"}}, 1, "2", "?WALLPAPERENTRYMODE:RADIO3", "1", "0"},
      {"one switched off",
       {{31254, "0"}, {31255, "1"}},
       0,
       "",
       "?WALLPAPERENTRYMODE:RADIO2",
       "0",
       "1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Records from the previous case are removed.
    for (const char* file : {"ZOVConditionalSet", "ZOVRestyle"}) std::filesystem::remove(file);
    std::string shown;
    ControlPropertyGroup wallpaper;
    ControlPropertyGroup tiled;
    ControlPropertyGroup centered;
    Edit(
        {"WALLPAPER"}, kWindows, {[&](ScriptedUser& user, WindowHandle w) {
          // Read before any click: the mode as loaded from the two records.
          shown = user.ScreenText(w, F("?WALLPAPERENTRYMODE"));
          user.Click(w, c.radio);
        }},
        [&](ZOVRestyleClass&, int32_t set) {
          wallpaper = Stored(set, kWallPaper);
          tiled = Stored(set, 31254);
          centered = Stored(set, 31255);
        },
        [&](ZOVRestyleClass& r, int32_t set) {
          Starting(kWallPaper, "paper.png")(r, set);
          for (const auto& [number, value] : c.before) {
            ControlPropertyGroup g;
            // Only the Centered record can be switched off, in the last case; that leaves the
            // loaded mode blank.
            g.ENABLED = number == 31255 ? c.centered_enabled : 1;
            g.VALUE = value;
            r.SaveGroup(g, set, "property " + std::to_string(number));
          }
        });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(wallpaper.VALUE.str(), "paper.png");
    EXPECT_EQ(tiled.VALUE.str(), c.tiled_after);
    EXPECT_EQ(centered.VALUE.str(), c.centered_after);
    for (const ControlPropertyGroup* g : {&tiled, &centered}) {
      EXPECT_EQ(g->ENABLED, 1);
      EXPECT_EQ(g->CLARIONVALUE, 0);
    }
  }
}

TEST_F(PropertyValueEditorTest, UndoPutsTheValueBackAsItWasLoaded) {
  ControlPropertyGroup changed;
  ControlPropertyGroup undone;
  Edit(
      {"TEXT"}, kButtons, {[&](ScriptedUser& user, WindowHandle w) {
        // Three accepts, each stored: a new text, then the switch turned off, then Undo, which
        // brings back both "Hello" and ENABLED 1.
        Enter(user, w, "?TEXTPROPERTYENTRY", "Changed");
        user.Click(w, "?PROPERTYENABLED");
        user.Click(w, "?UNDOBUTTON");
      }},
      [&](ZOVRestyleClass&, int32_t set) { undone = Stored(set, 0x7C00); },
      Starting(0x7C00, "Hello"));
  EXPECT_EQ(undone.ENABLED, 1);
  EXPECT_EQ(undone.VALUE.str(), "Hello");
}

TEST_F(PropertyValueEditorTest, TheEditorsFollowTheSwitchesAndTheType) {
  struct Seen {
    bool sheet_enabled;
    bool editor_enabled;  // the text's, on the sheet
    bool expression_enabled;
    bool property_tab_enabled;
  };
  std::vector<Seen> seen;
  const auto look = [&](ScriptedUser& user, WindowHandle w) {
    seen.push_back({user.Control(w, F("?PROPERTYSHEET")).enabled,
                    user.Control(w, F("?TEXTPROPERTYENTRY")).enabled,
                    user.Control(w, F("?CLARIONVALUEENTRY")).enabled,
                    user.Control(w, F("?PROPERTYTAB")).enabled});
  };
  Edit({"TEXT"}, kButtons, {[&](ScriptedUser& user, WindowHandle w) {
         look(user, w);  // switched off: nothing to edit
         user.Click(w, "?PROPERTYENABLED");
         look(user, w);
         // The expression tab, then its check, which sets CLARIONVALUE to 1.
         user.Click(w, "?CLARIONPROPERTYTAB");
         user.Click(w, "?PROPERTYCLARIONVALUE");
         look(user, w);  // an expression: the property tab is not the value's
       }});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[0].sheet_enabled);
  EXPECT_FALSE(seen[0].editor_enabled);
  EXPECT_FALSE(seen[0].expression_enabled);
  EXPECT_TRUE(seen[0].property_tab_enabled);
  EXPECT_TRUE(seen[1].sheet_enabled);
  EXPECT_TRUE(seen[1].editor_enabled);
  EXPECT_TRUE(seen[1].expression_enabled);
  EXPECT_FALSE(seen[2].property_tab_enabled);
  EXPECT_FALSE(seen[2].editor_enabled);
  EXPECT_TRUE(seen[2].expression_enabled);

  // The name of a control is there for conditions only.
  bool sheet_shown = true;
  std::vector<std::string> strings;
  // This property has type kEditNone, so the sheet is hidden and the two notes are shown.
  Edit({"Name of the control"}, kButtons, {[&](ScriptedUser& user, WindowHandle w) {
         sheet_shown = user.Control(w, F("?PROPERTYSHEET")).visible;
         for (std::string_view e : {"?ONLYCONDITIONSTRING1", "?ONLYCONDITIONSTRING2"}) {
           if (user.Control(w, F(e)).visible) strings.push_back(user.Control(w, F(e)).text);
         }
       }});
  EXPECT_FALSE(sheet_shown);
  EXPECT_EQ(strings, (std::vector<std::string>{"This property is only available, so it can be used",
                                               "in conditions..."}));
}

TEST_F(PropertyValueEditorTest, TheExpressionTestShowsTheValueItsResolvedTextAndTheResult) {
  struct Case {
    std::string_view value;
    std::string message;
  };
  // The first case resolves ?SELF{Text} against the styled window before evaluating. The second
  // fails to evaluate and shows the error text.
  const Case kCases[] = {
      {"?SELF{Text} & '!'",
       "Clarion value:?SELF{Text} & '!'-'Styled' & '!'|Uitkomst is: Styled!|Error:No error "
       "occured"},
      {"1+", "Clarion value:1+-1+|Uitkomst is: |Error:Missing operand at 3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    const size_t before = display.dialogs().seen().size();
    // Answers the message with OK once it appears.
    display.dialogs().ExpectMessage("Clarion value:", platform::kButtonOk);
    Edit({"TEXT"}, kButtons, {[&](ScriptedUser& user, WindowHandle w) {
           user.Click(w, "?CLARIONPROPERTYTAB");
           user.Click(w, "?TESTCLARIONVALUEBUTTON");
         }},
         {}, Starting(0x7C00, std::string(c.value), /*expression=*/1));
    const std::vector<platform::MessageRequest> seen = display.dialogs().seen();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().text, c.message);
    EXPECT_EQ(seen.back().button_mask, platform::kButtonOk);
  }
}

// The custom menu look is the frame's: a look left with its defaults gives the engine its own.
constexpr ui::ControlDecl kFrameControls[] = {
    ui::Menubar(),
    ui::Menu("?File", "&File"),
    ui::Item("?Exit", "E&xit", "?File"),
};
// A frame with a menu, the kind of window the engine reads a menu look for.
constexpr ui::WindowStructure kFrameWindow{"test$frame", "P1$APPFRAME",    ui::WindowKind::kFrame,
                                           "Frame",      {0, 0, 300, 200}, kFrameControls};

TEST_F(PropertyValueEditorTest, AMenuLookLeftAtItsDefaultsGivesTheEngineItsOwn) {
  int32_t height = 0;
  int64_t colours[4] = {};
  int32_t hide_last = -1;
  std::string icon;
  std::string font;
  std::string frame_font;
  // Type 24 is used both for the editor's group and for the listing below.
  Edit({"Custom menu look"}, "ControlType 24", {[&](ScriptedUser& user, WindowHandle w) {
         user.Click(w, "?PROPERTYENABLED");
         // Default settings clear VALUE, and the option then writes only its own part.
         user.Click(w, "?MENUDEFAULTSETTINGSBUTTON");
         user.Click(w, "?CUSTOMMENULOOKOPTION:RADIO3");
       }},
       [&](ZOVRestyleClass&, int32_t) {
         restyle::testing::RestyleFileBuilder(files, manager)
             .ListProperty(24, "Custom menu look", kMenuLook);
         ui::Window frame(kFrameWindow);
         ZOVRestyleClass r;
         // The tree's thread is not the point here.
         ui::TEST_RefuseStarts(1);
         Open(r, frame, kProcedure);
         height = r.MENUTREEITEMHEIGHT;
         colours[0] = r.MENUTREEITEMCOLOR;
         colours[1] = r.MENUTREEITEMBACKGROUNDCOLOR;
         colours[2] = r.MENUTREEITEMSELECTEDCOLOR;
         colours[3] = r.MENUTREEITEMSELECTEDBACKGROUND;
         hide_last = r.MENUTREELASTSTARTEDMENUITEMS;
         icon = r.MENUTREEDEFAULTICON.str();
         font = r.MENUTREEFONT.str();
         frame_font = frame.Get(0, Prop::Font);
       });
  // With every other part left blank, the engine's own defaults stand, and the menu font matches
  // the frame's font.
  EXPECT_EQ(height, 8);
  EXPECT_EQ(colours[0], 0x80000002);
  EXPECT_EQ(colours[1], 0x8000000E);
  EXPECT_EQ(colours[2], 0x80000002);
  EXPECT_EQ(colours[3], 0x8000000E);
  EXPECT_EQ(hide_last, 1);
  EXPECT_EQ(icon, "~ZOVMenuItem.ico");
  EXPECT_EQ(font, frame_font);
}

}  // namespace
}  // namespace stylemanager
