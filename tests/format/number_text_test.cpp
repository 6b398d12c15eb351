#include "format/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tonark {
namespace {

constexpr FieldCharacters kInteger = FieldCharacters::kInteger;
constexpr FieldCharacters kReal = FieldCharacters::kReal;
constexpr FieldCharacters kFreeText = FieldCharacters::kFreeText;

TEST(NumberText, ParseEditDescriptor) {
  struct Case {
    const char* descriptor;
    FieldCharacters characters;
    int width, decimals;
  } cases[] = {
      {"(F6.3)", kReal, 6, 3},     {"(1PE10.3)", kReal, 10, 3}, {"(I4)", kInteger, 4, 0},
      {"(A40)", kFreeText, 40, 0}, {"(f5.2)", kReal, 5, 2},     {"(3X)", kReal, 0, 0},
      {"(A2,I6,I6,A1)", kInteger, 6, 0},  // the first I decides, whatever stands before it
  };
  for (const auto& c : cases) {
    FieldLayout layout = ParseEditDescriptor(c.descriptor);
    EXPECT_EQ(layout.characters, c.characters) << c.descriptor;
    EXPECT_EQ(layout.width, c.width) << c.descriptor;
    EXPECT_EQ(layout.decimals, c.decimals) << c.descriptor;
  }
}

TEST(NumberText, TextToNumberReadsTypedNumbers) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"12", 12.0},             // a point is supplied: not twelve hundredths
      {"1.5e-3", 0.0015},       {"1.5E-3", 0.0015}, {"1.5-3", 0.0015},
      {"2", 2.0},               {"-0.0", 0.0},      {"1E5", 1e5},
      {"-.25", -0.25},          {"  7  ", 7.0},     {"", 0.0},
      {"          ", 0.0},      // all blank
      {std::string(40, ' ') + "1.5", 1.5},  // leading blanks do not push the number out
      {"12" + std::string(4, '\0'), 12.0},  // trailing NULs end the text like blanks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.value) << '[' << c.text << ']';
  }
}

TEST(NumberText, TextToNumberFailures) {
  // "15-3" gets its point after the exponent ("15-3."), which is no number.
  const std::string bad[] = {"abc", "-", ".", "1.2.3", "E5", "1.5E", "15-3", "1E400",
                             "inf", "NaN", "1,5", std::string("1\0" "5", 3)};
  for (const auto& text : bad) {
    EXPECT_EQ(TextToNumber(text), kFailureMarker) << '[' << text << ']';
  }
  // The marker value itself, typed, cannot be told from a failure.
  EXPECT_EQ(TextToNumber("9.99999999E+99"), kFailureMarker);
}

TEST(NumberText, CheckNumberRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    FieldCharacters characters;
    bool inRange;
  } cases[] = {
      {0.0, kReal, true},
      {-0.0, kReal, true},
      {1e100, kReal, false},
      {1e-100, kReal, false},
      {9.99999999E-99, kReal, true},
      {std::nextafter(9.99999999E-99, 0.0), kReal, false},
      {std::nextafter(9.99999999E+99, 0.0), kReal, true},
      {-9.99999999E+99, kReal, false},
      {9.99999999E-9, kInteger, true},
      {5e-9, kInteger, false},
      {9999999989.0, kInteger, true},
      {-9999999990.0, kInteger, false},
      {1e-50, kReal, true},
      {1e-50, kInteger, false},  // an integer field has its own limits
      {1e300, kFreeText, true},
      {inf, kReal, false},
      {nan, kReal, false},
      {nan, kFreeText, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckNumberRange(c.value, c.characters), c.inRange) << c.value;
  }
}

// A field text of `length` bytes holding `typed`.
std::string Field(const std::string& typed, std::size_t length = 20) {
  std::string text = typed;
  text.resize(length, ' ');
  return text;
}

