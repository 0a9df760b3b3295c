/*
 * Checks Format, Deformat and IsNumericPicture against tables of value, picture and text.
 * ExpectFormats and ExpectDeformats run each table row in one direction, while the round-trip
 * tests run both directions on the same row. The date and time reading tests pin the current date
 * with FixedNow, because two-digit years are windowed around the current year. The last test
 * writes a set of dates through every day-bearing layout and checks that reading the text back
 * gives the same date number.
 */
#include "platform/core/format.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/clock.h"

namespace platform {
namespace {

// One table row: `value` is what Format takes and Deformat should give back, `text` is what Format
// should write and Deformat takes.
struct Case {
  std::string_view value;
  std::string_view picture;
  std::string_view text;
};

// Each row is compared with EXPECT_EQ, not ASSERT, so every row runs; the SCOPED_TRACE names the
// call that produced a failing comparison.
void ExpectFormats(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "FORMAT(" << c.value << ", " << c.picture << ")");
    EXPECT_EQ(Format(c.value, c.picture), c.text);
  }
}

// Reads the same rows the other way, text back to value, so several texts may share one value (""
// and "2/30/2026" both give "0") without a clash in the Format direction.
void ExpectDeformats(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "DEFORMAT(" << c.text << ", " << c.picture << ")");
    EXPECT_EQ(Deformat(c.text, c.picture), c.value);
  }
}

// Fixes "now" at 5 January 2026 for the two-digit years DEFORMAT reads.
class FixedNow {
 public:
  // SetNowSource returns the source it replaces, and it is kept here for the destructor. With 2026
  // as the current year, WindowedYear's last year is 2046, so two-digit years fall in 1947 to
  // 2046.
  FixedNow() : previous_(SetNowSource([] { return LocalNow{{2026, 1, 5}, {12, 0, 0, 0}}; })) {}
  // Puts the earlier source back; the object must stay alive until every Deformat of a two-digit
  // year has run.
  ~FixedNow() { SetNowSource(std::move(previous_)); }

 private:
  NowSource previous_;
};

// "\xC3\xA9" is one two-byte character, so "@s2" keeps only "a" and pads one blank, while "@s3"
// takes it whole.
TEST(FormatString, CutsOnACharacterAndPads) {
  ExpectFormats({
      {"abc", "@s5", "abc  "},
      {"abc", "@s3", "abc"},
      {"abcd", "@s3", "abc"},
      {"abc", "@S2", "ab"},
      {"abc", "@s0", ""},
      {"", "@s2", "  "},
      {"a\xC3\xA9", "@s2", "a "},  // é does not fit whole: cut before it
      {"a\xC3\xA9", "@s3", "a\xC3\xA9"},
      {"a\xC3\xA9", "@s4", "a\xC3\xA9 "},
      {"abc", "s2", "ab"},  // the "@" is optional
  });
}

// Without a separator, the fill "_" in "@n_9" drops the comma grouping, while "*" keeps it. In
// "@n14-.2" the hyphen is a separator only because places follow it.
TEST(FormatNumber, WidthDecimalsAndGrouping) {
  ExpectFormats({
      {"1234.5", "@n10.2", "  1,234.50"},
      {"4550000", "@n9", "4,550,000"},
      {"4550000", "@N9", "4,550,000"},
      {"4550000", "@n_9", "  4550000"},
      {"4550", "@n09", "000004550"},
      {"45000", "@n*9", "***45,000"},
      {"4550000", "@n9_", "4 550 000"},
      {"4550000", "@n9.", "4.550.000"},
      {"4550.75", "@n_9'2", "  4550,75"},
      {"4550000.75", "@n12.'2", "4.550.000,75"},
      {"4550000.75", "@n14-.2", "  4-550-000.75"},
      {"12.34", "@n6v2", "  1234"},
      {"0.5", "@n5.2", " 0.50"},
      {"0", "@n5", "    0"},
      {"7", "N5", "    7"},
      {"abc", "@n5", "    0"},  // not a number counts as 0
      {"123456789012345678", "@n25", "  123,456,789,012,345,678"},
  });
}

