/*
 * Drives the basic driver through File, end to end. Export cases write records into a fresh
 * temporary directory and compare the bytes of the file. Read cases write lines by hand and check
 * the record that Next fills. The 25-field record is declared with "/COMMA=59", and the expected
 * lines show ';' as its separator. SmallRecord mixes two texts with a number, for the separator,
 * number and read-back cases. Each case makes its own directory, record and File, so nothing
 * written by one case is seen by the next.
 */
#include "platform/files/basic_driver.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/error_codes.h"
#include "platform/core/error_state.h"
#include "platform/files/file_test_support.h"

namespace platform::files {
namespace {

// The export's record: 25 STRING(255) fields.
struct ExportRecord {
  std::array<FixedString<255>, 25> FIELD;
  static const RecordLayout& Layout();
};

// Field I+1 of the export record, named FIELD1 to FIELD25. Its accessor turns a record pointer
// into a pointer to FIELD[I] as a TextBase.
template <size_t I>
FieldInfo ExportField() {
  static const std::string name = "FIELD" + std::to_string(I + 1);
  return FieldInfo{name, FieldType::kString, 255, 0, [](void* r) -> void* {
                     return static_cast<TextBase*>(&static_cast<ExportRecord*>(r)->FIELD[I]);
                   }};
}

// Expands the index pack into one FieldInfo per index, in the order 0, 1, … N-1, so field n of the
// layout is FIELD[n-1].
template <size_t... I>
std::vector<FieldInfo> ExportFields(std::index_sequence<I...>) {
  return {ExportField<I>()...};
}

const RecordLayout& ExportRecord::Layout() {
  static const RecordLayout layout("ODB", ExportFields(std::make_index_sequence<25>()));
  return layout;
}

// A small record with a number, for the separator and number cases.
struct SmallRecord {
  // Ten characters, so the "cut to the field" read case keeps only the first 10 of its 12 letters.
  FixedString<10> NAME;
  int32_t COUNT = 0;
  CString<11> NOTE;
  static const RecordLayout& Layout() {
    static const RecordLayout layout = MakeLayout<SmallRecord>(
        "SMA", Field<&SmallRecord::NAME>("NAME"), Field<&SmallRecord::COUNT>("COUNT"),
        Field<&SmallRecord::NOTE>("NOTE"));
    return layout;
  }
};

// The driver reads the separator from "/COMMA=59", and these tests expect ';' there.
File ExportFile(const std::string& name, ExportRecord& rec) {
  return File(TextFileDeclaration(name, ExportRecord::Layout(), &rec, "/COMMA=59"),
              MakeBasicDriver());
}

TEST(BasicDriver, ExportLinesQuoteEveryFieldAndSeparateBySemicolons) {
  struct Case {
    std::string_view name;
    std::vector<std::string_view> fields;  // the first fields; the rest stay blank
    std::string_view line_start;           // before the 22 or more empty fields
  };
  // A blank input still shows three fields in line_start: "all blank" clips "   " to "" and spells
  // "" three times.
  const Case kCases[] = {
      {"three columns", {"ID", "NAME", "CITY"}, R"("ID";"NAME";"CITY")"},
      {"trailing blanks go, leading stay", {"  a  ", "b "}, R"("  a";"b";"")"},
      {"inner quotes doubled", {R"(say "hi")", R"(")"}, R"("say ""hi""";"""";"")"},
      {"separator inside a field", {"a;b", "c,d"}, R"("a;b";"c,d";"")"},
      {"all blank", {"   "}, R"("";"";"")"},
      {"UTF-8 as is", {"Grüße", "東京"}, R"("Grüße";"東京";"")"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDirForTest dir;
    ExportRecord rec;
    for (size_t i = 0; i < c.fields.size(); ++i) rec.FIELD[i] = c.fields[i];
    File file = ExportFile(dir.File("Result.csv"), rec);
    ASSERT_TRUE(file.Create());
    // 0x22 is kReadWrite | kDenyWrite, the header's default open mode.
    ASSERT_TRUE(file.Open(0x22));
    ASSERT_TRUE(file.Stream());
    ASSERT_TRUE(file.Set());
    ASSERT_TRUE(file.Add());
    ASSERT_TRUE(file.Flush());
    ASSERT_TRUE(file.Close()) << Error();
    const std::string line = dir.Read("Result.csv");
    // 25 fields, 24 separators outside the quotes, then CR LF.
    ASSERT_TRUE(line.starts_with(c.line_start)) << line;
    std::string rest = line.substr(c.line_start.size());
    // line_start always spells at least three fields, so only the rest are checked here. For
    // "three columns", shown is 3 and the rest is 22 times ;"" followed by CR LF.
    const size_t shown = std::max<size_t>(c.fields.size(), 3);
    std::string expected_rest;
    for (size_t i = shown; i < 25; ++i) expected_rest += R"(;"")";
    EXPECT_EQ(rest, expected_rest + "\r\n");
  }
}

// Writes without Stream or Flush, so Close alone must bring all three lines to the file.
// "O\"Brien" shows quote doubling, "a;b" shows a separator kept inside quotes, and "x  " shows
// trailing blanks dropped.
TEST(BasicDriver, GoldenBytesOfAHeaderAndTwoRows) {
  TempDirForTest dir;
  ExportRecord rec;
  File file = ExportFile(dir.File("Result.csv"), rec);
  ASSERT_TRUE(file.Create());
  ASSERT_TRUE(file.Open(0x22));
  const std::array<std::array<std::string_view, 3>, 3> rows = {{
      {"ID", "NAME", "NOTE"},
      {"1", "O\"Brien", "a;b"},
      {"2", "", "x  "},
  }};
  for (const auto& row : rows) {
    // Blanks the whole record before each row is filled; the 22 fields no row sets stay "".
    file.Clear();
    for (size_t i = 0; i < row.size(); ++i) rec.FIELD[i] = row[i];
    ASSERT_TRUE(file.Add());
  }
  ASSERT_TRUE(file.Close());
  std::string tail;
  for (int i = 0; i < 22; ++i) tail += R"(;"")";
  EXPECT_EQ(dir.Read("Result.csv"), R"("ID";"NAME";"NOTE")" + tail + "\r\n" +
                                        R"("1";"O""Brien";"a;b")" + tail + "\r\n" +
                                        R"("2";"";"x")" + tail + "\r\n");
}

// A line longer than the room a line starts with: every field full, of quotes, so each
// doubles; the lines before and after stay whole.
TEST(BasicDriver, LinesOfEveryFieldFullOfQuotesAreWrittenWhole) {
  TempDirForTest dir;
  ExportRecord rec;
  File file = ExportFile(dir.File("Result.csv"), rec);
  ASSERT_TRUE(file.Create());
  ASSERT_TRUE(file.Open(0x22));
  ASSERT_TRUE(file.Stream());
  rec.FIELD[0] = "a";
  ASSERT_TRUE(file.Add());
  // Each field becomes 510 quotes within its own 2, so 512 bytes. The line is 25 × 512 + 24
  // separators + CR LF = 12826 bytes. That is far past the 4173 bytes the driver first asks for (3
  // × 25 + 2 + 4096), so the line must ask for more room while it is being written.
  for (FixedString<255>& field : rec.FIELD) field = std::string(255, '"');
  ASSERT_TRUE(file.Add());
  // Clears the quote-filled fields, so the third line holds "z" in FIELD25 only.
  file.Clear();
  rec.FIELD[24] = "z";
  ASSERT_TRUE(file.Add());
  ASSERT_TRUE(file.Close()) << Error();
  std::string first = R"("a")";
  std::string full;
  std::string last;
  for (int i = 0; i < 24; ++i) {
    first += R"(;"")";
    last += R"("";)";
  }
  last += R"("z")";
  for (int i = 0; i < 25; ++i) full += (i > 0 ? ";" : "") + ('"' + std::string(510, '"') + '"');
  EXPECT_EQ(dir.Read("Result.csv"), first + "\r\n" + full + "\r\n" + last + "\r\n");
}

TEST(BasicDriver, SeparatorComesFromTheDriverString) {
  struct Case {
    std::string_view options;
    std::string_view line;
  };
  // Empty options give ','. The option name is matched without regard to case, and "/comma=9"
  // gives a tab. COUNT is written bare, as -12, and the quotes inside NOTE are doubled.
  constexpr Case kCases[] = {
      {"", "\"ab\",-12,\"n \"\"q\"\"\"\r\n"},
      {"/COMMA=59", "\"ab\";-12;\"n \"\"q\"\"\"\r\n"},
      {"/comma=9", "\"ab\"\t-12\t\"n \"\"q\"\"\"\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.options);
    TempDirForTest dir;
    SmallRecord rec;
    File file(
        TextFileDeclaration(dir.File("s.csv"), SmallRecord::Layout(), &rec, std::string(c.options)),
        MakeBasicDriver());
    rec.NAME = "ab";
    rec.COUNT = -12;
    rec.NOTE = "n \"q\"";
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(file.Open(kReadWrite));
    ASSERT_TRUE(file.Add());
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(dir.Read("s.csv"), c.line);
  }
}

// No digit follows "/COMMA=", so the driver's configuration fails. Create then posts
// kFileSystemError, and Listing shows that no file was made.
TEST(BasicDriver, InvalidSeparatorIsReported) {
  TempDirForTest dir;
  SmallRecord rec;
  File file(TextFileDeclaration(dir.File("s.csv"), SmallRecord::Layout(), &rec, "/COMMA=x"),
            MakeBasicDriver());
  EXPECT_FALSE(file.Create());
  EXPECT_EQ(ErrorCode(), kFileSystemError);
  EXPECT_EQ(dir.Listing(), "");
}

TEST(BasicDriver, ReadsItsOwnLinesBack) {
  struct Case {
    std::string_view name, content;
    std::string_view field_name, note;
    int32_t count;
  };
  // The "line break inside quotes" case keeps CR LF inside the quoted value; a trailing CR is
  // dropped only from unquoted text. "cut to the field" has no line end at all.
  constexpr Case kCases[] = {
      {"crlf", "\"ab\";7;\"x;y\"\r\n", "ab", "x;y", 7},
      {"lf", "\"ab\";7;\"x\"\n", "ab", "x", 7},
      {"doubled quotes", "\"a\"\"b\";0;\"\"\"\"\r\n", "a\"b", "\"", 0},
      {"unquoted", "ab;3;cd\r\n", "ab", "cd", 3},
      {"missing fields are cleared", "\"ab\"\r\n", "ab", "", 0},
      {"line break inside quotes", "\"a\r\nb\";1;\"\"\r\n", "a\r\nb", "", 1},
      {"cut to the field", "\"abcdefghijkl\";1;\"\"", "abcdefghij", "", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDirForTest dir;
    dir.Write("in.csv", c.content);
    SmallRecord rec;
    // Stale values, so a case whose line lacks a field shows that field cleared: texts blank,
    // numbers 0.
    rec.NOTE = "stale";
    rec.COUNT = 99;
    File file(TextFileDeclaration(dir.File("in.csv"), SmallRecord::Layout(), &rec, "/COMMA=59"),
              MakeBasicDriver());
    ASSERT_TRUE(file.Open(kReadOnly));
    ASSERT_TRUE(file.Next());
    EXPECT_EQ(rec.NAME.str(), c.field_name);
    EXPECT_EQ(rec.COUNT, c.count);
    EXPECT_EQ(rec.NOTE.str(), c.note);
    // Each input holds one line, so a second Next finds nothing and posts kRecordNotAvailable.
    EXPECT_FALSE(file.Next());
    EXPECT_EQ(ErrorCode(), kRecordNotAvailable);
  }
}

}  // namespace
}  // namespace platform::files