TEST(NumberText, ValidateNumberTextRewritesAcceptedValues) {
  struct Case {
    const char* typed;
    FieldCharacters characters;
    const char* descriptor;
    double value;
    const char* text;
  } cases[] = {
      {"1.5", kReal, "(F6.3)", 1.5, " 1.500"},
      {"1.5e-3", kReal, "(F6.3)", 0.0015, " 0.002"},
      {"2", kReal, "(1PE10.3)", 2.0, " 2.000E+00"},
      {"12.7", kInteger, "(I4)", 12.7, "  12"},  // an integer field cuts the fraction
      {"-12.7", kInteger, "(I4)", -12.7, " -12"},
      {"-0.0", kReal, "(F5.2)", 0.0, "-0.00"},
      {".5", kReal, "(F5.2)", 0.5, " 0.50"},
  };
  for (const auto& c : cases) {
    std::string text = Field(c.typed);
    NumberCheck check = ValidateNumberText(text, c.characters, c.descriptor);
    EXPECT_EQ(check.error, 0) << c.typed;
    EXPECT_EQ(check.value, c.value) << c.typed;
    EXPECT_EQ(text, Field(c.text)) << c.typed;
  }
}

TEST(NumberText, ValidateNumberTextRefusals) {
  struct Case {
    const char* typed;
    FieldCharacters characters;
    const char* descriptor;
    const char* textAfter;  // what the field holds afterwards
  } cases[] = {
      {"1E100", kReal, "(F6.3)", "1E100"},       // out of range: text unchanged
      {"1E-100", kReal, "(F6.3)", "1E-100"},
      {"abc", kReal, "(F6.3)", "abc"},           // not a number: text unchanged
      {"12345", kInteger, "(I4)", "****"},       // does not fit: the asterisks stay
      {"100", kReal, "(F4.1)", "****"},
      {"5E9", kInteger, "(I12)", "************"},  // no 32-bit integer
      {"1.5", kReal, "(F6)", "1.5"},             // unusable descriptor
  };
  for (const auto& c : cases) {
    std::string text = Field(c.typed);
    EXPECT_EQ(ValidateNumberText(text, c.characters, c.descriptor).error, 1) << c.typed;
    EXPECT_EQ(text, Field(c.textAfter)) << c.typed;
  }
  // A text too short for the descriptor is refused and left alone.
  std::string narrow = "1.5";
  EXPECT_EQ(ValidateNumberText(narrow, kReal, "(F6.3)").error, 1);
  EXPECT_EQ(narrow, "1.5");
  // Text fields are not numbers and are left alone.
  std::string memo = Field("abc");
  EXPECT_EQ(ValidateNumberText(memo, kFreeText, "(A40)").error, 0);
  EXPECT_EQ(ValidateNumberText(memo, kFreeText, "(F6.3)").error, 0);
  EXPECT_EQ(memo, Field("abc"));
}

TEST(NumberText, FormatNumberTextAndInto) {
  EXPECT_EQ(FormatNumberText(0.25, "(F6.3)", 15), " 0.250         ");
  EXPECT_EQ(FormatNumberText(2.5, "(I4)", 15), "   3           ");  // halves away from zero
  EXPECT_EQ(FormatNumberText(1.0, "(1PE16.8)", 15), std::string(15, '*'));  // wider than 15
  EXPECT_EQ(FormatNumberText(1.0, "(Q4)", 6), "******");

  std::string line(12, '#');
  FormatNumberInto(-0.015, line, 3, 8, "(F6.3)");
  EXPECT_EQ(line, "##-0.015####");
  // The copy never reaches outside the text, however the range is given.
  std::string small(4, '#');
  FormatNumberInto(1.5, small, -1, 30, "(F6.3)");
  EXPECT_EQ(small, ".500");
  FormatNumberInto(1.5, small, 9, 12, "(F6.3)");
  EXPECT_EQ(small, ".500");
}

}  // namespace
}  // namespace tonark
