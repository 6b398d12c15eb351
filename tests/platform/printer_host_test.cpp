#include "platform/ports/printer_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/dos/file_view.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;

class PrinterTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tonark-printer-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // One whole job; false when any step failed.
  static bool PrintJob(PrinterDevice& device, PrintJobKind kind, std::string_view bytes) {
    if (!device.Open(kind)) return false;
    bool written = device.Write(bytes);
    return device.Close() && written;
  }

  fs::path root;
};

TEST(PrinterCommandWords, SplitWithoutAShell) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitCommandWords("lp -o raw"), (Words{"lp", "-o", "raw"}));
  EXPECT_EQ(SplitCommandWords("  lp\t-d  office "), (Words{"lp", "-d", "office"}));
  EXPECT_EQ(SplitCommandWords("tee 'a b' \"c'd\" e\"f g\""), (Words{"tee", "a b", "c'd", "ef g"}));
  EXPECT_EQ(SplitCommandWords("cat $HOME; rm *"), (Words{"cat", "$HOME;", "rm", "*"}));
  EXPECT_EQ(SplitCommandWords("''"), (Words{""}));
  EXPECT_EQ(SplitCommandWords("   "), Words{});
  EXPECT_EQ(SplitCommandWords("lp 'open"), std::nullopt);
}


TEST_F(PrinterTargets, FindsProgramsOnThePath) {
  EXPECT_NE(FindExecutable("sh"), "");
  EXPECT_EQ(FindExecutable("/bin/sh"), "/bin/sh");
  EXPECT_EQ(FindExecutable("tonark-no-such-program"), "");
  EXPECT_EQ(FindExecutable("/usr/bin"), "");  // a folder
  fs::path text = root / "notes.txt";
  std::ofstream(text) << "x";
  fs::permissions(text, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(FindExecutable(text.string()), "");  // not executable
}

TEST_F(PrinterTargets, RefusedTargets) {
  EXPECT_NE(MakeHostPrinter("|", root).error, "");
  EXPECT_NE(MakeHostPrinter("|  ", root).error, "");
  EXPECT_NE(MakeHostPrinter("|lp 'x", root).error, "");
  EXPECT_NE(MakeHostPrinter("", "").error, "");
}

TEST_F(PrinterTargets, DefaultSpoolFolderGetsOneNewFilePerJob) {
  HostPrinter host = MakeHostPrinter("", root);
  ASSERT_TRUE(host.device);
  EXPECT_TRUE(host.device->Ready());  // spool/ is made with the first job
  EXPECT_FALSE(fs::exists(root / "spool"));

  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, "first"));
  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, "second"));
  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kHardCopy, "copy"));
  std::vector<std::string> names = Names(root / "spool");
  ASSERT_EQ(names.size(), 3u);
  std::string stamp = names[0].substr(0, 15);  // YYYYMMDD-HHMMSS
  EXPECT_EQ(stamp[8], '-');
  // Jobs within one second never share a file.
  for (const std::string& name : names) EXPECT_TRUE(name.ends_with(".prn")) << name;
  std::string contents;
  for (const std::string& name : names) contents += Read(root / "spool" / name) + "|";
  EXPECT_NE(contents.find("first|"), std::string::npos);
  EXPECT_NE(contents.find("second|"), std::string::npos);
  EXPECT_NE(contents.find("copy|"), std::string::npos);
  EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                          [](const std::string& n) { return n.find("-hardcopy") != n.npos; }));
}

// A readable twin goes beside its spooled job under the job's name; it
// never takes the place of a file that is there.
TEST_F(PrinterTargets, SpoolTwinBesideTheJob) {
  HostPrinter host = MakeHostPrinter("", root);
  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, "raw"));
  ASSERT_TRUE(host.device->WriteTwin("txt", "readable\n"));
  fs::path job = host.device->Place();
  EXPECT_EQ(Read(job), "raw");
  EXPECT_EQ(Read(fs::path(job).replace_extension("txt")), "readable\n");
  EXPECT_FALSE(host.device->WriteTwin("txt", "again\n"));
  EXPECT_EQ(Read(fs::path(job).replace_extension("txt")), "readable\n");
  EXPECT_EQ(Names(root / "spool").size(), 2u);  // no hidden file left behind

  // Other targets keep no twin.
  std::ofstream(root / "device") << "";
  HostPrinter device = MakeHostPrinter((root / "device").string(), root);
  ASSERT_TRUE(PrintJob(*device.device, PrintJobKind::kReport, "raw"));
  device.device->WriteTwin("txt", "readable\n");
  EXPECT_FALSE(fs::exists(root / "device.txt"));
}

TEST(PrinterSpoolNames, TimeKindAndClashNumber) {
  EXPECT_EQ(SpoolFileName("20250131-154210", PrintJobKind::kReport, 1),
            "20250131-154210-report.prn");
  EXPECT_EQ(SpoolFileName("20250131-154210", PrintJobKind::kHardCopy, 3),
            "20250131-154210-hardcopy-3.prn");
  EXPECT_EQ(SpoolFileName("20250131-154210", PrintJobKind::kPlot, 1), "20250131-154210-plot.prn");
  EXPECT_EQ(SpoolFileName("20250131-154210", PrintJobKind::kOther, 1), "20250131-154210-print.prn");
}

