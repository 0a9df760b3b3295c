// The restyle editor's value editors in the running program on Qt's offscreen platform: opened
// over the connection window from its main configuration window, each property type shows
// its own editor, numbers typed into the pictured spins and entries come back as typed, and
// the font and menu look editors as the user sees them (scripts/screenshot).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/qt_program_test.h"
#include "platform/core/paths.h"
#include "platform/qt/window_mirror.h"
#include "platform/testing/pixel_probe.h"
#include "platform/testing/qt_user.h"
#include "platform/ui/prop.h"
#include "restyle/property_table.h"
#include "restyle/restyle_file_builder.h"

namespace app {
namespace {

using platform::qt::WindowMirror;

using platform::ui::Prop;

constexpr std::string_view kEditor = "P23$CONFIGUREWINDOW";

constexpr int32_t N(Prop p) { return static_cast<int32_t>(p); }

// The properties listed for buttons, one of each type the editors edit.
struct Listed {
  std::string_view name;
  int32_t number;
  std::string_view control;  // a control of its editor
};
constexpr Listed kListed[] = {
    {"TEXT", N(Prop::Text), "?TEXTPROPERTYENTRY"},
    {"DISABLE", N(Prop::Disable), "?TRUEFALSEPROPERTY:RADIO1"},
    {"BEVELOUTER", N(Prop::BevelOuter), "?BYTEPROPERTYENTRY"},
    {"COLOR", N(Prop::Color), "?COLORPROPERTYENTRY"},
    {"WALLPAPER", N(Prop::WallPaper), "?IMAGEPROPERTYENTRY"},
    {"ICON", N(Prop::Icon), "?ICONPROPERTYENTRY"},
    {"Mark selected control", restyle::kMarkSelectedControl, "?SELF:CONTROLPROPERTYGROUP:VALUE_20"},
    {"CURSOR", N(Prop::Cursor), "?CURSORPROPERTYENTRY"},
    {"FONT", N(Prop::Font), "?FONTTYPEFACE"},
    {"Control position and size", restyle::kControlPositionAndSize, "?XPOSPROCESSING"},
    {"Resize strategy", restyle::kResizeStrategy, "?RESIZESTRATEGYCOLUMNS"},
    {"Image on control", restyle::kImageOnControl, "?IMAGEONBUTTONPROPERT"},
    {"Custom menu look", restyle::kCustomMenuLook, "?MENUDEFAULTSETTINGSBUTTON"},
    {"Fade windows in and out", restyle::kFadeWindows, "?FADESPEED"},
};

class RestyleEditorOnQtTest : public testing::QtProgramInDirectoryTest {
 protected:
  void SetUp() override {
    QtProgramInDirectoryTest::SetUp();
    // The program's own pictures: the icons of the editor's buttons.
    platform::TEST_SetDataDirectory(PEX_SHARE_DIR);
    restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
      for (const Listed& l : kListed) b.ListProperty(9, l.name, l.number);
    });
  }

