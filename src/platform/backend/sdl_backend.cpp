#include "platform/backend/sdl_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "format/screen_language.h"
#include "platform/backend.h"
#include "platform/backend/sdl_keys.h"
#include "platform/backend/sdl_library.h"
#include "platform/frame.h"
#include "platform/key_script.h"
#include "platform/machine.h"

namespace tonark {
namespace {

constexpr int kBlinkHalfPeriod_ms = 500;
constexpr int kIdleWait_ms = 10;
constexpr int kBuzzer_Hz = 2000;
constexpr int kAudioRate_Hz = 48000;
constexpr Sint16 kBuzzerAmplitude = 4000;

// The buzzer: a square wave while `on`, written by the audio thread.
struct SquareWave {
  std::atomic<bool> on{false};
  int halfPeriod = kAudioRate_Hz / (2 * kBuzzer_Hz);
  int position = 0;  // audio thread only
};

void FillAudio(void* user, Uint8* stream, int length) {
  auto* wave = static_cast<SquareWave*>(user);
  auto* samples = reinterpret_cast<Sint16*>(stream);
  int count = length / static_cast<int>(sizeof(Sint16));
  bool on = wave->on.load(std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    samples[i] =
        on ? ((wave->position / wave->halfPeriod) % 2 ? kBuzzerAmplitude
                                                      : static_cast<Sint16>(-kBuzzerAmplitude))
           : 0;
    wave->position = (wave->position + 1) % (2 * wave->halfPeriod);
  }
}

// Without a display SDL falls back on drivers that show nothing; a window
// nobody can see would wait for keys for ever. Chosen on purpose through
// SDL_VIDEODRIVER, they are accepted.
bool HasRealDisplay() {
  const char* driver = Sdl().GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  std::string name = driver;
  bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
  return !invisible || Sdl().getenv("SDL_VIDEODRIVER") != nullptr;
}

// A 640 x 400 picture needs no GPU. Where OpenGL would only be Mesa's
// software rasteriser (no GPU render node the user may open, or
// LIBGL_ALWAYS_SOFTWARE set), SDL's software renderer draws the same dots
// without loading Mesa and its LLVM (about 90 MB of the window's 110). A
// GPU, when there is one, scales the picture for nothing. SDL_RENDER_DRIVER
// chooses instead when it is set.
bool UseSoftwareRenderer() {
  if (std::getenv("SDL_RENDER_DRIVER") != nullptr) return false;
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
      soft != nullptr && *soft != '\0' && std::strcmp(soft, "0") != 0)
    return true;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0) return false;
  }
  return true;
}

// Room left for the window's title bar and frame when the default size is
// chosen (a desktop's usable area does not count them).
constexpr int kWindowFrame_dots = 40;
// A window up to this much larger than a whole multiple of the screen
// shows the whole multiple, with sharp dots, and a dark border.
constexpr double kWholeFactorSlack = 1.1;

// Sound libraries write their complaints about a missing sound card to
// stderr; no sound card is no error here, so they are kept quiet while the
// audio device is looked for.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

class SdlBackend : public Backend {
 public:
  SdlBackend() = default;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;
  ~SdlBackend() override;

  bool Open(int scale, std::string& error);
  void UseScript(std::vector<KeyScriptStep> steps) { script_.emplace(std::move(steps)); }

  void Present(const MachineState& state) override;
  InputStatus CollectInput(InputNeed need, std::vector<KeyEvent>& events) override;
  void Sound(bool on) override;
  void Sleep(int ms) override;
  std::int64_t Now_ms() override { return static_cast<std::int64_t>(Sdl().GetTicks64()); }
  int TimeOfDaySeconds() override;
  bool HasMouse() override { return !script_ && Sdl().GetMouseFocus() == window_; }

 private:
  void WindowSize(int scale, int& width, int& height) const;
  void OpenAudio();
  void PumpEvents();
  void Translate(const SDL_Event& event);
  static bool BlinkOn() { return (Sdl().GetTicks64() / kBlinkHalfPeriod_ms) % 2 == 0; }
  void Render(const MachineState& state);
  void RenderBlinkPhase();
  void ShowTexture();
  void Place();

  bool loaded_ = false;  // SDL was loaded: there is something to close
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  SquareWave wave_;
  double factor_ = 2.0;   // window dots per screen dot, as drawn now
  SDL_Rect placed_{0, 0, kScreenWidthDots * 2, kScreenHeightDots * 2};  // where the screen is drawn
  ShownPicture presented_;  // what the window shows
  std::vector<FrameDot> dots_ = std::vector<FrameDot>(kFrameDots);
  const MachineState* shown_ = nullptr;
  bool shownBlinkOn_ = true;
  std::vector<KeyEvent> pending_;
  bool closed_ = false;
  std::optional<KeyScriptPlayer> script_;
  SdlInput input_;
};

