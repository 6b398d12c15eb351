#include "data/densitometer.h"

#include <algorithm>

#include "format/edit_descriptor.h"
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot_state.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

// The part of a line from its first blank, cut or padded to this length,
// and the columns of it that hold the integer.
constexpr std::size_t kReadingTextBytes = 20;
constexpr std::size_t kReadingIntegerColumns = 6;
constexpr int kEndingPause_ms = 120;
constexpr int kUnreadableBeep_ms = 300;
// How long one look at the line waits for a byte before the keys are looked
// at again.
constexpr int kLineLook_ms = 10;

int StatusPortOf(int channel) {
  switch (channel) {
    case 1: return kSerialStatusPort1;
    case 2: return kSerialStatusPort2;
    case 3: return kSerialStatusPort3;
    default: return 0;
  }
}

// The keys that end the wait, from what is held now; 0 for none.
int EndingKey(const KeyPoll& poll) {
  if (poll.code == kKeyCopy || poll.code == kKeyEsc) return poll.code;
  if (poll.code < 0x100) {
    if ((poll.code & kPollUp) != 0) return kKeyUp;
    if ((poll.code & kPollDown) != 0) return kKeyDown;
  }
  return 0;
}

void ShowUnreadable() {
  ClearArea(kMessageArea);
  PutText(kMessageRow, 1, TONARK_SJIS("濃度計の値が読めません."), kRed, 0);
  Beep(kUnreadableBeep_ms);
}

}  // namespace

std::optional<std::string> DensityTextOfReading(std::string_view line) {
  const std::size_t blank = line.find(' ');
  std::string text = blank == std::string_view::npos ? " " + std::string(line)
                                                     : std::string(line.substr(blank));
  text.resize(kReadingTextBytes, ' ');
  const std::optional<long long> hundredths = ReadInteger(std::string_view(text).substr(0, kReadingIntegerColumns));
  if (!hundredths) return std::nullopt;
  // Single precision, as the reading has always been held.
  const float density = static_cast<float>(*hundredths) / 100.0f;
  return WriteWith("(F6.3)", density);
}

DensitometerReading ReadDensitometer(int channel, std::span<char> text) {
  DensitometerReading result;
  // The rest of a line that filled the buffer is no reading either.
  bool droppingRest = false;
  for (;;) {
    const KeyPoll poll = PollKeys();
    if (const int key = EndingKey(poll); key != 0) {
      result = {key, poll.shift};
      break;
    }
    if (poll.code != 0) {
      FlushKeys();
      continue;
    }
    if ((ReadPort(StatusPortOf(channel)) & kSerialByteWaitingBit) == 0) {
      SerialAwaitByte(channel, kLineLook_ms);
      continue;
    }
    std::string line(kDensitometerLineBytes, ' ');
    const int count = SerialReadLine(channel, line);
    if (SerialAborted()) {
      // ESC came while the line was coming in.
      result = {kKeyEsc, 0};
      break;
    }
    if (count < 1) {
      const bool filled = std::any_of(line.begin(), line.end(), [](char c) { return c != ' '; });
      if (filled && !droppingRest) ShowUnreadable();
      droppingRest = filled;
      continue;
    }
    if (droppingRest) {
      droppingRest = false;
      continue;
    }
    const std::optional<std::string> density =
        DensityTextOfReading(std::string_view(line).substr(0, static_cast<std::size_t>(count)));
    if (!density) {
      ShowUnreadable();
      continue;
    }
    std::copy_n(density->begin(), std::min(density->size(), text.size()), text.begin());
    result = {kKeyRet, 0};
    break;
  }
  Wait(kEndingPause_ms);
  FlushKeys();
  return result;
}

void ConnectDensitometer(const SerialPortSettings& port) {
  const SerialPortSettings* settings = &port;
  auto open = [settings] {
    OpenSerial(settings->channel, settings->speed, settings->dataBits, settings->parity,
               settings->stopBits, 0);
  };
  TableDensitometer& hooks = TableDensitometerHooks();
  hooks.openChannel = open;
  hooks.readDensity = [settings, open](std::span<char> cell) {
    if (SerialAborted()) open();
    return ReadDensitometer(settings->channel, cell);
  };
}

}  // namespace tonark
