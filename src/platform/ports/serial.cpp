#include "platform/ports/serial.h"

#include <sys/stat.h>

#include "format/text.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"
#include "platform/ports/serial_host.h"

namespace tonark {
namespace {

// How long one look at a waiting line lasts before the keyboard is looked
// at again: short enough that ESC ends a stalled transfer at once.
constexpr int kWaitStep_ms = 10;
// A byte that has waited this long means the line stands still: from then
// on the program waits for the user (a key script takes its next steps).
// A line that moves at any speed of the table takes a byte well within it.
constexpr int kStandStill_ms = 1000;

constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;
constexpr int kEscCode = 0x1B;

SerialDevice* DeviceOf(int channel) {
  if (channel < 1 || channel > kSerialChannels) return nullptr;
  return Serial().devices[static_cast<std::size_t>(channel - 1)].get();
}

void Stop(SerialStop why) {
  SerialState& s = Serial();
  if (!s.aborted) s.stop = why;
  s.aborted = true;
}

bool SpeedInTable(int speed) {
  for (int s = 75; s <= 9600; s *= 2) {
    if (speed == s) return true;
  }
  return false;
}

std::size_t Index(int channel) { return static_cast<std::size_t>(channel - 1); }

// ESC typed or held now: the user wants the transfer to stop. While the line
// stands still the program waits for the user, so a key script goes on; the
// window's close button stops the transfer too (the request stays for the
// next key wait, which asks what to do).
bool EscapeAsked(bool lineStandsStill) {
  if (lineStandsStill) {
    machine::Pump(InputNeed::kIdle);
  } else {
    KeyWaiting();  // takes what the keyboard has
  }
  const KeyboardState& keys = Machine().keyboard;
  if (keys.closeRequests > 0 || keys.HeldKey(kKeyEsc)) return true;
  for (const QueuedKey& key : keys.typeAhead) {
    if (key.code == kKeyEsc || key.code == kEscCode) return true;
  }
  return false;
}

// The start of every line operation: the first waiting key, if it is ESC,
// aborts; every waiting key is discarded.
void StartLineOperation() {
  KeyWaiting();
  KeyboardState& keys = Machine().keyboard;
  if (!keys.typeAhead.empty()) {
    const int code = keys.typeAhead.front().code;
    if (code == kKeyEsc || code == kEscCode) Stop(SerialStop::kEscape);
  }
  FlushKeys();
}

// Waits until `ready` says the line is ready, or the channel's time-out
// passes, or ESC is pressed (both set aborted). True when ready.
template <typename Ready>
bool WaitForLine(SerialDevice& device, int channel, bool sending, Ready ready) {
  SerialState& s = Serial();
  const long limit_ms = 10L * s.timeout_10ms[Index(channel)];
  long waited_ms = 0;
  for (;;) {
    if (s.aborted) return false;
    if (ready()) return true;
    if (device.Gone()) {
      // The device went away (an adapter pulled out, EIO): nothing will
      // come through any more.
      Stop(SerialStop::kLineLost);
      return false;
    }
    if (limit_ms != 0 && waited_ms >= limit_ms) {
      Stop(SerialStop::kTimeOut);
      return false;
    }
    if (EscapeAsked(waited_ms >= kStandStill_ms)) {
      Stop(SerialStop::kEscape);
      FlushKeys();
      return false;
    }
    int step = kWaitStep_ms;
    if (limit_ms != 0 && limit_ms - waited_ms < step) step = static_cast<int>(limit_ms - waited_ms);
    waited_ms += device.Await(sending, step);
  }
}

void SendByte(SerialDevice& device, int channel, std::uint8_t byte) {
  if (WaitForLine(device, channel, true, [&] { return device.TrySend(byte); })) {
    ++Serial().sentBytes[Index(channel)];
  }
}

// The byte put back, else the device's next one; -1 for none now.
int TakeWaitingByte(SerialDevice& device, int channel) {
  int& back = Serial().putBack[Index(channel)];
  if (back >= 0) {
    const int byte = back;
    back = -1;
    return byte;
  }
  return device.TryReceive();
}

// The byte received, or 0 when aborted before or during the wait.
int ReceiveByte(SerialDevice& device, int channel) {
  int byte = -1;
  if (!WaitForLine(device, channel, false,
                   [&] { return (byte = TakeWaitingByte(device, channel)) >= 0; })) {
    return 0;
  }
  return byte;
}

// A device whose channel could not be opened: the transfer stops at once.
bool RefuseUnopened(int channel) {
  if (Serial().opened[Index(channel)]) return false;
  Stop(SerialStop::kLineLost);
  return true;
}

}  // namespace

SerialState& Serial() {
  static SerialState state;
  return state;
}

void ResetSerialState() { Serial() = SerialState{}; }

void AttachSerialDevice(int channel, std::unique_ptr<SerialDevice> device) {
  if (channel < 1 || channel > kSerialChannels) return;
  Serial().devices[static_cast<std::size_t>(channel - 1)] = std::move(device);
}

int OpenSerial(int channel, int speed, int dataBits, int parity, int stopBits, int timeoutMs) {
  SerialState& s = Serial();
  s.aborted = false;
  s.stop = SerialStop::kNone;
  channel = machine::Low16(channel);
  speed = machine::Low16(speed);
  if (channel < 1 || channel > kSerialChannels) return kSerialNotReady;
  if (channel == 1 && !SpeedInTable(speed)) return kSerialNotReady;
  const auto timeout = static_cast<std::uint16_t>(timeoutMs);
  s.timeout_10ms[Index(channel)] = timeout / 10;
  s.sentBytes[Index(channel)] = 0;
  s.opened[Index(channel)] = false;
  SerialDevice* device = DeviceOf(channel);
  if (device == nullptr) return kSerialNotReady;
  SerialLineSettings line;
  line.speed = channel == 1 ? speed : 0;
  line.dataBits = machine::Low16(dataBits) == 7 ? 7 : 8;
  const int p = machine::Low16(parity);
  line.parity = p == 0 ? SerialParity::kNone : p == 1 ? SerialParity::kOdd : SerialParity::kEven;
  line.stopBits = machine::Low16(stopBits) == 1 ? 1 : 2;
  if (!device->Configure(line)) return kSerialNotReady;
  s.opened[Index(channel)] = true;
  return device->Ready() ? kSerialReady : kSerialNotReady;
}

void SerialSendLine(int channel, std::string_view text) {
  SerialDevice* device = DeviceOf(channel);
  if (device == nullptr) return;
  const auto n = static_cast<std::size_t>(TrimmedLength(text));
  StartLineOperation();
  if (RefuseUnopened(channel)) return;
  for (std::size_t i = 0; i < n && !Serial().aborted; ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    SendByte(*device, channel, byte == 0 ? ' ' : byte);
  }
  if (!Serial().aborted) SendByte(*device, channel, kCr);
}

int SerialReadLine(int channel, std::span<char> buffer) {
  return SerialReadLineEnd(channel, buffer).count;
}

SerialLineRead SerialReadLineEnd(int channel, std::span<char> buffer) {
  SerialDevice* device = DeviceOf(channel);
  if (device == nullptr) return {};
  StartLineOperation();
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const int byte = Serial().aborted || RefuseUnopened(channel) ? 0 : ReceiveByte(*device, channel);
    if (Serial().aborted) {
      // Every further byte reads as 0.
      for (std::size_t k = i; k < buffer.size(); ++k) buffer[k] = '\0';
      return {};
    }
    if (byte == kCr || byte == kLf) return {static_cast<int>(i), byte};
    buffer[i] = static_cast<char>(byte);
  }
  return {};
}