// In "@n$-7.2" the currency is read before the sign, so sign_first is false and the minus follows
// the "$". In "@n-$7.2" the sign is read first and leads.
TEST(FormatNumber, SignsAndCurrency) {
  ExpectFormats({
      {"-4550.75", "@n-9.2", "-4,550.75"},
      {"-3", "@n-5", "   -3"},
      {"-3", "@n5", "   -3"},  // no sign in the picture: the minus is still shown
      {"-4550.75", "@n9.2-", "4,550.75-"},
      {"4550.75", "@n9.2-", "4,550.75 "},  // blank in the sign's place
      {"-4550.75", "@n(10.2)", "(4,550.75)"},
      {"4550.75", "@n(10.2)", " 4,550.75 "},
      {"-3", "@n05", "-0003"},
      {"42", "@n05", "00042"},
      {"-45", "@n*6", "***-45"},
      {"4550.75", "@n$9.2", "$4,550.75"},
      {"-4.5", "@n$-7.2", " $-4.50"},
      {"-4.5", "@n-$7.2", " -$4.50"},
      {"4550.75", "@n~EUR ~12.2", "EUR 4,550.75"},
      {"4550.75", "@n13.2~ EUR~", " 4,550.75 EUR"},
  });
}

// For 99.995 to two places the third decimal is 5, so the digits 9999 carry to 10000 and split
// into whole "100" and fraction "00". "-0.04" rounds to all zeros, which clears the negative flag.
TEST(FormatNumber, RoundsHalfAwayFromZero) {
  ExpectFormats({
      {"2.675", "@n4.2", "2.68"},  // on the decimal digits, not the binary value
      {"2.674", "@n4.2", "2.67"},
      {"-0.05", "@n5.1", " -0.1"},
      {"-0.04", "@n5.1", "  0.0"},  // rounds to zero: no "-0.0"
      {"9.5", "@n5", "   10"},
      {"0.95", "@n3.1", "1.0"},
      {"99.995", "@n6.2", "100.00"},
      {"0.001", "@n5.2b", "     "},  // blank when the rounded value is zero
      {"0", "@n5B", "     "},
      {"1", "@n5b", "    1"},
  });
}

// -4550.75 in "@n(9.2)" needs the body "4,550.75" (8 bytes) plus two parentheses, 10 bytes in all,
// so the 9-byte field becomes hashes. "@n_5" has no grouping, so 99999 fits in 5.
TEST(FormatNumber, TooWideIsHashes) {
  ExpectFormats({
      {"99999", "@n5", "#####"},  // 99,999 needs 6
      {"9999", "@n5", "9,999"},
      {"99999", "@n_5", "99999"},
      {"999.5", "@n3", "###"},  // rounds to 1,000
      {"-999", "@n4", "-999"},
      {"-9999", "@n_4", "####"},
      {"1", "@n0", ""},
      {"-4550.75", "@n(9.2)", "#########"},
  });
}

// A "0" before the layout number also gives two digits to the day after a month name, as "@d03"
// shows.
TEST(FormatDate, Layouts) {
  // 5 January 2026 is date 82188; 31 October 1959 is 58015.
  ExpectFormats({
      {"82188", "@d1", "1/05/26"},         {"82188", "@d01", "01/05/26"},
      {"82188", "@d2", "1/05/2026"},       {"82188", "@D02", "01/05/2026"},
      {"82188", "@d3", "JAN 5,2026"},      {"82188", "@d03", "JAN 05,2026"},
      {"82188", "@d4", "January 5, 2026"}, {"82188", "@d5", "5/01/26"},
      {"82188", "@d6", "5/01/2026"},       {"82188", "@d06", "05/01/2026"},
      {"82188", "@d7", "5 JAN 26"},        {"82188", "@d8", "5 JAN 2026"},
      {"82188", "@d9", "26/01/05"},        {"82188", "@d10", "2026/01/05"},
      {"82188", "@d11", "260105"},         {"82188", "@d12", "20260105"},
      {"82188", "@d13", "1/26"},           {"82188", "@d14", "1/2026"},
      {"82188", "@d15", "26/01"},          {"82188", "@d16", "2026/01"},
      {"82188", "@d17", "1/05/2026"},      {"82188", "@d18", "January 5, 2026"},
      {"82188", "D18", "January 5, 2026"}, {"58015", "@d2", "10/31/1959"},
      {"58015", "@d3", "OCT 31,1959"},     {"58015", "@d4", "October 31, 1959"},
  });
}

