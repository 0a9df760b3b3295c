// ZOVStylemanagerClass.ConfigureImages and ConfigureImage: the images windows. The list window
// shows the images of the current profile for every procedure or for the configured one, and
// stores the list after every change under the level shown, where the restyle engine reads
// it; the image window edits one image, the current record of the list's queue.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/call_trace.h"
#include "platform/core/message.h"
#include "platform/core/number.h"
#include "platform/core/queue.h"
#include "platform/core/text.h"
#include "platform/image/picture_name.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/stored_shapes.h"
#include "stylemanager/restyle_editor_window.h"
#include "stylemanager/stylemanager_class.h"
#include "stylemanager/window_fit.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using restyle::ImageQueueRecord;
using restyle_editor::Box;
using restyle_editor::Panel;
using restyle_editor::Picture;
using ui::ControlDecl;
using ui::ControlType;
using ui::FieldId;
using ui::Prop;

// Sets the control's parent to the images tab, so it is shown and hidden with that tab.
constexpr ControlDecl OnImagesTab(ControlDecl d) { return d.Parent("?IMAGESTAB"); }

// The list window: the header every configuration window shows (user, profile, the level and
// the procedure), the image settings of the level and its images.
constexpr ControlDecl kListControls[] = {
    Panel("?HEADERPANEL", {0, 0, 497, 30}),
    Picture("?HEADERIMAGE", "~ZOVConfigImages.ico", {4, 3, 24, 24}),
    ui::Prompt("?LOC:USER:PROMPT", "User:", {32, 5, 34, 10}),
    ui::String("?LOC:USER", "", {70, 5, 160, 10}),
    Box("?LOC:USER:BOX", {68, 4, 164, 12}),
    Box("?LOC:PROFILE:BOX", {68, 16, 164, 12}),
    ui::Prompt("?LOC:PROFILE:PROMPT", "Profile:", {32, 17, 34, 10}),
    ui::String("?LOC:PROFILE", "", {70, 17, 160, 10}),
    ui::Prompt("?PROCEDURENAME:PROMPT", "Procedure:", {6, 34, 44, 10}),
    Box("?PROCEDURENAME:BOX", {52, 33, 190, 12}),
    ui::Option("?CHANGEGLOBALPROPERTIES", "", {246, 1, 247, 27}),
    ui::Radio("?CHANGEGLOBALPROPERTIES:RADIO1", "Change global property", {252, 5, 200, 10},
              "?CHANGEGLOBALPROPERTIES")
        .Value("1"),
    ui::Radio("?CHANGEGLOBALPROPERTIES:RADIO2", "Change properties of this procedure",
              {252, 16, 200, 10}, "?CHANGEGLOBALPROPERTIES")
        .Value("0"),
    ui::String("?PROCEDURENAME", "", {54, 34, 186, 10}),
    // The equate's spelling is the stored one.
    ui::Check("?ENABLEGRAFICENHANCEMEN", " Change image", {252, 34, 100, 10}),
    ui::Sheet("?IMAGESSHEET", {4, 48, 489, 248}).NoSheet(),
    ui::Tab("?IMAGESTAB", "Images", "?IMAGESSHEET"),
    OnImagesTab(
        ui::Check("?IMAGEPROPERTYGROUP:DONOTUSEIMAGES", " Deactivate images", {8, 52, 120, 10})),
    OnImagesTab(ui::List("?IMAGELIST", {8, 66, 240, 206})
                    .Attrs(ui::kAttrVScroll)
                    // The file column fits the list: a wider one scrolls the order out of sight
                    // when a row is clicked.
                    .Format("30R(2)|M~Order~C(0)@n3@#1#200L(2)|M~Image~@s255@#2#")),
    OnImagesTab(Box("?IMAGEBOX", {252, 66, 237, 206})),
    OnImagesTab(Picture("?IMAGE", "", {254, 68, 233, 202})),
    OnImagesTab(ui::Button("?INSERTIMAGEBUTTON", "&New", {8, 276, 44, 14})),
    OnImagesTab(ui::Button("?CHANGEIMAGEBUTTON", "&Change", {54, 276, 44, 14})),
    OnImagesTab(ui::Button("?DELETEIMAGEBUTTON", "&Delete", {100, 276, 44, 14})),
    ui::Button("?OKBUTTON", "&Close", {437, 301, 56, 14}),
};
// Equates of this structure are 1-based positions in kListControls. For example, ?LOC:USER is the
// fourth declaration, so kUser is 4.
constexpr ui::WindowStructure kListWindow{"zovstyma", "P36$CONFIGUREWINDOW", ui::WindowKind::kPlain,
                                          "Images",   {0, 0, 497, 321},      kListControls};

