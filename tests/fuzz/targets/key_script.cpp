// The key-script parser: any text is either steps or a message naming the
// line and column.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tonark::KeyScriptParse parse =
      tonark::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parse.ok && parse.error.empty()) std::abort();
  return 0;
}
