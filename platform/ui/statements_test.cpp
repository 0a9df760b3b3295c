// Runtime statements and dialogs through the headless backend: cursors, popups, file
// dialogs, START parameters, SETTARGET and changes made to another thread's window.
#include "platform/ui/statements.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/fixed_string.h"
#include "platform/core/process.h"
#include "platform/testing/window_test.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/poll_wait.h"
#include "platform/ui/runtime_lock.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using headless::MirrorWindow;
using testing::Log;
using testing::WindowTest;

// The plain test window's only control, read and set through kStatus.
constexpr ControlDecl kControls[] = {
    String("?Status", "----", {4, 4, 100, 10}),
};
// Tests find this window by its title, "Statements", both on the user's side and in the display's
// mirror.
constexpr WindowStructure kWindow{"test$statements", "P1$WINDOW",     WindowKind::kPlain,
                                  "Statements",      {0, 0, 120, 40}, kControls};
constexpr FieldId kStatus = kWindow.Equate("?Status");

// The combo's list comes from its From text, so it has three rows. The OK button is the field the
// logs report as 2.
constexpr ControlDecl kComboControls[] = {
    Combo("?Glo:Driver", {4, 4, 80, 10}).Picture("@s80").From("MSSQL|ODBC|ORACLE"),
    Button("?OkButton", "&OK", {4, 20, 40, 14}),
};
constexpr WindowStructure kComboWindow{"test$combo", "P1$WINDOW",     WindowKind::kPlain,
                                       "Combo",      {0, 0, 120, 40}, kComboControls};
constexpr FieldId kDriver = kComboWindow.Equate("?Glo:Driver");
constexpr FieldId kComboOk = kComboWindow.Equate("?OkButton");

using StatementsTest = WindowTest;

TEST_F(StatementsTest, WaitCursorsBalancePerThread) {
  std::vector<Cursor> seen;
  runtime.StartMain([&] {
    SetCursor(Cursor::kWait);
    SetCursor(Cursor::kWait);  // nested busy work
    // CursorOf(1) is the cursor the display shows for thread 1, the thread the procedure runs on
    // here.
    seen.push_back(display.CursorOf(1));
    SetCursor(Cursor::kNormal);
    seen.push_back(display.CursorOf(1));  // the outer work still runs
    SetCursor(Cursor::kNormal);
    seen.push_back(display.CursorOf(1));
    SetCursor(Cursor::kNormal);  // one too many does nothing
    SetCursor(Cursor::kWait);    // left set: it ends with the thread
  });
  runtime.Join();
  // Only the second normal shows the normal cursor. The wait left set is gone once the thread has
  // ended, so after Join the display shows normal.
  EXPECT_EQ(seen, (std::vector<Cursor>{Cursor::kWait, Cursor::kWait, Cursor::kNormal}));
  EXPECT_EQ(display.CursorOf(1), Cursor::kNormal);
}

TEST_F(StatementsTest, PopupAndFileDialogAnswerFromTheirScripts) {
  // The popup answers 3, which is "Second" in ParsePopup's numbering, since the separator and the
  // More heading take no number.
  display.ExpectPopup("Copy|-|More{", 3);
  // The file dialog answers are used in order. The first puts its path in `file` and answers 1;
  // the cancelled second answers 0 and leaves `file` as the first chose it.
  display.ExpectFileDialog("/tmp/chosen.txd");
  display.ExpectFileDialog(std::nullopt);  // cancelled
  runtime.StartMain([this] {
    log.Add(std::to_string(Popup("Copy|-|More{|First|Second}|Last")));
    std::string file = "Clarion.txd";
    log.Add(std::to_string(FileDialog("Choose", file, "*.txd")) + " " + file);
    log.Add(std::to_string(FileDialog("Choose", file, "*.txd")) + " " + file);
  });
  runtime.Join();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"3", "1 /tmp/chosen.txd", "0 /tmp/chosen.txd"}));
}

TEST_F(StatementsTest, ColourAndFontDialogsChangeTheirArgumentsOnlyWhenChosen) {
  // 0x0000FF logs as 255 in decimal, and the cancelled second colour dialog keeps that 255.
  display.ExpectColorDialog(0x0000FF);
  display.ExpectColorDialog(std::nullopt);
  display.ExpectFontDialog(FontChoice{"Arial", 10, 0, 700});
  // This answer carries a character set of 2 for the FontDialog form that takes one. The cancelled
  // third dialog then leaves all five parts as this one set them.
  display.ExpectFontDialog(FontChoice{"Symbol", 12, 255, 400, 2});
  display.ExpectFontDialog(std::nullopt);
  runtime.StartMain([this] {
    int32_t color = -1;
    const bool first = ColorDialog("Mark colour", color);
    log.Add(std::to_string(first) + " " + std::to_string(color));
    const bool second = ColorDialog("Background colour", color);
    log.Add(std::to_string(second) + " " + std::to_string(color));
    std::string typeface = "Small Fonts";
    int32_t size = 7, font_color = 0, style = 400;
    const bool font = FontDialog("List font", typeface, size, font_color, style);
    log.Add(std::to_string(font) + " " + typeface + " " + std::to_string(size) + " " +
            std::to_string(style));
    // With the character set, which a cancelled dialog leaves too.
    int32_t charset = 0;
    for (const char* title : {"Mark font", "Mark font again"}) {
      const bool chosen = FontDialog(title, typeface, size, font_color, style, charset);
      log.Add(std::to_string(chosen) + " " + typeface + " " + std::to_string(size) + " " +
              std::to_string(font_color) + " " + std::to_string(style) + " " +
              std::to_string(charset));
    }
  });
  runtime.Join();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"1 255", "0 255", "1 Arial 10 700", "1 Symbol 12 255 400 2",
                                      "0 Symbol 12 255 400 2"}));
  // Each dialog is shown with the program's title.
  EXPECT_EQ(display.dialog_titles(),
            (std::vector<std::string>{"Mark colour", "Background colour", "List font", "Mark font",
                                      "Mark font again"}));
}

