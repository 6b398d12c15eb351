// The settings chosen from a short list: the plotter paper, the curve
// legend (YES/NO) and the printer family.
#include <array>
#include <string>

#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/ports/hard_copy.h"
#include "platform/text_screen.h"
#include "plotdev/paper_size.h"
#include "platform/screen_layout.h"
#include "settings/settings_menu.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kPaperCount = 5;

bool IsPaper(int paperSize) { return paperSize >= kPaperA4 && paperSize <= kPaperB3; }

}  // namespace

void SelectPaperSize(int& paperSize) {
  constexpr int kTitleRow = 12;
  constexpr int kFirstRow = 13;
  constexpr int kLastRow = 17;
  static const std::array<std::string, kPaperCount> items = {
      TONARK_SJIS(" A4版用紙        "), TONARK_SJIS(" A3版用紙        "), TONARK_SJIS(" B5版用紙        "),
      TONARK_SJIS(" B4版用紙        "), TONARK_SJIS(" B3版用紙        "),
  };
  int& choice = SettingsMenu().paperChoice;
  if (IsPaper(paperSize)) choice = paperSize;
  DrawMenuPanel(kTitleRow, kLastRow, PanelStyle::kClear);
  DrawMenuPanel(kTitleRow, kLastRow, PanelStyle::kTitled);
  PutText(kTitleRow, Layout().panelColumns[0], TONARK_SJIS(" 用紙ｻｲｽﾞ設定  "), kWhite, 0);
  int selected = choice;
  do {
    selected = SelectMenuItem(kFirstRow, kLastRow, kPaperCount, MenuKeys::kArrows, items, selected);
  } while (selected == kKeyHelp);  // no help on the papers
  if (selected != kKeyEsc) {
    choice = selected;
    SetPaperSize(choice);
    paperSize = choice;
  }
  DrawMenuPanel(kTitleRow, kLastRow, PanelStyle::kClear);
}

void EditPaperSize(int& paperSize) {
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]設定中止"), kWhite, 0);
  SelectPaperSize(paperSize);
  ClearArea(kMessageArea);
}

void EditLineTypeLabel(int& flag) {
  constexpr int kRow = 17;
  int& answer = SettingsMenu().lineTypeAnswer;
  if (flag == 1) answer = 'Y';
  if (flag == 0) answer = 'N';
  DrawMenuPanel(kRow, kRow, PanelStyle::kFramed);
  PutText(kRow, kPanelFirstColumn, TONARK_SJIS(" 線種説明"), kWhite, 0);
  SetAttributeArea(kRow, kRow, kPanelFirstColumn, kPanelFirstColumn + 8, 0, 1, 0, 0, kWhite);
  answer = AskYesNo(kRow, 72, answer);
  // A letter typed on the choice it names confirms that choice, in either
  // case: "n" on NO means NO.
  if (answer == 'Y' || answer == 'y') flag = 1;
  if (answer == 'N' || answer == 'n') flag = 0;
  DrawMenuPanel(kRow - 1, kRow, PanelStyle::kClear);
}

void EditPrinterModel(int& model) {
  constexpr int kFirstRow = 16;
  constexpr int kLastRow = 17;
  static const std::array<std::string, 2> items = {TONARK_SJIS(" NEC PC-PR系     "),
                                                   TONARK_SJIS(" ｴﾌﾟｿﾝ ESC/P系   ")};
  DrawMenuPanel(kFirstRow, kLastRow, PanelStyle::kFramed);
  int choice = model + 1;
  do {
    choice = SelectMenuItem(kFirstRow, kLastRow, 2, MenuKeys::kArrowsAndDigits, items, choice);
  } while (choice == kKeyHelp);
  if (choice == 1) model = kPrinterModelPcpr;
  if (choice == 2) model = kPrinterModelEscp;
  // The screen hard copy prints for the family in force from now on.
  SetPrinterModel(model);
  DrawMenuPanel(kFirstRow, kLastRow, PanelStyle::kClear);
}

}  // namespace tonark
