// The images windows in the running program, opened over the connection window from its main
// configuration window: the images of a level, its own or the style manager's default ones,
// stored under the level shown; one image made, changed and deleted; and what the restyle
// engine places on the window after the configuration's end.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/program.h"
#include "platform/core/message.h"
#include "platform/core/number.h"
#include "platform/core/paths.h"
#include "platform/core/queue.h"
#include "platform/core/text.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/codes.h"
#include "platform/ui/picture_mode.h"
#include "restyle/restyle_file_builder.h"
#include "restyle/stored_shapes.h"

namespace app::testing {
namespace {

using platform::testing::ScriptedUser;
using platform::ui::WindowHandle;
using restyle::ImageQueueRecord;
using restyle::testing::RestyleFileBuilder;

constexpr std::string_view kConnectionTitle = "Choose an ODB Cconnection";
constexpr std::string_view kConnection = "ChooseODBCconnection";
constexpr std::string_view kGlobal = "~Global settings";
// This label identifies the main configuration window, opened by the hot key on the connection
// window.
constexpr std::string_view kConfiguration = "P16$CONFIGUREWINDOW";
// This is the images window's label. The single-image editor below opens from it.
constexpr std::string_view kImages = "P36$CONFIGUREWINDOW";
constexpr std::string_view kImage = "P41$CONFIGUREIMAGEWINDOW";
constexpr platform::ui::KeyCode kHotKey = 0x653;  // Ctrl+Alt+S
// The text the delete question carries. Tests register the answer to it before the click.
constexpr std::string_view kDeleteQuestion = "Do you want to delete this image?";

// Builds one image record. MOVEFROM is always 1; the order, file, style and fixed flag come from
// the arguments. By default the style is 1 and the image is not fixed.
ImageQueueRecord Image(uint8_t order, std::string_view file, uint8_t style = 1, uint8_t fixed = 0) {
  ImageQueueRecord image;
  image.IMAGEORDER = order;
  image.IMAGEFILE = file;
  image.STYLE = style;
  image.MOVEFROM = 1;
  image.FIXED = fixed;
  return image;
}

// The images of a level as the restyle engine reads them.
struct Level {
  // These are read back from the stored settings: CHANGEIMAGESETTINGS, DONOTUSEIMAGES and
  // NUMBEROFIMAGES.
  int change = 0;
  int do_not_use = 0;
  int number = 0;
  // Only the entries that loaded are kept, so there can be fewer than `number`.
  std::vector<ImageQueueRecord> images;
};

class ConfigureImagesTest : public ProgramTest {
 protected:
  // A picture the program ships: 16 by 16 pixels, 8 by 8 units of the headless font.
  static std::string Gif() { return platform::DataDirectory() + "/images/ZOVWeb.gif"; }

  // The program's default images, added as the program adds them once the style manager has
  // started.
  void DefaultImages(std::vector<ImageQueueRecord> images) {
    // The images are captured by value, because the listener runs later. It waits for the style
    // manager's Init call. The trailing space keeps longer call names that merely start with Init
    // from matching.
    OnCall([images](std::string_view call) {
      if (!call.starts_with("ZOVStylemanagerClass.Init ")) return;
      for (const ImageQueueRecord& image : images) Program().StyleManager.AddImage(image);
    });
  }

  // Stores `images` as the images of `procedure`'s level (kGlobal for every procedure).
  static void StoreImages(std::string_view procedure, const std::vector<ImageQueueRecord>& images,
                          uint8_t change = 1) {
    // The level lives in the procedure's "~Images~" set. Its settings group is stored under
    // "~DEFAULT:Images", and each image under "~DEFAULT:Image n" with n counted from 1.
    restyle::testing::WriteRestyleFiles([&](RestyleFileBuilder& b) {
      const int32_t set = b.Set(procedure, "~Images~");
      restyle::ImagePropertyGroup settings;
      settings.CHANGEIMAGESETTINGS = change;
      // The count is narrowed to a byte, as the settings field holds it.
      settings.NUMBEROFIMAGES = static_cast<uint8_t>(images.size());
      b.store().SaveGroup(settings, set, "~DEFAULT:Images");
      platform::Queue<ImageQueueRecord> queue;
      for (size_t n = 1; n <= images.size(); ++n) {
        queue.buffer = images[n - 1];
        b.store().SaveQueue(queue, set, "~DEFAULT:Image " + std::to_string(n));
      }
    });
  }

