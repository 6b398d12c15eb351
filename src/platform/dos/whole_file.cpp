#include "platform/dos/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "format/text.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/file_view.h"

namespace tonark {
namespace {

std::string FolderOf(const std::string& hostPath) {
  std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The files being written are named ".tonark-PID-N.tmp".
constexpr std::string_view kTemporaryPrefix = ".tonark-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// A temporary file this old is left over from a save that never ended,
// whoever made it: a save takes milliseconds.
constexpr std::time_t kStaleTemporary_s = 10 * 60;

// The process number in a temporary file's name; 0 when the name is not one.
pid_t TemporaryOwner(std::string_view name) {
  if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() ||
      name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix ||
      name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix) {
    return 0;
  }
  name = name.substr(kTemporaryPrefix.size(),
                     name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  long long pid = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return 0;
    if (i < dash && pid < 1'000'000'000) pid = pid * 10 + (name[i] - '0');
  }
  return pid > 0 && pid < 1'000'000'000 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    if (owner == 0) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
      continue;
    }
    const bool ended = owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH;
    const bool old = now - info.st_mtime >= kStaleTemporary_s;
    if (ended || old) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

int CreateTemporaryFile(const std::string& folder, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + (folder == "/" ? "" : "/") + std::string(kTemporaryPrefix) +
           std::to_string(getpid()) + "-" + std::to_string(FileView().temporaryCount++) +
           std::string(kTemporarySuffix);
    // O_EXCL: a name that is taken (a file, or a link to anywhere) is never
    // opened, so nothing is written through a link someone planted.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

namespace {

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // best effort: the rename is already done
  close(fd);
}

}  // namespace

namespace {

// The DOS services use only the first 79 bytes of a name; a whole file is
// never read or written under a name cut short.
ResolvedPath ResolveWholeName(std::string_view dosPath) {
  if (static_cast<std::size_t>(TrimmedLength(dosPath)) > kDosNameBytes) {
    ResolvedPath tooLong;
    tooLong.error = kDosPathNotFound;
    return tooLong;
  }
  return ResolveDosPath(dosPath);
}

}  // namespace

FileBytes ReadWholeFile(std::string_view dosPath, std::size_t maxBytes) {
  FileBytes result;
  ResolvedPath resolved = ResolveWholeName(dosPath);
  if (resolved.error != 0 || !resolved.exists) {
    result.error = resolved.error != 0 ? resolved.error : kDosFileNotFound;
    return result;
  }
  // Not blocking on open: a name may lead to a pipe or a device.
  int fd = open(resolved.hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result.error = DosErrorFromErrno(errno);
    return result;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    result.error = kDosAccessDenied;
    return result;
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    close(fd);
    result.error = kDosNotEnoughMemory;
    return result;
  }
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = DosErrorFromErrno(errno);
      break;
    }
    if (got == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(got));
    if (result.bytes.size() > maxBytes) {  // the file grew while we read it
      result.error = kDosNotEnoughMemory;
      break;
    }
  }
  close(fd);
  if (result.error != 0) result.bytes.clear();
  return result;
}

int WriteWholeFile(std::string_view dosPath, std::string_view bytes) {
  ResolvedPath resolved = ResolveWholeName(dosPath);
  if (resolved.error != 0) return resolved.error;
  if (!resolved.exists && (resolved.isRoot || !resolved.creatable)) return kDosPathNotFound;
  return ReplaceHostFile(resolved.hostPath, bytes);
}

int StageHostFile(const std::string& hostPath, std::string_view bytes, StagedFile& staged) {
  staged = {};
  std::string target = hostPath;
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists) {
    // Through a symbolic link, the file it points to is replaced, not the link.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(target.c_str(), nullptr),
                                                     &std::free);
    if (!real || stat(real.get(), &old) != 0) return kDosAccessDenied;
    if (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0) return kDosAccessDenied;
    target = real.get();
  }
  RemoveStaleTemporaries(FolderOf(target));
  std::string temporary;
  int fd = CreateTemporaryFile(FolderOf(target), temporary);
  if (fd < 0) return DosErrorFromErrno(errno, true);
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  if (ok && exists) {
    ok = fchmod(fd, old.st_mode & 07777) == 0;
    if (!ok) failure = errno;
    // Keep the owner when an administrator saves a user's file; this may be
    // refused, and then the file belongs to whoever saved it.
    if (ok && fchown(fd, old.st_uid, old.st_gid) != 0) failure = 0;
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    return failure == 0 ? kDosGeneralFailure : DosErrorFromErrno(failure);
  }
  staged = {temporary, target};
  return kDosOk;
}

int CommitStagedFile(const StagedFile& staged) {
  if (rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
    const int failure = errno;
    unlink(staged.temporary.c_str());
    return DosErrorFromErrno(failure);
  }
  SyncFolder(FolderOf(staged.target));
  return kDosOk;
}

void DiscardStagedFile(const StagedFile& staged) {
  if (!staged.temporary.empty()) unlink(staged.temporary.c_str());
}

int ReplaceHostFile(const std::string& hostPath, std::string_view bytes) {
  StagedFile staged;
  if (const int error = StageHostFile(hostPath, bytes, staged); error != kDosOk) return error;
  return CommitStagedFile(staged);
}

}  // namespace tonark