// Fractional days are truncated before conversion. 2994627, one day past 31 December 9999, is
// blanked like 0. A bad layout number or trailing text leaves the value unchanged.
TEST(FormatDate, SeparatorsEdgesAndNoDate) {
  ExpectFormats({
      {"82188", "@d6.", "5.01.2026"},  {"82188", "@d06-", "05-01-2026"},
      {"82188", "@d2_", "1 05 2026"},  {"82188", "@d1'", "1,05,26"},
      {"82188", "@d2>", "1/05/2026"},  {"82188", "@d2<80B", "1/05/2026"},
      {"82188.9", "@d12", "20260105"},                                 // the whole days count
      {"1", "@d12", "18001229"},                                       // the first date
      {"4", "@d2", "1/01/1801"},       {"72746", "@d12", "20000229"},  // leap day
      {"36222", "@d12", "19000301"},                                   // 1900 has no 29 February
      {"2994626", "@d12", "99991231"}, {"0", "@d2", "          "},
      {"", "@d2", "          "},       {"0", "@d4", "                  "},
      {"2994627", "@d12", "        "}, {"-1", "@d1", "        "},
      {"82188", "@d19", "82188"},  // unknown layouts keep the value
      {"82188", "@d0", "82188"},       {"82188", "@d2x", "82188"},
  });
}

// 17:30:05.25 is (17*3600 + 30*60 + 5)*100 + 25 + 1 = 6300526, and 8640000 is the last hundredth
// before midnight.
TEST(FormatTime, Layouts) {
  // 17:30:05.25 is 6300526; 08:05 is 2910001; 1 is midnight; 4320001 is noon.
  ExpectFormats({
      {"6300526", "@t1", "17:30"},
      {"6300526", "@t2", "1730"},
      {"6300526", "@t3", "5:30PM"},
      {"6300526", "@t03", "05:30PM"},
      {"6300526", "@t4", "17:30:05"},
      {"6300526", "@t5", "173005"},
      {"6300526", "@t6", "5:30:05PM"},
      {"6300526", "@t7", "17:30"},
      {"6300526", "@T8", "17:30:05"},
      {"6300526", "T8", "17:30:05"},
      {"2910001", "@t1", "8:05"},
      {"2910001", "@t01", "08:05"},
      {"2910001", "@t04", "08:05:00"},
      {"2910001", "@t2", "0805"},
      {"2910001", "@t3", "8:05AM"},
      {"1", "@t1", "0:00"},
      {"1", "@t01", "00:00"},
      {"1", "@t3", "12:00AM"},
      {"4320001", "@t3", "12:00PM"},
      {"8640000", "@t6", "11:59:59PM"},
      {"6300526", "@t4.", "17.30.05"},
      {"9000001", "@t4", "25:00:00"},  // a duration keeps its hours
      {"0", "@t1", "     "},
      {"0", "@t6", "          "},
      {"6300526", "@t9", "6300526"},
  });
}

// For "@s999999999", ReadNumber stops once its value passes 6553 (at 99999), so digits remain and
// the picture fails to parse.
TEST(FormatUnknown, KeepsTheValue) {
  ExpectFormats({
      {"abc", "", "abc"},
      {"abc", "@", "abc"},
      {"abc", "@s", "abc"},
      {"12", "@n", "12"},
      {"12", "@nx", "12"},
      {"12", "@n5q", "12"},
      {"12", "@n~EUR5", "12"},
      {"12", "@e12.2", "12"},
      {"12", "@s999999999", "12"},  // an absurd width is no picture
  });
}

// "5" read with "@n6v2" has implied decimals: it is padded to "005" and split into "0.05". Empty
// text has no digits and reads as 0.
TEST(Deformat, NumbersDropTheirDecoration) {
  ExpectDeformats({
      {"1234.5", "@n10.2", "  1,234.50"},
      {"-4550.75", "@n(10.2)", "(4,550.75)"},
      {"-4550.75", "@n9.2-", "4,550.75-"},
      {"4550000.75", "@n12.'2", "4.550.000,75"},
      {"12.34", "@n6v2", "  1234"},
      {"0.05", "@n6v2", "5"},
      {"4550.75", "@n$9.2", "$4,550.75"},
      {"0", "@n5", ""},
      {"abc ", "@s5", "abc "},
      {"abc", "@x", "abc"},
  });
}

