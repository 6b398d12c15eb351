/*
 * Gives host file names their upper-case 8.3 Shift-JIS short names, and provides the upper-casing,
 * checking, separator and wildcard helpers that path and listing code use. Every byte walk here
 * steps over a double-byte character whole, so a trail byte is never read as ASCII. AssignDosNames
 * makes four passes over the sorted host names. Each pass claims a name only for an entry that
 * still has none, and only if no earlier entry holds it. The caller's alias map keeps aliases from
 * one call to the next.
 */
#include "platform/dos/dos_names.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "format/sjis.h"
#include "format/text.h"

namespace tonark {
namespace {

constexpr std::size_t kBaseBytes = 8;
constexpr std::size_t kExtensionBytes = 3;

// Valid trail bytes run from 0x40 to 0xFC, leaving out 0x7F.
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

bool IsDosNameByte(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (c >= 0xA1 && c <= 0xDF) return true;  // half-width katakana
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// The bytes of `text` that may stand in a short name, double-byte
// characters kept whole; everything else (dots included) dropped.
std::string KeepNameBytes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(c)) {
      if (i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
        out.append(text.substr(i, 2));
      }
      // The byte after a lead is skipped even when it is no valid trail, so a broken pair loses
      // both bytes.
      ++i;
    } else if (IsDosNameByte(c)) {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// The first bytes of `text`, at most `limit`, never half a double-byte
// character.
std::string CutName(std::string_view text, std::size_t limit) {
  std::size_t n = 0;
  while (n < text.size()) {
    // With limit 6, "ABCDE" followed by a kanji stops at 5 bytes, because the kanji would end at
    // 7.
    std::size_t step = IsLeadByte(text[n]) ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  return std::string(text.substr(0, n));
}

// The Shift-JIS form of a host name, or "" when the name does not survive
// the round trip through code page 932 (then it can only have an alias).
std::string SjisOfHostName(const std::string& hostName) {
  std::string sjis = ToSjis(hostName);
  // A name that changes on the way back to UTF-8 gives "", and IsUpperDosName rejects an empty
  // name.
  return ToUtf8(sjis) == hostName ? sjis : std::string();
}

std::string MakeAlias(const std::string& hostName, const std::set<std::string>& taken) {
  std::string basis = SjisOfHostName(hostName);
  // KeepNameBytes below keeps only the bytes a short name allows.
  if (basis.empty()) basis = hostName;  // its ASCII bytes still give a hint
  basis = UpperDosName(basis);
  // The last dot splits off the extension, and earlier dots are dropped: "my.file.txt" gives base
  // "MYFILE" and extension "TXT", so the alias is "MYFILE~1.TXT".
  std::size_t dot = basis.rfind('.');
  std::string base = KeepNameBytes(basis.substr(0, dot == std::string::npos ? basis.size() : dot));
  std::string extension;
  if (dot != std::string::npos) {
    extension = CutName(KeepNameBytes(basis.substr(dot + 1)), kExtensionBytes);
  }
  if (base.empty()) base = "_";
  for (int n = 1;; ++n) {
    std::string tail = "~" + std::to_string(n);
    // The base shrinks as the tail grows, from 6 bytes at "~1" to 5 at "~10".
    std::string alias = CutName(base, kBaseBytes - tail.size()) + tail;
    if (!extension.empty()) alias += "." + extension;
    if (!taken.contains(alias)) return alias;
  }
}

}  // namespace

std::string UpperDosName(std::string_view sjisName) {
  std::string out(sjisName);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsLeadByte(out[i])) {
      ++i;
    } else if (out[i] >= 'a' && out[i] <= 'z') {
      out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
  }
  return out;
}

bool IsUpperDosName(std::string_view name) {
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (IsLeadByte(c)) {
      if (i + 1 >= name.size() || !IsTrailByte(static_cast<unsigned char>(name[i + 1]))) {
        return false;
      }
      ++i;
    } else if (c == '.') {
      if (dot != std::string_view::npos) return false;
      dot = i;
    } else if (!IsDosNameByte(c)) {
      return false;
    }
  }
  std::size_t baseBytes = dot == std::string_view::npos ? name.size() : dot;
  std::size_t extensionBytes = dot == std::string_view::npos ? 0 : name.size() - dot - 1;
  if (baseBytes < 1 || baseBytes > kBaseBytes || extensionBytes > kExtensionBytes) return false;
  // A name ending in "." is rejected, and so is "." alone, whose base has 0 bytes.
  return dot == std::string_view::npos || extensionBytes > 0;
}

std::vector<std::size_t> SeparatorPositions(std::string_view path) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(path[i])) {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/') {
      positions.push_back(i);
    }
  }
  return positions;
}

