/*
 * Tests SetPaperSize's plotter area for each paper number, and that selecting a plotter takes the
 * paper's area and aspect.
 */
#include "plotdev/paper_size.h"

#include <gtest/gtest.h>

#include "plotdev/plot_device.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

using PaperSize = testing::ProgramTest;

TEST_F(PaperSize, EachPaperSetsItsAreaAndOtherNumbersChangeNothing) {
  struct Case {
    int paper;
    DeviceRect area;
  };
  // The numbers 0, 6 and -1 come after 1, so keeping the 10000 x 7200 area shows they leave it
  // unchanged.
  const Case cases[] = {
      {2, {0, 14142, 0, 10182}}, {3, {0, 8667, 0, 6240}}, {4, {0, 12238, 0, 8811}},
      {5, {0, 17333, 0, 12480}}, {1, {0, 10000, 0, 7200}},
      {0, {0, 10000, 0, 7200}},  {6, {0, 10000, 0, 7200}}, {-1, {0, 10000, 0, 7200}},
  };
  for (const Case& c : cases) {
    SetPaperSize(c.paper);
    EXPECT_EQ(Plot().plotterArea, c.area) << "paper " << c.paper;
  }
  // The first plot call of the run sets the plot layer up.
  EXPECT_EQ(Plot().device, kPlotScreen);
}

TEST_F(PaperSize, PlotterDeviceTakesTheAreaOfThePaper) {
  SetPaperSize(kPaperA3);
  SelectPlotDevice(kPlotParallelPlotter);
  EXPECT_EQ(Plot().frameDevice, (DeviceRect{0, 14142, 0, 10182}));
  // The aspect is width over height: 14142 / 10182 ≈ 1.389.
  EXPECT_NEAR(Plot().aspect, 14142.0 / 10182.0, 1e-6);
  SelectPlotDevice(kPlotScreen);
}

}  // namespace
}  // namespace tonark
