// The help file TONARK.HLP and its viewer. The file has fixed 80-byte lines
// (78 bytes of Shift-JIS text and CR LF): lines 1..27 give the line count of
// each section in columns 1..4, line 28 is not read, and the 27 sections
// follow from line 29, each ending in a closing line that is never shown.
#pragma once

#include <string_view>

namespace tonark {

inline constexpr int kHelpLineBytes = 78;
inline constexpr int kHelpRecordBytes = 80;
inline constexpr int kMaxHelpLines = 140;  // shown lines of one section at most
inline constexpr int kFirstSectionLine = 29;

// Help topics: the menu in which HELP was pressed.
enum HelpTopic : int {
  kHelpMainMenu = 1,      // sections 1..11 by the remembered item
  kHelpTable = 2,         // section 12
  kHelpPlotMenu = 3,      // sections 13..18
  kHelpSettingsMenu = 4,  // sections 19..27
};

// Reads the section counts of the help file (a DOS path). A missing file
// leaves every count 0; no message.
void LoadHelpIndex(std::string_view helpPath);

struct HelpSection {
  int start = 0;  // file line of its first line
  int count = 0;  // its lines, the closing line included
  int first = 1;  // the line shown first
};
// The section that the topic and the remembered menu item select.
HelpSection FindHelpSection(int topic);

// Shows a section in a full-screen viewer until ESC or HELP, then puts the
// screen back as it was.
void ShowHelp(std::string_view helpPath, int topic);

}  // namespace tonark
