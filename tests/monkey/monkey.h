// The monkey: seeded random key streams from the main menu through every
// dialogue, on the headless back end with its virtual clock. Each stream runs
// in a child process with a time limit, so a crash or a hang is seen as such;
// after the stream the child checks what a user relies on: every .TNK file
// in the folders reads back, and the screen holds only whole, valid
// Shift-JIS characters.
#pragma once

#include <string>
#include <vector>

namespace tonark::monkey {

// One key of a stream as key-script text: "{DOWN}", "{S-HELP}", "7", "ｱ",
// "漢字", "{HOLD RIGHT 12}", ...
using Token = std::string;

// The keys of a stream: the same seed gives the same keys.
std::vector<Token> MakeStream(unsigned seed, int keys);

struct StreamResult {
  bool ok = true;
  std::string problem;  // what went wrong, for the report
};

// Runs the tokens as one key script on a fresh program in a fresh folder
// with the samples (samplesFolder) in its start folder.
StreamResult RunStream(const std::vector<Token>& tokens, const std::string& samplesFolder,
                       int timeLimit_s);

// The shortest part of a failing stream that still fails, by removing
// chunks while the failure stays (delta debugging).
std::vector<Token> Minimise(const std::vector<Token>& tokens, const std::string& samplesFolder,
                            int timeLimit_s);

std::string Join(const std::vector<Token>& tokens);

}  // namespace tonark::monkey