SdlBackend::~SdlBackend() {
  if (!loaded_) return;
  if (audio_ != 0) Sdl().CloseAudioDevice(audio_);
  if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
  if (renderer_ != nullptr) Sdl().DestroyRenderer(renderer_);
  if (window_ != nullptr) Sdl().DestroyWindow(window_);
  Sdl().Quit();
}

bool SdlBackend::Open(int scale, std::string& error) {
  if (LoadSdl(error) == nullptr) return false;
  loaded_ = true;
  Sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  Sdl().SetHint(SDL_HINT_IME_SHOW_UI, "1");
  // The close button is the program's question, not a quit of its own.
  Sdl().SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (Sdl().Init(SDL_INIT_VIDEO) != 0) {
    error = Sdl().GetError();
    return false;
  }
  if (!HasRealDisplay()) {
    error = "only the off-screen video driver of SDL is available";
    return false;
  }
  int width = 0;
  int height = 0;
  WindowSize(scale, width, height);
  const bool software = UseSoftwareRenderer();
  // Without this SDL's X11 window surface goes through OpenGL as well.
  if (software) Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = Sdl().CreateWindow("TONARK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) {
    Sdl().SetWindowMinimumSize(window_, kScreenWidthDots, kScreenHeightDots);
    if (!software) renderer_ = Sdl().CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = Sdl().CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ != nullptr)
    texture_ = Sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidthDots, kScreenHeightDots);
  if (texture_ == nullptr) {
    error = Sdl().GetError();
    return false;
  }
  Sdl().StartTextInput();
  OpenAudio();
  return true;
}

// With --scale N, N times the screen, lowered while it does not fit the
// desktop; without, the largest size with the screen's aspect that fits the
// desktop's usable area.
void SdlBackend::WindowSize(int scale, int& width, int& height) const {
  SDL_Rect usable{0, 0, kScreenWidthDots * 2, kScreenHeightDots * 2};
  bool known = Sdl().GetDisplayUsableBounds(0, &usable) == 0;
  if (!known) {
    SDL_DisplayMode mode;
    known = Sdl().GetDesktopDisplayMode(0, &mode) == 0;
    usable = {0, 0, mode.w, mode.h};
  }
  const int roomWidth = usable.w;
  const int roomHeight = std::max(usable.h - kWindowFrame_dots, kScreenHeightDots);
  double factor = scale;
  if (scale <= 0) {
    factor = known ? std::max(1.0, ScreenFactorInWindow(roomWidth, roomHeight)) : 2.0;
  } else if (known) {
    const int fits = std::max(1, std::min(roomWidth / kScreenWidthDots, roomHeight / kScreenHeightDots));
    if (scale > fits) {
      std::fprintf(stderr, "tonark: scale %d does not fit the %dx%d desktop; using %d\n", scale,
                   usable.w, usable.h, fits);
      factor = fits;
    }
  }
  width = static_cast<int>(std::lround(kScreenWidthDots * factor));
  height = static_cast<int>(std::lround(kScreenHeightDots * factor));
}

// No sound device is no error: the buzzer is then silent.
void SdlBackend::OpenAudio() {
  QuietStderr quiet;
  if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kAudioRate_Hz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = FillAudio;
  want.userdata = &wave_;
  SDL_AudioSpec have{};
  audio_ = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio_ == 0) return;
  wave_.halfPeriod = std::max(1, have.freq / (2 * kBuzzer_Hz));
  Sdl().PauseAudioDevice(audio_, 0);
}

void SdlBackend::Present(const MachineState& state) {
  shown_ = &state;
  Render(state);
}

void SdlBackend::Render(const MachineState& state) {
  shownBlinkOn_ = BlinkOn();
  // Only a changed picture is presented: a waiting crosshair that is drawn
  // and taken away between two polls costs what a waiting menu costs.
  if (presented_.Same(state, shownBlinkOn_)) return;
  presented_.Remember(state, shownBlinkOn_);
  ComposeFrame(state, FrameOptions{.blinkOn = shownBlinkOn_}, dots_);
  Sdl().UpdateTexture(texture_, nullptr, dots_.data(),
                    kScreenWidthDots * static_cast<int>(sizeof(FrameDot)));
  ShowTexture();
}