  // The images stored for `procedure`'s level, read after the program ended.
  static Level StoredLevel(std::string_view procedure) {
    Level level;
    restyle::testing::WriteRestyleFiles([&](RestyleFileBuilder& b) {
      const int32_t set = b.Set(procedure, "~Images~");
      restyle::ImagePropertyGroup settings;
      // The load result is ignored. A missing group leaves the fields as `settings` holds them
      // after the call.
      static_cast<void>(b.store().LoadGroup(settings, set, "~DEFAULT:Images"));
      level.change = settings.CHANGEIMAGESETTINGS;
      level.do_not_use = settings.DONOTUSEIMAGES;
      level.number = settings.NUMBEROFIMAGES;
      platform::Queue<ImageQueueRecord> queue;
      // As many entries are read as the stored count says. An entry whose LoadQueue does not
      // answer 1 is left out.
      for (int n = 1; n <= level.number; ++n) {
        // The buffer is cleared before each load, so a failed load cannot bring back the previous
        // image.
        queue.ClearBuffer();
        if (b.store().LoadQueue(queue, set, "~DEFAULT:Image " + std::to_string(n)) == 1) {
          level.images.push_back(queue.buffer);
        }
      }
    });
    return level;
  }

  static std::vector<std::string> Files(const Level& level) {
    std::vector<std::string> files;
    // The file name is copied out of the record's fixed string through view().
    for (const ImageQueueRecord& image : level.images) files.emplace_back(image.IMAGEFILE.view());
    return files;
  }

  // Opens the connection window, its main configuration window and from there the images
  // window; answers the images window. The connection window is in `connection`.
  WindowHandle OpenImages(ScriptedUser& user, WindowHandle* connection = nullptr) {
    user.PressKey(Frame(user), platform::ui::kF2Key);
    const WindowHandle w = user.Window(kConnectionTitle);
    if (connection != nullptr) *connection = w;
    // The hot key on the connection window opens the main configuration window. Its images button
    // then opens the images window.
    user.PressKey(w, kHotKey);
    user.Click(user.Window(kConfiguration), "?CONFIGUREIMAGESBUTTON");
    return user.Window(kImages);
  }

  // The images window's Close, then the main configuration window's: the configuration ends.
  static void CloseImages(ScriptedUser& user, WindowHandle w) {
    user.Click(w, "?OKBUTTON");
    // The main configuration window may already be gone. Close is clicked only when it is still
    // found.
    if (const WindowHandle c = user.Window(kConfiguration); c != 0) user.Click(c, "?CLOSEBUTTON");
  }

  // The list's rows: "order file".
  static std::vector<std::string> Rows(ScriptedUser& user, WindowHandle w) {
    std::vector<std::string> texts;
    if (auto rows = user.Rows(w, user.Field(w, "?IMAGELIST"))) {
      for (const auto& row : rows->rows) {
        // The order column is read as a number and printed as an integer, and the file column is
        // clipped. This gives rows such as "10 ~ZOVWeb.gif".
        texts.push_back(std::to_string(static_cast<int>(platform::TextToNumber(row.at(0)))) + " " +
                        platform::Clip(row.at(1)));
      }
    }
    return texts;
  }

  static int64_t Shown(ScriptedUser& user, WindowHandle w, std::string_view equate) {
    // The shown text is converted to a number so that fields can be compared as integers.
    return static_cast<int64_t>(platform::TextToNumber(user.ScreenText(w, user.Field(w, equate))));
  }

  // What the preview of window `w` shows: "name mode widthxheight".
  std::string Preview(ScriptedUser& user, WindowHandle w) {
    const auto mirror = display.FindWindow(w);
    const platform::ui::FieldId f = user.Field(w, "?IMAGE");
    // "none" means the window or its ?IMAGE control is not mirrored.
    if (!mirror || !mirror->controls.contains(f)) return "none";
    const platform::ui::ControlView& c = mirror->controls.at(f);
    // The name is whatever follows the last '~'. If there is no '~', rfind gives npos, which plus
    // 1 wraps to 0, so the whole text is kept. For example, "~ZOVWeb.gif" gives "ZOVWeb.gif".
    const std::string name = c.text.empty() ? std::string() : c.text.substr(c.text.rfind('~') + 1);
    return name + " " +
           std::string(platform::ui::PictureModeName(platform::ui::PictureModeOf(c.properties))) +
           " " + std::to_string(c.at.width) + "x" + std::to_string(c.at.height);
  }