TEST_F(StatementsTest, DialogsAreRecordedAsStartedAndAFontAnswerMayLeaveParts) {
  display.ExpectFileDialog(std::nullopt);
  display.ExpectColorDialog(std::nullopt);
  // Each scripted answer gives only some parts: the first a size of 12 alone, the second a
  // typeface and a character set. The values the program passed carry through the parts not given.
  display.ExpectFontDialog(testing::FontAnswer{.size = 12});
  display.ExpectFontDialog(testing::FontAnswer{.typeface = "Symbol", .charset = 2});
  runtime.StartMain([this] {
    std::string file = "orders.txd";
    // These two flags are recorded below as 0x11.
    FileDialog("Save as", file, "TXD files|*.txd", kFileDialogSave | kFileDialogLongNames);
    int32_t color = 0x123456;
    ColorDialog("Mark colour", color);
    std::string typeface = "Arial";
    int32_t size = 9, font_color = 255, style = 700, charset = 0;
    for (const char* title : {"List font", "Mark font"}) {
      FontDialog(title, typeface, size, font_color, style, charset);
      log.Add(typeface + " " + std::to_string(size) + " " + std::to_string(font_color) + " " +
              std::to_string(style) + " " + std::to_string(charset));
    }
  });
  runtime.Join();
  // Only the parts answered change.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Arial 12 255 700 0", "Symbol 12 255 700 2"}));

  // The request records the file and extensions as the program passed them, even though the answer
  // was a cancel.
  const std::vector<FileDialogRequest> files = display.file_requests();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].title, "Save as");
  EXPECT_EQ(files[0].file, "orders.txd");
  EXPECT_EQ(files[0].extensions, "TXD files|*.txd");
  EXPECT_EQ(files[0].flags, 0x11);
  const std::vector<testing::ColorRequest> colors = display.color_requests();
  ASSERT_EQ(colors.size(), 1u);
  EXPECT_EQ(colors[0].title, "Mark colour");
  // The colour dialog starts from the program's 0x123456, although its answer is a cancel.
  EXPECT_EQ(colors[0].color, 0x123456);
  // Each font dialog starts with the font as the program has it then.
  struct Font {
    std::string_view title;
    std::string_view typeface;
    int32_t size;
    int32_t charset;
  };
  // The second font dialog starts at size 12, set by the first one's answer, while colour 255 and
  // style 700 stay as the program began.
  constexpr Font kFonts[] = {{"List font", "Arial", 9, 0}, {"Mark font", "Arial", 12, 0}};
  const std::vector<testing::FontRequest> fonts = display.font_requests();
  ASSERT_EQ(fonts.size(), std::size(kFonts));
  for (size_t i = 0; i < fonts.size(); ++i) {
    SCOPED_TRACE(kFonts[i].title);
    EXPECT_EQ(fonts[i].title, kFonts[i].title);
    EXPECT_EQ(fonts[i].font.typeface, kFonts[i].typeface);
    EXPECT_EQ(fonts[i].font.size, kFonts[i].size);
    EXPECT_EQ(fonts[i].font.color, 255);
    EXPECT_EQ(fonts[i].font.style, 700);
    EXPECT_EQ(fonts[i].font.charset, kFonts[i].charset);
  }
}

constexpr ControlDecl kCaseControls[] = {
    Menubar(),
    Menu("?FileMenu", "&File"),
    Item("?Exit", "E&xit", "?FileMenu"),
    Entry("?Name", {4, 4, 100, 10}),
    Entry("?Later", {4, 16, 100, 10}).Hidden(),
    Button("?Go", "&Go", {4, 30, 40, 14}).Disabled(),
    String("?Note", "", {50, 30, 100, 10}),
};
constexpr WindowStructure kCaseWindow{"test$cases", "P1$WINDOW",     WindowKind::kPlain,
                                      "Cases",      {0, 0, 160, 50}, kCaseControls};
