// Bytes from a densitometer: every line read as the table's wait reads it
// (80 bytes at most, CR or LF), and each reading turned into a density text
// of the cell's six bytes, or refused.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "data/densitometer.h"
#include "platform/ports/serial.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonark;
  ResetSerialState();
  auto owned = std::make_unique<MemorySerialDevice>();
  MemorySerialDevice& meter = *owned;
  meter.Arrive(std::string_view(reinterpret_cast<const char*>(data), size));
  AttachSerialDevice(2, std::move(owned));
  if (OpenSerial(2, 0, 8, 0, 1, 100) != kSerialReady) std::abort();
  while (meter.Unread() > 0) {
    std::string line(kDensitometerLineBytes, ' ');
    const int count = SerialReadLine(2, line);
    if (count < 0 || count >= kDensitometerLineBytes) std::abort();
    // Only a last line without its end waits past the time-out.
    if (SerialAborted()) {
      if (meter.Unread() != 0 || count != 0) std::abort();
      break;
    }
    if (count == 0) continue;
    const auto density = DensityTextOfReading(std::string_view(line).substr(0, static_cast<std::size_t>(count)));
    if (density && density->size() != 6) std::abort();
  }
  ResetSerialState();
  return 0;
}
