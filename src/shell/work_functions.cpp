// The dispatch of the main menu. Each slot hands the work function exactly
// the fields of the data set and the settings that it works on.
#include "shell/work_functions.h"

#include "shell/main_program.h"

namespace tonark {

const std::array<WorkFunction, 10>& WorkFunctions() {
  static const std::array<WorkFunction, 10> table = {
      /* 1 NewDataEntry        */ nullptr,
      /* 2 LoadData            */ nullptr,
      /* 3 EditData            */ nullptr,
      /* 4 SaveData            */ nullptr,
      /* 5 ScaleExposures      */ nullptr,
      /* 6 CalculateParameters */ nullptr,
      /* 7 PrintResults        */ nullptr,
      /* 8 PlotCurves          */ nullptr,
      /* 9 ConvertExposure     */ nullptr,
      /* 10 EditSettings       */ nullptr,
  };
  return table;
}

}  // namespace tonark