constexpr FieldId kUser = kListWindow.Equate("?LOC:USER");
constexpr FieldId kProfile = kListWindow.Equate("?LOC:PROFILE");
constexpr FieldId kGlobalOption = kListWindow.Equate("?CHANGEGLOBALPROPERTIES");
constexpr FieldId kProcedure = kListWindow.Equate("?PROCEDURENAME");
constexpr FieldId kChangeImages = kListWindow.Equate("?ENABLEGRAFICENHANCEMEN");
constexpr FieldId kSheet = kListWindow.Equate("?IMAGESSHEET");
constexpr FieldId kDoNotUse = kListWindow.Equate("?IMAGEPROPERTYGROUP:DONOTUSEIMAGES");
constexpr FieldId kList = kListWindow.Equate("?IMAGELIST");
constexpr FieldId kListBox = kListWindow.Equate("?IMAGEBOX");
constexpr FieldId kListPreview = kListWindow.Equate("?IMAGE");
constexpr FieldId kNew = kListWindow.Equate("?INSERTIMAGEBUTTON");
constexpr FieldId kChange = kListWindow.Equate("?CHANGEIMAGEBUTTON");
constexpr FieldId kDelete = kListWindow.Equate("?DELETEIMAGEBUTTON");
constexpr FieldId kClose = kListWindow.Equate("?OKBUTTON");
// Pins every equate the code uses. A control inserted or removed ahead of any of them stops the
// build, rather than quietly moving the events and bindings onto other controls.
static_assert(kUser == 4 && kProfile == 8 && kGlobalOption == 11 && kProcedure == 14 &&
              kChangeImages == 15 && kSheet == 16 && kDoNotUse == 18 && kList == 19 &&
              kListBox == 20 && kListPreview == 21 && kNew == 22 && kChange == 23 &&
              kDelete == 24 && kClose == 25);

// The image window: every field bound to the record it edits.
constexpr ControlDecl kImageControls[] = {
    ui::Prompt("?IMAGEQUEUE:IMAGEORDER:PROMPT", "Order:", {6, 7, 70, 10}),
    ui::Spin("?IMAGEQUEUE:IMAGEORDER", {80, 6, 40, 10}).Picture("@n3"),
    ui::Prompt("?IMAGEFILE:PROMPT", "Image:", {6, 21, 70, 10}),
    ui::Entry("?IMAGEFILE", {80, 20, 140, 10}),
    ui::Button("?IMAGEBUTTON", "...", {224, 19, 20, 12}),
    ui::Prompt("?IMAGEQUEUE:XPOS:PROMPT", "Horizontal position:", {6, 37, 70, 10}),
    ui::Spin("?IMAGEQUEUE:XPOS", {80, 36, 40, 10}).Picture("@n5"),
    ui::Prompt("?IMAGEQUEUE:YPOS:PROMPT", "Vertical position:", {6, 51, 70, 10}),
    ui::Spin("?IMAGEQUEUE:YPOS", {80, 50, 40, 10}).Picture("@n5"),
    ui::Prompt("?IMAGEQUEUE:WIDTH:PROMPT", "Width:", {6, 65, 70, 10}),
    ui::Spin("?IMAGEQUEUE:WIDTH", {80, 64, 40, 10}).Picture("@n5"),
    ui::Check("?IMAGEQUEUE:WIDTHINPERCENTAGE", " In percentage", {126, 65, 80, 10}),
    ui::Prompt("?IMAGEQUEUE:HEIGHT:PROMPT", "Height:", {6, 79, 70, 10}),
    ui::Spin("?IMAGEQUEUE:HEIGHT", {80, 78, 40, 10}).Picture("@n5"),
    ui::Check("?IMAGEQUEUE:HEIGHTINPERCENTAGE", " In percentage", {126, 79, 80, 10}),
    ui::Option("?IMAGEQUEUE:STYLE", "Image mode", {6, 94, 80, 46}),
    ui::Radio("?IMAGEQUEUE:STYLE:RADIO1", "&Stretched", {12, 104, 70, 10}, "?IMAGEQUEUE:STYLE")
        .Value("1"),
    ui::Radio("?IMAGEQUEUE:STYLE:RADIO2", "&Centered", {12, 115, 70, 10}, "?IMAGEQUEUE:STYLE")
        .Value("2"),
    ui::Radio("?IMAGEQUEUE:STYLE:RADIO3", "&Tiled", {12, 126, 70, 10}, "?IMAGEQUEUE:STYLE")
        .Value("3"),
    ui::Option("?IMAGEQUEUE:MOVEFROM", "Positioning from", {92, 94, 152, 46}),
    ui::Radio("?IMAGEQUEUE:MOVEFROM:RADIO1", "Upper left", {98, 104, 70, 10},
              "?IMAGEQUEUE:MOVEFROM")
        .Value("1"),
    ui::Radio("?IMAGEQUEUE:MOVEFROM:RADIO2", "Upper right", {170, 104, 70, 10},
              "?IMAGEQUEUE:MOVEFROM")
        .Value("2"),
    ui::Radio("?IMAGEQUEUE:MOVEFROM:RADIO3", "Bottom left", {98, 120, 70, 10},
              "?IMAGEQUEUE:MOVEFROM")
        .Value("3"),
    ui::Radio("?IMAGEQUEUE:MOVEFROM:RADIO4", "Bottom right", {170, 120, 70, 10},
              "?IMAGEQUEUE:MOVEFROM")
        .Value("4"),
    ui::Decl(ControlType::kGroup, "?WINDOWSIZEGROUP", "Window size", {6, 144, 238, 44}),
    ui::Prompt("?IMAGEQUEUE:SHIFTXPOS:PROMPT", "Extend horizontal:", {12, 157, 66, 10}),
    ui::Spin("?IMAGEQUEUE:SHIFTXPOS", {80, 156, 40, 10}).Picture("@n5"),
    ui::Check("?IMAGEQUEUE:SHIFTXINPERCENTAGE", " In percentage", {126, 157, 80, 10}),
    ui::Prompt("?IMAGEQUEUE:SHIFTYPOS:PROMPT", "Extend vertical:", {12, 171, 66, 10}),
    ui::Spin("?IMAGEQUEUE:SHIFTYPOS", {80, 170, 40, 10}).Picture("@n5"),
    ui::Check("?IMAGEQUEUE:SHIFTYINPERCENTAGE", " In percentage", {126, 171, 80, 10}),
    Box("?IMAGEBOX", {250, 6, 181, 166}),
    Picture("?IMAGE", "", {252, 8, 177, 162}),
    ui::Button("?OKBUTTON", "OK", {316, 179, 56, 14}).Default(),
    ui::Button("?CANCELBUTTON", "&Cancel", {375, 179, 56, 14}),
};
// The image window is built the same way. kOrder is 2 because its spin follows a single prompt.
constexpr ui::WindowStructure kImageWindow{
    "zovstyma",         "P41$CONFIGUREIMAGEWINDOW", ui::WindowKind::kPlain,
    "Image properties", {0, 0, 437, 199},           kImageControls};

