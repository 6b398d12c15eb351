#include "platform/backend/sdl_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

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
// As the headless runner does: after this many samples in a row without the
// program waiting for a key, the next script step comes anyway, so a program
// that only polls still gets its keys, on both back ends alike.
constexpr std::int64_t kSamplesBeforeStep = 1000000;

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
  int FitScale(int scale) const;
  void OpenAudio();
  void PumpEvents();
  void Translate(const SDL_Event& event);
  static bool BlinkOn() { return (Sdl().GetTicks64() / kBlinkHalfPeriod_ms) % 2 == 0; }
  void Render(const MachineState& state);
  void RenderBlinkPhase();
  void ShowTexture();

  bool loaded_ = false;  // SDL was loaded: there is something to close
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  SquareWave wave_;
  int scale_ = 2;
  std::vector<FrameDot> dots_ = std::vector<FrameDot>(kFrameDots);
  const MachineState* shown_ = nullptr;
  bool shownBlinkOn_ = true;
  std::vector<KeyEvent> pending_;
  bool closed_ = false;
  std::optional<KeyScriptPlayer> script_;
  std::int64_t samples_ = 0;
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
  scale_ = FitScale(scale);
  input_.SetScale(scale_);
  window_ = Sdl().CreateWindow("TONARK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidthDots * scale_, kScreenHeightDots * scale_, 0);
  if (window_ != nullptr) renderer_ = Sdl().CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (window_ != nullptr && renderer_ == nullptr)
    renderer_ = Sdl().CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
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

int SdlBackend::FitScale(int scale) const {
  scale = std::max(scale, 1);
  SDL_DisplayMode mode;
  if (Sdl().GetDesktopDisplayMode(0, &mode) != 0) return scale;
  int fits = std::max(1, std::min(mode.w / kScreenWidthDots, mode.h / kScreenHeightDots));
  if (scale > fits) {
    std::fprintf(stderr, "tonark: scale %d does not fit the %dx%d desktop; using %d\n", scale,
                 mode.w, mode.h, fits);
    scale = fits;
  }
  return scale;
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
  ComposeFrame(state, FrameOptions{.blinkOn = shownBlinkOn_}, dots_);
  Sdl().UpdateTexture(texture_, nullptr, dots_.data(),
                    kScreenWidthDots * static_cast<int>(sizeof(FrameDot)));
  // Keep an input method's candidate window beside the text cursor.
  SDL_Rect cursor{state.text.cursorColumn * 8 * scale_,
                  state.text.cursorRow * (state.text.plane.rows == 20 ? 20 : 16) * scale_,
                  8 * scale_, 20 * scale_};
  Sdl().SetTextInputRect(&cursor);
  ShowTexture();
}

void SdlBackend::ShowTexture() {
  Sdl().RenderClear(renderer_);
  Sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
  Sdl().RenderPresent(renderer_);
}

void SdlBackend::RenderBlinkPhase() {
  if (shown_ != nullptr && BlinkOn() != shownBlinkOn_ && FrameHasBlink(*shown_)) Render(*shown_);
}

InputStatus SdlBackend::CollectInput(InputNeed need, std::vector<KeyEvent>& events) {
  PumpEvents();
  if (closed_) return InputStatus::kEnded;
  if (script_) {
    if (need == InputNeed::kSample && ++samples_ >= kSamplesBeforeStep) need = InputNeed::kIdle;
    if (need == InputNeed::kIdle) samples_ = 0;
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

std::string NoDisplayMessage(const std::string& reason, bool colour) {
  // The old program's two lines stand in yellow, as it wrote them.
  return std::string(colour ? "\033[33m" : "") +
         "このプログラムは拡張グラフィック機能を使用します.\n"
         "この機種・動作状況では使用できません.\n" +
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
