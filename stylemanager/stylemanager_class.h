// ZOVStylemanagerClass: the program's one style manager. It owns what every restyle object and
// configuration window shares: the opening of the restyle files, the restyle user and the
// current profile, the control types, the registry of restyle objects, the global settings
// (fading, current profile) and the translator of every text the restyle engine shows.
//
// Calling order: construct, bind the user and the four files, Init; then any use from any
// runtime thread; Shutdown; destruct.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fixed_string.h"
#include "platform/core/message.h"
#include "platform/core/queue.h"
#include "platform/files/file.h"
#include "platform/ui/codes.h"
#include "platform/ui/translator.h"
#include "restyle/property_table.h"
#include "restyle/restyle_base.h"
#include "restyle/restyle_registry.h"
#include "restyle/stored_shapes.h"

namespace restyle {
class ZOVRestyleClass;
}

namespace platform::ui {
class Window;
}

namespace stylemanager {

// CONTROLTYPESQUEUE: the control types, by upper-case name.
struct ControlTypeRecord {
  platform::CString<64> CONTROLTYPE;
  uint8_t MARK = 0;               // for the windows that list it
  int32_t CONTROLTYPEEQUATE = 0;  // the runtime's control type; -1 the message boxes
  static const platform::RecordLayout& Layout();
};

struct RectGroup {
  int32_t LEFT = 0;
  int32_t TOP = 0;
  int32_t RIGHT = 0;
  int32_t BOTTOM = 0;
};

// The setting of fading, under no condition set.
inline constexpr int32_t kFadingSet = -7;
inline constexpr std::string_view kUseFading = "~Use Fading";

class ZOVStylemanagerClass : public restyle::ZOVRestyleBaseClass, public restyle::RestyleRegistry {
 public:
  // Empty queues and a translator not yet started.
  ZOVStylemanagerClass();
  ~ZOVStylemanagerClass() override;

  // ZOVPROPERTIESFILE, its key and the five fields of its record (borrowed, as the base's
  // binds are).
  void BindPropertyFile(platform::files::File& file, size_t key, int32_t& control_type,
                        int32_t& property_equate, restyle::FixedString<64>& property,
                        restyle::FixedString<255>& description, uint8_t& hide);
  // Starts the translator, fills the control types, opens the four files (creating one anew
  // where it must, asking first when its record layout changed) and loads the global
  // settings. `configure_key` is the style hot key. Declining the question ends the program.
  // Requires the runtime lock, on thread 1.
  void Init(platform::ui::KeyCode configure_key);
  // Stores the fading setting, writes the collected texts, commits a transaction still open
  // and closes the four files. Requires the runtime lock, on thread 1.
  void Shutdown();
  // The current profile, fading and the standard box's button captions.
  void LoadGlobalSettings();
  // Reads the pairs of ZOVRestyle.trn; without a readable file the translator collects.
  void LoadTranslations();
  void SaveUseFading();
  // A default image, kept in IMAGEFILE order; its IMAGEEQUATE is 0.
  void AddImage(const restyle::ImageQueueRecord& image);
  // The translation of `text`.
  std::string Translate(std::string_view text) override { return TRANSLATOR->LookupText(text); }

  // Shows a MESSAGE in the styled message window; answers the chosen button's number.
  int32_t ShowMessage(const platform::MessageRequest& request);
  // Binds `restyle` (borrowed) to this style manager for the message windows and attaches
  // `window` (open) to it, which lists it and styles the window.
  void RestyleMessageWindow(platform::ui::Window& window, restyle::ZOVRestyleClass& restyle);
  // Opens the main configuration window for the window of `restyle` (borrowed) and returns
  // when it has closed: its writes, and those of the windows it opens, are one transaction
  // over the condition-set, condition and restyle files. Leaving it normally purges the
  // switched-off values, commits and restyles every window; leaving it for configure-directly
  // mode keeps the transaction open. While a configuration runs, a call for another window
  // beeps (restyle_registry.h). Requires the runtime lock, on the window's thread.
  void ConfigureMain(restyle::ZOVRestyleClass& restyle) override;
  void FinishConfiguration(restyle::ZOVRestyleClass& restyle) override;
  void HandBackConfiguration(restyle::ZOVRestyleClass& restyle) override;
  // The restyle editor for the window of `restyle` (borrowed): for `control` (0: the user
  // chooses the level), over every control type when `all_types` is 1. Its writes join the
  // configuration's transaction; it commits nothing. Requires the runtime lock, on the
  // window's thread or the configure-directly thread.
  void ConfigureRestyle(restyle::ZOVRestyleClass& restyle, platform::ui::FieldId control,
                        uint8_t all_types) override;
  // The configuration's other windows, each opened over the window of `restyle` (borrowed),
  // fading through it. Each requires the runtime lock, on the window's thread.
  //
  // The profiles of the user: listed, created, made current and deleted
  // (configure_profiles.cpp). Its writes join the configuration's transaction.
  void ConfigureProfiles(restyle::ZOVRestyleClass& restyle);
  // The images of the current profile, globally or for the procedure (configure_images.cpp).
  // `control` and `all_types` are not used.
  void ConfigureImages(restyle::ZOVRestyleClass& restyle, platform::ui::FieldId control,
                       uint8_t all_types);
  // One image, the current record of `images`: `action` 1 adds a new one, 2 changes it, 3
  // deletes it after asking. A FIXED image is neither changed nor deleted.
  void ConfigureImage(restyle::ZOVRestyleClass& restyle, uint8_t action,
                      platform::Queue<restyle::ImageQueueRecord>& images);
  // The properties the restyle editor offers per control type (configure_control_types.cpp).
  // The properties file's writes are lasting at once, outside the configuration's
  // transaction.
  void ConfigureControlTypes(restyle::ZOVRestyleClass& restyle);
  // Restores and restyles every registered window in turn, showing the progress window,
  // faded in and out through `caller` (the calling window's object) when fading is on. The
  // windows of every thread are reached; other threads run between windows. Requires the
  // runtime lock.
  void RestyleAllWindows(restyle::ZOVRestyleClass& caller);
  // The same without fading.
  void RestyleAllWindows();

