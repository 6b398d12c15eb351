// The serial driver above the device: OpenSerial's answers, the line rules,
// per-byte time-outs on the device's clock and the aborted flag, against a
// device in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

class SerialLineTest : public testing::ProgramTest {
 protected:
  // A device on `channel`, opened with `timeoutMs`.
  MemorySerialDevice& Connect(int channel, int timeoutMs = 0, int speed = 2400) {
    auto owned = std::make_unique<MemorySerialDevice>();
    MemorySerialDevice& device = *owned;
    AttachSerialDevice(channel, std::move(owned));
    EXPECT_EQ(OpenSerial(channel, speed, 8, 0, 1, timeoutMs), kSerialReady);
    return device;
  }
  static void Type(int code) { Machine().keyboard.typeAhead.push_back({code, 0}); }
  static std::string ReadLine(int channel, std::size_t length, int& count) {
    std::string buffer(length, '.');
    count = SerialReadLine(channel, buffer);
    return buffer;
  }
};

TEST_F(SerialLineTest, OpenSerialAnswers) {
  struct Case {
    const char* what;
    int channel, speed;
    bool attached, configurable, ready;
    int result;
  };
  const Case cases[] = {
      {"channel 0", 0, 2400, true, true, true, kSerialNotReady},
      {"channel 4", 4, 2400, true, true, true, kSerialNotReady},
      {"channel 1 at 75", 1, 75, true, true, true, kSerialReady},
      {"channel 1 at 9600", 1, 9600, true, true, true, kSerialReady},
      {"channel 1 at 19200", 1, 19200, true, true, true, kSerialNotReady},
      {"channel 1 at 100", 1, 100, true, true, true, kSerialNotReady},
      {"channel 1 at 0", 1, 0, true, true, true, kSerialNotReady},
      {"channel 2 at 19200", 2, 19200, true, true, true, kSerialReady},
      {"channel 3 at 0", 3, 0, true, true, true, kSerialReady},
      {"low 16 bits of the channel", 0x10002, 0, true, true, true, kSerialReady},
      {"nothing connected", 2, 300, false, true, true, kSerialNotReady},
      {"device cannot be opened", 2, 300, true, false, true, kSerialNotReady},
      {"clear-to-send off", 2, 300, true, true, false, kSerialNotReady},
  };
  for (const Case& c : cases) {
    ResetSerialState();
    const int channel = c.channel & 0xFFFF;
    MemorySerialDevice* device = nullptr;
    if (c.attached) {
      auto owned = std::make_unique<MemorySerialDevice>();
      device = owned.get();
      device->configurable = c.configurable;
      device->ready = c.ready;
      // Channels 0 and 4 do not exist: put the device on channel 1 to see
      // that nothing reaches it.
      AttachSerialDevice(channel >= 1 && channel <= 3 ? channel : 1, std::move(owned));
    }
    Serial().aborted = true;
    EXPECT_EQ(OpenSerial(c.channel, c.speed, 8, 0, 1, 500), c.result) << c.what;
    EXPECT_FALSE(SerialAborted()) << c.what;
    if (device != nullptr && (channel < 1 || channel > 3)) {
      EXPECT_EQ(device->configures, 0) << c.what;
    }
  }
}

TEST_F(SerialLineTest, RefusedSpeedLeavesTheChannelAsItWas) {
  MemorySerialDevice& device = Connect(1, 300, 1200);
  EXPECT_EQ(OpenSerial(1, 19200, 7, 1, 2, 0), kSerialNotReady);
  EXPECT_EQ(device.configures, 1);
  EXPECT_EQ(device.settings.speed, 1200);
  EXPECT_EQ(Serial().timeout_10ms[0], 30);
}

