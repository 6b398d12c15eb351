#include "platform/backend/sdl_library.h"

#include <dlfcn.h>

namespace tonark {
namespace {

SdlLibrary library;
bool loaded = false;

// Each pointer from dlsym; false with the name of the first one missing.
bool Resolve(void* handle, std::string& error) {
#define TONARK_SDL_RESOLVE(name)                                              \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name)); \
  if (library.name == nullptr) {                                             \
    error = std::string(kSdlLibraryName) + " has no SDL_" #name;              \
    return false;                                                            \
  }
  TONARK_SDL_FUNCTIONS(TONARK_SDL_RESOLVE)
#undef TONARK_SDL_RESOLVE
  return true;
}

}  // namespace

const SdlLibrary* LoadSdl(std::string& error) {
  if (loaded) return &library;
  void* handle = dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot load ") + kSdlLibraryName + (why ? std::string(": ") + why : "");
    return nullptr;
  }
  if (!Resolve(handle, error)) {
    library = SdlLibrary{};
    dlclose(handle);
    return nullptr;
  }
  // The library stays loaded to the end of the run: the window may be
  // closed and its threads still ending.
  loaded = true;
  return &library;
}

const SdlLibrary& Sdl() { return library; }

}  // namespace tonark
