// The main configuration window: the entry into every configuration window of the style
// manager, a logo-shaped window with one button per window. Its configuration is one
// transaction over the condition-set, condition and restyle files, which ends with it: a
// normal leave purges the switched-off values, commits and restyles every window; a hand-over
// to configure-directly mode keeps it open until the mode gives the window back or ends with
// its object. One configuration runs at a time.
#include <iterator>
#include <string>
#include <string_view>

#include "platform/core/call_trace.h"
#include "platform/core/message.h"
#include "platform/core/number.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/files/keyed/transaction.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/runtime_lock.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "splash/logo_region_class.h"
#include "stylemanager/stylemanager_class.h"
#include "stylemanager/window_fit.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using ui::ControlDecl;
using ui::ControlType;
using ui::FieldId;
using ui::Prop;
using ui::RectDu;

// Where each of the logo's eight small figures has its middle, in dialog units, and what sits
// on it: an ellipse picture, the button over it and the button's icon above.
struct Figure {
  int32_t x;
  int32_t y;
};
constexpr Figure kTop{266, 39};
constexpr Figure kUpperRight{401, 98};
constexpr Figure kRight{442, 183};
constexpr Figure kLowerRight{393, 266};
constexpr Figure kBottom{256, 315};
constexpr Figure kLowerLeft{120, 265};
constexpr Figure kLeft{59, 180};
constexpr Figure kUpperLeft{127, 96};

constexpr RectDu EllipseOn(Figure f) { return {f.x - 56, f.y - 3, 112, 20}; }
constexpr RectDu ButtonOn(Figure f) { return {f.x - 54, f.y, 108, 14}; }
constexpr RectDu IconOn(Figure f) { return {f.x - 10, f.y - 24, 20, 20}; }

constexpr ControlDecl Picture(std::string_view equate, std::string_view picture, RectDu at) {
  return ui::Decl(ControlType::kImage, equate, picture, at);
}
constexpr ControlDecl Region(std::string_view equate, RectDu at) {
  return ui::Decl(ControlType::kRegion, equate, {}, at).Imm();
}

constexpr std::string_view kBrandPicture = "~ZOVBrand.png";
constexpr std::string_view kEllipse = "~ZOVEllipse.png";

constexpr ControlDecl kControls[] = {
    Picture("?IMAGE1", kEllipse, EllipseOn(kTop)),
    Picture("?IMAGE2", kEllipse, EllipseOn(kUpperRight)),
    Picture("?IMAGE3", kEllipse, EllipseOn(kRight)),
    Picture("?IMAGE4", kEllipse, EllipseOn(kLowerRight)),
    Picture("?IMAGE5", kEllipse, EllipseOn(kBottom)),
    Picture("?IMAGE6", kEllipse, EllipseOn(kLowerLeft)),
    Picture("?IMAGE7", kEllipse, EllipseOn(kLeft)),
    Picture("?IMAGE8", kEllipse, EllipseOn(kUpperLeft)),
    Picture("?CONFIGUREPROFILEIMAGE", "~ZOVConfigProfiles.ico", IconOn(kTop)),
    Picture("?ZOVANTRIXIMAGE", kBrandPicture, {200, 104, 104, 62}),
    Picture("?CONFIGUREPROPERTIESIMAGE", "~ZOVConfigProperties.ico", IconOn(kBottom)),
    Picture("?CHANGEIMAGESIMAGE", "~ZOVConfigImages.ico", IconOn(kLowerRight)),
    Picture("?ZOVANTRIXLOGO", "~ZOVLogo.png", {232, 175, 40, 37}).Hidden(),
    ui::Check("?SELF:USEFADING", " &Use fading", {222, 226, 64, 10}).Skip(),
    Region("?REGIONZOVANTRIX", {232, 175, 40, 37}),
    ui::Button("?CONFIGUREPROFILEBUTTON", "&Manage Profiles", ButtonOn(kTop)).Skip(),
    Picture("?CONFIGURERESTYLEDIRECLTYONWINDOWIMAGE", "~ZOVConfigDirect.ico", IconOn(kRight)),
    Picture("?CONFIGURERESTYLEIMAGE", "~ZOVConfigRestyle.ico", IconOn(kUpperRight)),
    ui::Button("?CONFIGURERESTYLEBUTTON", "Change &Restyle profile", ButtonOn(kUpperRight)).Skip(),
    // The equate's spelling is the stored one.
    ui::Button("?CONFIGURERESTYLEDIRECLTYONWINDOWBUTTON", " Configure &directly  on screen",
               ButtonOn(kRight))
        .Skip(),
    ui::Button("?CONFIGUREIMAGESBUTTON", "Change &Images", ButtonOn(kLowerRight)).Skip(),
    ui::Button("?HELPBUTTON", "&Help", ButtonOn(kLowerLeft)).Skip(),
    ui::Button("?ABOUTBUTTON", "&About", ButtonOn(kLeft)).Skip(),
    Picture("?HELPIMAGE", "~ZOVHelp.ico", IconOn(kLowerLeft)),
    Picture("?ABOUTIMAGE", "~ZOVAbout.ico", IconOn(kLeft)),
    ui::Button("?CONFIGUREPROPERTIESBUTTON", "&Property configuration", ButtonOn(kBottom)).Skip(),
    ui::Button("?CLOSEBUTTON", "&Close", ButtonOn(kUpperLeft)).Skip(),
    Picture("?CLOSEIMAGE", "~ZOVClose.ico", IconOn(kUpperLeft)),
    // Over the middle of the logo, the logo's region included: the window is dragged by it.
    Region("?MOVEWINDOWREGION", {196, 100, 112, 118}),
};
constexpr ui::WindowStructure kConfigureWindow{"zovstyma",
                                               "P16$CONFIGUREWINDOW",
                                               ui::WindowKind::kPlain,
                                               "ZOVRestyle - Pexolind version 1.10",
                                               {0, 0, 503, 355},
                                               kControls};

