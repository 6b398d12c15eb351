// Serial channels on a host device: a pseudo-terminal stands in for the
// instrument, its master end is the other end of the cable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/ports/serial.h"
#include "platform/ports/serial_host.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

// The master end of a pseudo-terminal; `path` is the device to map.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
  }
  ~PseudoTerminal() { Close(); }
  const std::string& path() const { return path_; }
  void Write(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // What has arrived from the program, waiting at most `ms` for the first byte.
  std::string Read(int ms = 1000) {
    std::string bytes;
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, bytes.empty() ? ms : 50) > 0) {
      char chunk[512];
      ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
  }
  void Close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string path_;
};

// Delivers ESC at the n-th look at the keyboard.
class EscAtLook : public Backend {
 public:
  explicit EscAtLook(int n) : n_(n) {}
  void Present(const MachineState&) override {}
  InputStatus CollectInput(InputNeed, std::vector<KeyEvent>& events) override {
    if (++looks == n_) events.push_back(KeyEvent::Press(kKeyEsc));
    return InputStatus::kOk;
  }
  void Sound(bool) override {}
  void Sleep(int) override {}
  std::int64_t Now_ms() override { return 0; }
  int TimeOfDaySeconds() override { return 0; }
  int looks = 0;

 private:
  int n_;
};

using SerialHostTest = testing::ProgramTest;

TEST_F(SerialHostTest, ChannelOnAPseudoTerminal) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.path().empty());
  ASSERT_EQ(ConfigureSerialChannel(2, pty.path(), 4800, false), "");
  // A pseudo-terminal has no clear-to-send: nothing says it is not ready.
  ASSERT_EQ(OpenSerial(2, 19200, 7, 1, 2, 1000), kSerialReady);
  int fd = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  ::close(fd);
  // A pseudo-terminal keeps 8 bits without parity whatever it is told; the
  // rest is as configured.
  EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), static_cast<tcflag_t>(PARODD | CSTOPB));
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B4800));  // the speed of --com, not the program's
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);

  SerialSendLine(2, std::string("IN;\0SP1;  ", 10));
  EXPECT_EQ(pty.Read(), "IN; SP1;\r");
  pty.Write("D 123\r\n45\n");
  std::string line(80, ' ');
  EXPECT_EQ(SerialReadLine(2, line), 5);
  EXPECT_EQ(line.substr(0, 6), "D 123 ");
  EXPECT_EQ(SerialReadLine(2, line), 0);  // the LF after the CR
  EXPECT_EQ(SerialReadLine(2, line), 2);
  EXPECT_EQ(line.substr(0, 3), "451");
  EXPECT_FALSE(SerialAborted());

  // Nothing comes: the time-out (real time here) aborts the line.
  ASSERT_EQ(OpenSerial(2, 0, 8, 0, 1, 100), kSerialReady);
  EXPECT_EQ(SerialReadLine(2, line), 0);
  EXPECT_TRUE(SerialAborted());
  // Channel 1 takes the program's speed.
  ResetSerialState();
  ASSERT_EQ(ConfigureSerialChannel(1, pty.path(), 0, true), "");
  ASSERT_EQ(OpenSerial(1, 1200, 8, 0, 1, 0), kSerialReady);
  fd = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  ::close(fd);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200));
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
}

// A pseudo-terminal has no framing and refuses a second request that would
// change only that: every setting the dialogue offers opens it again and
// again (the plotter is checked, then opened once more for the sheet).
TEST_F(SerialHostTest, EveryLineSettingOpensAPseudoTerminalAgain) {
  PseudoTerminal pty;
  ASSERT_EQ(ConfigureSerialChannel(1, pty.path(), 0, false), "");
  for (int dataBits : {7, 8}) {
    for (int parity : {0, 1, 2}) {
      for (int stopBits : {1, 2}) {
        for (int time = 1; time <= 2; ++time) {
          ASSERT_EQ(OpenSerial(1, 2400, dataBits, parity, stopBits, 0), kSerialReady)
              << dataBits << parity << stopBits << " time " << time;
        }
        SerialSendLine(1, "IN;");
        EXPECT_EQ(pty.Read(), "IN;\r") << dataBits << parity << stopBits;
        EXPECT_FALSE(SerialAborted());
      }
    }
  }
}

