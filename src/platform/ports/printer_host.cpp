// Printer targets on the host. Every write waits for the target to take the
// bytes, as a printer port does, but gives a job up when the target takes
// nothing for the time-out (--printer-timeout), so a printer that never comes
// back cannot hang the program; a print command that stops reading or never
// ends is ended with it.
#include "platform/ports/printer_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/dos/whole_file.h"

extern char** environ;

namespace tonark {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxSpoolAttempts = 1000;

// Writes every byte, waiting while the target is busy; kTimedOut when it
// took nothing for `timeout_ms`, kWriteFailed when it refused them.
PrintFailure WriteAll(int fd, std::string_view bytes, int timeout_ms) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd waiting{fd, POLLOUT, 0};
      int r = ::poll(&waiting, 1, timeout_ms);
      if (r > 0 || (r < 0 && errno == EINTR)) continue;
      if (r == 0) return PrintFailure::kTimedOut;
    }
    return PrintFailure::kWriteFailed;
  }
  return PrintFailure::kNone;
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
  DevicePrinter(std::string path, int timeout_ms) : path_(std::move(path)), timeout_ms_(timeout_ms) {}
  ~DevicePrinter() override { CloseFd(fd_); }

  bool Ready() override {
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
           ::access(path_.c_str(), W_OK) == 0;
  }
  bool Open(PrintJobKind) override {
    failure_ = PrintFailure::kCannotOpen;
    if (!Ready()) return false;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return false;
    failure_ = PrintFailure::kNone;
    return true;
  }
  bool Write(std::string_view bytes) override {
    failure_ = WriteAll(fd_, bytes, timeout_ms_);
    return failure_ == PrintFailure::kNone;
  }
  bool Close() override {
    if (CloseFd(fd_)) return true;
    failure_ = PrintFailure::kWriteFailed;
    return false;
  }
  std::string Place() const override { return path_; }
  PrintFailure Failure() const override { return failure_; }

 private:
  std::string path_;
  int timeout_ms_;
  int fd_ = -1;
  PrintFailure failure_ = PrintFailure::kNone;
};

// A folder: a new file per job, never one that exists already. The job is
// written to a hidden file first and takes its name only when every byte is
// on the disk, so a full disk leaves no empty or cut job behind.
class FolderPrinter : public PrinterDevice {
 public:
  FolderPrinter(fs::path folder, bool create) : folder_(std::move(folder)), create_(create) {}
  ~FolderPrinter() override {
    CloseFd(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }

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
    failure_ = PrintFailure::kCannotOpen;
    place_.clear();
    std::error_code error;
    if (create_) fs::create_directories(folder_, error);
    if (!WritableDirectory(folder_)) return false;
    kind_ = kind;
    stamp_ = Stamp();
    // Jobs of runs that were killed half way leave their hidden files; they
    // go as the file view's do.
    RemoveStaleTemporaries(folder_.string());
    fd_ = CreateTemporaryFile(folder_.string(), temporary_);
    if (fd_ < 0) {
      temporary_.clear();
      return false;
    }
    failure_ = PrintFailure::kNone;
    return true;
  }
  bool Write(std::string_view bytes) override {
    failure_ = WriteAll(fd_, bytes, -1);
    return failure_ == PrintFailure::kNone;
  }
  bool Close() override {
    // A job that lost bytes on the way is not kept.
    bool ok = failure_ == PrintFailure::kNone && fd_ >= 0 && ::fsync(fd_) == 0;
    ok = CloseFd(fd_) && ok;
    // The finished job takes the first free name: link() never replaces.
    for (int attempt = 1; ok && attempt <= kMaxSpoolAttempts; ++attempt) {
      fs::path file = folder_ / SpoolFileName(stamp_, kind_, attempt);
      if (::link(temporary_.c_str(), file.c_str()) == 0) {
        place_ = file.string();
        break;
      }
      if (errno != EEXIST) ok = false;
    }
    ::unlink(temporary_.c_str());
    temporary_.clear();
    if (place_.empty()) {
      if (failure_ == PrintFailure::kNone) failure_ = PrintFailure::kWriteFailed;
      return false;
    }
    return true;
  }
  std::string Place() const override { return place_.empty() ? folder_.string() : place_; }
  PrintFailure Failure() const override { return failure_; }

