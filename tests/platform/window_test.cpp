#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/backend/sdl_backend.h"
#include "platform/backend/sdl_keys.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/png.h"

namespace tonark {
namespace {

TEST(WindowKeys, PcKeysGiveTheOldSpecialKeys) {
  const std::pair<SDL_Keycode, int> map[] = {
      {SDLK_ESCAPE, kKeyEsc},
      {SDLK_RETURN, kKeyRet},
      {SDLK_KP_ENTER, kKeyRet},
      {SDLK_BACKSPACE, kKeyBs},
      {SDLK_TAB, kKeyTab},
      {SDLK_PAGEDOWN, kKeyRollUp},
      {SDLK_PAGEUP, kKeyRollDown},
      {SDLK_INSERT, kKeyIns},
      {SDLK_DELETE, kKeyDel},
      {SDLK_UP, kKeyUp},
      {SDLK_LEFT, kKeyLeft},
      {SDLK_RIGHT, kKeyRight},
      {SDLK_DOWN, kKeyDown},
      {SDLK_HOME, kKeyClr},
      {SDLK_F1, kKeyHelp},
      {SDLK_END, kKeyHelp},
      {SDLK_F12, kKeyCopy},
      {SDLK_PRINTSCREEN, kKeyCopy},
      {SDLK_PAUSE, kKeyStop},
      // Letters come as text; other function keys mean nothing.
      {SDLK_a, 0},
      {SDLK_SPACE, 0},
      {SDLK_F5, 0},
  };
  for (const auto& [key, code] : map) EXPECT_EQ(SpecialKeyCode(key), code) << "key " << key;
  EXPECT_EQ(ShiftBits(KMOD_LSHIFT), kModShift);
  EXPECT_EQ(ShiftBits(KMOD_RCTRL), kModCtrl);
  EXPECT_EQ(ShiftBits(KMOD_LSHIFT | KMOD_LCTRL | KMOD_NUM), kModShift | kModCtrl);
  EXPECT_EQ(ShiftBits(KMOD_ALT | KMOD_CAPS), 0);
}

// The screen in a resized window: the largest factor with the aspect kept,
// a whole one (sharp, equal dots) when the window is at most a tenth larger.
TEST(WindowSize, TheScreenFillsTheWindowAtTheFittingFactor) {
  const struct {
    int width, height;
    double factor;
  } cases[] = {
      {640, 400, 1.0},     {1280, 800, 2.0},    {1300, 820, 2.0},   {1400, 900, 2.0},
      {1366, 728, 1.82},   {1920, 1040, 2.6},   {2560, 1600, 4.0},  {1280, 400, 1.0},
      {700, 1000, 1.0},     {720, 1000, 1.125},  {320, 200, 0.5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ScreenFactorInWindow(c.width, c.height), c.factor)
        << c.width << " x " << c.height;
  }
}

TEST(WindowKeys, TypedTextBecomesShiftJisCharacters) {
  // One input-method commit may hold several characters; each arrives whole.
  std::vector<std::string> typed = TypedTextToSjis("A漢ｱ㎡");
  ASSERT_EQ(typed.size(), 4u);
  EXPECT_EQ(typed[0], "A");
  EXPECT_EQ(typed[1], "\x8A\xBF");
  EXPECT_EQ(typed[2], "\xB1");
  EXPECT_EQ(typed[3], "\x87\x75");
  // The yen key of a Japanese keyboard; characters code page 932 lacks are
  // dropped, a typed question mark is kept; control bytes never come as text.
  EXPECT_EQ(TypedTextToSjis("\u00A5"), std::vector<std::string>{"\x5C"});
  EXPECT_EQ(TypedTextToSjis("x\U0001F600?\u0E01"), (std::vector<std::string>{"x", "?"}));
  EXPECT_TRUE(TypedTextToSjis("\t\x7F").empty());
}

SDL_Event KeyChange(Uint32 type, SDL_Keycode key, Uint16 mods, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.repeat = repeat;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mods;
  return event;
}

TEST(WindowInput, KeysModifiersAndText) {
  SdlInput input;
  std::vector<KeyEvent> events;
  // Shift pressed: its own event does not yet carry its modifier bit.
  input.Translate(KeyChange(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_NONE), events);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "A漢");
  input.Translate(text, events);
  input.Translate(KeyChange(SDL_KEYUP, SDLK_LSHIFT, KMOD_LSHIFT), events);
  // A letter's key event is no key: it comes as text.
  input.Translate(KeyChange(SDL_KEYDOWN, SDLK_a, KMOD_NONE), events);
  // Ctrl with DOWN, repeating while held, then released.
  input.Translate(KeyChange(SDL_KEYDOWN, SDLK_DOWN, KMOD_LCTRL), events);
  input.Translate(KeyChange(SDL_KEYDOWN, SDLK_DOWN, KMOD_LCTRL, 1), events);
  input.Translate(KeyChange(SDL_KEYUP, SDLK_DOWN, KMOD_LCTRL), events);

