// Short names of host files: which names stand as they are, the aliases of
// the others, and the old wildcard rules.
#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

#include "format/sjis.h"

namespace tonark {
namespace {

TEST(DosNamesTest, UpperCaseEightDotThreeNames) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {
      {"S1.TNK", true},          {"ABCDEFGH.TNK", true},   {"README", true},
      {"A.B", true},             {"$~_!.{}@", true},       {"ABCDEFGHI.TNK", false},
      {"S1.TNKX", false},        {"s1.tnk", false},        {"S1.", false},
      {".TNK", false},           {"A.B.C", false},         {"MY FILE", false},
      {"A+B", false},            {"", false},              {ToSjis("試料.TNK"), true},
      {ToSjis("ｻﾝﾌﾟﾙ.TNK"), true}, {ToSjis("試料試料試.TNK"), false},
      {std::string("\x95"), false},  // a lead byte without its trail byte
  };
  for (const auto& c : cases) EXPECT_EQ(IsUpperDosName(c.name), c.valid) << c.name;
}

TEST(DosNamesTest, UpperCasingLeavesTrailBytesAlone) {
  // ア is 0x83 0x41 and ソ 0x83 0x5C: their trail bytes look like "A" and "\".
  std::string name = ToSjis("aア.tnk");
  EXPECT_EQ(UpperDosName(name), ToSjis("Aア.TNK"));
  std::string trailA = "\x83" "a";  // a lead byte with a lower-case-looking trail byte
  EXPECT_EQ(UpperDosName(trailA), trailA);
  EXPECT_EQ(SeparatorPositions(ToSjis("A:\\ソ\\B")), (std::vector<std::size_t>{2, 5}));
}

TEST(DosNamesTest, NamesKeepThemselvesOrTheirUpperCaseOrGetAnAlias) {
  std::map<std::string, std::string> aliases;
  auto entries = AssignDosNames(
      {"sample.tnk", "S1.TNK", "Long Name.tnk", "Long Name 2.tnk", "a.tnk", "A.TNK",
       ".hidden", "notes.backup", "read me", "試料.tnk", "+++"},
      aliases);
  std::map<std::string, std::string> got;
  for (const auto& entry : entries) got[entry.hostName] = entry.dosName;
  EXPECT_EQ(got["S1.TNK"], "S1.TNK");
  EXPECT_EQ(got["sample.tnk"], "SAMPLE.TNK");
  EXPECT_EQ(got["A.TNK"], "A.TNK");   // the upper-case name keeps it...
  EXPECT_EQ(got["a.tnk"], "A~1.TNK");  // ...and its lower-case twin gets an alias
  // Aliases go out in the sorted order of the host names.
  EXPECT_EQ(got["Long Name 2.tnk"], "LONGNA~1.TNK");
  EXPECT_EQ(got["Long Name.tnk"], "LONGNA~2.TNK");
  EXPECT_EQ(got["notes.backup"], "NOTES~1.BAC");
  EXPECT_EQ(got["read me"], "README~1");
  EXPECT_EQ(got["試料.tnk"], ToSjis("試料.TNK"));
  EXPECT_EQ(got["+++"], "_~1");
  EXPECT_EQ(got[".hidden"], "");
}

TEST(DosNamesTest, AliasesStayWhenTheFolderChanges) {
  std::map<std::string, std::string> aliases;
  AssignDosNames({"Long Name.tnk"}, aliases);
  // A new name that sorts first does not take the alias already handed out.
  auto entries = AssignDosNames({"Long Name.tnk", "Long Aardvark.tnk"}, aliases);
  EXPECT_EQ(entries[0].hostName, "Long Aardvark.tnk");
  EXPECT_EQ(entries[0].dosName, "LONGAA~1.TNK");
  EXPECT_EQ(entries[1].dosName, "LONGNA~1.TNK");
  // More than nine aliases of one stem shorten the stem.
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("Series " + std::to_string(100 + i) + ".tnk");
  std::map<std::string, std::string> fresh;
  auto series = AssignDosNames(many, fresh);
  EXPECT_EQ(series[8].dosName, "SERIES~9.TNK");
  EXPECT_EQ(series[9].dosName, "SERIE~10.TNK");
}

TEST(DosNamesTest, WildcardsMatchAsTheOldSystemDid) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"S1.TNK", "*.*", true},     {"README", "*.*", true},    {"..", "*.*", true},
      {"DATA.V2", "DATA.*", true}, {"DATA", "DATA.*", true},   {"DATAX.V2", "DATA.*", false},
      {"..", "DATA.*", false},     {"S1.TNK", "*", false},     {"README", "*", true},
      {"S1.TNK", "S?.TNK", true},  {"S.TNK", "S?.TNK", true},  {"S1.TNK", "*.T*", true},
      {"S1.TNK", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
}

}  // namespace
}  // namespace tonark
