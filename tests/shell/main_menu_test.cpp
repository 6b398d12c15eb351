// The program from start-up through the main menu, on the headless back end.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/file_view.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plotdev/plot_state.h"
#include "shell/help_file_bytes.h"
#include "shell/main_program.h"
#include "support/temp_home.h"
#include "support/program_fixture.h"
#include "shell/work_functions.h"

namespace tonark {
namespace {


const TextAttribute kBar = TextAttribute::FromCode(7, kAttrReverse);

class MainMenu : public testing::ProgramTest {
 protected:
  void SetUp() override {
    home.Write("TONARK.HLP", std::string(BuiltHelpFile()));
    FileView().argumentText = "";
  }
  // Runs the program with the keys; true when it ended before they ran out.
  bool Run(std::string_view keys) {
    status = -1;
    return RunWithKeys(keys, [&] { status = RunMainProgram(); });
  }
  static int HighlightedItem() {
    int found = 0;
    for (int item = 1; item <= 11; ++item) {
      if (Attr(2 + item, 63) == kBar) found = found == 0 ? item : -1;
    }
    return found;
  }
  testing::TempHome home;
  int status = -1;
};

TEST_F(MainMenu, StartUpScreen) {
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Text(6, 12, 34), "      【特性曲線の数学モデル使用】");
  EXPECT_EQ(Text(7, 12, 40), "【特性曲線作図用プログラムＴＯＮＡＲＫ】");
  EXPECT_EQ(Text(8, 12, 40), "                 Ver4.2                 ");
  const char* labels[] = {" 新規ﾃﾞｰﾀ入力    ", " 既存ﾃﾞｰﾀ入力    ", " ﾃﾞｰﾀ修正･編集   ",
                          " ﾃﾞｰﾀ記録        ", " 露光量定数倍    ", " ﾊﾟﾗﾒｰﾀ計算      ",
                          " 計算結果ﾌﾟﾘﾝﾄ   ", " 曲線ﾌﾟﾛｯﾄ       ", " 露光量等換算    ",
                          " 各種設定        ", " ﾌﾟﾛｸﾞﾗﾑ終了     "};
  for (int item = 1; item <= 11; ++item) {
    EXPECT_EQ(Text(2 + item, 63, 17), labels[item - 1]) << item;
    if (item > 1) {
      EXPECT_EQ(Attr(2 + item, 63), TextAttribute::FromCode(4, 0)) << item;
    }
  }
  EXPECT_EQ(HighlightedItem(), 1);
  EXPECT_EQ(Text(20, 74, 6), "[HELP]");
  EXPECT_EQ(Attr(20, 74), TextAttribute::FromCode(4, 0));
  // Work page with the grid on, panel framed.
  EXPECT_EQ(Plot().plotPageShown, 0);
  EXPECT_EQ(Machine().graphics.displayPage, 2);
  EXPECT_EQ(Dot(2, 489, 361), 15);
}

TEST_F(MainMenu, StartUpNumbers) {
  FileView().argumentText = " /6/1";
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Layout().highlightColour, 6);
  EXPECT_EQ(Plot().screenMode, PlotScreenMode::kDarkScreen);
  EXPECT_EQ(Attr(4, 63), TextAttribute::FromCode(6, 0));
}

TEST_F(MainMenu, DigitsEscapeAndTheRememberedItem) {
  static int ranItem = 0;
  SetWorkFunction(10, [](MainProgram& p) {
    ranItem = 10;
    p.dataSet.fileName.Assign("RUN10.TNK");
  });
  SetWorkFunction(9, [](MainProgram&) { ranItem = 9; });
  EXPECT_FALSE(Run("0"));  // item 10 runs and the menu is back on it
  EXPECT_EQ(ranItem, 10);
  EXPECT_EQ(HighlightedItem(), 10);
  EXPECT_EQ(Text(1, 63, 18), " RUN10.TNK        ");  // the status line shows the file
  EXPECT_FALSE(Run("{DOWN}{DOWN}9"));
  EXPECT_EQ(ranItem, 9);
  EXPECT_EQ(HighlightedItem(), 9);
  EXPECT_FALSE(Run("{ESC}"));
  EXPECT_EQ(HighlightedItem(), 11);
  EXPECT_EQ(Text(20, 1, 10), std::string(10, ' '));  // nothing asked
  EXPECT_FALSE(Run("{DOWN}{DOWN}{HELP}"));
  EXPECT_NE(Row(2).find("【データ修正・編集】"), std::string::npos);  // section 3
  EXPECT_FALSE(Run("{DOWN}{DOWN}{HELP}{ESC}"));
  EXPECT_EQ(HighlightedItem(), 3);
  EXPECT_EQ(Text(1, 63, 18), std::string(18, ' '));  // no work yet: no status line
}

