// A control's screen text and its variable, driven through the scripted user: entries and
// spins with a numeric picture show their variable written with it and read what was typed
// back through it, while other pictures show the variable as it is. And the size a text takes
// in a control.
#include "platform/ui/control.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/fixed_string.h"
#include "platform/testing/window_test.h"
#include "platform/ui/statements.h"
#include "platform/ui/structure.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using testing::WindowTest;

constexpr ControlDecl kControls[] = {
    Entry("?Count", {4, 4, 40, 10}).Picture("@n3"),
    Spin("?Blank", {4, 16, 40, 10}).Picture("N3B"),
    Entry("?Five", {4, 28, 40, 10}).Picture("@N5"),
    Spin("?Ten", {4, 40, 60, 10}).Picture("n10"),
    Spin("?Signed", {4, 52, 40, 10}).Picture("n-5"),
    Entry("?Long", {4, 64, 60, 10}).Picture("@n-_11"),
    Entry("?Text", {4, 76, 60, 10}).Picture("@s5"),
    Button("?OkButton", "OK", {80, 4, 40, 14}),
};
constexpr WindowStructure kWindow{"test$pictures", "P1$WINDOW",     WindowKind::kPlain,
                                  "Pictures",      {0, 0, 140, 90}, kControls};
constexpr FieldId kCount = kWindow.Equate("?Count");
constexpr FieldId kBlank = kWindow.Equate("?Blank");
constexpr FieldId kFive = kWindow.Equate("?Five");
constexpr FieldId kTen = kWindow.Equate("?Ten");
constexpr FieldId kSigned = kWindow.Equate("?Signed");
constexpr FieldId kLong = kWindow.Equate("?Long");
constexpr FieldId kText = kWindow.Equate("?Text");
constexpr FieldId kOkButton = kWindow.Equate("?OkButton");
// The numbers' fields, in the order of the procedure's variables.
constexpr std::array<FieldId, 6> kNumbers = {kCount, kBlank, kFive, kTen, kSigned, kLong};

constexpr EventId kShow = 0x500;  // the variables take `values`, then DISPLAY
constexpr EventId kRedisplay = 0x501;
constexpr EventId kUpdate = 0x502;  // UPDATE, then the variables are logged
constexpr EventId kChange = 0x503;  // CHANGE(?Count, '5') and CHANGE(?Long, '-1')

class PictureTest : public WindowTest {
 protected:
  void SetUp() override {
    runtime.StartMain([this] {
      std::array<int32_t, kNumbers.size()> numbers{};
      CString<6> text;
      Window window(kWindow);
      for (size_t i = 0; i < kNumbers.size(); ++i) window.Use(kNumbers[i], numbers[i]);
      window.Use(kText, text);
      window.Open();
      // The variables as one line: "field=value ...".
      const auto variables = [&] {
        std::string line;
        for (size_t i = 0; i < kNumbers.size(); ++i) {
          line += std::to_string(kNumbers[i]) + "=" + std::to_string(numbers[i]) + " ";
        }
        return line + std::to_string(kText) + "=" + std::string(text.view());
      };
      while (window.Accept()) {
        switch (Event()) {
          case kShow:
            for (size_t i = 0; i < kNumbers.size(); ++i) numbers[i] = values[i];
            text = "ab";
            Display();
            break;
          case kRedisplay:
            Display();
            break;
          case kUpdate:
            Update();
            log.Add(variables());
            break;
          case kChange:
            Change(kCount, "5");
            Change(kLong, "-1");
            log.Add(variables());
            break;
          case kEventAccepted:
            if (Field() != kOkButton) log.Add("accepted " + variables());
            break;
          default:
            break;
        }
      }
    });
    w = user.Window("Pictures");
  }

  // Runs the procedure's answer to the user event `event` and waits for it.
  void Post(EventId event) {
    PostToWindow(w, event);
    user.WaitUntilIdle();
  }

  WindowHandle w = 0;
  // What kShow puts into the numbers; written before the event is posted.
  std::array<int32_t, kNumbers.size()> values{};
};

struct Shown {
  FieldId field;
  int32_t value;
  std::string_view screen;
};

