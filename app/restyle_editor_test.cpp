// The restyle editor in the running program, opened over the connection window from its main
// configuration window: the tree of control types and controls with its filters and markers,
// the condition sets of a level, the property values, the conditions of a set with their
// numbers, connectors and test, and a set made there styling the window after the
// configuration's end.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/program.h"
#include "app/restyle_store_test_support.h"
#include "platform/core/message.h"
#include "platform/core/text.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/codes.h"
#include "platform/ui/prop.h"
#include "platform/ui/window.h"
#include "restyle/property_table.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_file_builder.h"
#include "stylemanager/restyle_editor_window.h"

namespace app::testing {
namespace {

using platform::testing::ScriptedUser;
using platform::ui::FieldId;
using platform::ui::Prop;
using platform::ui::WindowHandle;

constexpr std::string_view kConnectionTitle = "Choose an ODB Cconnection";
constexpr std::string_view kConnection = "ChooseODBCconnection";
constexpr std::string_view kConfiguration = "P16$CONFIGUREWINDOW";
constexpr std::string_view kEditor = "P23$CONFIGUREWINDOW";
constexpr platform::ui::KeyCode kHotKey = 0x653;  // Ctrl+Alt+S
constexpr int32_t kText = 0x7C00;
constexpr int32_t kColor = 0x7CFA;
constexpr int32_t kButtonType = 9;
constexpr int32_t kTextType = 17;

FieldId F(std::string_view equate) {
  return stylemanager::restyle_editor::kWindow.FindEquate(equate);
}

class RestyleEditorTest : public ProgramTest {
 protected:
  // The properties file lists TEXT and COLOR for buttons and text boxes.
  void SetUp() override {
    ProgramTest::SetUp();
    restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
      for (int32_t type : {kButtonType, kTextType}) {
        b.ListProperty(type, "TEXT", kText);
        b.ListProperty(type, "COLOR", kColor);
      }
    });
  }

