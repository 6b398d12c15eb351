/*
 * Picks and creates the host folder used as the program's home, and installs the help file there.
 * FromProcess gathers the environment values, and ChooseHomeFolder applies a fixed order of
 * preference to them. CreateHomeFolder makes the folder and reports trouble as a message rather
 * than throwing. The locale variables choose a help language, which HelpFileName maps to the file
 * that InstallHelpFile writes onto drive A: when it is missing.
 */
#include "platform/home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dos/file_view.h"
#include "platform/dos/whole_file.h"

namespace tonark {
namespace {

// An unset variable and an empty one both give "", so callers cannot tell them apart.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

HomeEnvironment HomeEnvironment::FromProcess() {
  HomeEnvironment environment;
  environment.tonarkHome = Environment("TONARK_HOME");
  environment.xdgDataHome = Environment("XDG_DATA_HOME");
  environment.userHome = Environment("HOME");
  // With HOME empty or unset, the password database entry for the real user id supplies the
  // folder; with no entry, userHome stays empty.
  if (environment.userHome.empty()) {
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
      environment.userHome = user->pw_dir;
    }
  }
  return environment;
}

std::string ChooseHomeFolder(const std::string& explicitHome, const HomeEnvironment& environment) {
  if (!explicitHome.empty()) return explicitHome;
  if (!environment.tonarkHome.empty()) return environment.tonarkHome;
  // The XDG rules ignore a relative data folder.
  if (environment.xdgDataHome.starts_with("/")) return environment.xdgDataHome + "/tonark";
  if (!environment.userHome.empty()) return environment.userHome + "/.local/share/tonark";
  return "";
}

std::string CreateHomeFolder(const std::string& folder) {
  if (folder.empty()) {
    return "no home folder for the program: give one with --home DIR or $TONARK_HOME";
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // is_directory also rejects a path that exists but is not a folder; when no error code was set,
  // the message then says "not a folder".
  if (error || !std::filesystem::is_directory(folder, error)) {
    return "cannot use " + folder + " as the program's home (" +
           (error ? error.message() : std::string("not a folder")) + ")";
  }
  return "";
}

HelpInstall InstallHelpFile(std::string_view helpBytes, std::string_view fileName) {
  const std::string helpPath = "A:\\" + std::string(fileName);
  if (ResolveDosPath(helpPath).exists) return HelpInstall::kPresent;
  if (helpBytes.empty()) return HelpInstall::kNotBuiltIn;
  return WriteWholeFile(helpPath, helpBytes) == 0 ? HelpInstall::kInstalled
                                                  : HelpInstall::kFailed;
}

std::string HelpLanguageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                                 std::string_view lang) {
  // The first non-empty variable decides, even over a Japanese one after it: LC_ALL=C with
  // LANG=ja_JP.UTF-8 gives "en".
  std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  return locale.starts_with("ja") ? "ja" : "en";
}

std::string HelpLanguageOfProcess() {
  auto value = [](const char* name) {
    const char* text = std::getenv(name);
    return std::string_view(text == nullptr ? "" : text);
  };
  return HelpLanguageOfLocale(value("LC_ALL"), value("LC_MESSAGES"), value("LANG"));
}

std::string_view HelpFileName(std::string_view language) {
  return language == "ja" ? "TONARK.HLP" : "TONARKE.HLP";
}

}  // namespace tonark