  // The pictures the restyle engine placed on window `w`.
  std::vector<std::string> Placed(WindowHandle w) {
    std::vector<std::string> names;
    if (const auto mirror = display.FindWindow(w)) {
      for (const auto& [field, picture] : mirror->pictures) names.push_back(picture.name);
    }
    return names;
  }

  // A new image from the file dialog's answer `file`, placed `x` from the left.
  void NewImage(ScriptedUser& user, WindowHandle w, const std::string& file, std::string_view x) {
    user.Click(w, "?INSERTIMAGEBUTTON");
    const WindowHandle image = user.Window(kImage);
    // The dialog's answer is registered before the button that opens the dialog.
    display.ExpectFileDialog(file);
    user.Click(image, "?IMAGEBUTTON");
    user.Type(image, "?IMAGEQUEUE:XPOS", x);
    user.Click(image, "?OKBUTTON");
  }
};

TEST_F(ConfigureImagesTest, ALevelWithoutImagesShowsTheDefaultsAndChangeImageStoresThemAsItsOwn) {
  // The defaults are given out of order. The list must sort them by order, with 10 before 20.
  DefaultImages({Image(20, "~ZOVWeb.gif", /*style=*/3), Image(10, "~ZOVAbout.ico", /*style=*/2)});
  std::vector<std::string> rows;
  bool sheet_before = true;
  bool sheet_after = false;
  std::string first_preview;
  std::string second_preview;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenImages(user);
    // RADIO2 selects the procedure's own level, and RADIO1 the global one, as the level test
    // checks.
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    rows = Rows(user, w);
    // Insert stays disabled until the level is switched to its own images.
    sheet_before = user.Control(w, user.Field(w, "?INSERTIMAGEBUTTON")).enabled;
    first_preview = Preview(user, w);
    // This switch enables the sheet. In this test it also stores the shown defaults as the level's
    // own images.
    user.Click(w, "?ENABLEGRAFICENHANCEMEN");
    sheet_after = user.Control(w, user.Field(w, "?INSERTIMAGEBUTTON")).enabled;
    user.SelectRow(w, user.Field(w, "?IMAGELIST"), 2);
    second_preview = Preview(user, w);
    CloseImages(user, w);
  });
  // The defaults in the style manager's order, each at its own size: 32 and 16 pixels.
  EXPECT_EQ(rows, (std::vector<std::string>{"10 ~ZOVAbout.ico", "20 ~ZOVWeb.gif"}));
  // Sizes are in headless units: the 32-pixel icon shows as 16 by 16, and the 16-pixel GIF as 8 by
  // 8.
  EXPECT_EQ(first_preview, "ZOVAbout.ico centered 16x16");
  EXPECT_EQ(second_preview, "ZOVWeb.gif tiled 8x8");
  EXPECT_FALSE(sheet_before);
  EXPECT_TRUE(sheet_after);
  const Level own = StoredLevel(kConnection);
  EXPECT_EQ(own.change, 1);
  EXPECT_EQ(own.number, 2);
  EXPECT_EQ(Files(own), (std::vector<std::string>{"~ZOVAbout.ico", "~ZOVWeb.gif"}));
}

