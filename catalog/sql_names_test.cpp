/*
 * Runs SqlName over tables of names, foldings, reserved sets and quote strings, and SqlTableName
 * over owners, default owner and owner qualification. Each case runs under SCOPED_TRACE so that a
 * failure names it.
 */
#include "catalog/sql_names.h"

#include <string_view>

#include <gtest/gtest.h>

namespace catalog {
namespace {

using Folding = SqlNameRules::Folding;

// Only folding and quote are set; `reserved` stays empty, `owner_qualifies` false and
// `default_owner` empty.
SqlNameRules Rules(Folding folding, std::string_view quote = "\"") {
  SqlNameRules rules;
  rules.folding = folding;
  rules.quote = quote;
  return rules;
}

TEST(SqlName, AnyNameTheSourceWouldNotTakeBackUnquotedIsQuoted) {
  struct Case {
    std::string_view name;
    Folding folding;
    std::string_view sql;
  };
  // The non-ASCII bytes and the trailing blank of "name " each force quoting, even with folding
  // kNone.
  constexpr Case kCases[] = {
      // Plain names stay as the catalog gives them.
      {"Customers", Folding::kNone, "Customers"},
      {"x_1", Folding::kNone, "x_1"},
      {"customers", Folding::kLower, "customers"},
      {"ORDERS", Folding::kUpper, "ORDERS"},
      // Not a letter, then letters, digits or "_".
      {"Order Details", Folding::kNone, "\"Order Details\""},
      {"Customer's Notes", Folding::kNone, "\"Customer's Notes\""},
      {"Contact Name", Folding::kLower, "\"Contact Name\""},
      {"say \"hi\"", Folding::kNone, "\"say \"\"hi\"\"\""},
      {"1ta", Folding::kNone, "\"1ta\""},
      {"_x", Folding::kNone, "\"_x\""},
      {"a-b", Folding::kNone, "\"a-b\""},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       Folding::kNone,
       "\"Gr\xC3\xBC\xC3\x9F"
       "e\""},
      {"name ", Folding::kNone, "\"name \""},
      // Letters the source would fold to another case.
      {"OrderDetails", Folding::kLower, "\"OrderDetails\""},
      {"ORDERS", Folding::kLower, "\"ORDERS\""},
      {"Orders", Folding::kUpper, "\"Orders\""},
      {"OrderDetails", Folding::kNone, "OrderDetails"},
      // Reserved words, in any case: ODBC's and those servers reserve besides.
      {"order", Folding::kNone, "\"order\""},
      {"User", Folding::kNone, "\"User\""},
      {"limit", Folding::kLower, "\"limit\""},
      {"ORDER", Folding::kUpper, "\"ORDER\""},
      {"", Folding::kNone, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets fresh rules with the default double-quote.
    EXPECT_EQ(SqlName(c.name, Rules(c.folding)), c.sql);
  }
}

TEST(SqlName, TheSourcesOwnKeywordsAreReservedAndASourceWithoutAQuoteGetsNamesAsTheyAre) {
  SqlNameRules rules = Rules(Folding::kNone);
  EXPECT_EQ(SqlName("pragma", rules), "pragma");
  rules.reserved.insert("PRAGMA");
  EXPECT_EQ(SqlName("pragma", rules), "\"pragma\"");
  EXPECT_TRUE(IsReservedWord("Pragma", rules));
  EXPECT_FALSE(IsReservedWord("Pragmas", rules));
  // A quote of blanks is no quote.
  for (std::string_view quote : {"", " "}) {
    SCOPED_TRACE(quote);
    EXPECT_EQ(SqlName("Order Details", Rules(Folding::kNone, quote)), "Order Details");
  }
  // A one-character quote other than the default is doubled inside the name too.
  EXPECT_EQ(SqlName("a`b", Rules(Folding::kNone, "`")), "`a``b`");
}

TEST(SqlTableName, OnlyATableOfAnotherThanTheDefaultOwnerIsQualified) {
  // Lower folding keeps "other" bare but quotes "Other". One rules object serves every case; only
  // `owner_qualifies` changes per case.
  SqlNameRules rules = Rules(Folding::kLower);
  rules.default_owner = "public";
  struct Case {
    bool owner_qualifies;
    std::string_view owner;
    std::string_view table;
    std::string_view sql;
  };
  constexpr Case kCases[] = {
      {true, "public", "customers", "customers"},
      {true, "", "customers", "customers"},
      {true, "other", "p", "other.p"},
      {true, "My Schema", "Order Details", "\"My Schema\".\"Order Details\""},
      {true, "Other", "t", "\"Other\".t"},
      // A source that does not name tables by owner in statements.
      {false, "other", "p", "p"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.owner) + "." + std::string(c.table));
    rules.owner_qualifies = c.owner_qualifies;
    EXPECT_EQ(SqlTableName(c.owner, c.table, rules), c.sql);
  }
}

}  // namespace
}  // namespace catalog
