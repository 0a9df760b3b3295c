// The control types window in the running program, opened from the main configuration window
// over the connection window: the properties each control type offers, added and deleted
// through its buttons and double click, their descriptions and visibility, and what the
// restyle editor and the styling then make of them.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/program.h"
#include "app/restyle_store_test_support.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/backend.h"
#include "platform/ui/codes.h"
#include "restyle/property_table.h"
#include "restyle/restyle_file_builder.h"
#include "restyle/restyle_files.h"

namespace app::testing {
namespace {

using platform::testing::ScriptedUser;
using platform::ui::FieldId;
using platform::ui::WindowHandle;

constexpr std::string_view kConnectionTitle = "Choose an ODB Cconnection";
constexpr std::string_view kConnection = "ChooseODBCconnection";
constexpr std::string_view kConfiguration = "P16$CONFIGUREWINDOW";
constexpr std::string_view kControlTypes = "P13$CONFIGUREWINDOW";
constexpr std::string_view kEditor = "P23$CONFIGUREWINDOW";
constexpr platform::ui::KeyCode kHotKey = 0x653;  // Ctrl+Alt+S
constexpr int32_t kText = 0x7C00;
constexpr int32_t kColor = 0x7CFA;
constexpr int32_t kButtonType = 9;
constexpr int32_t kTextType = 17;

using Texts = std::vector<std::string>;

// The properties file's records in key order: "type property|description|hide".
Texts ReadPropertyFile() {
  restyle::RestyleFiles f;
  Texts lines;
  platform::files::File& file = f.ZOVPROPERTIESFILE;
  if (!file.Open(platform::files::kReadOnly | platform::files::kDenyNone)) {
    ADD_FAILURE() << file.label();
    return lines;
  }
  file.SetKey(restyle::kPropertiesPrimaryKey, /*from_buffer=*/false);
  while (file.Next()) {
    lines.push_back(std::to_string(f.ZOVPF.CONTROLTYPEEQUATE) + " " +
                    platform::Clip(f.ZOVPF.PROPERTY.view()) + "|" +
                    platform::Clip(f.ZOVPF.PROPERTYDESCRIPTION.view()) + "|" +
                    std::to_string(f.ZOVPF.HIDEFROMENDUSER));
  }
  (void)file.Close();
  return lines;
}

class ControlTypesTest : public ProgramTest {
 protected:
  // Buttons and text boxes offer TEXT and COLOR.
  void SetUp() override {
    ProgramTest::SetUp();
    restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
      for (int32_t type : {kButtonType, kTextType}) {
        b.ListProperty(type, "TEXT", kText);
        b.ListProperty(type, "COLOR", kColor);
      }
    });
  }

  // The connection window, its main configuration window and from there the control types
  // window, with the type `type` chosen; answers the control types window.
  WindowHandle Open(ScriptedUser& user, std::string_view type) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    user.PressKey(user.Window(kConnectionTitle), kHotKey);
    user.Click(user.Window(kConfiguration), "?CONFIGUREPROPERTIESBUTTON");
    const WindowHandle w = user.Window(kControlTypes);
    user.SelectRow(w, user.Field(w, "?CONTROLTYPELIST"), RowOf(user, w, "?CONTROLTYPELIST", type));
    return w;
  }

  // Column `column` of each row of `list`, clipped.
  static Texts Column(ScriptedUser& user, WindowHandle w, std::string_view list,
                      size_t column = 1) {
    Texts texts;
    if (auto rows = user.Rows(w, user.Field(w, list))) {
      for (const auto& row : rows->rows) {
        texts.push_back(row.size() >= column ? platform::Clip(row[column - 1]) : std::string());
      }
    }
    return texts;
  }

  // The row of `list` that reads `text`, from 1; fails the test when there is none.
  static int32_t RowOf(ScriptedUser& user, WindowHandle w, std::string_view list,
                       std::string_view text) {
    const Texts texts = Column(user, w, list);
    const auto it = std::ranges::find(texts, text);
    EXPECT_NE(it, texts.end()) << text;
    return static_cast<int32_t>(it - texts.begin()) + 1;
  }

  // A click on the row of `list` reading `text`, with Ctrl held when `ctrl`.
  static void ClickRow(ScriptedUser& user, WindowHandle w, std::string_view list,
                       std::string_view text, bool ctrl = false) {
    platform::ui::Input click;
    click.kind = platform::ui::Input::Kind::kSelectRow;
    click.field = user.Field(w, list);
    click.row = RowOf(user, w, list, text);
    click.column = 1;
    click.key = platform::ui::kMouseLeft + (ctrl ? platform::ui::kCtrl : 0);
    platform::ui::PostInput(w, click);
    user.WaitUntilIdle();
  }

  // The rows of `list` shown marked.
  static Texts Marked(ScriptedUser& user, WindowHandle w, std::string_view list) {
    Texts marked;
    const auto rows = user.Rows(w, user.Field(w, list));
    if (!rows) return marked;
    for (size_t i = 0; i < rows->rows.size() && i < rows->marked.size(); ++i) {
      if (rows->marked[i]) marked.push_back(platform::Clip(rows->rows[i][0]));
    }
    return marked;
  }

  // The window's Close, then the main configuration window's: the configuration ends.
  static void CloseAll(ScriptedUser& user, WindowHandle w) {
    user.Click(w, "?CLOSEBUTTON");
    if (const WindowHandle c = user.Window(kConfiguration); c != 0) user.Click(c, "?CLOSEBUTTON");
  }

  // Of the properties file's records, those of `type`.
  static Texts RecordsOf(int32_t type) {
    Texts lines;
    const std::string prefix = std::to_string(type) + " ";
    for (const std::string& line : ReadPropertyFile()) {
      if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
  }
};

