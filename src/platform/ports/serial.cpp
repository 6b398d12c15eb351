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

constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;
constexpr int kEscCode = 0x1B;

SerialDevice* DeviceOf(int channel) {
  if (channel < 1 || channel > kSerialChannels) return nullptr;
  return Serial().devices[static_cast<std::size_t>(channel - 1)].get();
}

bool SpeedInTable(int speed) {
  for (int s = 75; s <= 9600; s *= 2) {
    if (speed == s) return true;
  }
  return false;
}

// ESC typed or held now: the user wants the transfer to stop.
bool EscapeAsked() {
  KeyWaiting();  // takes what the keyboard has
  const KeyboardState& keys = Machine().keyboard;
  if (keys.HeldKey(kKeyEsc)) return true;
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
    if (code == kKeyEsc || code == kEscCode) Serial().aborted = true;
  }
  FlushKeys();
}

// Waits until `ready` says the line is ready, or the channel's time-out
// passes, or ESC is pressed (both set aborted). True when ready.
template <typename Ready>
bool WaitForLine(SerialDevice& device, int channel, bool sending, Ready ready) {
  SerialState& s = Serial();
  const long limit_ms = 10L * s.timeout_10ms[static_cast<std::size_t>(channel - 1)];
  long waited_ms = 0;
  for (;;) {
    if (s.aborted) return false;
    if (ready()) return true;
    if (limit_ms != 0 && waited_ms >= limit_ms) {
      s.aborted = true;
      return false;
    }
    if (EscapeAsked()) {
      s.aborted = true;
      FlushKeys();
      return false;
    }
    int step = kWaitStep_ms;
    if (limit_ms != 0 && limit_ms - waited_ms < step) step = static_cast<int>(limit_ms - waited_ms);
    waited_ms += device.Await(sending, step);
  }
}

void SendByte(SerialDevice& device, int channel, std::uint8_t byte) {
  WaitForLine(device, channel, true, [&] { return device.TrySend(byte); });
}

// The byte received, or 0 when aborted before or during the wait.
int ReceiveByte(SerialDevice& device, int channel) {
  int byte = -1;
  if (!WaitForLine(device, channel, false, [&] { return (byte = device.TryReceive()) >= 0; })) {
    return 0;
  }
  return byte;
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
  channel = machine::Low16(channel);
  speed = machine::Low16(speed);
  if (channel < 1 || channel > kSerialChannels) return kSerialNotReady;
  if (channel == 1 && !SpeedInTable(speed)) return kSerialNotReady;
  const auto timeout = static_cast<std::uint16_t>(timeoutMs);
  s.timeout_10ms[static_cast<std::size_t>(channel - 1)] = timeout / 10;
  SerialDevice* device = DeviceOf(channel);
  if (device == nullptr) return kSerialNotReady;
  SerialLineSettings line;
  line.speed = channel == 1 ? speed : 0;
  line.dataBits = machine::Low16(dataBits) == 7 ? 7 : 8;
  const int p = machine::Low16(parity);
  line.parity = p == 0 ? SerialParity::kNone : p == 1 ? SerialParity::kOdd : SerialParity::kEven;
  line.stopBits = machine::Low16(stopBits) == 1 ? 1 : 2;
  if (!device->Configure(line) || !device->Ready()) return kSerialNotReady;
  return kSerialReady;
}

void SerialSendLine(int channel, std::string_view text) {
  SerialDevice* device = DeviceOf(channel);
  if (device == nullptr) return;
  const auto n = static_cast<std::size_t>(TrimmedLength(text));
  StartLineOperation();
  for (std::size_t i = 0; i < n && !Serial().aborted; ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    SendByte(*device, channel, byte == 0 ? ' ' : byte);
  }
  if (!Serial().aborted) SendByte(*device, channel, kCr);
}

int SerialReadLine(int channel, std::span<char> buffer) {
  SerialDevice* device = DeviceOf(channel);
  if (device == nullptr) return 0;
  StartLineOperation();
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const int byte = ReceiveByte(*device, channel);
    if (Serial().aborted) {
      // Every further byte reads as 0.
      for (std::size_t k = i; k < buffer.size(); ++k) buffer[k] = '\0';
      return 0;
    }
    if (byte == kCr || byte == kLf) return static_cast<int>(i);
    buffer[i] = static_cast<char>(byte);
  }
  return 0;
}

bool SerialByteWaiting(int channel) {
  SerialDevice* device = DeviceOf(channel);
  return device != nullptr && device->ByteWaiting();
}

void SerialAwaitByte(int channel, int ms) {
  SerialDevice* device = DeviceOf(channel);
  if (device != nullptr && !device->ByteWaiting()) device->Await(false, ms);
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
