// Turns a UTF-8 help source into a help file (Shift-JIS, 78-byte lines and
// CR LF) and into a C++ file that carries the same bytes, so that the program
// can install the help file into its home. Fails the build on any line that
// does not fit, any character that code page 932 lacks, or a wrong number of
// sections. The same tool makes TONARK.HLP and the English TONARKE.HLP; the
// header line after the index and the closing line of every section are
// given on the command line.
//
//   make_help_file SOURCE OUT.HLP OUT.cpp FUNCTION HEADER END
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "format/sjis.h"

namespace {

constexpr std::size_t kLineBytes = 78;
constexpr int kSections = 27;
constexpr std::size_t kMaxShownLines = 140;

struct Section {
  int number = 0;
  std::string title;               // Shift-JIS
  std::vector<std::string> lines;  // Shift-JIS, unpadded
};

std::string Pad(std::string line) {
  line.resize(kLineBytes, ' ');
  return line + "\r\n";
}

bool Fail(const std::string& where, const std::string& why) {
  std::cerr << where << ": " << why << "\n";
  return false;
}

// One source line to Shift-JIS, refusing characters that do not survive the
// round trip and lines longer than the file's fixed line length.
bool Convert(const std::string& utf8, const std::string& where, std::string& sjis) {
  sjis = tonark::ToSjis(utf8);
  if (tonark::ToUtf8(sjis) != utf8) return Fail(where, "character missing from code page 932");
  if (sjis.size() > kLineBytes) {
    return Fail(where, std::to_string(sjis.size()) + " bytes, at most " +
                           std::to_string(kLineBytes) + " fit");
  }
  return true;
}

bool ReadSource(const char* path, std::vector<Section>& sections) {
  std::ifstream in(path);
  if (!in) return Fail(path, "cannot be read");
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    std::string where = std::string(path) + ":" + std::to_string(lineNumber);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#", 0) == 0) continue;
    if (line.rfind("@@", 0) == 0) {
      Section s;
      std::istringstream head(line.substr(2));
      head >> s.number;
      std::string rest;
      std::getline(head, rest);
      if (s.number != static_cast<int>(sections.size()) + 1) {
        return Fail(where, "sections must be numbered 1, 2, 3 ... in order");
      }
      if (!Convert(rest, where, s.title)) return false;
      sections.push_back(s);
      continue;
    }
    if (sections.empty()) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      return Fail(where, "text before the first section");
    }
    std::string sjis;
    if (!Convert(line, where, sjis)) return false;
    sections.back().lines.push_back(sjis);
  }
  if (static_cast<int>(sections.size()) != kSections) {
    return Fail(path, std::to_string(sections.size()) + " sections, the file needs " +
                          std::to_string(kSections));
  }
  for (Section& s : sections) {
    // Blank lines between sections belong to no section.
    while (!s.lines.empty() && s.lines.back().find_first_not_of(' ') == std::string::npos) {
      s.lines.pop_back();
    }
    if (s.lines.empty() || s.lines.size() > kMaxShownLines) {
      return Fail(path, "section " + std::to_string(s.number) + " must have 1 to " +
                            std::to_string(kMaxShownLines) + " lines");
    }
  }
  return true;
}

// Index lines (count in columns 1-4 with the title for a human reader), one
// unread line, then the sections, each closed by a line the viewer never
// shows.
std::string BuildFile(const std::vector<Section>& sections, const std::string& header,
                      const std::string& end) {
  std::string file;
  for (const Section& s : sections) {
    char count[8];
    std::snprintf(count, sizeof count, "%4zu", s.lines.size() + 1);
    file += Pad(std::string(count) + "  " + s.title);
  }
  file += Pad(header);
  for (const Section& s : sections) {
    for (const std::string& line : s.lines) file += Pad(line);
    file += Pad(end);
  }
  return file;
}

std::string BuildSource(const std::string& bytes, const std::string& function) {
  std::ostringstream out;
  out << "// Made by make_help_file from assets/help; do not edit.\n"
         "#include \"shell/help_file_bytes.h\"\n\n"
         "namespace tonark {\nnamespace {\nconstexpr unsigned char kBytes[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
  }
  out << "\n};\n}  // namespace\n\n"
         "std::string_view "
      << function
      << "() {\n"
         "  return std::string_view(reinterpret_cast<const char*>(kBytes), sizeof kBytes);\n"
         "}\n\n}  // namespace tonark\n";
  return out.str();
}

bool WriteFile(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return out.good() || Fail(path, "cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: make_help_file SOURCE OUT.HLP OUT.cpp FUNCTION HEADER END\n";
    return 2;
  }
  std::string header, end;
  if (!Convert(argv[5], "header", header) || !Convert(argv[6], "end line", end)) return 1;
  std::vector<Section> sections;
  if (!ReadSource(argv[1], sections)) return 1;
  std::string file = BuildFile(sections, header, end);
  return WriteFile(argv[2], file) && WriteFile(argv[3], BuildSource(file, argv[4])) ? 0 : 1;
}
