// The main menu loop and the exit question.
#include <string>

#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "plotdev/plot_device.h"
#include "platform/screen_layout.h"
#include "ui/field_editor.h"
#include "ui/help_viewer.h"
#include "shell/main_program.h"
#include "ui/screen_helpers.h"
#include "shell/work_functions.h"

namespace tonark {
namespace {

constexpr int kMenuFirstRow = 3;
constexpr int kMenuLastRow = 13;
constexpr int kUnsavedNoticeColumn = 14;

// After a work function: the file name on the status line, text and plot
// output back on the screen.
void AfterWorkFunction(const MainProgram& program) {
  std::string status = " ";
  status += program.dataSet.fileName.view();
  ShowStatusLine(status, kWhite, 0);
  SetOutputDevice(kOutputScreen);
  SelectPlotDevice(ScreenPlotDevice());
}

const std::string& UnsavedNotice() { return TONARK_SJIS("  記録していないデータがあります"); }

}  // namespace

ExitQuestionState& ExitQuestion() {
  static ExitQuestionState state;
  return state;
}

int ConfirmExit(bool unsavedWork) {
  int rows = GetTextRows();
  if (rows == 0) rows = 25;
  // A window close while this question stands ends the program at once.
  struct Shown {
    Shown() { ExitQuestion().shown = true; }
    ~Shown() { ExitQuestion().shown = false; }
  } shown;
  for (;;) {
    SetOutputDevice(kOutputScreen);
    PutText(rows, 1, TONARK_SJIS(" 終了"), kWhite, 0);
    // Unsaved work turns the preset answer to NO, and says why.
    if (unsavedWork) PutText(rows, kUnsavedNoticeColumn, UnsavedNotice(), kYellow, 0);
    int answer = AskYesNo(rows, 6, unsavedWork ? 'N' : 'Y');
    PutText(rows, 1, std::string(79, ' '), kWhite, 0);
    if (answer == 'Y') {
      ShowCursor(1);
      CloseScreen();
      return 0;
    }
    if (answer == 'N') return 1;
    // ESC on NO, or a lower-case letter: ask again.
  }
}

void AskOnWindowClose(const MainProgram& program) {
  // Typing not yet stored in the table or the memo is unsaved work as well.
  if (ExitQuestion().shown || !(program.dataSet.UnsavedWork() || DataTypingUnstored())) {
    throw InputEnded();
  }
  // The question stands on the bottom row over whatever dialogue is open;
  // NO puts the row, the window, the colour and the cursor back as they were.
  int rows = GetTextRows();
  if (rows == 0) rows = 25;
  const SavedTextRow row = SaveTextRow(rows);
  const TextWindow window = GetTextWindow();
  const TextColour colour = GetTextColour();
  const bool cursorShown = Machine().text.cursorVisible;
  const int device = GetOutputDevice();
  SetTextWindow(1, rows, 1, kTextColumns);
  PutText(rows, 1, std::string(kTextColumns, ' '), kWhite, 0);
  if (ConfirmExit(true) == 0) throw InputEnded();
  RestoreTextRow(row);
  SetTextWindow(window.top, window.bottom, window.left, window.right);
  SetTextColour(colour.colour, colour.attr);
  ShowCursor(cursorShown ? 1 : 0);
  SetOutputDevice(device);
}

int RunMainMenu(MainProgram& program) {
  for (;;) {
    ClearMenuArea();
    DrawMenuPanel(kMenuFirstRow, kMenuLastRow, PanelStyle::kFramed);
    bool workDone = false;
    while (!workDone) {
      PutText(kMessageRow, 74, "[HELP]", kGreen, 0);
      program.menuSelection = SelectMenuItem(kMenuFirstRow, kMenuLastRow, kMainMenuItems,
                                             MenuKeys::kArrowsAndDigits, program.menuItems, program.menuSelection);
      ClearArea(kMessageArea);
      const int selection = program.menuSelection;
      if (selection == kKeyEsc) {
        program.menuSelection = kExitItem;
      } else if (selection == kKeyHelp) {
        // The selector brings back the item highlighted when HELP was pressed.
        ShowHelp(program.helpPath.view(), kHelpMainMenu);
      } else if (selection == kExitItem) {
        program.exitAnswer = ConfirmExit(program.dataSet.UnsavedWork());
        if (program.exitAnswer == 0) return 0;
      } else {
        if (selection >= 1 && selection <= 10) {
          WorkFunction work = WorkFunctions()[static_cast<std::size_t>(selection - 1)];
          if (work != nullptr) work(program);
        }
        workDone = true;
      }
    }
    AfterWorkFunction(program);
  }
}

}  // namespace tonark
