// The command line: the input is the argument list, the arguments separated
// by NUL bytes. Every list is either options or a message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  arguments.push_back(current);
  const tonark::ParsedOptions parsed = tonark::ParseCommandLine(arguments);
  if (!parsed.ok && parsed.error.empty()) std::abort();
  return 0;
}
