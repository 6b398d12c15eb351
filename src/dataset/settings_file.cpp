// SettingsRecord <-> the 19 lines of TONARK.DEF.
#include "dataset/settings_file.h"

#include <cmath>
#include <optional>
#include <vector>

#include "format/fixed_records.h"
#include "format/edit_descriptor.h"
#include "format/text.h"

namespace tonark {
namespace {

// With F5.2, 2.5 is written " 2.50". A value of 100 or more needs six columns and comes out as
// asterisks, which no read accepts.
constexpr int kFieldWidth = 5;  // F5.2 and I5
constexpr int kDecimals = 2;
constexpr std::string_view kLineEnd = "\r\n";
const EditDescriptor kRealOut{FieldType::Fixed, kFieldWidth, kDecimals, 0};

// Walks the lines in file order, each into its field; after the first line
// that cannot be read every later field keeps the default it already holds.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : lines_(SplitTextRecords(bytes, kSettingsLines)) {}

  void Real(double& field) {
    std::optional<double> value = Next(kFieldWidth, [](const std::string& text) {
      std::optional<double> read = ReadReal(text, kDecimals);
      // A hand-edited NaN or Inf is no usable setting.
      return read && std::isfinite(*read) ? read : std::nullopt;
    });
    if (value) field = *value;
  }
  // Goes through Real on a double. When nothing is read, `wide` still holds the old float, which
  // narrows back to the same value.
  void Single(float& field) {
    double wide = field;
    Real(wide);
    field = static_cast<float>(wide);
  }
  void Integer(int& field) {
    std::optional<long long> value = Next(kFieldWidth, [](const std::string& text) {
      return ReadInteger(text);  // five columns always fit an int
    });
    if (value) field = static_cast<int>(*value);
  }
  // Only the file's 40 columns are read, though the field in memory holds 50.
  void Text(FixedText<kDataDirectoryBytes>& field) {
    std::optional<std::string> value = Next(kDataDirectoryFileBytes, [](const std::string& text) {
      return std::optional<std::string>(ReadText(text, kDataDirectoryFileBytes));
    });
    if (value) field.Assign(*value);
  }

  int linesRead() const { return linesRead_; }
  int unreadableLine() const { return unreadableLine_; }

 private:
  // Every field goes through here in file order. linesRead_ is both the count and the index of the
  // next line, and once stopped_ is set every later call returns nothing without touching its
  // line.
  template <typename Read>
  auto Next(int width, Read read) -> decltype(read(std::string())) {
    if (stopped_ || static_cast<std::size_t>(linesRead_) >= lines_.size()) {
      // Running out of lines stops the reader but leaves unreadableLine_ at 0, which is how a
      // short file is told from a damaged one.
      stopped_ = true;
      return std::nullopt;
    }
    auto value = read(RecordField(lines_[static_cast<std::size_t>(linesRead_)], 1, width));
    if (!value) {
      stopped_ = true;
      // 1-based: a fourth line (index 3) that fails to read records 4.
      unreadableLine_ = linesRead_ + 1;
      return std::nullopt;
    }
    ++linesRead_;
    return value;
  }

  std::vector<std::string_view> lines_;
  int linesRead_ = 0;
  int unreadableLine_ = 0;
  bool stopped_ = false;
};

// The value an F5.2 line holds once `value` is written into it; nothing when
// it does not fit.
std::optional<double> AsWritten(double value) {
  // Judges the value as the file will hold it: 0.004 is written " 0.00" and reads back as 0, and
  // 123.0 is written as asterisks and reads back as nothing.
  if (!std::isfinite(value)) return std::nullopt;
  return ReadReal(WriteReal(value, kRealOut), kDecimals);
}

// Lines 10-14 or 15-19: the five values of a serial line.
void CheckPort(SerialPortSettings& port, const SerialPortSettings& defaults, int firstLine,
               std::vector<int>* lines) {
  auto check = [lines](int& field, int fallback, bool usable, int line) {
    if (usable) return;
    field = fallback;
    if (lines != nullptr) lines->push_back(line);
  };
  // The offsets from firstLine follow the order in which ReadPort reads and AppendPort writes the
  // five values.
  check(port.channel, defaults.channel, port.channel >= 1 && port.channel <= 3, firstLine);
  check(port.speed, defaults.speed, SerialSpeedUsable(port.speed), firstLine + 1);
  check(port.dataBits, defaults.dataBits, port.dataBits == 7 || port.dataBits == 8, firstLine + 2);
  check(port.stopBits, defaults.stopBits, port.stopBits == 1 || port.stopBits == 2, firstLine + 3);
  check(port.parity, defaults.parity, port.parity >= 0 && port.parity <= 2, firstLine + 4);
}

void AppendReal(std::string& out, double value) {
  out += WriteReal(value, kRealOut);
  out += kLineEnd;
}
void AppendInteger(std::string& out, int value) {
  out += WriteInteger(value, kFieldWidth);
  out += kLineEnd;
}
void AppendPort(std::string& out, const SerialPortSettings& port) {
  for (int value : {port.channel, port.speed, port.dataBits, port.stopBits, port.parity}) {
    AppendInteger(out, value);
  }
}

void ReadPort(LineReader& reader, SerialPortSettings& port) {
  reader.Integer(port.channel);
  reader.Integer(port.speed);
  reader.Integer(port.dataBits);
  reader.Integer(port.stopBits);
  reader.Integer(port.parity);
}

}  // namespace