  // Opens the connection window, its main configuration window and from there the restyle
  // editor; answers the editor. The connection window is in `connection`.
  // `prepare` runs on the connection window's thread first, with its restyle object.
  WindowHandle OpenEditor(ScriptedUser& user, WindowHandle* connection = nullptr,
                          const std::function<void(restyle::ZOVRestyleClass&)>& prepare = {}) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    if (connection != nullptr) *connection = w;
    if (prepare) OnWindow(user, w, kConnection, prepare);
    user.PressKey(w, kHotKey);
    user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEBUTTON");
    return user.Window(kEditor);
  }

  // The editor's Close, then the main configuration window's: the configuration ends.
  void CloseEditor(ScriptedUser& user, WindowHandle editor) {
    user.Click(editor, "?OKBUTTON");
    if (const WindowHandle c = user.Window(kConfiguration); c != 0) user.Click(c, "?CLOSEBUTTON");
  }

  // The texts of column `column` of list `list`, clipped.
  static std::vector<std::string> Column(ScriptedUser& user, WindowHandle w, std::string_view list,
                                         size_t column) {
    std::vector<std::string> texts;
    if (auto rows = user.Rows(w, F(list))) {
      for (const auto& row : rows->rows) {
        texts.push_back(row.size() >= column ? platform::Clip(row[column - 1]) : std::string());
      }
    }
    return texts;
  }

  // Chooses the row of `list` whose column `column` reads `text`; a closed tree row is opened
  // by its button first, as the user opens it.
  static void Choose(ScriptedUser& user, WindowHandle w, std::string_view list, size_t column,
                     std::string_view text) {
    const std::vector<std::string> texts = Column(user, w, list, column);
    const auto it = std::ranges::find(texts, text);
    ASSERT_NE(it, texts.end()) << text;
    user.SelectRow(w, F(list), static_cast<int32_t>(it - texts.begin()) + 1);
  }

  // The tree row of `type` opened, then the control `display` below it chosen.
  static void ChooseControl(ScriptedUser& user, WindowHandle w, std::string_view type,
                            std::string_view display) {
    const std::vector<std::string> texts = Column(user, w, "?CONTROLLIST", 4);
    const auto it = std::ranges::find(texts, type);
    ASSERT_NE(it, texts.end()) << type;
    user.PressTreeButton(w, F("?CONTROLLIST"), static_cast<int32_t>(it - texts.begin()) + 1);
    Choose(user, w, "?CONTROLLIST", 4, display);
  }

  // A new set of the chosen level named `name`, its name typed in place and ended by `key`.
  static void NewSet(ScriptedUser& user, WindowHandle w, std::string_view name,
                     platform::ui::KeyCode key = platform::ui::kEnterKey) {
    user.Click(w, "?INSERTCONDITIONSETBUTTON");
    const auto entry = static_cast<FieldId>(platform::TextToNumber(
        user.Control(w, F("?CONDITIONSETLIST")).properties.at({int32_t(Prop::EditControl), 1})));
    ASSERT_NE(entry, 0);
    user.Type(w, entry, name);
    user.PressKey(w, key);
  }

  // A new condition of the chosen set; `join` answers the AND/OR question when one comes
  // (1 AND, 2 OR, 3 Cancel, 0 its close box; kNoQuestion: none is expected).
  static constexpr int32_t kNoQuestion = -1;
  void NewCondition(ScriptedUser& user, WindowHandle w, std::string_view control,
                    std::string_view property, std::string_view op, std::string_view value,
                    int32_t join = kNoQuestion) {
    user.Click(w, "?INSERTCONDITIONBUTTON");
    if (!control.empty()) Choose(user, w, "?CONDITIONCONTROL", 1, control);
    if (!property.empty()) Choose(user, w, "?CONDITIONPROPERTY", 1, property);
    user.Type(w, "?CONDITIONOPERATOR", op);

    user.Type(w, "?CONDITIONVALUE", value);
    if (join != kNoQuestion) display.dialogs().ExpectMessage("How do want to combine", join);
    user.Click(w, "?SAVECONDITIONBUTTON");
  }

  // The procedure's sets of the text boxes, with a set "Conditions" chosen on its
  // conditions tab.
  void ConditionsOfTextBoxes(ScriptedUser& user, WindowHandle w) {
    Choose(user, w, "?CONTROLLIST", 4, "TEXT");
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    NewSet(user, w, "Conditions");
  }

  // The conditions of the sets of the connection window's procedure, as stored:
  // "id control property operator value manual".
  static std::vector<std::string> Conditions() {
    std::vector<std::string> out;
    for (const std::string& line : ReadRestyleFiles().conditions) {
      out.push_back(line.substr(line.find(' ') + 1));
    }
    return out;
  }
};

TEST_F(RestyleEditorTest, TheTreeListsTheTypesWithPropertiesAndTheirControlsByName) {
  std::vector<std::string> tree;
  RunProgram([&](ScriptedUser& user) {
    // A control whose description is its equate name shows it once.
    const WindowHandle w = OpenEditor(user, nullptr, [](restyle::ZOVRestyleClass& r) {
      const FieldId note = r.PROCEDUREWINDOW->Create(0, platform::ui::ControlType::kButton);
      r.AddControl(note, 0, "?NOTE", "?NOTE");
    });
    tree = Column(user, w, "?CONTROLLIST", 4);
    CloseEditor(user, w);
  });
  // The types the properties file lists, with their controls below them.
  EXPECT_EQ(tree, (std::vector<std::string>{"BUTTON", "NOTE", "&Connect (CONNECTBUTTON)", "TEXT",
                                            "Glo:ConnectString (GLO:CONNECTSTRING)"}));
}

TEST_F(RestyleEditorTest, TheModifiedOnlyFilterWithNothingConfiguredClearsItself) {
  std::vector<std::string> before;
  std::vector<std::string> after;
  std::string check_after;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenEditor(user);
    before = Column(user, w, "?CONTROLLIST", 4);
    user.Click(w, "?SHOWMODIFIEDCONTROLTYPESONLY");
    after = Column(user, w, "?CONTROLLIST", 4);
    check_after = user.ScreenText(w, F("?SHOWMODIFIEDCONTROLTYPESONLY"));
    CloseEditor(user, w);
  });
  EXPECT_EQ(after, before);
  EXPECT_EQ(platform::TextToNumber(check_after), 0);
}