TEST_F(PrinterTargets, FolderTargetMustExist) {
  HostPrinter missing = MakeHostPrinter((root / "nowhere").string() + "/", root);
  ASSERT_TRUE(missing.device);
  EXPECT_FALSE(missing.device->Ready());
  EXPECT_FALSE(missing.device->Open(PrintJobKind::kReport));
  EXPECT_FALSE(fs::exists(root / "nowhere"));  // not made for the user

  HostPrinter folder = MakeHostPrinter(root.string(), "/unused");
  ASSERT_TRUE(folder.device);
  EXPECT_TRUE(folder.device->Ready());
  ASSERT_TRUE(PrintJob(*folder.device, PrintJobKind::kPlot, "IN;\r"));
  EXPECT_EQ(Names(root).size(), 1u);
}

TEST_F(PrinterTargets, DeviceMustExistAndIsWrittenInOrder) {
  fs::path device = root / "lp0";
  HostPrinter missing = MakeHostPrinter(device.string(), root);
  ASSERT_TRUE(missing.device);
  EXPECT_FALSE(missing.device->Ready());
  EXPECT_FALSE(missing.device->Open(PrintJobKind::kReport));
  EXPECT_FALSE(fs::exists(device));  // never created

  std::ofstream(device) << "";
  HostPrinter host = MakeHostPrinter(device.string(), root);
  EXPECT_TRUE(host.device->Ready());
  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, "one "));
  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, "two"));
  EXPECT_EQ(Read(device), "one two");

  fs::permissions(device, fs::perms::owner_read);
  if (::geteuid() != 0) {
    EXPECT_FALSE(host.device->Ready());
  }
}

TEST_F(PrinterTargets, CommandGetsTheJobOnItsInputWithoutAShell) {
  // Blanks, a semicolon and a dollar in the name reach the command as they
  // stand: nothing in them is run.
  const std::string name = "out put;$X.prn";
  fs::path out = root / name;
  HostPrinter host = MakeHostPrinter("|tee '" + out.string() + "'", root);
  ASSERT_TRUE(host.device);
  EXPECT_TRUE(host.device->Ready());
  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, std::string("bytes\0\x1b@", 8)));
  EXPECT_EQ(Read(out), std::string("bytes\0\x1b@", 8));
  EXPECT_EQ(Names(root), std::vector<std::string>{name});
}

TEST_F(PrinterTargets, CommandFailuresAreReportedNotFatal) {
  HostPrinter absent = MakeHostPrinter("|tonark-no-such-program -x", root);
  ASSERT_TRUE(absent.device);
  EXPECT_FALSE(absent.device->Ready());
  EXPECT_FALSE(absent.device->Open(PrintJobKind::kReport));

  EXPECT_EQ(absent.device->Failure(), PrintFailure::kCannotOpen);

  HostPrinter failing = MakeHostPrinter("|false", root);
  EXPECT_TRUE(failing.device->Ready());
  EXPECT_FALSE(PrintJob(*failing.device, PrintJobKind::kReport, "x"));
  EXPECT_EQ(failing.device->Failure(), PrintFailure::kCommandFailed);
  EXPECT_EQ(failing.device->Place(), "|false");

  // A command that reads nothing and ends: the write meets a closed pipe,
  // which must not end this program.
  HostPrinter deaf = MakeHostPrinter("|true", root);
  EXPECT_FALSE(PrintJob(*deaf.device, PrintJobKind::kHardCopy, std::string(1 << 20, 'x')));
  EXPECT_EQ(deaf.device->Failure(), PrintFailure::kCommandFailed);
  EXPECT_TRUE(PrintJob(*MakeHostPrinter("|cat", root).device, PrintJobKind::kReport, "ok"));
}

// A command that stops reading, or takes its job and never ends, is ended
// with the job after the time-out, and the job counts as failed.
TEST_F(PrinterTargets, AStalledCommandIsEndedAfterTheTimeOut) {
  // The sleeps carry this process's number, so that test runs beside this
  // one (other build folders) cannot be mistaken for what this one left.
  const std::string mark = "." + std::to_string(getpid());
  const std::string commands[] = {"|sleep 1001" + mark,
                                   "|sh -c 'cat >/dev/null; sleep 1002" + mark + "'"};
  for (const std::string& command : commands) {
    HostPrinter host = MakeHostPrinter(command, root, 1);
    ASSERT_TRUE(host.device);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(PrintJob(*host.device, PrintJobKind::kReport, std::string(1 << 20, 'x')))
        << command;
    EXPECT_EQ(host.device->Failure(), PrintFailure::kTimedOut) << command;
    // Not the old minute: the job is given up once the time-out has passed.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << command;
  }
  // Nothing they started is left running.
  const std::string pgrep = "pgrep -f 'sleep 100[12]\\" + mark + "$' >/dev/null";
  EXPECT_NE(std::system(pgrep.c_str()), 0);
}

