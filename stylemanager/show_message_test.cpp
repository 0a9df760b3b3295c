// The styled message window on the headless display: its lines, buttons and answers, its
// layout in the display's fixed metrics (a character 4 by 8 dialog units; a button 8 wider
// and 14 high), its keys, the standard box when asked for, and the hook set aside meanwhile.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/call_trace.h"
#include "platform/core/message.h"
#include "platform/testing/scripted_user.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statements.h"
#include "platform/ui/thread.h"
#include "stylemanager/stylemanager_class.h"
#include "stylemanager/stylemanager_test_support.h"

namespace stylemanager {
namespace {

namespace ui = platform::ui;
using platform::MessageRequest;
using platform::testing::ScriptedUser;
using ui::FieldId;
using ui::WindowHandle;

// Sets only the text, the button mask and the captions; every other field keeps MessageRequest's
// defaults. Non-empty captions send Show through MessageWithCaptions, which is not given the mask.
MessageRequest Request(std::string text, int32_t mask = platform::kButtonOk,
                       std::string captions = {}) {
  MessageRequest r;
  r.text = std::move(text);
  r.button_mask = mask;
  r.captions = std::move(captions);
  return r;
}

// Each message runs on a fresh ui::Runtime over the headless display, and a ScriptedUser drives it
// from the test thread.
class ShowMessageTest : public testing::StyleManagerFixture {
 protected:
  // Shows `request` on thread 1 with the program's hook installed, lets `act` work on the
  // open message window, closes it by its close box when it is still open, and answers what
  // ShowMessage answered.
  int32_t Show(const MessageRequest& request,
               const std::function<void(ScriptedUser&, WindowHandle)>& act) {
    // -1 is kept only if the main thread never reaches the message call.
    int32_t answer = -1;
    ui::Runtime runtime(display);
    runtime.StartMain([&] {
      manager.Init(0x653);
      manager.MESSAGEHOOK = {};
      // Routing the system hook to ShowMessage is what makes platform::Message and
      // MessageWithCaptions open the styled window rather than the standard box.
      ui::SetSystemMessageHook([this](const MessageRequest& r) { return manager.ShowMessage(r); });
      // Captions, or a request for blank buttons, need MessageWithCaptions, which takes neither a
      // mask nor a style. The blank case has mask 0 and still ends with one OK button.
      if (!request.captions.empty() || request.blank_buttons) {
        answer = platform::MessageWithCaptions(request.text, request.caption, request.icon,
                                               request.captions, request.default_button);
      } else {
        answer = platform::Message(request.text, request.caption, request.icon, request.button_mask,
                                   request.default_button, request.style);
      }
      // The hook is cleared before Shutdown, so no message raised after it reaches the manager.
      ui::SetSystemMessageHook({});
      manager.Shutdown();
    });
    ScriptedUser user(runtime, display);
    // Waits until the main thread blocks in the message window before looking for it. When no
    // styled window opened, as with the standard box, act is never called.
    user.WaitUntilIdle();
    if (const auto w = display.FindWindow("P44$MSGWIN")) {
      act(user, w->view.handle);
      // The close box is used only when act left the window open. It answers 0 and lets the main
      // thread return, so Join cannot hang.
      if (display.FindWindow(w->view.handle)) user.CloseBox(w->view.handle);
    }
    // After Join, the main thread's write to answer is visible here.
    runtime.Join();
    return answer;
  }

  // The controls of the message window of `type`, in field order.
  std::vector<ui::ControlView> Controls(WindowHandle w, ui::ControlType type) {
    // Stays empty when the window is gone, so callers that index with at() fail at once.
    std::vector<ui::ControlView> out;
    if (const auto m = display.FindWindow(w)) {
      for (const auto& [field, c] : m->controls) {
        if (c.type == type) out.push_back(c);
      }
    }
    return out;
  }