TEST_F(RestyleEditorTest, TheMarkersShowTheLevelsWithSetsThatStyle) {
  std::vector<std::string> markers;
  std::vector<std::string> tips;
  RunProgram([&](ScriptedUser& user) {
    WindowHandle connection = 0;
    WindowHandle w = OpenEditor(user, &connection);
    // A value for the buttons of every procedure, one for those of this procedure, and a
    // set with a condition for the text box.
    Choose(user, w, "?ACTIVEPROPERTYLIST", 2, "COLOR");
    user.Click(w, "?PROPERTYENABLED");
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    Choose(user, w, "?ACTIVEPROPERTYLIST", 2, "COLOR");
    user.Click(w, "?PROPERTYENABLED");
    ChooseControl(user, w, "TEXT", "Glo:ConnectString (GLO:CONNECTSTRING)");
    NewSet(user, w, "Filled");
    NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "=", "x");
    // Seen again as the editor opens anew.
    user.Click(w, "?OKBUTTON");
    user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEBUTTON");
    w = user.Window(kEditor);
    const auto rows = user.Rows(w, F("?CONTROLLIST"));
    ASSERT_TRUE(rows);
    for (size_t i = 0; i < rows->rows.size(); ++i) {
      std::string line;
      for (size_t c = 0; c < 3; ++c) line += platform::Clip(rows->rows[i][c]).empty() ? "." : "M";
      markers.push_back(line + " " + platform::Clip(rows->rows[i][3]));
      std::string row_tips;
      for (size_t c = 0; c < 3 && i < rows->tips.size(); ++c) {
        if (!rows->tips[i][c].empty()) row_tips += rows->tips[i][c] + ";";
      }
      tips.push_back(row_tips);
    }
    CloseEditor(user, w);
  });
  EXPECT_EQ(markers,
            (std::vector<std::string>{"MM. BUTTON", "... &Connect (CONNECTBUTTON)", "... TEXT",
                                      "..M Glo:ConnectString (GLO:CONNECTSTRING)"}));
  EXPECT_EQ(tips[0], "Global property present;Local property present;");
  EXPECT_EQ(tips[3], "Specific property present;");
}

TEST_F(RestyleEditorTest, SetsAreMadeRenamedAndDeletedOnTheirLevel) {
  std::vector<std::string> after_escape;
  std::vector<std::string> after_new;
  std::vector<std::string> after_rename;
  std::vector<std::string> after_delete;
  int32_t beeps = 0;
  Stored escaped;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenEditor(user);
    Choose(user, w, "?CONTROLLIST", 4, "TEXT");
    // A new set left with Esc writes nothing; its empty row stays until the level is chosen
    // again.
    NewSet(user, w, "Left", platform::ui::kEscKey);
    after_escape = Column(user, w, "?CONDITIONSETLIST", 1);
    escaped = ReadRestyleFiles();
    Choose(user, w, "?CONTROLLIST", 4, "BUTTON");
    Choose(user, w, "?CONTROLLIST", 4, "TEXT");
    NewSet(user, w, "Blue");
    after_new = Column(user, w, "?CONDITIONSETLIST", 1);
    NewCondition(user, w, "", "TEXT", "=", "x");
    Choose(user, w, "?ACTIVEPROPERTYLIST", 2, "COLOR");
    user.Click(w, "?PROPERTYENABLED");
    // "-Unconditional-" keeps its name and stays.
    const int32_t beeps_before = display.beeps();
    Choose(user, w, "?CONDITIONSETLIST", 1, "-Unconditional-");
    user.Click(w, "?CHANGECONDITIONSETBUTTON");
    user.Click(w, "?DELETECONDITIONSETBUTTON");
    // A blank name or the name "-Unconditional-" is no set.
    NewSet(user, w, "");
    NewSet(user, w, "-Unconditional-");
    beeps = display.beeps() - beeps_before;
    Choose(user, w, "?CONDITIONSETLIST", 1, "Blue");
    user.Click(w, "?CHANGECONDITIONSETBUTTON");
    const auto entry = static_cast<FieldId>(platform::TextToNumber(
        user.Control(w, F("?CONDITIONSETLIST")).properties.at({int32_t(Prop::EditControl), 1})));
    user.Type(w, entry, "Green");
    user.PressKey(w, platform::ui::kTabKey);
    after_rename = Column(user, w, "?CONDITIONSETLIST", 1);
    Choose(user, w, "?CONDITIONSETLIST", 1, "Green");
    user.Click(w, "?DELETECONDITIONSETBUTTON");
    after_delete = Column(user, w, "?CONDITIONSETLIST", 1);
    CloseEditor(user, w);
  });
  EXPECT_EQ(after_escape, (std::vector<std::string>{"-Unconditional-", ""}));
  EXPECT_FALSE(Has(escaped.sets, "Left"));
  EXPECT_EQ(after_new, (std::vector<std::string>{"-Unconditional-", "Blue"}));
  EXPECT_EQ(beeps, 3);  // rename, blank name, "-Unconditional-"
  EXPECT_EQ(after_rename, (std::vector<std::string>{"-Unconditional-", "Green"}));
  EXPECT_EQ(after_delete, (std::vector<std::string>{"-Unconditional-"}));
  // The deleted set's condition and value went with it; the configuration's end purged the
  // empty "-Unconditional-" sets.
  const Stored s = ReadRestyleFiles();
  EXPECT_TRUE(s.conditions.empty());
  EXPECT_FALSE(Has(s.sets, "Green"));
  EXPECT_FALSE(Has(s.values, "property 31994"));
}