namespace {

// The 11-byte blank-padded form of a name or a pattern ("*" expanded).
std::string FcbForm(std::string_view name) {
  std::string form(kBaseBytes + kExtensionBytes, ' ');
  // "." and ".." are kept literal so that their dots are not taken as a base and an extension.
  if (name == "." || name == "..") {
    form.replace(0, name.size(), name);
    return form;
  }
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  auto put = [&form](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < width && i < part.size(); ++i) {
      if (part[i] == '*') {
        std::fill(form.begin() + static_cast<std::ptrdiff_t>(at + i),
                  form.begin() + static_cast<std::ptrdiff_t>(at + width), '?');
        return;
      }
      form[at + i] = part[i];
    }
  };
  put(base, 0, kBaseBytes);
  put(extension, kBaseBytes, kExtensionBytes);
  return form;
}

}  // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  std::string n = FcbForm(name);
  std::string p = FcbForm(pattern);
  for (std::size_t i = 0; i < n.size(); ++i) {
    // A blank in the name matches only "?" or a blank, so the pattern "*" matches only names
    // without an extension.
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

std::vector<DosNameEntry> AssignDosNames(std::vector<std::string> hostNames,
                                         std::map<std::string, std::string>& aliases) {
  // Sorting first makes the alias numbers depend only on the set of host names.
  std::sort(hostNames.begin(), hostNames.end());
  std::vector<DosNameEntry> entries;
  entries.reserve(hostNames.size());
  for (auto& host : hostNames) entries.push_back({std::move(host), ""});

  std::set<std::string> taken;
  auto claim = [&taken](DosNameEntry& entry, const std::string& name) {
    if (entry.dosName.empty() && !name.empty() && !taken.contains(name)) {
      entry.dosName = name;
      taken.insert(name);
    }
  };
  auto visible = [](const DosNameEntry& entry) { return entry.hostName[0] != '.'; };
  // Names that are short names as they stand come first, so that a
  // lower-case twin never takes a name from them.
  for (auto& entry : entries) {
    std::string sjis = visible(entry) ? SjisOfHostName(entry.hostName) : "";
    // In the first pass host names that are already valid short names claim themselves.
    if (IsUpperDosName(sjis)) claim(entry, sjis);
  }
  for (auto& entry : entries) {
    std::string upper = visible(entry) ? UpperDosName(SjisOfHostName(entry.hostName)) : "";
    // In the second pass names that become valid once upper-cased claim their upper-case form:
    // "readme.txt" loses "README.TXT" to an existing "README.TXT" and falls through to an alias.
    if (IsUpperDosName(upper)) claim(entry, upper);
  }
  for (auto& entry : entries) {
    auto known = aliases.find(entry.hostName);
    // An earlier alias comes back only if no real name has taken it since.
    if (visible(entry) && known != aliases.end()) claim(entry, known->second);
  }
  for (auto& entry : entries) {
    if (!visible(entry) || !entry.dosName.empty()) continue;
    claim(entry, MakeAlias(entry.hostName, taken));
    // New aliases are recorded so that a later call keeps them.
    aliases[entry.hostName] = entry.dosName;
  }
  return entries;
}

}  // namespace tonark