constexpr FieldId kName = kCaseWindow.Equate("?Name");
constexpr FieldId kLater = kCaseWindow.Equate("?Later");
constexpr FieldId kGo = kCaseWindow.Equate("?Go");
constexpr FieldId kNote = kCaseWindow.Equate("?Note");
// The logs below depend on these numbers: ?Go is the 3 in "accepted 3", and FIRSTFIELD and
// LASTFIELD answer 1 and 4, so the menubar, menu and item declared first take none of 1 to 4.
static_assert(kName == 1 && kNote == 4);

// Reads the target window's four position properties of `field` as "x y width height", with field
// 0 meaning the window itself. It needs a thread with a target window, such as a case's program.
std::string Geometry(FieldId field) {
  std::string out;
  for (Prop p : {Prop::Xpos, Prop::Ypos, Prop::Width, Prop::Height}) {
    out += (out.empty() ? "" : " ") + GetProp(field, p);
  }
  return out;
}

// The same text from a rectangle in the display's mirror, so both sides compare as one string.
std::string Geometry(const RectDu& at) {
  return std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.width) + " " +
         std::to_string(at.height);
}

TEST_F(StatementsTest, DisplayAndEventStatementsOnTheTargetWindow) {
  // The cases run in order on one window, each from where the one before left it. The
  // program's part runs in the window's loop on a posted event; what it answers and what
  // the loop reports of the user's part are logged.
  constexpr EventId kRunCase = 0x500;
  struct Case {
    const char* name;
    std::function<void(WindowHandle)> user_before;
    std::function<std::string()> program;
    std::function<void(WindowHandle)> user_after;  // with what the display must show
    std::vector<std::string> log;
  };
  // The test thread assigns it before each post and the window's loop calls it; waiting for idle
  // between cases keeps the two from overlapping.
  std::function<std::string()> program;
  // Shared, so the case lambdas that copy it and the window's binding of ?Name reach one variable.
  auto name = std::make_shared<CString<21>>();
  runtime.StartMain([this, &program, name] {
    *name = "first";
    Window window(kCaseWindow);
    // ?Name is bound to *name, so CHANGE and UPDATE show up in name->view().
    window.Use(kName, *name);
    window.Open();
    while (window.Accept()) {
      // The program runs inside the window's own loop, so every statement it makes has this window
      // as its target.
      if (Event() == kRunCase) log.Add(program());
      // Accepted events are logged with their field, so a click on the disabled ?Go adds no line.
      if (Event() == kEventAccepted) log.Add("accepted " + std::to_string(Field()));
    }
  });
  const Case kCases[] = {
      {"SETPOSITION of a control",
       nullptr,
       [] {
         SetPosition(kName, 10, 20, 60, 12);
         return Geometry(kName);
       },
       [this](WindowHandle w) { EXPECT_EQ(Geometry(user.Control(w, kName).at), "10 20 60 12"); },
       {"10 20 60 12"}},
      {"SETPOSITION of the window",
       nullptr,
       [] {
         SetPosition(0, 5, 6, 150, 70);
         // Field 0 is the window itself, so SETPOSITION moves and sizes the window.
         return Geometry(0);
       },
       [this](WindowHandle w) {
         EXPECT_EQ(Geometry(display.FindWindow(w)->view.at), "5 6 150 70");
       },
       {"5 6 150 70"}},
      {"CHANGE puts the value on screen and in the variable",
       nullptr,
       [name] {
         Change(kName, "changed");
         // CHANGE writes the variable as well as the screen, so the variable reads the new text at
         // once.
         return std::string(name->view());
       },
       [this](WindowHandle w) { EXPECT_EQ(user.ScreenText(w, kName), "changed"); },
       {"changed"}},
      {"UPDATE takes what the user typed without an Accepted",
       [this](WindowHandle w) { user.Type(w, kName, "typed"); },
       [name] {
         // The user's typing is only on screen until UPDATE copies it into the variable: "changed"
         // before, "typed" after.
         std::string was(name->view());
         Update(kName);
         return was + " > " + std::string(name->view());
       },
       nullptr,
       {"changed > typed"}},
      {"UNHIDE",
       nullptr,
       [] {
         // Visible reads "" while the control is hidden and "1" after UNHIDE.
         const std::string was = GetProp(kLater, Prop::Visible);
         Unhide(kLater);
         return "'" + was + "' > '" + GetProp(kLater, Prop::Visible) + "'";
       },
       [this](WindowHandle w) { EXPECT_TRUE(user.Control(w, kLater).visible); },
       {"'' > '1'"}},
      {"ENABLE: the button takes clicks again",
       [this](WindowHandle w) { user.Click(w, kGo); },  // disabled: nothing happens
       [] {
         const std::string was = GetProp(kGo, Prop::Disable);
         Enable(kGo);
         return "'" + was + "' > '" + GetProp(kGo, Prop::Disable) + "'";
       },
       [this](WindowHandle w) {
         EXPECT_TRUE(user.Control(w, kGo).enabled);
         // After ENABLE the same click reaches the loop, which logs "accepted 3".
         user.Click(w, kGo);
       },
       {"'1' > ''", "accepted 3"}},
      {"SETKEYCODE",
       nullptr,
       [] {
         // The code set here reads back from KEYCODE as 116.
         SetKeyCode(kF1Key + 4);
         return std::to_string(CurrentKeyCode());
       },
       nullptr,
       {"116"}},
      {"KEYCODE keeps the set code at the next event",
       nullptr,
       [] { return std::to_string(CurrentKeyCode()); },
       nullptr,
       {"116"}},
      {"KEYBOARD sees a key waiting",
       nullptr,
       [] {
         const bool before = Keyboard();
         Input key;
         key.kind = Input::Kind::kKey;
         key.key = 'A';
         // The key is queued for the window but not yet delivered, so KEYBOARD turns from 0 to 1
         // within the same program.
         PostInput(TargetWindow()->handle(), key);
         return std::to_string(before) + " > " + std::to_string(Keyboard());
       },
       nullptr,
       {"0 > 1"}},
      {"FIRSTFIELD and LASTFIELD leave the menu out",
       nullptr,
       [] { return std::to_string(FirstField()) + " " + std::to_string(LastField()); },
       nullptr,
       {"1 4"}},
  };
  const WindowHandle w = user.Window("Cases");
  ASSERT_NE(w, 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so each case's lines stand alone.
    log.Clear();
    if (c.user_before) c.user_before(w);
    program = c.program;
    // The program is set before the post, so the loop runs this case's. Waiting for idle lets the
    // loop handle the post before user_after and the log are checked.
    PostToWindow(w, kRunCase);
    user.WaitUntilIdle();
    if (c.user_after) c.user_after(w);
    EXPECT_EQ(log.lines(), c.log);
  }
}

