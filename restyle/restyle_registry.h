// The style manager as a restyle object sees it: the store whose files, record buffers and
// settings every restyle object shares, the property table, the style hot key, the default
// images, and the registry of restyle objects, in which each is listed from the moment its
// window is attached until it is destroyed. The style manager implements this interface; the
// restyle engine knows only the interface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/queue.h"
#include "platform/region/region.h"
#include "platform/ui/codes.h"
#include "platform/ui/forward.h"
#include "restyle/property_table.h"
#include "restyle/stored_shapes.h"

namespace restyle {

class ZOVRestyleBaseClass;
class ZOVRestyleClass;

// A row of the properties file: a property listed for a control type.
struct TypePropertyRow {
  std::string property;  // PROPERTY, clipped ("FONT", "FONTNAME", "COLOR")
  int32_t number = 0;    // PROPERTYEQUATE
};

class RestyleRegistry {
 public:
  RestyleRegistry(const RestyleRegistry&) = delete;
  RestyleRegistry& operator=(const RestyleRegistry&) = delete;

  // The store whose binds, user, profile and switch a restyle object takes over in its Init.
  virtual ZOVRestyleBaseClass& Store() = 0;
  // CLARIONCONTROLPROPERTIESQUEUE, built by the style manager's Init. A reader may set MARK.
  virtual PropertyTableQueue& PropertyTable() = 0;
  // The properties listed for control type `type` in the properties file, in key order (by
  // PROPERTY); none when the file is not bound or open.
  virtual std::vector<TypePropertyRow> TypeProperties(int32_t type) = 0;
  // The key that opens the style configuration in every window.
  virtual platform::ui::KeyCode ConfigureHotKey() const = 0;
  // The translation of `text` by the style manager's translator.
  virtual std::string Translate(std::string_view text) = 0;
  // CONTROLTYPESQUEUE: the name of control type `type`; empty when it is not listed.
  virtual std::string ControlTypeName(int32_t type) const = 0;
  // USECLARIONMESSAGEBOX: 1 while MESSAGE shows the runtime's standard box.
  virtual uint8_t UseClarionMessageBox() const = 0;
  virtual void SetUseClarionMessageBox(uint8_t use) = 0;
  // USEFADING: 1 when the configuration's windows fade.
  virtual uint8_t UseFading() const = 0;
  // The default images (IMAGEQUEUE), for a window whose image settings name none.
  virtual const platform::Queue<ImageQueueRecord>& DefaultImages() const = 0;

  // Appends `restyle` (borrowed; it leaves before it is destroyed); listing it twice gives
  // two rows. The application frame's object becomes the APPLICATIONWINDOW. Requires the
  // runtime lock.
  virtual void RegisterRestyle(ZOVRestyleClass& restyle) = 0;
  // Takes the first row of `restyle` off; nothing when it is not listed. Requires the runtime
  // lock.
  virtual void UnregisterRestyle(ZOVRestyleClass& restyle) = 0;
  // RESTYLECLASSLIST: the listed objects in the order they were listed. Requires the runtime
  // lock.
  virtual const std::vector<ZOVRestyleClass*>& RegisteredRestyles() const = 0;

  // APPLICATIONWINDOW: the application frame's window while its restyle object is listed;
  // null when no frame is known.
  virtual platform::ui::Window* ApplicationWindow() const = 0;
  // DESKTOPRECT: the desktop's rectangle in pixels, as the style manager took it at its start.
  virtual platform::region::Rect DesktopRect() const = 0;

  // Gives `window` (null: none) rounded corners of `roundness`; 0FFh removes them.
  virtual void RoundWindow(platform::ui::Window* window, uint8_t roundness) = 0;
  // Called by the styling pass before and after it styles a styled message window.
  virtual void BeforeMessageRestyle(ZOVRestyleClass& restyle) = 0;
  virtual void AfterMessageRestyle(ZOVRestyleClass& restyle) = 0;

  // Opens the main configuration window for the window of `restyle` and returns when it has
  // closed. Runs on the window's thread.
  // One configuration runs at a time: while one is open, or handed over to configure-directly
  // mode on a window, a call opens nothing and beeps; only once the mode has handed the
  // configuration back (HandBackConfiguration) does the mode's window open it again.
  virtual void ConfigureMain(ZOVRestyleClass& restyle) = 0;
  // Configure-directly mode on the window of `restyle` ends and hands the configuration back:
  // the window's next ConfigureMain opens the main configuration window again. Nothing when
  // no configuration was handed to `restyle`. Requires the runtime lock.
  virtual void HandBackConfiguration(ZOVRestyleClass& restyle) = 0;
  // The configuration handed over to configure-directly mode on the window of `restyle` ends
  // without going back to the main configuration window (the mode ended with its object): the
  // switched-off values are purged and the configuration's writes committed; another window
  // may open a configuration again. Nothing when no configuration was handed to `restyle`.
  // Requires the runtime lock.
  virtual void FinishConfiguration(ZOVRestyleClass& restyle) = 0;
  // Opens the restyle editor for the window of `restyle`: for `control` (0: the level to be
  // chosen by the user), over every control type when `all_types` is 1.
  virtual void ConfigureRestyle(ZOVRestyleClass& restyle, platform::ui::FieldId control,
                                uint8_t all_types) = 0;
  // MENUTREETHREAD: the tree-menu thread, 0 when none runs. The one number that decides
  // whether a tree runs in the program. Requires the runtime lock.
  virtual platform::ui::ThreadId MenuTreeThread() const = 0;
  virtual void SetMenuTreeThread(platform::ui::ThreadId thread) = 0;
  // APPLICATIONCLIENTWIDTH and APPLICATIONCLIENTHEIGHT: the frame's size as the tree menu
  // reads it.
  virtual void SetApplicationClientSize(int16_t width, int16_t height) = 0;
  virtual int16_t ApplicationClientWidth() const = 0;
  virtual int16_t ApplicationClientHeight() const = 0;
  // The texts of `window` translated by the style manager's translator.
  virtual void TranslateWindow(platform::ui::Window& window) = 0;

 protected:
  RestyleRegistry() = default;
  ~RestyleRegistry() = default;
};

}  // namespace restyle
