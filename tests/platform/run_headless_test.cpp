/*
 * Tests the headless runner, in which a key script drives a program with no real screen or
 * keyboard and a virtual clock makes waits and beeps cost no real time. At the end of a run the
 * text screen is dumped, traced or handed to a picture writer. The fixture gives each test its own
 * temporary folder and files inside it. EchoProgram is the driven program, and the tests check the
 * status RunHeadless returns: 0 when the script is used up, the program's own status when it ends
 * by itself, and 2 for a bad script or unusable files. The later tests attach a HeadlessBackend
 * directly to check timing, presenting and the end of input.
 */
#include "platform/backend/run_headless.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/machine_fixture.h"
#include "platform/sound_clock.h"

namespace tonark {
namespace {

using testing::MachineTest;

class RunHeadlessTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The process id and the test name both go into the folder name, so concurrent runs and
    // separate tests never share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("tonark-headless-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    MachineTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Each test writes its script to keys.txt and gets a dump path in its folder; trace and picture
  // outputs stay as RunOptions defaults them unless a test sets them.
  RunOptions Options(const std::string& script) {
    RunOptions o;
    o.keysFile = Write("keys.txt", script);
    o.dumpFile = (dir_ / "dump.txt").string();
    return o;
  }

  std::filesystem::path dir_;
};

// A small program: echoes typed characters on row 1 until ESC, which ends
// it with status 7.
int EchoProgram() {
  // Special keys other than ESC are skipped without moving the column, so the script "ab\n{RET}c"
  // leaves "abc" on row 1.
  int col = 1;
  for (;;) {
    KeyRead key = ReadKey();
    if (key.kind == kKindSpecial && key.code == kKeyEsc) return 7;
    if (key.kind == kKindSpecial) continue;
    PutCell(1, col++, key.code, 7);
  }
}

TEST_F(RunHeadlessTest, ScriptUsedUpWritesTheDumpAndEndsWithZero) {
  RunOptions o = Options("ab\n{RET}c");
  EXPECT_EQ(RunHeadless(o, EchoProgram), 0);
  std::string dump = Read(o.dumpFile);
  // A dump row is 80 columns plus a newline: "abc", 77 blanks and the newline make 81 characters,
  // and the 20 newlines mean 20 rows.
  EXPECT_EQ(dump.substr(0, 81), "abc" + std::string(77, ' ') + "\n");
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 20);
  EXPECT_EQ(Machine().backend, nullptr);  // detached again
}

TEST_F(RunHeadlessTest, ProgramEndingByItselfKeepsItsStatusAndStillDumps) {
  // ESC makes the program return 7 before "y" is read, so only "x" reaches the screen.
  RunOptions o = Options("x{ESC}y");
  EXPECT_EQ(RunHeadless(o, EchoProgram), 7);
  EXPECT_EQ(Read(o.dumpFile).substr(0, 2), "x ");
}

TEST_F(RunHeadlessTest, BadScriptOrFilesGiveStatusTwo) {
  RunOptions bad = Options("{NOPE}");
  EXPECT_EQ(RunHeadless(bad, EchoProgram), 2);
  RunOptions missing = Options("");
  missing.keysFile = (dir_ / "no-such-file").string();
  EXPECT_EQ(RunHeadless(missing, EchoProgram), 2);
  RunOptions unwritable = Options("a");
  unwritable.dumpFile = (dir_ / "no-such-dir" / "dump.txt").string();
  EXPECT_EQ(RunHeadless(unwritable, EchoProgram), 2);
  RunOptions noPicture = Options("a");
  noPicture.pngFile = (dir_ / "screen.png").string();
  // Setting pngFile without a writePng function is refused like a bad file.
  EXPECT_EQ(RunHeadless(noPicture, EchoProgram), 2);  // no picture writer given
}

// The trace holds every screen shown, in order, also one that the program
// changed again before the end.
TEST_F(RunHeadlessTest, TraceHoldsEveryScreenInOrder) {
  RunOptions o = Options("ab{ESC}");
  o.traceFile = (dir_ / "trace.txt").string();
  EXPECT_EQ(RunHeadless(o, EchoProgram), 7);
  const std::string trace = Read(o.traceFile);
  const std::size_t first = trace.find("@@ screen 1, 0 ms\n");
  const std::size_t a = trace.find("\na " + std::string(78, ' ') + "\n");
  const std::size_t ab = trace.find("\nab" + std::string(78, ' ') + "\n");
  EXPECT_EQ(first, 0u);
  EXPECT_NE(a, std::string::npos);
  EXPECT_NE(ab, std::string::npos);
  EXPECT_LT(a, ab);
  RunOptions unwritable = Options("a");
  unwritable.traceFile = (dir_ / "no-such-dir" / "trace.txt").string();
  EXPECT_EQ(RunHeadless(unwritable, EchoProgram), 2);
}