TEST_F(StatementsTest, StartPassesUpToTwoTexts) {
  runtime.StartMain([this] {
    Start([this](std::string_view a) { log.Add("one " + std::string(a)); }, 25000, "x");
    Start([this](std::string_view a,
                 std::string_view b) { log.Add("two " + std::string(a) + std::string(b)); },
          25000, "y", "z");
  });
  runtime.Join();
  // Each START form called its procedure with its texts, in order.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"one x", "two yz"}));
}

TEST_F(StatementsTest, ChangesFromAnotherThreadReachTheDisplay) {
  // Styling every window sets properties of windows of other threads; the owning thread
  // is woken to show them while it waits for its events.
  runtime.StartMain([this] {
    Window window(kWindow);
    window.Open();
    // The started thread borrows `window` by reference. The main thread stays in its Accept loop,
    // so the window stays open while the other thread targets it.
    Start([this, &window] {
      SetTarget(window.handle());
      SetProp(kStatus, Prop::Text, "restyled");
      SetProp(kStatus, Prop::FontColor, 255);
      // Setting the window's own text changes its title, which is how the test then finds it as
      // "New title".
      SetProp(0, Prop::Text, "New title");
      // This reads "1", the thread that opened the window, although another thread is reading it.
      log.Add("window of thread " + GetProp(0, Prop::Thread));
      SetTarget(0);
    });
    while (window.Accept()) {
    }
  });
  // The window is found by its new title only once its owning thread, woken while waiting in
  // Accept, has shown the changes.
  const WindowHandle w = user.Window("New title");
  ASSERT_NE(w, 0);
  EXPECT_EQ(user.Control(w, kStatus).text, "restyled");
  EXPECT_EQ(user.Control(w, kStatus).properties.at({int32_t(Prop::FontColor), 0}), "255");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"window of thread 1"}));
}

TEST_F(StatementsTest, ATargetWindowThatClosesOnItsOwnThreadIsForgotten) {
  constexpr EventId kReport = 0x500;
  runtime.StartMain([this] {
    bool other_ended = false;  // under the runtime lock
    auto window = std::make_unique<Window>(kWindow);
    window->Open();
    // The handle, not the Window, is captured, so the other thread keeps it after the window is
    // gone.
    Start([this, &other_ended, target = window->handle()] {
      Window own(kComboWindow);
      own.Open();
      SetTarget(target);
      // While the target is open, field 0's Text reads its title, "Statements".
      log.Add("target " + GetProp(0, Prop::Text));
      while (own.Accept()) {
        if (Event() == kReport) log.Add("target " + GetProp(0, Prop::Text));
      }
      other_ended = true;
    });
    while (window->Accept()) {
    }
    // Destroying the Window closes it, so its handle no longer finds a window and TargetWindow
    // falls back.
    window.reset();
    // The program goes on until the other thread's window is closed too.
    PollUntil([&] { return other_ended; }, kPollForever);
  });
  user.WaitUntilIdle();
  // Closing the Statements window ends the main loop and leaves the other thread's target handle
  // stale.
  user.CloseBox(user.Window("Statements"));
  // The statements of the other thread work on its own window again, not on the gone one.
  PostToWindow(user.Window("Combo"), kReport);
  user.WaitUntilIdle();
  // The second line reads "Combo": the stale handle was dropped, and the thread's own window
  // became the target.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"target Statements", "target Combo"}));
}

