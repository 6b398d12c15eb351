#include "ui/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plotdev/plot.h"
#include "ui/ui_state.h"
#include "support/temp_home.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {


constexpr const char* kHelpPath = "A:\\TONARK.HLP";

std::vector<int> Counts() {
  std::vector<int> counts(27, 5);
  counts[2] = 19;  // section 3: 18 lines shown, one more than a window
  counts[3] = 18;  // section 4: exactly one window
  counts[4] = 1;   // section 5: only its closing line
  return counts;
}

class HelpViewer : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
    home.Write("TONARK.HLP", testing::HelpFileOf(Counts()));
  }
  // HELP pressed in the main menu on `item`; false when the keys ran out
  // with the viewer still open.
  bool Help(int item, std::string_view keys, int topic = kHelpMainMenu) {
    Ui().rememberedMenuItem = item;
    return RunWithKeys(keys, [&] { ShowHelp(kHelpPath, topic); });
  }
  testing::TempHome home;
};

TEST_F(HelpViewer, IndexOfTheFile) {
  LoadHelpIndex(kHelpPath);
  const HelpIndex& index = Ui().helpIndex;
  EXPECT_TRUE(index.complete);
  EXPECT_EQ(index.sectionStart[0], 29);
  EXPECT_EQ(index.sectionStart[3], 29 + 5 + 5 + 19);
  EXPECT_EQ(index.sectionLineCount[3], 18);

  // Section starts: 1 and 2 at 29 and 34, 3 at 39 (19 lines), 4 at 58 (18),
  // 5 at 76 (1), 6 at 77 and every later one 5 lines on.
  auto start = [](int section) { return 77 + 5 * (section - 6); };
  struct Case {
    int topic, item, start;
  } cases[] = {{1, 3, 39}, {2, 7, start(12)}, {3, 2, start(14)}, {4, 3, start(21)}};
  for (const Case& c : cases) {
    Ui().rememberedMenuItem = c.item;
    HelpSection s = FindHelpSection(c.topic);
    EXPECT_EQ(s.start, c.start) << c.topic;
    EXPECT_EQ(s.first, 1);
  }
}

TEST_F(HelpViewer, IndexMissingOrCutShort) {
  home.Write("TONARK.HLP", "   5\r\n  12\r\n  x\r\n");
  LoadHelpIndex(kHelpPath);
  EXPECT_EQ(Ui().helpIndex.sectionLineCount[1], 12);  // counts before the bad line stay
  EXPECT_FALSE(Ui().helpIndex.complete);
  Ui().rememberedMenuItem = 1;
  EXPECT_EQ(FindHelpSection(kHelpMainMenu).count, 0);  // and nothing is shown

  LoadHelpIndex("A:\\NONE.HLP");
  EXPECT_EQ(Ui().helpIndex.sectionLineCount[0], 0);

  // A negative count ("-  12" reads as -1) spoils the index likewise.
  std::string index;
  for (int k = 1; k <= kHelpSections; ++k) index += k == 2 ? "-  12\r\n" : "   2\r\n";
  home.Write("TONARK.HLP", index);
  LoadHelpIndex(kHelpPath);
  EXPECT_FALSE(Ui().helpIndex.complete);
  Ui().rememberedMenuItem = 3;
  EXPECT_EQ(FindHelpSection(kHelpMainMenu).count, 0);
}

TEST_F(HelpViewer, SectionLongerThanTheWindowScrolls) {
  LoadHelpIndex(kHelpPath);
  EXPECT_FALSE(Help(3, ""));
  EXPECT_EQ(Machine().graphics.displayPage, 0);  // graphics hidden
  EXPECT_EQ(Row(1), std::string(9, '=') + "TONARK.HLP" + std::string(61, '='));
  EXPECT_EQ(Text(2, 2, 6), "S3-L1 ");
  EXPECT_EQ(Text(18, 2, 6), "S3-L17");
  EXPECT_EQ(Text(2, 1, 1), " ");  // the window starts in column 2
  EXPECT_EQ(Row(19).substr(0, 48), std::string(48, '='));
  EXPECT_EQ(Row(20), " [ESC],[HELP]戻る" + std::string(54, ' ') + "[↑][↓]   ");
  EXPECT_EQ(Attr(20, 73), TextAttribute::FromCode(4, 0));

  EXPECT_FALSE(Help(3, "{DOWN}{DOWN}{DOWN}"));  // one line to scroll, then nothing
  EXPECT_EQ(Text(2, 2, 6), "S3-L2 ");
  EXPECT_EQ(Text(18, 2, 6), "S3-L18");
  EXPECT_FALSE(Help(3, "{DOWN}{UP}{UP}"));
  EXPECT_EQ(Text(2, 2, 6), "S3-L1 ");
  EXPECT_FALSE(Help(3, "{RET}{ROLLUP}{RET}"));  // RET does not close the viewer
  EXPECT_EQ(Text(18, 2, 6), "S3-L18");
}