constexpr FieldId kBrandImage = kConfigureWindow.Equate("?ZOVANTRIXIMAGE");
constexpr FieldId kLogoImage = kConfigureWindow.Equate("?ZOVANTRIXLOGO");
constexpr FieldId kUseFadingCheck = kConfigureWindow.Equate("?SELF:USEFADING");
constexpr FieldId kWebRegion = kConfigureWindow.Equate("?REGIONZOVANTRIX");
constexpr FieldId kProfilesButton = kConfigureWindow.Equate("?CONFIGUREPROFILEBUTTON");
constexpr FieldId kRestyleButton = kConfigureWindow.Equate("?CONFIGURERESTYLEBUTTON");
constexpr FieldId kDirectlyButton =
    kConfigureWindow.Equate("?CONFIGURERESTYLEDIRECLTYONWINDOWBUTTON");
constexpr FieldId kImagesButton = kConfigureWindow.Equate("?CONFIGUREIMAGESBUTTON");
constexpr FieldId kHelpButton = kConfigureWindow.Equate("?HELPBUTTON");
constexpr FieldId kAboutButton = kConfigureWindow.Equate("?ABOUTBUTTON");
constexpr FieldId kPropertiesButton = kConfigureWindow.Equate("?CONFIGUREPROPERTIESBUTTON");
constexpr FieldId kCloseButton = kConfigureWindow.Equate("?CLOSEBUTTON");
constexpr FieldId kMoveRegion = kConfigureWindow.Equate("?MOVEWINDOWREGION");
static_assert(kBrandImage == 10 && kLogoImage == 13 && kUseFadingCheck == 14 && kWebRegion == 15 &&
              kProfilesButton == 16 && kRestyleButton == 19 && kDirectlyButton == 20 &&
              kImagesButton == 21 && kHelpButton == 22 && kAboutButton == 23 &&
              kPropertiesButton == 26 && kCloseButton == 27 && kMoveRegion == 29);

// The alert slot that makes a left press on the middle of the window an AlertKey.
constexpr int32_t kDragAlertSlot = 255;

// Neither message passes through the translator.
constexpr std::string_view kHelpText =
    "Help???|This isn't finished and I certainly haven't had time to write a decent help "
    "file...";
constexpr std::string_view kAboutText =
    "ZOVRestyle for Pexolind version 1.10|Every window of the program styled as you choose.";
constexpr std::string_view kAboutCaption = "About ZOVRestyle";
constexpr std::string_view kMakerPage = "pexolind-pages/zovantrix.html";

// The files' order in the configuration's transaction.
constexpr std::string_view kFirstInTransaction = "1";
constexpr std::string_view kThenInTransaction = "2";