// "<" adds the marked rows, a double click the row clicked; a property already active stays
// one record, its description and visibility as they were.
TEST_F(ControlTypesTest, TheMarkedRowsOrTheRowDoubleClickedAreAddedOnce) {
  Texts opened;
  Texts marked;
  Texts after_copy;
  Texts marks_after_copy;
  Texts after_double_click;
  Texts after_delete;
  Texts marks_reopened{"?"};
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = Open(user, "BUTTON");
    opened = Column(user, w, "?ACTIVEPROPERTYLIST");
    // The stored COLOR gets a description and is hidden; adding it again changes neither.
    ClickRow(user, w, "?ACTIVEPROPERTYLIST", "COLOR");
    user.Type(w, "?PROPERTYDESCRIPTION", "Background");
    user.Click(w, "?HIDEFROMENDUSER");
    ClickRow(user, w, "?PROPERTYLIST", "FONTNAME");
    ClickRow(user, w, "?PROPERTYLIST", "FONTSIZE", /*ctrl=*/true);
    ClickRow(user, w, "?PROPERTYLIST", "COLOR", /*ctrl=*/true);
    marked = Marked(user, w, "?PROPERTYLIST");
    user.Click(w, "?COPYBUTTON");
    after_copy = Column(user, w, "?ACTIVEPROPERTYLIST");
    marks_after_copy = Marked(user, w, "?PROPERTYLIST");
    const FieldId all = user.Field(w, "?PROPERTYLIST");
    user.DoubleClickRow(w, all, RowOf(user, w, "?PROPERTYLIST", "FONTCOLOR"));
    user.DoubleClickRow(w, all, RowOf(user, w, "?PROPERTYLIST", "TEXT"));
    after_double_click = Column(user, w, "?ACTIVEPROPERTYLIST");
    // ">" deletes the marked active rows.
    ClickRow(user, w, "?ACTIVEPROPERTYLIST", "FONTNAME");
    ClickRow(user, w, "?ACTIVEPROPERTYLIST", "TEXT", /*ctrl=*/true);
    user.Click(w, "?DELETEBUTTON");
    after_delete = Column(user, w, "?ACTIVEPROPERTYLIST");
    // A mark left behind is gone when the window opens again.
    ClickRow(user, w, "?PROPERTYLIST", "FONTNAME");
    user.Click(w, "?CLOSEBUTTON");
    user.Click(user.Window(kConfiguration), "?CONFIGUREPROPERTIESBUTTON");
    const WindowHandle again = user.Window(kControlTypes);
    marks_reopened = Marked(user, again, "?PROPERTYLIST");
    CloseAll(user, again);
  });
  EXPECT_EQ(opened, (Texts{"COLOR", "TEXT"}));
  EXPECT_EQ(marked, (Texts{"COLOR", "FONTNAME", "FONTSIZE"}));
  EXPECT_EQ(after_copy, (Texts{"COLOR", "FONTNAME", "FONTSIZE", "TEXT"}));
  EXPECT_TRUE(marks_after_copy.empty());
  EXPECT_EQ(after_double_click, (Texts{"COLOR", "FONTCOLOR", "FONTNAME", "FONTSIZE", "TEXT"}));
  EXPECT_EQ(after_delete, (Texts{"COLOR", "FONTCOLOR", "FONTSIZE"}));
  EXPECT_TRUE(marks_reopened.empty());
  const Texts stored = RecordsOf(kButtonType);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], "COLOR|Background|1");
  EXPECT_TRUE(stored[1].starts_with("FONTCOLOR|")) << stored[1];
  EXPECT_TRUE(stored[1].ends_with("|0")) << stored[1];
  // The text boxes kept theirs.
  EXPECT_EQ(RecordsOf(kTextType), (Texts{"COLOR|COLOR|0", "TEXT|TEXT|0"}));
}