// These equates are bound to fields of the queue buffer in ImageWindow::Run, and used for events
// and the preview.
constexpr FieldId kOrder = kImageWindow.Equate("?IMAGEQUEUE:IMAGEORDER");
constexpr FieldId kFile = kImageWindow.Equate("?IMAGEFILE");
constexpr FieldId kLookup = kImageWindow.Equate("?IMAGEBUTTON");
constexpr FieldId kXpos = kImageWindow.Equate("?IMAGEQUEUE:XPOS");
constexpr FieldId kYpos = kImageWindow.Equate("?IMAGEQUEUE:YPOS");
constexpr FieldId kWidth = kImageWindow.Equate("?IMAGEQUEUE:WIDTH");
constexpr FieldId kWidthInPercentage = kImageWindow.Equate("?IMAGEQUEUE:WIDTHINPERCENTAGE");
constexpr FieldId kHeight = kImageWindow.Equate("?IMAGEQUEUE:HEIGHT");
constexpr FieldId kHeightInPercentage = kImageWindow.Equate("?IMAGEQUEUE:HEIGHTINPERCENTAGE");
constexpr FieldId kStyle = kImageWindow.Equate("?IMAGEQUEUE:STYLE");
constexpr FieldId kMoveFrom = kImageWindow.Equate("?IMAGEQUEUE:MOVEFROM");
constexpr FieldId kShiftX = kImageWindow.Equate("?IMAGEQUEUE:SHIFTXPOS");
constexpr FieldId kShiftXInPercentage = kImageWindow.Equate("?IMAGEQUEUE:SHIFTXINPERCENTAGE");
constexpr FieldId kShiftY = kImageWindow.Equate("?IMAGEQUEUE:SHIFTYPOS");
constexpr FieldId kShiftYInPercentage = kImageWindow.Equate("?IMAGEQUEUE:SHIFTYINPERCENTAGE");
constexpr FieldId kImageBox = kImageWindow.Equate("?IMAGEBOX");
constexpr FieldId kImagePreview = kImageWindow.Equate("?IMAGE");
constexpr FieldId kOk = kImageWindow.Equate("?OKBUTTON");
constexpr FieldId kCancel = kImageWindow.Equate("?CANCELBUTTON");
// Pins the image window's equates, as the assert above does for the list window.
static_assert(kOrder == 2 && kFile == 4 && kLookup == 5 && kXpos == 7 && kYpos == 9 &&
              kWidth == 11 && kWidthInPercentage == 12 && kHeight == 14 &&
              kHeightInPercentage == 15 && kStyle == 16 && kMoveFrom == 20 && kShiftX == 27 &&
              kShiftXInPercentage == 28 && kShiftY == 30 && kShiftYInPercentage == 31 &&
              kImageBox == 32 && kImagePreview == 33 && kOk == 34 && kCancel == 35);