TEST_F(SerialLineTest, LineSettingsAsTheProgramGivesThem) {
  auto owned = std::make_unique<MemorySerialDevice>();
  MemorySerialDevice& device = *owned;
  AttachSerialDevice(2, std::move(owned));
  struct Case {
    int dataBits, parity, stopBits, timeoutMs;
    SerialLineSettings line;
    int timeout_10ms;
  };
  const Case cases[] = {
      {8, 0, 1, 0, {0, 8, SerialParity::kNone, 1}, 0},
      {7, 1, 2, 105, {0, 7, SerialParity::kOdd, 2}, 10},
      {5, 2, 0, 9, {0, 8, SerialParity::kEven, 2}, 0},
      {8, 7, 1, 65535, {0, 8, SerialParity::kEven, 1}, 6553},
      {8, 0, 1, 65536 + 200, {0, 8, SerialParity::kNone, 1}, 20},  // low 16 bits
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OpenSerial(2, 1200, c.dataBits, c.parity, c.stopBits, c.timeoutMs), kSerialReady);
    EXPECT_EQ(device.settings, c.line) << c.dataBits << c.parity << c.stopBits;
    EXPECT_EQ(Serial().timeout_10ms[1], c.timeout_10ms) << c.timeoutMs;
  }
}

TEST_F(SerialLineTest, SendLineTrimsAndEndsWithCr) {
  MemorySerialDevice& device = Connect(2, 1000);
  SerialSendLine(2, "PA 100,200;   ");
  SerialSendLine(2, std::string("A\0B\0\0  ", 7));
  SerialSendLine(2, "        ");
  SerialSendLine(2, "");
  EXPECT_EQ(device.sent, std::string("PA 100,200;\rA B\r\r\r"));
  SerialSendLine(4, "X");  // no such channel: ignored
  SerialSendLine(3, "X");  // nothing connected
  EXPECT_FALSE(SerialAborted());
}

TEST_F(SerialLineTest, ReadLineEndsAtCrOrLf) {
  MemorySerialDevice& device = Connect(2, 1000);
  device.Arrive("D 123\r\n45\nABCDEFGH\r");
  int count = -1;
  EXPECT_EQ(ReadLine(2, 10, count), "D 123.....");
  EXPECT_EQ(count, 5);
  // The LF after the CR is a line of its own, an empty one.
  EXPECT_EQ(ReadLine(2, 10, count), "..........");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ReadLine(2, 10, count), "45........");
  EXPECT_EQ(count, 2);
  // A line that fills the buffer is no line; its rest comes next.
  EXPECT_EQ(ReadLine(2, 5, count), "ABCDE");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ReadLine(2, 5, count), "FGH..");
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(SerialAborted());
  EXPECT_EQ(ReadLine(3, 5, count), ".....");  // nothing connected
  EXPECT_EQ(count, 0);
}

// The time-out counts for each byte, never for the line: bytes that come at
// the line's speed, or each within the time-out, make a line however long it
// takes in all.
TEST_F(SerialLineTest, PerByteTimeOutAtTheLineSpeed) {
  struct Case {
    int speed;
    int timeoutMs;
    bool inTime;
  };
  // 8N1: 10 bits a byte, 8.3 ms at 1200 and 4.2 ms at 2400 bits per second.
  const Case cases[] = {
      {2400, 10, true}, {1200, 10, true}, {1200, 0, true}, {2400, 0, true},
      {600, 10, false},  // 16.7 ms a byte: the first byte is late both ways
  };
  for (const Case& c : cases) {
    ResetSerialState();
    MemorySerialDevice& device = Connect(1, c.timeoutMs, c.speed);
    device.Arrive("0123456789ABCDEFGHIJ\r", device.CharacterTime_us());
    int count = -1;
    std::string line = ReadLine(1, 80, count);
    if (c.inTime) {
      EXPECT_EQ(count, 20) << c.speed;
      EXPECT_EQ(line.substr(0, 20), "0123456789ABCDEFGHIJ") << c.speed;
      EXPECT_GE(device.now_us, 21 * device.CharacterTime_us()) << c.speed;
    } else {
      EXPECT_EQ(count, 0) << c.speed;
      EXPECT_TRUE(SerialAborted()) << c.speed;
    }
    // Sending: the transmitter takes one byte per character time.
    ResetSerialState();
    MemorySerialDevice& out = Connect(1, c.timeoutMs, c.speed);
    SerialSendLine(1, "0123456789ABCDEFGHIJ");
    EXPECT_EQ(out.sent, c.inTime ? "0123456789ABCDEFGHIJ\r" : "0") << c.speed;
    EXPECT_EQ(SerialAborted(), !c.inTime) << c.speed;
  }
}