TEST_F(StatementsTest, ChoosingAComboEntryPutsItOnScreenUntilAccepted) {
  runtime.StartMain([this] {
    CString<80> driver = "ODBC";
    Window window(kComboWindow);
    window.Use(kDriver, driver);
    window.Open();
    while (window.Accept()) {
      log.Add(std::to_string(Event()) + "@" + std::to_string(Field()) + " " +
              std::string(driver.view()));
    }
  });
  const WindowHandle w = user.Window("Combo");
  // Three rows from the From text; the screen starts with the bound variable's "ODBC".
  EXPECT_EQ(user.Rows(w, kDriver)->rows.size(), 3u);
  EXPECT_EQ(user.ScreenText(w, kDriver), "ODBC");
  log.Clear();
  // Choosing row 3 shows "ORACLE" on screen at once.
  user.SelectRow(w, kDriver, 3);
  EXPECT_EQ(user.ScreenText(w, kDriver), "ORACLE");
  user.Click(w, kComboOk);
  // Each line is event@field followed by the variable. The combo's first event comes while
  // `driver` still holds "ODBC", and its next one carries "ORACLE". The OK button's event on field
  // 2 sees "ORACLE" as well.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"2@1 ODBC", "1@1 ORACLE", "1@2 ORACLE"}));
}

TEST_F(StatementsTest, RunProgramWaitsWithTheLockReleased) {
  // The hook stands in for the program and runs where the wait would be.
  SetProcessHook([this](const ProcessCall& call) {
    // The hook runs where RunProgram waits for the program, so it reports whether the lock is free
    // during the wait. Its 7 comes back as the result, with the lock held again afterwards.
    log.Add(call.program + (RuntimeLockHeld() ? " while held" : " while released"));
    return 7;
  });
  runtime.StartMain([this] {
    Result<int> r = RunProgram("notepad", {"file.txt"}, /*wait=*/true);
    log.Add(std::to_string(r.ok() ? r.value() : -1) + (RuntimeLockHeld() ? " held" : " free"));
  });
  runtime.Join();
  // The hook is removed after Join, so no later test runs through it.
  SetProcessHook(nullptr);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"notepad while released", "7 held"}));
}

// The desktop's opener as the user's PATH gives it: none at all, one that fails, one that
// opens. A failure is told with a message that names the file; an opening is not.
TEST_F(StatementsTest, AnOpenerThatCannotOpenIsToldWithTheNameOfTheFile) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "pex_opener_test";
  // Leftovers from an earlier run are removed before the case directories are made.
  std::filesystem::remove_all(dir);
  struct Case {
    std::string_view name;
    std::string_view opener;  // the script put in PATH as xdg-open; empty for none
    std::string_view message;
  };
  // A path with a space in it, so the messages must show the whole name.
  const std::string file = "/tmp/my dir/Clarion.txd";
  const Case kCases[] = {
      {"no-opener", "",
       "Could not open|/tmp/my dir/Clarion.txd|The desktop's opener (xdg-open) could not be "
       "started or reported an error: "},
      {"no-desktop", "exit 3",
       "Could not open|/tmp/my dir/Clarion.txd|The desktop's opener (xdg-open) could not be "
       "started or reported an error: xdg-open ended with exit code 3"},
      {"opens", "exit 0", ""},
      {"opens-and-stays", "/bin/sleep 5", ""},
  };
  const char* old_path = std::getenv("PATH");
  // PATH is saved so each case can point it at its own directory alone and then restore it.
  const std::string saved = old_path != nullptr ? old_path : "";
  for (const Case& c : kCases) {
    // Message answers are queued, in case order, only for the cases that must fail, so the two
    // messages match the first two cases.
    if (!c.message.empty()) display.dialogs().ExpectMessage(c.message, kButtonOk);
  }
  std::vector<bool> opened;
  runtime.StartMain([&] {
    for (const Case& c : kCases) {
      const std::filesystem::path bin = dir / c.name;
      std::filesystem::create_directories(bin);
      if (!c.opener.empty()) {
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << c.opener << "\n";
        // owner_all gives the script execute permission, so it can run as xdg-open.
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
      }
      // PATH holds only this case's directory, so with no script in it no opener is found.
      setenv("PATH", bin.c_str(), 1);
      opened.push_back(OpenOnDesktop(file));
      setenv("PATH", saved.c_str(), 1);
    }
  });
  runtime.Join();
  EXPECT_EQ(opened, (std::vector<bool>{false, false, true, true}));
  const std::vector<MessageRequest> seen = display.dialogs().seen();
  // Only the two failing cases showed a message; the opening cases showed none.
  ASSERT_EQ(seen.size(), 2u);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    // Compared as a prefix, since the first case's message goes on past the fixed text.
    EXPECT_EQ(seen[i].text.substr(0, kCases[i].message.size()), kCases[i].message);
    EXPECT_EQ(seen[i].icon, kIconExclamation);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(StatementsTest, WindowsAreBuiltFromTheirRegisteredStructure) {
  RegisterWindowStructure(kComboWindow);
  runtime.StartMain([this] {
    // The registered structure is found whatever the case of its names, so "TEST$COMBO" and
    // "p1$window" both match.
    std::unique_ptr<Window> window = BuildWindow("TEST$COMBO", "p1$window");
    log.Add(window ? std::string(window->structure().title) : "none");
    // Asked with another window name, BuildWindow finds nothing and answers null.
    log.Add(BuildWindow("test$combo", "P2$OTHER") ? "found" : "none");
  });
  runtime.Join();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Combo", "none"}));
}

