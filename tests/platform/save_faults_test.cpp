// Saves under faults: a full disk, a save killed at any moment. The old file
// is always intact and readable, nothing partial is left under its name,
// and the temporary files of killed saves are cleared by the next save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "platform/dos/whole_file.h"
#include "support/dos_tree.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;

using SaveFaults = testing::DosTree;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A save loop in a child process, killed at random moments, over and over:
// after each kill the file holds one whole version or the other.
TEST_F(SaveFaults, AKilledSaveLeavesAWholeFileAndItsLeftoversGoWithTheNextSave) {
  const std::string a(1837, 'a');
  const std::string b(1837, 'b');
  Write(Start("S1.TNK"), a);
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  for (int kill = 0; kill < 200; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int k = 0;; ++k) WriteWholeFile("C:\\S1.TNK", k % 2 ? a : b);
    }
    usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string now = Read(Start("S1.TNK"));
    ASSERT_TRUE(now == a || now == b) << "after kill " << kill << ": " << now.size() << " bytes";
  }
  // Whatever the kills left beside it goes with the next save.
  ASSERT_EQ(WriteWholeFile("C:\\S1.TNK", a), kDosOk);
  EXPECT_EQ(Names(Start()), std::vector<std::string>{"S1.TNK"});
}

TEST_F(SaveFaults, OnlyTheProgramsOwnStaleTemporariesAreRemoved) {
  Write(Start(".tonark-999999999-1.tmp"), "no such process");  // its process has ended
  Write(Start(".tonark-" + std::to_string(getpid()) + "-77.tmp"), "a save of ours, just now");
  Write(Start(".tonark-" + std::to_string(getppid()) + "-3.tmp"), "an old one");
  Write(Start(".tonark-x-1.tmp"), "not the pattern");
  Write(Start("notes.tmp"), "the user's");
  const fs::path old = Start(".tonark-" + std::to_string(getppid()) + "-3.tmp");
  fs::last_write_time(old, fs::last_write_time(old) - std::chrono::minutes(11));
  ASSERT_EQ(WriteWholeFile("C:\\S1.TNK", "data"), kDosOk);
  EXPECT_EQ(Names(Start()),
            (std::vector<std::string>{".tonark-" + std::to_string(getpid()) + "-77.tmp",
                                      ".tonark-x-1.tmp", "S1.TNK", "notes.tmp"}));
}

// A disk that is full: a small tmpfs where the tests run as root and may
// mount one; elsewhere the file-size limit of files_test stands in for it.
TEST_F(SaveFaults, AFullDiskKeepsTheOldFile) {
  const fs::path disk = Start("DISK");
  fs::create_directory(disk);
  if (geteuid() != 0 || mount("tonark-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here (the file-size limit test covers the failure)";
  }
  Write(disk / "S1.TNK", "the old contents");
  // Fill the rest of the disk.
  {
    const int fd = open((disk / "FILL").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  }
  const int error = WriteWholeFile("C:\\DISK\\S1.TNK", std::string(8192, 'x'));
  const std::string kept = Read(disk / "S1.TNK");
  const std::vector<std::string> names = Names(disk);
  umount(disk.c_str());
  EXPECT_NE(error, kDosOk);
  EXPECT_EQ(kept, "the old contents");
  EXPECT_EQ(names, (std::vector<std::string>{"FILL", "S1.TNK"}));
}

}  // namespace
}  // namespace tonark