  // The style manager as the restyle objects see it (restyle_registry.h).
  restyle::ZOVRestyleBaseClass& Store() override { return *this; }
  restyle::PropertyTableQueue& PropertyTable() override { return *CLARIONCONTROLPROPERTIESQUEUE; }
  std::vector<restyle::TypePropertyRow> TypeProperties(int32_t type) override;
  platform::ui::KeyCode ConfigureHotKey() const override { return CONFIGUREHOTKEY; }
  std::string ControlTypeName(int32_t type) const override;
  uint8_t UseClarionMessageBox() const override { return USECLARIONMESSAGEBOX; }
  void SetUseClarionMessageBox(uint8_t use) override { USECLARIONMESSAGEBOX = use; }
  uint8_t UseFading() const override { return USEFADING; }
  const platform::Queue<restyle::ImageQueueRecord>& DefaultImages() const override {
    return *IMAGEQUEUE;
  }
  void RegisterRestyle(restyle::ZOVRestyleClass& restyle) override;
  void UnregisterRestyle(restyle::ZOVRestyleClass& restyle) override;
  const std::vector<restyle::ZOVRestyleClass*>& RegisteredRestyles() const override {
    return RESTYLECLASSLIST;
  }
  platform::ui::Window* ApplicationWindow() const override { return APPLICATIONWINDOW; }
  platform::region::Rect DesktopRect() const override {
    return {DESKTOPRECT.LEFT, DESKTOPRECT.TOP, DESKTOPRECT.RIGHT, DESKTOPRECT.BOTTOM};
  }
  void RoundWindow(platform::ui::Window* window, uint8_t roundness) override;
  void BeforeMessageRestyle(restyle::ZOVRestyleClass& restyle) override;
  void AfterMessageRestyle(restyle::ZOVRestyleClass& restyle) override;
  platform::ui::ThreadId MenuTreeThread() const override { return MENUTREETHREAD; }
  void SetMenuTreeThread(platform::ui::ThreadId thread) override { MENUTREETHREAD = thread; }
  void SetApplicationClientSize(int16_t width, int16_t height) override {
    APPLICATIONCLIENTWIDTH = width;
    APPLICATIONCLIENTHEIGHT = height;
  }
  int16_t ApplicationClientWidth() const override { return APPLICATIONCLIENTWIDTH; }
  int16_t ApplicationClientHeight() const override { return APPLICATIONCLIENTHEIGHT; }
  void TranslateWindow(platform::ui::Window& window) override { TRANSLATOR->ApplyToWindow(window); }
  // Fills CONDITIONQUEUE with the conditions of set `set_id` for display: each with its text
  // (the control, property and operator clipped, then the value, cut to 255 bytes; a
  // connector its operator alone), the property's name and MANUALVALUE as stored, so a
  // condition changed in the restyle editor keeps it.
  void LoadConditionList(int32_t set_id);
  // Fills CLARIONCONTROLPROPERTIESQUEUE: the custom properties with translated names, then
  // the runtime's, in PROPERTYDESCRIPTION order.
  void BuildPropertyTable();

