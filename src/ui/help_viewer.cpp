#include "ui/help_viewer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "format/edit_descriptor.h"
#include "format/sjis.h"
#include "platform/dos/whole_file.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_area.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/line_list.h"
#include "ui/screen_helpers.h"
#include "ui/ui_state.h"

namespace tonark {
namespace {

// Line `number` (1-based) of the file without its line end, or nothing when
// the file ends before it. Lines are counted at LF, as a sequential read does.
std::optional<std::string_view> SequentialLine(std::string_view bytes, int number) {
  std::size_t pos = 0;
  for (int k = 1; k < number; ++k) {
    std::size_t lf = bytes.find('\n', pos);
    if (lf == std::string_view::npos) return std::nullopt;
    pos = lf + 1;
  }
  if (pos >= bytes.size()) return std::nullopt;
  std::size_t lf = bytes.find('\n', pos);
  std::string_view line = bytes.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Record `number` of the file read as 78-byte direct-access records: the 78
// bytes at (number - 1) x 80, blank where the file ends.
std::string DirectRecord(std::string_view bytes, int number) {
  std::string line(kHelpLineBytes, ' ');
  if (number < 1) return line;
  std::size_t at = static_cast<std::size_t>(number - 1) * kHelpRecordBytes;
  if (at >= bytes.size()) return line;
  std::string_view part = bytes.substr(at, kHelpLineBytes);
  std::copy(part.begin(), part.end(), line.begin());
  // Everything after the last character that is neither blank nor NUL
  // becomes blank.
  std::size_t end = line.find_last_not_of(std::string_view(" \0", 2));
  std::fill(line.begin() + static_cast<std::ptrdiff_t>(end == std::string::npos ? 0 : end + 1),
            line.end(), ' ');
  return line;
}

void ShowMissingHelpFile() {
  TextAreaBuffer messageRow = SaveTextArea(kMessageRow, kMessageRow, 1, 80);
  ClearArea(kMessageArea);
  PutText(kMessageRow, 1, TONARK_SJIS("説明用ファイルがありません."), kRed, 0);
  Beep(1500);
  ClearArea(kMessageArea);
  RestoreTextArea(kMessageRow, 1, messageRow);
}

// The frame names the file shown (TONARK.HLP or TONARKE.HLP).
void DrawViewerFrame(std::string_view helpPath, int shownLines) {
  PutText(kMessageRow, 2, TONARK_SJIS("[ESC],[HELP]戻る"), kGreen, 0);
  if (shownLines > 17) {
    PutText(kMessageRow, 72, "[ ][ ]", kGreen, 0);
    PutCell(kMessageRow, 73, 0x1E, kGreen);
    PutCell(kMessageRow, 76, 0x1F, kGreen);
  }
  const std::string rule(80, '=');
  PutText(1, 1, rule, kCyan, 0);
  PutText(19, 1, rule, kCyan, 0);
  std::string_view name = helpPath.substr(0, helpPath.find_last_not_of(' ') + 1);
  name = name.substr(name.find_last_of("\\:") + 1);
  PutText(1, 10, std::string(name.substr(0, 12)), kCyan, 0);
  PutText(19, 49, TONARK_SJIS("特性曲線作図用ﾌﾟﾛｸﾞﾗﾑ"), kCyan, 0);
}

}  // namespace

void LoadHelpIndex(std::string_view helpPath) {
  HelpIndex& index = Ui().helpIndex;
  index = HelpIndex{};
  FileBytes file = ReadWholeFile(helpPath);
  if (file.error != 0) return;
  for (int k = 1; k <= kHelpSections; ++k) {
    std::optional<std::string_view> line = SequentialLine(file.bytes, k);
    if (!line) return;
    std::string field(line->substr(0, 4));
    field.resize(4, ' ');
    std::optional<long long> count = ReadInteger(field);
    // A negative count would move every later section into the lines
    // before it: such an index is as unusable as one cut short.
    if (!count || *count < 0) return;
    index.sectionLineCount[static_cast<std::size_t>(k - 1)] = static_cast<int>(*count);
  }
  index.sectionStart[0] = kFirstSectionLine;
  for (std::size_t k = 1; k < kHelpSections; ++k) {
    index.sectionStart[k] = index.sectionStart[k - 1] + index.sectionLineCount[k - 1];
  }
  index.complete = true;
}

HelpSection FindHelpSection(int topic) {
  const HelpIndex& index = Ui().helpIndex;
  int item = Ui().rememberedMenuItem;
  int section = 0;
  switch (topic) {
    case kHelpMainMenu: section = item; break;
    case kHelpTable: section = 12; break;
    case kHelpPlotMenu: section = 12 + item; break;
    case kHelpSettingsMenu: section = 18 + item; break;
    default: break;
  }
  HelpSection result;
  // An index that could not be read in full has no section starts: there
  // is nothing to show.
  if (!index.complete || section < 1 || section > kHelpSections) return result;
  result.start = index.sectionStart[static_cast<std::size_t>(section - 1)];
  result.count = index.sectionLineCount[static_cast<std::size_t>(section - 1)];
  return result;
}

void ShowHelp(std::string_view helpPath, int topic) {
  FileBytes file = ReadWholeFile(helpPath);
  if (file.error != 0) {
    ShowMissingHelpFile();
    return;
  }
  TextWindow savedWindow = GetTextWindow();
  HelpSection section = FindHelpSection(topic);
  if (section.count < 2) return;
  // A section longer than the viewer holds shows its first lines.
  const int n = std::min(section.count - 1, kMaxHelpLines);
  std::vector<std::string> helpLines;
  helpLines.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) helpLines.push_back(DirectRecord(file.bytes, section.start + i - 1));

  TextAreaBuffer screen = SaveTextArea(1, 20, 1, 80);
  const bool plotShown = KeptGraphics().PictureShown();
  SetGraphicsPages(plotShown ? 1 : 2, 0);
  ClearGraphics(1);
  DrawViewerFrame(helpPath, n);
  SetTextWindow(2, 18, 2, 79);
  const int remembered = Ui().rememberedMenuItem;

  int first = section.first;
  int key = 0;
  do {
    key = ShowTextLines(n, ListForm::kPager, helpLines, first, kWhite, kHiddenCursorRow, key);
  } while (key != kKeyEsc && key != kKeyHelp);

  SetGraphicsPages(plotShown ? 1 : 2, plotShown ? 1 : 2);
  ClearGraphics(1);
  RestoreTextArea(1, 1, screen);
  SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
  Ui().rememberedMenuItem = remembered;
}

}  // namespace tonark