  // The twin takes the job's name with its own extension: written whole to
  // a hidden file first, and never in place of a file that is there.
  bool WriteTwin(std::string_view extension, std::string_view bytes) override {
    if (place_.empty()) return false;
    fs::path twin = fs::path(place_).replace_extension(std::string(extension));
    std::string temporary;
    int fd = CreateTemporaryFile(folder_.string(), temporary);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, -1) == PrintFailure::kNone && ::fsync(fd) == 0;
    ok = CloseFd(fd) && ok;
    ok = ok && ::link(temporary.c_str(), twin.c_str()) == 0;
    ::unlink(temporary.c_str());
    return ok;
  }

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
  PrintJobKind kind_ = PrintJobKind::kOther;
  std::string stamp_;
  std::string temporary_;  // the job being written
  std::string place_;      // the last finished job's file
  PrintFailure failure_ = PrintFailure::kNone;
};

// A command run for each job, without a shell, with the job on its standard
// input; its standard output is dropped, its error output is the program's.
class CommandPrinter : public PrinterDevice {
 public:
  CommandPrinter(std::vector<std::string> words, std::string text, int timeout_ms)
      : words_(std::move(words)), text_(std::move(text)), timeout_ms_(timeout_ms) {}
  ~CommandPrinter() override {
    CloseFd(fd_);
    if (pid_ > 0) Kill();
  }

  bool Ready() override { return !FindExecutable(words_[0]).empty(); }
  bool Open(PrintJobKind) override;
  bool Write(std::string_view bytes) override;
  bool Close() override;
  std::string Place() const override { return text_; }
  PrintFailure Failure() const override { return failure_; }

 private:
  // A command that does not take its job or does not end is ended: it must
  // not outlive the job, nor the program.
  void Kill() {
    // The whole process group: a shell's children go with it.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  std::vector<std::string> words_;
  std::string text_;  // the target as given, "|lp -o raw"
  int timeout_ms_;
  int fd_ = -1;
  pid_t pid_ = -1;
  PrintFailure failure_ = PrintFailure::kNone;
};

bool CommandPrinter::Open(PrintJobKind) {
  failure_ = PrintFailure::kCannotOpen;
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
  // A process group of its own, so that a command that has to be ended is
  // ended with everything it started.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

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
  failure_ = PrintFailure::kNone;
  return true;
}

bool CommandPrinter::Write(std::string_view bytes) {
  // A command that ended early must not end this program with SIGPIPE: the
  // signal is held back during the write and taken if it came.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  failure_ = WriteAll(fd_, bytes, timeout_ms_);
  if (failure_ == PrintFailure::kWriteFailed && errno == EPIPE) {
    timespec noWait{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &noWait);
    failure_ = PrintFailure::kCommandFailed;  // it ended before taking the job
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (failure_ == PrintFailure::kTimedOut) Kill();
  return failure_ == PrintFailure::kNone;
}

bool CommandPrinter::Close() {
  const bool closed = CloseFd(fd_);
  if (pid_ < 0) {
    if (failure_ == PrintFailure::kNone) failure_ = PrintFailure::kCommandFailed;
    return false;
  }
  int status = 0;
  for (int waited_ms = 0;; waited_ms += 10) {
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0 && errno != EINTR) {
      pid_ = -1;
      failure_ = PrintFailure::kCommandFailed;
      return false;
    }
    if (waited_ms >= timeout_ms_) {
      Kill();
      failure_ = PrintFailure::kTimedOut;
      return false;
    }
    timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  pid_ = -1;
  if (failure_ != PrintFailure::kNone) return false;
  if (!closed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    failure_ = PrintFailure::kCommandFailed;
    return false;
  }
  return true;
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

HostPrinter MakeHostPrinter(const std::string& target, const std::string& home, int timeout_s) {
  HostPrinter host;
  const int timeout_ms = std::max(1, timeout_s) * 1000;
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
      host.device = std::make_unique<CommandPrinter>(std::move(*words), target, timeout_ms);
    }
    return host;
  }
  std::error_code error;
  fs::path path = fs::absolute(target, error);
  if (error) path = target;
  if (fs::is_directory(path, error) || target.back() == '/') {
    host.device = std::make_unique<FolderPrinter>(path, false);
  } else {
    host.device = std::make_unique<DevicePrinter>(path.string(), timeout_ms);
  }
  return host;
}

}  // namespace tonark
