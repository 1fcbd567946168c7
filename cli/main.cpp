// weektimer: the command line of the weekly timer calculator.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <new>

#include "cli/cli_error.h"
#include "cli/console.h"
#include "cli/decode.h"
#include "cli/encode.h"
#include "cli/patch.h"

#ifndef WEEKTIMER_VERSION
#define WEEKTIMER_VERSION "unknown"
#endif

namespace weektimer {
namespace {

int Run(int argc, char** argv) {
  CLI::App app{"Settings of the eight-interval weekly timer: EEPROM code and firmware files",
               "weektimer"};
  app.set_version_flag("--version", "weektimer " WEEKTIMER_VERSION);
  app.require_subcommand(1);
  AddEncodeCommand(app);
  AddDecodeCommand(app);
  AddPatchCommand(app);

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
    std::cerr << "weektimer: " << error.what() << "\n"
              << "Run 'weektimer --help' for the usage.\n";
    return esUsageError;
  } catch (const TCliError& error) {
    std::cerr << "weektimer: " << error.what() << "\n";
    return error.Status;
  }
  return esDone;
}

}  // namespace
}  // namespace weektimer

int main(int argc, char** argv) {
  weektimer::UseConsoleText();
  try {
    return weektimer::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // An input larger than this machine can hold.
    std::cerr << "weektimer: out of memory\n";
    return weektimer::esFileError;
  } catch (const std::exception& error) {
    // What no command expects is said and ends the run like any other
    // failure, rather than aborting it.
    std::cerr << "weektimer: " << error.what() << "\n";
    return weektimer::esFileError;
  }
}