  KeyEvent shiftOn, shiftOff;
  shiftOn.kind = shiftOff.kind = KeyEvent::Kind::kModifiers;
  shiftOn.shift = kModShift;
  const std::vector<KeyEvent> expected = {
      shiftOn,
      KeyEvent::Text("A", kModShift),
      KeyEvent::Text("\x8A\xBF", kModShift),
      shiftOff,
      KeyEvent::Press(kKeyDown, kModCtrl),
      KeyEvent::Press(kKeyDown, kModCtrl),
      KeyEvent::Release(kKeyDown, kModCtrl),
  };
  EXPECT_EQ(events, expected);
}

TEST(WindowInput, MouseAtTheWindowScaleAndWindowEvents) {
  SdlInput input;
  input.SetScale(2);
  std::vector<KeyEvent> events;
  auto move = [&](int xrel, int yrel) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    input.Translate(event, events);
  };
  auto button = [&](Uint32 type, Uint8 which) {
    SDL_Event event{};
    event.type = type;
    event.button.button = which;
    input.Translate(event, events);
  };
  move(3, -5);  // 1 and -2 screen dots; half a dot each way is kept
  move(1, 0);   // with the kept half, one more dot
  move(0, 1);   // -1/2 + 1/2: nothing yet
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, KeyEvent::Kind::kMouseMove);
  EXPECT_EQ(events[0].dx, 1);
  EXPECT_EQ(events[0].dy, -2);
  EXPECT_EQ(events[1].dx, 1);
  EXPECT_EQ(events[1].dy, 0);
  const int buttons[] = {1, 3, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[2 + i].kind, KeyEvent::Kind::kMouseButton);
    EXPECT_EQ(events[2 + i].code, buttons[i]);
  }

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(input.Translate(quit, events), SdlInput::Outcome::kClosed);
  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  window.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(input.Translate(window, events), SdlInput::Outcome::kCloseButton);
  window.window.event = SDL_WINDOWEVENT_EXPOSED;
  EXPECT_EQ(input.Translate(window, events), SdlInput::Outcome::kExposed);
  window.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;  // resized or maximised: drawn again
  EXPECT_EQ(input.Translate(window, events), SdlInput::Outcome::kExposed);
}