// Every row must survive Format then Deformat unchanged; "@n-_11" has blank fill and no grouping,
// so eleven bytes fit -2147483630.
TEST(Deformat, NumbersComeBackExactlyThroughTheirPicture) {
  // The pictures of entries and spins that edit numbers: a LONG signed without grouping in
  // eleven places holds every value down to -2147483630 whole.
  const Case kCases[] = {
      {"7", "N3", "  7"},
      {"0", "N3", "  0"},
      {"1", "N3B", "  1"},
      {"0", "N3B", "   "},
      {"9999", "N5", "9,999"},
      {"16777215", "N10", "16,777,215"},
      {"-4", "n-5", "   -4"},
      {"-1", "@n-_11", "         -1"},
      {"16777215", "@n-_11", "   16777215"},
      {"-2147483630", "@n-_11", "-2147483630"},
      {"-2147483630", "@N-_11", "-2147483630"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.picture);
    EXPECT_EQ(Format(c.value, c.picture), c.text);
    EXPECT_EQ(Deformat(c.text, c.picture), c.value);
  }
}

// "@n" and "n" lack a width; "5" is rejected because its first character is taken as the kind and
// is not "n".
TEST(IsNumericPicture, OnlyWellFormedNumberPictures) {
  constexpr std::pair<std::string_view, bool> kCases[] = {
      {"@n5", true},   {"N3B", true},  {"n-5", true},  {"@n-_11", true}, {"@N10.2", true},
      {"@s20", false}, {"@d6", false}, {"@t1", false}, {"", false},      {"@n", false},
      {"@n5q", false}, {"@", false},   {"n", false},   {"5", false},
  };
  for (const auto& [picture, numeric] : kCases) {
    SCOPED_TRACE(picture);
    EXPECT_EQ(IsNumericPicture(picture), numeric);
  }
}

// "12:00AM" clears the hour to 0, giving time 1. "24:00" fails the hour limit of 23. "46" stays
// 2046 because it does not pass the last windowed year, while "47" would give 2047, so it falls
// back to 1947.
TEST(Deformat, DatesAndTimes) {
  FixedNow now;
  ExpectDeformats({
      {"82188", "@d1", "1/05/26"},
      {"82188", "@d02", "01/05/2026"},
      {"82188", "@d3", "JAN 5,2026"},
      {"82188", "@d4", "january 5, 2026"},
      {"82188", "@d12", "20260105"},
      {"82188", "@d11", "260105"},
      {"82188", "@d6.", "5.01.2026"},
      {"72746", "@d6", "29/02/2000"},
      {"0", "@d2", "2/30/2026"},  // no such day
      {"0", "@d2", "13/01/2026"},
      {"0", "@d2", ""},
      {"0", "@d3", "XYZ 5,2026"},
      {std::to_string(DateFromYmd(2046, 1, 1)), "@d1", "1/01/46"},  // twenty years ahead
      {std::to_string(DateFromYmd(1947, 1, 1)), "@d1", "1/01/47"},
      {"6300001", "@t1", "17:30"},
      {"6300001", "@t3", "5:30PM"},
      {"1", "@t3", "12:00AM"},
      {"4320001", "@t3", "12:00PM"},
      {"6300501", "@t5", "173005"},
      {"6300501", "@t4", "17:30:05"},
      {"0", "@t1", "24:00"},
      {"0", "@t1", ""},
  });
}

TEST(Deformat, ReadsBackWhatFormatWrites) {
  FixedNow now;
  for (int32_t date : {4, 58015, 72746, 82188, 2994626}) {
    for (int layout = 1; layout <= 18; ++layout) {
      // Layouts 13 to 16 write no day, so reading them back gives the first of the month rather
      // than the original date.
      if (layout >= 13 && layout <= 16) continue;  // month layouts drop the day
      const std::string picture = "@d" + std::to_string(layout);
      const Ymd ymd = YmdFromDate(date);
      const bool two_digit_year = picture == "@d1" || picture == "@d5" || picture == "@d7" ||
                                  picture == "@d9" || picture == "@d11";
      // Only dates inside the 1947 to 2046 window that FixedNow sets come back from a two-digit
      // year; the others are skipped.
      if (two_digit_year && (ymd.year < 1947 || ymd.year > 2046)) continue;
      SCOPED_TRACE(testing::Message() << date << " " << picture);
      EXPECT_EQ(Deformat(Format(std::to_string(date), picture), picture), std::to_string(date));
    }
  }
}

}  // namespace
}  // namespace platform
