// The English catalog po/en.po against the program's Japanese texts: every
// Japanese text of the screen folders has an entry, every entry is used, and
// no English text is wider than the cells of the Japanese it replaces (or
// than the "#. cells N" its caller pads it to). A text drawn between the
// column lines of a framed panel ("#. framed", or "#. framed L-R" with the
// cells L to R of the text between the lines) keeps its English within the
// cells the Japanese text fills, or within cells L to R.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "format/screen_language.h"
#include "format/sjis.h"

namespace tonark {
namespace {

struct PoEntry {
  std::string japanese;
  std::string english;
  std::size_t cells = 0;  // 0: the Japanese text's cells
  bool framed = false;    // drawn between the column lines of a framed panel
  // The cells of the text, counted from 0, that lie between the panel's
  // column lines; first > last when the note names none.
  std::size_t firstFree = 1, lastFree = 0;
};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Single-line msgid/msgstr entries, as tools/po/update_catalog.py writes them.
std::vector<PoEntry> ParsePo(const std::string& po) {
  std::vector<PoEntry> entries;
  std::istringstream in(po);
  std::string line;
  std::size_t cells = 0;
  bool framed = false;
  std::size_t firstFree = 1, lastFree = 0;
  while (std::getline(in, line)) {
    if (line.starts_with("#. cells ")) {
      cells = std::stoul(line.substr(9));
    } else if (line.starts_with("#. framed")) {
      framed = true;
      std::smatch range;
      if (std::regex_match(line, range, std::regex("#\\. framed ([0-9]+)-([0-9]+)"))) {
        firstFree = std::stoul(range[1]);
        lastFree = std::stoul(range[2]);
      }
    } else if (line.starts_with("msgid \"") && line.size() > 8) {
      entries.push_back(
          {line.substr(7, line.size() - 8), "", cells, framed, firstFree, lastFree});
      cells = 0;
      framed = false;
      firstFree = 1;
      lastFree = 0;
    } else if (line.starts_with("msgstr \"") && !entries.empty() &&
               entries.back().english.empty()) {
      entries.back().english = line.substr(8, line.size() - 9);
    }
  }
  return entries;
}

bool HasJapanese(const std::string& utf8) {
  // Lead bytes of U+3000..U+9FFF (E3..E9) and of U+FF00..U+FFEF (EF BC..EF BF).
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const auto c = static_cast<unsigned char>(utf8[i + 1]);
    if (b >= 0xE3 && b <= 0xE9) return true;
    if (b == 0xEF && c >= 0xBC && c <= 0xBF) return true;
  }
  return false;
}

// The Japanese string literals of the folders whose texts reach the screen,
// the printed report or the hard copy, and the plus-minus sign the report
// prints alone (the rule of tools/po/update_catalog.py).
std::set<std::string> SourceTexts(const std::filesystem::path& top) {
  std::vector<std::filesystem::path> files = {top / "src/dataset/fit_messages.cpp",
                                              top / "src/platform/ports/printer.cpp",
                                              top / "src/platform/backend/sdl_backend.cpp"};
  for (const char* folder : {"ui", "datadialog", "report", "plot", "settings", "shell"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top / "src" / folder)) {
      if (entry.path().extension() == ".cpp") files.push_back(entry.path());
    }
  }
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  std::set<std::string> texts;
  for (const auto& file : files) {
    std::istringstream in(ReadAll(file));
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t comment = line.find("//");
      if (comment != std::string::npos && line.find('"') > comment) line.resize(comment);
      for (auto it = std::sregex_iterator(line.begin(), line.end(), literal);
           it != std::sregex_iterator(); ++it) {
        const std::string text = (*it)[1].str();
        if (HasJapanese(text) || text == "±") texts.insert(text);
      }
    }
  }
  return texts;
}

// The runs of text of a line of cells (a Shift-JIS or ASCII text), as the
// first and last cell of each; blanks inside a run are single ones, as
// between words, and two or more part it from the next, where a column
// line of a panel may run.
std::vector<std::pair<std::size_t, std::size_t>> TextRuns(const std::string& cells) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == ' ') continue;
    if (!runs.empty() && i - runs.back().second <= 2) {
      runs.back().second = i;
    } else {
      runs.push_back({i, i});
    }
  }
  return runs;
}

// A framed text's English stays within the cells the Japanese fills, or the
// cells the note names between the column lines: each run of its text lies
// within one of them, so that it meets no column line the Japanese keeps
// clear of.
bool StaysWithinTheJapanese(const std::string& japaneseSjis, const std::string& english,
                            std::size_t firstFree, std::size_t lastFree) {
  const auto japanese = TextRuns(japaneseSjis);
  for (const auto& [first, last] : TextRuns(english)) {
    bool inside = first >= firstFree && last <= lastFree;
    for (const auto& [from, to] : japanese) inside = inside || (first >= from && last <= to);
    if (!inside) return false;
  }
  return true;
}