TEST_F(RestyleEditorTest, ANewSetNamedAsAnotherOfItsLevelIsRefusedWithTheStopBox) {
  display.dialogs().ExpectStop("Could not add the new condition set!|Error:");
  std::string stop;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenEditor(user);
    Choose(user, w, "?CONTROLLIST", 4, "TEXT");
    NewSet(user, w, "Twice");
    NewCondition(user, w, "", "TEXT", "=", "x");
    NewSet(user, w, "Twice");
    CloseEditor(user, w);
  });
  for (const platform::MessageRequest& m : display.dialogs().seen()) {
    if (m.caption == "STOP") stop = m.text;
  }
  // The error follows the text, then the driver's.
  EXPECT_TRUE(stop.starts_with("Could not add the new condition set!|Error:")) << stop;
  EXPECT_GT(stop.size(), std::string("Could not add the new condition set!|Error:").size());
}

TEST_F(RestyleEditorTest, AValueIsStoredAsItIsAcceptedAndLoadedFromTheControlAtItsLevel) {
  std::string shown_for_control;
  RunProgram([&](ScriptedUser& user) {
    WindowHandle connection = 0;
    const WindowHandle w = OpenEditor(user, &connection);
    Choose(user, w, "?ACTIVEPROPERTYLIST", 2, "TEXT");
    user.Click(w, "?PROPERTYENABLED");
    user.Type(w, "?TEXTPROPERTYENTRY", "Typed");
    // Meanwhile another window opens and closes on its own thread, with its own styling.
    user.PressKey(Frame(user), platform::ui::kF3Key);
    user.CloseBox(user.Window("Browse an ODBC connection"));
    user.PressKey(w, platform::ui::kTabKey);
    // Another property chosen: the first is stored already.
    Choose(user, w, "?ACTIVEPROPERTYLIST", 2, "COLOR");
    // At a control's level a value not stored yet starts from what the control shows.
    ChooseControl(user, w, "BUTTON", "&Connect (CONNECTBUTTON)");
    Choose(user, w, "?ACTIVEPROPERTYLIST", 2, "TEXT");
    shown_for_control = user.ScreenText(w, F("?TEXTPROPERTYENTRY"));
    CloseEditor(user, w);
  });
  EXPECT_EQ(shown_for_control, "&Connect");
  const Stored s = ReadRestyleFiles();
  EXPECT_TRUE(Has(s.values, "property 31744 VALUE=Typed")) << ::testing::PrintToString(s.values);
}

