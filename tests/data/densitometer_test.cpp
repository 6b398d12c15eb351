// The densitometer: reading lines into densities, and the table editor's
// densitometer mode with an instrument in memory on channel 2.
#include "data/densitometer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "data/data_entry.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "platform/text_screen.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

TEST(DensitometerLine, ReadingsAsDensities) {
  struct Case {
    const char* line;
    const char* density;  // nullptr: no reading
  };
  const Case cases[] = {
      {"D 123", " 1.230"},
      {"123", " 1.230"},
      {"  45", " 0.450"},
      {"D   650", " 6.500"},
      {"D -5", "-0.050"},
      {"D 12 34", "12.340"},        // blanks inside the six columns are ignored
      {"D 1234567", "******"},      // six columns: 12345, too wide for the cell
      {"D", nullptr},               // no blank: " D", a letter
      {"D ", " 0.000"},             // nothing after the blank reads as 0
      {"D 1.23", nullptr},          // a decimal point
      {"D 12X", nullptr},           // a letter
      {"OK", nullptr},
      {"DENS  0.45", nullptr},
      {"ERR 99    x", " 0.990"},    // only the six columns count
  };
  for (const Case& c : cases) {
    std::optional<std::string> density = DensityTextOfReading(c.line);
    if (c.density == nullptr) {
      EXPECT_EQ(density, std::nullopt) << c.line;
    } else {
      EXPECT_EQ(density.value_or("(none)"), c.density) << c.line;
    }
  }
}

class DensitometerModeTest : public testing::ProgramTest {
 protected:
  DensitometerModeTest() {
    auto owned = std::make_unique<MemorySerialDevice>();
    meter_ = owned.get();
    meter_->speed = 9600;
    AttachSerialDevice(2, std::move(owned));
    ConnectDensitometer(port_);
    ModelParameters parameters;
    GenerateExposures(kExposureRatioRoot2, exposures_, densities_, parameters);
  }
  bool Table(std::string_view script) {
    Keys(script);
    SetTextWindow(5, 18, 1, 61);
    return Run([&] { EditTable("A:\\TONARK.HLP", exposures_, densities_, pointCount_); });
  }
  // Polls of the keyboard while the readings come in.
  static std::string Polls(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "{WAIT 10}";
    return keys;
  }

  SerialPortSettings port_{2, 300, 8, 1, 0};
  MemorySerialDevice* meter_ = nullptr;
  std::array<double, kMaxPairs> exposures_{};
  std::array<double, kMaxPairs> densities_{};
  int pointCount_ = 0;
};

TEST_F(DensitometerModeTest, ReadingsFillTheColumnRowByRow) {
  // CR LF endings, a line that is no number, a density the table refuses and
  // its corrected reading, a line too long for the buffer whose tail would
  // read as a number, and a last reading.
  meter_->Arrive("D 123\r\nD 1.5\r\nD 650\r\nD 045\r\n" + std::string(90, '7') + " 77\r\nD 100\r\n");
  EXPECT_TRUE(Table("{S-HELP}" + Polls(60) + "{ESC}{ESC}"));
  EXPECT_EQ(meter_->settings.speed, 0);  // channel 2: the speed of its mapping
  EXPECT_EQ(meter_->settings.dataBits, 8);
  EXPECT_EQ(Serial().timeout_10ms[1], 0);
  EXPECT_EQ(pointCount_, 3);
  EXPECT_DOUBLE_EQ(densities_[0], 1.23);
  EXPECT_DOUBLE_EQ(densities_[1], 0.45);
  EXPECT_DOUBLE_EQ(densities_[2], 1.0);
  // The messages in turn (the refusal beeps twice: its message, then the
  // refused key).
  std::vector<std::string> messages;
  for (const std::string& row : Messages()) {
    std::string text = row.substr(0, row.find(' '));
    if (messages.empty() || messages.back() != text) messages.push_back(text);
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"濃度計の値が読めません.", "数値が大きすぎます.",
                                                "濃度計の値が読めません."}));
}

TEST_F(DensitometerModeTest, HintWhileWaitingAndKeysThatWork) {
  meter_->Arrive("D 111\r\n");
  meter_->Arrive("D 222\r\n", 300'000);
  meter_->Arrive("D 200\r\n", 900'000);
  auto printer = std::make_unique<MemoryPrinter>();
  MemoryPrinter* paper = printer.get();
  AttachPrinter(std::move(printer));
  // Two readings, a hard copy, up one row and a reading there, then ESC:
  // keyboard mode again.
  EXPECT_FALSE(Table("{S-HELP}" + Polls(40) + "{COPY}" + Polls(2) + "{UP}" + Polls(80) + "{ESC}"));
  EXPECT_DOUBLE_EQ(densities_[0], 1.11);
  EXPECT_DOUBLE_EQ(densities_[1], 2.0);
  EXPECT_EQ(paper->jobs.size(), 1u);
  EXPECT_EQ(Cells(20, 1, 9), "[ESC]終了");

  // While it waits the row says so, its first 14 columns in yellow.
  meter_->Arrive("D 050\r\n", meter_->now_us + 10'000'000);
  EXPECT_FALSE(Table("{S-HELP}" + Polls(3)));
  EXPECT_EQ(Cells(20, 1, 34), "濃度計入力状態 [ESC]キー入力へ戻る");
  EXPECT_EQ(Attr(20, 14).colour, kYellow);
  EXPECT_EQ(Attr(20, 15).colour, kWhite);
}

// The instrument stops in the middle of a line: ESC ends the wait at once,
// and the next SHIFT+HELP finds the line working again.
TEST_F(DensitometerModeTest, EscWhileALineIsComing) {
  meter_->Arrive("D 1");
  meter_->Arrive("D 234\r", 5'050'000);
  bool pressed = false;
  meter_->onAwait = [&pressed](MemorySerialDevice& d) {
    if (!pressed && d.now_us >= 5'000'000) {
      Machine().keyboard.typeAhead.push_back({kKeyEsc, 0});
      pressed = true;
    }
  };
  EXPECT_FALSE(Table("{S-HELP}{WAIT 10}{S-HELP}" + Polls(20)));
  EXPECT_TRUE(pressed);
  EXPECT_DOUBLE_EQ(densities_[0], 2.34);
}

TEST_F(DensitometerModeTest, SwitchedOffWaitsForKeys) {
  meter_->ready = false;  // connected, but it does not answer
  EXPECT_FALSE(Table("{S-HELP}" + Polls(20) + "{DOWN}" + Polls(5)));
  // ↓ in the empty cell stays on row 1, and the wait goes on.
  EXPECT_TRUE(Cell(5, 45).attribute.reverse);
  EXPECT_EQ(Cells(20, 1, 14), "濃度計入力状態");
}

}  // namespace
}  // namespace tonark
