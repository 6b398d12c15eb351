// Host serial devices through termios. The line runs raw: no echo, no line
// editing, no CR or LF translation, no flow control characters; the program
// sees every byte as the equipment sends it.
#include "platform/ports/serial_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

namespace tonark {
namespace {

constexpr std::size_t kReadChunk = 256;
// The device numbers of the pseudo-terminals' slave side (Unix98 ptys).
constexpr unsigned int kPtySlaveMajorFirst = 136;
constexpr unsigned int kPtySlaveMajorLast = 143;

struct SpeedCode {
  int speed;
  speed_t code;
};

constexpr SpeedCode kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedCodeOf(int speed, speed_t& code) {
  for (const SpeedCode& s : kSpeeds) {
    if (s.speed == speed) {
      code = s.code;
      return true;
    }
  }
  return false;
}

std::int64_t MonotonicNow_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void Pause_ms(int ms) {
  timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

class HostSerialDevice : public SerialDevice {
 public:
  explicit HostSerialDevice(HostSerialOptions options) : options_(std::move(options)) {}
  ~HostSerialDevice() override { Close(); }

  bool Configure(const SerialLineSettings& line) override {
    if (fd_ < 0) {
      fd_ = ::open(options_.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) return false;
      received_.clear();
    }
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) {
      Close();  // not a terminal: nothing this program can talk to
      return false;
    }
    if (!SetLineTermios(t, line, line.speed != 0 ? line.speed : options_.speed, options_.noCts)) {
      return false;
    }
    if (::tcsetattr(fd_, TCSANOW, &t) != 0 && !(errno == EINVAL && PseudoTerminal())) {
      Close();
      return false;
    }
    return true;
  }

  bool Gone() override { return fd_ < 0; }

  bool Ready() override {
    if (fd_ < 0) return false;
    if (options_.noCts) return true;
    int lines = 0;
    // A pseudo-terminal has no modem lines: nothing says it is not ready.
    if (::ioctl(fd_, TIOCMGET, &lines) != 0) return errno == EINVAL || errno == ENOTTY;
    return (lines & TIOCM_CTS) != 0;
  }

  bool TrySend(std::uint8_t byte) override {
    if (fd_ < 0) return false;
    ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Close();
    return false;
  }

  int TryReceive() override {
    if (!Fill()) return -1;
    int byte = received_.front();
    received_.pop_front();
    return byte;
  }

  bool ByteWaiting() override { return Fill(); }

  int Await(bool sending, int ms) override {
    if (ms <= 0) return 1;
    const std::int64_t start = MonotonicNow_ms();
    if (fd_ < 0 || (!sending && !received_.empty())) {
      if (fd_ < 0) Pause_ms(ms);
      return fd_ < 0 ? ms : 1;
    }
    pollfd waiting{fd_, static_cast<short>(sending ? POLLOUT : POLLIN), 0};
    int r = ::poll(&waiting, 1, ms);
    // A line whose other end has gone (a closed pseudo-terminal) reports
    // that at once, again and again: let the time pass instead.
    if (r > 0 && (waiting.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
        (waiting.revents & (POLLIN | POLLOUT)) == 0) {
      std::int64_t left = ms - (MonotonicNow_ms() - start);
      if (left > 0) Pause_ms(static_cast<int>(left));
    }
    std::int64_t passed = MonotonicNow_ms() - start;
    return passed < 1 ? 1 : static_cast<int>(passed);
  }

 private:
  // Takes what has arrived; true when a byte is there.
  bool Fill() {
    if (!received_.empty()) return true;
    if (fd_ < 0) return false;
    unsigned char chunk[kReadChunk];
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      received_.insert(received_.end(), chunk, chunk + n);
      return true;
    }
    // EIO: the other end has gone (an adapter pulled out, a closed
    // pseudo-terminal). It stays not ready until the next Configure.
    if (n < 0 && errno == EIO) Close();
    return false;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // A pseudo-terminal has no framing: it keeps 8 data bits and no parity
  // whatever it is told, and once it holds the raw settings, a request that
  // changes nothing else is refused with EINVAL. Bytes pass as they are, so
  // the line is as good as configured.
  bool PseudoTerminal() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    const unsigned int kind = major(info.st_rdev);
    return kind >= kPtySlaveMajorFirst && kind <= kPtySlaveMajorLast;
  }

  HostSerialOptions options_;
  int fd_ = -1;
  std::deque<std::uint8_t> received_;
};

}  // namespace

bool SetLineTermios(termios& t, const SerialLineSettings& line, int speed, bool noCts) {
  speed_t code{};
  if (speed != 0 && !SpeedCodeOf(speed, code)) return false;
  ::cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD | (line.dataBits == 7 ? CS7 : CS8);
  if (line.parity != SerialParity::kNone) t.c_cflag |= PARENB;
  if (line.parity == SerialParity::kOdd) t.c_cflag |= PARODD;
  if (line.stopBits == 2) t.c_cflag |= CSTOPB;
  // The transmitter waits for clear-to-send, as the old ports did; a line
  // without the signal would never send.
  if (!noCts) t.c_cflag |= CRTSCTS;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (speed != 0) {
    ::cfsetispeed(&t, code);
    ::cfsetospeed(&t, code);
  }
  return true;
}

std::unique_ptr<SerialDevice> MakeHostSerialDevice(const HostSerialOptions& options) {
  return std::make_unique<HostSerialDevice>(options);
}

bool HostSerialSpeedKnown(int speed) {
  speed_t code{};
  return SpeedCodeOf(speed, code);
}

}  // namespace tonark
