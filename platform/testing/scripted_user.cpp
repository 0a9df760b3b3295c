/*
 * Plays a headless user against the program. Each action either changes what the display shows, as
 * the widget itself would have done (screen text, selection, placement, mouse position), and then
 * posts the matching Input to the window; or it only presses a display-level mouse button. In both
 * cases it then waits until the program is idle, so the next step sees the program's answer.
 * Controls are looked up in the display's mirror of a window by equate or field, and a missing
 * window or control fails the test and gives 0 or an empty view. Entry and SendEdit model an
 * entry's text and caret, so KeyIn and EditKey can report each keystroke as the widget would.
 */
#include "platform/testing/scripted_user.h"

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "platform/core/number.h"
#include "platform/ui/control_family.h"
#include "platform/ui/list_tree.h"

namespace platform::testing {

using ui::Input;

WindowHandle ScriptedUser::Window(std::string_view name) {
  // Waits first so a window the previous step opened is already mirrored.
  WaitUntilIdle();
  std::optional<MirrorWindow> w = display_.FindWindow(name);
  if (!w) {
    ADD_FAILURE() << "no open window " << name;
    return 0;
  }
  return w->view.handle;
}

FieldId ScriptedUser::Field(WindowHandle window, std::string_view equate) {
  std::optional<MirrorWindow> w = display_.FindWindow(window);
  if (w) {
    // Returns the first control with that equate in the mirror's iteration order; 0 with a test
    // failure when the window or control is missing.
    for (const auto& [field, c] : w->controls) {
      if (c.equate == equate) return field;
    }
  }
  ADD_FAILURE() << "no control " << equate;
  return 0;
}

void ScriptedUser::Send(WindowHandle window, Input input) {
  ui::PostInput(window, std::move(input));
  // Every input is followed by a wait, so callers never see a step half handled.
  WaitUntilIdle();
}

void ScriptedUser::Type(WindowHandle window, FieldId field, std::string_view text) {
  std::string typed;
  // Each prefix of text is shown and reported in turn, as typing one character at a time would:
  // "ab" reports "a", then "ab".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i > 0) typed.push_back(text[i - 1]);
    if (i == 0 && !text.empty()) continue;  // an empty text still clears the control
    display_.SetUserScreenText(window, field, typed);
    Input in;
    in.kind = Input::Kind::kTyped;
    in.field = field;
    in.text = typed;
    ui::PostInput(window, std::move(in));
  }
  // Waits once after all prefixes are posted, not after each.
  WaitUntilIdle();
}

ScriptedUser::EntryState ScriptedUser::Entry(WindowHandle window, FieldId field) {
  const ControlView c = Control(window, field);
  const auto number = [&](ui::Prop p) {
    const auto it = c.properties.find({static_cast<int32_t>(p), 0});
    // A missing property counts as 0.
    return it != c.properties.end() ? static_cast<int64_t>(TextToNumber(it->second)) : 0;
  };
  EntryState e;
  e.text = c.screen_text;
  const auto size = static_cast<int64_t>(e.text.size());
  // An entry never given a caret has it after its text.
  const int64_t start = number(ui::Prop::SelStart);
  // SelStart counts from 1 and is made 0-based and capped at the text's length: on "abc", SelStart
  // 2 gives start 1, while 0 gives start 3.
  e.start = static_cast<size_t>(start < 1 ? size : std::min(start - 1, size));
  // SelEnd counts the last selected character from 1, which equals the 0-based end one past it; on
  // "abcd", SelStart 2 and SelEnd 3 select "bc".
  e.end = static_cast<size_t>(std::clamp<int64_t>(number(ui::Prop::SelEnd), 0, size));
  // The end never lies before the start.
  e.end = std::max(e.end, e.start);
  return e;
}