// Shown as the procedure name when the restyle object has no procedure window. Like the other
// texts here, it passes through Translate before it is displayed.
constexpr std::string_view kUnknown = "<Unknown>";
constexpr std::string_view kDeleteQuestion = "Do you want to delete this image?";
// "a image" is the window's text.
constexpr std::string_view kLookupTitle = "Select a image file";
// The filter of the file dialog, also passed through Translate.
constexpr std::string_view kLookupExtensions = "Image files|*.jpg;*.gif;*.bmp;*.wmf;*.pcx;*.ico";
constexpr int32_t kLookupFlags = ui::kFileDialogKeepDirectory | ui::kFileDialogLongNames;
// Pins the combined flag bits, so a change to either flag constant shows at compile time.
static_assert(kLookupFlags == 0x12);

// The group name passed to GetConditionSetId to find or make the set of the level shown.
constexpr std::string_view kImagesGroup = "~Images~";
// ConfigureImage's actions.
constexpr uint8_t kNewImage = 1;
constexpr uint8_t kChangeImage = 2;
constexpr uint8_t kDeleteImage = 3;
// STYLE and MOVEFROM of an image.
constexpr uint8_t kStretched = 1;
constexpr uint8_t kCentered = 2;
constexpr uint8_t kTiled = 3;
constexpr uint8_t kFromTopLeft = 1;

// Reads a property as text and converts it, so the result is whatever TextToNumber makes of that
// text, cut to 32 bits.
int32_t Number(const ui::Window& window, FieldId field, Prop p) {
  return static_cast<int32_t>(platform::TextToNumber(window.Get(field, p)));
}

// "1" sets an on/off property and the empty text clears it.
const char* Flag(bool on) { return on ? "1" : ""; }

// A size in dialog units. In ShowPreview, a 0 in either member means the picture's own size in
// that direction.
struct Extent {
  int32_t width = 0;
  int32_t height = 0;
};

// The own size of picture `name` in dialog units of `window`, read through its image control
// `image`; nullopt when the picture cannot be read.
std::optional<Extent> OwnSize(ui::Window& window, FieldId image, std::string_view name) {
  // Probing first keeps an unreadable name off the control. The caller then gets nullopt instead
  // of a size.
  if (!platform::image::ProbeNamedPicture(name)) return std::nullopt;
  window.Set(image, Prop::Text, name);
  // With NoWidth and NoHeight set, the control takes the picture's own size, so Width and Height
  // read back that size.
  window.Set(image, Prop::NoWidth, "1");
  window.Set(image, Prop::NoHeight, "1");
  const Extent own{Number(window, image, Prop::Width), Number(window, image, Prop::Height)};
  // Cleared again so that later explicit sizes apply. The picture stays on the control.
  window.Set(image, Prop::NoWidth, "");
  window.Set(image, Prop::NoHeight, "");
  return own;
}

// Shows the picture of `image` in preview `picture`, in the middle of `box`, in the image's
// mode and `size` (a dimension of 0: the picture's own), kept within the box.
void ShowPreview(ui::Window& window, FieldId picture, FieldId box, const ImageQueueRecord& image,
                 Extent size) {
  const std::string name = platform::Clip(image.IMAGEFILE.view());
  window.Set(picture, Prop::Text, name);
  // A stretched image sets neither Centered nor Tiled, so it fills the size given to the control.
  window.Set(picture, Prop::Centered, Flag(image.STYLE == kCentered));
  window.Set(picture, Prop::Tiled, Flag(image.STYLE == kTiled));
  // Only a dimension given as 0 lets the control take the picture's own size, which is then read
  // back as the width or height.
  window.Set(picture, Prop::NoWidth, Flag(size.width == 0));
  window.Set(picture, Prop::NoHeight, Flag(size.height == 0));
  // The room is the box less a 2-unit margin on each side, and never below 0. A box 237 wide gives
  // 233.
  const int32_t room_width = std::max(0, Number(window, box, Prop::Width) - 4);
  const int32_t room_height = std::max(0, Number(window, box, Prop::Height) - 4);
  // For example, with room 233, an own width of 300 is clamped to 233, while a given width of 100
  // stays 100.
  const int32_t width = std::clamp(
      size.width == 0 ? Number(window, picture, Prop::Width) : size.width, 0, room_width);
  const int32_t height = std::clamp(
      size.height == 0 ? Number(window, picture, Prop::Height) : size.height, 0, room_height);
  // Cleared so that the size set by SetPosition is the one used.
  window.Set(picture, Prop::NoWidth, "");
  window.Set(picture, Prop::NoHeight, "");
  // Centers the picture in the room. With room 233 and width 100, x is the box's x + 2 + 66.
  window.SetPosition(picture, Number(window, box, Prop::Xpos) + 2 + (room_width - width) / 2,
                     Number(window, box, Prop::Ypos) + 2 + (room_height - height) / 2, width,
                     height);
}

