// The serial lines: channel 1 (the machine's own RS-232C port) and channels
// 2 and 3 (the two added ports). A small polled driver: configure a channel
// and ask whether its equipment is ready, send a text line, read a text line.
// Every byte waits at most the channel's time-out; ESC at the start of a line
// operation, ESC while a byte waits, or an expired time-out set the aborted
// flag, and from then on every transfer on every channel is skipped at once
// until the next OpenSerial. A line that stands still for a second counts as
// the program waiting for the user: a key script goes on then (its {ESC}
// stops the transfer, its end ends the run), and the window's close button
// stops the transfer as ESC does.
//
// Where a channel leads is a SerialDevice (serial_device.h): a host tty
// (--com N=DEVICE[:speed][:nocts]), a pseudo-terminal, or a device in memory
// in tests. A channel with no device is equipment that is not ready.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/ports/serial_device.h"

namespace tonark {

inline constexpr int kSerialChannels = 3;
// OpenSerial's answers.
inline constexpr int kSerialReady = 0;
inline constexpr int kSerialNotReady = 9999;

// The status ports of the channels (bit kSerialByteWaitingBit set = a
// received byte is waiting), read through ReadPort (printer.h).
inline constexpr int kSerialStatusPort1 = 0x32;
inline constexpr int kSerialStatusPort2 = 0xB3;
inline constexpr int kSerialStatusPort3 = 0xBB;
inline constexpr int kSerialByteWaitingBit = 2;

// Why the aborted flag was set.
enum class SerialStop : std::uint8_t {
  kNone,
  kEscape,    // ESC, or the window closed, during a transfer
  kTimeOut,   // a byte waited longer than the channel's time-out
  kLineLost,  // the device could not be opened, or went away
};

struct SerialState {
  std::array<std::unique_ptr<SerialDevice>, kSerialChannels> devices;  // none: not connected
  // Per-byte time-out of each channel in units of 10 ms; 0 = no limit.
  std::array<int, kSerialChannels> timeout_10ms{};
  // Set by ESC or an expired time-out; shared by all channels. While set,
  // bytes to send are dropped and bytes to receive read as 0.
  bool aborted = false;
  SerialStop stop = SerialStop::kNone;
  // Bytes each channel's line took since its last OpenSerial.
  std::array<long long, kSerialChannels> sentBytes{};
  // Whether the last OpenSerial of each channel configured its device. A
  // line that could not be opened takes no byte and gives none: a transfer
  // on it ends at once (aborted) instead of waiting for ever.
  std::array<bool, kSerialChannels> opened{};
  // A byte taken from the line and put back (SerialPutBack); -1 for none.
  std::array<int, kSerialChannels> putBack{-1, -1, -1};
};

SerialState& Serial();
// Time-outs 0, aborted clear, no devices (for tests and a new run).
void ResetSerialState();

// Connects `device` to `channel` (1..3); nullptr disconnects it.
void AttachSerialDevice(int channel, std::unique_ptr<SerialDevice> device);

// Connects a host serial device (a tty, a USB adapter, a pseudo-terminal)
// to `channel`: `speed` is the line speed for channels 2 and 3 (0 = leave the
// device's), `noCts` makes the line ready without the clear-to-send signal
// (three-wire cables, adapters that never raise it). The device is opened
// when the program opens the channel. Returns "" or what is wrong, for the
// user.
std::string ConfigureSerialChannel(int channel, const std::string& path, int speed, bool noCts);

// Configures the channel and asks whether its equipment is ready.
//   speed:    75 * 2^k up to 9600; channel 1 only (any other value refuses
//             channel 1); channels 2 and 3 ignore it
//   dataBits: 7, anything else 8
//   parity:   0 none, 1 odd, anything else even
//   stopBits: 1, anything else 2
//   timeoutMs: per-byte time-out, kept as timeoutMs / 10 units of 10 ms;
//             0 = no limit
// Returns kSerialReady (0), or kSerialNotReady (9999) for a channel that is
// not 1..3, a refused speed on channel 1 (then nothing is configured and the
// time-out stays), no device, or equipment that is not ready. Always clears
// the aborted flag. Only the low 16 bits of each value count.
int OpenSerial(int channel, int speed, int dataBits, int parity, int stopBits, int timeoutMs);

// Sends the text without its trailing blanks and NULs (a NUL inside as a
// blank), then CR. Nothing is sent while aborted is set.
void SerialSendLine(int channel, std::string_view text);

// Reads one line into `buffer`, up to a CR or LF (not stored). Returns the
// number of bytes stored; 0 for an empty line, a line that fills the buffer
// without a CR or LF, a time-out or ESC (after an abort the rest of the
// buffer is NUL bytes). Bytes of the buffer beyond those received stay as
// they were.
int SerialReadLine(int channel, std::span<char> buffer);

// SerialReadLine that also says how the line ended: CR (0x0D), LF (0x0A),
// or 0 when it did not end (the buffer filled, a time-out, ESC).
struct SerialLineRead {
  int count = 0;
  int end = 0;
};
SerialLineRead SerialReadLineEnd(int channel, std::span<char> buffer);

// Without waiting: the next received byte, or -1 when none is there (or the
// line is aborted).
int SerialTakeByte(int channel);

// Puts one byte taken with SerialTakeByte back: the next read gets it first.
void SerialPutBack(int channel, int byte);

// Drops every byte that has arrived on the channel and is waiting now.
void SerialDiscardInput(int channel);

// Without waiting: whether a received byte is waiting on the channel.
bool SerialByteWaiting(int channel);

// Lets at most `ms` milliseconds pass on the channel's device, less when a
// byte arrives; returns at once when one is waiting or nothing is connected.
void SerialAwaitByte(int channel, int ms);

// The status port value of a serial channel (kSerialStatusPort1..3), as
// ReadPort gives it; 0 for any other port.
int ReadSerialStatusPort(int port);

// Whether the aborted flag is set, and why.
bool SerialAborted();
SerialStop SerialStopReason();

// The bytes the channel's line took since its last OpenSerial.
long long SerialSentBytes(int channel);

}  // namespace tonark