  // The program with the connection window open and the restyle editor opened over it from
  // its main configuration window, with the buttons' properties listed; `act` works on the
  // editor, which the user then closes.
  void Run(const std::function<void(testing::ProgramOnQt&, WindowMirror&)>& act) {
    testing::ProgramOnQt program;
    platform::testing::QtUser& user = program.user;
    WindowMirror* connection = program.OpenConnectionWindow();
    ASSERT_NE(connection, nullptr);
    user.PressKey(*connection, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(PumpUntil(program.runtime, [&] { return user.Window("P16$CONFIGUREWINDOW"); }));
    user.Click(*user.Window("P16$CONFIGUREWINDOW"), "?CONFIGURERESTYLEBUTTON");
    WindowMirror* editor = nullptr;
    ASSERT_TRUE(PumpUntil(program.runtime, [&] {
      editor = user.Window(kEditor);
      return editor != nullptr && editor->top() != nullptr && editor->top()->isVisible() &&
             user.Rows(*editor, "?ACTIVEPROPERTYLIST") > 1;
    }));
    act(program, *editor);
    user.Click(*editor, "?OKBUTTON");
    ASSERT_TRUE(PumpUntil(program.runtime, [&] { return user.Window(kEditor) == nullptr; }));
    CloseConfigurationAndProgram(program);
  }

  // The user chooses property `name` in the property list.
  static void Choose(testing::ProgramOnQt& program, WindowMirror& editor, std::string_view name) {
    ASSERT_TRUE(program.user.ClickRow(editor, "?ACTIVEPROPERTYLIST", 2, name)) << name;
    program.user.Settle();
  }
};

TEST_F(RestyleEditorOnQtTest, EachPropertyTypeShowsItsOwnEditor) {
  Run([&](testing::ProgramOnQt& program, WindowMirror& editor) {
    for (const Listed& l : kListed) {
      SCOPED_TRACE(l.name);
      Choose(program, editor, l.name);
      // Its control shows, and no control of another type's editor.
      QWidget* own = program.user.Widget(editor, l.control);
      ASSERT_NE(own, nullptr);
      EXPECT_TRUE(own->isVisible());
      for (const Listed& other : kListed) {
        QWidget* w = program.user.Widget(editor, other.control);
        if (other.control != l.control && w != nullptr) {
          EXPECT_FALSE(w->isVisible()) << other.control;
        }
      }
      if (l.name == "FONT") {
        EXPECT_TRUE(platform::testing::QtUser::Screenshot(editor.top(),
                                                          "pexolind-restyle-editor-font.png"));
      } else if (l.name == "Custom menu look") {
        EXPECT_TRUE(platform::testing::QtUser::Screenshot(editor.top(),
                                                          "pexolind-restyle-editor-menu-look.png"));
      }
    }
  });
}

TEST_F(RestyleEditorOnQtTest, NumbersTypedIntoPicturedSpinsAndEntriesComeBackAsTyped) {
  struct Typed {
    std::string_view property;
    std::string_view control;
    std::string_view text;
  };
  constexpr Typed kTyped[] = {
      {"BEVELOUTER", "?BYTEPROPERTYENTRY", "200"},
      {"COLOR", "?COLORPROPERTYENTRY", "-2147483630"},
      {"Control position and size", "?XPOS", "-5"},
      {"Fade windows in and out", "?FADESPEED", "20"},
      {"Mark selected control", "?SELF:CONTROLPROPERTYGROUP:VALUE_20", "187"},
  };
  const auto text = [](QWidget* w) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) edit = spin->findChild<QLineEdit*>();
    return edit == nullptr ? std::string("(no text)") : edit->text().trimmed().toStdString();
  };
  Run([&](testing::ProgramOnQt& program, WindowMirror& editor) {
    platform::testing::QtUser& user = program.user;
    for (const Typed& t : kTyped) {
      SCOPED_TRACE(t.control);
      Choose(program, editor, t.property);
      user.Click(editor, "?PROPERTYENABLED");
      user.Type(editor, t.control, t.text);
      user.PressKey(editor, Qt::Key_Tab);
      EXPECT_EQ(text(user.Widget(editor, t.control)), t.text);
    }
    // Each loaded again.
    for (const Typed& t : kTyped) {
      SCOPED_TRACE(t.control);
      Choose(program, editor, "TEXT");
      Choose(program, editor, t.property);
      EXPECT_EQ(text(user.Widget(editor, t.control)), t.text);
    }
  });
}

// The editor as the user sees it with styles stored: the markers of the levels that hold
// sets in their colours, and the conditions of a control's set.
TEST_F(RestyleEditorOnQtTest, TheMarkersShowInTheirColoursBesideTheTypesAndControls) {
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.Value(b.Set("~Global settings", "ControlType 9"), N(Prop::Color), "255");
    b.Value(b.Set("ChooseODBCconnection", "ControlType 9"), N(Prop::Color), "255");
    const int32_t set = b.Set("ChooseODBCconnection", "Control ?CONNECTBUTTON", "Pressed");
    b.Condition(set, N(Prop::Text), "CONTAINS", "Connect");
    b.Value(set, N(Prop::Color), "65280");
  });
  Run([&](testing::ProgramOnQt& program, WindowMirror& editor) {
    platform::testing::QtUser& user = program.user;
    QTableView* tree = user.List(editor, "?CONTROLLIST");
    ASSERT_NE(tree, nullptr);
    // The button's row opened, and its set of its own chosen: its conditions show.
    ASSERT_TRUE(user.ClickRow(editor, "?CONTROLLIST", 4, "&Connect"));
    user.Settle();
    ASSERT_TRUE(user.ClickRow(editor, "?CONDITIONSETLIST", 1, "Pressed"));
    user.Settle();
    EXPECT_GE(user.Rows(editor, "?CONDITIONLIST"), 1);
    const QImage shot = tree->viewport()->grab().toImage();
    const auto cell = [&](int row, int column) {
      return tree->visualRect(tree->model()->index(row, column)).adjusted(2, 2, -2, -2);
    };
    // 00BBGGRR: the global marker's 09FFFF3h, the local's 09BDAFFh, the control's 0A3B7FEh.
    EXPECT_TRUE(platform::testing::Shows(shot, cell(0, 0), QColor(0xF3, 0xFF, 0x9F)));
    EXPECT_TRUE(platform::testing::Shows(shot, cell(0, 1), QColor(0xFF, 0xDA, 0x9B)));
    EXPECT_TRUE(platform::testing::Shows(shot, cell(1, 2), QColor(0xFE, 0xB7, 0xA3)));
    EXPECT_FALSE(platform::testing::Shows(shot, cell(1, 0), QColor(0xF3, 0xFF, 0x9F)));
    EXPECT_TRUE(platform::testing::QtUser::Screenshot(editor.top(), "pexolind-restyle-editor.png"));
  });
}

