// The virtual plotter's reader of what comes down the serial line: HP-GL
// instructions in any pieces, the answers to the queries, and the picture
// drawn from them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plotter_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tonark::virtual_plotter::Plotter;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The same bytes whole and in pieces of the first byte's size give the
  // same answers and the same picture.
  Plotter whole;
  const std::string answers = whole.Take(bytes);
  Plotter pieces;
  std::string pieceAnswers;
  const std::size_t step = size == 0 ? 1 : 1 + data[0] % 16;
  for (std::size_t at = 0; at < size; at += step) pieceAnswers += pieces.Take(bytes.substr(at, step));
  if (answers != pieceAnswers) std::abort();
  const std::string svg = whole.Svg();
  if (svg != pieces.Svg()) std::abort();
  if (svg.rfind("<svg ", 0) != 0 || svg.find("</svg>\n") == std::string::npos) std::abort();
  return 0;
}