TEST_F(RunHeadlessTest, PictureWriterGetsTheFinalScreen) {
  RunOptions o = Options("q");
  o.pngFile = (dir_ / "screen.png").string();
  std::string seen;
  // The writer records the first cell of row 1 together with the path, which shows that it
  // receives the final screen.
  o.writePng = [&seen](const MachineState& state, const std::string& path) {
    seen = TextDumpRow(state, 1).substr(0, 1) + " " + path;
    return true;
  };
  EXPECT_EQ(RunHeadless(o, EchoProgram), 0);
  EXPECT_EQ(seen, "q " + o.pngFile);
}

TEST_F(RunHeadlessTest, VirtualClockMakesBeepsAndWaitsFree) {
  HeadlessBackend backend(ParseKeyScript("{WAIT 2500}").steps);
  SetBackend(&backend);
  const int start = GetTimeOfDaySeconds();
  EXPECT_EQ(start, HeadlessBackend::kStartTimeOfDaySeconds);
  auto realStart = std::chrono::steady_clock::now();
  Beep(1500);
  // The clock reads 1500 from the beep plus 990 from the wait, which is 2490; the script's 2500 ms
  // wait then brings it to 4990, and 4.99 s shows as 4 whole seconds of time of day.
  Wait(999);  // counted in 10 ms steps: 990
  EXPECT_EQ(backend.Now_ms(), 2490);
  EXPECT_EQ(backend.soundOn_ms(), 1500);
  EXPECT_THROW(ReadKey(), InputEnded);  // the wait step passes, then the script ends
  EXPECT_EQ(backend.Now_ms(), 4990);
  EXPECT_EQ(GetTimeOfDaySeconds(), start + 4);
  // Nearly 5 virtual seconds in under one real second shows that no real sleeping took place.
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(1));
}

TEST_F(RunHeadlessTest, ShortBeepsOnlyClick) {
  HeadlessBackend backend;
  SetBackend(&backend);
  // Beeps under 20 ms, including a negative one, advance no time but still count; the 25 ms beep
  // advances the clock by 20 ms.
  for (int ms : {10, 19, -5}) Beep(ms);
  EXPECT_EQ(backend.Now_ms(), 0);
  EXPECT_EQ(Machine().buzzer.beeps, 3);
  Beep(25);
  EXPECT_EQ(backend.Now_ms(), 20);
  Wait(15);
  EXPECT_EQ(backend.Now_ms(), 20);
  EXPECT_EQ(Machine().buzzer.lastBeep_ms, 25);
}

TEST_F(RunHeadlessTest, ScreenIsPresentedOnlyWhenItChanged) {
  HeadlessBackend backend(ParseKeyScript("abc").steps);
  SetBackend(&backend);
  ReadKey();
  // The first key read presents the screen once; a second read with no change presents nothing.
  EXPECT_EQ(backend.presents(), 1);
  ReadKey();
  EXPECT_EQ(backend.presents(), 1);  // nothing changed in between
  PutText(1, 1, "x", 7, 0);
  Beep(300);  // shown before the buzzer sounds
  EXPECT_EQ(backend.presents(), 2);
  // While the program only glances at the keyboard, the picture follows
  // now and then.
  PutText(2, 1, "y", 7, 0);
  // The 300 ms beep advanced the clock, so glancing at the keyboard now presents the changed row;
  // right after that it does not, until the 50 ms sleep.
  KeyWaiting();  // 300 ms since the last picture
  EXPECT_EQ(backend.presents(), 3);
  PutText(2, 1, "z", 7, 0);
  KeyWaiting();  // no time since
  EXPECT_EQ(backend.presents(), 3);
  backend.Sleep(50);
  KeyWaiting();
  EXPECT_EQ(backend.presents(), 4);
}

TEST_F(RunHeadlessTest, ProgramPollingWithoutWaitingStillEnds) {
  HeadlessBackend backend(ParseKeyScript("k").steps);
  SetBackend(&backend);
  int seen = 0;
  // The loop never sleeps: after the one scripted key is seen and flushed, the next KeyWaiting
  // throws InputEnded, which is what ends the loop.
  EXPECT_THROW(
      for (;;) {
        if (KeyWaiting()) {
          ++seen;
          FlushKeys();
        }
      },
      InputEnded);
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace tonark