TEST_F(RestyleEditorTest, ConditionsAreNumberedAfterTheHighestAndJoinedAsTheUserAnswers) {
  // The first gets 1; the second a connector 2 and the number 3.
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenEditor(user);
    ConditionsOfTextBoxes(user, w);
    NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "=", "one");
    NewCondition(user, w, "?CONNECTBUTTON", "TEXT", "<>", "two", /*join=*/1);
    CloseEditor(user, w);
  });
  EXPECT_EQ(Conditions(),
            (std::vector<std::string>{"1 ?GLO:CONNECTSTRING 31744 = one 0", "2  0 AND  0",
                                      "3 ?CONNECTBUTTON 31744 <> two 0"}));
  ForgetRestyleFiles();
  SetUp();
  // After the middle one of three went, the next takes numbers after the highest; the
  // question cancelled, or closed without a button, writes nothing.
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenEditor(user);
    ConditionsOfTextBoxes(user, w);
    NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "=", "one");
    NewCondition(user, w, "?CONNECTBUTTON", "TEXT", "<>", "two", /*join=*/1);
    NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "CONTAINS", "three", /*join=*/2);
    user.SelectRow(w, F("?CONDITIONLIST"), 3);
    user.Click(w, "?DELETECONDITIONBUTTON");
    NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "=", "four", /*join=*/1);
    NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "=", "five", /*join=*/3);
    NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "=", "six", /*join=*/0);
    CloseEditor(user, w);
  });
  EXPECT_EQ(Conditions(),
            (std::vector<std::string>{"1 ?GLO:CONNECTSTRING 31744 = one 0", "4  0 OR  0",
                                      "5 ?GLO:CONNECTSTRING 31744 CONTAINS three 0", "6  0 AND  0",
                                      "7 ?GLO:CONNECTSTRING 31744 = four 0"}));
}

TEST_F(RestyleEditorTest, ChangeAsksHowAConnectorJoinsAndEditsAConditionAsStored) {
  std::string control_shown;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenEditor(user);
    ConditionsOfTextBoxes(user, w);
    NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "=", "one");
    user.Click(w, "?INSERTCONDITIONBUTTON");
    Choose(user, w, "?CONDITIONCONTROL", 1, "?CONNECTBUTTON");
    Choose(user, w, "?CONDITIONPROPERTY", 1, "TEXT");
    user.Type(w, "?CONDITIONOPERATOR", "=");
    user.Type(w, "?CONDITIONVALUE", "'a' & 'b'");
    user.Click(w, "?SELF:CONDITIONQUEUE:MANUALVALUE");
    display.dialogs().ExpectMessage("How do want to combine", 1);
    user.Click(w, "?SAVECONDITIONBUTTON");
    // The connector: OR chosen, then the question cancelled.
    user.SelectRow(w, F("?CONDITIONLIST"), 2);
    display.dialogs().ExpectMessage("How do want to combine", 2);
    user.Click(w, "?CHANGECONDITIONBUTTON");
    user.SelectRow(w, F("?CONDITIONLIST"), 2);
    display.dialogs().ExpectMessage("How do want to combine", 3);
    user.Click(w, "?CHANGECONDITIONBUTTON");
    // The condition shows with its own control and keeps its value an expression.
    user.SelectRow(w, F("?CONDITIONLIST"), 3);
    user.Click(w, "?CHANGECONDITIONBUTTON");
    control_shown = user.ScreenText(w, F("?CONDITIONCONTROL"));
    user.Type(w, "?CONDITIONOPERATOR", "<>");
    user.Click(w, "?SAVECONDITIONBUTTON");
    CloseEditor(user, w);
  });
  EXPECT_EQ(control_shown, "?CONNECTBUTTON");
  EXPECT_EQ(Conditions(),
            (std::vector<std::string>{"1 ?GLO:CONNECTSTRING 31744 = one 0", "2  0 OR  0",
                                      "3 ?CONNECTBUTTON 31744 <> 'a' & 'b' 1"}));
}