// The logo's outline is fixed in pixels, drawn for a window font of 6 by 13 pixels, while
// the window and its controls are in dialog units that follow the display's font: they are
// scaled so that every control keeps its place on the outline.
constexpr ui::TextMetrics kOutlineFont{6, 13};

void FitToOutline(ui::Window& window) {
  const ui::TextMetrics m = ui::GetTextMetrics();
  if (m.average_char_width_px <= 0 || m.char_height_px <= 0) return;
  const auto scaled = [&](FieldId f, Prop p, int32_t drawn, int32_t have) {
    const auto du = static_cast<int32_t>(platform::TextToNumber(window.Get(f, p)));
    return (du * drawn + have / 2) / have;
  };
  const int32_t cw = kOutlineFont.average_char_width_px;
  const int32_t ch = kOutlineFont.char_height_px;
  const int32_t w = m.average_char_width_px;
  const int32_t h = m.char_height_px;
  for (FieldId f = 1; f <= static_cast<FieldId>(std::size(kControls)); ++f) {
    window.SetPosition(f, scaled(f, Prop::Xpos, cw, w), scaled(f, Prop::Ypos, ch, h),
                       scaled(f, Prop::Width, cw, w), scaled(f, Prop::Height, ch, h));
  }
  window.Set(0, Prop::Width, std::to_string(scaled(0, Prop::Width, cw, w)));
  window.Set(0, Prop::Height, std::to_string(scaled(0, Prop::Height, ch, h)));
}

// Repaints the brand picture by setting it anew.
void ResetBrandImage(ui::Window& window) {
  window.Set(kBrandImage, Prop::Text, "");
  window.Set(kBrandImage, Prop::Text, kBrandPicture);
}

void OpenMakersPage() {
  const std::string address = "file://" + platform::JoinPath(platform::DataDirectory(), kMakerPage);
  // The opener may take a moment; the other threads run meanwhile. A page that cannot be
  // opened is left unsaid.
  ui::RuntimeLockReleaser unlocked;
  static_cast<void>(platform::OpenWithDesktop(address));
}

}  // namespace

