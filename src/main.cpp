// tonark: the program's entry point. Everything else is in the library.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("tonark 0.1");
      return 0;
    }
  }
  std::puts(
      "usage: tonark [COLOUR [STYLE]] [options]\n"
      "\n"
      "  --help       this text\n"
      "  --version    the program's version\n");
  return 0;
}