// Whether `queue` holds an image equal to `image` in its first ten fields, the order up to
// the corner it is placed from.
bool Listed(const platform::Queue<ImageQueueRecord>& queue, const ImageQueueRecord& image) {
  // Queue entries are numbered from 1. The shift fields and FIXED are not compared, so images that
  // differ only there count as the same image.
  for (size_t i = 1; i <= queue.Records(); ++i) {
    const ImageQueueRecord row = queue.entry(i);
    if (row.IMAGEORDER == image.IMAGEORDER && row.IMAGEFILE == image.IMAGEFILE.view() &&
        row.XPOS == image.XPOS && row.YPOS == image.YPOS && row.WIDTH == image.WIDTH &&
        row.WIDTHINPERCENTAGE == image.WIDTHINPERCENTAGE && row.HEIGHT == image.HEIGHT &&
        row.HEIGHTINPERCENTAGE == image.HEIGHTINPERCENTAGE && row.STYLE == image.STYLE &&
        row.MOVEFROM == image.MOVEFROM) {
      return true;
    }
  }
  return false;
}

// Runs the list window over images_, which holds the images of the level chosen by the option.
// Load fills images_ from the stored settings, or from the style manager's default images. Save
// writes the count and every row back after each accepted field. Edit hands the chosen row,
// already fetched into the queue buffer, to ConfigureImage. The list is re-selected afterwards.
class ImagesWindow {
 public:
  ImagesWindow(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle)
      : m_(manager), r_(restyle), window_(kListWindow) {}

  // Opens the window and handles events until Close is pressed or the window stops accepting. It
  // then fades out, closes the window and frees the queue.
  void Run();

 private:
  // Binds the window variables, opens over the procedure window, loads the list and then
  // translates and fits the window.
  void Open();
  // The images of the level shown: its own, or the style manager's default images when it
  // stores none.
  void Load();
  // The list stored as the level's images.
  void Save();
  // The list's chosen row into the queue's buffer; false when there is none.
  bool ChosenRow();
  // Previews the chosen row in the list's box at the picture's own size, or clears the preview
  // when no row is chosen.
  void ShowChosen();
  // Runs ConfigureImage for one action, then selects a row that still exists.
  void Edit(uint8_t action);
  // The set of the level shown, made when missing; 0 when it could not be made.
  int32_t LevelSet() {
    return m_.GetConditionSetId(/*global=*/0, /*follow_switch=*/1, kImagesGroup);
  }
  // The names the level's settings and its image number `n` are stored under.
  std::string SettingsName() const { return ProfileName() + ":Images"; }
  // With current profile "Default", this gives "~Default:Image 3" for n = 3. SettingsName gives
  // "~Default:Images".
  std::string ImageName(size_t n) const { return ProfileName() + ":Image " + std::to_string(n); }
  std::string ProfileName() const {
    std::string name = "~";
    name += platform::Clip(m_.CURRENTPROFILE.view());
    return name;
  }

  ZOVStylemanagerClass& m_;
  restyle::ZOVRestyleClass& r_;
  platform::Queue<ImageQueueRecord> images_;
  restyle::ImagePropertyGroup settings_;
  // Bound to the option control. Run copies it to the manager's CHANGEGLOBALPROPERTIES only when
  // it is 0 or 1.
  uint8_t level_ = 0;  // the option: 1 every procedure, 0 the configured one
  // Copies of the user and profile names, bound to the header strings, which show these variables.
  platform::CString<256> user_display_;
  platform::CString<256> profile_display_;
  // Last, so it goes first: it shows the queue and the variables above.
  ui::Window window_;
};

