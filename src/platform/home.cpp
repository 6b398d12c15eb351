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
  if (error || !std::filesystem::is_directory(folder, error)) {
    return "cannot use " + folder + " as the program's home (" +
           (error ? error.message() : std::string("not a folder")) + ")";
  }
  return "";
}

HelpInstall InstallHelpFile(std::string_view helpBytes) {
  constexpr std::string_view kHelpPath = "A:\\TONARK.HLP";
  if (ResolveDosPath(kHelpPath).exists) return HelpInstall::kPresent;
  if (helpBytes.empty()) return HelpInstall::kNotBuiltIn;
  return WriteWholeFile(kHelpPath, helpBytes) == 0 ? HelpInstall::kInstalled
                                                   : HelpInstall::kFailed;
}

}  // namespace tonark