// A spool job takes its name only when it is complete: a job that does not
// fit leaves nothing behind, and the next job that fits is whole.
TEST_F(PrinterTargets, ASpoolJobIsWrittenAllOrNothing) {
  HostPrinter host = MakeHostPrinter("", root);
  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, "whole"));
  const std::string first = host.device->Place();
  EXPECT_EQ(fs::path(first).parent_path(), root / "spool");
  EXPECT_EQ(Read(first), "whole");

  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool printed = PrintJob(*host.device, PrintJobKind::kHardCopy, std::string(100000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(printed);
  EXPECT_EQ(host.device->Failure(), PrintFailure::kWriteFailed);
  EXPECT_EQ(Names(root / "spool"), std::vector<std::string>{fs::path(first).filename()});
}

// A shared printer folder where someone planted names the program's hidden
// files will take: the job and its twin are written to files of their own,
// never through a link and never over a file that was there.
TEST_F(PrinterTargets, PlantedNamesInTheSpoolAreNeverWrittenThrough) {
  enum class Plant { kLinkToFile, kDanglingLink, kFile };
  for (Plant plant : {Plant::kLinkToFile, Plant::kDanglingLink, Plant::kFile}) {
    const fs::path spool = root / ("spool" + std::to_string(static_cast<int>(plant)));
    fs::create_directories(spool);
    const fs::path victim = root / "victim.txt";
    std::ofstream(victim, std::ios::binary) << "keep me";
    const fs::path nowhere = root / "created-through-a-link";
    // The next names the program would take, for the job and for its twin
    // (and the names it took before it made them exclusively).
    const unsigned next = FileView().temporaryCount;
    std::vector<fs::path> planted;
    for (const std::string& tail : {std::to_string(next), std::to_string(next + 1),
                                    std::to_string(next + 2), std::string("0"), std::string("1"),
                                    std::string("twin")}) {
      planted.push_back(spool / (".tonark-" + std::to_string(::getpid()) + "-" + tail + ".tmp"));
    }
    for (const fs::path& name : planted) {
      if (fs::exists(fs::symlink_status(name))) continue;
      if (plant == Plant::kLinkToFile) fs::create_symlink(victim, name);
      if (plant == Plant::kDanglingLink) fs::create_symlink(nowhere, name);
      if (plant == Plant::kFile) std::ofstream(name, std::ios::binary) << "theirs";
    }
    HostPrinter host = MakeHostPrinter(spool.string() + "/", root);
    ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, "the job"));
    ASSERT_TRUE(host.device->WriteTwin("txt", "its twin"));
    const fs::path job = host.device->Place();
    EXPECT_EQ(Read(job), "the job");
    EXPECT_EQ(Read(fs::path(job).replace_extension("txt")), "its twin");
    EXPECT_EQ(Read(victim), "keep me");
    EXPECT_FALSE(fs::exists(nowhere));
    for (const fs::path& name : planted) {
      if (plant == Plant::kFile) {
        EXPECT_EQ(Read(name), "theirs");
      } else {
        EXPECT_TRUE(fs::is_symlink(name));
      }
    }
  }
}

// Hidden files of jobs that a kill cut short are cleaned up by the next job,
// as the file view cleans up after saves; nothing else is touched.
TEST_F(PrinterTargets, TheNextJobCleansUpAfterKilledJobs) {
  const fs::path spool = root / "spool";
  fs::create_directories(spool);
  // A process that has ended, for the name of a file it left.
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string mine = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool stays;
  };
  const std::vector<Case> cases = {
      {".tonark-" + std::to_string(ended) + "-7.tmp", false},  // its process ended
      {".tonark-" + mine + "-99999.tmp", false},               // over ten minutes old
      {".tonark-" + mine + "-99998.tmp", true},                // a job of this run
      {".tonark-x.tmp", true},                                  // not the program's pattern
      {"20250101-120000-report.prn", true},
  };
  for (const Case& c : cases) std::ofstream(spool / c.name, std::ios::binary) << "left";
  fs::last_write_time(spool / cases[1].name,
                      fs::file_time_type::clock::now() - std::chrono::minutes(11));
  const fs::path linkName = spool / (".tonark-" + std::to_string(ended) + "-8.tmp");
  fs::create_symlink(root / "elsewhere", linkName);  // only regular files go

  HostPrinter host = MakeHostPrinter("", root);
  ASSERT_TRUE(PrintJob(*host.device, PrintJobKind::kReport, "new"));
  ASSERT_TRUE(host.device->WriteTwin("txt", "twin"));
  for (const Case& c : cases) EXPECT_EQ(fs::exists(spool / c.name), c.stays) << c.name;
  EXPECT_TRUE(fs::is_symlink(linkName));
  // The new job and its twin leave no hidden file behind either.
  EXPECT_EQ(Names(spool).size(), 3u + 2u + 1u);
}

}  // namespace
}  // namespace tonark
