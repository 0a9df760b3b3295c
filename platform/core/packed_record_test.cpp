/*
 * Checks PackedRecord against the record field table functions, using one struct with a field of
 * each type. A long text field comes first, so its packed length moves every later field. The
 * tests cover four things: a Pack then Unpack round trip; Text, Number and CompareField answering
 * as GetFieldText, GetFieldNumber and CompareField do on the source record; and Builder producing
 * what SetFieldText gives.
 */
#include "platform/core/packed_record.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/fixed_string.h"

namespace platform {
namespace {

// Layout order sets the field numbers, and with them the packed order: LONG is 1, LONGNUM is 5,
// NAME is 9.
struct Mixed {
  CString<300> LONG;
  uint8_t BYTE = 0;
  int16_t SHORT = 0;
  uint16_t USHORT = 0;
  int32_t LONGNUM = 0;
  uint32_t ULONG = 0;
  double REAL = 0;
  Decimal DEC;
  FixedString<10> NAME;
  static const RecordLayout& Layout() {
    static const RecordLayout layout =
        MakeLayout<Mixed>("MIX", Field<&Mixed::LONG>("LONG"), Field<&Mixed::BYTE>("BYTE"),
                          Field<&Mixed::SHORT>("SHORT"), Field<&Mixed::USHORT>("USHORT"),
                          Field<&Mixed::LONGNUM>("LONGNUM"), Field<&Mixed::ULONG>("ULONG"),
                          Field<&Mixed::REAL>("REAL"), DecimalField<&Mixed::DEC>("DEC", 7, 2),
                          Field<&Mixed::NAME>("NAME"));
    return layout;
  }
};

// Every number sits at an end of its type's range, so a wrong width or signedness in packing
// changes a value. NAME is last, behind the variable-length text.
Mixed Sample(std::string_view text) {
  Mixed m;
  m.LONG = text;
  m.BYTE = 255;
  m.SHORT = -32768;
  m.USHORT = 65535;
  m.LONGNUM = -2147483647;
  m.ULONG = 4294967295u;
  m.REAL = -0.125;
  m.DEC.value = 12345.67;
  m.NAME = "tail";
  return m;
}

TEST(PackedRecord, EveryFieldRoundTripsWhateverTheTextLength) {
  // One length byte holds 0..127; 128 is the first length of two bytes, 299 the field's most.
  for (size_t length : {0u, 1u, 127u, 128u, 255u, 256u, 299u}) {
    SCOPED_TRACE(length);
    const std::string text(length, 'x');
    const Mixed m = Sample(text);
    const PackedRecord p = PackedRecord::Pack(Mixed::Layout(), &m);
    Mixed back;
    p.Unpack(Mixed::Layout(), &back);
    EXPECT_EQ(back.LONG.str(), text);
    EXPECT_EQ(back.BYTE, 255);
    EXPECT_EQ(back.SHORT, -32768);
    EXPECT_EQ(back.USHORT, 65535);
    EXPECT_EQ(back.LONGNUM, -2147483647);
    EXPECT_EQ(back.ULONG, 4294967295u);
    EXPECT_EQ(back.REAL, -0.125);
    EXPECT_EQ(back.DEC.value, 12345.67);
    EXPECT_EQ(back.NAME.str(), "tail");
    // A field behind the long text is found where it was packed.
    EXPECT_EQ(p.Text(Mixed::Layout(), 9), "tail");
  }
}

TEST(PackedRecord, FieldsReadAsTheRecordsFieldTableReadsThem) {
  // "12.5" makes the text field read as the number 12.5. The other text, "tail", reads as 0.
  const Mixed m = Sample("12.5");
  const PackedRecord p = PackedRecord::Pack(Mixed::Layout(), &m);
  const RecordLayout& layout = Mixed::Layout();
  for (size_t n = 1; n <= layout.FieldCount(); ++n) {
    SCOPED_TRACE(layout.field(n).name);
    EXPECT_EQ(p.Text(layout, n), GetFieldText(layout.field(n), &m));
    EXPECT_EQ(p.Number(layout, n), GetFieldNumber(layout.field(n), &m));
  }
}

TEST(PackedRecord, ComparesFieldsAsCompareFieldDoes) {
  struct Case {
    std::string_view a, b;
    int32_t x, y;
  };
  // Trailing blanks do not count; numbers compare by value, not as text.
  constexpr Case kCases[] = {{"abc", "abc  ", 9, 10}, {"ab", "abc", -1, -2}, {"b", "a", 5, 5}};
  const RecordLayout& layout = Mixed::Layout();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + "|" + std::string(c.b));
    Mixed a = Sample(c.a), b = Sample(c.b);
    a.LONGNUM = c.x;
    b.LONGNUM = c.y;
    const PackedRecord pa = PackedRecord::Pack(layout, &a);
    const PackedRecord pb = PackedRecord::Pack(layout, &b);
    // Both orders are compared, so each result's sign must flip with its operands.
    for (size_t n : {1u, 5u}) {
      EXPECT_EQ(PackedRecord::CompareField(layout, n, pa, pb),
                CompareField(layout.field(n), &a, &b));
      EXPECT_EQ(PackedRecord::CompareField(layout, n, pb, pa),
                CompareField(layout.field(n), &b, &a));
    }
  }
}

