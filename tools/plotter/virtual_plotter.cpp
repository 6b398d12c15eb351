// A pen plotter on a pseudo-terminal, for trying TONARK's plotter output
// without a plotter. It prints the device path to pass to `tonark --com`,
// answers the position query (OC;) and the identification (OI;), keeps
// every byte it receives in an HP-GL file and draws what the commands say
// into an SVG picture, which is written again whenever the line has been
// quiet for a moment and when the plotter is stopped (Ctrl-C, SIGTERM).
//
//   tonark_virtual_plotter [--out BASE] [--no-answer] [--stall-after N]
//                          [--hang-up-after N]
//
// BASE.hpgl and BASE.svg are written (BASE defaults to "plot"); with
// --no-answer the position query is never answered, as by a plotter whose
// serial settings do not match. --stall-after N stops taking bytes after
// the first N (a plotter that stops in the middle of a sheet, its buffer
// full); --hang-up-after N drops the line after the first N (a cable pulled
// out): the program's side of the line then reports an error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "plotter_model.h"

namespace {

using tonark::virtual_plotter::Plotter;

volatile sig_atomic_t stopAsked = 0;
void AskStop(int) { stopAsked = 1; }

// The quiet time after which the picture is written again.
constexpr int kQuiet_ms = 200;
int Usage() {
  std::fprintf(stderr,
               "usage: tonark_virtual_plotter [--out BASE] [--no-answer] [--stall-after N]\n"
               "                              [--hang-up-after N]\n");
  return 2;
}

bool ParseCount(const char* text, long long& count) {
  char* end = nullptr;
  errno = 0;
  count = std::strtoll(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && count >= 0;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = "plot";
  Plotter plotter;
  long long stallAfter = -1;   // bytes taken before the plotter stops taking any
  long long hangUpAfter = -1;  // bytes taken before the line is dropped
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      base = argv[++i];
    } else if (arg == "--no-answer") {
      plotter.answers = false;
    } else if ((arg == "--stall-after" || arg == "--hang-up-after") && i + 1 < argc) {
      if (!ParseCount(argv[++i], arg == "--stall-after" ? stallAfter : hangUpAfter)) return Usage();
    } else {
      return Usage();
    }
  }

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("tonark_virtual_plotter: pseudo-terminal");
    return 1;
  }
  const char* name = ::ptsname(master);
  if (name == nullptr) {
    std::perror("tonark_virtual_plotter: ptsname");
    return 1;
  }
  const std::string device = name;
  // Held open here too, so the line stays up while the program closes and
  // opens it again between the check and the output; raw, so the answer
  // goes out as it is.
  const int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  if (slave < 0) {
    std::perror("tonark_virtual_plotter: open the device");
    return 1;
  }
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);

  struct sigaction stop{};
  stop.sa_handler = AskStop;
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);
  ::sigaction(SIGHUP, &stop, nullptr);

  const std::string hpglPath = base + ".hpgl";
  const std::string svgPath = base + ".svg";
  std::FILE* hpgl = std::fopen(hpglPath.c_str(), "wb");
  if (hpgl == nullptr) {
    std::perror(("tonark_virtual_plotter: " + hpglPath).c_str());
    return 1;
  }
  plotter.WriteSvg(svgPath);
  std::printf("%s\n", device.c_str());
  std::fflush(stdout);

  bool changed = false;
  char buffer[4096];
  long long taken = 0;
  int line = master;
  for (;;) {
    // Stalled: nothing more is read, so the line fills and the program's
    // next byte waits.
    const bool stalled = stallAfter >= 0 && taken >= stallAfter;
    pollfd waiting{line, static_cast<short>(stalled || line < 0 ? 0 : POLLIN), 0};
    const int ready = ::poll(&waiting, line < 0 ? 0 : 1, stopAsked ? 0 : kQuiet_ms);
    if (ready > 0 && (waiting.revents & POLLIN) != 0) {
      std::size_t room = sizeof buffer;
      for (long long limit : {stallAfter, hangUpAfter}) {
        if (limit > taken) room = std::min<std::size_t>(room, static_cast<std::size_t>(limit - taken));
      }
      const ssize_t n = ::read(line, buffer, std::max<std::size_t>(room, 1));
      if (n > 0) {
        taken += n;
        // The line's output stops, as after XOFF: the program's next byte
        // waits however much room the line has.
        if (stallAfter >= 0 && taken >= stallAfter) ::tcflow(slave, TCOOFF);
        if (hangUpAfter >= 0 && taken >= hangUpAfter) {
          // The cable is pulled: both ends of the line go.
          ::close(slave);
          ::close(master);
          line = -1;
          std::fprintf(stderr, "tonark_virtual_plotter: line dropped after %lld bytes\n", taken);
        }
        const std::string_view bytes(buffer, static_cast<std::size_t>(n));
        std::fwrite(bytes.data(), 1, bytes.size(), hpgl);
        std::fflush(hpgl);
        const std::string answer = plotter.Take(bytes);
        if (line >= 0) WriteAll(line, answer);
        changed = true;
        continue;
      }
    }
    // Quiet (or stopping with nothing left to read): the picture as it
    // stands.
    if (changed) {
      plotter.WriteSvg(svgPath);
      changed = false;
    }
    if (stopAsked) break;
  }
  std::fclose(hpgl);
  if (line >= 0) {
    ::close(slave);
    ::close(master);
  }
  return 0;
}
