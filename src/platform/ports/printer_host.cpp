// Printer targets on the host. Every write waits for the target to take the
// bytes, as a printer port does, but gives a job up when the target takes
// nothing for a minute, so a printer that never comes back cannot hang the
// program.
#include "platform/ports/printer_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

extern char** environ;

namespace tonark {
namespace {

namespace fs = std::filesystem;

constexpr int kStallLimit_ms = 60000;
// How long the end of a job waits for a print command to finish.
constexpr int kCommandWait_ms = 30000;
constexpr int kMaxSpoolAttempts = 1000;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd waiting{fd, POLLOUT, 0};
      int r = ::poll(&waiting, 1, kStallLimit_ms);
      if (r > 0 || (r < 0 && errno == EINTR)) continue;
    }
    return false;
  }
  return true;
}

bool CloseFd(int& fd) {
  if (fd < 0) return true;
  bool ok = ::close(fd) == 0;
  fd = -1;
  return ok;
}

bool WritableDirectory(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// A device or a file that exists: each job is added to what it holds.
class DevicePrinter : public PrinterDevice {
 public:
  explicit DevicePrinter(std::string path) : path_(std::move(path)) {}
  ~DevicePrinter() override { CloseFd(fd_); }

  bool Ready() override {
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
           ::access(path_.c_str(), W_OK) == 0;
  }
  bool Open(PrintJobKind) override {
    if (!Ready()) return false;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    return fd_ >= 0;
  }
  bool Write(std::string_view bytes) override { return WriteAll(fd_, bytes); }
  bool Close() override { return CloseFd(fd_); }

 private:
  std::string path_;
  int fd_ = -1;
};

// A folder: a new file per job, never one that exists already.
class FolderPrinter : public PrinterDevice {
 public:
  FolderPrinter(fs::path folder, bool create) : folder_(std::move(folder)), create_(create) {}
  ~FolderPrinter() override { CloseFd(fd_); }

  bool Ready() override {
    if (WritableDirectory(folder_)) return true;
    if (!create_) return false;
    // The spool folder is made with the first job; its nearest existing
    // parent must let it be made.
    std::error_code error;
    fs::path parent = folder_;
    while (!fs::exists(parent, error) && parent.has_parent_path() && parent != parent.parent_path()) {
      parent = parent.parent_path();
    }
    return WritableDirectory(parent);
  }
  bool Open(PrintJobKind kind) override {
    std::error_code error;
    if (create_) fs::create_directories(folder_, error);
    if (!WritableDirectory(folder_)) return false;
    std::string stamp = Stamp();
    for (int attempt = 1; attempt <= kMaxSpoolAttempts; ++attempt) {
      fs::path file = folder_ / SpoolFileName(stamp, kind, attempt);
      fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd_ >= 0) return true;
      if (errno != EEXIST) return false;
    }
    return false;
  }
  bool Write(std::string_view bytes) override { return WriteAll(fd_, bytes); }
  bool Close() override { return CloseFd(fd_); }

 private:
  static std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
  }

  fs::path folder_;
  bool create_;
  int fd_ = -1;
};

// A command run for each job, without a shell, with the job on its standard
// input; its standard output is dropped, its error output is the program's.
class CommandPrinter : public PrinterDevice {
 public:
  explicit CommandPrinter(std::vector<std::string> words) : words_(std::move(words)) {}
  ~CommandPrinter() override {
    CloseFd(fd_);
    ReapFinished();
  }

  bool Ready() override { return !FindExecutable(words_[0]).empty(); }
  bool Open(PrintJobKind) override;
  bool Write(std::string_view bytes) override;
  bool Close() override;

 private:
  void ReapFinished() {
    std::erase_if(unfinished_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  }

  std::vector<std::string> words_;
  int fd_ = -1;
  pid_t pid_ = -1;
  std::vector<pid_t> unfinished_;  // commands that outlived their job's end
};

bool CommandPrinter::Open(PrintJobKind) {
  ReapFinished();
  std::string program = FindExecutable(words_[0]);
  if (program.empty()) return false;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The command gets the usual SIGPIPE even though this program blocks it
  // around its writes.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  for (std::string& word : words_) argv.push_back(word.data());
  argv.push_back(nullptr);
  int failed = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipeFds[0]);
  if (failed != 0) {
    ::close(pipeFds[1]);
    pid_ = -1;
    return false;
  }
  fd_ = pipeFds[1];
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return true;
}

bool CommandPrinter::Write(std::string_view bytes) {
  // A command that ended early must not end this program with SIGPIPE: the
  // signal is held back during the write and taken if it came.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  bool ok = WriteAll(fd_, bytes);
  if (!ok && errno == EPIPE) {
    timespec noWait{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

bool CommandPrinter::Close() {
  bool ok = CloseFd(fd_);
  if (pid_ < 0) return false;
  int status = 0;
  for (int waited_ms = 0;; waited_ms += 10) {
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0 && errno != EINTR) return false;
    if (waited_ms >= kCommandWait_ms) {
      // Still busy with the job (a slow spooler): its result stays unknown.
      unfinished_.push_back(pid_);
      pid_ = -1;
      return ok;
    }
    timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  pid_ = -1;
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : command) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word.push_back(c);
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (quote != 0) return std::nullopt;
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string FindExecutable(const std::string& word) {
  auto executable = [](const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
  };
  if (word.empty()) return "";
  if (word.find('/') != std::string::npos) return executable(word) ? word : "";
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + word;
    if (executable(candidate)) return candidate;
    if (colon == std::string_view::npos) return "";
    folders.remove_prefix(colon + 1);
  }
}

std::string SpoolFileName(std::string_view stamp, PrintJobKind kind, int attempt) {
  std::string name = std::string(stamp) + "-" + std::string(PrintJobKindName(kind));
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".prn";
}

HostPrinter MakeHostPrinter(const std::string& target, const std::string& home) {
  HostPrinter host;
  if (target.empty()) {
    if (home.empty()) {
      host.error = "no home folder for the printer's spool folder";
      return host;
    }
    host.device = std::make_unique<FolderPrinter>(fs::path(home) / "spool", true);
    return host;
  }
  if (target[0] == '|') {
    std::optional<std::vector<std::string>> words = SplitCommandWords(target.substr(1));
    if (!words) {
      host.error = "--printer: a quote is not closed in \"" + target + "\"";
    } else if (words->empty()) {
      host.error = "--printer: no command after \"|\"";
    } else {
      host.device = std::make_unique<CommandPrinter>(std::move(*words));
    }
    return host;
  }
  std::error_code error;
  fs::path path = fs::absolute(target, error);
  if (error) path = target;
  if (fs::is_directory(path, error) || target.back() == '/') {
    host.device = std::make_unique<FolderPrinter>(path, false);
  } else {
    host.device = std::make_unique<DevicePrinter>(path.string());
  }
  return host;
}

}  // namespace tonark
