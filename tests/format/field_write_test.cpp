#include <gtest/gtest.h>

#include <cmath>

#include "format/edit_descriptor.h"
#include "fortran_table.h"

namespace tonark {
namespace {

using testing::FromBits;
using testing::LoadTable;

EditDescriptor Descriptor(const std::string& text) {
  auto d = ParseDescriptor(text);
  EXPECT_TRUE(d) << text;
  return d.value_or(EditDescriptor{});
}

// Every row that gfortran wrote: I, F, E and 1PE fields with zero, negative
// zero, exact and near halves, width limits, tiny and huge values, Inf, NaN.
TEST(FieldWrite, AgreesWithEveryGfortranRow) {
  auto rows = LoadTable("write_table.txt");
  ASSERT_GT(rows.size(), 1000u);
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.fields.size(), 5u) << "line " << row.line;
    const auto& [kind, desc, value, expected] =
        std::tie(row.fields[0], row.fields[1], row.fields[2], row.fields[3]);
    std::string written = kind == "I" ? WriteInteger(std::stoll(value), Descriptor(desc).width)
                                      : WriteReal(FromBits(value), Descriptor(desc));
    if (written != expected && ++failures <= 20) {
      ADD_FAILURE() << "line " << row.line << ": " << desc << " of " << row.fields[4]
                    << " gave [" << written << "], gfortran [" << expected << "]";
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(FieldWrite, ExamplesOfTheDataFileAndScreens) {
  struct Case {
    const char* descriptor;
    double value;
    const char* text;
  } cases[] = {
      {"(F6.3)", 1.5, " 1.500"},
      {"(1PE13.5)", 2.0, "  2.00000E+00"},
      {"(1PE13.5)", -0.015, " -1.50000E-02"},
      {"(1PE13.5)", 0.0, "  0.00000E+00"},
      {"(1PE13.5)", 1e100, "  1.00000+100"},  // three exponent digits take the letter's place
      {"(F5.2)", 2.0, " 2.00"},
      {"(F5.2)", 100.0, "*****"},
      {"(F5.3)", -0.5, "-.500"},  // no room for the zero before the point
      {"(I4)", 2.5, "   3"},      // an I field rounds a real halves away from zero
      {"(I4)", -2.5, "  -3"},
      {"(A5)", 1.0, "*****"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteWith(c.descriptor, c.value), c.text) << c.descriptor << " " << c.value;
  }
  EXPECT_EQ(WriteWith("(F6)", 1.0), std::nullopt);
}

TEST(FieldWrite, IntegersAndTexts) {
  EXPECT_EQ(WriteInteger(-2147483648LL, 11), "-2147483648");
  EXPECT_EQ(WriteInteger(-2147483648LL, 10), "**********");
  EXPECT_EQ(WriteInteger(7, 0), "");
  EXPECT_EQ(WriteText("AB", 4), "  AB");  // a short text stands right, as Fortran writes it
  EXPECT_EQ(WriteText("ABCDEF", 4), "ABCD");
  EXPECT_EQ(WriteText("\x93\xc1\x90\xab", 4), "\x93\xc1\x90\xab");  // bytes as stored
}

TEST(FieldWrite, DescriptorsMadeByHandThatMakeNoSenseGiveAsterisks) {
  const EditDescriptor nonsense[] = {
      {FieldType::Exponent, 13, 2, 5},   // more digits before the point than in all
      {FieldType::Exponent, 13, 3, -3},  // no significant digit left
      {FieldType::Exponent, 13, 300, 0}, {FieldType::Fixed, 6, -1, 0},
      {FieldType::Fixed, 8, 5000, 0},    {FieldType::Text, 4, 0, 0},
  };
  for (const auto& d : nonsense) {
    EXPECT_EQ(WriteReal(1.5, d), std::string(d.width, '*'));
  }
  EXPECT_EQ(WriteReal(1.5, {FieldType::Fixed, -3, 1, 0}), "");
}

TEST(FieldWrite, RecordsThroughFormatLists) {
  // The plotter's move command and the fit progress line.
  EXPECT_EQ(WriteRecord("(A2,I6,I6,A1)", {std::string_view("PU"), 100LL, 200LL,
                                          std::string_view(";")}),
            "PU   100   200;");
  EXPECT_EQ(WriteRecord("(I4,1PE16.8)", {12LL, 0.5}), "  12  5.00000000E-01");
  // The scale factor stays in force for the later items of the list.
  EXPECT_EQ(WriteRecord("(1PE10.3,F6.2)", {1.0, 1.0}), " 1.000E+00 10.00");
  EXPECT_EQ(WriteRecord("(I4,2X,2F5.1)", {1LL, 1.0, 2.0}), "   1    1.0  2.0");
  // A mismatch between values and items is refused rather than half written.
  EXPECT_EQ(WriteRecord("(I4,I4)", {1LL}), std::nullopt);
  EXPECT_EQ(WriteRecord("(I4)", {1LL, 2LL}), std::nullopt);
  EXPECT_EQ(WriteRecord("(I4)", {std::string_view("x")}), std::nullopt);
  EXPECT_EQ(WriteRecord("(A4)", {1.0}), std::nullopt);
}

}  // namespace
}  // namespace tonark