TEST_F(MainMenu, HelpPutsTheScreenBackExactly) {
  EXPECT_FALSE(Run("{DOWN}{DOWN}"));
  const MachineState before = Machine();
  ResetProgramState();
  home.Mount();
  EXPECT_FALSE(Run("{DOWN}{DOWN}{HELP}{DOWN*3}{ESC}"));
  EXPECT_EQ(Machine().text.plane.cells, before.text.plane.cells);
  EXPECT_EQ(Machine().graphics.pages[0].dots, before.graphics.pages[0].dots);
  EXPECT_EQ(Machine().graphics.pages[1].dots, before.graphics.pages[1].dots);
  EXPECT_EQ(Machine().graphics.displayPage, before.graphics.displayPage);
}

TEST_F(MainMenu, ExitQuestion) {
  enum Outcome { kEnds, kBackToMenu, kStillAsking };
  struct Case {
    const char* keys;
    Outcome outcome;
  } cases[] = {
      {"{UP}{RET}{RET}", kEnds},                    // RET on YES
      {"{ESC}{RET}Y", kEnds},
      {"{ESC}{RET}N", kStillAsking},                // N on YES only moves to NO
      {"{ESC}{RET}NN", kBackToMenu},
      {"{ESC}{RET}{RIGHT}{RET}", kBackToMenu},      // RIGHT, LEFT and TAB toggle
      {"{ESC}{RET}{LEFT}{TAB}{LEFT}{RET}", kBackToMenu},
      {"{ESC}{RET}{TAB}{TAB}{RET}", kEnds},
      {"{ESC}{RET}{ESC}{RET}", kBackToMenu},        // ESC on YES moves to NO
      {"{ESC}{RET}{ESC}{ESC}{RET}", kEnds},         // ESC on NO asks again on YES
      {"{ESC}{RET}{RIGHT}y", kStillAsking},         // y on NO moves to YES
      {"{ESC}{RET}y", kStillAsking},                // lower case on YES asks again
      {"{ESC}{RET}y{RET}", kEnds},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    home.Mount();
    EXPECT_EQ(Run(c.keys), c.outcome == kEnds) << c.keys;
    switch (c.outcome) {
      case kEnds:
        EXPECT_EQ(status, 0) << c.keys;
        EXPECT_EQ(GetTextRows(), 25) << c.keys;  // the screen is closed
        break;
      case kBackToMenu:
        EXPECT_EQ(Text(20, 1, 13), std::string(13, ' ')) << c.keys;
        EXPECT_EQ(HighlightedItem(), 11) << c.keys;
        EXPECT_EQ(Text(20, 74, 6), "[HELP]") << c.keys;
        break;
      case kStillAsking:
        EXPECT_EQ(Text(20, 1, 13), " 終了[YES/NO]") << c.keys;
        break;
    }
  }
}

TEST_F(MainMenu, ExitPromptOnTheBottomRow) {
  EXPECT_FALSE(Run("{ESC}{RET}"));
  EXPECT_EQ(Text(20, 1, 13), " 終了[YES/NO]");
  EXPECT_EQ(Attr(20, 7), kBar);
  EXPECT_EQ(Attr(20, 11), TextAttribute::FromCode(7, 0));
}

}  // namespace
}  // namespace tonark