TEST_F(PictureTest, DisplayWritesTheVariableWithItsNumericPicture) {
  // Opening showed every variable as 0: blank where the picture says so.
  EXPECT_EQ(user.ScreenText(w, kCount), "  0");
  EXPECT_EQ(user.ScreenText(w, kBlank), "   ");
  EXPECT_EQ(user.ScreenText(w, kLong), "          0");
  const std::vector<std::array<Shown, 6>> kRounds = {
      {{{kCount, 7, "  7"},
        {kBlank, 1, "  1"},
        {kFive, 9999, "9,999"},
        {kTen, 16777215, "16,777,215"},
        {kSigned, -4, "   -4"},
        {kLong, -2147483630, "-2147483630"}}},
      {{{kCount, 1000, "###"},  // too wide for its picture
        {kBlank, 0, "   "},
        {kFive, -12, "  -12"},
        {kTen, -1, "        -1"},
        {kSigned, 0, "    0"},
        {kLong, 16777215, "   16777215"}}},
  };
  for (const auto& round : kRounds) {
    for (size_t i = 0; i < round.size(); ++i) values[i] = round[i].value;
    Post(kShow);
    for (const Shown& s : round) {
      SCOPED_TRACE(::testing::Message() << "field " << s.field << " value " << s.value);
      EXPECT_EQ(user.ScreenText(w, s.field), s.screen);
    }
  }
  // A picture that is no number shows the variable as it is, unpadded.
  EXPECT_EQ(user.ScreenText(w, kText), "ab");
}

TEST_F(PictureTest, TypedNumbersAreAcceptedAsTypedAndShownWithThePicture) {
  struct Case {
    FieldId field;
    std::string_view typed;
    std::string_view variable;  // "field=value" in the logged line
    std::string_view screen;
  };
  const Case kCases[] = {
      {kCount, "42", "1=42", " 42"},
      {kBlank, "0", "2=0", "   "},
      {kBlank, "3", "2=3", "  3"},
      {kFive, "1,234", "3=1234", "1,234"},
      {kTen, "16777215", "4=16777215", "16,777,215"},
      {kSigned, "-7", "5=-7", "   -7"},
      {kLong, "-1", "6=-1", "         -1"},
      {kLong, "16777215", "6=16777215", "   16777215"},
      {kLong, "-2147483630", "6=-2147483630", "-2147483630"},
      {kText, "abc", "7=abc", "abc"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "field " << c.field << " typed " << c.typed);
    log.Clear();
    user.Type(w, c.field, c.typed);
    user.Click(w, kOkButton);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string(c.variable)), std::string::npos) << lines[0];
    EXPECT_EQ(user.ScreenText(w, c.field), c.screen);
  }
}

TEST_F(PictureTest, WhatIsTypedStaysUntilAcceptedAndUpdateReadsItThroughThePicture) {
  values = {5, 0, 0, 0, 0, 0};
  Post(kShow);
  user.Type(w, kLong, "-3");
  // The variables did not change: the redisplay leaves what is typed as typed, and the
  // controls not typed in as the picture shows their variables.
  Post(kRedisplay);
  EXPECT_EQ(user.ScreenText(w, kLong), "-3");
  EXPECT_EQ(user.ScreenText(w, kCount), "  5");
  EXPECT_EQ(user.ScreenText(w, kBlank), "   ");
  log.Clear();
  Post(kUpdate);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"1=5 2=0 3=0 4=0 5=0 6=-3 7=ab"});
}

TEST_F(PictureTest, ChangeShowsTheValueWithThePictureAndStoresIt) {
  log.Clear();
  Post(kChange);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"1=5 2=0 3=0 4=0 5=0 6=-1 7="});
  EXPECT_EQ(user.ScreenText(w, kCount), "  5");
  EXPECT_EQ(user.ScreenText(w, kLong), "         -1");
}

// The size a text takes in a control, as the display measures it (here 8 by 16 pixels a
// character, a button's face 16 by 12 more), in the window's units: whatever the control's
// own size, and in pixels while the window counts in them.
class ControlExtentTest : public WindowTest {};

TEST_F(ControlExtentTest, ATextsExtentIsWhatTheControlNeedsToShowItWhole) {
  struct Case {
    std::string_view name;
    FieldId field;
    std::string_view text;
    bool pixels;
    RectDu extent;
  };
  const Case kCases[] = {
      {"a button, its mnemonic not shown", kOkButton, "&Configure", false, {0, 0, 44, 14}},
      {"an entry", kText, "abc", false, {0, 0, 12, 8}},
      {"an empty text", kText, "", false, {0, 0, 0, 8}},
      {"in pixels", kOkButton, "&Configure", true, {0, 0, 88, 28}},
  };
  std::vector<RectDu> extents;
  runtime.StartMain([&] {
    Window window(kWindow);
    window.Open();
    for (const Case& c : kCases) {
      window.Set(0, Prop::Pixels, c.pixels ? "1" : "");
      extents.push_back(window.control(c.field)->TextExtent(c.text));
    }
  });
  runtime.Join();
  ASSERT_EQ(extents.size(), std::size(kCases));
  for (size_t i = 0; i < extents.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(extents[i].width, kCases[i].extent.width);
    EXPECT_EQ(extents[i].height, kCases[i].extent.height);
  }
}

}  // namespace
}  // namespace platform::ui