TEST_F(StatementsTest, AWindowThatOutlivesItsProcedureClosesWithTheThread) {
  std::unique_ptr<Window> kept;
  runtime.StartMain([&kept] {
    kept = std::make_unique<Window>(kWindow);
    kept->Open();
  });
  runtime.Join();
  // The Window object still exists after its thread has ended, yet it is closed and gone from the
  // display.
  EXPECT_FALSE(kept->is_open());
  EXPECT_TRUE(display.Windows().empty());
}

TEST_F(StatementsTest, ShapeAndOpacityReachTheDisplay) {
  runtime.StartMain([] {
    Window window(kWindow);
    window.Open();
    // The OR of two empty regions is empty: a shape that shows the window nowhere, which the
    // mirror keeps apart from having no shape at all.
    window.SetShape(region::Region::Combine(region::Region(), region::Region(),
                                            region::CombineMode::kOr));  // shown nowhere
    SetProp(0, Prop::Opacity, 128);
    while (window.Accept()) {
    }
  });
  const WindowHandle w = user.Window("Statements");
  const std::optional<MirrorWindow> m = display.FindWindow(w);
  ASSERT_TRUE(m);
  ASSERT_NE(m->view.shape, nullptr);
  EXPECT_TRUE(m->view.shape->empty());
  EXPECT_EQ(m->view.properties.at({int32_t(Prop::Opacity), 0}), "128");
}

// kAttrModal makes opening this window count as modal.
constexpr WindowStructure kModalWindow{"test$modal", "P1$WINDOW",     WindowKind::kPlain,
                                       "Modal",      {0, 0, 120, 40}, kControls,
                                       {},           kAttrModal};

TEST_F(StatementsTest, ModalIsSetWhileAModalWindowIsOpen) {
  runtime.StartMain([this] {
    log.Add("before '" + GetSystemProp(Prop::Modal) + "'");
    {
      Window modal(kModalWindow);
      modal.Open();
      // Opening sets Modal; leaving the block destroys and closes the window, which clears it.
      log.Add("open '" + GetSystemProp(Prop::Modal) + "'");
    }
    log.Add("after '" + GetSystemProp(Prop::Modal) + "'");
  });
  runtime.Join();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"before ''", "open '1'", "after ''"}));
}

TEST_F(StatementsTest, ModalStaysSetUntilTheLastModalWindowOrDialogEnds) {
  // Thread 2's message box is open while thread 1's modal window closes, and is answered
  // only after that.
  std::atomic<WindowHandle> modal_window{0};
  std::atomic<bool> closed{false};
  // The hook runs while thread 2's message box is open. It closes the modal window and holds the
  // box open until the main thread has logged, so the window always closes first.
  display.SetDialogHook([&] {
    PostToWindow(modal_window, kEventCloseWindow);
    while (!closed.load()) std::this_thread::yield();
  });
  display.dialogs().ExpectMessage("Wait", kButtonOk);
  runtime.StartMain([&] {
    {
      Window modal(kModalWindow);
      modal.Open();
      // Set before the message thread starts, so the hook always has the handle.
      modal_window = modal.handle();
      Start([&] {
        Message("Wait");
        log.Add("after the message '" + GetSystemProp(Prop::Modal) + "'");
      });
      while (modal.Accept()) {
      }
    }
    // Modal still reads "1" here: the window is gone, but the open message box still counts.
    log.Add("after the window '" + GetSystemProp(Prop::Modal) + "'");
    // This releases the hook, so the message box is answered and thread 2 then reads Modal as "".
    closed = true;
  });
  runtime.Join();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"after the window '1'", "after the message ''"}));
}

TEST_F(StatementsTest, WhatTheProgramChangedIsOnScreenWhileItWaitsInADialog) {
  std::string shown;
  display.SetDialogHook([&] {
    const std::optional<MirrorWindow> w = display.FindWindow("Statements");
    // Runs while the message box is open, reading what the display shows for the status control.
    shown = w ? w->controls.at(kStatus).text : "no window";
  });
  display.dialogs().ExpectMessage("Busy", kButtonOk);
  runtime.StartMain([] {
    Window window(kWindow);
    window.Open();
    SetProp(kStatus, Prop::Text, "Working");
    Message("Busy");
  });
  runtime.Join();
  // The text set just before Message is already on screen while the dialog waits.
  EXPECT_EQ(shown, "Working");
}