TEST(SerialTermios, LineSettings) {
  struct Case {
    SerialLineSettings line;
    int speed;
    bool noCts;
    tcflag_t cflag;  // of CSIZE, PARENB, PARODD, CSTOPB, CRTSCTS
    speed_t code;
  };
  const Case cases[] = {
      {{0, 8, SerialParity::kNone, 1}, 300, false, CS8 | CRTSCTS, B300},
      {{0, 7, SerialParity::kOdd, 2}, 9600, true, CS7 | PARENB | PARODD | CSTOPB, B9600},
      {{0, 7, SerialParity::kEven, 1}, 75, false, CS7 | PARENB | CRTSCTS, B75},
      {{0, 8, SerialParity::kEven, 2}, 0, true, CS8 | PARENB | CSTOPB, B38400},  // speed kept
  };
  for (const Case& c : cases) {
    termios t{};
    t.c_iflag = ICRNL | IXON | ISTRIP;
    t.c_lflag = ICANON | ECHO | ISIG;
    t.c_oflag = OPOST | ONLCR;
    t.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CRTSCTS;
    cfsetospeed(&t, B38400);
    cfsetispeed(&t, B38400);
    ASSERT_TRUE(SetLineTermios(t, c.line, c.speed, c.noCts));
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS), c.cflag) << c.speed;
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(cfgetospeed(&t), c.code);
    EXPECT_EQ(cfgetispeed(&t), c.code);
    EXPECT_EQ(t.c_iflag, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
  }
  termios t{};
  EXPECT_FALSE(SetLineTermios(t, {}, 12345, false));
}

TEST_F(SerialHostTest, EquipmentSwitchedOffIsNotReady) {
  PseudoTerminal pty;
  ASSERT_EQ(ConfigureSerialChannel(3, pty.path(), 0, false), "");
  ASSERT_EQ(OpenSerial(3, 0, 8, 0, 1, 0), kSerialReady);
  pty.Close();
  EXPECT_FALSE(SerialByteWaiting(3));
  EXPECT_EQ(OpenSerial(3, 0, 8, 0, 1, 0), kSerialNotReady);
  EXPECT_EQ(OpenSerial(1, 1200, 8, 0, 1, 0), kSerialNotReady);  // not mapped
}

TEST_F(SerialHostTest, RefusedMappings) {
  EXPECT_NE(ConfigureSerialChannel(2, "/nonexistent/ttyX", 0, false).find("no such device"),
            std::string::npos);
  EXPECT_NE(ConfigureSerialChannel(2, "/tmp", 0, false).find("not a serial device"), std::string::npos);
  PseudoTerminal pty;
  EXPECT_NE(ConfigureSerialChannel(2, pty.path(), 12345, false).find("not a speed"), std::string::npos);
  EXPECT_NE(ConfigureSerialChannel(4, pty.path(), 0, false).find("channels 1 to 3"), std::string::npos);
  // A character device that is no terminal cannot be configured.
  ASSERT_EQ(ConfigureSerialChannel(2, "/dev/null", 0, false), "");
  EXPECT_EQ(OpenSerial(2, 0, 8, 0, 1, 0), kSerialNotReady);
}

// The other end stops taking bytes and there is no time limit: ESC while
// the byte waits ends the line.
TEST_F(SerialHostTest, EscEndsASendThatStalls) {
  PseudoTerminal pty;
  ASSERT_EQ(ConfigureSerialChannel(2, pty.path(), 0, false), "");
  ASSERT_EQ(OpenSerial(2, 0, 8, 0, 1, 0), kSerialReady);
  int fd = ::open(pty.path().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  // Fill the line until it takes nothing for 200 ms.
  const std::string block(4096, 'x');
  pollfd room{fd, POLLOUT, 0};
  do {
    while (::write(fd, block.data(), block.size()) > 0) {
    }
  } while (::poll(&room, 1, 200) > 0);
  ::close(fd);
  EscAtLook keys(5);
  SetBackend(&keys);
  SerialSendLine(2, "PA 100,100;");
  SetBackend(nullptr);
  EXPECT_TRUE(SerialAborted());
  EXPECT_EQ(keys.looks, 5);
}

}  // namespace
}  // namespace tonark