  // The focused control and Modal, as the window's own loop sees them at its next event.
  std::pair<FieldId, std::string> Probe(ScriptedUser& user, WindowHandle w) {
    // -1 and "?" remain when HandleEvent is never called for the posted event, so the expectations
    // fail.
    std::pair<FieldId, std::string> seen{-1, "?"};
    // The observer fires inside the window's own HandleEvent, so Focus and Modal are read there
    // rather than on the test thread. The posted user event exists only to cause that call, and
    // the observer ends when Probe returns.
    platform::TEST_ScopedCallObserver observer([&](std::string_view call) {
      if (call == "ZOVRestyleClass.HandleEvent") {
        seen = {ui::Focus(), ui::GetSystemProp(ui::Prop::Modal)};
      }
      return 0;
    });
    ui::PostToWindow(w, ui::kEventUser);
    user.WaitUntilIdle();
    return seen;
  }
};

// Renders a control as its text, position and size, such as "OK 11,40 45x14", so whole layouts
// compare as strings.
std::string Describe(const ui::ControlView& c) {
  return c.text + " " + std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " " +
         std::to_string(c.at.width) + "x" + std::to_string(c.at.height);
}

TEST_F(ShowMessageTest, TheTextIsOneStringPerLine) {
  struct Case {
    std::string_view name;
    std::string text;
    std::vector<std::string> lines;
  };
  // Bars, CR LF pairs and lone LFs all split lines, and a CR just before a bar is dropped, but a
  // lone CR stays inside its line. An empty text still gives one empty line, and a trailing bar
  // gives an empty last line.
  std::vector<Case> cases = {
      {"bar", "one|two", {"one", "two"}},
      {"carriage return and line feed", "one\r\ntwo", {"one", "two"}},
      {"line feed alone", "one\ntwo", {"one", "two"}},
      {"carriage return before a bar", "one\r|two", {"one", "two"}},
      {"carriage return inside a line", "one\rtwo", {"one\rtwo"}},
      {"empty", "", {""}},
      {"a separator at the end", "one|", {"one", ""}},
  };
  // Lines are counted in full: the 300th is there, below the 299th.
  std::string many;
  std::vector<std::string> many_lines;
  for (int i = 1; i <= 300; ++i) {
    if (i > 1) many += '|';
    many += std::to_string(i);
    many_lines.push_back(std::to_string(i));
  }
  cases.push_back({"three hundred lines", many, many_lines});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    Show(Request(c.text), [&](ScriptedUser&, WindowHandle w) {
      const std::vector<ui::ControlView> strings = Controls(w, ui::ControlType::kString);
      if (strings.size() == 300) {
        EXPECT_EQ(strings[299].at.y, 8 + 299 * 8);
      }
      for (const ui::ControlView& s : Controls(w, ui::ControlType::kString)) {
        lines.push_back(s.text);
        // Every line must be visible, including those far down the window.
        EXPECT_TRUE(s.visible);
      }
    });
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(ShowMessageTest, EachButtonAnswersItsNumber) {
  struct Case {
    std::string_view name;
    MessageRequest request;
    std::vector<std::pair<std::string, int32_t>> buttons;
  };
  // A blank request has no mask and no captions. blank_buttons alone sends it through
  // MessageWithCaptions, which shows one OK that answers 1.
  MessageRequest blank = Request("t", 0);
  blank.blank_buttons = true;
  // With a mask, each button answers its own bit, so Yes and No answer 2 and 4. With captions,
  // buttons answer their position counted from 1. 0xFF sets all eight bits, and all eight buttons
  // appear in bit order.
  const Case cases[] = {
      {"yes and no",
       Request("t", platform::kButtonYes | platform::kButtonNo),
       {{"&Yes", 2}, {"&No", 4}}},
      {"captions", Request("t", 0, "&Ja|&Nee"), {{"&Ja", 1}, {"&Nee", 2}}},
      {"blank", blank, {{"OK", 1}}},
      {"every bit",
       Request("t", 0xFF),
       {{"OK", 1},
        {"&Yes", 2},
        {"&No", 4},
        {"&Abort", 8},
        {"&Retry", 0x10},
        {"&Ignore", 0x20},
        {"&Cancel", 0x40},
        {"&Help", 0x80}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is opened once for each button k, and k is the one clicked.
    for (size_t k = 0; k < c.buttons.size(); ++k) {
      SCOPED_TRACE(k);
      std::vector<std::pair<std::string, int32_t>> seen;
      const int32_t answer = Show(c.request, [&](ScriptedUser& user, WindowHandle w) {
        const std::vector<ui::ControlView> buttons = Controls(w, ui::ControlType::kButton);
        for (size_t i = 0; i < buttons.size(); ++i) {
          // Pairs each shown button with the answer expected at its position, or 0 past the end,
          // so an extra button fails the comparison.
          seen.emplace_back(buttons[i].text, i < c.buttons.size() ? c.buttons[i].second : 0);
        }
        // With too few buttons nothing is clicked, the close box answers 0, and the answer check
        // fails.
        if (k < buttons.size()) user.Click(w, buttons[k].field);
      });
      EXPECT_EQ(seen, c.buttons);
      EXPECT_EQ(answer, c.buttons[k].second);
    }
  }
}

TEST_F(ShowMessageTest, WithoutButtonsOnlyTheCloseBoxEndsItAnsweringZero) {
  // 99 makes the check fail if act never runs.
  size_t buttons = 99;
  const int32_t answer = Show(Request("Wait", 0), [&](ScriptedUser& user, WindowHandle w) {
    buttons = Controls(w, ui::ControlType::kButton).size();
    user.CloseBox(w);
  });
  EXPECT_EQ(buttons, 0u);
  EXPECT_EQ(answer, 0);
}

TEST_F(ShowMessageTest, TheLayoutFollowsTheLinesTheIconAndTheButtons) {
  struct Case {
    std::string_view name;
    MessageRequest request;
    std::vector<std::string> strings;
    std::vector<std::string> buttons;
    std::string icon;  // empty: none
    std::string size;
  };
  // Buttons in a row share the widest one's width: 16 characters by 4 plus 8 gives 72, with 8
  // between buttons. OK is 45 wide though its two characters need less. A window is at least its
  // button row plus 8 on each side, which makes the six-line case 45 + 16 = 61 wide.
  MessageRequest with_icon = Request("Hello");
  with_icon.icon = "Exclamation";
  MessageRequest six = Request("a|b|c|d|e|f");
  six.icon = "Question";
  // Text starts at 8, or at 40 beside a 24-wide icon placed at 8,8. Each height is the bottom of
  // the button row plus 16, as in 40 + 14 + 16 = 70. A lone button is centred, as in (176 - 45) /
  // 2 = 65.
  const Case cases[] = {
      // The line is centred beside the icon: both have their middle at 20.
      {"an icon and one line",
       with_icon,
       {"Hello 40,16 20x8"},
       {"OK 11,40 45x14"},
       "Exclamation 8,8 24x24",
       "68x70"},
      {"six lines beside an icon at the top",
       six,
       {"a 40,8 4x8", "b 40,16 4x8", "c 40,24 4x8", "d 40,32 4x8", "e 40,40 4x8", "f 40,48 4x8"},
       {"OK 8,64 45x14"},
       "Question 8,8 24x24",
       "61x94"},
      // The row of one button is centred under the text.
      {"one narrow button under a long text",
       Request(std::string(40, 'x')),
       {std::string(40, 'x') + " 8,8 160x8"},
       {"OK 65,24 45x14"},
       "",
       "176x54"},
      {"three wide buttons under a short text",
       Request("Go?", 0, "Save all changes|Discard changes|Cancel"),
       {"Go? 8,8 12x8"},
       {"Save all changes 8,24 72x14", "Discard changes 88,24 72x14", "Cancel 168,24 72x14"},
       "",
       "248x54"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> strings;
    std::vector<std::string> buttons;
    std::string icon;
    std::string size;
    Show(c.request, [&](ScriptedUser&, WindowHandle w) {
      for (const ui::ControlView& s : Controls(w, ui::ControlType::kString))
        strings.push_back(Describe(s));
      for (const ui::ControlView& b : Controls(w, ui::ControlType::kButton))
        buttons.push_back(Describe(b));
      // At most one image is expected. The last one found wins, and none leaves icon empty.
      for (const ui::ControlView& i : Controls(w, ui::ControlType::kImage)) icon = Describe(i);
      // The size is read while the window is still open, in dialog units.
      const ui::RectDu at = display.FindWindow(w)->view.at;
      size = std::to_string(at.width) + "x" + std::to_string(at.height);
    });
    EXPECT_EQ(strings, c.strings);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(size, c.size);
  }
}

TEST_F(ShowMessageTest, TheWindowIsCentredModalAndTitledByTheCaption) {
  MessageRequest r = Request("Hello");
  r.caption = "Export";
  std::string title;
  ui::RectDu at;
  std::string modal;
  Show(r, [&](ScriptedUser& user, WindowHandle w) {
    title = display.FindWindow(w)->view.title;
    at = display.FindWindow(w)->view.at;
    // Modal is read on the window's own loop through Probe.
    modal = Probe(user, w).second;
  });
  EXPECT_EQ(title, "Export");
  EXPECT_EQ(modal, "1");
  // 61 by 54 units are 122 by 108 pixels, 130 by 135 with the frame and caption, in the
  // middle of 1024 by 768 pixels: at 447, 316 pixels.
  EXPECT_EQ(at.width, 61);
  EXPECT_EQ(at.height, 54);
  // at is in dialog units, half the pixel position, and integer halving turns 447 into 223.
  EXPECT_EQ(at.x, 447 / 2);
  EXPECT_EQ(at.y, 316 / 2);

  std::string untitled = "?";
  Show(Request("Hello"),
       [&](ScriptedUser&, WindowHandle w) { untitled = display.FindWindow(w)->view.title; });
  // Without a caption the title is empty.
  EXPECT_EQ(untitled, "");
}

TEST_F(ShowMessageTest, TheDefaultButtonHasTheFocusAndTheArrowsMoveIt) {
  struct Case {
    std::string_view name;
    int32_t default_button;
    std::vector<ui::KeyCode> keys;
    int32_t focused;  // the button number, from 1
  };
  // A default of 0, or one beyond the last button, focuses the first button. Down and right move
  // the focus one button on, and up and left move it one back.
  const Case cases[] = {
      {"no default: the first", 0, {}, 1},
      {"the second", 2, {}, 2},
      {"beyond the last: the first", 9, {}, 1},
      {"down", 0, {ui::kDownKey}, 2},
      {"right", 0, {0x27}, 2},
      {"down and up", 0, {ui::kDownKey, ui::kUpKey}, 1},
      {"left from the third", 3, {0x25}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRequest r = Request("Save?", 0, "&Save|&Discard|&Cancel");
    r.default_button = c.default_button;
    FieldId focused = -1;
    FieldId expected = -2;
    Show(r, [&](ScriptedUser& user, WindowHandle w) {
      // The keys are pressed before the probe, so the focus is read after they are handled.
      for (ui::KeyCode key : c.keys) user.PressKey(w, key);
      focused = Probe(user, w).first;
      // c.focused counts from 1, so button 1 is index 0.
      expected = Controls(w, ui::ControlType::kButton).at(c.focused - 1).field;
    });
    EXPECT_EQ(focused, expected);
  }
}

TEST_F(ShowMessageTest, TheStyleHotKeyOpensTheConfigurationForTheMessageWindow) {
  std::vector<std::string> configured;
  // The observer may be called from the runtime's threads, so every push to configured holds this
  // lock.
  std::mutex mutex;
  // The configuration window fades by its outline, on no timer.
  display.TEST_SetShowsOpacity(false);
  const int32_t answer = Show(Request("Styled?"), [&](ScriptedUser& user, WindowHandle w) {
    // The observer lives only inside act, so only configuration calls made while the message is
    // open are counted. starts_with keeps any call whose name begins that way.
    platform::TEST_ScopedCallObserver observer([&](std::string_view call) {
      std::lock_guard lock(mutex);
      if (call.starts_with("ZOVStylemanagerClass.ConfigureMain")) configured.emplace_back(call);
      return 0;
    });
    // Ctrl+Alt+S on the message window must open the configuration window, which is then closed by
    // its own button. The message itself stays open until Show uses its close box.
    user.PressKey(w, ui::kCtrl + ui::kAlt + 'S');
    const WindowHandle configuration = user.Window("P16$CONFIGUREWINDOW");
    user.Click(configuration, "?CLOSEBUTTON");
  });
  EXPECT_EQ(configured.size(), 1u);
  // Only the close box ended it.
  EXPECT_EQ(answer, 0);
}

TEST_F(ShowMessageTest, UseClarionMessageBoxPassesEverythingToTheStandardBox) {
  manager.USECLARIONMESSAGEBOX = 1;
  MessageRequest r = Request("Overwrite?", platform::kButtonYes | platform::kButtonNo);
  r.caption = "Export";
  r.icon = platform::kIconQuestion;
  r.default_button = 2;
  r.style = 7;
  // The standard box is scripted to answer No to this text.
  display.dialogs().ExpectMessage("Overwrite?", platform::kButtonNo);
  bool opened = false;
  // No styled window opens, so act never runs.
  const int32_t answer = Show(r, [&](ScriptedUser&, WindowHandle) { opened = true; });
  EXPECT_FALSE(opened);
  EXPECT_EQ(answer, platform::kButtonNo);
  ASSERT_EQ(display.dialogs().seen().size(), 1u);
  const MessageRequest seen = display.dialogs().seen()[0];
  EXPECT_EQ(seen.caption, "Export");
  // kIconQuestion reaches the standard box as the name "Question".
  EXPECT_EQ(seen.icon, "Question");
  // 6 is kButtonYes | kButtonNo, bits 2 and 4 of the request, passed on unchanged.
  EXPECT_EQ(seen.button_mask, 6);
  EXPECT_EQ(seen.default_button, 2);
  EXPECT_EQ(seen.style, 7);
}

TEST_F(ShowMessageTest, WhileItIsOpenMessagesOfEveryThreadGoToTheStandardBox) {
  // Each nested message is scripted to be answered OK by the standard box.
  display.dialogs().ExpectMessage("from its own thread", platform::kButtonOk);
  display.dialogs().ExpectMessage("from thread 2", platform::kButtonOk);
  std::vector<std::string> styled;
  bool hook_back = false;
  ui::Runtime runtime(display);
  runtime.StartMain([&] {
    manager.Init(0x653);
    manager.MESSAGEHOOK = {};
    // The hook records each text it is given, so any message it styles shows up in styled.
    const platform::MessageHook hook = [&](const MessageRequest& r) {
      styled.push_back(r.text);
      return manager.ShowMessage(r);
    };
    ui::SetSystemMessageHook(hook);
    {
      // While the window is being styled, its own thread asks, and another thread is started
      // that asks as soon as this one waits.
      platform::TEST_ScopedCallObserver observer([&](std::string_view call) {
        // The size check limits the injection to the styling of the first message.
        if (call == "ZOVStylemanagerClass.BeforeMessageRestyle" && styled.size() == 1) {
          platform::Message("from its own thread");
          // Thread 2 raises its message while the styled window is open, so it too must go to the
          // standard box.
          ui::Start([] { platform::Message("from thread 2"); });
        }
        return 0;
      });
      platform::Message("styled");
    }
    // Once the styled window has closed, the hook must be installed again.
    hook_back = static_cast<bool>(ui::GetSystemMessageHook());
    ui::SetSystemMessageHook({});
    manager.Shutdown();
  });
  ScriptedUser user(runtime, display);
  WindowHandle w = user.Window("P44$MSGWIN");
  user.WaitUntilIdle();
  // Clicking the first button closes the styled message and lets the main thread finish.
  user.Click(w, Controls(w, ui::ControlType::kButton).at(0).field);
  runtime.Join();
  // Only the first message was styled. pending() at 0 means both standard-box expectations were
  // used.
  EXPECT_EQ(styled, std::vector<std::string>{"styled"});
  EXPECT_TRUE(hook_back);
  EXPECT_EQ(display.dialogs().pending(), 0u);
}

}  // namespace
}  // namespace stylemanager
