/*
 * Exercises ODBCQueryClass against each configured ODBC backend, through the fixture's shared
 * object q() on ODBCFILE or through a fresh object on a file over a test table. Each test builds
 * its tables with RunSql, runs Execute, then reads with Next, ColumnData, ColumnValue or
 * FillQueue. It then checks the values, the column buffer's length, the error fields and the
 * dialogs recorded by dialogs_. An expected dialog is declared to dialogs_ before the call that
 * shows it, and seen() is checked afterwards for its text and count. A second suite runs only on
 * PostgreSQL, for tests that change Glo.ConnectString.
 */
#include "catalog/odbc_query.h"

#include <string>

#include <gtest/gtest.h>

#include "catalog/catalog_readers.h"
#include "catalog/globals.h"
#include "catalog/odbc_query_testing.h"
#include "platform/core/error_state.h"
#include "platform/core/fixed_string.h"
#include "platform/core/message.h"
#include "platform/core/queue.h"
#include "platform/core/record.h"
#include "platform/files/odbc/connect_string.h"
#include "platform/files/odbc/odbc_driver.h"
#include "platform/files/odbc/odbc_handle.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/odbc_sources.h"

namespace catalog {
namespace {

using platform::CString;
using platform::Queue;
using platform::RecordLayout;
using platform::testing::DialogScript;
using platform::testing::OdbcBackend;

// `bytes` bytes of ASCII letters.
std::string Letters(size_t bytes) {
  // Cycling through 'a'..'z' makes every byte a one-byte character, so byte counts equal character
  // counts and no cut can fall inside a character.
  std::string s;
  for (size_t i = 0; i < bytes; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

struct TwoTexts {
  CString<50> A;
  CString<50> B;
  static const RecordLayout& Layout() {
    // Built once on first use; its two text fields take columns 1 and 2 of a result in FillQueue.
    static const RecordLayout layout = platform::MakeLayout<TwoTexts>(
        "TT", platform::Field<&TwoTexts::A>("A"), platform::Field<&TwoTexts::B>("B"));
    return layout;
  }
};

struct OneText {
  CString<50> A;
  static const RecordLayout& Layout() {
    static const RecordLayout layout =
        platform::MakeLayout<OneText>("OT", platform::Field<&OneText::A>("A"));
    return layout;
  }
};

// With a two-column result, N and LABEL take the columns, while C and D show what FillQueue leaves
// in fields past the last column.
struct FourFields {
  int32_t N = 0;
  CString<50> LABEL;
  CString<50> C;
  int32_t D = 0;
  static const RecordLayout& Layout() {
    static const RecordLayout layout = platform::MakeLayout<FourFields>(
        "FF", platform::Field<&FourFields::N>("N"), platform::Field<&FourFields::LABEL>("LABEL"),
        platform::Field<&FourFields::C>("C"), platform::Field<&FourFields::D>("D"));
    return layout;
  }
};

class OdbcQueryTest : public QueryObjectTest {
 protected:
  // Table `rows15`: n = 1..15 with label "row n".
  void MakeRows() {
    // An ASSERT inside this void helper ends only the helper, not the test that called it.
    ASSERT_TRUE(RunSql(
        {"DROP TABLE IF EXISTS rows15", "CREATE TABLE rows15 (n INTEGER, label VARCHAR(20))"}));
    // One INSERT per row, so row i has n = i and label 'row i'; the FillQueue tests rely on this
    // sequence under ORDER BY n.
    for (int i = 1; i <= 15; ++i) {
      const std::string sql =
          "INSERT INTO rows15 VALUES (" + std::to_string(i) + ", 'row " + std::to_string(i) + "')";
      ASSERT_TRUE(RunSql({sql}));
    }
  }

  // An ODBC file over the table `name` with the record `record` of `layout`.
  platform::files::File TableFile(std::string name, const RecordLayout& layout, void* record) {
    // The owner is the fixture's connect string, so the file reaches the same data source as
    // ODBCFILE; its layout and record make ColumnValue read record fields instead of the
    // statement.
    platform::files::FileDeclaration decl;
    decl.label = "QRECFILE";
    decl.name = std::move(name);
    decl.owner = ConnectString();
    decl.layout = &layout;
    decl.record = record;
    return platform::files::File(std::move(decl), platform::files::MakeOdbcDriver());
  }

  DialogScript dialogs_;
};

struct ValueCase {
  std::string_view name;
  std::string value;
  // Growth gives the value's length plus 100: a 512-byte value reads 511 bytes first, the
  // indicator says 512, so the buffer becomes 612.
  int32_t buffer_after;  // ColumnDataBufferLength() of a new object after the read
};

// Each length sits at a boundary of the 512-byte start. 511 bytes plus the terminator fit. 510
// letters plus a 2-byte character make 512 bytes: the first read stops inside the character, but
// the read after growing to 612 brings it whole. 509 letters, a 3-byte character and a letter make
// 513, hence 613.
std::vector<ValueCase> ValueCases() {
  return {
      {"511 bytes fit", Letters(511), 512},
      {"512 bytes grow the buffer", Letters(512), 612},
      {"3000 bytes", Letters(3000), 3100},
      {"cut inside a 2-byte character", Letters(510) + "\xC3\xA9", 612},
      {"cut inside a 3-byte character", Letters(509) + "\xE2\x82\xAC" + "x", 613},
      {"multibyte throughout",
       [] {
         std::string s;
         while (s.size() < 2999) s += "\xE2\x82\xAC";  // 3000 bytes, 1000 characters
         return s;
       }(),
       3100},
  };
}

// A fresh object per case starts at 512 bytes, so each expected length depends only on that case's
// value, not on earlier reads.
TEST_P(OdbcQueryTest, ValuesOfEveryLengthComeBackWhole) {
  const std::vector<ValueCase> cases = ValueCases();
  ASSERT_TRUE(
      RunSql({"DROP TABLE IF EXISTS vals", "CREATE TABLE vals (id INTEGER, v VARCHAR(6000))"}));
  for (size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(
        RunSql({"INSERT INTO vals VALUES (" + std::to_string(i) + ", '" + cases[i].value + "')"}));
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const ValueCase& c = cases[i];
    SCOPED_TRACE(c.name);
    ODBCQueryClass fresh;
    fresh.Init(ODBCFILE);
    ASSERT_FALSE(fresh.Execute("SELECT v FROM vals WHERE id = " + std::to_string(i)));
    ASSERT_FALSE(fresh.Next());
    // The answer and ColumnDataBuffer must agree: the view points into the grown buffer, not into
    // the one it replaced.
    EXPECT_EQ(fresh.ColumnData(1), c.value);
    EXPECT_EQ(fresh.ColumnDataBufferLength(), c.buffer_after);
    EXPECT_EQ(std::string(fresh.ColumnDataBuffer()), c.value);
  }
}

// One object reads the rows in order, so each length is the buffer carried from the row before:
// 511 fits 512, 700 grows it to 800 and 5000 to 5100, while the short value and the NULL keep
// 5100.
TEST_P(OdbcQueryTest, BufferGrowsForEachLongerValueAndNeverShrinks) {
  ASSERT_TRUE(RunSql({"DROP TABLE IF EXISTS seq", "CREATE TABLE seq (id INTEGER, v VARCHAR(6000))",
                      "INSERT INTO seq VALUES (1, '" + Letters(511) + "')",
                      "INSERT INTO seq VALUES (2, '" + Letters(700) + "')",
                      "INSERT INTO seq VALUES (3, '" + Letters(5000) + "')",
                      "INSERT INTO seq VALUES (4, 'short')", "INSERT INTO seq VALUES (5, NULL)"}));
  struct Step {
    std::string value;
    int32_t buffer;
  };
  const Step kSteps[] = {
      {Letters(511), 512}, {Letters(700), 800}, {Letters(5000), 5100}, {"short", 5100}, {"", 5100}};
  ASSERT_FALSE(q().Execute("SELECT v FROM seq ORDER BY id"));
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.value.size());
    ASSERT_FALSE(q().Next());
    EXPECT_EQ(q().ColumnData(1), step.value);
    EXPECT_EQ(q().ColumnDataBufferLength(), step.buffer);
  }
  // After the fifth row, NEXT finds no further row and answers true.
  EXPECT_TRUE(q().Next());
}

TEST_P(OdbcQueryTest, NullReadsAsEmpty) {
  // Column 2 is read first, so the NULL read of column 1 comes after a non-empty value and shows
  // the buffer emptied rather than still holding x.
  ASSERT_FALSE(q().Execute("SELECT NULL, 'x'"));
  ASSERT_FALSE(q().Next());
  EXPECT_EQ(q().ColumnData(2), "x");
  EXPECT_EQ(q().ColumnData(1), "");
  EXPECT_EQ(q().ColumnValue(1), "");
}

TEST_P(OdbcQueryTest, ColumnPastTheLastShowsTheStopTextAndLeavesTheEmptyText) {
  ASSERT_FALSE(q().Execute("SELECT 'one', 'two'"));
  ASSERT_FALSE(q().Next());
  EXPECT_EQ(q().ColumnData(2), "two");
  // ColumnData compares n with ColumnCount before reading: 3 > 2 shows the stop box and answers
  // the buffer just set to empty, with no SQLGetData.
  dialogs_.ExpectStop("Error: Attempt to get column 3 when only 2 columns were returned.");
  EXPECT_EQ(q().ColumnData(3), "");
  EXPECT_STREQ(q().ColumnDataBuffer(), "");
  ASSERT_EQ(dialogs_.seen().size(), 1u);
  EXPECT_EQ(dialogs_.seen()[0].text,
            "Error: Attempt to get column 3 when only 2 columns were returned.");
}

TEST_P(OdbcQueryTest, ColumnCountAndNamesDescribeTheResult) {
  MakeRows();
  ASSERT_FALSE(q().Execute("SELECT n, label FROM rows15"));
  EXPECT_EQ(q().ColumnCount(), 2);
  EXPECT_EQ(q().ColumnName(1), "n");
  EXPECT_EQ(q().ColumnName(2), "label");
  // Column 3 fails in SQLDescribeCol and column 0 is refused by the range check before any call;
  // both answer empty.
  EXPECT_EQ(q().ColumnName(3), "");
  EXPECT_EQ(q().ColumnName(0), "");
}

// The query window sorts a column by value when the result says it holds numbers: integers,
// decimals and floats of every width, a computed number too; texts and dates do not.
TEST_P(OdbcQueryTest, NumericColumnsAreToldByTheirResultType) {
  ASSERT_TRUE(RunSql({"DROP TABLE IF EXISTS typed",
                      "CREATE TABLE typed (i INTEGER, s SMALLINT, b BIGINT, d NUMERIC(10,2), "
                      "r REAL, f DOUBLE PRECISION, t VARCHAR(10), dt DATE)",
                      "INSERT INTO typed VALUES (1, 2, 3, 4.5, 0.5, 1e300, 'x', '2024-01-02')"}));
  // The types are read once, by Execute through ReadColumnTypes, so ColumnIsNumeric needs no
  // current row; i + 1 counts as numeric by its result type.
  ASSERT_FALSE(q().Execute("SELECT i, s, b, d, r, f, t, dt, i + 1 AS next FROM typed"));
  const bool kNumeric[] = {true, true, true, true, true, true, false, false, true};
  for (int32_t n = 1; n <= static_cast<int32_t>(std::size(kNumeric)); ++n) {
    SCOPED_TRACE(q().ColumnName(n));
    EXPECT_EQ(q().ColumnIsNumeric(n), kNumeric[n - 1]);
  }
  // 0 and 10 lie outside the nine columns and answer false by the range check.
  EXPECT_FALSE(q().ColumnIsNumeric(0));
  EXPECT_FALSE(q().ColumnIsNumeric(10));

  // A failed statement has no columns, so none is numeric; the next result is read anew.
  dialogs_.ExpectMessage("Error:", platform::kButtonOk);
  // STATEMENTHANDLE is 0 after the failure, so ReadColumnTypes leaves column_types_ empty.
  EXPECT_TRUE(q().Execute("SELECT * FROM no_such_table"));
  EXPECT_FALSE(q().ColumnIsNumeric(1));
  // Column 1 was numeric in the earlier result and is text here, showing that each Execute
  // replaces the types.
  ASSERT_FALSE(q().Execute("SELECT t, i FROM typed"));
  EXPECT_FALSE(q().ColumnIsNumeric(1));
  EXPECT_TRUE(q().ColumnIsNumeric(2));
}

TEST_P(OdbcQueryTest, FillQueueStopsAtTheMaximumCountingTheHeader) {
  MakeRows();
  struct Case {
    int32_t maximum;
    bool unlimited;
    size_t records;
  };
  // maximum counts the header. 1 stops before any row; 10 gives the header and nine rows;
  // unlimited ignores maximum and reads all 15 rows plus the header. 0 without unlimited still
  // keeps the header, which is added before the first check.
  constexpr Case kCases[] = {
      {1, false, 1}, {10, false, 10}, {0, true, 16}, {5, true, 16}, {0, false, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.maximum << (c.unlimited ? " unlimited" : ""));
    Queue<TwoTexts> queue;
    // The stale value must be replaced: FillQueue clears the buffer and ends on Get(1), which
    // leaves the header row there.
    queue.buffer.A = "stale";
    ASSERT_FALSE(q().Execute("SELECT n, label FROM rows15 ORDER BY n"));
    q().FillQueue(queue, c.maximum, c.unlimited);
    ASSERT_EQ(queue.Records(), c.records);
    EXPECT_EQ(queue.entry(1).A, "n");
    EXPECT_EQ(queue.entry(1).B, "label");
    EXPECT_EQ(queue.buffer.A, "n");  // the header row is left in the buffer
    EXPECT_EQ(queue.Pointer(), 1u);
    for (size_t row = 2; row <= queue.Records(); ++row) {
      EXPECT_EQ(queue.entry(row).A.str(), std::to_string(row - 1));
      EXPECT_EQ(queue.entry(row).B.str(), "row " + std::to_string(row - 1));
    }
  }
}

TEST_P(OdbcQueryTest, FillQueueWithFewerFieldsThanColumnsFillsOnlyTheQueuesFields) {
  MakeRows();
  Queue<OneText> queue;
  ASSERT_FALSE(q().Execute("SELECT label, n FROM rows15 ORDER BY n"));
  // The queue has one field, so filled is min(2, 1) = 1: only column 1, label, is read, and n is
  // never fetched; maximum 3 keeps the header and two rows.
  q().FillQueue(queue, 3, false);
  ASSERT_EQ(queue.Records(), 3u);
  EXPECT_EQ(queue.entry(1).A, "label");
  EXPECT_EQ(queue.entry(2).A, "row 1");
  EXPECT_EQ(queue.entry(3).A, "row 2");
}

TEST_P(OdbcQueryTest, FillQueueWithMoreFieldsThanColumnsLeavesTheRestBlank) {
  MakeRows();
  Queue<FourFields> queue;
  // Fields past the two columns are never written and ClearBuffer blanks them, so these stale
  // values must not reach any entry.
  queue.buffer.C = "stale";
  queue.buffer.D = 9;
  ASSERT_FALSE(q().Execute("SELECT n, label FROM rows15 ORDER BY n"));
  q().FillQueue(queue, 0, true);
  ASSERT_EQ(queue.Records(), 16u);
  EXPECT_EQ(queue.entry(1).N, 0);  // the name "n" has no numeric value
  EXPECT_EQ(queue.entry(1).LABEL, "label");
  for (size_t row = 1; row <= queue.Records(); ++row) {
    SCOPED_TRACE(row);
    if (row > 1) {
      EXPECT_EQ(queue.entry(row).N, static_cast<int32_t>(row - 1));
    }
    EXPECT_EQ(queue.entry(row).C, "");
    EXPECT_EQ(queue.entry(row).D, 0);
  }
}

TEST_P(OdbcQueryTest, FailingStatementShowsTheMessageWithThePasswordMaskedAndKeepsTheErrors) {
  // A successful statement comes first, so the test shows a failure resetting a nonzero
  // STATEMENTHANDLE to 0.
  ASSERT_FALSE(q().Execute("SELECT 1"));
  EXPECT_NE(q().STATEMENTHANDLE, 0);
  dialogs_.ExpectMessage("Error:File System Error|Backend error:", platform::kButtonOk);
  const std::string sql = "SELECT * FROM no_such_table";
  EXPECT_TRUE(q().Execute(sql));

  ASSERT_EQ(dialogs_.seen().size(), 1u);
  const platform::MessageRequest shown = dialogs_.seen()[0];
  const std::string owner = ConnectString();
  // The expected text is built as ShowStatementError builds it: trailing line breaks removed, then
  // passwords masked in both the driver's text and the owner.
  std::string driver_text = platform::FileError();
  while (!driver_text.empty() && (driver_text.back() == '\n' || driver_text.back() == '\r')) {
    driver_text.pop_back();
  }
  EXPECT_EQ(shown.text,
            "Error:File System Error|Backend error:" + platform::files::MaskPasswords(driver_text) +
                "|Owner:" + platform::files::MaskPasswords(owner) + "|Query:" + sql);
  // The driver's text ends without a line break, so the message has no empty line.
  EXPECT_EQ(shown.text.find("\n|Owner:"), std::string::npos);
  // Only the PostgreSQL source has a password in its connect string, so the masking is checked
  // there.
  if (backend() == OdbcBackend::kPostgres) {
    EXPECT_NE(shown.text.find("|Owner:DSN=pex_pg;UID=" + sources().pg_user() + ";PWD=*****|Query:"),
              std::string::npos)
        << shown.text;
    EXPECT_EQ(shown.text.find(sources().pg_password()), std::string::npos) << shown.text;
    // The file keeps the real password: it is what connects.
    EXPECT_NE(owner.find(";PWD=" + sources().pg_password()), std::string::npos);
  }
  EXPECT_EQ(shown.caption, "");
  EXPECT_EQ(shown.icon, "");
  EXPECT_NE(platform::FileError().find("no_such_table"), std::string::npos);

  // Execute took these from the thread's error state before the message; LASTFILEERROR is a
  // CString<100>, so it is compared with the driver's text cut by CutUtf8 to 99 bytes.
  EXPECT_EQ(q().LASTERRORCODE, 90);
  EXPECT_EQ(q().LASTERROR, "File System Error");
  EXPECT_EQ(q().LASTFILEERROR.view(), platform::CutUtf8(platform::FileError(), 99));
  EXPECT_EQ(q().LASTFILEERRORCODE.str(), platform::FileErrorCode());
  EXPECT_FALSE(q().LASTFILEERRORCODE.empty());
  EXPECT_EQ(q().STATEMENTHANDLE, 0);
  // With no handle, CurrentStatement answers 0, so neither call reaches the driver.
  EXPECT_EQ(q().ColumnCount(), 0);
  EXPECT_EQ(q().ColumnName(1), "");
}

TEST_P(OdbcQueryTest, SuccessClearsTheErrorFields) {
  dialogs_.ExpectMessage("Error:", platform::kButtonOk);
  // Execute assigns all four error fields after every run, so the values this failure leaves must
  // be overwritten by the success below.
  EXPECT_TRUE(q().Execute("SELECT * FROM no_such_table"));
  EXPECT_FALSE(q().Execute("SELECT 1"));
  EXPECT_EQ(q().LASTERRORCODE, 0);
  EXPECT_EQ(q().LASTERROR, "");
  EXPECT_EQ(q().LASTFILEERROR, "");
  EXPECT_EQ(q().LASTFILEERRORCODE, "");
}

TEST_P(OdbcQueryTest, UpdateThatTouchesNoRowIsSuccess) {
  MakeRows();
  // An UPDATE has no result set: Execute succeeds, SQLNumResultCols gives 0 and no message is
  // shown.
  EXPECT_FALSE(q().Execute("UPDATE rows15 SET label = 'x' WHERE n = -1"));
  EXPECT_EQ(q().LASTERRORCODE, 0);
  EXPECT_EQ(q().ColumnCount(), 0);
  EXPECT_TRUE(dialogs_.seen().empty());
}

TEST_P(OdbcQueryTest, FailedConnectShowsTheConnectError) {
  // The Owner part of the message shows that the file connects with this changed string; Open
  // fails, so the SQL property is never set and the connect error is what the message carries.
  Glo.ConnectString = "DSN=no_such_source";
  dialogs_.ExpectMessage("Error:File System Error|Backend error:", platform::kButtonOk);
  EXPECT_TRUE(q().Execute("SELECT 1"));
  ASSERT_EQ(dialogs_.seen().size(), 1u);
  const std::string text = dialogs_.seen()[0].text;
  EXPECT_NE(text.find("Data source name not found"), std::string::npos) << text;
  EXPECT_NE(text.find("|Owner:DSN=no_such_source|Query:SELECT 1"), std::string::npos) << text;
  EXPECT_EQ(q().LASTERRORCODE, 90);
  EXPECT_EQ(q().STATEMENTHANDLE, 0);
}

TEST_P(OdbcQueryTest, ColumnValueReadsTheFilesRecordWhenItHasFields) {
  ASSERT_TRUE(RunSql({"DROP TABLE IF EXISTS qrec", "CREATE TABLE qrec (a INTEGER, b VARCHAR(20))",
                      "INSERT INTO qrec VALUES (7, 'seven')"}));
  struct Rec {
    int32_t A = 0;
    CString<21> B;
    static const RecordLayout& Layout() {
      static const RecordLayout layout = platform::MakeLayout<Rec>(
          "QR", platform::Field<&Rec::A>("A"), platform::Field<&Rec::B>("B"));
      return layout;
    }
  } rec;
  // A file over qrec whose two-field record makes ColumnValue read record fields; the third
  // column, 'extra', has no field.
  platform::files::File file = TableFile("qrec", Rec::Layout(), &rec);
  ODBCQueryClass query;
  query.Init(file);
  // Init takes RECORD from the file, which is the struct passed to TableFile.
  EXPECT_EQ(query.RECORD, &rec);
  ASSERT_FALSE(query.Execute("SELECT a, b, 'extra' FROM qrec"));
  ASSERT_FALSE(query.Next());
  // The INTEGER field comes back as text through GetFieldText.
  EXPECT_EQ(query.ColumnValue(1), "7");
  EXPECT_EQ(query.ColumnValue(2), "seven");
  dialogs_.ExpectMessage(
      "Attempt to get value for column 3, but file structure doesn't have that many fields.",
      platform::kButtonOk);
  // Column 3 is past the layout's two fields and the file has fields, so ColumnValue shows the
  // message and answers empty instead of reading the statement.
  EXPECT_EQ(query.ColumnValue(3), "");
  EXPECT_TRUE(query.Next());
}

TEST_P(OdbcQueryTest, FillQueueReadsValuesLongerThanTheBufferWhole) {
  struct LongText {
    CString<2001> V;
    static const RecordLayout& Layout() {
      static const RecordLayout layout =
          platform::MakeLayout<LongText>("LT", platform::Field<&LongText::V>("V"));
      return layout;
    }
  };
  // 511 bytes fit the starting buffer and 2000 grows it during the fill; the short value after
  // them must not keep bytes of the longer one.
  ASSERT_TRUE(
      RunSql({"DROP TABLE IF EXISTS qlong", "CREATE TABLE qlong (id INTEGER, v VARCHAR(2000))",
              "INSERT INTO qlong VALUES (1, '" + Letters(511) + "')",
              "INSERT INTO qlong VALUES (2, '" + Letters(2000) + "')",
              "INSERT INTO qlong VALUES (3, 'short')"}));
  ASSERT_FALSE(q().Execute("SELECT v FROM qlong ORDER BY id"));
  Queue<LongText> queue;
  q().FillQueue(queue, 0, true);
  // The header and three rows; the field is sized past 2000 bytes, so the comparison checks the
  // whole read.
  ASSERT_EQ(queue.Records(), 4u);
  EXPECT_EQ(queue.entry(2).V.str(), Letters(511));
  EXPECT_EQ(queue.entry(3).V.str(), Letters(2000));
  EXPECT_EQ(queue.entry(4).V.str(), "short");
}

TEST_P(OdbcQueryTest, FillQueueThroughAFileWithFieldsReadsItsRecord) {
  ASSERT_TRUE(RunSql({"DROP TABLE IF EXISTS qrec2", "CREATE TABLE qrec2 (a INTEGER, b VARCHAR(20))",
                      "INSERT INTO qrec2 VALUES (7, 'seven')"}));
  struct Rec {
    int32_t A = 0;
    static const RecordLayout& Layout() {
      static const RecordLayout layout =
          platform::MakeLayout<Rec>("QR", platform::Field<&Rec::A>("A"));
      return layout;
    }
  } rec;
  // With record fields, FillQueue reads through ColumnValue rather than straight from the
  // statement.
  platform::files::File file = TableFile("qrec2", Rec::Layout(), &rec);
  ODBCQueryClass query;
  query.Init(file);
  ASSERT_FALSE(query.Execute("SELECT a, b FROM qrec2"));
  Queue<TwoTexts> queue;
  // Column 2 is past the file's one field: the message, and the field stays empty.
  dialogs_.ExpectMessage(
      "Attempt to get value for column 2, but file structure doesn't have that many fields.",
      platform::kButtonOk);
  // filled is 2, so each row asks for column 2; the single row gives the single message.
  query.FillQueue(queue, 0, true);
  ASSERT_EQ(queue.Records(), 2u);
  EXPECT_EQ(queue.entry(2).A, "7");
  EXPECT_EQ(queue.entry(2).B, "");
}

TEST_P(OdbcQueryTest, AfterACatalogReadTheStatementOfTheLastExecuteIsGone) {
  MakeRows();
  ASSERT_FALSE(q().Execute("SELECT n, label FROM rows15 ORDER BY n"));
  ASSERT_EQ(q().ColumnCount(), 2);
  // Kept to show that the field is not cleared when FILE lets its statement go.
  const int64_t handle = q().STATEMENTHANDLE;
  // The reader closes and opens ODBCFILE again, which frees the statement of the Execute;
  // the reader's own statement is freed as well when it ends.
  Queue<TwoTexts> catalog_rows;
  GetPrimaryKeys(q(), catalog_rows, "rows15");
  EXPECT_EQ(q().STATEMENTHANDLE, handle);  // the field still describes the last Execute
  // A statement allocated now on the same connection, not by Execute, gets the freed handle
  // on both drivers (checked when this was written); its result is not the object's.
  const int64_t connection =
      std::stoll(ODBCFILE.GetProperty(platform::files::kPropConnectionHandle));
  // Allocated from the connection handle the file exposes, so it shares ODBCFILE's connection.
  auto other =
      platform::files::OdbcStatement::Allocate(platform::files::NumberToHandle(connection));
  ASSERT_TRUE(other.ok());
  SQLCHAR sql[] = "SELECT 'x', 'y', 'z'";
  ASSERT_TRUE(platform::files::OdbcOk(SQLExecDirect(other.value().get(), sql, SQL_NTS)));

  // CurrentStatement finds that STATEMENTHANDLE no longer matches FILE's statement-handle
  // property, so the other statement's three columns are not counted.
  EXPECT_EQ(q().ColumnCount(), 0);
  EXPECT_EQ(q().ColumnName(1), "");
  // ColumnData sees 0 columns and shows the stop box for column 1.
  dialogs_.ExpectStop("Error: Attempt to get column 1 when only 0 columns were returned.");
  EXPECT_EQ(q().ColumnData(1), "");
  EXPECT_EQ(dialogs_.seen().size(), 1u);

  Queue<TwoTexts> queue;
  queue.buffer.A = "stale";
  // ColumnCount is 0, so no name is set, the header is the cleared buffer and the row loop never
  // runs.
  q().FillQueue(queue, 0, true);
  ASSERT_EQ(queue.Records(), 1u);  // the header row alone, and empty
  EXPECT_EQ(queue.entry(1).A, "");
  EXPECT_EQ(queue.entry(1).B, "");

  // A new Execute is read again.
  ASSERT_FALSE(q().Execute("SELECT label FROM rows15 WHERE n = 3"));
  // That Execute read a new handle from the file, so reads reach the statement again.
  ASSERT_FALSE(q().Next());
  EXPECT_EQ(q().ColumnData(1), "row 3");
}

TEST_P(OdbcQueryTest, ACallerKeepsTheObjectItUsesWhenTheGlobalIsReplaced) {
  // The copy keeps the old object, with its buffer and statement, alive after the global is
  // replaced.
  std::shared_ptr<ODBCQueryClass> held = QueryObject;
  ASSERT_FALSE(held->Execute("SELECT 'kept'"));
  QueryObject = std::make_shared<ODBCQueryClass>();  // a new connection choice
  QueryObject->Init(ODBCFILE);
  ASSERT_FALSE(held->Next());
  EXPECT_EQ(held->ColumnData(1), "kept");
  // The new object has its own buffer, at the starting 512 bytes.
  EXPECT_EQ(QueryObject->ColumnDataBufferLength(), 512);
}

// Each test above runs once per backend in kOdbcBackends, named by OdbcBackendParamName.
INSTANTIATE_TEST_SUITE_P(Drivers, OdbcQueryTest,
                         ::testing::ValuesIn(platform::testing::kOdbcBackends),
                         platform::testing::OdbcBackendParamName);

// The login of the PostgreSQL test source is only in the connect string.
class OdbcQueryLoginTest : public OdbcQueryTest {};

TEST_P(OdbcQueryLoginTest, ConnectStringWithBlanksConnectsAsTheUser) {
  // Blanks after the semicolons must still log in as the user, which current_user checks against
  // the UID given.
  Glo.ConnectString = "DSN=pex_pg; UID=" + sources().pg_user() + "; PWD=" + sources().pg_password();
  ASSERT_FALSE(q().Execute("SELECT CAST(current_user AS VARCHAR(100))"));
  ASSERT_FALSE(q().Next());
  EXPECT_EQ(q().ColumnData(1), sources().pg_user());
}

TEST_P(OdbcQueryLoginTest, WrongPasswordFailsAndTheMessageMasksIt) {
  // The Owner part of the message must show these blanks as given, with only the password
  // replaced.
  Glo.ConnectString = "DSN=pex_pg; UID=" + sources().pg_user() + "; PWD=not-the-password";
  dialogs_.ExpectMessage("Error:File System Error|Backend error:", platform::kButtonOk);
  EXPECT_TRUE(q().Execute("SELECT 1"));
  EXPECT_EQ(q().LASTERRORCODE, 90);
  EXPECT_NE(q().LASTFILEERROR.str().find("password"), std::string::npos) << q().LASTFILEERROR.str();
  ASSERT_EQ(dialogs_.seen().size(), 1u);
  const std::string shown = dialogs_.seen()[0].text;
  EXPECT_NE(
      shown.find("|Owner:DSN=pex_pg; UID=" + sources().pg_user() + "; PWD=*****|Query:SELECT 1"),
      std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("not-the-password"), std::string::npos) << shown;
  // Masking applies to the message only; the global connect string keeps the password as given.
  EXPECT_EQ(Glo.ConnectString.str(),
            "DSN=pex_pg; UID=" + sources().pg_user() + "; PWD=not-the-password");
}

// A statement that fails on a later row: with a cursor (UseDeclareFetch) the PostgreSQL driver
// reads the rows in pieces of Fetch rows, so Execute succeeds and a NEXT fails. Only the end
// of the data ends a fill quietly; this failure keeps the rows read, says so and answers 1.
TEST_P(OdbcQueryLoginTest, AStatementThatFailsWhileItsRowsAreReadCutsTheFillAndSaysSo) {
  // With pieces of 100 rows, n = 1..400 arrive in four pieces; the fifth holds n = 450, where 1000
  // / (n - 450) divides by zero.
  Glo.ConnectString = ConnectString() + ";UseDeclareFetch=1;Fetch=100";
  const std::string sql = "SELECT n, 1000 / (n - 450) AS q FROM generate_series(1, 1000) AS g(n)";
  ASSERT_FALSE(q().Execute(sql));
  Queue<TwoTexts> queue;
  dialogs_.ExpectMessage("Error:File System Error|Backend error:", platform::kButtonOk);
  EXPECT_TRUE(q().FillQueue(queue, 0, /*unlimited=*/true));

  // The header and the rows before the piece that failed.
  ASSERT_EQ(queue.Records(), 401u);
  EXPECT_EQ(queue.entry(1).A, "n");
  EXPECT_EQ(queue.entry(1).B, "q");
  EXPECT_EQ(queue.entry(401).A, "400");
  // Row 400 gives 1000 / (400 - 450) = -20, the last value before the failing piece.
  EXPECT_EQ(queue.entry(401).B, "-20");
  EXPECT_EQ(queue.buffer.A, "n");  // the header row in the buffer, as after every fill

  // KeepFetchError set these from the failed NEXT, not from the Execute that succeeded.
  EXPECT_EQ(q().LASTERRORCODE, 90);
  EXPECT_EQ(q().LASTERROR, "File System Error");
  EXPECT_NE(q().LASTFILEERROR.str().find("division by zero"), std::string::npos)
      << q().LASTFILEERROR.str();
  EXPECT_FALSE(q().LASTFILEERRORCODE.empty());
  ASSERT_EQ(dialogs_.seen().size(), 1u);
  const std::string owner =
      "DSN=pex_pg;UID=" + sources().pg_user() + ";PWD=*****;UseDeclareFetch=1;Fetch=100";
  // The message is built from the same pieces as Execute's, with the query text that Execute kept
  // in sql_.
  EXPECT_EQ(dialogs_.seen()[0].text,
            "Error:File System Error|Backend error:" + q().LASTFILEERROR.str() + "|Owner:" + owner +
                "|Query:" + sql);
  EXPECT_EQ(dialogs_.seen()[0].text.find(sources().pg_password()), std::string::npos);

  // The end of the data, and the maximum, end a fill without a message.
  ASSERT_FALSE(q().Execute("SELECT n FROM generate_series(1, 250) AS g(n)"));
  // The fill empties the queue first; 250 rows end on Record Not Available, which is not a cut.
  EXPECT_FALSE(q().FillQueue(queue, 0, /*unlimited=*/true));
  EXPECT_EQ(queue.Records(), 251u);
  ASSERT_FALSE(q().Execute(sql));
  // maximum 300 stops after the header and 299 rows, within the third piece, before the failing
  // piece is fetched, so nothing is shown.
  EXPECT_FALSE(q().FillQueue(queue, 300, /*unlimited=*/false));
  EXPECT_EQ(queue.Records(), 300u);
  EXPECT_EQ(dialogs_.seen().size(), 1u);
}

// The server stopped and started again between two queries: the query that meets the broken
// connection shows its failure; the one after it runs on a new connection.
TEST_P(OdbcQueryLoginTest, AfterALostConnectionTheNextQueryConnectsAnew) {
  ASSERT_FALSE(q().Execute("SELECT 1"));
  ASSERT_TRUE(sources().RestartPostgresServer());
  dialogs_.ExpectMessage("Error:File System Error|Backend error:", platform::kButtonOk);
  // This Execute fails on the broken connection, and the driver's text says so in LASTFILEERROR.
  EXPECT_TRUE(q().Execute("SELECT 2"));
  EXPECT_NE(q().LASTFILEERROR.str().find("server closed the connection"), std::string::npos)
      << q().LASTFILEERROR.str();
  // The next Execute succeeds and reads its row, and the one message stays the only one.
  ASSERT_FALSE(q().Execute("SELECT 3"));
  ASSERT_FALSE(q().Next());
  EXPECT_EQ(q().ColumnData(1), "3");
  EXPECT_EQ(dialogs_.seen().size(), 1u);
}

// Only PostgreSQL, since these tests build connect strings for its source.
INSTANTIATE_TEST_SUITE_P(Drivers, OdbcQueryLoginTest, ::testing::Values(OdbcBackend::kPostgres),
                         platform::testing::OdbcBackendParamName);

TEST(OdbcQuery, NewObjectHasClearedFieldsAndA512ByteBuffer) {
  // Without Init, FILE stays null and the buffer is the one the constructor allocates.
  ODBCQueryClass q;
  EXPECT_EQ(q.FILE, nullptr);
  EXPECT_EQ(q.RECORD, nullptr);
  EXPECT_EQ(q.LASTERRORCODE, 0);
  EXPECT_EQ(q.LASTERROR, "");
  EXPECT_EQ(q.STATEMENTHANDLE, 0);
  EXPECT_EQ(q.ColumnDataBufferLength(), 512);
  EXPECT_STREQ(q.ColumnDataBuffer(), "");
  EXPECT_EQ(q.ColumnCount(), 0);  // no statement yet: no garbage count
}

TEST(OdbcQuery, DisposeOfANullReferenceDoesNothing) {
  std::shared_ptr<ODBCQueryClass> none;
  // Dispose resets the reference, which changes nothing for a null one.
  ODBCQueryClass::Dispose(none);
  EXPECT_EQ(none, nullptr);
  std::shared_ptr<ODBCQueryClass> one = std::make_shared<ODBCQueryClass>();
  // The weak pointer shows that the object ended once its only holder dropped it.
  std::weak_ptr<ODBCQueryClass> watch = one;
  ODBCQueryClass::Dispose(one);
  EXPECT_EQ(one, nullptr);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace catalog