void ImagesWindow::Run() {
  Open();
  bool leave = false;
  while (!leave && window_.Accept()) {
    const ui::EventId event = ui::Event();
    const FieldId field = ui::Field();
    // On opening, the window selects the first row. It posts a new selection so that row is
    // previewed. It also posts an accept on the option, which runs the option's branch below:
    // save, set the level, load and show.
    if (event == ui::kEventOpenWindow) {
      window_.Select(kList, 1);
      window_.Post(ui::kEventNewSelection, kList);
      window_.Post(ui::kEventAccepted, kGlobalOption);
      continue;
    }
    if (event == ui::kEventNewSelection && field == kList) {
      ShowChosen();
      continue;
    }
    // Only accepted fields go further.
    if (event != ui::kEventAccepted) continue;
    switch (field) {
      case kGlobalOption:
        // The list shown belongs to the level chosen before.
        Save();
        if (level_ == 0 || level_ == 1) m_.CHANGEGLOBALPROPERTIES = level_;
        // The procedure name is disabled while the global level is chosen.
        window_.SetDisabled(kProcedure, kProcedure, m_.CHANGEGLOBALPROPERTIES == 1);
        Load();
        ShowChosen();
        window_.Display();
        break;
      case kNew:
        Edit(kNewImage);
        break;
      case kChange:
        Edit(kChangeImage);
        break;
      case kDelete:
        Edit(kDeleteImage);
        break;
      case kClose:
        leave = true;
        // Close skips the Save below. Every change before it was already saved after its own
        // event.
        continue;
      default:
        break;
    }
    // Also runs for fields handled by the default branch. The two checkboxes are bound to
    // settings_, so their new values are stored at once.
    Save();
  }
  // The fade-out runs only while the window is still open.
  if (m_.USEFADING != 0 && window_.is_open()) {
    r_.FadeWindow(window_, /*fade_in=*/0, 0, 1, 1, 0, 1, 0);
  }
  window_.Close();
  images_.Free();
}

void ImagesWindow::Open() {
  // The control settings are reset before the window is shown.
  m_.CONTROLPROPERTYGROUP = restyle::ControlPropertyGroup();
  m_.PROCEDURENAME =
      r_.PROCEDUREWINDOW != nullptr ? std::string(r_.PROCEDURENAME.view()) : m_.Translate(kUnknown);
  // The option starts at the level the manager already holds.
  level_ = m_.CHANGEGLOBALPROPERTIES;
  // The bindings must be in place before Open, so the window shows these variables from its first
  // display.
  window_.Use(kUser, user_display_);
  window_.Use(kProfile, profile_display_);
  window_.Use(kProcedure, m_.PROCEDURENAME);
  window_.Use(kGlobalOption, level_);
  window_.Use(kChangeImages, settings_.CHANGEIMAGESETTINGS);
  window_.Use(kDoNotUse, settings_.DONOTUSEIMAGES);
  window_.From(kList, images_);
  window_.Open(r_.PROCEDUREWINDOW);
  // Without a user name, the header shows an empty user.
  user_display_ = m_.user_name() != nullptr ? std::string(m_.user_name()->view()) : std::string();
  profile_display_ = m_.CURRENTPROFILE.view();
  // Loads after Open, because Load enables or disables the sheet on the opened window.
  Load();
  window_.Set(0, Prop::Buffer, "1");
  m_.TranslateWindow(window_);
  FitButtonsToCaptions(window_);
  // Fades in only when the manager's fading setting is on.
  if (m_.USEFADING != 0) r_.FadeWindow(window_, /*fade_in=*/1, 0, 1, 1, 0, 1, 0);
  window_.Display();
}

void ImagesWindow::Load() {
  // Reset first, so a level with no stored group starts from empty settings.
  settings_ = restyle::ImagePropertyGroup();
  const int32_t set = LevelSet();
  if (set != 0) static_cast<void>(m_.LoadGroup(settings_, set, SettingsName()));
  // The images sheet can only be used while Change image is checked.
  window_.SetDisabled(kSheet, kSheet, settings_.CHANGEIMAGESETTINGS == 0);
  images_.Free();
  // With no count stored, including when no set could be made, the list starts as a copy of the
  // manager's default image queue.
  if (settings_.NUMBEROFIMAGES == 0) {
    const platform::Queue<ImageQueueRecord>& defaults = *m_.IMAGEQUEUE;
    for (size_t i = 1; i <= defaults.Records(); ++i) {
      images_.buffer = defaults.entry(i);
      images_.Add();
    }
  } else if (set != 0) {
    const platform::QueueKey by_order = {images_.Asc(&ImageQueueRecord::IMAGEORDER)};
    for (int n = 1; n <= settings_.NUMBEROFIMAGES; ++n) {
      // Cleared for each number, so a field missing from a stored record does not keep the
      // previous image's value.
      images_.ClearBuffer();
      // A record is added only when LoadQueue returns 1 and the image is not listed yet. AddByKey
      // keeps the list in ascending order.
      if (m_.LoadQueue(images_, set, ImageName(static_cast<size_t>(n))) == 1 &&
          !Listed(images_, images_.buffer)) {
        images_.AddByKey(by_order);
      }
    }
  }
  // The stored count is rewritten to the rows actually listed. For example, five stored images
  // with one failed load and one duplicate leave a count of 3.
  if (settings_.CHANGEIMAGESETTINGS == 1 && set != 0) {
    settings_.NUMBEROFIMAGES = static_cast<uint8_t>(images_.Records());
    m_.SaveGroup(settings_, set, SettingsName());
  }
}

