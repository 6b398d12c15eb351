// What a serial channel leads to. The byte-level rules (per-byte time-outs,
// ESC, line ends) are built above this interface in serial.cpp, so a host
// tty, a pseudo-terminal and a device in memory in tests all see the same
// bytes at the same moments.
//
// No call here may wait longer than Await lets it; none shows anything.
#pragma once

#include <cstdint>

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
};

}  // namespace tonark
