/*
 * Checks that ParseDescriptor accepts only one usable descriptor and that ParseFormatList expands
 * whole lists, carrying a scale factor forward. The random test ties parsing to writing: any
 * accepted item writes a field of exactly its width.
 */
#include "format/edit_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tonark {
namespace {

TEST(EditDescriptor, ParsesSingleDescriptors) {
  struct Case {
    const char* text;
    EditDescriptor expected;
  } cases[] = {
      {"(F6.3)", {FieldType::Fixed, 6, 3, 0}},
      {"F5.2", {FieldType::Fixed, 5, 2, 0}},
      {"(1PE10.3)", {FieldType::Exponent, 10, 3, 1}},
      {" ( 1P E13.5 ) ", {FieldType::Exponent, 13, 5, 1}},
      {"e22.15", {FieldType::Exponent, 22, 15, 0}},
      {"(I4)", {FieldType::Integer, 4, 0, 0}},
      {"A40", {FieldType::Text, 40, 0, 0}},
      {"(F3.0)", {FieldType::Fixed, 3, 0, 0}},
  };
  for (const auto& c : cases) {
    auto d = ParseDescriptor(c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(*d, c.expected) << c.text;
  }
}

TEST(EditDescriptor, RefusesWhatIsNotOneUsableDescriptor) {
  // Each text fails for one reason: a missing part, decimals not below the width, zero width, an
  // unknown letter, unbalanced or extra text, a repeat or second item, a lone skip or scale, or a
  // number out of range.
  const char* bad[] = {"",        "()",     "(F6)",     "(F.3)",   "(F6.6)", "(E5.6)",
                       "(I0)",    "(G10.3)", "(F6.3",   "F6.3)",   "(2F6.3)", "(I4,I4)",
                       "(3X)",    "(9PE13.5)", "(-4PE13.3)", "(A)", "(F99999.1)", "(I256)",
                       "(1P)",    "(F6.3)x"};
  for (const char* text : bad) {
    EXPECT_FALSE(ParseDescriptor(text)) << text;
  }
}

// Random descriptor texts: the parser answers or refuses, and whatever it
// accepts can be written with.
TEST(EditDescriptor, RandomTextsParseCleanlyOrFail) {
  const std::string alphabet = "()IFEAPX.,-+0123456789 ";
  std::uint64_t state = 7;
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    // A 64-bit linear congruential step; lengths run from 0 to 15, and characters use the high
    // bits, whose period is longer than that of the low bits.
    for (int n = static_cast<int>(state % 16); n > 0; --n) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      text += alphabet[(state >> 33) % alphabet.size()];
    }
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    if (auto items = ParseFormatList(text)) {
      for (const auto& d : *items) {
        // Asterisks count too: a value that does not fit still fills the whole width.
        EXPECT_EQ(WriteReal(-123.456, d).size(), static_cast<std::size_t>(d.width)) << text;
      }
    }
  }
}

TEST(EditDescriptor, ParsesListsWithRepeatsSkipsAndScale) {
  auto items = ParseFormatList("(A2,I6,I6,A1)");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 4u);
  EXPECT_EQ((*items)[0], (EditDescriptor{FieldType::Text, 2, 0, 0}));
  EXPECT_EQ((*items)[2], (EditDescriptor{FieldType::Integer, 6, 0, 0}));

  items = ParseFormatList("(F4.1, I4)");
  ASSERT_TRUE(items);
  EXPECT_EQ(items->size(), 2u);

  // 1P stays in force for the later F, as in Fortran; 0P ends it.
  items = ParseFormatList("(1P,E13.5,2F6.2,3X,0PF5.1)");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 5u);
  EXPECT_EQ((*items)[0].scale, 1);
  EXPECT_EQ((*items)[2], (EditDescriptor{FieldType::Fixed, 6, 2, 1}));
  EXPECT_EQ((*items)[3], (EditDescriptor{FieldType::Skip, 3, 0, 0}));
  EXPECT_EQ((*items)[4].scale, 0);

  EXPECT_FALSE(ParseFormatList("(I4,,I4)"));
  EXPECT_FALSE(ParseFormatList("(2(I4,F6.2))"));  // nested groups are not used
  EXPECT_FALSE(ParseFormatList("(I4,'text')"));
}

}  // namespace
}  // namespace tonark
