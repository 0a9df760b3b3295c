// Packed records: the fields of a record in one compact allocation, as a queue keeps its
// entries. A text field takes its length (one byte up to 127 bytes, more for longer texts)
// and its bytes; a number takes its native width. An empty STRING(255) thus costs one byte
// instead of a whole text object. Only the fields of the field table are kept.
//
//   PackedRecord p = PackedRecord::Pack(Row::Layout(), &row);
//   std::string name = p.Text(Row::Layout(), 1);
//   p.Unpack(Row::Layout(), &other_row);
//
// A Builder packs a record from texts given field by field, without a record object in
// between, for readers that take a row's values one at a time:
//
//   PackedRecord::Builder builder(Row::Layout());
//   builder.Text("Customers");
//   PackedRecord p = builder.Finish();  // the fields not given are cleared
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/record.h"

namespace platform {

class PackedRecord {
 public:
  // Holds no record; only assignment and destruction may be used on it.
  PackedRecord() = default;
  PackedRecord(PackedRecord&&) noexcept = default;
  PackedRecord& operator=(PackedRecord&&) noexcept = default;
  PackedRecord(const PackedRecord&) = delete;
  PackedRecord& operator=(const PackedRecord&) = delete;

  // The fields of `record`, an object of the layout's struct.
  static PackedRecord Pack(const RecordLayout& layout, const void* record);

  // The rest REQUIRES: packed from a record of `layout`, and 1 <= n <= FieldCount().

  // Assigns every field of `record` (an object of the layout's struct) from this one.
  void Unpack(const RecordLayout& layout, void* record) const;
  // Field n as GetFieldText and GetFieldNumber answer it on the record it was packed from.
  std::string Text(const RecordLayout& layout, size_t n) const;
  double Number(const RecordLayout& layout, size_t n) const;
  // Field n of `a` against `b`: -1, 0, 1, in the order CompareField gives the records.
  static int CompareField(const RecordLayout& layout, size_t n, const PackedRecord& a,
                          const PackedRecord& b);

  class Builder {
   public:
    explicit Builder(const RecordLayout& layout) : layout_(layout) {}
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // The next field (field 1 first) from `text`, as SetFieldText assigns it. A text past the
    // last field is dropped. Inline for the usual case, a short text into a text field with
    // room left, since a row's values come one at a time.
    void Text(std::string_view text) {
      const std::span<const FieldInfo> fields = layout_.fields();
      if (given_ >= fields.size()) return;
      const FieldInfo& f = fields[given_++];
      if (IsTextField(f)) {
        text = FitText(f, text);
        if (text.size() < 0x80 && used_ + 1 + text.size() <= capacity_) {
          uint8_t* p = bytes_.get() + used_;
          *p = static_cast<uint8_t>(text.size());  // a length below 128 takes one byte
          if (!text.empty()) std::memcpy(p + 1, text.data(), text.size());
          used_ += 1 + text.size();
          return;
        }
      }
      Put(f, text);
    }
    // The record of the fields given, every field after them cleared (texts blank, numbers
    // 0), as packing a record with those values would give it. Starts the next record.
    PackedRecord Finish();

   private:
    // Text() of field `f` beyond the inline case: a long text, more room, a number.
    void Put(const FieldInfo& f, std::string_view text);

    const RecordLayout& layout_;
    size_t given_ = 0;  // fields of the record so far
    // Their packed bytes: the first used_ of capacity_, kept between records.
    std::unique_ptr<uint8_t[]> bytes_;
    size_t capacity_ = 0;
    size_t used_ = 0;
    // The bytes that the cleared fields after the first cleared_from_ take, known for that
    // count (a result fills the same fields in every row).
    size_t cleared_from_ = static_cast<size_t>(-1);
    size_t cleared_bytes_ = 0;
  };

 private:
  explicit PackedRecord(std::unique_ptr<uint8_t[]> bytes) : bytes_(std::move(bytes)) {}

  // Where field n starts.
  const uint8_t* FieldAt(const RecordLayout& layout, size_t n) const;

  std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace platform
