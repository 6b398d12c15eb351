// The densitometer on a serial line: the wait in a density cell for one
// reading, and how a reading line becomes a density.
//
// A reading is a line up to CR or LF of at most 80 bytes. The density is
// carried in hundredths as an integer: the text from the line's first blank
// on (a line without a blank counts as a blank and the whole line), and of
// that the first six columns read as I6; "D 123" and "123" are 1.230, two
// blanks and "45" 0.450.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/table_editor.h"
#include "dataset/settings_record.h"

namespace tonark {

inline constexpr int kDensitometerLineBytes = 80;

// The density text ("(F6.3)", 6 bytes) of a reading line, or nothing when
// its six columns are not a whole number (a decimal point, a letter).
std::optional<std::string> DensityTextOfReading(std::string_view line);

// Waits until a reading arrives on `channel` or a key ends the wait: ESC,
// COPY, UP or DOWN held (any other key is discarded). A reading goes into
// `text` (its first six bytes) with the key RET. A line that is no reading
// (not a number, too long) is named on the message row and the wait goes
// on; the rest of a line that was too long is dropped with it. ESC while a
// line is coming ends the wait with ESC as well.
DensitometerReading ReadDensitometer(int channel, std::span<char> text);

// Connects the table editor to the densitometer on `port` (kept by
// reference: a change in the settings counts from the next table): the
// channel is opened with no time-out each time the editor starts, and again
// before a wait when ESC has stopped the line.
void ConnectDensitometer(const SerialPortSettings& port);

}  // namespace tonark
