// Main-menu items 1 and 3: a new measurement set (exposure layout, memo,
// table) and the editing of the current one (memo, table).
#pragma once

#include <string_view>

#include "datadialog/table_editor.h"
#include "model/model_parameters.h"
#include "dataset/data_set.h"

namespace tonark {

// The exposure layouts of a new data set, as items of the mode menu.
enum ExposureMode : int {
  kExposureRatioRoot2 = 1,  // 2, 2.83, 4, ...: successive steps in the ratio of the square root of 2
  kExposureRatio2 = 2,      // 2, 4, 8, ..., 2^50
  kExposureTyped = 3,       // every exposure typed by the user
};

// What the new-data dialogue remembers between calls: the menu's last
// result (an item, or the ESC key code, which opens the menu on item 1).
struct DataEntryState {
  int exposureModeSelection = kExposureRatioRoot2;
};
DataEntryState& DataEntry();
void ResetDataEntryState();

void NewDataEntry(std::string_view helpPath, PointColumn exposures, PointColumn densities,
                  int& pointCount, ModelParameters& parameters, double& fogDensity, Memo& memo,
                  int& modified, FileName& fileName);

void EditData(std::string_view helpPath, PointColumn exposures, PointColumn densities,
              int& pointCount, ModelParameters& parameters, double& fogDensity, Memo& memo,
              int& modified);

// Asked before data that were never saved are emptied or replaced (item 1,
// a load): "記録していないデータを消去します [YES/NO]" on the message row, NO
// preset. True only for YES.
bool ConfirmDiscard();

// Fills all 50 exposure slots for the mode, sets every density to 0 and
// clears the parameters.
void GenerateExposures(int mode, PointColumn exposures, PointColumn densities,
                       ModelParameters& parameters);

// The table step of both items: headings, the table editor, and after a
// change the sort by exposure, the modified mark and the cleared parameters.
void EditMeasurements(std::string_view helpPath, PointColumn exposures, PointColumn densities,
                      int& pointCount, ModelParameters& parameters, int& modified);

}  // namespace tonark