TEST_F(HelpViewer, SectionOfExactlyOneWindow) {
  LoadHelpIndex(kHelpPath);
  EXPECT_FALSE(Help(4, "{DOWN*3}"));
  EXPECT_EQ(Text(2, 2, 6), "S4-L1 ");
  EXPECT_EQ(Text(18, 2, 6), "S4-L17");
  EXPECT_EQ(Text(20, 70, 10), std::string(10, ' '));  // no arrow hint
}

TEST_F(HelpViewer, SettingsMenuItemThreeShowsSectionTwentyOne) {
  LoadHelpIndex(kHelpPath);
  EXPECT_FALSE(Help(3, "", kHelpSettingsMenu));
  EXPECT_EQ(Text(2, 2, 7), "S21-L1 ");
  EXPECT_EQ(Text(6, 2, 7), std::string(7, ' '));  // the closing line is not shown
}

TEST_F(HelpViewer, LeavingPutsTheScreenBack) {
  LoadHelpIndex(kHelpPath);
  PlotMove(0, 0);
  PlotDraw(100, 100);
  PutText(5, 3, "before", 6, kAttrReverse);
  SetTextWindow(3, 9, 1, 40);
  Ui().rememberedMenuItem = 3;
  const MachineState before = Machine();
  for (const char* keys : {"{DOWN}{ESC}", "{HELP}"}) {
    EXPECT_TRUE(RunWithKeys(keys, [&] { ShowHelp(kHelpPath, kHelpMainMenu); })) << keys;
    EXPECT_EQ(Machine().text.plane.cells, before.text.plane.cells) << keys;
    EXPECT_EQ(Machine().graphics.pages[0].dots, before.graphics.pages[0].dots);
    EXPECT_EQ(Machine().graphics.displayPage, 1);
    EXPECT_EQ(Machine().graphics.activePage, 1);
    EXPECT_EQ(GetTextWindow(), (TextWindow{3, 9, 1, 40}));
    EXPECT_EQ(Ui().rememberedMenuItem, 3);
  }
}

TEST_F(HelpViewer, WorkPageComesBackToo) {
  LoadHelpIndex(kHelpPath);
  ShowWorkPage();
  Ui().rememberedMenuItem = 3;
  EXPECT_TRUE(RunWithKeys("{ESC}", [&] { ShowHelp(kHelpPath, kHelpMainMenu); }));
  EXPECT_EQ(Machine().graphics.displayPage, 2);
  EXPECT_EQ(Machine().graphics.activePage, 2);
}

TEST_F(HelpViewer, NothingToShow) {
  LoadHelpIndex(kHelpPath);
  PutText(20, 1, "message row", 7, 0);
  const auto before = Machine().text.plane.cells;
  EXPECT_TRUE(Help(5, ""));  // a section of its closing line only: returns at once
  EXPECT_EQ(Machine().text.plane.cells, before);
}

TEST_F(HelpViewer, OverlongSectionsAndFilesCutShort) {
  std::vector<int> counts = Counts();
  counts[0] = 201;  // 200 lines to show: the viewer keeps the first 140
  home.Write("TONARK.HLP", testing::HelpFileOf(counts));
  LoadHelpIndex(kHelpPath);
  EXPECT_FALSE(Help(1, "{ROLLUP*30}"));
  EXPECT_EQ(Text(18, 2, 8), "S1-L140 ");

  // An index that promises more lines than the file holds: the missing
  // lines show blank.
  std::string file = testing::HelpFileOf(Counts());
  file.resize(static_cast<std::size_t>(40) * 80);  // ends within section 3 (lines 39..57)
  home.Write("TONARK.HLP", file);
  LoadHelpIndex(kHelpPath);
  EXPECT_FALSE(Help(3, ""));
  EXPECT_EQ(Text(2, 2, 6), "S3-L1 ");
  EXPECT_EQ(Text(3, 2, 6), "S3-L2 ");
  EXPECT_EQ(Text(4, 2, 6), std::string(6, ' '));
}

TEST_F(HelpViewer, MissingFileIsReportedAndTheMessageRowPutBack) {
  LoadHelpIndex(kHelpPath);
  PutText(20, 1, "message row", 7, 0);
  const auto before = Machine().text.plane.cells;
  EXPECT_TRUE(RunWithKeys("", [&] { ShowHelp("A:\\NONE.HLP", kHelpMainMenu); }));
  EXPECT_EQ(Machine().buzzer.lastBeep_ms, 1500);
  EXPECT_EQ(Machine().text.plane.cells, before);
}

}  // namespace
}  // namespace tonark
