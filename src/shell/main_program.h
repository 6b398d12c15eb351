// The main program: start-up, the title, the main menu and its dispatch to
// the work functions, and the exit question. It owns the data set and the
// settings for the whole run.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "format/text.h"
#include "dataset/settings_record.h"
#include "dataset/data_set.h"
#include "plotdev/plot_setup.h"

namespace tonark {

inline constexpr int kMainMenuItems = 11;
inline constexpr int kExitItem = 11;

struct MainProgram {
  DataSet dataSet;
  SettingsRecord settings;
  FixedText<52> programDirectory;  // "A:", no trailing backslash
  int programDirectoryLength = 0;
  FixedText<64> helpPath;          // programDirectory + "\" + the help file's name
  FixedText<10> startArguments;    // " 4 1": the two start-up numbers
  int startArgumentsLength = 0;
  int highlightColour = 4;
  PlotScreenMode plotMode = PlotScreenMode::kWhitePaper;  // dark screen with second number 1
  std::array<std::string, kMainMenuItems> menuItems;
  int menuSelection = 1;
  int exitAnswer = 1;
};

// The two start-up numbers from the argument text (one blank, then the
// numbers separated by single blanks).
struct StartNumbers {
  int highlightColour = 4;
  PlotScreenMode plotMode = PlotScreenMode::kWhitePaper;
};
StartNumbers ReadStartNumbers(std::string_view argumentText);

// The eleven main-menu labels, 17 bytes each.
const std::array<std::string, kMainMenuItems>& MainMenuLabels();

// Start-up in its order: program directory and arguments, the plot layer,
// the title, the help index and the settings, the menu labels.
void StartMainProgram(MainProgram& program);
// Clears the screen to the title banner over its grid and empties the data
// set (the file name stays).
void ShowTitleAndResetData(DataSet& dataSet);
// The menu loop; returns the exit status when the user ends the program.
int RunMainMenu(MainProgram& program);
// "終了 [YES/NO]" on the bottom row: 0 when the program is to end, 1 when
// the user declines. With unsaved work NO is preset and a notice says why.
int ConfirmExit(bool unsavedWork);

// The window's close button (hooked into the machine while the program
// runs): without unsaved work, or while the exit question stands (a second
// close), the program ends at once; otherwise the exit question is asked
// over the dialogue that is open, which goes on after NO.
void AskOnWindowClose(const MainProgram& program);

struct ExitQuestionState {
  bool shown = false;  // the exit question stands on the bottom row
};
ExitQuestionState& ExitQuestion();

// Which help file the program reads: TONARK.HLP (Japanese) or TONARKE.HLP
// (English), chosen at start-up from --help-language or the locale.
struct HelpChoiceState {
  std::string fileName = "TONARK.HLP";
};
HelpChoiceState& HelpChoice();

// The whole interactive program on the back end in force; returns its exit
// status.
int RunMainProgram();

}  // namespace tonark
