// weektimer: the command line of the weekly timer calculator.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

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

// The command line's options are built here alone: the parser's header,
// included once, builds its objects once at the start.

// Refuses an empty file name, on every option and argument that names a file:
// "" would otherwise read as no file at all.
const CLI::Validator& FileNameGiven() {
  static const CLI::Validator validator(
      [](const std::string& name) {
        return name.empty() ? std::string("the file name is empty") : std::string();
      },
      "");
  return validator;
}

// The settings-file positional and -i, -s, -c.
void AddSettingOptions(CLI::App& command, TSettingOptions& options) {
  command
      .add_option("settings", options.SettingsFile, "Settings file (JSON); - reads standard input")
      ->check(FileNameGiven());
  command
      .add_option("-i,--interval", options.Intervals,
                  "Interval N=ON-OFF[@DAYS], e.g. 1=07:30-08:15@mon-fri,sun; repeatable")
      ->type_name("N=ON-OFF[@DAYS]")
      ->allow_extra_args(false);
  command
      .add_option("-s,--start", options.Starts,
                  "Clock time and weekday after reset, e.g. 06:00@sun")
      ->type_name("HH:MM[@DAY]")
      ->allow_extra_args(false);
  command
      .add_option("-c,--correction", options.Corrections,
                  "Correction steps -99..999: decimal with an optional sign, $hex or 0xhex")
      ->type_name("N")
      ->allow_extra_args(false);
}

void AddEncodeCommand(CLI::App& app) {
  auto options = std::make_shared<TEncodeOptions>();
  auto* command = app.add_subcommand(
      "encode", "Write the EEPROM code text (or the summary line, image or settings file)");
  AddSettingOptions(*command, options->Settings);
  command
      ->add_option("-f,--format", options->Format, "Output: code (default), summary, image, json")
      ->check(CLI::IsMember({"code", "summary", "image", "json"}));
  command
      ->add_option("-o,--output", options->Output,
                   "Write to FILE (atomically) instead of standard output")
      ->type_name("FILE")
      ->check(FileNameGiven());
  command->callback([options] { RunEncode(*options); });
}

void AddDecodeCommand(CLI::App& app) {
  auto options = std::make_shared<TDecodeOptions>();
  auto* command = app.add_subcommand(
      "decode", "Show the settings in the EEPROM region of a firmware or saved code file");
  command
      ->add_option("file", options->File,
                   "HEX file: firmware or saved code; - reads standard input")
      ->required()
      ->check(FileNameGiven());
  command
      ->add_option("-f,--format", options->Format,
                   "Output: table (default) or json (a settings file)")
      ->check(CLI::IsMember({"table", "json"}));
  command->callback([options] { RunDecode(*options); });
}

void AddPatchCommand(CLI::App& app) {
  auto options = std::make_shared<TPatchOptions>();
  auto* command = app.add_subcommand(
      "patch", "Write a firmware HEX file with its EEPROM region set to the settings");
  command->add_option("firmware", options->Firmware, "Firmware HEX file; - reads standard input")
      ->required()
      ->check(FileNameGiven());
  AddSettingOptions(*command, options->Settings);
  command
      ->add_option("-o,--output", options->Output,
                   "Write the patched firmware to FILE (atomically; may be the input itself); "
                   "- writes standard output")
      ->type_name("FILE")
      ->check(FileNameGiven());
  command->add_flag("--dry-run", options->DryRun,
                    "Show what would change in the EEPROM region and write nothing");
  command->add_flag("--drop-text-lines", options->DropTextLines,
                    "Leave out lines that are not Intel HEX records (a pasted heading, a comment) "
                    "instead of refusing the file");
  command->callback([options] { RunPatch(*options); });
}

int Run(int argc, char** argv) {
  CLI::App app{"Settings of the eight-interval weekly timer: EEPROM code and firmware files",
               "weektimer"};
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
    // The parser repeats a bad argument whole, however long.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::cerr << "weektimer: " << ArgumentsShortened(error.what(), arguments) << "\n"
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