TEST_F(RestyleEditorOnQtTest, EveryPropertyNameShowsWholeAtTheDisplaysFont) {
  // Names as the control types window stores them, in upper case: the longest there are.
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.ListProperty(9, "NO PROPERTY STYLING FOR THIS CONTROLTYPE", restyle::kNoPropertyStyling);
    b.ListProperty(9, "DYNAMIC SIZING OF WINDOW", restyle::kDynamicSizing);
  });
  Run([&](testing::ProgramOnQt& program, WindowMirror& editor) {
    QTableView* list = program.user.List(editor, "?ACTIVEPROPERTYLIST");
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->model()->rowCount(), static_cast<int>(std::size(kListed)) + 2);
    const int indent = platform::ui::HorizontalPixels(2, program.display.Metrics());
    EXPECT_EQ(testing::RowsCut(*list, 1, indent), std::vector<std::string>{});
    for (const char* button :
         {"?INSERTCONDITIONSETBUTTON", "?CONFIGUREPROPERTIESBUTTON", "?OKBUTTON"}) {
      const auto* b = qobject_cast<QAbstractButton*>(program.user.Widget(editor, button));
      ASSERT_NE(b, nullptr) << button;
      EXPECT_TRUE(testing::CaptionWhole(*b)) << button;
    }
    EXPECT_TRUE(
        platform::testing::QtUser::Screenshot(editor.top(), "pexolind-restyle-editor-names.png"));
  });
}

// The relative luminance of a colour, 0 for black to 1 for white, for contrast ratios.
double Luminance(const QColor& c) {
  const auto linear = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The pixels of `area` in `image` that stand out on `ground` as text must: a contrast ratio
// of 3 to 1 or more.
int StandingOutPixels(const QImage& image, const QRect& area, const QColor& ground) {
  const double g = Luminance(ground);
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const double l = Luminance(image.pixelColor(x, y));
      if ((std::max(l, g) + 0.05) / (std::min(l, g) + 0.05) >= 3.0) ++n;
    }
  }
  return n;
}

// On the editor's own dark colours (00FFC7B7h on 00400000h) the empty indicators of the
// radios and check boxes still show, and so does the "=>" of a marker cell on its light
// ground; the window keeps its colours and the cell its own.
TEST_F(RestyleEditorOnQtTest, IndicatorsAndMarkersShowOnTheEditorsDarkColours) {
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.Value(b.Set("~Global settings", "ControlType 9"), N(Prop::Color), "255");
  });
  Run([&](testing::ProgramOnQt& program, WindowMirror& editor) {
    platform::testing::QtUser& user = program.user;
    const QColor navy(0x00, 0x00, 0x40);
    const QColor light_blue(0xB7, 0xC7, 0xFF);
    ASSERT_TRUE(PumpUntil(program.runtime, [&] {
      return platform::testing::Shows(editor.client()->grab().toImage(), QRect(0, 0, 4, 4), navy);
    })) << "the editor never took its colours";

    // One radio of the level option is off, and both tree filters are unticked.
    std::vector<QAbstractButton*> empty;
    for (QRadioButton* r : editor.client()->findChildren<QRadioButton*>()) {
      if (r->isVisible() && !r->isChecked()) empty.push_back(r);
    }
    for (QCheckBox* c : editor.client()->findChildren<QCheckBox*>()) {
      if (c->isVisible() && !c->isChecked()) empty.push_back(c);
    }
    ASSERT_GE(empty.size(), 2u);
    for (QAbstractButton* b : empty) {
      SCOPED_TRACE(b->text().toStdString());
      const QImage shot = b->grab().toImage();
      QStyleOptionButton option;
      option.initFrom(b);
      const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
      const QRect indicator = b->style()->subElementRect(
          radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, b);
      // Most of the indicator stands out from the window around it.
      EXPECT_GE(StandingOutPixels(shot, indicator, navy),
                indicator.width() * indicator.height() / 3);
      // Its label keeps the window's text colour.
      EXPECT_TRUE(platform::testing::Shows(shot, b->rect(), light_blue));
    }

    // With PEX_SCREENSHOT_DIR set, the editor with its radios and the type's markers.
    EXPECT_TRUE(
        platform::testing::QtUser::Screenshot(editor.top(), "pexolind-restyle-editor-radios.png"));

    // The type's row with its global marker, while the user works on the control's row.
    QTableView* tree = user.List(editor, "?CONTROLLIST");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(user.ClickRow(editor, "?CONTROLLIST", 4, "&Connect"));
    user.Settle();
    ASSERT_FALSE(tree->selectionModel()->isRowSelected(0, QModelIndex()));
    const QImage shot = tree->viewport()->grab().toImage();
    const QRect marker = tree->visualRect(tree->model()->index(0, 0)).adjusted(1, 1, -1, -1);
    const QColor yellow(0xF3, 0xFF, 0x9F);
    EXPECT_TRUE(platform::testing::Shows(shot, marker, yellow));
    EXPECT_GE(StandingOutPixels(shot, marker, yellow), 4) << "the \"=>\" does not show";
  });
}

}  // namespace
}  // namespace app
