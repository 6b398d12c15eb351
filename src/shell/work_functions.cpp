// The dispatch of the main menu. Each slot hands the work function exactly
// the fields of the data set and the settings that it works on.
#include "shell/work_functions.h"

#include <algorithm>
#include <string_view>

#include "datadialog/data_entry.h"
#include "datadialog/fit_dialogue.h"
#include "datadialog/save_load.h"
#include "datadialog/scale_dialogue.h"
#include "plot/conversion.h"
#include "plot/plot_menu.h"
#include "report/print_results.h"
#include "settings/settings_menu.h"
#include "shell/main_program.h"

namespace tonark {
namespace {

// The table is built once, as a function-local static; each lambda captures nothing, so it
// converts to the plain function pointer WorkFunction.
const std::array<WorkFunction, 10>& BuiltInWorkFunctions() {
  static const std::array<WorkFunction, 10> table = {
      /* 1 NewDataEntry        */
      [](MainProgram& p) {
        DataSet& d = p.dataSet;
        // Only new entry also receives the data set's fileName, which EditData at item 3 does not
        // touch.
        NewDataEntry(p.helpPath.view(), d.exposures, d.densities, d.pointCount, d.parameters,
                     d.fogDensity, d.memo, d.modified, d.fileName);
      },
      /* 2 LoadData            */
      [](MainProgram& p) { LoadData(p.dataSet, p.settings.dataDirectory); },
      /* 3 EditData            */
      [](MainProgram& p) {
        DataSet& d = p.dataSet;
        EditData(p.helpPath.view(), d.exposures, d.densities, d.pointCount, d.parameters,
                 d.fogDensity, d.memo, d.modified);
      },
      /* 4 SaveData            */
      [](MainProgram& p) { SaveData(p.dataSet, p.settings.dataDirectory); },
      /* 5 ScaleExposures      */
      [](MainProgram& p) {
        ScaleExposures(p.dataSet.exposures, p.dataSet.parameters, p.dataSet.modified);
      },
      /* 6 CalculateParameters */
      [](MainProgram& p) {
        DataSet& d = p.dataSet;
        CalculateParameters(d.exposures, d.densities, d.pointCount, d.parameters, d.fogDensity,
                            d.memo, d.fitStatus, d.fitMethod);
      },
      /* 7 PrintResults        */
      [](MainProgram& p) {
        const SettingsRecord& s = p.settings;
        // The three reference densities are bundled from the settings into one ReferenceDensities
        // value; the rest of the settings stay out of PrintResults.
        PrintResults(p.dataSet,
                     ReferenceDensities{s.sensitivityDensity, s.averageGradientDensity1,
                                        s.averageGradientDensity2},
                     s.printerModel);
      },
      /* 8 PlotCurves          */
      [](MainProgram& p) { PlotCurves(p.helpPath.view(), p.dataSet, p.settings); },
      /* 9 ConvertExposure     */
      [](MainProgram& p) { ConvertExposure(p.dataSet.parameters, p.dataSet.fileName.view()); },
      /* 10 EditSettings       */
      [](MainProgram& p) {
        // A negative programDirectoryLength is clamped to 0, so the directory is an empty view; a
        // length past the text's end takes all of it, because substr stops at the end.
        const std::string_view directory = p.programDirectory.view().substr(
            0, static_cast<std::size_t>(std::max(p.programDirectoryLength, 0)));
        EditSettings(p.helpPath.view(), directory, p.settings);
      },
  };
  return table;
}

// This is a mutable copy of the built-in table: SetWorkFunction overwrites its slots and
// ResetWorkFunctions copies the built-in table back.
std::array<WorkFunction, 10> table = BuiltInWorkFunctions();

}  // namespace

// Returns the mutable table, so a slot replaced by SetWorkFunction is what the menu dispatches.
const std::array<WorkFunction, 10>& WorkFunctions() { return table; }

void SetWorkFunction(int item, WorkFunction work) {
  // Items outside 1..10 are ignored; item 3 goes to slot 2.
  if (item >= 1 && item <= 10) table[static_cast<std::size_t>(item - 1)] = work;
}

// All ten slots are restored, including any left empty by a test.
void ResetWorkFunctions() { table = BuiltInWorkFunctions(); }

}  // namespace tonark