void ImagesWindow::Save() {
  const int32_t set = LevelSet();
  // Refreshed because the Change image checkbox may just have changed settings_.
  window_.SetDisabled(kSheet, kSheet, settings_.CHANGEIMAGESETTINGS == 0);
  // Without a set, nothing is written.
  if (set == 0) return;
  // The count is stored as a byte.
  settings_.NUMBEROFIMAGES = static_cast<uint8_t>(images_.Records());
  m_.SaveGroup(settings_, set, SettingsName());
  // Records of higher numbers, left by a longer list, are never read again.
  for (size_t n = 1; n <= images_.Records(); ++n) {
    // Get fetches row n into the buffer, which is what SaveQueue writes under the name of number
    // n.
    images_.Get(n);
    m_.SaveQueue(images_, set, ImageName(static_cast<size_t>(n)));
  }
}

bool ImagesWindow::ChosenRow() {
  // Reads the list's selected row. A value of 0, or one past the end, counts as no chosen row.
  const auto row = static_cast<size_t>(Number(window_, kList, Prop::Selected));
  if (row < 1 || row > images_.Records()) return false;
  // Fetching the row also makes it the queue's current record. Edit and ConfigureImage rely on
  // this.
  images_.Get(row);
  return true;
}

void ImagesWindow::ShowChosen() {
  if (!ChosenRow()) {
    window_.Set(kListPreview, Prop::Text, "");
    return;
  }
  ShowPreview(window_, kListPreview, kListBox, images_.buffer, Extent{});
}

void ImagesWindow::Edit(uint8_t action) {
  const bool chosen = ChosenRow();
  // A fixed image is the program's: neither changed nor deleted here.
  if (action != kNewImage && (!chosen || images_.buffer.FIXED != 0)) return;
  // The row is remembered before ConfigureImage can add or delete records.
  const size_t row = chosen ? images_.Pointer() : 0;
  const size_t rows = images_.Records();
  // May add, change or delete one record of images_, or leave the queue as it was.
  m_.ConfigureImage(r_, action, images_);
  size_t choose = row;
  // A grown queue means an image was added, and the last row is selected.
  if (images_.Records() > rows) choose = images_.Records();
  // Kept within 1 to the row count. Deleting row 4 of 4 selects row 3. An emptied list gives 0.
  choose = std::min(std::max<size_t>(choose, 1), images_.Records());
  window_.Select(kList, static_cast<int32_t>(choose));
  ShowChosen();
  window_.Display();
}

// Edits the current buffer of the caller's queue in place, through bindings made in Run. OK adds
// the buffer as a new record or writes it back over the current row. Cancel fetches the current
// row again.
class ImageWindow {
 public:
  ImageWindow(ZOVStylemanagerClass& manager, restyle::ZOVRestyleClass& restyle, uint8_t action,
              platform::Queue<ImageQueueRecord>& images)
      : m_(manager), r_(restyle), action_(action), images_(images), window_(kImageWindow) {}

  void Run();

 private:
  void ShowPicture();
  void ChooseFile();

  ZOVStylemanagerClass& m_;
  restyle::ZOVRestyleClass& r_;
  // Chooses, after OK, between adding the buffer and putting it over the current row.
  const uint8_t action_;
  platform::Queue<ImageQueueRecord>& images_;
  ui::Window window_;
};

void ImageWindow::Run() {
  // Every field is bound to the queue buffer, so each edit changes the record directly.
  ImageQueueRecord& image = images_.buffer;
  window_.Use(kOrder, image.IMAGEORDER);
  window_.Use(kFile, image.IMAGEFILE);
  window_.Use(kXpos, image.XPOS);
  window_.Use(kYpos, image.YPOS);
  window_.Use(kWidth, image.WIDTH);
  window_.Use(kWidthInPercentage, image.WIDTHINPERCENTAGE);
  window_.Use(kHeight, image.HEIGHT);
  window_.Use(kHeightInPercentage, image.HEIGHTINPERCENTAGE);
  window_.Use(kStyle, image.STYLE);
  window_.Use(kMoveFrom, image.MOVEFROM);
  window_.Use(kShiftX, image.SHIFTXPOS);
  window_.Use(kShiftXInPercentage, image.SHIFTXINPERCENTAGE);
  window_.Use(kShiftY, image.SHIFTYPOS);
  window_.Use(kShiftYInPercentage, image.SHIFTYINPERCENTAGE);
  // Opened over the procedure window, like the list window.
  window_.Open(r_.PROCEDUREWINDOW);
  window_.Set(0, Prop::Buffer, "1");
  ShowPicture();
  m_.TranslateWindow(window_);
  FitButtonsToCaptions(window_);
  if (m_.USEFADING != 0) r_.FadeWindow(window_, /*fade_in=*/1, 0, 1, 1, 0, 1, 0);
  window_.Display();

  bool ok = false;
  bool leave = false;
  while (!leave && window_.Accept()) {
    // Only accepted fields are handled.
    if (ui::Event() != ui::kEventAccepted) continue;
    switch (ui::Field()) {
      case kLookup:
        ChooseFile();
        break;
      case kOk:
        ok = true;
        leave = true;
        continue;
      case kCancel:
        leave = true;
        continue;
      default:
        break;
    }
    // After any field other than OK or Cancel, the preview is redrawn, so size, mode and file
    // changes show at once.
    ShowPicture();
    window_.Display();
  }
  if (ok && action_ == kNewImage) {
    // Add stores the edited buffer as a new record of the queue.
    images_.Add();
  } else if (ok) {
    // Put writes the edited buffer over the current row.
    images_.Put();
  } else {
    // The edits went to the record itself: the row as stored undoes them.
    static_cast<void>(images_.Get(images_.Pointer()));
  }
  // The fade-out runs only while the window is still open.
  if (m_.USEFADING != 0 && window_.is_open()) {
    r_.FadeWindow(window_, /*fade_in=*/0, 0, 1, 1, 0, 1, 0);
  }
  window_.Close();
}

