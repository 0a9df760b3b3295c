/*
 * Turns names the catalog gives into SQL text for one source. A name stays bare only when it is an
 * ASCII identifier, its letters survive the source's case folding, and no list reserves it; the
 * lists are the ODBC words, the extra server words and the source's own set. Any other name is
 * wrapped in the source's quote, with each quote inside it doubled. SqlTableName builds on SqlName
 * and adds an owner part only when the rules allow it and the owner is not the default.
 */
#include "catalog/sql_names.h"

#include <algorithm>
#include <string>

#include "platform/core/fixed_string.h"
#include "platform/core/text.h"

namespace catalog {
namespace {

// The reserved words of ODBC: a source may reserve every one of them, and most do.
constexpr std::string_view kOdbcReservedWords =
    "ABSOLUTE,ACTION,ADA,ADD,ALL,ALLOCATE,ALTER,AND,ANY,ARE,AS,ASC,ASSERTION,AT,AUTHORIZATION,"
    "AVG,BEGIN,BETWEEN,BIT,BIT_LENGTH,BOTH,BY,CASCADE,CASCADED,CASE,CAST,CATALOG,CHAR,"
    "CHAR_LENGTH,CHARACTER,CHARACTER_LENGTH,CHECK,CLOSE,COALESCE,COLLATE,COLLATION,COLUMN,"
    "COMMIT,CONNECT,CONNECTION,CONSTRAINT,CONSTRAINTS,CONTINUE,CONVERT,CORRESPONDING,COUNT,"
    "CREATE,CROSS,CURRENT,CURRENT_DATE,CURRENT_TIME,CURRENT_TIMESTAMP,CURRENT_USER,CURSOR,DATE,"
    "DAY,DEALLOCATE,DEC,DECIMAL,DECLARE,DEFAULT,DEFERRABLE,DEFERRED,DELETE,DESC,DESCRIBE,"
    "DESCRIPTOR,DIAGNOSTICS,DISCONNECT,DISTINCT,DOMAIN,DOUBLE,DROP,ELSE,END,END-EXEC,ESCAPE,"
    "EXCEPT,EXCEPTION,EXEC,EXECUTE,EXISTS,EXTERNAL,EXTRACT,FALSE,FETCH,FIRST,FLOAT,FOR,FOREIGN,"
    "FORTRAN,FOUND,FROM,FULL,GET,GLOBAL,GO,GOTO,GRANT,GROUP,HAVING,HOUR,IDENTITY,IMMEDIATE,IN,"
    "INCLUDE,INDEX,INDICATOR,INITIALLY,INNER,INPUT,INSENSITIVE,INSERT,INT,INTEGER,INTERSECT,"
    "INTERVAL,INTO,IS,ISOLATION,JOIN,KEY,LANGUAGE,LAST,LEADING,LEFT,LEVEL,LIKE,LOCAL,LOWER,"
    "MATCH,MAX,MIN,MINUTE,MODULE,MONTH,NAMES,NATIONAL,NATURAL,NCHAR,NEXT,NO,NONE,NOT,NULL,"
    "NULLIF,NUMERIC,OCTET_LENGTH,OF,ON,ONLY,OPEN,OPTION,OR,ORDER,OUTER,OUTPUT,OVERLAPS,PAD,"
    "PARTIAL,PASCAL,PLI,POSITION,PRECISION,PREPARE,PRESERVE,PRIMARY,PRIOR,PRIVILEGES,PROCEDURE,"
    "PUBLIC,READ,REAL,REFERENCES,RELATIVE,RESTRICT,REVOKE,RIGHT,ROLLBACK,ROWS,SCHEMA,SCROLL,"
    "SECOND,SECTION,SELECT,SESSION,SESSION_USER,SET,SIZE,SMALLINT,SOME,SPACE,SQL,SQLCA,SQLCODE,"
    "SQLERROR,SQLSTATE,SQLWARNING,SUBSTRING,SUM,SYSTEM_USER,TABLE,TEMPORARY,THEN,TIME,"
    "TIMESTAMP,TIMEZONE_HOUR,TIMEZONE_MINUTE,TO,TRAILING,TRANSACTION,TRANSLATE,TRANSLATION,"
    "TRIM,TRUE,UNION,UNIQUE,UNKNOWN,UPDATE,UPPER,USAGE,USER,USING,VALUE,VALUES,VARCHAR,VARYING,"
    "VIEW,WHEN,WHENEVER,WHERE,WITH,WORK,WRITE,YEAR,ZONE";

// Words that common servers reserve and the ODBC list lacks. A driver should report them as
// its keywords, but not every driver does.
constexpr std::string_view kServerReservedWords =
    "ANALYSE,ANALYZE,ARRAY,ASYMMETRIC,BINARY,CONCURRENTLY,CURRENT_CATALOG,CURRENT_ROLE,"
    "CURRENT_SCHEMA,DO,FREEZE,ILIKE,ISNULL,LATERAL,LIMIT,LOCALTIME,LOCALTIMESTAMP,NOTNULL,"
    "OFFSET,PLACING,RETURNING,SIMILAR,SYMMETRIC,TABLESAMPLE,TOP,VARIADIC,VERBOSE,WINDOW";

// Whether `word` is one of the comma-separated `words`.
bool Listed(std::string_view words, std::string_view word) {
  // The bound is `<=` and a missing comma is clipped to the end, so the word after the last comma
  // is still compared. For "ADD,ALL" the second pass has at=4 and comma=7, which gives "ALL". It
  // then sets at=8 past size 7, which ends the loop.
  for (size_t at = 0; at <= words.size();) {
    const size_t comma = std::min(words.find(',', at), words.size());
    if (words.substr(at, comma - at) == word) return true;
    at = comma + 1;
  }
  return false;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A letter, then letters, digits or "_". Characters beyond ASCII count as none of these:
// sources differ in how they read and fold them, and within the quote every source reads them.
bool IsRegularIdentifier(std::string_view name) {
  if (name.empty() || !IsAsciiLetter(name.front())) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; });
}

// Whether unquoted `name` keeps its case through the source's folding.
bool KeepsItsCase(std::string_view name, SqlNameRules::Folding folding) {
  // A name keeps its case only if folding would change none of its ASCII letters: "Orders" fails
  // under kUpper and "ORDERS" fails under kLower, so both get quoted.
  switch (folding) {
    case SqlNameRules::Folding::kUpper:
      return std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    case SqlNameRules::Folding::kLower:
      return std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    case SqlNameRules::Folding::kNone:
      return true;
  }
  return true;
}

}  // namespace