// "<<" adds every property, ">>" takes them all away; the restyle editor for every type then
// leaves the type out, opened afterwards or having opened the window itself.
TEST_F(ControlTypesTest, AllAddedThenAllDeletedTheEditorNoLongerShowsTheType) {
  for (const bool from_editor : {false, true}) {
    SCOPED_TRACE(from_editor ? "from the editor" : "editor opened afterwards");
    ForgetRestyleFiles();
    SetUp();
    size_t all_properties = 0;
    size_t after_copy_all = 0;
    Texts after_delete_all{"?"};
    Texts tree;
    RunProgram([&](ScriptedUser& user) {
      WindowHandle editor = 0;
      WindowHandle w = 0;
      if (from_editor) {
        user.PressKey(Frame(user), platform::ui::kF2Key);
        user.PressKey(user.Window(kConnectionTitle), kHotKey);
        user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEBUTTON");
        editor = user.Window(kEditor);
        user.Click(editor, "?CONFIGUREPROPERTIESBUTTON");
        w = user.Window(kControlTypes);
        user.SelectRow(w, user.Field(w, "?CONTROLTYPELIST"),
                       RowOf(user, w, "?CONTROLTYPELIST", "BUTTON"));
      } else {
        w = Open(user, "BUTTON");
      }
      all_properties = Column(user, w, "?PROPERTYLIST").size();
      user.Click(w, "?COPYALLBUTTON");
      after_copy_all = Column(user, w, "?ACTIVEPROPERTYLIST").size();
      user.Click(w, "?DELETEALLBUTTON");
      after_delete_all = Column(user, w, "?ACTIVEPROPERTYLIST");
      user.Click(w, "?CLOSEBUTTON");
      if (!from_editor) {
        user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEBUTTON");
        editor = user.Window(kEditor);
      }
      tree = Column(user, editor, "?CONTROLLIST", 4);
      user.Click(editor, "?OKBUTTON");
      user.Click(user.Window(kConfiguration), "?CLOSEBUTTON");
    });
    EXPECT_GT(all_properties, 50u);
    EXPECT_EQ(after_copy_all, all_properties);
    EXPECT_TRUE(after_delete_all.empty());
    EXPECT_TRUE(RecordsOf(kButtonType).empty());
    EXPECT_EQ(tree, (Texts{"TEXT", "Glo:ConnectString (GLO:CONNECTSTRING)"}));
  }
}

// A property hidden from the end user leaves the restyle editor's list, while its stored value
// still styles the connection window after the configuration.
TEST_F(ControlTypesTest, AHiddenPropertyLeavesTheEditorButItsValueStillApplies) {
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.Value(b.Set(kConnection, "Control ?CONNECTBUTTON"), kText, "Styled");
  });
  Texts hide_shown;
  Texts editor_properties;
  std::string caption;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = Open(user, "BUTTON");
    ClickRow(user, w, "?ACTIVEPROPERTYLIST", "TEXT");
    user.Click(w, "?HIDEFROMENDUSER");
    // The check follows the chosen row.
    const FieldId hide = user.Field(w, "?HIDEFROMENDUSER");
    for (std::string_view row : {"COLOR", "TEXT"}) {
      ClickRow(user, w, "?ACTIVEPROPERTYLIST", row);
      hide_shown.push_back(user.ScreenText(w, hide));
    }
    user.Click(w, "?CLOSEBUTTON");
    user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEBUTTON");
    const WindowHandle editor = user.Window(kEditor);
    user.SelectRow(editor, user.Field(editor, "?CONTROLLIST"), 1);  // BUTTON
    editor_properties = Column(user, editor, "?ACTIVEPROPERTYLIST", 2);
    user.Click(editor, "?OKBUTTON");
    user.Click(user.Window(kConfiguration), "?CLOSEBUTTON");
    const WindowHandle connection = user.Window(kConnectionTitle);
    caption = user.Control(connection, user.Field(connection, "?ConnectButton")).text;
  });
  EXPECT_EQ(hide_shown, (Texts{"0", "1"}));
  EXPECT_EQ(editor_properties, (Texts{"Name of the control", "COLOR"}));
  EXPECT_EQ(caption, "Styled");
  EXPECT_EQ(RecordsOf(kButtonType), (Texts{"COLOR|COLOR|0", "TEXT|TEXT|1"}));
}

