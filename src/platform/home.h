// The program's home: the host folder that is drive A:, where TONARK.DEF
// and TONARK.HLP live. Chosen from --home DIR, else $TONARK_HOME, else
// $XDG_DATA_HOME/tonark, else ~/.local/share/tonark; created on first start.
#pragma once

#include <string>
#include <string_view>

namespace tonark {

// The environment values the choice depends on ("" when unset).
struct HomeEnvironment {
  std::string tonarkHome;   // $TONARK_HOME
  std::string xdgDataHome;  // $XDG_DATA_HOME
  std::string userHome;     // $HOME, else the password database
  static HomeEnvironment FromProcess();
};

// The home folder to use; "" when none can be named (no --home and no
// user folder at all).
std::string ChooseHomeFolder(const std::string& explicitHome, const HomeEnvironment& environment);

// Creates the folder (and its parents) if it is missing. Returns "" or a
// message for the user.
std::string CreateHomeFolder(const std::string& folder);

enum class HelpInstall {
  kPresent,       // A:\TONARK.HLP was there already; it is never replaced
  kInstalled,     // the built-in help file was written
  kNotBuiltIn,    // this build carries no help file
  kFailed,        // writing it failed (the program runs without help)
};

// Puts a built-in help file into drive A: under `fileName` when there is
// none of that name. The drives must be configured. `helpBytes` is the
// built-in file (BuiltHelpFile() or BuiltEnglishHelpFile() in the program).
HelpInstall InstallHelpFile(std::string_view helpBytes,
                            std::string_view fileName = "TONARK.HLP");

// The language of the help from the locale: the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides; "ja" for a Japanese locale
// (ja, ja_JP.UTF-8, ...), "en" for any other and for none.
std::string HelpLanguageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                                 std::string_view lang);
std::string HelpLanguageOfProcess();

// The help file of a language: "TONARK.HLP" for "ja", "TONARKE.HLP" else.
std::string_view HelpFileName(std::string_view language);

}  // namespace tonark
