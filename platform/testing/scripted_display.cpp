/*
 * Answers the program's dialogs from queues a test fills beforehand and records what each dialog
 * asked for. Every Show method first runs the optional hook outside the lock, then under the mutex
 * records the request, takes the next queued answer and applies it. An empty queue, or for popups
 * a text that does not start with the front prefix, fails the test and answers as a cancel or 0.
 * Messages and stop boxes go to the DialogScript instead, and the destructor reports every answer
 * still queued.
 */
#include "platform/testing/scripted_display.h"

#include <gtest/gtest.h>

namespace platform::testing {

ScriptedDialogs::~ScriptedDialogs() {
  std::lock_guard lock(mutex_);
  // Each leftover popup is reported by its prefix; the other kinds are reported once per kind
  // however many remain.
  for (const auto& [prefix, answer] : popup_answers_) {
    ADD_FAILURE() << "expected popup never shown: " << prefix;
  }
  if (!file_answers_.empty()) ADD_FAILURE() << "expected file dialog never shown";
  if (!color_answers_.empty()) ADD_FAILURE() << "expected colour dialog never shown";
  if (!font_answers_.empty()) ADD_FAILURE() << "expected font dialog never shown";
}

void ScriptedDialogs::ExpectPopup(std::string_view text_prefix, int32_t answer) {
  std::lock_guard lock(mutex_);
  popup_answers_.emplace_back(std::string(text_prefix), answer);
}

void ScriptedDialogs::ExpectFileDialog(std::optional<std::string> chosen_file) {
  std::lock_guard lock(mutex_);
  file_answers_.push_back(std::move(chosen_file));
}

void ScriptedDialogs::ExpectColorDialog(std::optional<int32_t> chosen_color) {
  std::lock_guard lock(mutex_);
  color_answers_.push_back(chosen_color);
}

void ScriptedDialogs::ExpectFontDialog(std::optional<ui::FontChoice> chosen_font) {
  // A nullopt is queued as is and makes the matching dialog return false, as a cancel.
  if (!chosen_font) {
    std::lock_guard lock(mutex_);
    font_answers_.push_back(std::nullopt);
    return;
  }
  // A whole FontChoice becomes a FontAnswer with every part set, so it replaces the font entirely.
  ExpectFontDialog(FontAnswer{std::move(chosen_font->typeface), chosen_font->size,
                              chosen_font->color, chosen_font->style, chosen_font->charset});
}

void ScriptedDialogs::ExpectFontDialog(FontAnswer answer) {
  std::lock_guard lock(mutex_);
  font_answers_.push_back(std::move(answer));
}

void ScriptedDialogs::SetHook(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

std::vector<std::string> ScriptedDialogs::popups() const {
  std::lock_guard lock(mutex_);
  return popups_;
}

std::vector<std::string> ScriptedDialogs::titles() const {
  std::lock_guard lock(mutex_);
  return titles_;
}

std::vector<ui::FileDialogRequest> ScriptedDialogs::file_requests() const {
  std::lock_guard lock(mutex_);
  return file_requests_;
}

std::vector<ColorRequest> ScriptedDialogs::color_requests() const {
  std::lock_guard lock(mutex_);
  return color_requests_;
}

std::vector<FontRequest> ScriptedDialogs::font_requests() const {
  std::lock_guard lock(mutex_);
  return font_requests_;
}

void ScriptedDialogs::RunHook() {
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex_);
    // The hook is copied under the lock and run after releasing it, so a hook that calls SetHook,
    // or waits for threads that show dialogs of their own, does not block on mutex_.
    hook = hook_;
  }
  if (hook) hook();
}

int32_t ScriptedDialogs::ShowMessage(const MessageRequest& request) {
  RunHook();
  // Messages are answered by the DialogScript alone and touch neither the queues nor mutex_.
  return messages_.ShowMessage(request);
}

bool ScriptedDialogs::ShowStop(std::string_view text) {
  RunHook();
  return messages_.ShowStop(text);
}

int32_t ScriptedDialogs::ShowPopup(const ui::PopupRequest& request) {
  RunHook();
  std::lock_guard lock(mutex_);
  // Recorded before the check, so unexpected popups also appear in popups().
  popups_.push_back(request.text);
  // rfind with position 0 is a starts-with test, and only the front answer is tried, so popups
  // must arrive in queued order; a prefix "Save" matches "Save changes?". A mismatch leaves the
  // queue untouched.
  if (popup_answers_.empty() || request.text.rfind(popup_answers_.front().first, 0) != 0) {
    ADD_FAILURE() << "unexpected popup: " << request.text;
    return 0;
  }
  const int32_t answer = popup_answers_.front().second;
  popup_answers_.pop_front();
  return answer;
}

bool ScriptedDialogs::ShowFileDialog(ui::FileDialogRequest& request) {
  RunHook();
  std::lock_guard lock(mutex_);
  titles_.push_back(request.title);
  // Recorded before the file is filled in, so file_requests() holds what the program passed, not
  // the answer.
  file_requests_.push_back(request);
  if (file_answers_.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << request.title;
    return false;
  }
  std::optional<std::string> answer = std::move(file_answers_.front());
  file_answers_.pop_front();
  // A queued nullopt is a cancel: request.file stays unchanged.
  if (!answer) return false;
  request.file = *answer;
  return true;
}

bool ScriptedDialogs::ShowFontDialog(std::string_view title, ui::FontChoice& font) {
  RunHook();
  std::lock_guard lock(mutex_);
  titles_.emplace_back(title);
  font_requests_.push_back({std::string(title), font});
  if (font_answers_.empty()) {
    ADD_FAILURE() << "unexpected font dialog: " << title;
    return false;
  }
  std::optional<FontAnswer> answer = std::move(font_answers_.front());
  font_answers_.pop_front();
  if (!answer) return false;
  // Each part the answer gives overrides the program's; FontAnswer{.size = 12} turns a 10-point
  // font into 12 while typeface, colour, style and charset stay as passed.
  if (answer->typeface) font.typeface = std::move(*answer->typeface);
  font.size = answer->size.value_or(font.size);
  font.color = answer->color.value_or(font.color);
  font.style = answer->style.value_or(font.style);
  font.charset = answer->charset.value_or(font.charset);
  return true;
}

bool ScriptedDialogs::ShowColorDialog(std::string_view title, int32_t& color) {
  RunHook();
  std::lock_guard lock(mutex_);
  titles_.emplace_back(title);
  // The colour is recorded as passed in, before the answer overwrites it.
  color_requests_.push_back({std::string(title), color});
  if (color_answers_.empty()) {
    ADD_FAILURE() << "unexpected colour dialog: " << title;
    return false;
  }
  const std::optional<int32_t> answer = color_answers_.front();
  color_answers_.pop_front();
  if (!answer) return false;
  color = *answer;
  return true;
}

}  // namespace platform::testing
