#include "format/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace tonark {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// An open iconv descriptor, closed on scope exit. glibc's "CP932" is
// Microsoft's code page 932, with the NEC special characters such as the
// square metre sign, and maps 0x5C and 0x7E to the ASCII characters.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; false if some of it could not be converted (what
  // was converted before the fault is appended to `out`).
  bool Append(std::string_view in, std::string& out) {
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
        ok = false;
        break;
      }
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return ok;
  }

 private:
  iconv_t cd_;
};

std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  unsigned char lead = static_cast<unsigned char>(s[i]);
  std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t k = 1;
  while (k < n && i + k < s.size() &&
         (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80) {
    ++k;
  }
  return k;
}

}  // namespace

std::string ToSjis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  Converter conv("CP932", "UTF-8");
  if (!conv.Ok()) return std::string(utf8);
  std::size_t i = 0;
  while (i < utf8.size()) {
    // ASCII passes through unchanged; the rest goes one character at a time
    // so that one unknown character costs only itself.
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t n = Utf8SequenceLength(utf8, i);
    std::size_t mark = out.size();
    if (!conv.Append(utf8.substr(i, n), out)) {
      out.resize(mark);
      out.push_back('?');
    }
    i += n;
  }
  return out;
}

std::string ToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 2);
  Converter conv("UTF-8", "CP932");
  std::size_t i = 0;
  while (i < sjis.size()) {
    unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t n = 1;
    if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < sjis.size()) {
      n = 2;
    }
    std::size_t mark = out.size();
    if (!conv.Ok() || !conv.Append(sjis.substr(i, n), out) || out.size() == mark) {
      out.resize(mark);
      out.append(kReplacementUtf8);
    }
    i += n;
  }
  return out;
}

}  // namespace tonark
