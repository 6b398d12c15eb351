// The help file built from assets/help: the layout the viewer reads.
#include "shell/help_file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "format/sjis.h"
#include "format/text.h"
#include "ui/help_viewer.h"

namespace tonark {
namespace {

struct BuiltFile {
  const char* name;
  std::string_view (*bytes)();
  const char* sectionThreeTitle;  // the help of main-menu item 3
};

class BuiltHelpFileTest : public ::testing::TestWithParam<BuiltFile> {};

TEST_P(BuiltHelpFileTest, FixedLinesIndexAndSections) {
  std::string_view file = GetParam().bytes();
  ASSERT_EQ(file.size() % kHelpRecordBytes, 0u);
  const int lines = static_cast<int>(file.size() / kHelpRecordBytes);
  auto line = [&](int n) { return file.substr(static_cast<std::size_t>(n - 1) * 80, 80); };
  for (int n = 1; n <= lines; ++n) {
    ASSERT_EQ(line(n).substr(78), "\r\n") << "line " << n;
    // No double-byte character is cut at the end of a line.
    std::string_view text = line(n).substr(0, 78);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsLeadByte(text[i])) {
        ASSERT_LT(i + 1, text.size()) << "line " << n;
        ++i;
      }
    }
  }
  int total = 0, longest = 0;
  for (int k = 1; k <= 27; ++k) {
    int count = std::stoi(std::string(line(k).substr(0, 4)));
    EXPECT_GE(count, 2) << "section " << k;
    EXPECT_LE(count - 1, kMaxHelpLines) << "section " << k;
    total += count;
    longest = std::max(longest, count - 1);
  }
  EXPECT_EQ(kFirstSectionLine - 1 + total, lines);  // the sections fill the rest exactly
  EXPECT_GT(longest, 17);  // at least one section needs scrolling

  // Each section opens with its title, e.g. section 3 for menu item 3.
  int start = kFirstSectionLine;
  for (int k = 1; k < 3; ++k) start += std::stoi(std::string(line(k).substr(0, 4)));
  EXPECT_NE(ToUtf8(line(start)).find(GetParam().sectionThreeTitle), std::string::npos);
  // The line after the index names the file.
  EXPECT_EQ(line(kFirstSectionLine - 1).substr(0, std::string_view(GetParam().name).size()),
            GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, BuiltHelpFileTest,
    ::testing::Values(BuiltFile{"TONARK.HLP", BuiltHelpFile, "データ修正"},
                      BuiltFile{"TONARKE.HLP", BuiltEnglishHelpFile, "[Edit]"}),
    [](const ::testing::TestParamInfo<BuiltFile>& info) {
      return std::string(info.param.name[6] == 'E' ? "English" : "Japanese");
    });

}  // namespace
}  // namespace tonark
