// What a serial channel leads to. The byte-level rules (per-byte time-outs,
// ESC, line ends) are built above this interface in serial.cpp, so a host
// tty, a pseudo-terminal and a device in memory in tests all see the same
// bytes at the same moments.
//
// No call here may wait longer than Await lets it; none shows anything.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace tonark {

enum class SerialParity : std::uint8_t { kNone, kOdd, kEven };

// A line's settings as the program asks for them.
struct SerialLineSettings {
  int speed = 0;  // bits per second; 0 = the device's own (channels 2 and 3)
  int dataBits = 8;  // 7 or 8
  SerialParity parity = SerialParity::kNone;
  int stopBits = 1;  // 1 or 2
  friend bool operator==(const SerialLineSettings&, const SerialLineSettings&) = default;
};

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // Sets the line up, opening the device first when it is not open; false
  // when the device cannot be used (then it is not ready).
  virtual bool Configure(const SerialLineSettings& settings) = 0;
  // Whether the equipment at the other end says it is ready (clear-to-send,
  // where the device reports it).
  virtual bool Ready() = 0;
  // Without waiting: hands the byte to the line if it takes one now.
  virtual bool TrySend(std::uint8_t byte) = 0;
  // Without waiting: the next received byte, or -1 when none is there.
  virtual int TryReceive() = 0;
  // Without waiting: whether a received byte is there.
  virtual bool ByteWaiting() = 0;
  // Lets at most `ms` milliseconds pass, returning early when the line can
  // take a byte (`sending`) or a byte arrives (else). Returns the
  // milliseconds that passed, on the device's clock (real for a host
  // device, virtual for one in memory); at least 1 when it returns without
  // the line being ready, so a waiting loop always comes to its end.
  virtual int Await(bool sending, int ms) = 0;
  // Whether the device has gone away (an adapter pulled out, a line that
  // reported an error): nothing will pass until it is configured again.
  virtual bool Gone() { return false; }
};

// A serial device in memory on a clock of its own, for tests: bytes that
// arrive at given moments, a transmitter that takes one byte per character
// time of the line's speed (or none at all), and every byte the program sent.
class MemorySerialDevice : public SerialDevice {
 public:
  bool configurable = true;  // false: Configure fails (a device that cannot be opened)
  bool ready = true;         // clear-to-send
  bool stalled = false;      // the transmitter takes no byte
  // The line dies once the transmitter has taken this many bytes (EIO on a
  // host device); -1 never.
  long long diesAfterBytes = -1;
  // The transmitter takes nothing more once it has taken this many bytes (a
  // plotter that stops in the middle of a sheet); -1 never.
  long long stallsAfterBytes = -1;
  // Configure fails from this call on (1: the first); 0 never.
  int refusesFromConfigure = 0;
  int speed = 9600;          // bits per second when the program leaves the speed alone
  SerialLineSettings settings;  // as last configured
  int configures = 0;
  std::string sent;          // every byte the transmitter took
  std::int64_t now_us = 0;   // the device's clock
  // Called with the line (without its CR) each time the program has sent a
  // CR; what it returns arrives next, one character time per byte.
  std::function<std::string(std::string_view line)> answer;
  // Called at each Await, before the time passes (to press a key, say).
  std::function<void(MemorySerialDevice&)> onAwait;

  // Bytes arriving one character time apart, the first at `at_us` (now when
  // negative).
  void Arrive(std::string_view bytes, std::int64_t at_us = -1) {
    std::int64_t t = at_us < 0 ? now_us : at_us;
    for (char c : bytes) {
      incoming_.push_back({t, static_cast<std::uint8_t>(c)});
      t += CharacterTime_us();
    }
  }
  // Microseconds one character takes on the line as configured.
  std::int64_t CharacterTime_us() const {
    int bits = 1 + settings.dataBits + (settings.parity == SerialParity::kNone ? 0 : 1) +
               settings.stopBits;
    int bps = settings.speed != 0 ? settings.speed : speed;
    return 1000000LL * bits / bps;
  }
  std::size_t Unread() const { return incoming_.size(); }

  bool Configure(const SerialLineSettings& line) override {
    ++configures;
    if (!configurable || (refusesFromConfigure > 0 && configures >= refusesFromConfigure)) {
      return false;
    }
    settings = line;
    return true;
  }
  bool Ready() override { return ready; }
  bool TransmitterStopped() const {
    return stalled ||
           (stallsAfterBytes >= 0 && static_cast<long long>(sent.size()) >= stallsAfterBytes);
  }
  bool Gone() override {
    return diesAfterBytes >= 0 && static_cast<long long>(sent.size()) >= diesAfterBytes;
  }
  bool TrySend(std::uint8_t byte) override {
    if (TransmitterStopped() || Gone() || now_us < transmitterFree_us_) return false;
    transmitterFree_us_ = now_us + CharacterTime_us();
    sent.push_back(static_cast<char>(byte));
    if (byte == '\r') {
      if (answer) Arrive(answer(std::string_view(sent).substr(lineStart_, sent.size() - 1 - lineStart_)),
                         transmitterFree_us_);
      lineStart_ = sent.size();
    }
    return true;
  }
  int TryReceive() override {
    if (!ByteWaiting()) return -1;
    int byte = incoming_.front().byte;
    incoming_.pop_front();
    return byte;
  }
  bool ByteWaiting() override { return !incoming_.empty() && incoming_.front().at_us <= now_us; }
  int Await(bool sending, int ms) override {
    if (onAwait) onAwait(*this);
    std::int64_t until = now_us + 1000LL * (ms < 1 ? 1 : ms);
    std::int64_t event = sending ? (TransmitterStopped() ? until : transmitterFree_us_)
                                 : (incoming_.empty() ? until : incoming_.front().at_us);
    std::int64_t to = event > now_us && event < until ? event : until;
    if (event <= now_us) to = now_us + 1000;  // ready already: the least step
    int passed_ms = static_cast<int>((to - now_us + 999) / 1000);
    now_us += 1000LL * passed_ms;
    return passed_ms;
  }

 private:
  struct Arrival {
    std::int64_t at_us;
    std::uint8_t byte;
  };
  std::deque<Arrival> incoming_;
  std::int64_t transmitterFree_us_ = 0;
  std::size_t lineStart_ = 0;
};

}  // namespace tonark