void ScriptedUser::SendEdit(WindowHandle window, FieldId field, const EntryState& after,
                            ui::KeyCode key) {
  // The inverse of Entry: the 0-based caret becomes a SelStart from 1 and the end stays as SelEnd,
  // so a caret after "abc" reports 4 and 3.
  const auto sel_start = static_cast<int32_t>(after.start + 1);
  const auto sel_end = static_cast<int32_t>(after.end);
  // The display shows the new text and selection before the input is posted, so the program finds
  // them in place when it handles the input.
  display_.SetUserScreenText(window, field, after.text);
  display_.SetUserSelection(window, field, sel_start, sel_end);
  Input in;
  in.kind = Input::Kind::kTyped;
  in.field = field;
  in.text = after.text;
  in.key = key;
  in.sel_start = sel_start;
  in.sel_end = sel_end;
  Send(window, std::move(in));
}

void ScriptedUser::KeyIn(WindowHandle window, FieldId field, std::string_view text) {
  for (char ch : text) {
    EntryState e = Entry(window, field);
    // The character replaces the selection, or is inserted at the caret when there is none; the
    // caret then sits just after it.
    e.text.replace(e.start, e.end - e.start, 1, ch);
    e.end = e.start = e.start + 1;
    // The key the character is on: a letter's is its capital, a digit's and the space's
    // the character itself; other characters report no key of their own.
    const auto u = static_cast<unsigned char>(ch);
    ui::KeyCode key = 0;
    if (std::isalpha(u) != 0) {
      key = static_cast<ui::KeyCode>(std::toupper(u));
    } else if (std::isdigit(u) != 0 || ch == ' ') {
      key = static_cast<ui::KeyCode>(u);
    }
    // Each character is sent and awaited on its own, so the next Entry reads the program's reply
    // to it.
    SendEdit(window, field, e, key);
  }
}

void ScriptedUser::EditKey(WindowHandle window, FieldId field, ui::KeyCode key) {
  EntryState e = Entry(window, field);
  const EntryState before = e;
  // True when some text is selected rather than a bare caret.
  const bool selection = e.end > e.start;
  switch (key) {
    case ui::kBackspaceKey:
    case ui::kDeleteKey:
      if (!selection) {
        // Nothing before (or after) the caret: the text stays and nothing is reported.
        if (key == ui::kBackspaceKey && e.start == 0) return;
        if (key == ui::kDeleteKey && e.start == e.text.size()) return;
        if (key == ui::kBackspaceKey) --e.start;
        // Without a selection, Backspace takes the character before the caret and Delete the one
        // after; with the caret at 2 in "abc", Backspace erases "b" and leaves the caret at 1.
        e.end = e.start + 1;
      }
      e.text.erase(e.start, e.end - e.start);
      e.end = e.start;
      break;
    case ui::kLeftKey:
      // With a selection, Left collapses it to its start without moving further.
      if (!selection && e.start > 0) --e.start;
      e.end = e.start;
      break;
    case ui::kRightKey:
      // With a selection, Right collapses it to its end; without one it moves one step, stopping
      // at the text's end.
      e.start = selection ? e.end : std::min(e.start + 1, e.text.size());
      e.end = e.start;
      break;
    default:
      // Other keys are not modelled; the test fails and nothing is sent.
      ADD_FAILURE() << "no editing key " << key;
      return;
  }
  // A caret that cannot move further moves nothing and reports nothing.
  if (e.text == before.text && e.start == before.start && e.end == before.end) return;
  SendEdit(window, field, e, key);
}

std::string ScriptedUser::SelectedText(WindowHandle window, FieldId field) {
  const EntryState e = Entry(window, field);
  // Empty when only a caret is set, since end equals start then.
  return e.text.substr(e.start, e.end - e.start);
}

void ScriptedUser::Click(WindowHandle window, FieldId field) {
  // A radio shows itself chosen in its option at once, and a check box its new state, as
  // their widgets would.
  const ControlView c = Control(window, field);
  const ui::ClickAction action = ui::FamilyOf(c.type).click;
  if (action == ui::ClickAction::kChooseOption) {
    const auto value = c.properties.find({static_cast<int32_t>(ui::Prop::Value), 0});
    // A radio sets its parent's screen text to its own Value property, if it has one.
    if (value != c.properties.end()) display_.SetUserScreenText(window, c.parent, value->second);
  } else if (action == ui::ClickAction::kToggle && c.enabled) {
    // An enabled check box flips by the numeric value of its text: anything that reads as 0
    // becomes "1", the rest "0".
    display_.SetUserScreenText(window, field, TextToNumber(c.screen_text) != 0 ? "0" : "1");
  }
  Input in;
  in.kind = Input::Kind::kClick;
  in.field = field;
  in.key = ui::kMouseLeft;
  Send(window, std::move(in));
}

