#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/text.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "ui/screen_helpers.h"
#include "ui/ui_state.h"
#include "support/temp_home.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {


std::vector<std::string> Items(int n) {
  std::vector<std::string> items;
  for (int k = 1; k <= n; ++k) items.push_back(PadText(" item " + std::to_string(k), 17));
  return items;
}

class MenuSelector : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
  }
  // Runs a menu of n items on rows 3.. with the keys; the selector's result.
  int Select(int count, int selection, std::string_view keys,
             MenuKeys menuKeys = MenuKeys::kArrows) {
    int result = -1;
    std::vector<std::string> items = Items(count);
    EXPECT_TRUE(RunWithKeys(
        keys, [&] { result = SelectMenuItem(3, 2 + count, count, menuKeys, items, selection); }))
        << keys;
    return result;
  }
};

TEST_F(MenuSelector, KeysAndTheItemChosen) {
  constexpr MenuKeys kDigits = MenuKeys::kArrowsAndDigits;
  struct Case {
    int count, selection;
    const char* keys;
    int result;
    MenuKeys menuKeys = MenuKeys::kArrows;
  } cases[] = {
      {5, 2, "{RET}", 2},
      {5, 0, "{RET}", 1},            // out of range: the first item
      {5, 6, "{RET}", 1},
      {5, 1, "{UP}{RET}", 5},        // wraps to the last
      {5, 5, "{DOWN}{RET}", 1},      // and back to the first
      {5, 2, "{DOWN*2}{UP}{RET}", 3},
      {11, 1, "0", 10, kDigits},     // digits choose at once; 0 is item 10
      {11, 1, "9", 9, kDigits},
      {11, 4, "{ESC}", kKeyEsc, kDigits},
      {11, 4, "{HELP}", kKeyHelp, kDigits},
      {3, 1, "5{DOWN}{RET}", 2, kDigits},  // no item 5: the digit is ignored
      {3, 1, "2{RET}", 1},           // digits are not enabled
      {5, 1, "{S-DOWN}{C-DOWN}{DOWN}{RET}", 2},  // with SHIFT or CTRL a key does nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Select(c.count, c.selection, c.keys, c.menuKeys), c.result) << c.keys;
  }
}

TEST_F(MenuSelector, BarColoursWhileAndAfterChoosing) {
  Select(4, 1, "{DOWN}{RET}");
  // Items in the highlight colour; the chosen one keeps a bar in that colour.
  EXPECT_EQ(Text(3, 63, 17), " item 1          ");
  EXPECT_EQ(Attr(3, 63), TextAttribute::FromCode(4, 0));
  EXPECT_EQ(Attr(4, 63), TextAttribute::FromCode(4, kAttrReverse));
  EXPECT_EQ(Attr(4, 79), TextAttribute::FromCode(4, kAttrReverse));
  EXPECT_EQ(Attr(4, 80), TextAttribute::FromCode(7, 0));

  Select(4, 3, "{HELP}");  // HELP leaves the white bar
  EXPECT_EQ(Attr(5, 63), TextAttribute::FromCode(7, kAttrReverse));
  Select(4, 3, "{ESC}");  // ESC takes it away
  EXPECT_EQ(Attr(5, 63), TextAttribute::FromCode(4, 0));
}

TEST_F(MenuSelector, HelpRemembersTheItemForTheNextMenu) {
  EXPECT_EQ(Select(6, 1, "{DOWN*3}{HELP}"), kKeyHelp);
  EXPECT_EQ(Ui().rememberedMenuItem, 4);
  // Another menu opened with the HELP code starts on item 4.
  EXPECT_EQ(Select(9, kKeyHelp, "{RET}", MenuKeys::kArrowsAndDigits), 4);
}

TEST_F(MenuSelector, HighlightColourFromStartUpAndScreenSettingsKept) {
  ResetProgramState();
  InitPlot(6, PlotScreenMode::kDarkScreen);
  SetTextWindow(5, 9, 1, 40);
  SetTextColour(3, kAttrUnderline);
  Select(3, 1, "{RET}");
  EXPECT_EQ(Attr(4, 63), TextAttribute::FromCode(6, 0));
  EXPECT_EQ(GetTextWindow(), (TextWindow{5, 9, 1, 40}));
  EXPECT_EQ(GetTextColour(), (TextColour{3, kAttrUnderline}));
  EXPECT_FALSE(Machine().text.cursorVisible);
}

}  // namespace
}  // namespace tonark
