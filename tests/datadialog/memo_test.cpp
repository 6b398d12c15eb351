#include "datadialog/memo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "datadialog/data_entry_harness.h"
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace tonark {
namespace {

using ::testing::StartsWith;

class MemoTest : public testing::ProgramTest {
 protected:
  // Runs the form on `memo_` and `fog_`; true when it returned.
  bool Form(std::string_view script) {
    Keys(script);
    return Run([&] { key_ = EditMemo(memo_, fog_); });
  }
  std::string Line(int i) const { return ToUtf8(memo_[static_cast<std::size_t>(i)].str()); }

  Memo memo_;
  double fog_ = 0.0;
  int key_ = 0;
};

TEST_F(MemoTest, FormShowsLabelsValuesAndGrid) {
  memo_[0].Assign("HR-4");
  memo_[3].Assign("20.0");
  memo_[4].Assign(" 180");
  fog_ = 0.25;
  Keys("");
  ShowMemo(memo_, fog_);
  EXPECT_EQ(Cells(4, 4, 21), "      増感紙  HR-4");
  EXPECT_EQ(Cells(7, 4, 35), "    現像温度  20.0[ﾟC]  180[SEC]");
  EXPECT_EQ(Cells(9, 4, 22), "  カブリ濃度  0.250");
  EXPECT_EQ(Cells(10, 4, 17), "    実験メモ  ");
  // The dotted grid starts with a dot at each line's first end.
  const GraphicsPage& page = Machine().graphics.DrawingPage();
  EXPECT_EQ(page.At(36, 199), 15);
  EXPECT_EQ(page.At(36, 219), 15);
  EXPECT_EQ(page.At(124, 199), 15);
  EXPECT_EQ(page.At(460, 339), 15);
}

TEST_F(MemoTest, WalkingThroughLeavesBlankNumbersBlank) {
  ASSERT_TRUE(Form("{DOWN*5}{ESC}"));
  EXPECT_EQ(key_, kKeyEsc);
  EXPECT_EQ(Cells(7, 18, 21), " 0.0");
  EXPECT_EQ(Cells(7, 27, 30), "   0");
  EXPECT_EQ(Line(3), std::string(40, ' '));
  EXPECT_EQ(Line(4), std::string(40, ' '));
}

TEST_F(MemoTest, NumbersAreStoredInTheirDescriptors) {
  ASSERT_TRUE(Form("{DOWN*3}{CLR}100{RET}{CLR}-9.9{RET}{CLR}90{RET}{DOWN}{CLR}.12{RET}{ESC}"));
  EXPECT_EQ(Beeps(), 1);  // 100 does not fit F4.1
  EXPECT_EQ(Line(3), "-9.9" + std::string(36, ' '));
  EXPECT_EQ(Line(4), "  90" + std::string(36, ' '));
  EXPECT_DOUBLE_EQ(fog_, 0.12);
}

TEST_F(MemoTest, NumberIsStoredByEveryLeavingKeyAndKeptWhenPassedThrough) {
  memo_[3].Assign("abcd");  // not a number: shown as 0, kept unless replaced
  ASSERT_TRUE(Form("{DOWN*3}{DOWN}{UP}{UP}{ESC}"));
  EXPECT_EQ(Line(3), "abcd" + std::string(36, ' '));
  ASSERT_TRUE(Form("{DOWN*3}25{DOWN}{ESC}"));
  EXPECT_EQ(Line(3), "25.0" + std::string(36, ' '));
  // A full field is replaced by the first key typed into it.
  ASSERT_TRUE(Form("{DOWN*3}20{UP}{DOWN*2}120{TAB}{DOWN}.09{ESC}"));
  EXPECT_EQ(Line(3), "20.0" + std::string(36, ' '));
  EXPECT_EQ(Line(4), " 120" + std::string(36, ' '));
  EXPECT_DOUBLE_EQ(fog_, 0.09);
}

TEST_F(MemoTest, RefusedNumberStaysUntilEscGivesItUp) {
  ASSERT_TRUE(Form("{DOWN*3}25{RET}{UP}100{DOWN}{ESC}"));
  EXPECT_EQ(Line(3), "25.0" + std::string(36, ' '));
  EXPECT_EQ(key_, kKeyEsc);
  EXPECT_THAT(Message(0), StartsWith("この欄に入らない値です."));
}

TEST_F(MemoTest, FieldOrderWrapsBothWays) {
  // UP on the first field reaches the comment; DOWN there wraps to the first.
  ASSERT_TRUE(Form("{UP}note{DOWN}x{UP}{ESC}"));
  EXPECT_EQ(key_, kKeyEsc);
  EXPECT_EQ(Line(0), "x" + std::string(39, ' '));
  EXPECT_EQ(Line(6), "note" + std::string(36, ' '));  // typed text goes with any key
}

TEST_F(MemoTest, RetOnTheLastLineEndsTheForm) {
  ASSERT_TRUE(Form("{UP}note{RET}"));
  EXPECT_NE(key_, kKeyEsc);
  EXPECT_EQ(Line(6), "note" + std::string(36, ' '));
  EXPECT_EQ(Row(20), std::string(80, ' '));
}

TEST_F(MemoTest, JapaneseTextAndClearedLines) {
  memo_[1].Assign("old film");
  ASSERT_TRUE(Form("増感紙A{RET}{CLR}{RET}{ESC}"));
  EXPECT_EQ(Line(0), "増感紙A" + std::string(33, ' '));
  EXPECT_EQ(Line(1), std::string(40, ' '));
}

TEST_F(MemoTest, HintOfTheLastLine) {
  Form("{UP}");
  EXPECT_EQ(Cells(20, 1, 25), "[ESC]戻る [RET]測定値入力");
}

}  // namespace
}  // namespace tonark
