// The program fixture over a real folder tree for the save, load and browser
// tests: A: = <tree>/home, B: = "/", C: = <tree>/start (the current drive),
// D: = <tree>/extra.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datadialog/browser.h"
#include "dataset/data_file.h"
#include "datadialog/save_load.h"
#include "format/sjis.h"
#include "support/dos_tree.h"

namespace tonark::testing {

class FileDialogueTest : public DosTree {
 protected:
  // Whether any row of the main text window shows `utf8`.
  static bool WorkAreaShows(std::string_view utf8) {
    for (int row = 2; row <= 18; ++row) {
      if (Row(row).find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  // The list row (4..17) that carries the reverse bar; 0 when none.
  static int BarRow() {
    for (int row = 4; row <= 17; ++row) {
      if (Cell(row, 63).attribute.reverse) return row;
    }
    return 0;
  }

  // A small data set whose memo's film line names it.
  static DataSet Sample(std::string_view film) {
    DataSet data;
    data.pointCount = 3;
    data.exposures = {2.0, 4.0, 8.0};
    data.densities = {0.2, 0.9, 1.6};
    data.fogDensity = 0.15;
    data.memo[1].Assign(film);
    data.fitStatus = kFitConverged;
    return data;
  }
};

}  // namespace tonark::testing
