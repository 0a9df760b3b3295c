/*
 * Builds failing Status values, taking the runtime's text for the code when no text is given, and
 * renders any Status as one line for logs.
 */
#include "platform/core/status.h"

#include "platform/core/error_codes.h"

namespace platform {

Status Status::Error(int code, std::string text, std::string file_error,
                     std::string file_error_code) {
  assert(code != 0);
  Status s;
  s.state_ = std::make_unique<State>();
  s.state_->code = code;
  // Callers may pass only the code: an empty text is replaced by ErrorText(code).
  s.state_->text = text.empty() ? std::string(ErrorText(code)) : std::move(text);
  s.state_->file_error = std::move(file_error);
  s.state_->file_error_code = std::move(file_error_code);
  return s;
}

const std::string& Status::Empty() {
  static const std::string empty;
  return empty;
}

std::string Status::ToString() const {
  if (ok()) return "OK";
  std::string out = std::to_string(code()) + " " + text();
  // The backend part appears when either of its pieces is set.
  if (!file_error().empty() || !file_error_code().empty()) {
    out += " (" + file_error_code() + ": " + file_error() + ")";
  }
  return out;
}

}  // namespace platform
