// Bytes from a densitometer, on a line of any settings the serial dialogue
// offers (the first byte chooses data bits, parity and stop bits; a 7-bit
// line delivers only the low seven bits): every line read as the table's
// wait reads it (80 bytes at most, ended by CR or LF), and each reading
// turned into a density text of the cell's six bytes, or refused.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "datadialog/densitometer.h"
#include "platform/ports/serial.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonark;
  if (size == 0) return 0;
  const int dataBits = (data[0] & 1) != 0 ? 7 : 8;
  const int parity = (data[0] >> 1) % 3;
  const int stopBits = (data[0] & 8) != 0 ? 2 : 1;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (dataBits == 7) {
    for (char& c : bytes) c = static_cast<char>(c & 0x7F);
  }
  ResetSerialState();
  auto owned = std::make_unique<MemorySerialDevice>();
  MemorySerialDevice& meter = *owned;
  AttachSerialDevice(2, std::move(owned));
  if (OpenSerial(2, 0, dataBits, parity, stopBits, 100) != kSerialReady) std::abort();
  if (meter.settings.dataBits != dataBits || meter.settings.stopBits != stopBits) std::abort();
  meter.Arrive(bytes);
  while (meter.Unread() > 0) {
    std::string line(kDensitometerLineBytes, ' ');
    const SerialLineRead read = SerialReadLineEnd(2, line);
    if (read.count < 0 || read.count >= kDensitometerLineBytes) std::abort();
    if (read.end != 0 && read.end != '\r' && read.end != '\n') std::abort();
    // Only a last line without its end waits past the time-out.
    if (SerialAborted()) {
      if (meter.Unread() != 0 || read.count != 0) std::abort();
      break;
    }
    if (read.count == 0) continue;
    const std::string_view text = std::string_view(line).substr(0, static_cast<std::size_t>(read.count));
    const auto density = DensityTextOfReading(text);
    if (!density) continue;
    // A reading is one whole number of hundredths: at most five characters
    // of it, so the cell never shows asterisks.
    if (density->size() != 6 || density->find('*') != std::string::npos) std::abort();
  }
  ResetSerialState();
  return 0;
}