int SerialTakeByte(int channel) {
  SerialDevice* device = DeviceOf(channel);
  if (device == nullptr || Serial().aborted || !Serial().opened[Index(channel)]) return -1;
  return TakeWaitingByte(*device, channel);
}

void SerialPutBack(int channel, int byte) {
  if (channel < 1 || channel > kSerialChannels || byte < 0) return;
  Serial().putBack[Index(channel)] = byte & 0xFF;
}

void SerialDiscardInput(int channel) {
  while (SerialTakeByte(channel) >= 0) {
  }
}

bool SerialByteWaiting(int channel) {
  SerialDevice* device = DeviceOf(channel);
  if (device == nullptr) return false;
  return Serial().putBack[Index(channel)] >= 0 || device->ByteWaiting();
}

void SerialAwaitByte(int channel, int ms) {
  SerialDevice* device = DeviceOf(channel);
  if (device != nullptr && !SerialByteWaiting(channel)) device->Await(false, ms);
}

int ReadSerialStatusPort(int port) {
  int channel = 0;
  switch (port & 0xFFFF) {
    case kSerialStatusPort1: channel = 1; break;
    case kSerialStatusPort2: channel = 2; break;
    case kSerialStatusPort3: channel = 3; break;
    default: return 0;
  }
  return SerialByteWaiting(channel) ? kSerialByteWaitingBit : 0;
}

bool SerialAborted() { return Serial().aborted; }

SerialStop SerialStopReason() { return Serial().stop; }

long long SerialSentBytes(int channel) {
  if (channel < 1 || channel > kSerialChannels) return 0;
  return Serial().sentBytes[Index(channel)];
}

std::string ConfigureSerialChannel(int channel, const std::string& path, int speed, bool noCts) {
  const std::string name = "--com " + std::to_string(channel) + "=" + path;
  if (channel < 1 || channel > kSerialChannels) return name + ": there are channels 1 to 3";
  if (speed != 0 && !HostSerialSpeedKnown(speed)) {
    return name + ": " + std::to_string(speed) + " bits per second is not a speed of the host";
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return name + ": there is no such device";
  if (!S_ISCHR(info.st_mode)) return name + ": not a serial device";
  AttachSerialDevice(channel, MakeHostSerialDevice(HostSerialOptions{path, speed, noCts}));
  return "";
}

}  // namespace tonark
