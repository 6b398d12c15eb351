#include "monkey/monkey.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>

#include "datadialog/data_file_io.h"
#include "platform/backend/headless.h"
#include "platform/backend/run_headless.h"
#include "platform/dos/file_view.h"
#include "platform/home.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "platform/text_dump.h"
#include "shell/help_file_bytes.h"
#include "shell/main_program.h"
#include "shell/program_state.h"

namespace tonark::monkey {
namespace {

namespace fs = std::filesystem;

const char* const kKeyNames[] = {"ESC",  "RET",   "BS",   "TAB",    "ROLLUP", "ROLLDOWN",
                                 "INS",  "DEL",   "UP",   "LEFT",   "RIGHT",  "DOWN",
                                 "CLR",  "HELP",  "STOP", "COPY"};
// Keys a user presses most: moving and answering.
const char* const kCommonKeys[] = {"RET", "ESC", "UP", "DOWN", "LEFT", "RIGHT", "TAB", "BS"};
const char* const kKanji[] = {"漢", "字", "濃度", "露光", "㎡", "ﾟ", "ｱｲｳ", "√"};

Token RandomToken(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  switch (pick(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
      return std::string("{") + kCommonKeys[pick(8)] + "}";
    case 5:
    case 6:
      return std::string("{") + kKeyNames[pick(16)] + "}";
    case 7:
      return std::string("{S-") + kKeyNames[pick(16)] + "}";
    case 8:
      return std::string("{C-") + kKeyNames[pick(16)] + "}";
    case 9:
    case 10:
    case 11:
      return std::string(1, static_cast<char>('0' + pick(10)));  // menu digits, numbers
    case 12:
      return std::string(1, ".-+E"[pick(4)]);
    case 13: {
      const char c = static_cast<char>(0x21 + pick(0x5E));  // printable ASCII
      return c == '{' ? "{{}" : std::string(1, c);
    }
    case 14:
      return kKanji[pick(8)];
    case 15: {
      // A burst of typing.
      std::string burst;
      for (int k = 0, n = 2 + pick(8); k < n; ++k) burst += static_cast<char>('0' + pick(10));
      return burst;
    }
    case 16:
      return "{HOLD " + std::string(kKeyNames[8 + pick(4)]) + " " + std::to_string(1 + pick(30)) +
             "}";
    case 17:
      return "{WAIT " + std::to_string(pick(3000)) + "}";
    case 18:
      return std::string("{") + kCommonKeys[pick(2)] + "*" + std::to_string(2 + pick(5)) + "}";
    default:
      return std::string(1, "abcxyzABC"[pick(9)]);
  }
}

// Every cell pair whole, and no character the conversion cannot read.
std::string CheckScreen() {
  const TextPlane& plane = Machine().text.plane;
  for (int row = 1; row <= plane.rows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = plane.At(row, column);
      const bool left = cell.half == CellHalf::kLeftHalf;
      const bool nextRight = column < kTextColumns &&
                             plane.At(row, column + 1).half == CellHalf::kRightHalf;
      const bool right = cell.half == CellHalf::kRightHalf;
      const bool previousLeft = column > 1 && plane.At(row, column - 1).half == CellHalf::kLeftHalf;
      if (left != nextRight && left) return "row " + std::to_string(row) + " column " +
                                            std::to_string(column) + ": half a character";
      if (right && !previousLeft) return "row " + std::to_string(row) + " column " +
                                         std::to_string(column) + ": half a character";
    }
  }
  if (TextDump(Machine()).find("\xEF\xBF\xBD") != std::string::npos) {
    return "the screen holds a byte that is not Shift-JIS:\n" + TextDump(Machine());
  }
  return "";
}

// Every data file the stream left in `folder` (and below) reads back.
std::string CheckDataFiles(const fs::path& folder) {
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(folder, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (!it->is_regular_file()) continue;
    std::string ext = it->path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext != ".TNK") continue;
    DataSet data;
    const DataFileResult read = ReadDataFileAt(data, it->path());
    if (!read.ok()) return it->path().string() + ": " + DescribeDataFileResult(read);
  }
  return "";
}

// Instruments in memory, so that the streams reach the serial dialogue's
// check, the plotter output and the densitometer's readings with whatever
// line settings they choose (every parity, both data bits and stop bits): a
// plotter on channel 1 that answers the position query, and a densitometer
// on channel 2 with a line every 300 ms of its clock, among them readings
// the table refuses and lines that are no readings.
void AttachInstruments() {
  auto plotter = std::make_unique<MemorySerialDevice>();
  plotter->answer = [](std::string_view line) {
    return line == "OC;" ? std::string("0,0,0\r") : std::string();
  };
  AttachSerialDevice(1, std::move(plotter));
  auto meter = std::make_unique<MemorySerialDevice>();
  const char* const odd[] = {"D 1 5\r\n", "D 12\r3\n", "D 0001500\r\n", "ERR\r\n", "D 650\r\n"};
  for (int k = 0; k < 2000; ++k) {
    const std::string line =
        k % 7 == 6 ? odd[(k / 7) % 5] : "D " + std::to_string((k * 37) % 420) + "\r\n";
    meter->Arrive(line, 300'000LL * (k + 1));
  }
  AttachSerialDevice(2, std::move(meter));
}

// The child's work: a fresh program in `root`, the keys, the checks. The
// problem goes to `report`; the exit status says whether there was one.
[[noreturn]] void RunChild(const std::vector<Token>& tokens, const std::string& samplesFolder,
                           const fs::path& root, int report, int timeLimit_s) {
  alarm(static_cast<unsigned>(timeLimit_s));
  auto fail = [&](const std::string& problem) {
    (void)!write(report, problem.data(), problem.size());
    _exit(1);
  };
  const fs::path home = root / "home";
  const fs::path start = root / "start";
  fs::create_directories(home);
  fs::create_directories(start);
  for (const auto& entry : fs::directory_iterator(samplesFolder)) {
    if (entry.path().extension() == ".TNK") fs::copy_file(entry.path(), start / entry.path().filename());
  }
  ResetProgramState();
  if (!ConfigureDrives(home.string(), start.string(), {}).empty()) fail("drives");
  if (!ConfigurePrinter("", home.string()).empty()) fail("printer");
  AttachInstruments();
  InstallHelpFile(BuiltHelpFile());
  const KeyScriptParse parse = ParseKeyScript(Join(tokens));
  if (!parse.ok) fail("the stream is not a key script: " + parse.error);
  HeadlessBackend backend(parse.steps);
  // The program is started again each time the keys end it, until the keys
  // are used up (the headless back end then ends the run).
  RunWithBackend(backend, RunOptions{}, [] {
    for (;;) RunMainProgram();
    return 0;
  });
  if (std::string problem = CheckScreen(); !problem.empty()) fail(problem);
  if (std::string problem = CheckDataFiles(root); !problem.empty()) fail(problem);
  _exit(0);
}

}  // namespace

std::string Join(const std::vector<Token>& tokens) {
  std::string script;
  for (const Token& token : tokens) script += token;
  return script;
}

// Ways into dialogues that random keys seldom reach: three streams in four
// start on one of them and go on at random from there.
constexpr const char* kOpenings[] = {
    // The label settings after a first curve (HELP in the label dialogue).
    "2{DOWN}{RET}81{RET*5}{DOWN}{RET}{RET}{HELP}",
    // The serial dialogue of the plotter output.
    "2{DOWN}{RET}81{RET*5}{DOWN}{RET}{RET}{ESC}62",
    // The densitometer line of the settings, and its serial dialogue.
    "08",
};

std::vector<Token> MakeStream(unsigned seed, int keys) {
  std::mt19937 random(seed);
  std::vector<Token> tokens;
  tokens.reserve(static_cast<std::size_t>(keys));
  if (seed % 4 != 0 && keys > 0) tokens.push_back(kOpenings[seed % 4 - 1]);
  while (static_cast<int>(tokens.size()) < keys) tokens.push_back(RandomToken(random));
  return tokens;
}

StreamResult RunStream(const std::vector<Token>& tokens, const std::string& samplesFolder,
                       int timeLimit_s) {
  std::string pattern = (fs::temp_directory_path() / "tonark-monkey-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {false, "no temporary folder"};
  const fs::path root = pattern;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {false, "no pipe"};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    RunChild(tokens, samplesFolder, root, pipeEnds[1], timeLimit_s);
  }
  close(pipeEnds[1]);
  std::string problem;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    problem.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  if (WIFSIGNALED(status)) {
    return {false, WTERMSIG(status) == SIGALRM
                       ? "no answer within " + std::to_string(timeLimit_s) + " s (a hang)"
                       : "ended by signal " + std::to_string(WTERMSIG(status))};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {false, problem.empty() ? "exit status " + std::to_string(WEXITSTATUS(status))
                                   : problem};
  }
  return {};
}

std::vector<Token> Minimise(const std::vector<Token>& tokens, const std::string& samplesFolder,
                            int timeLimit_s) {
  std::vector<Token> current = tokens;
  for (std::size_t chunk = current.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t at = 0; at + chunk <= current.size();) {
      std::vector<Token> shorter(current.begin(), current.begin() + static_cast<long>(at));
      shorter.insert(shorter.end(), current.begin() + static_cast<long>(at + chunk), current.end());
      if (!RunStream(shorter, samplesFolder, timeLimit_s).ok) {
        current = std::move(shorter);
      } else {
        at += chunk;
      }
    }
  }
  return current;
}

}  // namespace tonark::monkey