TEST_F(ConfigureImagesTest, ANewImageFromAFileIsStoredForTheProcedureAndPlacedOnItsWindow) {
  std::vector<std::string> rows;
  int64_t order = 0;
  int64_t width = 0;
  int64_t height = 0;
  std::string file_shown;
  std::vector<std::string> placed;
  RunProgram([&](ScriptedUser& user) {
    WindowHandle connection = 0;
    const WindowHandle w = OpenImages(user, &connection);
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    user.Click(w, "?ENABLEGRAFICENHANCEMEN");
    user.Click(w, "?INSERTIMAGEBUTTON");
    const WindowHandle image = user.Window(kImage);
    // With no rows, the proposed order is 10.
    order = Shown(user, image, "?IMAGEQUEUE:IMAGEORDER");
    display.ExpectFileDialog(Gif());
    user.Click(image, "?IMAGEBUTTON");
    // Width and height are filled from the chosen picture. Its 16 pixels come out as 8 units each
    // way.
    width = Shown(user, image, "?IMAGEQUEUE:WIDTH");
    height = Shown(user, image, "?IMAGEQUEUE:HEIGHT");
    file_shown = user.ScreenText(image, user.Field(image, "?IMAGEFILE"));
    user.Type(image, "?IMAGEQUEUE:XPOS", "5");
    user.Click(image, "?OKBUTTON");
    rows = Rows(user, w);
    CloseImages(user, w);
    // The engine reads the same names as it restyles the window at the configuration's end.
    placed = Placed(connection);
  });
  EXPECT_EQ(order, 10);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 8);
  EXPECT_EQ(platform::Clip(file_shown), Gif());
  EXPECT_EQ(rows, (std::vector<std::string>{"10 " + Gif()}));
  ASSERT_EQ(display.file_requests().size(), 1u);
  // The file request is checked field by field: title, extension filter, flags and an empty
  // starting file.
  EXPECT_EQ(display.file_requests()[0].title, "Select a image file");
  EXPECT_EQ(display.file_requests()[0].extensions,
            "Image files|*.jpg;*.gif;*.bmp;*.wmf;*.pcx;*.ico");
  EXPECT_EQ(display.file_requests()[0].flags, 0x12);
  EXPECT_EQ(display.file_requests()[0].file, "");
  const Level own = StoredLevel(kConnection);
  EXPECT_EQ(own.change, 1);
  ASSERT_EQ(own.images.size(), 1u);
  EXPECT_EQ(own.images[0].IMAGEFILE, Gif());
  EXPECT_EQ(own.images[0].XPOS, 5);
  EXPECT_EQ(own.images[0].WIDTH, 8);
  EXPECT_EQ(own.images[0].STYLE, 1);
  EXPECT_EQ(own.images[0].MOVEFROM, 1);
  // Only the procedure's level gets the image; the global level keeps no images.
  EXPECT_EQ(StoredLevel(kGlobal).number, 0);
  EXPECT_NE(std::ranges::find(placed, Gif()), placed.end());
}

TEST_F(ConfigureImagesTest, DeactivatedImagesLeaveTheWindowAtTheConfigurationsEnd) {
  // The procedure's level starts with one stored image, so the engine has already placed it when
  // the images window opens.
  StoreImages(kConnection, {Image(10, Gif())});
  std::vector<std::string> placed_before;
  std::vector<std::string> placed_after;
  RunProgram([&](ScriptedUser& user) {
    WindowHandle connection = 0;
    const WindowHandle w = OpenImages(user, &connection);
    placed_before = Placed(connection);
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    // Ticking DONOTUSEIMAGES keeps the list but stops the engine from placing it.
    user.Click(w, "?IMAGEPROPERTYGROUP:DONOTUSEIMAGES");
    CloseImages(user, w);
    placed_after = Placed(connection);
  });
  EXPECT_EQ(placed_before, (std::vector<std::string>{Gif()}));
  EXPECT_TRUE(placed_after.empty());
  const Level own = StoredLevel(kConnection);
  EXPECT_EQ(own.do_not_use, 1);
  // The flag is stored, and the image file is kept, not deleted.
  EXPECT_EQ(Files(own), (std::vector<std::string>{Gif()}));
}

TEST_F(ConfigureImagesTest, CancelUndoesTheEditsAndOkPutsThemBack) {
  StoreImages(kConnection, {Image(10, "a.bmp")});
  int64_t x_after_cancel = -1;
  std::vector<std::string> rows_after_cancelled_new;
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenImages(user);
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    user.SelectRow(w, user.Field(w, "?IMAGELIST"), 1);
    user.Click(w, "?CHANGEIMAGEBUTTON");
    WindowHandle image = user.Window(kImage);
    // Both the position and the file are edited, then cancelled. Neither may reach the list or the
    // store.
    user.Type(image, "?IMAGEQUEUE:XPOS", "7");
    user.Type(image, "?IMAGEFILE", "b.bmp");
    user.Click(image, "?CANCELBUTTON");
    user.Click(w, "?CHANGEIMAGEBUTTON");
    image = user.Window(kImage);
    // This is expected to be 0, not the cancelled 7.
    x_after_cancel = Shown(user, image, "?IMAGEQUEUE:XPOS");
    user.Type(image, "?IMAGEQUEUE:XPOS", "9");
    user.Click(image, "?OKBUTTON");
    // A new image that is cancelled must add no row.
    user.Click(w, "?INSERTIMAGEBUTTON");
    user.Click(user.Window(kImage), "?CANCELBUTTON");
    rows_after_cancelled_new = Rows(user, w);
    CloseImages(user, w);
  });
  EXPECT_EQ(x_after_cancel, 0);
  EXPECT_EQ(rows_after_cancelled_new, (std::vector<std::string>{"10 a.bmp"}));
  const Level own = StoredLevel(kConnection);
  ASSERT_EQ(own.images.size(), 1u);
  EXPECT_EQ(own.images[0].IMAGEFILE, "a.bmp");
  EXPECT_EQ(own.images[0].XPOS, 9);
}

