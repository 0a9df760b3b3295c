// The profiles, control types and images windows in the running program on Qt's offscreen
// platform, each opened from the main configuration window of the connection window as the
// user opens it, used a little and pictured as the user sees it (scripts/screenshot).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/qt_program_test.h"
#include "platform/core/paths.h"
#include "platform/core/queue.h"
#include "platform/qt/window_mirror.h"
#include "platform/testing/qt_user.h"
#include "platform/ui/prop.h"
#include "restyle/property_table.h"
#include "restyle/restyle_file_builder.h"
#include "restyle/stored_shapes.h"

namespace app {
namespace {

using platform::qt::WindowMirror;
using platform::testing::QtUser;

constexpr std::string_view kConfiguration = "P16$CONFIGUREWINDOW";
constexpr int32_t kButtonType = 9;

class ConfigureWindowsOnQtTest : public testing::QtProgramInDirectoryTest {
 protected:
  void SetUp() override {
    QtProgramInDirectoryTest::SetUp();
    // The program's own pictures: the icons of the windows and the images shown.
    platform::TEST_SetDataDirectory(PEX_SHARE_DIR);
  }

  // The connection window's main configuration window, its button `button` clicked, and the
  // window `name` it opens, once it shows with `ready`; `act` works on that window, which it
  // leaves by `close` (empty: `act` closes it itself).
  void Run(std::string_view button, std::string_view name, std::string_view close,
           const std::function<bool(QtUser&, WindowMirror&)>& ready,
           const std::function<void(testing::ProgramOnQt&, WindowMirror&)>& act) {
    testing::ProgramOnQt program;
    QtUser& user = program.user;
    WindowMirror* connection = program.OpenConnectionWindow();
    ASSERT_NE(connection, nullptr);
    user.PressKey(*connection, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(PumpUntil(program.runtime, [&] { return user.Window(kConfiguration); }));
    user.Click(*user.Window(kConfiguration), button);
    WindowMirror* w = nullptr;
    ASSERT_TRUE(PumpUntil(program.runtime, [&] {
      w = user.Window(name);
      return w != nullptr && w->top() != nullptr && w->top()->isVisible() && ready(user, *w);
    }));
    act(program, *w);
    if (!close.empty()) user.Click(*w, close);
    ASSERT_TRUE(PumpUntil(program.runtime, [&] { return user.Window(name) == nullptr; }));
    CloseConfigurationAndProgram(program);
  }
};

TEST_F(ConfigureWindowsOnQtTest, AProfileTypedAndSavedIsListedAfterTheDefault) {
  Run(
      "?CONFIGUREPROFILEBUTTON", "P18$CONFIGUREWINDOW", "?CLOSEBUTTON",
      [](QtUser& user, WindowMirror& w) { return user.Rows(w, "?PROFILELIST") == 1; },
      [](testing::ProgramOnQt& program, WindowMirror& w) {
        QtUser& user = program.user;
        EXPECT_EQ(user.Cell(w, "?PROFILELIST", 1, 1), "DEFAULT");
        user.Click(w, "?NEWPROFILE");
        QWidget* save = user.Widget(w, "?SAVEBUTTON");
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(PumpUntil(program.runtime, [&] { return save->isVisible(); }));
        EXPECT_FALSE(user.Widget(w, "?NEWPROFILE")->isVisible());
        user.Type(w, "?LOC:PROFILE", "Evening");
        EXPECT_TRUE(QtUser::Screenshot(w.top(), "pexolind-profiles-new.png"));
        user.Click(w, "?SAVEBUTTON");
        ASSERT_TRUE(PumpUntil(program.runtime, [&] { return user.Rows(w, "?PROFILELIST") == 2; }));
        EXPECT_EQ(user.Cell(w, "?PROFILELIST", 2, 1), "Evening");
        EXPECT_FALSE(save->isVisible());
        EXPECT_TRUE(QtUser::Screenshot(w.top(), "pexolind-profiles.png"));
      });
}

TEST_F(ConfigureWindowsOnQtTest, TheButtonsPropertiesShowBesideAllProperties) {
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    b.ListProperty(kButtonType, "TEXT", static_cast<int32_t>(platform::ui::Prop::Text));
    b.ListProperty(kButtonType, "COLOR", static_cast<int32_t>(platform::ui::Prop::Color));
    b.ListProperty(kButtonType, "NO PROPERTY STYLING FOR THIS CONTROLTYPE",
                   restyle::kNoPropertyStyling);
  });
  Run(
      "?CONFIGUREPROPERTIESBUTTON", "P13$CONFIGUREWINDOW", "?CLOSEBUTTON",
      [](QtUser& user, WindowMirror& w) { return user.Rows(w, "?PROPERTYLIST") > 1; },
      [](testing::ProgramOnQt& program, WindowMirror& w) {
        QtUser& user = program.user;
        ASSERT_TRUE(user.ClickRow(w, "?CONTROLTYPELIST", 1, "BUTTON"));
        ASSERT_TRUE(
            PumpUntil(program.runtime, [&] { return user.Rows(w, "?ACTIVEPROPERTYLIST") == 3; }));
        ASSERT_TRUE(user.ClickRow(w, "?ACTIVEPROPERTYLIST", 1, "TEXT"));
        user.Settle();
        // Each property's name shows whole at the display's font, in both lists.
        const int indent = platform::ui::HorizontalPixels(2, program.display.Metrics());
        for (const char* list : {"?PROPERTYLIST", "?ACTIVEPROPERTYLIST"}) {
          QTableView* view = user.List(w, list);
          ASSERT_NE(view, nullptr) << list;
          EXPECT_EQ(testing::RowsCut(*view, 0, indent), std::vector<std::string>{}) << list;
        }
        EXPECT_TRUE(QtUser::Screenshot(w.top(), "pexolind-control-types.png"));
      });
}

TEST_F(ConfigureWindowsOnQtTest, TheGlobalImagesListWithTheChosenOnesPreview) {
  // One global image of the default profile: the brand picture, centered.
  restyle::testing::WriteRestyleFiles([](restyle::testing::RestyleFileBuilder& b) {
    restyle::ZOVRestyleBaseClass& store = b.store();
    const int32_t set = b.Set("~Global settings", "~Images~");
    restyle::ImagePropertyGroup settings;
    settings.CHANGEIMAGESETTINGS = 1;
    settings.NUMBEROFIMAGES = 1;
    store.SaveGroup(settings, set, "~DEFAULT:Images");
    platform::Queue<restyle::ImageQueueRecord> images;
    images.buffer.IMAGEORDER = 10;
    images.buffer.IMAGEFILE = "~ZOVBrand.png";
    images.buffer.STYLE = 2;
    images.buffer.MOVEFROM = 1;
    store.SaveQueue(images, set, "~DEFAULT:Image 1");
  });
  Run(
      "?CONFIGUREIMAGESBUTTON", "P36$CONFIGUREWINDOW", "?OKBUTTON",
      [](QtUser& user, WindowMirror& w) { return user.Rows(w, "?IMAGELIST") == 1; },
      [](testing::ProgramOnQt& program, WindowMirror& w) {
        QtUser& user = program.user;
        ASSERT_TRUE(user.ClickRow(w, "?IMAGELIST", 2, "~ZOVBrand.png"));
        EXPECT_EQ(user.Cell(w, "?IMAGELIST", 1, 1), " 10");
        user.Settle();
        EXPECT_TRUE(user.Widget(w, "?IMAGE")->isVisible());
        EXPECT_TRUE(QtUser::Screenshot(w.top(), "pexolind-images.png"));
        // A new image's window, left by Cancel: the list stays as it was.
        user.Click(w, "?INSERTIMAGEBUTTON");
        WindowMirror* image = nullptr;
        ASSERT_TRUE(PumpUntil(program.runtime, [&] {
          image = user.Window("P41$CONFIGUREIMAGEWINDOW");
          return image != nullptr && image->top() != nullptr && image->top()->isVisible();
        }));
        EXPECT_TRUE(QtUser::Screenshot(image->top(), "pexolind-image-properties.png"));
        user.Click(*image, "?CANCELBUTTON");
        ASSERT_TRUE(PumpUntil(program.runtime,
                              [&] { return user.Window("P41$CONFIGUREIMAGEWINDOW") == nullptr; }));
        EXPECT_EQ(user.Rows(w, "?IMAGELIST"), 1);
      });
}

}  // namespace
}  // namespace app