TEST_F(RestyleEditorTest, DeletingAConditionTakesItsConnectorAndAConnectorAloneIsRefused) {
  struct Case {
    std::string_view name;
    int32_t conditions;
    int32_t row;
    std::vector<std::string> left;
  };
  const Case kCases[] = {
      {"the only", 1, 1, {}},
      {"the first", 2, 1, {"3 ?GLO:CONNECTSTRING 31744 = c2 0"}},
      {"the last", 2, 3, {"1 ?GLO:CONNECTSTRING 31744 = c1 0"}},
      {"a connector",
       2,
       2,
       {"1 ?GLO:CONNECTSTRING 31744 = c1 0", "2  0 AND  0", "3 ?GLO:CONNECTSTRING 31744 = c2 0"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ForgetRestyleFiles();
    SetUp();
    int32_t beeps = 0;
    RunProgram([&](ScriptedUser& user) {
      const WindowHandle w = OpenEditor(user);
      ConditionsOfTextBoxes(user, w);
      for (int32_t i = 1; i <= c.conditions; ++i) {
        NewCondition(user, w, "?GLO:CONNECTSTRING", "TEXT", "=", "c" + std::to_string(i),
                     i > 1 ? 1 : kNoQuestion);
      }
      user.SelectRow(w, F("?CONDITIONLIST"), c.row);
      beeps = display.beeps();
      user.Click(w, "?DELETECONDITIONBUTTON");
      beeps = display.beeps() - beeps;
      CloseEditor(user, w);
    });
    EXPECT_EQ(Conditions(), c.left);
    EXPECT_EQ(beeps, c.name == "a connector" ? 1 : 0);
  }
}

TEST_F(RestyleEditorTest, SavingAConditionWithoutItsControlPropertyOrOperatorBeepsAndStops) {
  for (std::string_view stop :
       {"No control selected!", "No property selected!", "No operator selected!"}) {
    display.dialogs().ExpectStop(stop);
  }
  int32_t beeps = 0;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenEditor(user);
    ConditionsOfTextBoxes(user, w);
    const int32_t before = display.beeps();
    user.Click(w, "?INSERTCONDITIONBUTTON");
    user.Type(w, "?CONDITIONCONTROL", "");
    user.Click(w, "?SAVECONDITIONBUTTON");
    Choose(user, w, "?CONDITIONCONTROL", 1, "?GLO:CONNECTSTRING");
    user.Click(w, "?SAVECONDITIONBUTTON");
    Choose(user, w, "?CONDITIONPROPERTY", 1, "TEXT");
    user.Click(w, "?SAVECONDITIONBUTTON");
    beeps = display.beeps() - before;
    CloseEditor(user, w);
  });
  EXPECT_EQ(beeps, 3);
  EXPECT_TRUE(Conditions().empty());
}

TEST_F(RestyleEditorTest, ATypedPropertyIsTheListsWhateverItsCaseAndAnyOtherIsRefused) {
  // Typed into the property combo: what the level does not offer is refused as a missing
  // property, and nothing is stored; a property of the list is taken whatever its case.
  struct Case {
    std::string_view typed;
    bool refused;
  };
  const Case kCases[] = {{"TEXTCOLOR", true}, {"FONT", true}, {"text", false}, {"Color ", false}};
  for (const Case& c : kCases) {
    if (c.refused) display.dialogs().ExpectStop("No property selected!");
  }
  int32_t beeps = 0;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenEditor(user);
    ConditionsOfTextBoxes(user, w);
    const int32_t before = display.beeps();
    bool first = true;
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.typed);
      user.Click(w, "?INSERTCONDITIONBUTTON");
      Choose(user, w, "?CONDITIONCONTROL", 1, "?GLO:CONNECTSTRING");
      user.Type(w, "?CONDITIONPROPERTY", c.typed);
      user.Type(w, "?CONDITIONOPERATOR", "=");
      user.Type(w, "?CONDITIONVALUE", "x");
      if (!c.refused && !first) display.dialogs().ExpectMessage("How do want to combine", 1);
      user.Click(w, "?SAVECONDITIONBUTTON");
      if (c.refused) {
        user.Click(w, "?CANCELCONDITIONBUTTON");
      } else {
        first = false;
      }
    }
    beeps = display.beeps() - before;
    CloseEditor(user, w);
  });
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(Conditions(),
            (std::vector<std::string>{"1 ?GLO:CONNECTSTRING 31744 = x 0", "2  0 AND  0",
                                      "3 ?GLO:CONNECTSTRING 31994 = x 0"}));
}