TEST_F(StatementsTest, DesktopServicesActOnTheProgramsOwnWindows) {
  runtime.StartMain([this] {
    Window window(kWindow);  // 120 x 40 dialog units at (0, 0)
    window.Open();
    const WindowHandle h = window.handle();
    // Each call in a statement of its own: the order of operands of + is unspecified.
    region::Rect rect;
    const bool found = GetWindowRect(h, &rect);
    // The window sits at (0, 0), so its right and bottom edges are its full pixel width and
    // height.
    log.Add(std::to_string(found) + " " + std::to_string(rect.right) + "x" +
            std::to_string(rect.bottom));
    log.Add(std::to_string(GetWindowRect(h + 2, &rect)));  // no such window
    // These are the frame of 4 and caption of 19 used in the size below.
    log.Add(std::to_string(GetSystemMetrics(kSmCxFrame)) + " " +
            std::to_string(GetSystemMetrics(kSmCyCaption)));
    // SetWindowRgn answers 1 for the program's own window and 0 for a handle that finds none.
    const int32_t shaped = SetWindowRgn(h, std::nullopt, true);
    log.Add(std::to_string(shaped) + " " + std::to_string(SetWindowRgn(h + 2, std::nullopt, true)));
    // An alpha of 100 given with kLwaAlpha shows up as the window's Opacity "100".
    const bool layered = SetLayeredWindowAttributes(h, 0, 100, kLwaAlpha);
    log.Add(std::to_string(layered) + " " + GetProp(0, Prop::Opacity));
    SetCursorPos(30, 40);
    // One call with both flags makes a press and a release of button 1, and the cursor stays at
    // (30, 40).
    mouse_event(kMouseEventLeftDown | kMouseEventLeftUp);
    log.Add(std::to_string(GetCursorPos().x) + "," + std::to_string(GetCursorPos().y));
  });
  runtime.Join();
  // 120 x 40 units are 240 x 80 pixels, plus two frames of 4 and a caption of 19.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"1 248x107", "0", "4 19", "1 0", "1 100", "30,40"}));
  EXPECT_EQ(display.synthesized_buttons(),
            (std::vector<std::pair<int32_t, bool>>{{1, true}, {1, false}}));
}

// Maximized, a window shows the desktop and its placement keeps the rectangle it is
// restored to; restored, both are its own again.
TEST_F(StatementsTest, APlacementKeepsTheNormalRectangleOfAMaximizedWindow) {
  runtime.StartMain([this] {
    Window window(kWindow);  // 120 x 40 dialog units at (0, 0)
    window.Open();
    const WindowHandle h = window.handle();
    auto note = [&] {
      Yield();  // the display hears of the change
      region::Rect shown;
      WindowPlacement placement;
      GetWindowRect(h, &shown);
      GetWindowPlacement(h, &placement);
      log.Add(std::to_string(placement.show_cmd) + " " + std::to_string(shown.right) + "x" +
              std::to_string(shown.bottom) + " " + std::to_string(placement.normal.right) + "x" +
              std::to_string(placement.normal.bottom));
    };
    // Maximized, the window shows the desktop's 1024x768 with show_cmd 3, while the placement's
    // normal rectangle keeps 248x107. Restored, show_cmd is 1 and both rectangles are 248x107.
    SetProp(0, Prop::Maximize, "1");
    note();
    SetProp(0, Prop::Maximize, "");
    note();
  });
  runtime.Join();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"3 1024x768 248x107", "1 248x107 248x107"}));
}

TEST_F(StatementsTest, OpacityShowsOnlyWhereTheDesktopCompositesWindows) {
  runtime.StartMain([this] {
    Window window(kWindow);
    window.Open();
    const WindowHandle h = window.handle();
    log.Add(std::to_string(CanShowOpacity(h)));
    // The display now reports that it cannot composite, so the open window answers 0.
    display.TEST_SetShowsOpacity(false);
    log.Add(std::to_string(CanShowOpacity(h)));
    display.TEST_SetShowsOpacity(true);
    // After Close the handle finds no window, so the answer is 0 even though compositing is back
    // on.
    window.Close();
    log.Add(std::to_string(CanShowOpacity(h)));
  });
  runtime.Join();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1", "0", "0"}));
}

