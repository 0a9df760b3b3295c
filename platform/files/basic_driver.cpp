#include "platform/files/basic_driver.h"

#include <cctype>
#include <cstring>
#include <span>
#include <string>

#include "platform/core/error_codes.h"
#include "platform/core/fixed_string.h"
#include "platform/core/record.h"
#include "platform/files/text_file_driver.h"

namespace platform::files {
namespace {

constexpr std::string_view kRecordEnd = "\r\n";
constexpr std::string_view kCommaOption = "/COMMA=";
constexpr char kQuote = '"';
constexpr char kDefaultSeparator = ',';
// The room a line is written into at first; a longer one asks for more.
constexpr size_t kLineRoom = 4096;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The separator that "/COMMA=n" names (n a character code 1..255), else ','. Other options
// are left alone.
Result<char> SeparatorOf(std::string_view options) {
  for (size_t i = 0; i < options.size(); ++i) {
    if (!StartsWithNoCase(options.substr(i), kCommaOption)) continue;
    size_t j = i + kCommaOption.size();
    int code = 0;
    size_t digits = 0;
    while (j < options.size() && std::isdigit(static_cast<unsigned char>(options[j])) &&
           code <= 255) {
      code = code * 10 + (options[j++] - '0');
      ++digits;
    }
    if (digits == 0 || code < 1 || code > 255 || code == kQuote) {
      return Status::Error(kFileSystemError, {}, "invalid driver option /COMMA");
    }
    return static_cast<char>(code);
  }
  return kDefaultSeparator;
}

// `text` from `p` on with each double quote doubled; answers where it ends.
// REQUIRES: room for twice the text at `p`.
char* CopyDoublingQuotes(std::string_view text, char* p) {
  while (!text.empty()) {
    const auto* quote = static_cast<const char*>(std::memchr(text.data(), kQuote, text.size()));
    const size_t n = quote == nullptr ? text.size() : static_cast<size_t>(quote - text.data()) + 1;
    std::memcpy(p, text.data(), n);
    p += n;
    if (quote != nullptr) *p++ = kQuote;
    text.remove_prefix(n);
  }
  return p;
}

// Where a line is written in the output's buffer: from `start`, the next byte at `p`, room up
// to `end`. A value, so that the encoding loop keeps it in registers.
struct Line {
  char* start;
  char* p;
  char* end;

  static Line Start(AtomicFile& out, size_t room) {
    char* start = out.Room(room);
    return {start, start, start + room};
  }
  size_t Left(const char* at) const { return static_cast<size_t>(end - at); }
  // Keeps what was written up to `at` and starts again with room for `bytes` more.
  [[gnu::noinline]] Line More(AtomicFile& out, const char* at, size_t bytes) const {
    out.Keep(static_cast<size_t>(at - start));
    return Start(out, bytes + kLineRoom);
  }
};

class BasicDriver final : public TextFileDriver {
 protected:
  Status Configure(const File& file) override {
    Result<char> sep = SeparatorOf(file.declaration().driver_options);
    if (!sep.ok()) return sep.status();
    separator_ = sep.value();
    return Status();
  }

  Status EncodeRecord(const File& file, AtomicFile& out) override {
    const RecordLayout* layout = file.layout();
    const void* record = file.record();
    const std::span<const FieldInfo> fields =
        layout && record ? layout->fields() : std::span<const FieldInfo>();
    // The line goes straight into the output's buffer, in one pass over the fields: the
    // separator, then a text in quotes or a number's text. The room is asked for once for a
    // usual line: enough for every field empty and kLineRoom besides; a field that needs more
    // than is left asks again.
    const char separator = separator_;
    const size_t empty_line = 3 * fields.size() + kRecordEnd.size();
    Line line = Line::Start(out, empty_line + kLineRoom);
    for (size_t n = 0; n < fields.size(); ++n) {
      const FieldInfo& f = fields[n];
      char* p = line.p;
      if (n > 0) *p++ = separator;
      if (IsTextField(f)) {
        std::string_view text = TextFieldView(f, record);
        if (text.empty()) {
          p[0] = kQuote;
          p[1] = kQuote;
          line.p = p + 2;
          continue;
        }
        // A STRING holds no trailing blanks; a CSTRING may.
        if (text.back() == ' ') text = ClipView(text);
        if (line.Left(p) < 2 * text.size() + empty_line) {  // each byte may be doubled
          line = line.More(out, p, 2 * text.size() + empty_line);
          p = line.p;
        }
        *p++ = kQuote;
        p = CopyDoublingQuotes(text, p);
        *p++ = kQuote;
      } else {
        const std::string number = GetFieldText(f, record);
        if (line.Left(p) < number.size() + empty_line) {
          line = line.More(out, p, number.size() + empty_line);
          p = line.p;
        }
        std::memcpy(p, number.data(), number.size());
        p += number.size();
      }
      line.p = p;
    }
    std::memcpy(line.p, kRecordEnd.data(), kRecordEnd.size());
    out.Keep(static_cast<size_t>(line.p + kRecordEnd.size() - line.start));
    return out.Write({});
  }

  size_t DecodeRecord(File& file, std::string_view content, size_t pos) override {
    const RecordLayout* layout = file.layout();
    const size_t count = layout && file.record() ? layout->FieldCount() : 0;
    size_t n = 1;
    for (;;) {
      std::string value;
      if (pos < content.size() && content[pos] == kQuote) {
        ++pos;
        while (pos < content.size()) {
          const char c = content[pos++];
          if (c != kQuote) {
            value += c;
          } else if (pos < content.size() && content[pos] == kQuote) {
            value += kQuote;  // a doubled quote inside the field
            ++pos;
          } else {
            break;  // the closing quote
          }
        }
      }
      const size_t quoted = value.size();
      // Unquoted text, or what follows a closing quote, runs to the separator or line end.
      while (pos < content.size() && content[pos] != separator_ && content[pos] != '\n') {
        value += content[pos++];
      }
      if (value.size() > quoted && value.back() == '\r' &&
          (pos == content.size() || content[pos] == '\n')) {
        value.pop_back();
      }
      if (n <= count) SetFieldText(layout->field(n), file.record(), value);
      ++n;
      if (pos < content.size() && content[pos] == separator_) {
        ++pos;
        continue;
      }
      if (pos < content.size()) ++pos;  // the line feed
      break;
    }
    for (; n <= count; ++n) {
      const FieldInfo& f = layout->field(n);
      if (IsTextField(f)) {
        SetFieldText(f, file.record(), {});
      } else {
        SetFieldNumber(f, file.record(), 0);
      }
    }
    return pos;
  }

 private:
  char separator_ = kDefaultSeparator;
};

}  // namespace

std::unique_ptr<Driver> MakeBasicDriver() { return std::make_unique<BasicDriver>(); }

}  // namespace platform::files