// The program run in the real window under a virtual X server, against the
// headless run of the same key script.
class WindowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("TONARK_BINARY");
    ASSERT_NE(binary, nullptr) << "TONARK_BINARY is not set (run through ctest)";
    program = binary;
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    dir = std::filesystem::path(::testing::TempDir()) /
          ("window_test_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "home");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

  // SDL loads and unloads system libraries (D-Bus) that leave allocations
  // behind which the leak checker cannot even name; the program's own leaks
  // are checked by the headless runs.
  static constexpr const char* kWindowEnvironment = " ASAN_OPTIONS=detect_leaks=0";

  // Runs the program; returns its exit status.
  int Run(const std::string& prefix, const std::string& arguments) {
    std::string command = prefix + " SDL_AUDIODRIVER=dummy " + Quoted(program.string()) +
                          " --home " + Quoted((dir / "home").string()) + " " + arguments + " 2>" +
                          Quoted((dir / "stderr.txt").string());
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Stderr() {
    std::ifstream in(dir / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  static std::string Quoted(const std::string& s) { return "'" + s + "'"; }

  std::filesystem::path program;
  std::filesystem::path dir;
};

// A laptop's 1366 x 768 desktop holds the window without lowering anything
// (it opens as large as the desktop holds); a scale asked for that does not
// fit is lowered with a word on stderr.
TEST_F(WindowProgram, TheWindowFitsASmallDesktop) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (Debian packages xvfb, xauth)";
  std::ofstream(Path("script.keys"), std::ios::binary) << "{DOWN}";
  const std::string prefix =
      std::string("xvfb-run -a -s '-screen 0 1366x768x24' env") + kWindowEnvironment;
  const std::string keys = " --keys " + Quoted(Path("script.keys"));
  ASSERT_EQ(Run(prefix, keys), 0) << Stderr();
  EXPECT_EQ(Stderr(), "");
  ASSERT_EQ(Run(prefix, "--scale 3" + keys), 0) << Stderr();
  EXPECT_NE(Stderr().find("scale 3 does not fit the 1366x768 desktop; using 1"), std::string::npos)
      << Stderr();
}

TEST_F(WindowProgram, WindowPictureEqualsHeadlessPicture) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (Debian packages xvfb, xauth)";
  {
    std::ofstream keys(Path("script.keys"), std::ios::binary);
    // Moves on the first screen only: no screen that shows the time of day,
    // which is virtual headless and real in the window.
    keys << "{DOWN}{DOWN}{S-UP}{WAIT 700}{DOWN}";
  }
  std::string outputs = " --keys " + Quoted(Path("script.keys"));
  ASSERT_EQ(Run("", "--headless" + outputs + " --png " + Quoted(Path("headless.png")) + " --dump " +
                        Quoted(Path("headless.txt"))),
            0)
      << Stderr();
  ASSERT_EQ(Run(std::string("xvfb-run -a -s '-screen 0 1400x900x24' env") + kWindowEnvironment,
                outputs + " --png " + Quoted(Path("window.png")) + " --dump " +
                    Quoted(Path("window.txt"))),
            0)
      << Stderr();

  PngPicture headless, window;
  ASSERT_EQ(ReadPng(Path("headless.png"), headless), PngStatus::kOk);
  ASSERT_EQ(ReadPng(Path("window.png"), window), PngStatus::kOk);
  ASSERT_EQ(window.width, 640);
  ASSERT_EQ(window.height, 400);
  ASSERT_EQ(window.dots.size(), headless.dots.size());
  std::size_t differ = 0, first = 0;
  for (std::size_t i = 0; i < window.dots.size(); ++i)
    if (window.dots[i] != headless.dots[i] && differ++ == 0) first = i;
  EXPECT_EQ(differ, 0u) << "first differing dot at x " << first % 640 << ", row " << first / 640;

  std::ifstream a(Path("headless.txt")), b(Path("window.txt"));
  std::stringstream ta, tb;
  ta << a.rdbuf();
  tb << b.rdbuf();
  EXPECT_EQ(ta.str(), tb.str());
}

TEST_F(WindowProgram, WithoutADisplayItSaysToUseHeadless) {
  // No X server and no chosen video driver: SDL has only its invisible ones.
  // The old program's lines are Japanese in a Japanese locale.
  int status = Run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                               "LC_ALL=ja_JP.UTF-8") +
                       kWindowEnvironment,
                   "");
  EXPECT_NE(status, 0);
  EXPECT_NE(Stderr().find("--headless"), std::string::npos) << Stderr();
  EXPECT_NE(Stderr().find("この機種・動作状況では使用できません."), std::string::npos) << Stderr();
}

}  // namespace
}  // namespace tonark