void ImageWindow::ShowPicture() {
  const ImageQueueRecord& image = images_.buffer;
  // Turns a stored size into preview units. A 0 size, or one not in percent, is passed on
  // unchanged. In percent, 50 of a box 181 wide gives 9050 / 100 = 90.
  const auto dimension = [](int16_t size, uint8_t in_percentage, int32_t room) {
    if (size == 0 || in_percentage == 0) return static_cast<int32_t>(size);
    // A percentage of the box, never so small that it reads as the picture's own.
    return std::max(1, size * room / 100);
  };
  // The room given for percentages is the full box. ShowPreview then clamps to the box less its
  // margins.
  ShowPreview(
      window_, kImagePreview, kImageBox, image,
      {dimension(image.WIDTH, image.WIDTHINPERCENTAGE, Number(window_, kImageBox, Prop::Width)),
       dimension(image.HEIGHT, image.HEIGHTINPERCENTAGE,
                 Number(window_, kImageBox, Prop::Height))});
}

void ImageWindow::ChooseFile() {
  ImageQueueRecord& image = images_.buffer;
  // The dialog starts at the current file.
  std::string file = platform::Clip(image.IMAGEFILE.view());
  // When the dialog returns false, the record is left unchanged.
  if (!ui::FileDialog(m_.Translate(kLookupTitle), file, m_.Translate(kLookupExtensions),
                      kLookupFlags)) {
    return;
  }
  // A picture that cannot be read is shown at its own size once it can.
  const Extent own = OwnSize(window_, kImagePreview, file).value_or(Extent{});
  // The own size is stored as the new width and height, cut to 16 bits. A picture that cannot be
  // read gives 0 for both.
  image.WIDTH = static_cast<int16_t>(own.width);
  image.HEIGHT = static_cast<int16_t>(own.height);
  image.IMAGEFILE = file;
}

}  // namespace

// Traces the call with its two arguments, then runs the list window until it is closed.
void ZOVStylemanagerClass::ConfigureImages(restyle::ZOVRestyleClass& restyle,
                                           platform::ui::FieldId control, uint8_t all_types) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureImages " + std::to_string(control) + " " +
                      std::to_string(all_types));
  ImagesWindow window(*this, restyle);
  window.Run();
}

// Prepares the images buffer for the action, deletes directly on confirmation, or opens the image
// window. Callers are expected to have made the row to change or delete the queue's current record
// first.
void ZOVStylemanagerClass::ConfigureImage(restyle::ZOVRestyleClass& restyle, uint8_t action,
                                          platform::Queue<restyle::ImageQueueRecord>& images) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureImage " + std::to_string(action));
  ImageQueueRecord& image = images.buffer;
  switch (action) {
    case kNewImage:
      // A new image starts from an empty buffer.
      images.ClearBuffer();
      // As a BYTE: past 255 the order wraps.
      image.IMAGEORDER = static_cast<uint8_t>((images.Records() + 1) * 10);
      // New images start stretched and placed from the upper left.
      image.STYLE = kStretched;
      image.MOVEFROM = kFromTopLeft;
      break;
    case kChangeImage:
      // A fixed image opens no window.
      if (image.FIXED != 0) return;
      break;
    case kDeleteImage:
      if (image.FIXED != 0) return;
      // Only Yes deletes: a question closed otherwise answers 0.
      if (platform::Message(Translate(kDeleteQuestion), "", platform::kIconQuestion,
                            platform::kButtonYes | platform::kButtonNo) == platform::kButtonYes) {
        // Deletes the queue's current record, which is the row the caller fetched.
        static_cast<void>(images.Delete());
      }
      return;
    // Any other action does nothing.
    default:
      return;
  }
  ImageWindow window(*this, restyle, action, images);
  window.Run();
}

}  // namespace stylemanager