SettingsRecord UsableSettings(const SettingsRecord& settings, std::vector<int>* lines) {
  const SettingsRecord defaults;
  SettingsRecord s = settings;
  // Generic so that one check serves the double, float and int fields; each fallback comes from a
  // default-constructed record.
  auto check = [lines](auto& field, auto fallback, bool usable, int line) {
    if (usable) return;
    field = fallback;
    if (lines != nullptr) lines->push_back(line);
  };
  // A density passes only if its F5.2 image is above 0 and at most kMaxReferenceDensity, so 6.004,
  // written " 6.00", passes.
  auto density = [](double d) {
    const std::optional<double> written = AsWritten(d);
    return written && ReferenceDensityUsable(*written);
  };
  check(s.averageGradientDensity1, defaults.averageGradientDensity1,
        density(s.averageGradientDensity1), 1);
  check(s.averageGradientDensity2, defaults.averageGradientDensity2,
        density(s.averageGradientDensity2), 2);
  check(s.sensitivityDensity, defaults.sensitivityDensity, density(s.sensitivityDensity), 3);
  check(s.paperSize, defaults.paperSize, s.paperSize >= 1 && s.paperSize <= kPaperSizes, 5);
  const std::optional<double> size = AsWritten(s.characterSize);
  check(s.characterSize, defaults.characterSize, size && CharacterSizeUsable(*size), 6);
  check(s.lineTypeLabel, defaults.lineTypeLabel, s.lineTypeLabel == 0 || s.lineTypeLabel == 1, 7);
  check(s.printerModel, defaults.printerModel, s.printerModel == 0 || s.printerModel == 1, 8);
  const std::optional<double> marker = AsWritten(s.markerSize);
  check(s.markerSize, defaults.markerSize, marker && MarkerSizeUsable(*marker), 9);
  CheckPort(s.plotterPort, defaults.plotterPort, 10, lines);
  CheckPort(s.densitometerPort, defaults.densitometerPort, 15, lines);
  return s;
}

std::string FormatSettingsFile(const SettingsRecord& record) {
  // Replacing unusable values first means each value written here reads back within its range.
  const SettingsRecord settings = UsableSettings(record);
  std::string out;
  AppendReal(out, settings.averageGradientDensity1);
  AppendReal(out, settings.averageGradientDensity2);
  AppendReal(out, settings.sensitivityDensity);
  // A folder longer than the file's field is not cut into another folder's
  // name: the field stays blank, which means the current directory.
  const std::string_view directory = settings.dataDirectory.trimmed();
  out += WriteText(PadText(directory.size() <= static_cast<std::size_t>(kDataDirectoryFileBytes)
                               ? directory
                               : std::string_view(),
                           kDataDirectoryFileBytes),
                   kDataDirectoryFileBytes);
  out += kLineEnd;
  // The lines must follow the same order as the reads in ParseSettingsFile; a swap would shift
  // every later field by a line.
  AppendInteger(out, settings.paperSize);
  AppendReal(out, settings.characterSize);
  AppendInteger(out, settings.lineTypeLabel);
  AppendInteger(out, settings.printerModel);
  AppendReal(out, settings.markerSize);
  AppendPort(out, settings.plotterPort);
  AppendPort(out, settings.densitometerPort);
  return out;
}

SettingsRead ParseSettingsFile(std::string_view bytes) {
  SettingsRead result;
  // The reads fill a record that starts with every default, so a field whose line is never reached
  // keeps its default.
  SettingsRecord& s = result.settings;
  LineReader reader(bytes);
  reader.Real(s.averageGradientDensity1);
  reader.Real(s.averageGradientDensity2);
  reader.Real(s.sensitivityDensity);
  reader.Text(s.dataDirectory);
  reader.Integer(s.paperSize);
  reader.Single(s.characterSize);
  reader.Integer(s.lineTypeLabel);
  reader.Integer(s.printerModel);
  reader.Single(s.markerSize);
  ReadPort(reader, s.plotterPort);
  ReadPort(reader, s.densitometerPort);
  result.linesRead = reader.linesRead();
  result.unreadableLine = reader.unreadableLine();
  // Unread fields still hold defaults, all of which pass their checks, so only lines actually read
  // can appear in outOfRangeLines.
  result.settings = UsableSettings(s, &result.outOfRangeLines);
  return result;
}

std::string SettingsPath(std::string_view programDirectory) {
  // Only the first TrimmedLength bytes of the directory are kept before the backslash and the file
  // name are appended.
  return std::string(programDirectory.substr(0, static_cast<std::size_t>(TrimmedLength(programDirectory)))) +
         "\\TONARK.DEF";
}

}  // namespace tonark
