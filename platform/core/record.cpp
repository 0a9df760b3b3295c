/*
 * Implements field access through a record's field table. Each field is reached at its address in
 * the record: texts through TextBase's stored string, numbers through their C++ type. NumberToText
 * and TextToNumber convert between the two, so any field can be read or assigned as either text or
 * number. Integer fields truncate and convert through int64_t, while a DECIMAL is rounded to its
 * places.
 */
#include "platform/core/record.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/number.h"

namespace platform {
namespace {

// Folds only ASCII a-z, and every other byte must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The const_cast lets the read-only functions share FieldAddress, which takes a non-const record.
void* Addr(const FieldInfo& f, const void* record) {
  return FieldAddress(f, const_cast<void*>(record));
}

struct TextAccess {
  static std::string& Value(void* p) { return static_cast<TextBase*>(p)->storage(); }
};

template <class T>
T ClampTo(double v) {
  // Fractions are dropped toward zero, so -3.7 gives -3.
  v = std::trunc(v);
  // Integers wrap as the runtime's assignment does; out-of-range doubles are clamped to
  // int64_t first, so the conversion itself is defined. `hi` is 2^63, one past its largest.
  const double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
  const double hi = -lo;
  // NaN fails the >= comparison, so it lands here with the values below the range.
  if (!(v >= lo)) return static_cast<T>(std::numeric_limits<int64_t>::min());  // NaN too
  if (v >= hi) return static_cast<T>(std::numeric_limits<int64_t>::max());
  // A narrower T keeps the low bits of the int64_t: 300.0 into a uint8_t gives 44.
  return static_cast<T>(static_cast<int64_t>(v));
}

}  // namespace

size_t RecordLayout::Find(std::string_view name) const {
  const size_t colon = name.find(':');
  // Only the text after the first colon is compared, so "ROW:N" and "N" both find N, and the
  // prefix itself is never checked.
  if (colon != std::string_view::npos) name = name.substr(colon + 1);
  for (size_t i = 0; i < fields_.size(); ++i) {
    // The first matching field wins, and its number is returned 1-based.
    if (EqualsIgnoreCase(fields_[i].name, name)) return i + 1;
  }
  return 0;
}

size_t RecordLayout::FindAddress(const void* record, const void* member) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    // Matches by address, so only a member listed in the table is found.
    if (Addr(fields_[i], record) == member) return i + 1;
  }
  return 0;
}

std::string RecordLayout::Who(size_t n) const {
  if (n == 0 || n > fields_.size()) return {};
  std::string out(prefix_);
  // Without a prefix, the label is just the field's name, with no colon.
  if (!out.empty()) out += ':';
  out += fields_[n - 1].name;
  return out;
}

std::string GetFieldText(const FieldInfo& f, const void* record) {
  if (IsTextField(f)) return TextAccess::Value(Addr(f, record));
  return NumberToText(GetFieldNumber(f, record));
}

void SetFieldText(const FieldInfo& f, void* record, std::string_view text) {
  if (!IsTextField(f)) {
    // Text assigned to a number field is parsed and then assigned with the number field's own
    // truncation or rounding.
    SetFieldNumber(f, record, TextToNumber(text));
    return;
  }
  // A CSTRING keeps one byte less than its size, and a STRING loses its trailing blanks.
  text = FitText(f, text);
  TextAccess::Value(Addr(f, record)).assign(text.data(), text.size());
}

double GetFieldNumber(const FieldInfo& f, const void* record) {
  void* p = Addr(f, record);
  switch (f.type) {
    case FieldType::kByte:
      return *static_cast<uint8_t*>(p);
    case FieldType::kShort:
      return *static_cast<int16_t*>(p);
    case FieldType::kUShort:
      return *static_cast<uint16_t*>(p);
    case FieldType::kLong:
      return *static_cast<int32_t*>(p);
    case FieldType::kULong:
      return *static_cast<uint32_t*>(p);
    case FieldType::kReal:
      return *static_cast<double*>(p);
    case FieldType::kDecimal:
      return static_cast<Decimal*>(p)->value;
    case FieldType::kString:
    case FieldType::kCString:
      // A text field reads as the number its text parses to.
      return TextToNumber(TextAccess::Value(p));
  }
  return 0;
}

void SetFieldNumber(const FieldInfo& f, void* record, double value) {
  if (IsTextField(f)) {
    // The number is turned into text and then stored by the text branch of SetFieldText, so the
    // call does not come back here.
    SetFieldText(f, record, NumberToText(value));
    return;
  }
  AssignNumber(f, Addr(f, record), value);
}

void AssignNumber(const FieldInfo& f, void* p, double value) {
  switch (f.type) {
    case FieldType::kByte:
      *static_cast<uint8_t*>(p) = ClampTo<uint8_t>(value);
      return;
    case FieldType::kShort:
      *static_cast<int16_t*>(p) = ClampTo<int16_t>(value);
      return;
    case FieldType::kUShort:
      *static_cast<uint16_t*>(p) = ClampTo<uint16_t>(value);
      return;
    case FieldType::kLong:
      *static_cast<int32_t*>(p) = ClampTo<int32_t>(value);
      return;
    case FieldType::kULong:
      *static_cast<uint32_t*>(p) = ClampTo<uint32_t>(value);
      return;
    case FieldType::kReal:
      *static_cast<double*>(p) = value;
      return;
    case FieldType::kDecimal: {
      // With decimals 2, 3.14159 is scaled to 314.159, rounded to 314, and stored as 3.14.
      const double scale = std::pow(10.0, f.decimals);
      static_cast<Decimal*>(p)->value = std::round(value * scale) / scale;
      return;
    }
    case FieldType::kString:
    case FieldType::kCString:
      assert(false && "not a number field");
      return;
  }
}

int CompareField(const FieldInfo& f, const void* a, const void* b) {
  if (IsTextField(f)) {
    return CompareText(TextAccess::Value(Addr(f, a)), TextAccess::Value(Addr(f, b)));
  }
  const double x = GetFieldNumber(f, a), y = GetFieldNumber(f, b);
  // NaN is neither less nor greater than any value, so it compares as equal to everything.
  return x < y ? -1 : (x > y ? 1 : 0);
}

void ClearRecord(const RecordLayout& layout, void* record) {
  for (size_t n = 1; n <= layout.FieldCount(); ++n) {
    const FieldInfo& f = layout.field(n);
    if (IsTextField(f)) {
      TextAccess::Value(Addr(f, record)).clear();
    } else {
      // Going through SetFieldNumber gives each number type its own zero, including a DECIMAL.
      SetFieldNumber(f, record, 0);
    }
  }
}

}  // namespace platform
