/*
 * Tests the screen hard copy by taking each printer job apart into its bit-image lines and
 * checking the bytes. Parse walks a job as the family's reset, then repeated line heads each
 * followed by a fixed count of data bytes and CR LF, then the eject and the reset again. Copy, in
 * the ScreenHardCopy fixture, sets the printer model, runs one hard copy and parses the single job
 * that results. The cases fill screen cells or graphics dots first and then check where they land
 * in the main and gap lines of PCPR and ESC/P output.
 */
#include "platform/ports/hard_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/sjis.h"
#include "platform/glyphs.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "printer_fixture.h"

namespace tonark {
namespace {

using testing::Bytes;

// A job must start with its family's reset and end with kEject followed by that same reset; Parse
// checks both ends against these strings.
const std::string kPcprReset = Bytes({0x1B, 0x63, 0x31, 0x1C, 0x42});
const std::string kEscpReset = Bytes({0x1B, 0x40, 0x1C, 0x53, 0x00, 0x0C});
const std::string kEject = Bytes({0x0D, 0x0A, 0x0C, 0x20, 0x00});

// Describes one printer family: the model number given to SetPrinterModel, and the byte strings
// that open a job and each kind of line.
struct Family {
  int model;
  std::string reset;
  std::string mainHead;
  std::string gapHead;
  std::size_t dataBytes;  // bit-image bytes of a line
};

// The literals are split after each \x1b so that the hex escape stops there instead of running on
// into a following hex letter such as D.
const Family kPcpr{0, kPcprReset, "\x1b""D\x1b""T16\r\x1b""S0640", "\x1b""T04\x1b""D\r\x1b""S0640",
                   640};
// ESC/P lines are 1281 printed columns of 3 bytes: two columns for each of the 640 screen dots,
// plus one more that the tests expect to stay blank.
const Family kEscp{1, kEscpReset, Bytes({0x1B, 0x33, 0x10, 0x1B, 0x2A, 0x27, 0x01, 0x05}),
                   Bytes({0x1B, 0x33, 0x04, 0x1B, 0x2A, 0x27, 0x01, 0x05}), 1281 * 3};

// The job of a hard copy taken apart: the bit-image data of every line, in
// order, with 'M' or 'G' for a main or a gap line.
struct CopiedPage {
  // kinds[i] is 'M' or 'G' for lines[i]; the two vectors always grow together.
  std::string kinds;
  std::vector<std::string> lines;
  bool wellFormed = false;

  // Returns only the data of lines of one kind, in job order; for example, Of('M') of a 20-row
  // screen gives the 40 main lines.
  std::vector<std::string> Of(char kind) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (kinds[i] == kind) out.push_back(lines[i]);
    }
    return out;
  }
};

// Returns as soon as anything fails to match, leaving wellFormed false; the lines read up to that
// point are still kept.
CopiedPage Parse(const std::string& job, const Family& f) {
  CopiedPage page;
  std::size_t at = 0;
  if (job.compare(0, f.reset.size(), f.reset) != 0) return page;
  at = f.reset.size();
  // Lines are read only while more than the closing eject and reset remain, so the loop stops
  // exactly where that tail begins.
  const std::size_t tail = kEject.size() + f.reset.size();
  while (at + tail < job.size()) {
    char kind = 0;
    if (job.compare(at, f.mainHead.size(), f.mainHead) == 0) {
      kind = 'M';
    } else if (job.compare(at, f.gapHead.size(), f.gapHead) == 0) {
      kind = 'G';
    } else {
      return page;
    }
    // Advancing by mainHead.size() for both kinds relies on the two heads having equal lengths,
    // which holds for both families: 13 bytes for PCPR and 8 for ESC/P.
    at += f.mainHead.size();
    page.kinds.push_back(kind);
    page.lines.push_back(job.substr(at, f.dataBytes));
    at += f.dataBytes;
    // Every line's data must be followed by CR LF; a wrong dataBytes makes this check fail.
    if (job.compare(at, 2, "\r\n") != 0) return page;
    at += 2;
  }
  // The remainder must equal the tail exactly, so stray bytes after the last line also make the
  // page ill-formed.
  page.wellFormed = job.substr(at) == kEject + f.reset;
  return page;
}

