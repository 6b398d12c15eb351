// A densitometer on a pseudo-terminal, for trying TONARK's densitometer
// entry without an instrument. It prints the device path to pass to
// `tonark --com`, then sends one reading line per density, "D 123" for
// 1.23, at the pace asked for.
//
//   tonark_virtual_densitometer [--pace MS] [--ending crlf|cr|lf]
//                               [--prefix TEXT] [--column N] [--raw] [FILE]
//
// The densities come from FILE, a comma-separated table (the one of
// `tonark export FILE.TNK --csv` will do: its "density" column is taken), or
// from standard input when FILE is missing or "-" (one density per line, sent
// as soon as it is typed). Without a "density" heading the last column is
// taken, or column N (from 1) with --column; the table ends at its first
// empty line. --raw sends every input line as it stands instead, to try
// lines that are no readings. --pace waits MS milliseconds between readings
// (default 1000; 0 sends them as fast as the line takes them); --ending
// chooses the line end (default crlf); --prefix what stands before the
// number (default "D ").
//
// Every line sent is shown on standard error. After the last one the line
// stays up, so the program can still read what is on its way, until the
// densitometer is stopped (Ctrl-C, SIGTERM).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

volatile sig_atomic_t stopAsked = 0;
void AskStop(int) { stopAsked = 1; }

struct Options {
  int pace_ms = 1000;
  std::string ending = "\r\n";
  std::string prefix = "D ";
  int column = 0;  // 1-based; 0 = the "density" heading, else the last
  bool raw = false;
  std::string file;  // "" or "-": standard input
};

int Usage() {
  std::fputs(
      "usage: tonark_virtual_densitometer [--pace MS] [--ending crlf|cr|lf]\n"
      "                                   [--prefix TEXT] [--column N] [--raw] [FILE]\n"
      "Prints the device to pass to tonark --com, then sends the densities of FILE\n"
      "(a comma-separated table) or of standard input as reading lines.\n",
      stderr);
  return 2;
}

bool ParseCount(std::string_view text, int& value) {
  if (text.empty() || text.size() > 7) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

std::optional<Options> ParseArguments(int argc, char** argv) {
  Options o;
  bool fileSeen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--pace" && hasValue) {
      if (!ParseCount(argv[++i], o.pace_ms)) return std::nullopt;
    } else if (arg == "--ending" && hasValue) {
      const std::string_view e = argv[++i];
      if (e == "crlf") {
        o.ending = "\r\n";
      } else if (e == "cr") {
        o.ending = "\r";
      } else if (e == "lf") {
        o.ending = "\n";
      } else {
        return std::nullopt;
      }
    } else if (arg == "--prefix" && hasValue) {
      o.prefix = argv[++i];
    } else if (arg == "--column" && hasValue) {
      if (!ParseCount(argv[++i], o.column) || o.column < 1) return std::nullopt;
    } else if (arg == "--raw") {
      o.raw = true;
    } else if ((arg == "-" || !arg.starts_with("-")) && !fileSeen) {
      o.file = arg;
      fileSeen = true;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

std::string Trim(std::string_view text) {
  std::size_t from = 0, to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  std::string t(text.substr(from, to - from));
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ',' || line[i] == ';' || line[i] == '\t') {
      fields.push_back(Trim(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  return fields;
}

std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Turns input lines into reading lines (without their ending).
class Readings {
 public:
  explicit Readings(const Options& options) : o_(options), column_(options.column) {}

  // The reading line for one input line; nothing when the line is no
  // density (a heading, a note) or the table has ended.
  std::optional<std::string> Take(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (o_.raw) return line;
    if (ended_) return std::nullopt;
    if (Trim(line).empty()) {
      ended_ = seenData_;
      return std::nullopt;
    }
    const std::vector<std::string> fields = SplitFields(line);
    if (!seenData_ && !headingSeen_ && column_ == 0) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (Lower(fields[i]) == "density") {
          column_ = static_cast<int>(i) + 1;
          headingSeen_ = true;
          return std::nullopt;
        }
      }
    }
    const std::size_t index =
        column_ == 0 ? fields.size() - 1 : static_cast<std::size_t>(column_ - 1);
    const std::optional<double> density =
        index < fields.size() ? Number(fields[index]) : std::nullopt;
    if (!density) {
      std::fprintf(stderr, "tonark_virtual_densitometer: no density in \"%s\", left out\n",
                   line.c_str());
      return std::nullopt;
    }
    seenData_ = true;
    return o_.prefix + std::to_string(std::llround(*density * 100.0));
  }

 private:
  const Options& o_;
  int column_;
  bool headingSeen_ = false;
  bool seenData_ = false;
  bool ended_ = false;
};

// Reads and drops what the program sends (nothing, as a rule) and waits up
// to `ms`, or until asked to stop.
void Pause(int master, int ms) {
  for (int left = ms; left > 0 && !stopAsked;) {
    const int step = left < 50 ? left : 50;
    pollfd waiting{master, POLLIN, 0};
    if (::poll(&waiting, 1, step) > 0 && (waiting.revents & POLLIN) != 0) {
      char dropped[256];
      (void)::read(master, dropped, sizeof dropped);
    }
    left -= step;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      if (stopAsked) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = ParseArguments(argc, argv);
  if (!parsed) return Usage();
  const Options& options = *parsed;

  std::ifstream file;
  const bool fromStdin = options.file.empty() || options.file == "-";
  if (!fromStdin) {
    file.open(options.file, std::ios::binary);
    if (!file) {
      std::perror(("tonark_virtual_densitometer: " + options.file).c_str());
      return 1;
    }
  }
  std::istream& input = fromStdin ? std::cin : file;

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("tonark_virtual_densitometer: pseudo-terminal");
    return 1;
  }
  const char* name = ::ptsname(master);
  if (name == nullptr) {
    std::perror("tonark_virtual_densitometer: ptsname");
    return 1;
  }
  const std::string device = name;
  // Held open here too, so the line is up before the program opens it and
  // readings sent before that wait for it; raw, so they arrive as sent.
  const int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  if (slave < 0) {
    std::perror("tonark_virtual_densitometer: open the device");
    return 1;
  }
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);

  struct sigaction stop {};
  stop.sa_handler = AskStop;
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);
  ::sigaction(SIGHUP, &stop, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  std::printf("%s\n", device.c_str());
  std::fflush(stdout);

  Readings readings(options);
  int sent = 0;
  std::string line;
  // The pace counts from the last reading, so a density typed late goes out
  // at once.
  auto lastSent = std::chrono::steady_clock::now();
  while (!stopAsked && std::getline(input, line)) {
    const std::optional<std::string> reading = readings.Take(line);
    if (!reading) continue;
    if (sent > 0) {
      const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - lastSent);
      Pause(master, options.pace_ms - static_cast<int>(since.count()));
    }
    lastSent = std::chrono::steady_clock::now();
    if (stopAsked || !WriteAll(master, *reading + options.ending)) break;
    ++sent;
    std::fprintf(stderr, "%s\n", reading->c_str());
  }
  std::fprintf(stderr, "tonark_virtual_densitometer: %d reading%s sent\n", sent,
               sent == 1 ? "" : "s");
  while (!stopAsked) Pause(master, 1000);
  ::close(slave);
  ::close(master);
  return 0;
}
