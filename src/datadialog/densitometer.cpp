#include "datadialog/densitometer.h"

#include <algorithm>
#include <memory>

#include "format/edit_descriptor.h"
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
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
// How long the LF of a CR LF may come after its CR: three characters at 75
// bits per second, with room to spare.
constexpr int kLfAfterCr_ms = 400;
constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;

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

// How a line that ended with `endByte` ended: after a CR, an LF that
// follows at once belongs to it. An instrument known to end with CR alone is
// not waited for.
ReadingLineEnd LineEndAfter(int channel, int endByte, ReadingLineEnd known) {
  if (endByte == kLf) return ReadingLineEnd::kLf;
  if (known == ReadingLineEnd::kCr) return ReadingLineEnd::kCr;
  for (int looked_ms = 0;; looked_ms += kLineLook_ms) {
    const int next = SerialTakeByte(channel);
    if (next == kLf) return ReadingLineEnd::kCrLf;
    if (next >= 0) {
      SerialPutBack(channel, next);
      return ReadingLineEnd::kCr;
    }
    if (looked_ms >= kLfAfterCr_ms) return ReadingLineEnd::kCr;
    SerialAwaitByte(channel, kLineLook_ms);
  }
}

// One whole number (a sign, then digits) with blanks around it and nothing
// else.
bool OneWholeNumber(std::string_view field) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  std::string_view number = field.substr(first, field.find_last_not_of(' ') + 1 - first);
  if (number.front() == '+' || number.front() == '-') number.remove_prefix(1);
  return !number.empty() && std::all_of(number.begin(), number.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> DensityTextOfReading(std::string_view line) {
  const bool controlByte = std::any_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (controlByte) return std::nullopt;
  const std::size_t blank = line.find(' ');
  std::string text = blank == std::string_view::npos ? " " + std::string(line)
                                                     : std::string(line.substr(blank));
  // The number must stand whole within the columns it is read from: digits
  // beyond them would be cut off ("D 0001500" is not 0.15), and a second
  // number or a letter after it is no reading ("D 1 5", "ERR 99 x").
  if (!OneWholeNumber(text) || text.find_last_not_of(' ') >= kReadingIntegerColumns) {
    return std::nullopt;
  }
  text.resize(kReadingTextBytes, ' ');
  const std::optional<long long> hundredths = ReadInteger(std::string_view(text).substr(0, kReadingIntegerColumns));
  if (!hundredths) return std::nullopt;
  // Single precision, as the reading has always been held.
  const float density = static_cast<float>(*hundredths) / 100.0f;
  std::optional<std::string> cell = WriteWith("(F6.3)", density);
  // Too large for the cell to show: no density the table could take.
  if (!cell || cell->find('*') != std::string::npos) return std::nullopt;
  return cell;
}

DensitometerReading ReadDensitometer(int channel, std::span<char> text, DensitometerLine& state) {
  DensitometerReading result;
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
    const SerialLineRead read = SerialReadLineEnd(channel, line);
    if (SerialAborted()) {
      // ESC came while the line was coming in.
      result = {kKeyEsc, 0};
      break;
    }
    if (read.end == 0) {
      // The buffer filled without a line end: no reading, nor is its rest.
      if (!state.droppingRest) ShowUnreadable();
      state.droppingRest = true;
      continue;
    }
    const ReadingLineEnd end = LineEndAfter(channel, read.end, state.end);
    if (state.droppingRest || read.count < 1) {
      state.droppingRest = false;
      continue;
    }
    const std::optional<std::string> density =
        DensityTextOfReading(std::string_view(line).substr(0, static_cast<std::size_t>(read.count)));
    // A line that ends otherwise than the instrument's lines was broken on
    // the way.
    if (!density || (state.end != ReadingLineEnd::kUnknown && end != state.end)) {
      ShowUnreadable();
      continue;
    }
    state.end = end;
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
  auto line = std::make_shared<DensitometerLine>();
  auto open = [settings] {
    OpenSerial(settings->channel, settings->speed, settings->dataBits, settings->parity,
               settings->stopBits, 0);
  };
  TableDensitometer& hooks = TableDensitometerHooks();
  hooks.openChannel = [open, line] {
    *line = DensitometerLine{};
    open();
  };
  hooks.readDensity = [settings, open, line](std::span<char> cell) {
    if (SerialAborted()) open();
    return ReadDensitometer(settings->channel, cell, *line);
  };
  hooks.dropWaiting = [settings, line] {
    SerialDiscardInput(settings->channel);
    line->droppingRest = false;
  };
}

}  // namespace tonark