// A record built from texts field by field is the record SetFieldText gives a cleared record:
// texts cut and clipped as their fields keep them, numbers converted as assignment converts
// them, every field not given cleared. One builder makes every record in turn.
TEST(PackedRecord, BuilderGivesTheRecordThatAssigningTheTextsGives) {
  struct Case {
    std::string_view name;
    std::vector<std::string> texts;
  };
  const std::string kLongUtf8 = std::string(298, 'x') + "\xC3\xA9";  // é across the 299th byte
  // "1e3" is not a number to ParseNumber, so it converts as 0. The last case gives fewer fields
  // right after a full one, so bytes kept from the earlier record must not reach the cleared
  // fields.
  const Case kCases[] = {
      {"nothing given", {}},
      {"the text only", {"abc"}},
      {"a CSTRING keeps its blanks", {"  a b  "}},
      {"a text cut on a character boundary", {kLongUtf8}},
      {"numbers from texts", {"x", "300", "12.7", "-1", "1e3", "-5", "70000.9", "abc", "1.005"}},
      {"a STRING cut and clipped", {"x", "1", "2", "3", "4", "5", "6", "7", "Thirteen  chars"}},
      {"texts past the last field dropped", {"a", "1", "2", "3", "4", "5", "6", "7", "n", "more"}},
      {"fewer again after more", {"z", "9"}},
  };
  const RecordLayout& layout = Mixed::Layout();
  // One builder for all cases, so its kept buffer and its cleared-byte count are reused and
  // recomputed as the number of given fields changes. The first case gives no field at all.
  PackedRecord::Builder builder(layout);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Mixed assigned;
    // Stops at FieldCount as Builder does, since Builder drops texts past the last field.
    for (size_t i = 0; i < c.texts.size() && i < layout.FieldCount(); ++i) {
      SetFieldText(layout.field(i + 1), &assigned, c.texts[i]);
    }
    for (const std::string& text : c.texts) builder.Text(text);
    const PackedRecord built = builder.Finish();
    // Starts from non-cleared values, so any field Unpack leaves unassigned shows as a mismatch.
    Mixed back = Sample("stale");
    built.Unpack(layout, &back);
    for (size_t n = 1; n <= layout.FieldCount(); ++n) {
      SCOPED_TRACE(layout.field(n).name);
      EXPECT_EQ(GetFieldText(layout.field(n), &back), GetFieldText(layout.field(n), &assigned));
      // Reads the packed bytes directly, so FieldAt must step over each field as the builder wrote
      // it.
      EXPECT_EQ(built.Text(layout, n), GetFieldText(layout.field(n), &assigned));
    }
  }
}

}  // namespace
}  // namespace platform