// Reads the byte as unsigned so that it compares equal to values such as 0xFF.
std::uint8_t At(const std::string& line, std::size_t i) { return static_cast<std::uint8_t>(line[i]); }

class ScreenHardCopy : public testing::PrinterTest {
 protected:
  // Sets the screen up only if no test has done so, so a test's own InitScreen and text survive;
  // expects exactly one hard-copy job.
  CopiedPage Copy(const Family& f, int rows = 20) {
    if (!Machine().text.setUp) InitScreen(rows);
    SetPrinterModel(f.model);
    RunHardCopy();
    EXPECT_EQ(printer->jobs.size(), 1u);
    EXPECT_EQ(printer->jobs.at(0).kind, PrintJobKind::kHardCopy);
    CopiedPage page = Parse(OnlyJob(), f);
    EXPECT_TRUE(page.wellFormed);
    return page;
  }
  // A graphics dot on the page shown, by its screen row from the top.
  static void Dot(int x, int screenRow, int page = 1) {
    // Graphics y counts up from the bottom, so screen row r is stored at y = 399 - r; colour 5 is
    // just any nonzero dot.
    Machine().graphics.pages[static_cast<std::size_t>(page - 1)].Set(x, 399 - screenRow, 5);
  }
};

TEST_F(ScreenHardCopy, LinesPerTextRowForEachFamilyAndScreen) {
  struct Case {
    const Family* family;
    int rows;
    std::string kinds;  // of one text row
  };
  const Case cases[] = {{&kPcpr, 20, "GMMG"}, {&kPcpr, 25, "MM"},
                        {&kEscp, 20, "GMMG"}, {&kEscp, 25, "MM"}};
  for (const Case& c : cases) {
    // Each case runs on a fresh fixture, as SetUp and TearDown are called by hand around it.
    SetUp();
    InitScreen(c.rows);
    CopiedPage page = Copy(*c.family);
    std::string expected;
    for (int row = 0; row < c.rows; ++row) expected += c.kinds;
    EXPECT_EQ(page.kinds, expected) << c.family->model << " " << c.rows;
    // 20 rows: 40 main and 40 gap lines; 25 rows: 50 main lines.
    EXPECT_EQ(page.Of('M').size(), c.rows == 20 ? 40u : 50u);
    // A blank screen prints nothing.
    for (const std::string& line : page.lines) {
      EXPECT_EQ(line, std::string(c.family->dataBytes, '\0'));
    }
    TearDown();
  }
}

TEST_F(ScreenHardCopy, ReversedBlankCellIsSolidOnPcprAndStripedOnEscp) {
  InitScreen(20);
  PutText(1, 2, " ", kWhite, kAttrReverse);
  CopiedPage pcpr = Copy(kPcpr);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::string& line = pcpr.lines[k];  // G M M G of row 1
    // On PCPR a byte is one dot column of a line, its bits the dot rows; a gap line holds two dot
    // rows, hence 0x03, and column 2 covers bytes 8 to 15.
    std::uint8_t full = pcpr.kinds[k] == 'M' ? 0xFF : 0x03;
    for (std::size_t x = 0; x < 24; ++x) {
      EXPECT_EQ(At(line, x), x >= 8 && x < 16 ? full : 0) << k << " " << x;
    }
  }
  EXPECT_EQ(pcpr.lines[4], std::string(640, '\0'));  // row 2

  printer->jobs.clear();
  CopiedPage escp = Copy(kEscp);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::string& line = escp.lines[k];
    const bool main = escp.kinds[k] == 'M';
    // Screen dot x prints as columns 2x and 2x+1, and each dot row takes two pins: a gap line's
    // two rows fill the top four bits (0xF0), and a main line's eight rows fill the top and middle
    // bytes.
    for (std::size_t column = 0; column < 48; ++column) {  // printed columns, 3 bytes each
      bool inCell = column >= 16 && column < 32;
      bool first = column % 2 == 0;
      std::uint8_t top = inCell && first ? (main ? 0xFF : 0xF0) : 0;
      std::uint8_t middle = inCell && first && main ? 0xFF : 0;
      EXPECT_EQ(At(line, 3 * column), top) << k << " " << column;
      EXPECT_EQ(At(line, 3 * column + 1), middle) << k << " " << column;
      EXPECT_EQ(At(line, 3 * column + 2), 0) << k << " " << column;
    }
  }
}