// As the window opens, the first control type is chosen: each list of properties shows its
// first row chosen, and the description beside it is that row's.
TEST_F(ControlTypesTest, AtOpeningEachDescriptionIsTheHighlightedRows) {
  constexpr int32_t kApplicationType = 24;
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.ListProperty(kApplicationType, "TEXT", kText);
    b.ListProperty(kApplicationType, "COLOR", kColor);
  });
  struct Case {
    std::string_view list;
    std::string_view description;
    std::string_view row;   // the highlighted row
    std::string_view text;  // the description shown
  };
  const Case kCases[] = {
      {"?CONTROLTYPELIST", "", "APPLICATION", ""},
      {"?PROPERTYLIST", "?SELF:CLARIONCONTROLPROPERTIESQUEUE:PROPERTYDESCRIPTION", "ABOVE",
       "Above"},
      {"?ACTIVEPROPERTYLIST", "?PROPERTYDESCRIPTION", "COLOR", "COLOR"},
  };
  std::vector<std::pair<std::string, std::string>> shown;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    user.PressKey(user.Window(kConnectionTitle), kHotKey);
    user.Click(user.Window(kConfiguration), "?CONFIGUREPROPERTIESBUTTON");
    const WindowHandle w = user.Window(kControlTypes);
    for (const Case& c : kCases) {
      const platform::ui::ControlView list = user.Control(w, user.Field(w, c.list));
      const Texts rows = Column(user, w, c.list);
      const std::string row =
          list.selected >= 1 && static_cast<size_t>(list.selected) <= rows.size()
              ? rows[list.selected - 1]
              : std::string();
      std::string text;
      if (!c.description.empty()) {
        const platform::ui::ControlView d = user.Control(w, user.Field(w, c.description));
        text = platform::Clip(d.screen_text);
      }
      shown.emplace_back(row, text);
    }
    CloseAll(user, w);
  });
  ASSERT_EQ(shown.size(), std::size(kCases));
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(kCases[i].list);
    EXPECT_EQ(shown[i].first, kCases[i].row);
    EXPECT_EQ(shown[i].second, kCases[i].text);
  }
}

// A blank description is refused with a beep and the stored one shows again; another is
// stored as accepted, for the row it was typed for.
TEST_F(ControlTypesTest, ABlankDescriptionBeepsAndKeepsTheStoredOne) {
  int32_t beeps = 0;
  std::string shown_after_blank;
  Texts after_blank;
  std::string shown_for_text;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = Open(user, "BUTTON");
    ClickRow(user, w, "?ACTIVEPROPERTYLIST", "TEXT");
    beeps = display.beeps();
    user.Type(w, "?PROPERTYDESCRIPTION", "");
    user.PressKey(w, platform::ui::kTabKey);
    beeps = display.beeps() - beeps;
    shown_after_blank = user.ScreenText(w, user.Field(w, "?PROPERTYDESCRIPTION"));
    after_blank = RecordsOf(kButtonType);
    user.Type(w, "?PROPERTYDESCRIPTION", "The caption");
    user.PressKey(w, platform::ui::kTabKey);
    // Typed, then another row chosen: the description is the row's it was typed for.
    ClickRow(user, w, "?ACTIVEPROPERTYLIST", "COLOR");
    user.Type(w, "?PROPERTYDESCRIPTION", "Background");
    ClickRow(user, w, "?ACTIVEPROPERTYLIST", "TEXT");
    shown_for_text = user.ScreenText(w, user.Field(w, "?PROPERTYDESCRIPTION"));
    CloseAll(user, w);
  });
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(platform::Clip(shown_after_blank), "TEXT");
  EXPECT_EQ(after_blank, (Texts{"COLOR|COLOR|0", "TEXT|TEXT|0"}));
  EXPECT_EQ(platform::Clip(shown_for_text), "The caption");
  EXPECT_EQ(RecordsOf(kButtonType), (Texts{"COLOR|Background|0", "TEXT|The caption|0"}));
}