void ScriptedUser::Focus(WindowHandle window, FieldId field) {
  Input in;
  in.kind = Input::Kind::kFocus;
  in.field = field;
  Send(window, std::move(in));
}

void ScriptedUser::PressKey(WindowHandle window, ui::KeyCode key) {
  Input in;
  in.kind = Input::Kind::kKey;
  in.key = key;
  Send(window, std::move(in));
}

void ScriptedUser::SelectRow(WindowHandle window, FieldId list, int32_t row, int32_t column) {
  // A combo, drop list or spin shows the chosen entry at once, as its widget would; a list
  // shows no text.
  if (ui::FamilyOf(Control(window, list).type).takes_text) {
    std::shared_ptr<const ListSnapshot> rows = Rows(window, list);
    // row counts from 1 and is checked against the snapshot; an out-of-range or empty row leaves
    // the shown text as it was, but the input is still sent.
    if (rows && row >= 1 && static_cast<size_t>(row) <= rows->rows.size() &&
        !rows->rows[row - 1].empty()) {
      // The shown text is the chosen row's first column.
      display_.SetUserScreenText(window, list, rows->rows[row - 1][0]);
    }
  }
  Input in;
  in.kind = Input::Kind::kSelectRow;
  in.field = list;
  in.row = row;
  in.column = column;
  in.key = ui::kMouseLeft;
  Send(window, std::move(in));
}

void ScriptedUser::DoubleClickRow(WindowHandle window, FieldId list, int32_t row, int32_t column) {
  Input in;
  in.kind = Input::Kind::kDoubleClick;
  in.field = list;
  in.row = row;
  in.column = column;
  in.key = ui::kMouseLeft2;
  Send(window, std::move(in));
}

void ScriptedUser::ClickHeader(WindowHandle window, FieldId list, int32_t column) {
  Input in;
  in.kind = Input::Kind::kHeaderClick;
  in.field = list;
  in.column = column;
  in.key = ui::kMouseLeft;
  Send(window, std::move(in));
}

void ScriptedUser::PressTreeButton(WindowHandle window, FieldId list, int32_t row) {
  // A person presses only a button the tree shows.
  std::shared_ptr<const ListSnapshot> rows = Rows(window, list);
  // The row must exist, must not be among the hidden tree rows, and must have a button other than
  // kNone.
  const bool shown = rows && row >= 1 && static_cast<size_t>(row) <= rows->levels.size() &&
                     !ui::HiddenTreeRows(rows->levels)[row - 1] &&
                     ui::TreeButtons(rows->levels)[row - 1] != ui::TreeButton::kNone;
  if (!shown) {
    ADD_FAILURE() << "row " << row << " of list " << list << " shows no tree button";
    return;
  }
  Input in;
  in.kind = Input::Kind::kTreeButton;
  in.field = list;
  in.row = row;
  in.key = ui::kMouseLeft;
  Send(window, std::move(in));
}

void ScriptedUser::RightClick(WindowHandle window, FieldId field) {
  // Button 2 means the right button, as MouseDown and MouseUp map it.
  MouseDown(window, field, 2);
  MouseUp(window, field, 2);
}

void ScriptedUser::MouseDown(WindowHandle window, FieldId field, int32_t button) {
  Input in;
  in.kind = Input::Kind::kMouseDown;
  in.field = field;
  // 2 picks right and 3 centre; any other number, 1 included, is taken as left.
  in.key = button == 2 ? ui::kMouseRight : button == 3 ? ui::kMouseCenter : ui::kMouseLeft;
  Send(window, std::move(in));
}

void ScriptedUser::MouseUp(WindowHandle window, FieldId field, int32_t button) {
  Input in;
  in.kind = Input::Kind::kMouseUp;
  in.field = field;
  in.key = button == 2 ? ui::kMouseRightUp : button == 3 ? ui::kMouseCenterUp : ui::kMouseLeftUp;
  Send(window, std::move(in));
}