  // The records the restyle editor writes one by one (condition_records.cpp). Each failure
  // shows the editor's STOP box (a message for a connector being changed) and answers false
  // or 0. Each requires the runtime lock.
  //
  // A new set `name` of `group` of the current user and profile, for "~Global settings"
  // when `global` else for PROCEDURENAME, numbered after the highest; its number.
  int32_t AddConditionSet(bool global, std::string_view group, std::string_view name);
  bool RenameConditionSet(int32_t set_id, std::string_view name);
  // Deletes the set with its conditions and values; a set that cannot be read stays.
  void DeleteConditionSet(int32_t set_id);
  // 1 when a set of `group` (as AddConditionSet finds it) holds a condition or a value
  // switched on: one that styles something, as the next configuration's end keeps it.
  uint8_t ConfiguredSetExists(bool global, std::string_view group);
  // The highest CONDITIONALID of the set's conditions and connectors, 0 for none.
  int32_t LastConditionId(int32_t set_id);
  enum class ConditionWrite {
    kAdd,              // a new condition, or a connector (PROPERTYEQUATE 0)
    kChange,           // the condition of that number, every field
    kChangeConnector,  // the connector of that number, its operator only
  };
  // The record (set, CONDITIONALID) from `condition`'s CONDITIONALID, CONTROL, PROPERTYEQUATE,
  // OPERATOR, VALUE and MANUALVALUE.
  bool WriteCondition(int32_t set_id, const restyle::ConditionQueueRecord& condition,
                      ConditionWrite how);
  bool DeleteCondition(int32_t set_id, int32_t condition_id);

  platform::files::File* property_file() const { return PROPERTYFILE; }
  // A row of the properties file as the restyle editor lists it.
  struct ListedProperty {
    std::string property;
    int32_t number = 0;
    std::string description;
    bool hidden = false;  // HIDEFROMENDUSER: kept from the user's lists
  };
  // The properties file's rows for control type `type`, in the file's key order. Requires the
  // runtime lock.
  std::vector<ListedProperty> ListedProperties(int32_t type);

  // Fields, in the order the restyle engine knows them.
  // The frame's handle and window while its restyle object is listed; 0 and null otherwise.
  platform::ui::WindowHandle APPLICATIONHANDLE = 0;
  platform::ui::Window* APPLICATIONWINDOW = nullptr;  // borrowed
  int16_t APPLICATIONCLIENTWIDTH = 0;
  int16_t APPLICATIONCLIENTHEIGHT = 0;
  uint8_t CHANGEGLOBALPROPERTIES = 1;  // 1: the editors work on "~Global settings"
  std::unique_ptr<restyle::PropertyTableQueue> CLARIONCONTROLPROPERTIESQUEUE;
  platform::ui::KeyCode CONFIGUREHOTKEY = 0;
  restyle::ControlPropertyGroup CONTROLPROPERTYGROUP;
  std::unique_ptr<platform::Queue<ControlTypeRecord>> CONTROLTYPESQUEUE;
  platform::CString<256> CURRENTPROFILE;
  RectGroup DESKTOPRECT;  // pixels, taken once by Init
  std::unique_ptr<platform::Queue<restyle::ImageQueueRecord>> IMAGEQUEUE;
  platform::ui::ThreadId MENUTREETHREAD = 0;  // 0: no tree-menu thread
  // The system message hook that was set before the program set its own.
  platform::MessageHook MESSAGEHOOK;
  std::unique_ptr<platform::ui::Translator> TRANSLATOR;
  // RESTYLECLASSLIST: the listed restyle objects (borrowed; each leaves before it goes), in
  // the order they were listed.
  std::vector<restyle::ZOVRestyleClass*> RESTYLECLASSLIST;
  uint8_t USECLARIONMESSAGEBOX = 0;  // 1: ShowMessage uses the standard box
  uint8_t USEFADING = 1;
  RectGroup WINDOWRECT;

 private:
  // Opens one restyle file, creating it anew where the old one is of no use. False when the
  // program was ended (the question declined).
  bool OpenRestyleFile(platform::files::File& file);
  void FillControlTypes();
  void RestyleAll(restyle::ZOVRestyleClass* caller);
  // Whether restyle-all still has `restyle` to do: listed when the pass began and since, and
  // its window open.
  bool StillToRestyle(const restyle::ZOVRestyleClass* restyle) const;

  platform::files::File* PROPERTYFILE = nullptr;  // borrowed, as are the fields below
  size_t PROPERTYFILEPRIMARYKEY = 0;
  int32_t* PROPERTYFILECONTROLTYPEEQUATEFIELD = nullptr;
  int32_t* PROPERTYFILEPROPERTYEQUATEFIELD = nullptr;
  restyle::FixedString<64>* PROPERTYFILEPROPERTYFIELD = nullptr;
  restyle::FixedString<255>* PROPERTYFILEPROPERTYDESCRIPTIONFIELD = nullptr;
  uint8_t* PROPERTYFILEHIDEFROMENDUSER = nullptr;
  // The objects a running restyle-all has still to reach; each leaves as it is unregistered.
  std::vector<restyle::ZOVRestyleClass*> restyle_all_pending_;
  // The window whose configuration runs (borrowed), null for none; its main configuration
  // window is open, or the configuration was handed over to configure-directly mode there.
  restyle::ZOVRestyleClass* configuring_ = nullptr;
  bool configure_window_open_ = false;
  // The mode the configuration was handed to has given it back: its window may reopen it.
  bool handed_back_ = false;
};

}  // namespace stylemanager
