/*
 * Tests the yes/no prompt drawn at row 20, column 13: the code each key sequence returns, which
 * half of "[YES/NO]" is in reverse video, and that a first call after a program reset sets up the
 * screen plot layer. Each case runs AskYesNo under RunWithKeys with a scripted key string, and the
 * returned flag is checked with the script attached to the failure.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "ui/screen_helpers.h"
#include "support/temp_home.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {


class AskYesNoTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
  }
  int Ask(int answer, std::string_view keys) {
    // Stays -1 if AskYesNo never returns an answer, so a stuck prompt cannot pass as a valid code.
    int result = -1;
    EXPECT_TRUE(RunWithKeys(keys, [&] { result = AskYesNo(20, 13, answer); })) << keys;
    return result;
  }
};

TEST_F(AskYesNoTest, Answers) {
  struct Case {
    int start;
    const char* keys;
    int answer;
  } cases[] = {
      {'Y', "{RET}", 'Y'},
      {'N', "{RET}", 'N'},
      {0, "{RET}", 'Y'},  // anything but N starts on YES
      {'Y', "{ESC}{RET}", 'N'},  // ESC on YES moves to NO
      {'Y', "{ESC}{ESC}", kKeyEsc},
      {'Y', "{RIGHT}{RET}", 'N'},
      {'Y', "{LEFT}{LEFT}{RET}", 'Y'},
      {'Y', "{TAB}{RET}", 'N'},
      {'Y', "Y", 'Y'},
      {'Y', "y", 'y'},
      {'N', "n", 'n'},  // the key's own code, not 'N'
      {'N', "y{RET}", 'Y'},  // Y on NO only moves
      {'Y', "n{RET}", 'N'},
      {'Y', "x{DOWN}{RET}", 'Y'},  // other keys are ignored
  };
  // Letter keys return their own code, so "y" gives 'y', while RET returns the upper-case letter
  // of the choice on the bar.
  for (const Case& c : cases) EXPECT_EQ(Ask(c.start, c.keys), c.answer) << c.keys;
}

TEST_F(AskYesNoTest, ShowsTheChoiceInReverseVideo) {
  Ask('N', "{RET}");
  EXPECT_EQ(Text(20, 13, 8), "[YES/NO]");
  EXPECT_EQ(Attr(20, 14), TextAttribute::FromCode(7, 0));
  EXPECT_EQ(Attr(20, 16), TextAttribute::FromCode(7, 0));
  // With '[' at column 13, YES covers columns 14 to 16 and NO 18 to 19; starting on 'N' reverses
  // only NO.
  EXPECT_EQ(Attr(20, 18), TextAttribute::FromCode(7, kAttrReverse));
  EXPECT_EQ(Attr(20, 19), TextAttribute::FromCode(7, kAttrReverse));
  Ask('Y', "{RET}");
  EXPECT_EQ(Attr(20, 14), TextAttribute::FromCode(7, kAttrReverse));
  EXPECT_EQ(Attr(20, 18), TextAttribute::FromCode(7, 0));
}

TEST_F(AskYesNoTest, FirstScreenCallSetsUpThePlotLayer) {
  // Undoes the InitPlot of SetUp, so the plot device and the 20 text rows below must come from
  // AskYesNo itself.
  ResetProgramState();
  EXPECT_EQ(Ask('Y', "{RET}"), 'Y');
  EXPECT_EQ(Plot().device, kPlotScreen);
  EXPECT_EQ(GetTextRows(), 20);
  EXPECT_EQ(Text(20, 13, 8), "[YES/NO]");
}

}  // namespace
}  // namespace tonark
