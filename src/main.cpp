// tonark: the program's entry point. Everything else is in the library.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "format/screen_language.h"
#include "platform/dos/file_view.h"
#include "platform/backend/sdl_backend.h"
#include "platform/frame.h"
#include "platform/home.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "platform/backend/run_headless.h"
#include "plotdev/publication_canvas.h"
#include "shell/batch_command.h"
#include "shell/help_file_bytes.h"
#include "shell/main_program.h"
#include "shell/options.h"

namespace {

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "tonark: %s\n", message.c_str());
  return status;
}

// The program's home (drive A:, created on first start, with the help file
// put into it), the start folder (C:), the --drive folders, the printer and
// the serial channels;
// the argument text for GetCommandLine. Returns 0 or the exit status.
int SetUpFiles(const tonark::ProgramOptions& options) {
  std::string home =
      tonark::ChooseHomeFolder(options.home, tonark::HomeEnvironment::FromProcess());
  if (std::string error = tonark::CreateHomeFolder(home); !error.empty()) return Fail(error, 1);
  std::error_code error;
  std::filesystem::path start = std::filesystem::current_path(error);
  if (error) return Fail("the current folder is not usable (" + error.message() + ")", 1);
  std::string problem = tonark::ConfigureDrives(home, start.string(), options.drives);
  if (!problem.empty()) return Fail(problem, 2);
  // The printer port: --printer, else spool/ in the home.
  problem = tonark::ConfigurePrinter(options.printer, home, options.printerTimeout_s);
  if (!problem.empty()) return Fail(problem, 2);
  tonark::Printer().pdfForm = options.printerPdf;
  tonark::Printer().pictureToPdf = [](const std::string& png) {
    return tonark::PictureAsPdf(png);
  };
  for (const tonark::ComMapping& com : options.comPorts) {
    problem = tonark::ConfigureSerialChannel(com.channel, com.device, com.speed, com.noCts);
    if (!problem.empty()) return Fail(problem, 2);
  }
  const struct {
    std::string_view bytes;
    const char* name;
  } helpFiles[] = {{tonark::BuiltHelpFile(), "TONARK.HLP"},
                   {tonark::BuiltEnglishHelpFile(), "TONARKE.HLP"}};
  for (const auto& help : helpFiles) {
    if (tonark::InstallHelpFile(help.bytes, help.name) == tonark::HelpInstall::kFailed) {
      std::fprintf(stderr, "tonark: could not put %s into %s; that help is not available\n",
                   help.name, home.c_str());
    }
  }
  const std::string language =
      options.helpLanguage.empty() ? tonark::HelpLanguageOfProcess() : options.helpLanguage;
  tonark::HelpChoice().fileName = std::string(tonark::HelpFileName(language));
  // Batch commands answer scripts: their texts change only when asked.
  const bool batch = options.batch.kind != tonark::BatchRequest::Kind::kNone;
  const bool english = batch ? options.helpLanguage == "en" : language == "en";
  tonark::SetScreenLanguage(english ? tonark::ScreenLanguage::kEnglish
                                    : tonark::ScreenLanguage::kJapanese);
  tonark::FileView().argumentText = options.argumentText;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tonark::ParsedOptions parsed = tonark::ParseCommandLine(argc, argv);
  if (!parsed.ok) return Fail(parsed.error + " (see tonark --help)", 2);
  const tonark::ProgramOptions& options = parsed.options;
  if (options.help) {
    std::fputs(tonark::HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(tonark::VersionText().c_str(), stdout);
    return 0;
  }
  if (int status = SetUpFiles(options); status != 0) return status;

  if (options.batch.kind != tonark::BatchRequest::Kind::kNone) {
    return tonark::RunBatchCommand(options.batch, std::cout, std::cerr);
  }

  // The interactive program, in the window or headless.
  tonark::RunOptions run{options.keysFile, options.dumpFile, options.pngFile,
                         tonark::WriteScreenPng, options.traceFile};
  auto body = [] { return tonark::RunMainProgram(); };
  if (options.headless) return tonark::RunHeadless(run, body);
  return tonark::RunWindow(tonark::WindowOptions{options.scale}, run, body);
}
