// SDL is loaded when a window opens, not when the program starts: batch
// commands and headless runs never load it (nor the sound, X11 and Wayland
// libraries it brings), so they start as fast as a plain program. The
// window code calls SDL only through this table.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace tonark {

// Every SDL function the window uses.
#define TONARK_SDL_FUNCTIONS(X)                                                              \
  X(CloseAudioDevice) X(CreateRenderer) X(CreateTexture) X(CreateWindow) X(Delay)          \
  X(DestroyRenderer) X(DestroyTexture) X(DestroyWindow) X(GetCurrentVideoDriver)           \
  X(GetDesktopDisplayMode) X(GetDisplayUsableBounds) X(GetError) X(GetMouseFocus)          \
  X(GetRendererInfo) X(GetRendererOutputSize) X(GetTicks64) X(Init) X(InitSubSystem)       \
  X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent) X(Quit) X(RenderClear) X(RenderCopy) \
  X(RenderPresent) X(SetHint) X(SetRenderDrawColor) X(SetTextInputRect)                    \
  X(SetWindowMinimumSize) X(StartTextInput) X(UpdateTexture) X(WaitEventTimeout) X(getenv)

struct SdlLibrary {
#define TONARK_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  TONARK_SDL_FUNCTIONS(TONARK_SDL_POINTER)
#undef TONARK_SDL_POINTER
};

// The library's name as Debian installs it (package libsdl2-2.0-0).
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Loads SDL on the first call and keeps it for the rest of the run. Returns
// nullptr, with `error` saying why, when the library or one of its functions
// cannot be found.
const SdlLibrary* LoadSdl(std::string& error);

// The table LoadSdl filled; only to be called after it succeeded.
const SdlLibrary& Sdl();

}  // namespace tonark
