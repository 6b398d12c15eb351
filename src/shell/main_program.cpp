// Start-up of the program and the start-up numbers of its command line.
#include "shell/main_program.h"

#include <algorithm>
#include <optional>
#include <span>

#include "datadialog/densitometer.h"
#include "format/edit_descriptor.h"
#include "format/sjis.h"
#include "platform/dos/dos_services.h"
#include "platform/machine.h"
#include "plotdev/paper_size.h"
#include "plotdev/plot_setup.h"
#include "settings/settings_file_io.h"
#include "ui/help_viewer.h"

namespace tonark {
namespace {

// An "(I2)" read of the two characters at `from`; missing characters count
// as blanks and a field that is not a number gives 0.
int ReadI2(std::string_view text, std::size_t from) {
  if (from >= text.size()) return 0;
  std::string field(text.substr(from, 2));
  field.resize(2, ' ');
  std::optional<long long> value = ReadInteger(field);
  return value ? static_cast<int>(*value) : 0;
}

}  // namespace

HelpChoiceState& HelpChoice() {
  static HelpChoiceState state;
  return state;
}

StartNumbers ReadStartNumbers(std::string_view argumentText) {
  StartNumbers numbers;
  // The first character is the blank between the program's name and its
  // arguments.
  int colour = ReadI2(argumentText, 1);
  numbers.highlightColour = colour == 0 ? 4 : colour;
  std::size_t blank = argumentText.size() > 1 ? argumentText.find(' ', 1) : std::string::npos;
  int style = blank == std::string_view::npos ? 0 : ReadI2(argumentText, blank + 1);
  numbers.plotMode = style == 1 ? PlotScreenMode::kDarkScreen : PlotScreenMode::kWhitePaper;
  return numbers;
}

const std::array<std::string, kMainMenuItems>& MainMenuLabels() {
  static const std::array<std::string, kMainMenuItems> labels = {
      TONARK_SJIS(" 新規ﾃﾞｰﾀ入力    "), TONARK_SJIS(" 既存ﾃﾞｰﾀ入力    "), TONARK_SJIS(" ﾃﾞｰﾀ修正･編集   "),
      TONARK_SJIS(" ﾃﾞｰﾀ記録        "), TONARK_SJIS(" 露光量定数倍    "), TONARK_SJIS(" ﾊﾟﾗﾒｰﾀ計算      "),
      TONARK_SJIS(" 計算結果ﾌﾟﾘﾝﾄ   "), TONARK_SJIS(" 曲線ﾌﾟﾛｯﾄ       "), TONARK_SJIS(" 露光量等換算    "),
      TONARK_SJIS(" 各種設定        "), TONARK_SJIS(" ﾌﾟﾛｸﾞﾗﾑ終了     "),
  };
  return labels;
}

void StartMainProgram(MainProgram& program) {
  program.programDirectoryLength = GetProgramDirectory(program.programDirectory.span());
  program.startArguments.Fill(' ');
  program.startArgumentsLength = GetCommandLine(program.startArguments.span());
  std::string_view arguments = program.startArguments.view().substr(
      0, static_cast<std::size_t>(std::max(program.startArgumentsLength, 0)));
  StartNumbers numbers = ReadStartNumbers(arguments);
  program.highlightColour = numbers.highlightColour;
  program.plotMode = numbers.plotMode;

  InitPlot(program.highlightColour, program.plotMode);

  std::string directory(program.programDirectory.view().substr(
      0, static_cast<std::size_t>(std::max(program.programDirectoryLength, 0))));
  program.helpPath.Assign(directory + "\\" + HelpChoice().fileName);

  ShowTitleAndResetData(program.dataSet);
  LoadHelpIndex(program.helpPath.view());
  ShowSettingsFileMessage(ReadSettingsFile(directory, program.settings));
  // The paper chosen and written last time is the plotter's paper now.
  SetPaperSize(program.settings.paperSize);

  program.menuItems = MainMenuLabels();
  program.menuSelection = 1;
}

int RunMainProgram() {
  MainProgram program;
  // The close button asks about this program's data for as long as it runs.
  struct CloseHook {
    explicit CloseHook(const MainProgram& p) {
      Machine().hooks.closeRequest = [&p] { AskOnWindowClose(p); };
    }
    ~CloseHook() { Machine().hooks.closeRequest = nullptr; }
  } hook(program);
  StartMainProgram(program);
  // The table editor reads densities from the instrument of the settings.
  struct DensitometerHook {
    explicit DensitometerHook(const MainProgram& p) { ConnectDensitometer(p.settings.densitometerPort); }
    ~DensitometerHook() { ResetTableDensitometer(); }
  } densitometer(program);
  return RunMainMenu(program);
}

}  // namespace tonark