// Hidden, a window is nowhere on the screen; shown restored, it is neither hidden nor
// maximized.
TEST_F(StatementsTest, AWindowHiddenAndShownRestored) {
  runtime.StartMain([this] {
    Window window(kComboWindow);  // ?OkButton at (4, 20), 40 x 14 dialog units
    window.Open();
    const WindowHandle h = window.handle();
    auto note = [&](bool answer) {
      Yield();  // the display hears of the change
      WindowPlacement placement;
      GetWindowPlacement(h, &placement);
      const std::optional<headless::MirrorWindow> m = display.FindWindow(h);
      log.Add(std::to_string(answer) + " " + std::to_string(placement.show_cmd) +
              (m && m->view.hidden ? " hidden" : " shown"));
    };
    SetProp(0, Prop::Maximize, "1");
    // Hiding answers 1, keeps show_cmd 3 from the maximize and hides the window in the mirror.
    note(ShowWindow(h, kSwHide));
    // A click where the hidden window is reaches nothing.
    SetCursorPos(4 + 8 + 5, 4 + 19 + 40 + 5);
    // A click at the point where ?OkButton would be; no "accepted" line follows, so the hidden
    // window got nothing.
    mouse_event(kMouseEventLeftDown | kMouseEventLeftUp);
    // Restoring answers 0, sets show_cmd to 1 and shows the window.
    note(ShowWindow(h, kSwRestore));
    note(ShowWindow(h, kSwShowMaximized));
    // The unknown command 42 answers 0 and leaves show_cmd at 3 from the maximize before it.
    note(ShowWindow(h, 42));
    while (window.Accept()) {
      if (Event() == kEventAccepted) log.Add("accepted " + std::to_string(Field()));
      // The open event posts a close, so the loop ends at once, logging nothing from the click
      // made while hidden.
      if (Event() == kEventOpenWindow) Post(kEventCloseWindow);
    }
  });
  runtime.Join();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"1 3 hidden", "0 1 shown", "1 3 shown", "0 3 shown"}));
}

TEST_F(StatementsTest, ASynthesizedClickReachesTheControlUnderTheMouse) {
  runtime.StartMain([this] {
    Window window(kComboWindow);  // ?OkButton at (4, 20), 40 x 14 dialog units
    window.Open();
    while (window.Accept()) {
      if (Event() == kEventAccepted) log.Add("accepted " + std::to_string(Field()));
      // The test posts 0x700, so the clicks are made on the window's own thread inside its loop.
      if (Event() == 0x700) {
        // Inside the button: frame 4 and caption 19, then (4, 20) units are (8, 40) pixels.
        SetCursorPos(4 + 8 + 5, 4 + 19 + 40 + 5);
        mouse_event(kMouseEventLeftDown);
        // A press and a release as two calls still make one click, accepted on field 2, the OK
        // button.
        mouse_event(kMouseEventLeftUp);
      }
    }
  });
  const WindowHandle w = user.Window("Combo");
  PostToWindow(w, 0x700);
  user.WaitUntilIdle();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"accepted 2"}));
}

// One option whose two radios carry the values "1" and "0"; the option's bound variable takes the
// chosen radio's value.
constexpr ControlDecl kOptionControls[] = {
    Option("?CHANGEGLOBALPROPERTIES", "", {4, 4, 150, 30}),
    Radio("?Global", "Change global property", {8, 8, 140, 10}, "?CHANGEGLOBALPROPERTIES")
        .Value("1"),
    Radio("?Local", "Change properties of this procedure", {8, 20, 140, 10},
          "?CHANGEGLOBALPROPERTIES")
        .Value("0"),
};
constexpr WindowStructure kOptionWindow{"test$option", "P1$WINDOW",     WindowKind::kPlain,
                                        "Option",      {0, 0, 160, 40}, kOptionControls};
constexpr FieldId kOption = kOptionWindow.Equate("?CHANGEGLOBALPROPERTIES");
constexpr FieldId kLocal = kOptionWindow.Equate("?Local");
constexpr FieldId kGlobal = kOptionWindow.Equate("?Global");

TEST_F(StatementsTest, ChoosingARadioAcceptsItsOptionWithTheRadiosValue) {
  runtime.StartMain([this] {
    uint8_t global = 1;
    Window window(kOptionWindow);
    // The variable starts at 1, so the option first shows "1".
    window.Use(kOption, global);
    window.Open();
    while (window.Accept()) {
      if (Event() == kEventAccepted) {
        log.Add("accepted " + std::to_string(Field()) + " global=" + std::to_string(global));
      }
    }
  });
  const WindowHandle w = user.Window("Option");
  EXPECT_EQ(user.ScreenText(w, kOption), "1");
  // Choosing ?Local puts its "0" on screen and accepts the option, field 1, not the radio.
  user.Click(w, kLocal);
  EXPECT_EQ(user.ScreenText(w, kOption), "0");
  user.Click(w, kGlobal);
  // Each accept already carries the new value in `global`.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"accepted 1 global=0", "accepted 1 global=1"}));
}

TEST_F(StatementsTest, HaltGoesThroughItsHandlerAndBeepReachesTheDisplay) {
  // Halt passes its code to the handler set here, so the test sees "halt 3"; the handler is
  // removed after Join.
  SetHaltHandler([this](int32_t code) { log.Add("halt " + std::to_string(code)); });
  runtime.StartMain([] {
    Beep();
    Halt(3);
  });
  runtime.Join();
  SetHaltHandler(nullptr);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"halt 3"}));
  // The display counts beeps, one for the one Beep.
  EXPECT_EQ(display.beeps(), 1);
}

}  // namespace
}  // namespace platform::ui