// What is wrong with the catalog, one line per fault.
std::vector<std::string> CatalogProblems(const std::vector<PoEntry>& entries,
                                         const std::set<std::string>& sourceTexts) {
  std::vector<std::string> problems;
  std::set<std::string> inCatalog;
  for (const PoEntry& e : entries) {
    inCatalog.insert(e.japanese);
    if (!sourceTexts.contains(e.japanese)) problems.push_back("unused: " + e.japanese);
    if (e.english.empty()) continue;
    const std::size_t cells = e.cells != 0 ? e.cells : ToSjis(e.japanese).size();
    if (HasJapanese(e.english)) problems.push_back("Japanese in the English of " + e.japanese);
    for (char c : e.english) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
        problems.push_back("not printable ASCII: " + e.english);
        break;
      }
    }
    if (e.english.size() > cells) {
      problems.push_back("wider than " + std::to_string(cells) + " cells: \"" + e.english +
                         "\" for \"" + e.japanese + "\"");
    }
    if (e.framed &&
        !StaysWithinTheJapanese(ToSjis(e.japanese), e.english, e.firstFree, e.lastFree)) {
      problems.push_back("past the Japanese text in its frame: \"" + e.english + "\" for \"" +
                         e.japanese + "\"");
    }
  }
  for (const std::string& text : sourceTexts) {
    if (!inCatalog.contains(text)) problems.push_back("missing: " + text);
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

TEST(Catalog, EveryTextHasAnEntryThatFitsItsCells) {
  const std::filesystem::path top = TONARK_SOURCE_DIR;
  const std::vector<PoEntry> entries = ParsePo(ReadAll(top / "po/en.po"));
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(Joined(CatalogProblems(entries, SourceTexts(top))), "");

  std::size_t untranslated = 0;
  for (const PoEntry& e : entries) untranslated += e.english.empty() ? 1 : 0;
  RecordProperty("untranslated", static_cast<int>(untranslated));
  std::printf("catalog: %zu texts, %zu with English\n", entries.size(),
              entries.size() - untranslated);
  // The program carries the catalog as it stands (msgfmt drops empty msgstr).
  EXPECT_EQ(CatalogSize(), entries.size() - untranslated);
}

TEST(Catalog, FindsAPlantedFault) {
  const std::string memoRow = "    現像温度      [ﾟC]     [SEC]";  // framed, its label at 4-11
  const std::set<std::string> source = {"数値が大きすぎます.", " 特性曲線", memoRow};
  const PoEntry tooBig = {"数値が大きすぎます.", "Too big.", 0};
  const PoEntry curve = {" 特性曲線", "", 0};
  const auto framed = [&](const char* english) { return PoEntry{memoRow, english, 0, true}; };
  // As the memo form is: cells 2 to 11 lie between the panel's column lines.
  const auto between = [&](const char* english) {
    return PoEntry{memoRow, english, 0, true, 2, 11};
  };
  struct Case {
    std::vector<PoEntry> entries;
    std::string expected;  // the start of the only problem; "" for none
  } cases[] = {
      {{{"数値が大きすぎます.", "The value is far too big.", 0}, curve, framed("")},
       "wider than 19 cells"},
      {{tooBig, {" 特性曲線", " Characteristic curve", 17}, framed("")}, "wider than 17 cells"},
      {{tooBig, framed("")}, "missing:  特性曲線"},
      {{tooBig, curve, framed(""), {"消えた", "Gone", 0}}, "unused: 消えた"},
      {{{"数値が大きすぎます.", "大きすぎ", 0}, curve, framed("")}, "Japanese in"},
      // As wide as the Japanese, so the width rule lets it pass, but it runs
      // three cells to the left of the label, over the panel's left line.
      {{tooBig, curve, framed(" Development      [oC]     [SEC]")}, "past the Japanese text"},
      // Over the column line between the label and the values.
      {{tooBig, curve, framed("     Develop [oC]          [SEC]")}, "past the Japanese text"},
      {{tooBig, curve, framed("     Develop      [oC]     [SEC]")}, ""},
      // The cells between the lines may hold more than the Japanese fills,
      // but no more than them.
      {{tooBig, curve, between("  Developing      [oC]     [SEC]")}, ""},
      {{tooBig, curve, between(" Development      [oC]     [SEC]")}, "past the Japanese text"},
      {{tooBig, curve, between("   Development    [oC]     [SEC]")}, "past the Japanese text"},
      {{tooBig, curve, {memoRow, " Development      [oC]     [SEC]", 0, false}}, ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = CatalogProblems(c.entries, source);
    if (c.expected.empty()) {
      EXPECT_EQ(Joined(problems), "");
      continue;
    }
    ASSERT_FALSE(problems.empty()) << c.expected;
    EXPECT_TRUE(problems[0].starts_with(c.expected)) << Joined(problems);
  }
}

TEST(Catalog, TextsFollowTheScreenLanguage) {
  EXPECT_EQ(TONARK_SJIS("[ESC]戻る"), ToSjis("[ESC]戻る"));
  EXPECT_EQ(ScreenText("数値が大きすぎます."), ToSjis("数値が大きすぎます."));
  SetScreenLanguage(ScreenLanguage::kEnglish);
  EXPECT_EQ(TONARK_SJIS("[ESC]戻る"), "[ESC]Back");
  EXPECT_EQ(ScreenText("数値が大きすぎます."), std::string(EnglishOf("数値が大きすぎます.")));
  EXPECT_FALSE(EnglishOf("数値が大きすぎます.").empty());
  // A text the catalog does not have stays Japanese.
  EXPECT_EQ(ScreenText("目録にない"), ToSjis("目録にない"));
  SetScreenLanguage(ScreenLanguage::kJapanese);
  EXPECT_EQ(TONARK_SJIS("[ESC]戻る"), ToSjis("[ESC]戻る"));
}

}  // namespace
}  // namespace tonark