bool IsReservedWord(std::string_view word, const SqlNameRules& rules) {
  const std::string upper = platform::Upper(word);
  return Listed(kOdbcReservedWords, upper) || Listed(kServerReservedWords, upper) ||
         rules.reserved.contains(upper);
}

std::string SqlName(std::string_view name, const SqlNameRules& rules) {
  // As the test with a quote of " " shows, a quote made only of blanks clips to empty, and names
  // are then returned as they are.
  const std::string_view quote = platform::ClipView(rules.quote);
  // An empty name returns empty, never a pair of quotes.
  if (quote.empty() || name.empty()) return std::string(name);
  // All three conditions must hold to skip quoting. The reserved check ignores case, so "order" is
  // quoted even when folding is kNone.
  if (IsRegularIdentifier(name) && KeepsItsCase(name, rules.folding) &&
      !IsReservedWord(name, rules)) {
    return std::string(name);
  }
  std::string out(quote);
  // The quote is matched as a whole string, however long, and each full occurrence is written
  // twice. With quote "`", "a`b" becomes "`a``b`".
  for (size_t i = 0; i < name.size();) {
    if (name.substr(i, quote.size()) == quote) {
      out.append(quote).append(quote);
      i += quote.size();
    } else {
      out.push_back(name[i++]);
    }
  }
  out.append(quote);
  return out;
}

std::string SqlTableName(std::string_view owner, std::string_view table,
                         const SqlNameRules& rules) {
  // The owner is left off when the source does not qualify by owner, when it is empty, or when it
  // equals `default_owner` exactly. With default "public", ("public", "customers") gives
  // "customers".
  if (!rules.owner_qualifies || owner.empty() || owner == rules.default_owner) {
    return SqlName(table, rules);
  }
  // Owner and table are quoted separately, so each gets its own quote pair: "\"My Schema\".\"Order
  // Details\"".
  return SqlName(owner, rules) + "." + SqlName(table, rules);
}

}  // namespace catalog