void ScriptedUser::CloseBox(WindowHandle window) {
  Input in;
  in.kind = Input::Kind::kCloseBox;
  Send(window, std::move(in));
}

void ScriptedUser::MoveMouse(WindowHandle window, int32_t x, int32_t y, FieldId list, int32_t row,
                             int32_t buttons) {
  Input in;
  in.kind = Input::Kind::kMouseMoved;
  in.field = list;
  in.row = row;
  in.key = buttons;
  in.mouse_x = x;
  in.mouse_y = y;
  // The mouse position is set in screen terms from the window-relative x and y before the move is
  // reported.
  const region::Point screen = display_.ScreenPoint(window, x, y);
  display_.SetMousePosition(screen.x, screen.y);
  Send(window, std::move(in));
}

void ScriptedUser::PressButton(int32_t button) {
  display_.PressMouseButton(button, /*down=*/true);
  WaitUntilIdle();
}

void ScriptedUser::ReleaseButton(int32_t button) {
  display_.PressMouseButton(button, /*down=*/false);
  WaitUntilIdle();
}

void ScriptedUser::DoubleClickButton(int32_t button) {
  display_.PressMouseButton(button, /*down=*/true);
  display_.PressMouseButton(button, /*down=*/false);
  // A double click is down, up, a second down flagged as the second press, then up, with one wait
  // at the end.
  display_.PressMouseButton(button, /*down=*/true, /*twice=*/true);
  display_.PressMouseButton(button, /*down=*/false);
  WaitUntilIdle();
}

void ScriptedUser::MoveWindow(WindowHandle window, int32_t x, int32_t y) {
  std::optional<MirrorWindow> w = display_.FindWindow(window);
  if (!w) {
    ADD_FAILURE() << "no open window " << window;
    return;
  }
  Input in;
  in.kind = Input::Kind::kMoved;
  // Only the position changes; width and height come from the mirror.
  in.at = {x, y, w->view.at.width, w->view.at.height};
  display_.SetUserPlacement(window, in.at);
  Send(window, std::move(in));
}

void ScriptedUser::Drag(int32_t x, int32_t y) {
  // Posts no input of its own; only the display's mouse position moves before the wait.
  display_.SetMousePosition(x, y);
  WaitUntilIdle();
}

void ScriptedUser::SizeWindow(WindowHandle window, int32_t width, int32_t height) {
  std::optional<MirrorWindow> w = display_.FindWindow(window);
  if (!w) {
    ADD_FAILURE() << "no open window " << window;
    return;
  }
  Input in;
  in.kind = Input::Kind::kSized;
  // Only the size changes; the position comes from the mirror.
  in.at = {w->view.at.x, w->view.at.y, width, height};
  display_.SetUserPlacement(window, in.at);
  Send(window, std::move(in));
}

bool ScriptedUser::ChooseSystemMenu(ui::SystemMenuEntry entry) {
  const bool chosen = display_.ChooseSystemMenu(entry);
  WaitUntilIdle();
  return chosen;
}

void ScriptedUser::FireTimer(WindowHandle window) {
  Input in;
  in.kind = Input::Kind::kTimer;
  Send(window, std::move(in));
}

ControlView ScriptedUser::Control(WindowHandle window, FieldId field) {
  std::optional<MirrorWindow> w = display_.FindWindow(window);
  if (!w) return {};
  const auto it = w->controls.find(field);
  // A missing window or field gives a default ControlView rather than a failure, so Click, Entry
  // and SelectRow go on with its empty contents.
  return it != w->controls.end() ? it->second : ControlView{};
}

std::shared_ptr<const ListSnapshot> ScriptedUser::Rows(WindowHandle window, FieldId list) {
  std::optional<MirrorWindow> w = display_.FindWindow(window);
  if (!w) return nullptr;
  const auto it = w->lists.find(list);
  // Null when the window or list is missing, which SelectRow and PressTreeButton check for.
  return it != w->lists.end() ? it->second : nullptr;
}

}  // namespace platform::testing
