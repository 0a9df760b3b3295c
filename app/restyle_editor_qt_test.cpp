// The restyle editor's value editors in the running program on Qt's offscreen platform: opened
// over the connection window from its main configuration window, each property type shows
// its own editor, numbers typed into the pictured spins and entries come back as typed, and
// the font and menu look editors as the user sees them (scripts/screenshot).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/program.h"
#include "app/qt_program_test.h"
#include "platform/core/paths.h"
#include "platform/qt/window_mirror.h"
#include "platform/testing/qt_user.h"
#include "restyle/restyle_class.h"
#include "stylemanager/property_value_editor_test_support.h"

namespace app {
namespace {

using platform::qt::WindowMirror;
using stylemanager::testing::EditedProperty;

constexpr std::string_view kEditor = "P23$CONFIGUREWINDOW";
constexpr std::string_view kButtons = "ControlType 9";

class RestyleEditorOnQtTest : public testing::QtProgramInDirectoryTest {
 protected:
  void SetUp() override {
    QtProgramInDirectoryTest::SetUp();
    // The program's own pictures: the icons of the editor's buttons.
    platform::TEST_SetDataDirectory(PEX_SHARE_DIR);
  }

  // The program with the connection window open, its main configuration window's "Change
  // Restyle profile" showing the value editors of `properties` one after another, each until
  // the user closes it; `each` runs on every editor as it shows.
  void Run(const std::vector<EditedProperty>& properties,
           const std::function<void(testing::ProgramOnQt&, WindowMirror&, size_t)>& each) {
    testing::ProgramOnQt program;
    platform::testing::QtUser& user = program.user;
    stylemanager::ZOVStylemanagerClass& manager = Program().StyleManager;
    manager.TEST_SetRestyleEditor([&](restyle::ZOVRestyleClass& r, platform::ui::FieldId, uint8_t) {
      for (const EditedProperty& p : properties) {
        stylemanager::testing::EditPropertyValue(manager, r, p, kButtons);
      }
    });
    WindowMirror* connection = program.OpenConnectionWindow();
    ASSERT_NE(connection, nullptr);
    user.PressKey(*connection, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(PumpUntil(program.runtime, [&] { return user.Window("P16$CONFIGUREWINDOW"); }));
    user.Click(*user.Window("P16$CONFIGUREWINDOW"), "?CONFIGURERESTYLEBUTTON");
    platform::ui::WindowHandle last = 0;
    for (size_t i = 0; i < properties.size(); ++i) {
      SCOPED_TRACE(properties[i].name);
      WindowMirror* editor = nullptr;
      ASSERT_TRUE(PumpUntil(program.runtime, [&] {
        editor = user.Window(kEditor);
        return editor != nullptr && editor->view().handle != last && editor->top() != nullptr &&
               editor->top()->isVisible();
      }));
      last = editor->view().handle;
      each(program, *editor, i);
      user.Click(*editor, "?OKBUTTON");
    }
    ASSERT_TRUE(PumpUntil(program.runtime, [&] { return user.Window(kEditor) == nullptr; }));
    manager.TEST_SetRestyleEditor({});
    CloseConfigurationAndProgram(program);
  }
};

TEST_F(RestyleEditorOnQtTest, EachPropertyTypeShowsItsOwnEditor) {
  struct Shown {
    EditedProperty property;
    std::string_view control;  // a control of its editor
  };
  const std::vector<Shown> kShown = {
      {{"TEXT"}, "?TEXTPROPERTYENTRY"},
      {{"DISABLE"}, "?TRUEFALSEPROPERTY:RADIO1"},
      {{"BEVELOUTER"}, "?BYTEPROPERTYENTRY"},
      {{"A SHORT", 3, 0x7A01}, "?SHORTPROPERTYENTRY"},
      {{"A LONG", 4, 0x7A02}, "?LONGPROPERTYENTRY"},
      {{"COLOR"}, "?COLORPROPERTYENTRY"},
      {{"WALLPAPER"}, "?IMAGEPROPERTYENTRY"},
      {{"ICON"}, "?ICONPROPERTYENTRY"},
      {{"Mark selected control"}, "?SELF:CONTROLPROPERTYGROUP:VALUE_20"},
      {{"CURSOR"}, "?CURSORPROPERTYENTRY"},
      {{"FONT"}, "?FONTTYPEFACE"},
      {{"Control position and size"}, "?XPOSPROCESSING"},
      {{"Resize strategy"}, "?RESIZESTRATEGYCOLUMNS"},
      {{"Image on control"}, "?IMAGEONBUTTONPROPERT"},
      {{"Custom menu look"}, "?MENUDEFAULTSETTINGSBUTTON"},
      {{"Fade windows in and out"}, "?FADESPEED"},
  };
  std::vector<EditedProperty> properties;
  for (const Shown& s : kShown) properties.push_back(s.property);
  Run(properties, [&](testing::ProgramOnQt& program, WindowMirror& editor, size_t i) {
    // Its control shows, and no control of another type's editor.
    QWidget* own = program.user.Widget(editor, kShown[i].control);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isVisible());
    for (size_t other = 0; other < kShown.size(); ++other) {
      QWidget* w = program.user.Widget(editor, kShown[other].control);
      if (other != i && w != nullptr) {
        EXPECT_FALSE(w->isVisible()) << kShown[other].control;
      }
    }
    if (kShown[i].property.name == "FONT") {
      EXPECT_TRUE(
          platform::testing::QtUser::Screenshot(editor.top(), "pexolind-restyle-editor-font.png"));
    } else if (kShown[i].property.name == "Custom menu look") {
      EXPECT_TRUE(platform::testing::QtUser::Screenshot(editor.top(),
                                                        "pexolind-restyle-editor-menu-look.png"));
    }
  });
}

TEST_F(RestyleEditorOnQtTest, NumbersTypedIntoPicturedSpinsAndEntriesComeBackAsTyped) {
  struct Typed {
    EditedProperty property;
    std::string_view control;
    std::string_view text;
  };
  const std::vector<Typed> kTyped = {
      {{"BEVELOUTER"}, "?BYTEPROPERTYENTRY", "200"},
      {{"COLOR"}, "?COLORPROPERTYENTRY", "-2147483630"},
      {{"Control position and size"}, "?XPOS", "-5"},
      {{"Fade windows in and out"}, "?FADESPEED", "20"},
      {{"Mark selected control"}, "?SELF:CONTROLPROPERTYGROUP:VALUE_20", "187"},
  };
  // Each property twice: typed into, then shown again.
  std::vector<EditedProperty> properties;
  for (const Typed& t : kTyped) {
    properties.push_back(t.property);
    properties.push_back(t.property);
  }
  const auto text = [](QWidget* w) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) edit = spin->findChild<QLineEdit*>();
    return edit == nullptr ? std::string("(no text)") : edit->text().trimmed().toStdString();
  };
  Run(properties, [&](testing::ProgramOnQt& program, WindowMirror& editor, size_t i) {
    const Typed& t = kTyped[i / 2];
    SCOPED_TRACE(t.control);
    platform::testing::QtUser& user = program.user;
    if (i % 2 == 0) {
      user.Click(editor, "?PROPERTYENABLED");
      user.Type(editor, t.control, t.text);
      user.PressKey(editor, Qt::Key_Tab);
      EXPECT_EQ(text(user.Widget(editor, t.control)), t.text);
    } else {
      EXPECT_EQ(text(user.Widget(editor, t.control)), t.text);
    }
  });
}

}  // namespace
}  // namespace app
