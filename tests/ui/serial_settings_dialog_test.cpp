/*
 * Drives the serial settings dialog with scripted keys and checks its labels, how RET steps each
 * line's value, and which key code it returns. The fixture passes its five settings fields to the
 * dialog and reads back the values it leaves. StepSerialValue and SerialDialogueItems are also
 * called directly to check the parity wording and the data bit steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "ui/serial_settings_dialog.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

class SerialDialogue : public testing::ProgramTest {
 protected:
  // Clears any keys left queued before each test.
  void SetUp() override { Keys(""); }
  int Run(std::string_view keys) {
    // Stays -1 when the dialog never returns under the given keys.
    int result = -1;
    EXPECT_TRUE(RunWithKeys(keys, [&] {
      result = SerialSettingsDialog(channel, speed, dataBits, stopBits, parity);
    })) << keys;
    return result;
  }
  // Starting values: channel 1, 2400, 8 data bits, 1 stop bit, parity 0, shown as 無.
  int channel = 1, speed = 2400, dataBits = 8, stopBits = 1, parity = 0;
};

TEST_F(SerialDialogue, ShowsLabelsAndValuesAndStartsOnDone) {
  EXPECT_EQ(Run("{RET}"), kKeyRet);
  EXPECT_EQ(Text(12, 63, 17), " ﾁｬﾝﾈﾙ番号 [   1]");
  EXPECT_EQ(Text(13, 63, 17), " 転送速度  [2400]");
  EXPECT_EQ(Text(14, 63, 17), " ﾃﾞｰﾀ･ﾋﾞｯﾄ [   8]");
  EXPECT_EQ(Text(15, 63, 17), " ｽﾄｯﾌﾟﾋﾞｯﾄ [   1]");
  EXPECT_EQ(Text(16, 63, 17), " ﾊﾟﾘﾃｨﾁｪｯｸ    無 ");
  EXPECT_EQ(Text(17, 63, 17), " 設定終了        ");
  EXPECT_EQ(Attr(17, 63).reverse, true);  // the cursor began on " 設定終了  "
  // The text window is left covering the six dialog rows, 12 to 17.
  TextWindow w = GetTextWindow();
  EXPECT_EQ(w.top, 12);
  EXPECT_EQ(w.bottom, 17);
  EXPECT_EQ(w.left, 63);
  EXPECT_EQ(w.right, 73);
}

TEST_F(SerialDialogue, ValuesCycle) {
  // Speed: 2400 4800 9600 75; data bits 8 7 8; stop bits 1 2; parity 0 1 2 0.
  EXPECT_EQ(Run("{DOWN}{DOWN}{RET}{RET}{RET}{DOWN}{RET}{RET}{DOWN}{RET}"
                "{DOWN}{RET}{RET}{DOWN}{RET}"),
            kKeyRet);
  // DOWN from 設定終了 wraps to the channel line, so two DOWNs reach the speed line; three RETs take
  // 2400 to 75.
  EXPECT_EQ(speed, 75);
  EXPECT_EQ(dataBits, 8);
  EXPECT_EQ(stopBits, 2);
  EXPECT_EQ(parity, 2);
  EXPECT_EQ(Text(16, 74, 6), " 偶数 ");
  int p = 0;
  // Item 5 steps parity from 0 to 1 (奇数), 2 (偶数), then back to 0 (無); entry 4 is the parity line,
  // with its value from position 11.
  int c = 1, s = 75, d = 7, b = 1;
  const char* const texts[] = {" 奇数 ", " 偶数 ", "   無 "};
  for (const char* text : texts) {
    StepSerialValue(5, c, s, d, b, p);
    EXPECT_EQ(ToUtf8(SerialDialogueItems(c, s, d, b, p)[4].substr(11)), text);
  }
  // Item 3 steps the data bits, so 7 becomes 8.
  StepSerialValue(3, c, s, d, b, p);
  EXPECT_EQ(d, 8);
}

TEST_F(SerialDialogue, ChannelsTwoAndThreeHaveNoSpeed) {
  channel = 2;
  // Speed chosen on channel 2 changes nothing; two more channel steps give 1.
  EXPECT_EQ(Run("{DOWN}{DOWN}{RET}{UP}{RET}{RET}{ESC}"), kKeyEsc);
  EXPECT_EQ(speed, 2400);
  EXPECT_EQ(channel, 1);  // ESC keeps what was changed
  EXPECT_EQ(Text(13, 74, 6), "[2400]");
  channel = 2;
  Run("{ESC}");
  // With channel 2 the speed is shown as dashes.
  EXPECT_EQ(Text(13, 63, 17), " 転送速度  [----]");
}

TEST_F(SerialDialogue, HelpChangesNothing) {
  // Five UPs from 設定終了 reach the channel line, where HELP neither changes the value nor ends the
  // dialogue.
  EXPECT_EQ(Run("{UP*5}{HELP}{RET}{DOWN*5}{RET}"), kKeyRet);
  EXPECT_EQ(channel, 2);  // HELP on the channel line, then RET there
}

}  // namespace
}  // namespace tonark