TEST_F(ScreenHardCopy, DoubleByteCharacterPrintsItsPatternAcrossTwoCells) {
  InitScreen(20);
  PutText(1, 3, ToSjis("漢"), kWhite, 0);
  const WideGlyph& glyph = DoubleByteGlyph(0x8A, 0xBF);
  CopiedPage page = Copy(kPcpr);
  const std::string& upper = page.lines[1];
  const std::string& lower = page.lines[2];
  int dots = 0;
  for (int dot = 0; dot < 16; ++dot) {
    std::uint16_t column = 0;
    for (int n = 0; n < 16; ++n) {
      // Builds the printed byte pair of one dot column: bit n holds glyph row n, so the upper main
      // line takes rows 0 to 7 and the lower takes rows 8 to 15.
      if (glyph[static_cast<std::size_t>(n)] & (0x8000 >> dot)) column |= 1u << n;
    }
    dots += column != 0;
    EXPECT_EQ(At(upper, 16 + static_cast<std::size_t>(dot)), column & 0xFF) << dot;
    EXPECT_EQ(At(lower, 16 + static_cast<std::size_t>(dot)), column >> 8) << dot;
  }
  EXPECT_GT(dots, 8);
  EXPECT_EQ(At(upper, 15), 0);
  EXPECT_EQ(At(upper, 32), 0);
}

// A highlighted menu item holds kanji: they print inverted like the rest of
// the highlight, gap rows black, as the window shows them.
TEST_F(ScreenHardCopy, ReversedDoubleByteCharacterPrintsInverted) {
  InitScreen(20);
  PutText(1, 3, ToSjis("漢"), kWhite, kAttrReverse);
  const WideGlyph& glyph = DoubleByteGlyph(0x8A, 0xBF);
  CopiedPage page = Copy(kPcpr);
  for (int dot = 0; dot < 16; ++dot) {
    std::uint16_t column = 0;
    for (int n = 0; n < 16; ++n) {
      if (glyph[static_cast<std::size_t>(n)] & (0x8000 >> dot)) column |= 1u << n;
    }
    column = static_cast<std::uint16_t>(~column);
    const std::size_t x = 16 + static_cast<std::size_t>(dot);
    // Both gap lines of the reversed cell print their two rows fully set.
    EXPECT_EQ(At(page.lines[0], x), 0x03) << dot;
    EXPECT_EQ(At(page.lines[1], x), column & 0xFF) << dot;
    EXPECT_EQ(At(page.lines[2], x), column >> 8) << dot;
    EXPECT_EQ(At(page.lines[3], x), 0x03) << dot;
  }
  EXPECT_EQ(At(page.lines[1], 32), 0);
}

