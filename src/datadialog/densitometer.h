// The densitometer on a serial line: the wait in a density cell for one
// reading, and how a reading line becomes a density.
//
// A reading is a line up to CR or LF of at most 80 bytes. The density is
// carried in hundredths as an integer: the text from the line's first blank
// on (a line without a blank counts as a blank and the whole line), and of
// that the first six columns read as I6; "D 123" and "123" are 1.230, two
// blanks and "45" 0.450. That field must hold one whole number and nothing
// else, within those six columns ("D 1 5", "D 0001500", "D 12X" and "D " are
// no readings), and the line no control byte.
//
// The instrument ends every line the same way (CR LF, CR or LF): the first
// reading shows how, and a line that ends otherwise later was broken on the
// way ("D 12" CR "3" LF is no reading, nor is its tail).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "datadialog/table_editor.h"
#include "dataset/settings_record.h"

namespace tonark {

inline constexpr int kDensitometerLineBytes = 80;

// The density text ("(F6.3)", 6 bytes) of a reading line, or nothing when
// its six columns are not a whole number (a decimal point, a letter).
std::optional<std::string> DensityTextOfReading(std::string_view line);

// How the instrument's lines end, as its readings have shown it.
enum class ReadingLineEnd : std::uint8_t { kUnknown, kCr, kLf, kCrLf };

// What the wait keeps from one cell to the next while a table is edited.
struct DensitometerLine {
  ReadingLineEnd end = ReadingLineEnd::kUnknown;
  bool droppingRest = false;  // the rest of a line too long for the buffer
};

// Waits until a reading arrives on `channel` or a key ends the wait: ESC,
// COPY, UP or DOWN held (any other key is discarded). A reading goes into
// `text` (its first six bytes) with the key RET. A line that is no reading
// (not a number, too long, ended otherwise than the instrument's lines) is
// named on the message row and the wait goes on; the rest of a line that was
// too long is dropped with it. ESC while a line is coming ends the wait with
// ESC as well.
DensitometerReading ReadDensitometer(int channel, std::span<char> text, DensitometerLine& line);

// Connects the table editor to the densitometer on `port` (kept by
// reference: a change in the settings counts from the next table): the
// channel is opened with no time-out each time the editor starts, and again
// before a wait when ESC has stopped the line; what the line has waiting is
// dropped when a full table ends the readings.
void ConnectDensitometer(const SerialPortSettings& port);

}  // namespace tonark
