#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>

#include "format/edit_descriptor.h"
#include "fortran_table.h"

namespace tonark {
namespace {

using testing::Bits;
using testing::LoadTable;

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '0' || text[i + 1] == 't')) {
      out += text[++i] == '0' ? '\0' : '\t';
    } else {
      out += text[i];
    }
  }
  return out;
}

// Fields that gfortran accepts but this reader refuses on purpose: a sign or
// a point without digits, an exponent without a mantissa and a doubled sign
// (gfortran reads them as 0), and a value beyond the range of a double
// (gfortran makes it Infinity).
bool RefusedOnPurpose(std::string text) {
  std::erase(text, ' ');
  static const std::set<std::string> refused = {"-", "+", ".", "-.", "E5", "--1",
                                                "1e400", "1.5E+400"};
  return refused.count(text) > 0 || text == "1.7976931348623159E308";
}

TEST(FieldRead, AgreesWithEveryGfortranRow) {
  auto rows = LoadTable("read_table.txt");
  ASSERT_GT(rows.size(), 300u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.fields.size(), 5u) << "line " << row.line;
    const std::string& desc = row.fields[1];
    const std::string field = Unescape(row.fields[2]);
    bool gfortranRead = row.fields[3] == "0";
    const std::string& result = row.fields[4];
    auto d = ParseDescriptor(desc);
    ASSERT_TRUE(d) << desc;
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + desc + " [" + row.fields[2] + "]");
    if (RefusedOnPurpose(field)) {
      EXPECT_FALSE(row.fields[0] == "I" ? ReadInteger(field).has_value()
                                        : ReadReal(field, d->decimals).has_value());
      continue;
    }
    if (row.fields[0] == "I") {
      auto value = ReadInteger(field);
      EXPECT_EQ(value.has_value(), gfortranRead);
      if (value && gfortranRead) {
        EXPECT_EQ(std::to_string(*value), result);
      }
    } else {
      auto value = ReadReal(field, d->decimals);
      EXPECT_EQ(value.has_value(), gfortranRead);
      if (value && gfortranRead) {
        EXPECT_EQ(Bits(*value), result);
      }
    }
  }
}

TEST(FieldRead, DataFileAndSettingsFields) {
  struct Case {
    const char* field;
    int decimals;
    double value;
  } cases[] = {
      {"  250", 2, 2.5},                   // implied decimals
      {"     ", 2, 0.0},                   // all blank
      {"  2.00000E+00", 5, 2.0},
      {" -1.50000E-02", 5, -0.015},
      {"  1.00000+100", 5, 1e100},         // exponent without its letter
      {"1.5-3", 15, 0.0015},               // exponent as a bare sign
      {"1.5 E - 3", 15, 0.0015},           // blanks anywhere
  };
  for (const auto& c : cases) {
    auto value = ReadReal(c.field, c.decimals);
    ASSERT_TRUE(value) << c.field;
    EXPECT_EQ(*value, c.value) << c.field;
  }
}

TEST(FieldRead, HostileFieldsFailWithoutPartialReads) {
  const std::string longDigits(5000, '7');
  const std::string hostile[] = {"1.2.3", "E5", "-", "+", "1.5E", "1.5E+", "1,5", "1\t5",
                                 std::string("1\0" "5", 3), "0x10", "1.5E3.0", "12-", "abc",
                                 "1" + std::string(400, '0') + ".", longDigits + "E999999999"};
  for (const auto& field : hostile) {
    EXPECT_FALSE(ReadReal(field, 2)) << field.substr(0, 20);
    EXPECT_FALSE(ReadInteger(field)) << field.substr(0, 20);
  }
  // A very long but valid field is read correctly, not cut.
  auto value = ReadReal("0." + std::string(3000, '0') + "1E3003", 0);
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 100.0);
  auto many = ReadReal(longDigits + ".", 0);
  EXPECT_FALSE(many);  // 7.7e4999 is beyond a double
  auto tie = ReadReal("9007199254740993" + std::string(900, '0') + "1E-901", 0);
  ASSERT_TRUE(tie);
  EXPECT_EQ(*tie, 9007199254740994.0);  // the digit far behind the half still counts
}

// Loading and saving a data file or TONARK.DEF again and again must not make
// the stored digits drift: what is read back writes the same text.
TEST(FieldRead, RereadingWhatWasWrittenIsStable) {
  const EditDescriptor forms[] = {{FieldType::Exponent, 13, 5, 1},
                                  {FieldType::Fixed, 5, 2, 0},
                                  {FieldType::Exponent, 22, 15, 0}};
  std::uint64_t state = 12345;
  for (int i = 0; i < 5000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Every other value from all magnitudes, the rest of a film's sizes.
    double value = i % 2 ? std::bit_cast<double>(state)
                         : static_cast<double>(state >> 11) * 0x1p-53 * std::pow(10.0, i % 13 - 6);
    if (!std::isfinite(value)) continue;
    for (const auto& form : forms) {
      std::string text = WriteReal(value, form);
      if (text.find('*') != std::string::npos) continue;
      auto back = ReadReal(text, form.decimals);
      ASSERT_TRUE(back) << text;
      ASSERT_EQ(WriteReal(*back, form), text) << testing::Bits(value);
    }
  }
}

// Random fields from the characters that matter: no crash, no sanitizer
// report, and a field that reads holds only what a number may hold.
TEST(FieldRead, RandomFieldsReadCleanlyOrFail) {
  const std::string alphabet = " 0123456789.+-EeDdQqINFAx,\t";
  std::uint64_t state = 99;
  for (int i = 0; i < 5000; ++i) {
    std::string field;
    for (int n = static_cast<int>(state % 24); n > 0; --n) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      field += alphabet[(state >> 33) % alphabet.size()];
    }
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    bool hasLetterOfInfOrNan = field.find_first_of("INFA") != std::string::npos;
    if (auto value = ReadReal(field, static_cast<int>(state % 7)); value && !hasLetterOfInfOrNan) {
      EXPECT_TRUE(std::isfinite(*value)) << '[' << field << ']';
    }
    if (ReadInteger(field)) {
      EXPECT_EQ(field.find_first_not_of(" 0123456789+-"), std::string::npos) << '[' << field << ']';
    }
  }
}

TEST(FieldRead, IntegerLimits) {
  EXPECT_EQ(ReadInteger("9223372036854775807"), 9223372036854775807LL);
  EXPECT_EQ(ReadInteger("-9223372036854775808"), std::numeric_limits<long long>::min());
  EXPECT_FALSE(ReadInteger("9223372036854775808"));
  EXPECT_FALSE(ReadInteger("-9223372036854775809"));
  EXPECT_EQ(ReadInteger(" - 1 2"), -12);
  EXPECT_EQ(ReadInteger(""), 0);
}

TEST(FieldRead, Texts) {
  EXPECT_EQ(ReadText("ABC", 5), "ABC  ");      // a short record is padded
  EXPECT_EQ(ReadText("ABCDEFG", 5), "CDEFG");  // a wider field keeps its right end
  EXPECT_EQ(ReadText("ABCDE", 5), "ABCDE");
}

}  // namespace
}  // namespace tonark