TEST_F(ScreenHardCopy, GraphicsDotsLandInGapAndMainLines) {
  InitScreen(20);
  Machine().graphics.displayPage = 1;
  // Text row 2 covers screen rows 20..39: gap 20-21, strip 22-37, gap 38-39.
  Dot(5, 20);
  Dot(6, 21);
  Dot(7, 22);
  Dot(8, 37);
  Dot(9, 39);
  Dot(10, 22, 2);  // on the page not shown
  CopiedPage pcpr = Copy(kPcpr);
  const std::vector<std::string> row2(pcpr.lines.begin() + 4, pcpr.lines.begin() + 8);
  EXPECT_EQ(At(row2[0], 5), 0x01);
  EXPECT_EQ(At(row2[0], 6), 0x02);
  EXPECT_EQ(At(row2[1], 7), 0x01);
  EXPECT_EQ(At(row2[2], 8), 0x80);
  EXPECT_EQ(At(row2[3], 9), 0x02);
  EXPECT_EQ(At(row2[1], 10), 0x00);

  printer->jobs.clear();
  CopiedPage escp = Copy(kEscp);
  const std::vector<std::string> e2(escp.lines.begin() + 4, escp.lines.begin() + 8);
  auto column = [](const std::string& line, int printed) {
    std::size_t i = 3 * static_cast<std::size_t>(printed);
    return std::make_pair(At(line, i), At(line, i + 1));
  };
  using P = std::pair<std::uint8_t, std::uint8_t>;
  for (int copy : {0, 1}) {  // both printed columns of x, every dot row twice
    // Bits fall from the top byte's high end, two pins per row: row 1 is 0xC0, row 2 is 0x30, and
    // strip row 16 ends in the middle byte's low bits as 0x03.
    EXPECT_EQ(column(e2[0], 2 * 5 + copy), P(0xC0, 0x00));  // upper gap row 1
    EXPECT_EQ(column(e2[0], 2 * 6 + copy), P(0x30, 0x00));  // upper gap row 2
    EXPECT_EQ(column(e2[1], 2 * 7 + copy), P(0xC0, 0x00));  // strip row 1
    EXPECT_EQ(column(e2[2], 2 * 8 + copy), P(0x00, 0x03));  // strip row 16
    EXPECT_EQ(column(e2[3], 2 * 9 + copy), P(0x30, 0x00));  // lower gap row 2
  }
  EXPECT_EQ(column(e2[1], 2 * 10), P(0, 0));
}

TEST_F(ScreenHardCopy, EscpReverseCellShowsGraphicsInItsSecondColumns) {
  InitScreen(25);
  Machine().graphics.displayPage = 1;
  PutText(1, 1, " ", kWhite, kAttrReverse);
  Dot(3, 0);  // strip row 1 of text row 1
  CopiedPage page = Copy(kEscp, 25);
  const std::string& upper = page.lines[0];
  EXPECT_EQ(At(upper, 3 * 6), 0xFF);      // first column of x = 3: the inverted pattern
  EXPECT_EQ(At(upper, 3 * 7), 0xC0);      // second column: the graphics dot alone
  EXPECT_EQ(At(upper, 3 * 9), 0x00);
  // Index 3 * 1280 is the first byte of the 1281st printed column.
  EXPECT_EQ(At(upper, 3 * 1280), 0x00);  // column 1281 is always blank
}

TEST_F(ScreenHardCopy, LeavesScreenAndDialogueAsTheyWereAndDropsKeys) {
  InitScreen(20);
  PutText(5, 10, "KEEP", kYellow, kAttrReverse);
  const TextPlane before = Machine().text.plane;
  // Keys typed before the copy must be dropped, not left for the program to read.
  Machine().keyboard.typeAhead.push_back({'a', 0});
  Machine().keyboard.typeAhead.push_back({kKeyEsc, 0});
  const int beeps = Machine().buzzer.beeps;
  Copy(kPcpr);
  EXPECT_TRUE(Machine().text.plane.cells == before.cells);
  EXPECT_TRUE(Machine().keyboard.typeAhead.empty());
  EXPECT_EQ(GetOutputDevice(), 1);
  EXPECT_EQ(Machine().buzzer.beeps, beeps + 1);
  EXPECT_EQ(Machine().buzzer.lastBeep_ms, 500);
}

TEST_F(ScreenHardCopy, CopyKeyHookAndOtherModels) {
  InitScreen(20);
  SetPrinterModel(5);  // no picture: the eject and an ESC/P reset
  HardCopy();
  EXPECT_EQ(OnlyJob(), kEject + kEscpReset);
  printer->jobs.clear();
  SetPrinterModel(0x10000);  // only the low 16 bits count: model 0
  HardCopy();
  // 80 lines are the 20 rows times G M M G, which shows the PCPR format was used.
  EXPECT_EQ(Parse(OnlyJob(), kPcpr).lines.size(), 80u);
}

TEST_F(ScreenHardCopy, PrinterNotReadySoundsTheErrorBeep) {
  InitScreen(20);
  printer->ready = false;
  RunHardCopy();
  EXPECT_TRUE(printer->jobs.empty());
  EXPECT_EQ(Machine().buzzer.lastBeep_ms, 1500);
}

}  // namespace
}  // namespace tonark