// Only Yes deletes, and a fixed image is the program's: its Change and Delete do nothing.
TEST_F(ConfigureImagesTest, AFixedImageStaysAndOnlyYesDeletesAnother) {
  // The fixed image is first and so is selected when the list opens. The loose one is row 2.
  DefaultImages({Image(10, "fixed.bmp", 1, /*fixed=*/1), Image(20, "loose.bmp")});
  struct Case {
    std::string_view name;
    int32_t answer;  // 0: the question closed
    std::vector<std::string> rows;
  };
  const Case kCases[] = {
      {"no", platform::kButtonNo, {"10 fixed.bmp", "20 loose.bmp"}},
      {"closed", 0, {"10 fixed.bmp", "20 loose.bmp"}},
      {"yes", platform::kButtonYes, {"10 fixed.bmp"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Called before each case so that every run starts from the same restyle files.
    ForgetRestyleFiles();
    std::vector<std::string> rows;
    bool change_opened = true;
    RunProgram([&](ScriptedUser& user) {
      const WindowHandle w = OpenImages(user);
      user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
      user.Click(w, "?ENABLEGRAFICENHANCEMEN");
      ClearCalls();
      // No question and no window for the fixed image: either would fail the test.
      user.Click(w, "?CHANGEIMAGEBUTTON");
      change_opened = display.FindWindow(kImage).has_value();
      user.Click(w, "?DELETEIMAGEBUTTON");
      user.SelectRow(w, user.Field(w, "?IMAGELIST"), 2);
      // The answer to the question is registered before the Delete click on the loose image.
      display.dialogs().ExpectMessage(kDeleteQuestion, c.answer);
      user.Click(w, "?DELETEIMAGEBUTTON");
      rows = Rows(user, w);
      CloseImages(user, w);
    });
    EXPECT_FALSE(change_opened);
    // Only the loose image's delete makes a ConfigureImage call. The fixed image's Change and
    // Delete make none.
    EXPECT_EQ(Calls("ZOVStylemanagerClass.ConfigureImage "),
              (std::vector<std::string>{"ZOVStylemanagerClass.ConfigureImage 3"}));
    EXPECT_EQ(rows, c.rows);
    // What is stored for the level matches the rows left.
    EXPECT_EQ(Files(StoredLevel(kConnection)).size(), c.rows.size());
    ASSERT_FALSE(display.dialogs().seen().empty());
    // The last question seen must carry the question icon, an empty caption and only Yes and No.
    const platform::MessageRequest question = display.dialogs().seen().back();
    EXPECT_EQ(question.icon, platform::kIconQuestion);
    EXPECT_EQ(question.caption, "");
    EXPECT_EQ(question.button_mask, platform::kButtonYes | platform::kButtonNo);
  }
}

TEST_F(ConfigureImagesTest, TheProposedOrderIsTenTimesTheNewRowCountAsAByte) {
  struct Case {
    size_t rows;
    int64_t order;
  };
  // The 26th image: 260 wraps to 4.
  constexpr Case kCases[] = {{0, 10}, {2, 30}, {25, 4}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rows);
    ForgetRestyleFiles();
    std::vector<ImageQueueRecord> stored;
    // Stored orders run from 1 to n, so the proposed order can depend only on the row count.
    for (size_t n = 1; n <= c.rows; ++n) {
      stored.push_back(Image(static_cast<uint8_t>(n), "p" + std::to_string(n) + ".bmp"));
    }
    StoreImages(kConnection, stored);
    int64_t order = 0;
    size_t listed = 0;
    RunProgram([&](ScriptedUser& user) {
      const WindowHandle w = OpenImages(user);
      user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
      listed = Rows(user, w).size();
      user.Click(w, "?INSERTIMAGEBUTTON");
      const WindowHandle image = user.Window(kImage);
      order = Shown(user, image, "?IMAGEQUEUE:IMAGEORDER");
      user.Click(image, "?CANCELBUTTON");
      CloseImages(user, w);
    });
    EXPECT_EQ(listed, c.rows);
    EXPECT_EQ(order, c.order);
  }
}

TEST_F(ConfigureImagesTest, DeletingTheLastImageBringsTheDefaultsBackAtTheNextOpening) {
  DefaultImages({Image(10, "default.bmp")});
  StoreImages(kConnection, {Image(10, "own.bmp")});
  std::vector<std::string> before;
  std::vector<std::string> after_delete;
  std::vector<std::string> next_opening;
  // One Yes is registered before the run for the single delete question.
  display.dialogs().ExpectMessage(kDeleteQuestion, platform::kButtonYes);
  RunProgram([&](ScriptedUser& user) {
    WindowHandle connection = 0;
    WindowHandle w = OpenImages(user, &connection);
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    before = Rows(user, w);
    user.SelectRow(w, user.Field(w, "?IMAGELIST"), 1);
    user.Click(w, "?DELETEIMAGEBUTTON");
    after_delete = Rows(user, w);
    CloseImages(user, w);
    // The hot key is pressed again after the configuration ended, for the second opening.
    user.PressKey(connection, kHotKey);
    user.Click(user.Window(kConfiguration), "?CONFIGUREIMAGESBUTTON");
    w = user.Window(kImages);
    next_opening = Rows(user, w);
    CloseImages(user, w);
  });
  EXPECT_EQ(before, (std::vector<std::string>{"10 own.bmp"}));
  EXPECT_TRUE(after_delete.empty());
  // With its own list emptied, the level shows the style manager's defaults when the window next
  // opens.
  EXPECT_EQ(next_opening, (std::vector<std::string>{"10 default.bmp"}));
}

TEST_F(ConfigureImagesTest, SwitchingLevelsStoresEachListUnderTheLevelItBelongsTo) {
  // Each level starts with its own single image, so a list stored under the wrong level would
  // show.
  StoreImages(kGlobal, {Image(10, "global.bmp")});
  StoreImages(kConnection, {Image(10, "procedure.bmp")});
  std::vector<std::string> global_rows;
  std::vector<std::string> procedure_rows;
  std::vector<std::string> global_again;
  std::vector<std::string> procedure_again;
  bool procedure_name_in_global = true;
  bool procedure_name_in_procedure = false;
  display.dialogs().ExpectMessage(kDeleteQuestion, platform::kButtonYes);
  RunProgram([&](ScriptedUser& user) {
    const WindowHandle w = OpenImages(user);
    const platform::ui::FieldId name = user.Field(w, "?PROCEDURENAME");
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO1");
    global_rows = Rows(user, w);
    procedure_name_in_global = user.Control(w, name).enabled;
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    procedure_rows = Rows(user, w);
    procedure_name_in_procedure = user.Control(w, name).enabled;
    // The new image gets order 20, since the procedure's list had one row: 10 times (1 + 1).
    NewImage(user, w, "added.bmp", "3");
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO1");
    global_again = Rows(user, w);
    user.SelectRow(w, user.Field(w, "?IMAGELIST"), 1);
    // The global image is deleted; the Yes registered before the run answers the question.
    user.Click(w, "?DELETEIMAGEBUTTON");
    user.Click(w, "?CHANGEGLOBALPROPERTIES:RADIO2");
    procedure_again = Rows(user, w);
    CloseImages(user, w);
  });
  EXPECT_EQ(global_rows, (std::vector<std::string>{"10 global.bmp"}));
  EXPECT_EQ(procedure_rows, (std::vector<std::string>{"10 procedure.bmp"}));
  EXPECT_EQ(global_again, global_rows);
  EXPECT_EQ(procedure_again, (std::vector<std::string>{"10 procedure.bmp", "20 added.bmp"}));
  EXPECT_FALSE(procedure_name_in_global);
  EXPECT_TRUE(procedure_name_in_procedure);
  // The global level ends with no images, and the procedure's keeps its own two in order.
  EXPECT_EQ(StoredLevel(kGlobal).number, 0);
  EXPECT_EQ(Files(StoredLevel(kConnection)),
            (std::vector<std::string>{"procedure.bmp", "added.bmp"}));
}

// Both windows translate their texts and fade in and out through the configured window's
// restyle object, each over the window that opened it.
TEST_F(ConfigureImagesTest, TheWindowsAreTranslatedAndFade) {
  // When the main configuration opens, each text is mapped to itself plus " (nl)". Any text the
  // windows show through the translator then carries that suffix.
  OnCall([](std::string_view call) {
    if (call != "ZOVStylemanagerClass.ConfigureMain") return;
    platform::ui::Translator& t = *Program().StyleManager.TRANSLATOR;
    for (std::string_view text :
         {"&Close", "&Cancel", "Select a image file",
          "Image files|*.jpg;*.gif;*.bmp;*.wmf;*.pcx;*.ico", "Do you want to delete this image?"}) {
      t.AddPair(text, std::string(text) + " (nl)");
    }
  });
  std::string close_caption;
  std::string cancel_caption;
  std::vector<std::string> calls;
  // The file dialog is answered with no file, so OK then stores an image without a file.
  display.ExpectFileDialog(std::nullopt);
  // The question is expected in its translated form.
  display.dialogs().ExpectMessage("Do you want to delete this image? (nl)", platform::kButtonYes);
  RunProgram([&](ScriptedUser& user) {
    // This opens the connection window and its main configuration window. Only the calls after
    // that are kept.
    const WindowHandle configuration = [&] {
      user.PressKey(Frame(user), platform::ui::kF2Key);
      user.PressKey(user.Window(kConnectionTitle), kHotKey);
      return user.Window(kConfiguration);
    }();
    ClearCalls();
    user.Click(configuration, "?CONFIGUREIMAGESBUTTON");
    const WindowHandle w = user.Window(kImages);
    close_caption = user.Control(w, user.Field(w, "?OKBUTTON")).text;
    // With the sheet enabled, insert opens the image window (ConfigureImage 1). The delete that
    // follows makes ConfigureImage 3.
    user.Click(w, "?ENABLEGRAFICENHANCEMEN");
    user.Click(w, "?INSERTIMAGEBUTTON");
    const WindowHandle image = user.Window(kImage);
    cancel_caption = user.Control(image, user.Field(image, "?CANCELBUTTON")).text;
    user.Click(image, "?IMAGEBUTTON");
    user.Click(image, "?OKBUTTON");
    user.Click(w, "?DELETEIMAGEBUTTON");
    user.Click(w, "?OKBUTTON");
    // Only the fade calls and the image-configuration calls are kept, in the order they came.
    for (const std::string& call : Calls()) {
      if (call.starts_with("ZOVRestyleClass.FadeWindow") ||
          call.starts_with("ZOVStylemanagerClass.ConfigureImage")) {
        calls.push_back(call);
      }
    }
    user.Click(configuration, "?CLOSEBUTTON");
  });
  EXPECT_EQ(close_caption, "&Close (nl)");
  EXPECT_EQ(cancel_caption, "&Cancel (nl)");
  ASSERT_EQ(display.file_requests().size(), 1u);
  EXPECT_EQ(display.file_requests()[0].title, "Select a image file (nl)");
  EXPECT_EQ(display.file_requests()[0].extensions,
            "Image files|*.jpg;*.gif;*.bmp;*.wmf;*.pcx;*.ico (nl)");
  // The images window is bracketed by fades, and the image window's opening and the delete sit
  // between them. The sequence fixes which window fades in or out around each ConfigureImage call.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "ZOVRestyleClass.FadeWindow out", "ZOVStylemanagerClass.ConfigureImages 0 1",
                       "ZOVRestyleClass.FadeWindow in", "ZOVStylemanagerClass.ConfigureImage 1",
                       "ZOVRestyleClass.FadeWindow in", "ZOVRestyleClass.FadeWindow out",
                       "ZOVStylemanagerClass.ConfigureImage 3", "ZOVRestyleClass.FadeWindow out",
                       "ZOVRestyleClass.FadeWindow in"}));
}

}  // namespace
}  // namespace app::testing
