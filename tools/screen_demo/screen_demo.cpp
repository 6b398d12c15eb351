// The screen demo on its own: every colour, attribute, character kind and
// line style, to check the window by eye.
//   tonark_screen_demo [--headless] [--scale N] [--keys FILE] [--png FILE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/sdl_backend.h"
#include "platform/frame.h"
#include "platform/frame_demo.h"
#include "platform/backend/run_headless.h"

int main(int argc, char** argv) {
  bool headless = false;
  tonark::WindowOptions window;
  tonark::RunOptions run;
  run.writePng = tonark::WriteScreenPng;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    bool hasValue = i + 1 < argc;
    if (option == "--headless") {
      headless = true;
    } else if (option == "--scale" && hasValue) {
      window.scale = std::atoi(argv[++i]);
    } else if (option == "--keys" && hasValue) {
      run.keysFile = argv[++i];
    } else if (option == "--png" && hasValue) {
      run.pngFile = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: tonark_screen_demo [--headless] [--scale N] [--keys FILE] "
                   "[--png FILE]\n");
      return 2;
    }
  }
  if (window.scale < 1 || window.scale > 8) window.scale = 2;
  if (headless) return tonark::RunHeadless(run, tonark::RunScreenDemo);
  return tonark::RunWindow(window, run, tonark::RunScreenDemo);
}
