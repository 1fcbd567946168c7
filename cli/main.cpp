// weektimer: the command line of the weekly timer calculator.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_error.h"
#include "cli/console.h"
#include "cli/decode.h"
#include "cli/encode.h"
#include "cli/messages.h"
#include "cli/patch.h"
#include "cli/running_mark.h"

#ifndef WEEKTIMER_VERSION
#define WEEKTIMER_VERSION "unknown"
#endif

namespace weektimer {
namespace {

int Run(int argc, char** argv) {
  CLI::App app{ProgramHelp, "weektimer"};
  app.require_subcommand(1);
  // A command names its subcommand first: only that one's options are built,
  // which is most of a short command's own start. Anything else (--help, a
  // mistake) gets them all, so that the help and the errors list every one.
  struct TSubcommand {
    std::string_view Name;
    void (*Add)(CLI::App&);
  };
  constexpr TSubcommand subcommands[] = {
      {"encode", AddEncodeCommand}, {"decode", AddDecodeCommand}, {"patch", AddPatchCommand}};
  const TSubcommand* named = nullptr;
  for (const auto& subcommand : subcommands)
    if (argc > 1 && argv[1] == subcommand.Name) named = &subcommand;
  for (const auto& subcommand : subcommands)
    if (!named || named == &subcommand) subcommand.Add(app);
  // Only the program takes --version, before any subcommand: after one it
  // is refused all the same.
  if (!named) app.set_version_flag("--version", "weektimer " WEEKTIMER_VERSION);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return esDone;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return esDone;
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << "\n";
    return esDone;
  } catch (const CLI::ParseError& error) {
    // A first word that is no option and no subcommand: the parser would
    // only say that a subcommand is required.
    const std::string message = !named && argc > 1 && argv[1][0] != '-'
                                    ? UnknownSubcommandMessage(argv[1])
                                    : std::string(error.what());
    // The parser repeats a bad argument whole, however long.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::cerr << ProgramPrefix << ArgumentsShortened(message, arguments) << "\n"
              << UsageHint << "\n";
    return esUsageError;
  } catch (const TCliError& error) {
    std::cerr << ProgramPrefix << error.what() << "\n";
    return error.Status;
  }
  return esDone;
}

}  // namespace
}  // namespace weektimer

int main(int argc, char** argv) {
  weektimer::UseConsoleText();
  weektimer::MarkRunning();
  try {
    return weektimer::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // An input larger than this machine can hold.
    std::cerr << weektimer::ProgramPrefix << weektimer::OutOfMemory << "\n";
    return weektimer::esFileError;
  } catch (const std::exception& error) {
    // What no command expects is said and ends the run like any other
    // failure, rather than aborting it.
    std::cerr << weektimer::ProgramPrefix << error.what() << "\n";
    return weektimer::esFileError;
  }
}
