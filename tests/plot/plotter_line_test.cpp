// Plot-menu item 6 on a serial plotter in memory whose line fails in the
// ways a real one can: what reaches the plotter, and what the message row
// says afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ports/serial.h"
#include "plot/plot_menu.h"
#include "plotdev/plot.h"
#include "shell/program_state.h"
#include "plot/plot_screen.h"
#include "support/film_data_set.h"

namespace tonark {
namespace {

using testing::Film;

class PlotterLineTest : public testing::PlotScreen {};

TEST_F(PlotterLineTest, AnOutputCutShortSaysSoWithTheBytesThatWent) {
  struct Case {
    const char* what;
    std::function<void(MemorySerialDevice&)> fault;
    const char* after;    // keys once the output has started
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"the whole sheet", [](MemorySerialDevice&) {}, "", ""},
      // The check opens the line; the output cannot open it again.
      {"a line that opens only once", [](MemorySerialDevice& d) { d.refusesFromConfigure = 2; },
       "", "電源OFFまたは未接続"},
      // 8 bytes of the check, then 492 of the output.
      {"a line lost after 500 bytes", [](MemorySerialDevice& d) { d.diesAfterBytes = 500; }, "",
       "回線が切れ, ﾌﾟﾛｯﾀ出力は途中で終わりました. 送信済み 492ﾊﾞｲﾄ"},
      {"ESC while the plotter stands still",
       [](MemorySerialDevice& d) { d.stallsAfterBytes = 308; }, "{WAIT 3000}{ESC}",
       "ﾌﾟﾛｯﾀ出力を中止しました. 送信済み 300ﾊﾞｲﾄ"},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    InitPlot(4, PlotScreenMode::kDarkScreen);
    auto owned = std::make_unique<MemorySerialDevice>();
    MemorySerialDevice& plotter = *owned;
    plotter.answer = [](std::string_view line) {
      return line == "OC;" ? std::string("0,0,1\r") : std::string();
    };
    c.fault(plotter);
    AttachSerialDevice(1, std::move(owned));
    SettingsRecord settings;
    const DataSet film = Film("A.TNK");
    const std::string keys = std::string("1{RET*5}{RET}{RET}{ESC}62{RET}") + c.after + "{ESC}";
    EXPECT_TRUE(Run(keys, [&] { PlotCurves("A:\\TONARK.HLP", film, settings); })) << c.what;
    EXPECT_TRUE(plotter.sent.starts_with("IN;\rOC;\r")) << c.what;
    EXPECT_EQ(plotter.sent.ends_with("SP     0;\r"), std::string(c.message).empty()) << c.what;
    std::string said;
    for (const testing::BeepMessage& m : messages) {
      if (m.text.find("ﾌﾟﾛｯﾀ") != std::string::npos || m.text.find("電源") != std::string::npos) {
        said = m.text.substr(m.text.find_first_not_of(' '));
      }
    }
    EXPECT_EQ(said, c.message) << c.what;
    EXPECT_LT(plotter.now_us, 60'000'000) << c.what << ": no long wait";
  }
}

}  // namespace
}  // namespace tonark
