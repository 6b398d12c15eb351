// The two start-up numbers, from the command line as typed to the highlight
// colour and the plot mode.
#include <gtest/gtest.h>

#include "platform/dos/dos_services.h"
#include "shell/main_program.h"

namespace tonark {
namespace {

constexpr PlotScreenMode kDark = PlotScreenMode::kDarkScreen;
constexpr PlotScreenMode kPaper = PlotScreenMode::kWhitePaper;

// By these cases the first number is the highlight colour, with 4 when it is missing, 0 or not a
// digit. Only two digits are read, so " 123" gives 12. The second number chooses the dark screen
// only when its value is 1 (" 3 01" and " 7 +1" too, but not " 3 11"). A third number is ignored.
TEST(StartNumbersTest, ColourAndPlotModeFromTheArgumentText) {
  struct Case {
    std::string argumentText;  // as GetCommandLine leaves it
    int highlightColour;
    PlotScreenMode plotMode;
  } cases[] = {
      {"", 4, kPaper},      {" 3 1", 3, kDark},   {" 0 1", 4, kDark},   {" 3 2", 3, kPaper},
      {" 3 0", 3, kPaper},  {" 5", 5, kPaper},    {" 12 1", 12, kDark}, {" a 1", 4, kDark},
      {" 3 x", 3, kPaper},  {" 123", 12, kPaper}, {" 3 01", 3, kDark},  {" 3 11", 3, kPaper},
      {" 3 1 7", 3, kDark}, {" -", 4, kPaper},    {" 7 +1", 7, kDark},
  };
  for (const auto& c : cases) {
    StartNumbers numbers = ReadStartNumbers(c.argumentText);
    EXPECT_EQ(numbers.highlightColour, c.highlightColour) << "'" << c.argumentText << "'";
    EXPECT_EQ(numbers.plotMode, c.plotMode) << "'" << c.argumentText << "'";
  }
}

// EditCommandLine turns the typed slashes into separators, so " /3/1" and " //6///1" read like " 3
// 1" and " 6 1".
TEST(StartNumbersTest, FromTheCommandLineAsTyped) {
  struct Case {
    std::string typed;  // the argument text as the system passes it
    int highlightColour;
    PlotScreenMode plotMode;
  } cases[] = {
      {" /3/1", 3, kDark},     {" 3 1", 3, kDark}, {"  ", 4, kPaper},
      {" //6///1", 6, kDark}, {"", 4, kPaper},
  };
  for (const auto& c : cases) {
    FixedText<10> startArguments;
    int length = EditCommandLine(c.typed, startArguments.span());
    StartNumbers numbers =
        ReadStartNumbers(startArguments.view().substr(0, static_cast<std::size_t>(length)));
    EXPECT_EQ(numbers.highlightColour, c.highlightColour) << "'" << c.typed << "'";
    EXPECT_EQ(numbers.plotMode, c.plotMode) << "'" << c.typed << "'";
  }
}

}  // namespace
}  // namespace tonark