void ZOVStylemanagerClass::ConfigureMain(restyle::ZOVRestyleClass& restyle) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureMain");
  // Two configurations would share the procedure name, the value group, the set lists and the
  // saved USECLARIONMESSAGEBOX. Only the window the configuration was handed to opens it
  // again, once the mode has given it back: not while the editor opened from the mode runs.
  if (configuring_ != nullptr &&
      (configuring_ != &restyle || configure_window_open_ || !handed_back_)) {
    ui::Beep();
    return;
  }
  configuring_ = &restyle;
  configure_window_open_ = true;
  handed_back_ = false;
  uint8_t configure_directly = 0;
  splash::ZOVLogoRegionClass logo;
  ui::Window window(kConfigureWindow);
  window.Use(kUseFadingCheck, USEFADING);

  const uint8_t use_clarion_message_box = USECLARIONMESSAGEBOX;
  USECLARIONMESSAGEBOX = 1;
  // The property file stays out: its writes are lasting at once.
  for (auto [file, order] : {std::pair{condition_set_file(), kFirstInTransaction},
                             std::pair{condition_file(), kThenInTransaction},
                             std::pair{restyle_file(), kThenInTransaction}}) {
    if (file != nullptr) file->SetProperty(platform::files::kPropLogoutOrder, order);
  }
  // Fails with 56 while the transaction of this configuration, handed to configure-directly
  // mode, is still open: the writes join it.
  static_cast<void>(platform::files::Logout(/*timeout_seconds=*/1));

  window.Open(restyle.PROCEDUREWINDOW);
  FitToOutline(window);
  window.Set(0, Prop::Buffer, "1");
  window.Set(0, Prop::Center, "1");
  logo.BuildLogoRegion();
  window.Set(kMoveRegion, Prop::Alrt, std::to_string(ui::kMouseLeft), kDragAlertSlot);
  // Help and About keep their captions: blank, the translator leaves them alone.
  const std::string help = window.Get(kHelpButton, Prop::Text);
  const std::string about = window.Get(kAboutButton, Prop::Text);
  window.Set(kHelpButton, Prop::Text, "");
  window.Set(kAboutButton, Prop::Text, "");
  TRANSLATOR->ApplyToWindow(window);
  window.Set(kHelpButton, Prop::Text, help);
  window.Set(kAboutButton, Prop::Text, about);
  FitButtonsToCaptions(window);

  const auto refresh = [&] {
    ResetBrandImage(window);
    PROCEDURENAME = restyle.PROCEDURENAME;
    if (USEFADING != 0) {
      restyle.FadeWindow(window, /*fade_in=*/1, 0, 1, 1, 0, 1, 0);
    } else {
      window.Set(0, Prop::Hide, "0");
    }
  };
  const auto run_away_from_window = [&](auto sub_window) {
    if (USEFADING != 0) {
      restyle.FadeWindow(window, /*fade_in=*/0, 0, 1, 1, 0, 1, 0);
    } else {
      window.Set(0, Prop::Hide, "1");
    }
    sub_window();
    refresh();
  };
  refresh();

  bool leaving = false;
  while (!leaving && window.Accept()) {
    switch (ui::Event()) {
      case ui::kEventGainFocus:
        ResetBrandImage(window);
        break;
      case ui::kEventMouseIn:
        window.SetHidden(kLogoImage, kLogoImage, false);
        break;
      case ui::kEventMouseOut:
        window.SetHidden(kLogoImage, kLogoImage, true);
        ResetBrandImage(window);
        break;
      case ui::kEventAlertKey:
        if (ui::Field() == kMoveRegion && ui::CurrentKeyCode() == ui::kMouseLeft) {
          ui::PostMessage(window.handle(), ui::kWmSysCommand, ui::kScMoveByCaption, 0);
        }
        break;
      case ui::kEventAccepted:
        switch (ui::Accepted()) {
          case kWebRegion:
            OpenMakersPage();
            break;
          case kProfilesButton:
            run_away_from_window([&] { ConfigureProfiles(restyle); });
            break;
          case kRestyleButton:
            run_away_from_window([&] { ConfigureRestyle(restyle, 0, /*all_types=*/1); });
            break;
          case kImagesButton:
            run_away_from_window([&] { ConfigureImages(restyle, 0, /*all_types=*/1); });
            break;
          case kPropertiesButton:
            run_away_from_window([&] { ConfigureControlTypes(restyle); });
            break;
          case kDirectlyButton:
            configure_directly = 1;
            leaving = true;
            break;
          case kHelpButton:
            platform::Message(kHelpText, "", "", platform::kButtonOk);
            refresh();
            break;
          case kAboutButton:
            platform::Message(kAboutText, kAboutCaption, platform::kIconAsterisk,
                              platform::kButtonOk);
            refresh();
            break;
          case kCloseButton:
            leaving = true;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }

  if (window.is_open()) {
    ResetBrandImage(window);
    if (USEFADING != 0) restyle.FadeWindow(window, /*fade_in=*/0, 0, 1, 1, 0, 1, 0);
  }
  configure_window_open_ = false;
  if (configure_directly == 1) {
    // The configuration goes on in the mode, inside the same transaction.
    restyle.StartConfigureDirectly();
    // A mode that could not start gives the window back at once and never hands back: the
    // configuration ends here, as a normal leave would end it.
    if (restyle.CONFIGUREDIRECTLYONWINDOW.THREAD == 0) configure_directly = 0;
  }
  if (configure_directly == 0) {
    PurgeDisabledProperties();
    // Without a transaction (another's LOGOUT failed) there is nothing to commit.
    static_cast<void>(platform::files::Commit());
    RestyleAllWindows(restyle);
  }
  USECLARIONMESSAGEBOX = use_clarion_message_box;
  window.Close();
  if (configure_directly == 0) configuring_ = nullptr;
  handed_back_ = false;
}

void ZOVStylemanagerClass::HandBackConfiguration(restyle::ZOVRestyleClass& restyle) {
  if (configuring_ == &restyle && !configure_window_open_) handed_back_ = true;
}

void ZOVStylemanagerClass::FinishConfiguration(restyle::ZOVRestyleClass& restyle) {
  if (configuring_ != &restyle || configure_window_open_) return;
  platform::TraceCall("ZOVStylemanagerClass.FinishConfiguration");
  PurgeDisabledProperties();
  static_cast<void>(platform::files::Commit());
  configuring_ = nullptr;
  handed_back_ = false;
}

}  // namespace stylemanager