TEST_F(RestyleEditorTest, TheTestShowsTheConditionAsTheEngineReadsItWithItsResult) {
  struct Case {
    std::string_view name;
    bool global;
    std::string_view control;
    std::string_view op;
    std::string_view value;
    bool manual;
    std::string message;
  };
  // The connect string shows "DSN=O'Neil".
  const Case kCases[] = {
      {"contains", false, "?GLO:CONNECTSTRING", "CONTAINS", "o'n", false,
       "Condition:INSTRING('O''N','DSN=O''NEIL',1,1)|Condition is TRUE|Error:No error occurred"},
      {"contains an expression", false, "?GLO:CONNECTSTRING", "CONTAINS", "'DS' & 'N'", true,
       "Condition:INSTRING('DSN','DSN=O''NEIL',1,1)|Condition is TRUE|Error:No error occurred"},
      {"the current control", true, "", "=", "dsn=o'neil", false,
       "Condition:'DSN=O''NEIL'='DSN=O''NEIL'|Condition is TRUE|Error:No error occurred"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ForgetRestyleFiles();
    SetUp();
    display.dialogs().ExpectMessage("Condition:", platform::kButtonOk);
    RunProgram([&](ScriptedUser& user) {
      user.PressKey(Frame(user), platform::ui::kF2Key);
      const WindowHandle connection = user.Window(kConnectionTitle);
      user.Type(connection, "?Glo:ConnectString", "DSN=O'Neil");
      user.PressKey(connection, platform::ui::kTabKey);
      user.PressKey(connection, kHotKey);
      user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEBUTTON");
      const WindowHandle w = user.Window(kEditor);
      Choose(user, w, "?CONTROLLIST", 4, "TEXT");
      if (!c.global) user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
      NewSet(user, w, "Tested");
      user.Click(w, "?INSERTCONDITIONBUTTON");
      if (!c.control.empty()) Choose(user, w, "?CONDITIONCONTROL", 1, c.control);
      Choose(user, w, "?CONDITIONPROPERTY", 1, "TEXT");
      user.Type(w, "?CONDITIONOPERATOR", c.op);
      user.Type(w, "?CONDITIONVALUE", c.value);
      if (c.manual) user.Click(w, "?SELF:CONDITIONQUEUE:MANUALVALUE");
      user.Click(w, "?SAVECONDITIONBUTTON");
      user.Click(w, "?TESTCONDITIONBUTTON");
      CloseEditor(user, w);
    });
    const std::vector<platform::MessageRequest> seen = display.dialogs().seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().text, c.message);
  }
}

// A set of the connection window's text box with a condition on its text and a background:
// after the configuration's end the box has the colour while its text holds "DSN", and loses
// it at the next configuration's end when it does not.
TEST_F(RestyleEditorTest, ASetMadeInTheEditorStylesTheWindowWhileItsConditionHolds) {
  std::string before;
  std::string coloured;
  std::string plain;
  RunProgram([&](ScriptedUser& user) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle connection = user.Window(kConnectionTitle);
    const FieldId text = user.Field(connection, "?Glo:ConnectString");
    const auto colour = [&] {
      const auto shown = user.Control(connection, text).properties;
      const auto it = shown.find({int32_t(Prop::Color), 0});
      return it == shown.end() ? std::string() : it->second;
    };
    before = colour();
    user.Type(connection, text, "DSN=PexolindSample");
    user.PressKey(connection, platform::ui::kTabKey);
    user.PressKey(connection, kHotKey);
    user.Click(user.Window(kConfiguration), "?CONFIGURERESTYLEBUTTON");
    const WindowHandle w = user.Window(kEditor);
    ChooseControl(user, w, "TEXT", "Glo:ConnectString (GLO:CONNECTSTRING)");
    NewSet(user, w, "With a DSN");
    NewCondition(user, w, "", "TEXT", "CONTAINS", "DSN");
    user.Click(w, "?PROPERTYTAB");
    Choose(user, w, "?ACTIVEPROPERTYLIST", 2, "COLOR");
    user.Click(w, "?PROPERTYENABLED");
    user.Type(w, "?COLORPROPERTYENTRY", "65280");
    user.PressKey(w, platform::ui::kTabKey);
    CloseEditor(user, w);
    coloured = colour();
    user.Type(connection, text, "UID=gast");
    user.PressKey(connection, platform::ui::kTabKey);
    // The next pass: the next configuration's end restyles every window.
    user.PressKey(connection, kHotKey);
    user.Click(user.Window(kConfiguration), "?CLOSEBUTTON");
    plain = colour();
  });
  EXPECT_EQ(coloured, "65280");
  EXPECT_EQ(plain, "-1");  // no colour, as before
  EXPECT_NE(before, "65280");
}

}  // namespace
}  // namespace app::testing
