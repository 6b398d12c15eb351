// The densitometer: reading lines into densities, and the table editor's
// densitometer mode with an instrument in memory on channel 2.
#include "datadialog/densitometer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "datadialog/data_entry.h"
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
      {"D +5    ", " 0.050"},       // blanks after the number are no matter
      {"DENS  45", " 0.450"},
      {"D", nullptr},               // no blank: " D", a letter
      {"D 99999", nullptr},         // more than the cell can show
      {"D 1.23", nullptr},          // a decimal point
      {"D 12X", nullptr},           // a letter
      {"OK", nullptr},
      {"DENS  0.45", nullptr},
      // The number field holds one whole number within its six columns, or
      // the line is no reading: nothing of it may be cut off or run together.
      {"D ", nullptr},              // no number at all
      {"D -", nullptr},
      {"D 1 5", nullptr},           // two numbers, not 0.15
      {"D 12 34", nullptr},
      {"D 0001500", nullptr},       // digits past the six columns, not 0.15
      {"D 1234567", nullptr},
      {"D    650", nullptr},        // the number starts past them, not 0.65
      {"ERR 99    x", nullptr},     // a letter after the number
      {"D 12\t", nullptr},          // a control byte
      {"D\x7f 12", nullptr},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // 79 bytes, zeros to the last two digits: not 0.00.
  const std::string longLine = "D " + std::string(75, '0') + "55";
  all.push_back({longLine.c_str(), nullptr});
  for (const Case& c : all) {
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

// The instrument stops in the middle of a line: the wait is the user's, so
// the script's ESC ends it within a second of the line standing still, and
// the next SHIFT+HELP finds the line working again.
TEST_F(DensitometerModeTest, EscWhileALineIsComing) {
  meter_->Arrive("D 1");
  meter_->Arrive("D 234\r", 5'050'000);
  EXPECT_FALSE(Table("{S-HELP}{WAIT 3000}{ESC}{S-HELP}" + Polls(450)));
  EXPECT_DOUBLE_EQ(densities_[0], 2.34);
  EXPECT_LT(meter_->now_us, 10'000'000);
}

// A table that is full ends the readings with a message: nothing after the
// 50th reading is stored, in row 50 or anywhere.
TEST_F(DensitometerModeTest, AFullTableEndsTheReadings) {
  auto hundredths = [](int k) { return 100 + k % 400; };
  for (int readings : {55, 2000}) {
    meter_ = nullptr;
    auto owned = std::make_unique<MemorySerialDevice>();
    meter_ = owned.get();
    AttachSerialDevice(2, std::move(owned));
    pointCount_ = 0;
    densities_.fill(0.0);
    std::string lines;
    for (int k = 1; k <= readings; ++k) lines += "D " + std::to_string(hundredths(k)) + "\r\n";
    meter_->Arrive(lines);
    EXPECT_TRUE(Table("{S-HELP}" + Polls(200) + "{ESC}")) << readings;
    EXPECT_EQ(pointCount_, kTableRows) << readings;
    EXPECT_DOUBLE_EQ(densities_[48], hundredths(49) / 100.0) << readings;
    EXPECT_DOUBLE_EQ(densities_[49], hundredths(50) / 100.0) << readings;
    EXPECT_EQ(MessageAtLastBeep(), "測定値は50点までです. 濃度計入力を終わります.") << readings;
  }
}

// Readings over rows that hold pairs already go down the column, one row
// each, as they do on new rows.
TEST_F(DensitometerModeTest, ReadingsOverExistingRowsMoveOnRowByRow) {
  pointCount_ = 5;
  for (std::size_t k = 0; k < 5; ++k) densities_[k] = 0.5;
  meter_->Arrive("D 111\r\nD 122\r\n");
  EXPECT_TRUE(Table("{S-HELP}" + Polls(40) + "{ESC}{ESC}"));
  EXPECT_DOUBLE_EQ(densities_[0], 1.11);
  EXPECT_DOUBLE_EQ(densities_[1], 1.22);
  EXPECT_DOUBLE_EQ(densities_[2], 0.5);
  EXPECT_EQ(pointCount_, 5);
}

// The instrument ends its lines one way; a line ended otherwise was broken on
// the way, and neither piece is a reading.
TEST_F(DensitometerModeTest, LinesEndedOtherwiseAreNoReadings) {
  struct Case {
    const char* bytes;
    std::vector<double> densities;
    int unreadable;
  };
  const std::vector<Case> cases = {
      {"D 100\r\nD 12\r3\nD 130\r\n", {1.0, 1.3}, 2},
      {"D 100\r\nD 120\n", {1.0}, 1},
      {"D 100\rD 120\r", {1.0, 1.2}, 0},
      {"D 100\nD 120\n", {1.0, 1.2}, 0},
      {"D 100\n\rD 120\n", {1.0, 1.2}, 0},  // a stray CR is an empty line
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<MemorySerialDevice>();
    meter_ = owned.get();
    AttachSerialDevice(2, std::move(owned));
    pointCount_ = 0;
    densities_.fill(0.0);
    meter_->Arrive(c.bytes);
    EXPECT_TRUE(Table("{S-HELP}" + Polls(80) + "{ESC}{ESC}")) << c.bytes;
    ASSERT_EQ(pointCount_, static_cast<int>(c.densities.size())) << c.bytes;
    for (std::size_t k = 0; k < c.densities.size(); ++k) {
      EXPECT_DOUBLE_EQ(densities_[k], c.densities[k]) << c.bytes;
    }
    int unreadable = 0;
    for (const std::string& row : Messages()) {
      if (row.starts_with("濃度計の値が読めません.")) ++unreadable;
    }
    EXPECT_EQ(unreadable, c.unreadable) << c.bytes;
  }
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
