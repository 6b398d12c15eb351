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
  void Text(FixedText<kDataDirectoryBytes>& field) {
    std::optional<std::string> value = Next(kDataDirectoryFileBytes, [](const std::string& text) {
      return std::optional<std::string>(ReadText(text, kDataDirectoryFileBytes));
    });
    if (value) field.Assign(*value);
  }

  int linesRead() const { return linesRead_; }

 private:
  template <typename Read>
  auto Next(int width, Read read) -> decltype(read(std::string())) {
    if (stopped_ || static_cast<std::size_t>(linesRead_) >= lines_.size()) {
      stopped_ = true;
      return std::nullopt;
    }
    auto value = read(RecordField(lines_[static_cast<std::size_t>(linesRead_)], 1, width));
    if (!value) {
      stopped_ = true;
      return std::nullopt;
    }
    ++linesRead_;
    return value;
  }

  std::vector<std::string_view> lines_;
  int linesRead_ = 0;
  bool stopped_ = false;
};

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

std::string FormatSettingsFile(const SettingsRecord& settings) {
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
  return result;
}

std::string SettingsPath(std::string_view programDirectory) {
  return std::string(programDirectory.substr(0, static_cast<std::size_t>(TrimmedLength(programDirectory)))) +
         "\\TONARK.DEF";
}

}  // namespace tonark