// A custom property is stored under its name in upper case; the restyle editor still finds its
// value editor.
TEST_F(ControlTypesTest, ACustomPropertyAddedGetsItsOwnEditorInTheRestyleEditor) {
  int32_t tab = 0;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = Open(user, "BUTTON");
    user.DoubleClickRow(w, user.Field(w, "?PROPERTYLIST"),
                        RowOf(user, w, "?PROPERTYLIST", "Image on control"));
    user.Click(w, "?CLOSEBUTTON");
    user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEBUTTON");
    const WindowHandle editor = user.Window(kEditor);
    user.SelectRow(editor, user.Field(editor, "?CONTROLLIST"), 1);  // BUTTON
    const Texts properties = Column(user, editor, "?ACTIVEPROPERTYLIST", 2);
    const auto it = std::ranges::find(properties, "IMAGE ON CONTROL");
    ASSERT_NE(it, properties.end());
    user.SelectRow(editor, user.Field(editor, "?ACTIVEPROPERTYLIST"),
                   static_cast<int32_t>(it - properties.begin()) + 1);
    tab = user.Control(editor, user.Field(editor, "?PROPERTYSHEET")).selected;
    user.Click(editor, "?OKBUTTON");
    user.Click(user.Window(kConfiguration), "?CLOSEBUTTON");
  });
  // Its editor's tab: TYPE 13 + 1, not the text editor's.
  EXPECT_EQ(tab, restyle::kEditImageOnControl + 1);
  EXPECT_EQ(RecordsOf(kButtonType),
            (Texts{"COLOR|COLOR|0", "IMAGE ON CONTROL|Image on control|0", "TEXT|TEXT|0"}));
}

// The window opens translated and fades in and out through the connection window's object when
// fading is on.
TEST_F(ControlTypesTest, TheWindowIsTranslatedAndFadesWhenFadingIsOn) {
  for (const bool fading : {true, false}) {
    SCOPED_TRACE(fading ? "fading" : "no fading");
    Texts calls;
    std::string close_caption;
    RunProgram([&](ScriptedUser& user) {
      OnCall([&](std::string_view call) {
        if (call == "ZOVStylemanagerClass.ConfigureControlTypes") {
          Program().StyleManager.TRANSLATOR->AddPair("&Close", "&Sluiten");
        }
      });
      user.PressKey(Frame(user), platform::ui::kF2Key);
      user.PressKey(user.Window(kConnectionTitle), kHotKey);
      const WindowHandle main = user.Window(kConfiguration);
      if (!fading) user.Click(main, "?SELF:USEFADING");
      ClearCalls();
      user.Click(main, "?CONFIGUREPROPERTIESBUTTON");
      const WindowHandle w = user.Window(kControlTypes);
      close_caption = user.Control(w, user.Field(w, "?CLOSEBUTTON")).text;
      user.Click(w, "?CLOSEBUTTON");
      OnCall({});
      for (const std::string& call : Calls()) {
        if (call.starts_with("ZOVRestyleClass.FadeWindow") ||
            call.starts_with("ZOVStylemanagerClass.ConfigureControlTypes")) {
          calls.push_back(call);
        }
      }
      user.Click(main, "?CLOSEBUTTON");
    });
    EXPECT_EQ(close_caption, "&Sluiten");
    // The main configuration window fades out before and in after, as for every sub-window.
    const Texts expected =
        fading
            ? Texts{"ZOVRestyleClass.FadeWindow out", "ZOVStylemanagerClass.ConfigureControlTypes",
                    "ZOVRestyleClass.FadeWindow in", "ZOVRestyleClass.FadeWindow out",
                    "ZOVRestyleClass.FadeWindow in"}
            : Texts{"ZOVStylemanagerClass.ConfigureControlTypes"};
    EXPECT_EQ(calls, expected);
  }
}

}  // namespace
}  // namespace app::testing