// Where the screen goes in the window as it is now: centred at the fitting
// factor, the rest dark.
void SdlBackend::Place() {
  int width = placed_.w;
  int height = placed_.h;
  if (Sdl().GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  factor_ = ScreenFactorInWindow(width, height);
  placed_.w = static_cast<int>(std::lround(kScreenWidthDots * factor_));
  placed_.h = static_cast<int>(std::lround(kScreenHeightDots * factor_));
  placed_.x = (width - placed_.w) / 2;
  placed_.y = (height - placed_.h) / 2;
  input_.SetScale(static_cast<int>(std::lround(factor_)));
}

void SdlBackend::ShowTexture() {
  Place();
  if (shown_ != nullptr) {
    // Keep an input method's candidate window beside the text cursor.
    const TextState& text = shown_->text;
    const double rowDots = text.plane.rows == 20 ? 20 : 16;
    SDL_Rect cursor{placed_.x + static_cast<int>(text.cursorColumn * 8 * factor_),
                    placed_.y + static_cast<int>(text.cursorRow * rowDots * factor_),
                    static_cast<int>(8 * factor_), static_cast<int>(rowDots * factor_)};
    Sdl().SetTextInputRect(&cursor);
  }
  Sdl().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  Sdl().RenderClear(renderer_);
  Sdl().RenderCopy(renderer_, texture_, nullptr, &placed_);
  Sdl().RenderPresent(renderer_);
}

void SdlBackend::RenderBlinkPhase() {
  if (shown_ != nullptr && BlinkOn() != shownBlinkOn_ && FrameHasBlink(*shown_)) Render(*shown_);
}

InputStatus SdlBackend::CollectInput(InputNeed need, std::vector<KeyEvent>& events) {
  PumpEvents();
  if (closed_) return InputStatus::kEnded;
  if (script_) {
    KeyScriptPlayer::Poll poll = script_->Next(need, events);
    Sleep(poll.wait_ms);
    return poll.ended || closed_ ? InputStatus::kEnded : InputStatus::kOk;
  }
  if (pending_.empty() && need == InputNeed::kIdle) {
    SDL_Event event;
    if (Sdl().WaitEventTimeout(&event, kIdleWait_ms)) Translate(event);
    PumpEvents();
  }
  RenderBlinkPhase();
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
  return closed_ ? InputStatus::kEnded : InputStatus::kOk;
}

void SdlBackend::Sound(bool on) { wave_.on.store(on, std::memory_order_relaxed); }

// The window stays alive while the program pauses: it redraws, blinks and
// keeps the keys typed meanwhile for the next CollectInput.
void SdlBackend::Sleep(int ms) {
  if (ms <= 0) return;
  std::int64_t end = Now_ms() + ms;
  for (std::int64_t now = Now_ms(); now < end && !closed_; now = Now_ms()) {
    PumpEvents();
    RenderBlinkPhase();
    Sdl().Delay(static_cast<Uint32>(std::min<std::int64_t>(end - now, kIdleWait_ms)));
  }
}

int SdlBackend::TimeOfDaySeconds() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void SdlBackend::PumpEvents() {
  SDL_Event event;
  while (Sdl().PollEvent(&event)) Translate(event);
  // A script alone drives a scripted window.
  if (script_) pending_.clear();
}

void SdlBackend::Translate(const SDL_Event& event) {
  switch (input_.Translate(event, pending_)) {
    case SdlInput::Outcome::kCloseButton:
      // A scripted window takes its keys from the script alone; closing it
      // ends the run. Otherwise the program decides (unsaved work).
      if (script_) {
        closed_ = true;
      } else {
        pending_.push_back(KeyEvent::Close());
      }
      break;
    case SdlInput::Outcome::kClosed:
      closed_ = true;
      break;
    case SdlInput::Outcome::kExposed:
      if (shown_ != nullptr) ShowTexture();
      break;
    case SdlInput::Outcome::kNone:
      break;
  }
}

}  // namespace

double ScreenFactorInWindow(int width, int height) {
  const double factor = std::min(static_cast<double>(width) / kScreenWidthDots,
                                 static_cast<double>(height) / kScreenHeightDots);
  const double whole = std::floor(factor);
  return whole >= 1.0 && factor <= whole * kWholeFactorSlack ? whole : factor;
}

std::string NoDisplayMessage(const std::string& reason, bool colour) {
  // The old program's two lines stand in yellow, as it wrote them, in the
  // language of the screens.
  const auto inLanguage = [](std::string_view japanese) {
    const std::string_view english = EnglishOf(japanese);
    return std::string(CurrentScreenLanguage() == ScreenLanguage::kEnglish && !english.empty()
                           ? english
                           : japanese) +
           "\n";
  };
  return std::string(colour ? "\033[33m" : "") +
         inLanguage("このプログラムは拡張グラフィック機能を使用します.") +
         inLanguage("この機種・動作状況では使用できません.") +
         (colour ? "\033[0m" : "") + "tonark: no display can be opened (" + reason +
         ").\n"
         "Run `tonark --headless` to use TONARK without a window (see tonark --help).\n";
}

int RunWindow(const WindowOptions& window, const RunOptions& options,
              const std::function<int()>& body) {
  std::vector<KeyScriptStep> steps;
  if (!options.keysFile.empty() && !LoadKeyScriptFile(options.keysFile, steps)) return 2;
  SdlBackend backend;
  std::string error;
  if (!backend.Open(window.scale, error)) {
    std::fputs(NoDisplayMessage(error, isatty(STDERR_FILENO) != 0).c_str(), stderr);
    return 1;
  }
  if (!options.keysFile.empty()) backend.UseScript(std::move(steps));
  return RunWithBackend(backend, options, body);
}

}  // namespace tonark
