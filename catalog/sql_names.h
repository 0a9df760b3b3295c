// Names of tables and columns in SQL text the program builds (the query window's SELECT, the
// query builder's conditions). The catalog gives names as they are stored; a source takes a
// name back unquoted only when it is a plain identifier in the case it folds unquoted names
// to and no reserved word. Every other name is written within the source's identifier quote.
//
//   const SqlNameRules rules = GetSqlNameRules(query);   // catalog_readers.h
//   "SELECT * FROM " + SqlTableName(GTQ.OWNER, GTQ.TABLENAME, rules)
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace catalog {

// How the connected source reads names in SQL text.
struct SqlNameRules {
  // The case the source turns unquoted names into before it looks them up.
  enum class Folding { kNone, kUpper, kLower };

  // The identifier quote; empty when the source has none (names are then written as they are).
  std::string quote = "\"";
  Folding folding = Folding::kNone;
  // Reserved words in upper case, beyond the ones every source is taken to reserve.
  std::set<std::string, std::less<>> reserved;
  // Whether a table may be named with its owner in front ("owner.table").
  bool owner_qualifies = false;
  // The owner whose tables are found without naming it; empty when not known.
  std::string default_owner;
};

// Whether `word` is a reserved word of the source: one of the ODBC reserved words, a word
// that common servers reserve besides, or one of `rules.reserved`. Any case.
bool IsReservedWord(std::string_view word, const SqlNameRules& rules);

// `name`, exactly as the catalog gives it, as SQL text: unchanged when the source takes it back
// so unquoted, else within the quote with every quote inside doubled. Blanks are part of the
// name: a name that ends in one is quoted.
std::string SqlName(std::string_view name, const SqlNameRules& rules);

// The table `table` of `owner` as SQL text: its SqlName, with the owner's SqlName and "." in
// front when the source qualifies names by owner and `owner` is neither empty nor the default
// owner.
std::string SqlTableName(std::string_view owner, std::string_view table, const SqlNameRules& rules);

}  // namespace catalog
