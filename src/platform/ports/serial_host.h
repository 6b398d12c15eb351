// Serial devices of the host: a tty (a built-in port, a USB adapter) or a
// pseudo-terminal, through termios in raw mode.
#pragma once

#include <termios.h>

#include <memory>
#include <string>

#include "platform/ports/serial_device.h"

namespace tonark {

// How a channel is mapped on the command line: --com N=DEVICE[:speed][:nocts].
struct HostSerialOptions {
  std::string path;
  int speed = 0;       // bits per second for channels 2 and 3; 0 = the device's own
  bool noCts = false;  // ready without clear-to-send (three-wire cables, adapters)
};

// The device is opened at the first Configure and kept open; a device that
// goes away (an adapter pulled out) is closed and opened again at the next
// Configure.
std::unique_ptr<SerialDevice> MakeHostSerialDevice(const HostSerialOptions& options);

// Puts the line's settings into `t`: raw (no echo, no line editing, no CR
// or LF translation, no flow-control characters, reads that never wait),
// data bits, parity, stop bits, the receiver on, modem lines ignored for
// opening; the transmitter waits for clear-to-send unless `noCts`. `speed`
// 0 leaves the speed as it is. False for a speed termios does not have.
bool SetLineTermios(termios& t, const SerialLineSettings& line, int speed, bool noCts);

// Whether termios has a speed of this many bits per second.
bool HostSerialSpeedKnown(int speed);

}  // namespace tonark
