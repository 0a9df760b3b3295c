/*
 * Tests the parsing and conversion helpers of the UI layer. A PropertyStore built from one
 * property table normalises each value by its property's kind, ignores properties outside that
 * table, reports from Set whether a value changed and keeps indexed values apart. ParseListFormat
 * turns a list format into columns whose queue fields are numbered in order, and each column's
 * modifiers take the fields just after it. ParsePopup numbers popup entries, the locale replaces
 * the standard button captions, and dialog units convert to pixels through a font's character
 * size.
 */
#include "platform/ui/property_table.h"

#include <gtest/gtest.h>

#include "platform/ui/backend.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/list_control.h"

namespace platform::ui {
namespace {

// Each case sets one value and reads it back. For Hide, "0" or "" is stored as "" and any other
// text, "yes" included, as "1". For LineHeight, " 14 " is trimmed to "14" and text that is no
// number reads "0". Text keeps its spaces.
TEST(PropertyStore, ValuesAreNormalisedToTheirKind) {
  struct Case {
    Prop prop;
    std::string_view in;
    std::string_view out;
  };
  constexpr Case kCases[] = {
      {Prop::Hide, "1", "1"},         {Prop::Hide, "0", ""},
      {Prop::Hide, "", ""},           {Prop::Hide, "yes", "1"},
      {Prop::LineHeight, "14", "14"}, {Prop::LineHeight, " 14 ", "14"},
      {Prop::LineHeight, "x", "0"},   {Prop::Text, " a b ", " a b "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.in));
    // Each case gets a new store, so a value left by one case cannot turn the next case's Set into
    // a no-change.
    PropertyStore store(ControlProperties());
    store.Set(c.prop, c.in);
    EXPECT_EQ(store.Get(c.prop), c.out);
  }
}

TEST(PropertyStore, UnknownPropertyIsIgnored) {
  PropertyStore store(ControlProperties());
  EXPECT_EQ(store.Set(Prop::Handle, "12"), nullptr);  // a window property, not a control's
  // Nothing is stored for the ignored property: it reads as "" and the store's values stay empty.
  EXPECT_EQ(store.Get(Prop::Handle), "");
  EXPECT_TRUE(store.values().empty());
}

TEST(PropertyStore, SetAnswersWhetherTheValueChanged) {
  PropertyStore store(ControlProperties());
  EXPECT_EQ(store.Get(Prop::Color), "-1");  // initial: no colour
  // Set answers non-null only when the stored text changes, so repeating the current value answers
  // null.
  EXPECT_EQ(store.Set(Prop::Color, "-1"), nullptr);
  EXPECT_NE(store.Set(Prop::Color, "255"), nullptr);
  EXPECT_EQ(store.Set(Prop::Color, "255"), nullptr);
}

TEST(PropertyStore, IndexedPropertiesKeepOneValuePerIndex) {
  PropertyStore store(ListProperties());
  store.Set(Prop::ColumnHeader, "Owner", 2);
  store.Set(Prop::ColumnHeader, "Table", 3);
  // ColumnHeader keeps one value per index, and an index that was never set reads as "".
  EXPECT_EQ(store.Get(Prop::ColumnHeader, 2), "Owner");
  EXPECT_EQ(store.Get(Prop::ColumnHeader, 3), "Table");
  EXPECT_EQ(store.Get(Prop::ColumnHeader, 4), "");
  // A property without an index ignores it.
  store.Set(Prop::LineHeight, "14", 7);
  // The 7 given with LineHeight is dropped, so the value reads back with no index.
  EXPECT_EQ(store.Get(Prop::LineHeight), "14");
}

TEST(ListFormat, ColumnsShowQueueFieldsInOrder) {
  // Traced: "80L(2)|M~Database~@s40@" is column 0 on queue field 1. "60R(2)*~Owner~C(0)@n5@" is
  // column 1 on field 2, with its '*' taking the four fields 3 to 6. "40L#7#@s4@" is column 2 on
  // field 7.
  const auto cols = ParseListFormat("80L(2)|M~Database~@s40@60R(2)*~Owner~C(0)@n5@40L#7#@s4@");
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].width, 80);
  EXPECT_EQ(cols[0].header, "Database");
  EXPECT_EQ(cols[0].picture, "@s40@");
  EXPECT_EQ(cols[0].queue_field, 1u);
  EXPECT_EQ(cols[1].align, 'R');
  EXPECT_EQ(cols[1].header, "Owner");
  EXPECT_EQ(cols[1].queue_field, 2u);  // its colours take fields 3 to 6
  EXPECT_EQ(cols[2].queue_field, 7u);
}

TEST(ListFormat, SingleColumnWithLocator) {
  const auto cols = ParseListFormat("1020L(2)@s255@?");
  ASSERT_EQ(cols.size(), 1u);
  EXPECT_EQ(cols[0].width, 1020);
  EXPECT_EQ(cols[0].picture, "@s255@");
  EXPECT_EQ(cols[0].flags, "?");
  // An empty format yields no columns.
  EXPECT_TRUE(ParseListFormat("").empty());
}