TEST_F(SerialLineTest, TwentyBytesTwoSecondsApartInAll) {
  MemorySerialDevice& device = Connect(2, 100);
  std::string expected;
  for (int k = 0; k < 20; ++k) {
    const char c = static_cast<char>('a' + k);
    device.Arrive(std::string(1, c), 95'000LL * (k + 1));
    expected.push_back(c);
  }
  device.Arrive("\r", 95'000LL * 21);
  int count = -1;
  EXPECT_EQ(ReadLine(2, 40, count).substr(0, 20), expected);
  EXPECT_EQ(count, 20);
  EXPECT_FALSE(SerialAborted());
  // One gap of 110 ms is too long.
  device.Arrive("x", device.now_us + 5'000);
  device.Arrive("y\r", device.now_us + 115'000);
  EXPECT_EQ(ReadLine(2, 5, count), std::string("x\0\0\0\0", 5));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(SerialAborted());
}

// Once aborted, every transfer on every channel is skipped until OpenSerial.
TEST_F(SerialLineTest, TimeOutAbortsEveryLaterTransfer) {
  MemorySerialDevice& plotter = Connect(1, 200);
  MemorySerialDevice& meter = Connect(2, 0);
  plotter.stalled = true;
  SerialSendLine(1, "IN;");
  EXPECT_TRUE(SerialAborted());
  EXPECT_EQ(plotter.now_us, 200'000);
  plotter.stalled = false;
  meter.Arrive("123\r");
  SerialSendLine(1, "SP1;");
  SerialSendLine(2, "SP1;");
  int count = -1;
  EXPECT_EQ(ReadLine(2, 4, count), std::string(4, '\0'));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(plotter.sent, "");
  EXPECT_EQ(meter.sent, "");
  EXPECT_EQ(plotter.now_us, 200'000);  // nothing waited
  EXPECT_EQ(OpenSerial(2, 0, 8, 0, 1, 0), kSerialReady);
  EXPECT_EQ(ReadLine(2, 4, count), "123.");
  SerialSendLine(1, "SP1;");
  EXPECT_EQ(plotter.sent, "SP1;\r");
}

TEST_F(SerialLineTest, EscAtTheStartOfALine) {
  MemorySerialDevice& device = Connect(2, 0);
  // Only the first waiting key counts; every waiting key is discarded.
  Type('A');
  Type(kKeyEsc);
  SerialSendLine(2, "ONE");
  EXPECT_FALSE(SerialAborted());
  EXPECT_EQ(KeyWaiting(), 0);
  Type(kKeyEsc);
  Type('A');
  SerialSendLine(2, "TWO");
  EXPECT_TRUE(SerialAborted());
  EXPECT_EQ(KeyWaiting(), 0);
  SerialSendLine(2, "THREE");
  device.Arrive("9\r");
  int count = -1;
  EXPECT_EQ(ReadLine(2, 3, count), std::string(3, '\0'));
  EXPECT_EQ(device.sent, "ONE\r");
  ASSERT_EQ(OpenSerial(2, 0, 8, 0, 1, 0), kSerialReady);
  Type(kKeyEsc);
  EXPECT_EQ(ReadLine(2, 3, count), std::string(3, '\0'));
  EXPECT_TRUE(SerialAborted());
}

// With no time limit a line that stops would wait for ever. Once it has
// stood still for a second the program waits for the user: the key script
// goes on, its ESC ends the transfer (and the later lines are dropped), and
// a script that is used up ends the run instead of hanging it.
TEST_F(SerialLineTest, AScriptedEscEndsAStalledTransfer) {
  struct Case {
    bool sending;
    const char* script;
    bool finished;  // the transfer ended before the script did
  };
  const Case cases[] = {
      {true, "{WAIT 3000}{ESC}", true},
      {false, "{WAIT 3000}{ESC}", true},
      {true, "x{WAIT 60000}{HOLD ESC 3}", true},
      {true, "", false},
      {false, "{WAIT 10}", false},
  };
  for (const Case& c : cases) {
    ResetSerialState();
    MemorySerialDevice& device = Connect(1, 0);
    device.stalled = true;
    device.Arrive("12", 0);  // then nothing more
    int count = -1;
    std::string line(5, '.');
    const bool finished = RunWithKeys(c.script, [&] {
      if (c.sending) {
        SerialSendLine(1, "PA 10,10;");
      } else {
        count = SerialReadLine(1, line);
      }
    });
    EXPECT_EQ(finished, c.finished) << c.script << c.sending;
    EXPECT_LT(device.now_us, 1'100'000) << c.script << c.sending;
    EXPECT_EQ(device.sent, "") << c.script;
    if (!c.finished) continue;
    EXPECT_TRUE(SerialAborted()) << c.script << c.sending;
    EXPECT_EQ(SerialStopReason(), SerialStop::kEscape);
    EXPECT_EQ(KeyWaiting(), 0);
    if (!c.sending) {
      EXPECT_EQ(line, std::string("12\0\0\0", 5));
      EXPECT_EQ(count, 0);
    }
    device.stalled = false;
    SerialSendLine(1, "PU;");
    EXPECT_EQ(device.sent, "") << c.script;
  }
}

// A line that could not be opened, or that goes away half way, stops the
// transfer at once: nothing waits for it.
TEST_F(SerialLineTest, ALostLineStopsTheTransferAtOnce) {
  MemorySerialDevice& device = Connect(2, 0);
  device.diesAfterBytes = 6;
  SerialSendLine(2, "SP1;");
  SerialSendLine(2, "PD 10,10;");
  EXPECT_EQ(device.sent, "SP1;\rP");
  EXPECT_TRUE(SerialAborted());
  EXPECT_EQ(SerialStopReason(), SerialStop::kLineLost);
  EXPECT_EQ(SerialSentBytes(2), 6);
  EXPECT_LT(device.now_us, 100'000);

  device.configurable = false;
  EXPECT_EQ(OpenSerial(2, 0, 8, 2, 1, 0), kSerialNotReady);
  EXPECT_FALSE(SerialAborted());
  SerialSendLine(2, "IN;");
  EXPECT_TRUE(SerialAborted());
  EXPECT_EQ(SerialStopReason(), SerialStop::kLineLost);
  EXPECT_EQ(SerialSentBytes(2), 0);
  EXPECT_EQ(device.sent, "SP1;\rP");
}

TEST_F(SerialLineTest, StatusPortsSayWhenAByteWaits) {
  MemorySerialDevice& one = Connect(1);
  MemorySerialDevice& three = Connect(3);
  EXPECT_EQ(ReadPort(kSerialStatusPort1), 0);
  one.Arrive("1\r");
  three.Arrive("3\r", 5'000);
  EXPECT_EQ(ReadPort(kSerialStatusPort1), kSerialByteWaitingBit);
  EXPECT_EQ(ReadPort(kSerialStatusPort2), 0);  // nothing connected
  EXPECT_EQ(ReadPort(kSerialStatusPort3), 0);  // not yet arrived
  three.now_us = 5'000;
  EXPECT_EQ(ReadPort(kSerialStatusPort3), kSerialByteWaitingBit);
  EXPECT_TRUE(SerialByteWaiting(3));
  EXPECT_FALSE(SerialByteWaiting(4));
}

}  // namespace
}  // namespace tonark
