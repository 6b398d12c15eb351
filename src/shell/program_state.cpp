/*
 * Puts every module's remembered state back to its start-up values by calling each module's reset
 * in turn, from the machine up through the dialogues and work functions.
 */
#include "shell/program_state.h"

#include "datadialog/browser.h"
#include "datadialog/data_entry.h"
#include "datadialog/save_load.h"
#include "datadialog/scale_dialogue.h"
#include "datadialog/table_editor.h"
#include "platform/dos/file_view.h"
#include "platform/machine.h"
#include "platform/ports/hard_copy.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "plot/axes.h"
#include "plot/conversion.h"
#include "plot/labels.h"
#include "plot/plot_menu.h"
#include "plotdev/plot_setup.h"
#include "settings/settings_menu.h"
#include "shell/main_program.h"
#include "shell/work_functions.h"
#include "ui/ui_state.h"

namespace tonark {

void ResetProgramState() {
  // Lowest layer first: a module above may look at the one below when it
  // resets.
  ResetMachine();
  // Each call here resets one module's own state struct; a module added to the program needs its
  // reset listed here to take part.
  ResetFileView();
  ResetPrinterState();
  ResetSerialState();
  ResetHardCopyState();
  ResetPlotState();
  ResetUiState();
  ResetDataEntryState();
  ResetTableDensitometer();
  ResetScaleDialogueState();
  ResetSaveLoadState();
  ResetBrowserState();
  ResetAxesState();
  ResetPlotMenuState();
  ResetLabelState();
  ResetSettingsMenuState();
  ResetConversionState();
  ResetWorkFunctions();
  // These two are reset by assigning a default-built state through the references their accessors
  // return.
  ExitQuestion() = ExitQuestionState{};
  HelpChoice() = HelpChoiceState{};
}

}  // namespace tonark