TEST(ListFormat, ModifiersTakeTheFieldsAfterTheirColumnInOneOrder) {
  // Colours, icon, tree level, style, tip: in that order whatever order the letters have.
  struct Case {
    std::string_view format;
    size_t colours, icon, level, style, tip, next_column;
  };
  // Traced with "60L(2)PYT*I": the column itself is field 1, the four colours take 2 to 5, then
  // the icon is 6, level 7, style 8 and tip 9, although the letters come as P, Y, T, *, I. An
  // absent letter answers 0. With "60L(2)#4#T30L" the level lands at 5 and the next column at 6.
  constexpr Case kCases[] = {
      {"2000L(2)JYTS(2000)", 0, 2, 3, 4, 0, 0},  // the tree list
      {"20L(2)JY?", 0, 2, 0, 3, 0, 0},           // a menu panel's list
      {"60L(2)PYT*I", 2, 6, 7, 8, 9, 0},        {"60L(2)P30L", 0, 0, 0, 0, 2, 3},
      {"60L(2)#4#T30L", 0, 0, 5, 0, 0, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    const auto cols = ParseListFormat(c.format);
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(ModifierField(cols[0], '*'), c.colours);
    EXPECT_EQ(ModifierField(cols[0], 'I'), c.icon);
    EXPECT_EQ(ModifierField(cols[0], 'J'), c.icon);
    EXPECT_EQ(ModifierField(cols[0], 'T'), c.level);
    EXPECT_EQ(ModifierField(cols[0], 'Y'), c.style);
    EXPECT_EQ(ModifierField(cols[0], 'P'), c.tip);
    EXPECT_EQ(cols.size() > 1 ? cols[1].queue_field : 0, c.next_column);
  }
}

TEST(ListFormat, ColumnsWithColoursAndTipsTakeFiveFieldsEach) {
  // Three narrow columns of colours then tip, and a tree column with an icon.
  const auto cols = ParseListFormat("10C*P~G~@s2@10C*P~L~@s2@10C*P~S~@s2@200L(2)JT~Control~@s255@");
  // Each narrow column takes its own field, four colour fields and a tip. Column 0 is on 1, with
  // colours 2 to 5 and tip 6, so column c starts at 1 + 6c and the tree column at 19, with its
  // icon at 20 and its level at 21.
  ASSERT_EQ(cols.size(), 4u);
  const std::string_view kHeaders[] = {"G", "L", "S"};
  for (size_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(kHeaders[c]);
    EXPECT_EQ(cols[c].width, 10);
    EXPECT_EQ(cols[c].align, 'C');
    EXPECT_EQ(cols[c].header, kHeaders[c]);
    EXPECT_EQ(cols[c].picture, "@s2@");
    EXPECT_EQ(cols[c].queue_field, 1 + 6 * c);
    EXPECT_EQ(ModifierField(cols[c], '*'), 2 + 6 * c);  // text colour; the other three follow
    EXPECT_EQ(ModifierField(cols[c], 'P'), 6 + 6 * c);
  }
  EXPECT_EQ(cols[3].header, "Control");
  EXPECT_EQ(cols[3].queue_field, 19u);
  EXPECT_EQ(ModifierField(cols[3], 'J'), 20u);
  EXPECT_EQ(ModifierField(cols[3], 'T'), 21u);
  EXPECT_EQ(ModifierField(cols[3], '*'), 0u);
}

TEST(Popup, EntriesAreNumberedWithoutSeparatorsAndSubmenus) {
  // Separators and submenu headings get no number, so Copy, First, Second and Last are numbered 1
  // to 4. The brace puts First and Second at depth 1, and its close brings Last back to depth 0.
  const auto e = ParsePopup("Copy|-|More{|First|Second}|Last");
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].text, "Copy");
  EXPECT_EQ(e[0].number, 1);
  EXPECT_TRUE(e[1].separator);
  EXPECT_TRUE(e[2].submenu);
  EXPECT_EQ(e[2].text, "More");
  EXPECT_EQ(e[3].number, 2);
  EXPECT_EQ(e[3].depth, 1);
  EXPECT_EQ(e[4].number, 3);
  EXPECT_EQ(e[4].depth, 1);
  EXPECT_EQ(e[5].text, "Last");
  EXPECT_EQ(e[5].number, 4);
  EXPECT_EQ(e[5].depth, 0);
  EXPECT_TRUE(ParsePopup("").empty());
}

TEST(Locale, ButtonCaptionsComeFromClabutton) {
  EXPECT_EQ(StandardButtonCaptions()[1], "&Yes");
  // The captions are given in order, separated by commas: the three given replace the first three
  // defaults, and the rest keep theirs.
  SetLocale("CLABUTTON", "Oké,&Ja,&Nee");
  const std::vector<std::string> c = StandardButtonCaptions();
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[0], "Oké");
  EXPECT_EQ(c[2], "&Nee");
  EXPECT_EQ(c[3], "&Abort");  // not given: the default stays
  EXPECT_EQ(GetLocale("clabutton"), "Oké,&Ja,&Nee");
  // An empty value puts the defaults back for later tests in the same process.
  SetLocale("CLABUTTON", "");
  EXPECT_EQ(StandardButtonCaptions()[0], "OK");
}

TEST(DialogUnits, ConvertWithTheFontsCharacterSize) {
  constexpr TextMetrics kFont{6, 13};
  static_assert(HorizontalPixels(4, kFont) == 6);
  static_assert(VerticalPixels(8, kFont) == 13);
  // Horizontal units are quarters of the character width and vertical units are eighths of its
  // height. So x 10 gives 10 * 6 / 4 = 15, and y 20 gives 20 * 13 / 8 = 32.5, kept as 32.
  constexpr RectDu px = PixelsFromDialogUnits({10, 20, 419, 232}, kFont);
  EXPECT_EQ(px.x, 15);
  EXPECT_EQ(px.y, 32);
  EXPECT_EQ(px.width, 628);   // 419 * 6 / 4, rounded down
  EXPECT_EQ(px.height, 377);  // 232 * 13 / 8, rounded down
}

}  // namespace
}  // namespace platform::ui
