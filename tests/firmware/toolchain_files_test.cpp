// decode and patch on the files PIC toolchains write: small programs
// assembled with gpasm (gputils) here in the test, for the classic PIC16F628A
// the timer runs on, for enhanced mid-range parts and for the PIC18F452, in
// every format gpasm has, and edited as real files are (what tools leave
// after the end record, a byte-order mark, a blank line). Each file is read
// or refused with its reason; a refused patch writes nothing; gpsim loads
// every file patch wrote.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "settings/hex_text.h"
#include "tests/firmware/firmware_variants.h"
#include "tests/firmware/pic_program.h"
#include "tests/support/case_name.h"
#include "tests/support/run_command.h"

namespace weektimer {
namespace {

using testing::FindOnPath;
using testing::RunCommand;
using testing::TCommandResult;
using testing::TCommandRun;
using testing::TScratchFolder;

TCommandResult Weektimer(const std::vector<std::string>& arguments) {
  return RunCommand(WEEKTIMER_COMMAND, {arguments});
}

// All EepromSize bytes go on one line, each as two hex digits; the comma is written before every
// byte but the first, so none trails.
std::string DeLine(const TEepromImage& image) {
  std::string line = "        de ";
  for (std::size_t a = 0; a < EepromSize; ++a) line += (a ? ", 0x" : "0x") + ToHexText(image[a], 2);
  return line + "\n";
}

// The timer's kind of program: a PIC16F628A with its configuration word and
// the settings of OldSettings() in a DE section at word 0x2100.
std::string ClassicSource() {
  // The DE words at 0x2100 come out at HEX address 0x4200, two file bytes to a program word.
  return std::string(test::ClassicProgramStart) + "        org 0x2100\n" +
         DeLine(BuildEepromImage(test::OldSettings())) + "        end\n";
}

// An enhanced mid-range program: configuration words (unless `config` is
// false), `code` words of movlw from word `codeAt` on, and EEPROM data at
// word 0xF000 (HEX 0x1E000) when `eeprom`.
std::string EnhancedSource(const std::string& part, bool config, unsigned codeAt, unsigned code,
                           bool eeprom) {
  std::string source = "        list p=" + part + "\n        #include <p" + part + ".inc>\n";
  // These words decide which refusal a case expects: the 16F1939 program is refused as an enhanced
  // part with them, and for the program words in the EEPROM region without them.
  if (config)
    source +=
        "        __config _CONFIG1, _FOSC_INTOSC & _WDTE_OFF\n"
        "        __config _CONFIG2, _LVP_OFF\n";
  source += "        org 0\nstart   movlw 0x55\n        goto start\n";
  if (code > 0) {
    // With `codeAt` 0x20F0 and 200 words the code fills words 0x20F0 to 0x21B7 and so crosses word
    // 0x2100. That word is movlw 0x10, 0x3010, which puts 0x10 at HEX 0x4200 and 0x30 at 0x4201,
    // the address the refusal names.
    source += "        org 0x" + ToHexText(codeAt, 4) + "\n";
    // The remainder keeps the operand within the eight bits that movlw takes, however long the run
    // of code.
    for (unsigned i = 0; i < code; ++i) source += "        movlw 0x" + ToHexText(i % 256, 2) + "\n";
  }
  if (eeprom) source += "        org 0xF000\n" + DeLine(BuildEepromImage(test::OldSettings()));
  return source + "        end\n";
}

// A PIC18F452 program: its configuration bytes (with `config`), a loop at
// 0x4200 of movwf words, whose high byte 0x6E no 14-bit word has, EEPROM
// data at 0xF00000 (with `eeprom`) and ID locations at 0x200000 (with
// `ids`).
std::string Pic18Source(bool config, bool eeprom, bool ids) {
  std::string source = "        list p=18f452\n        #include <p18f452.inc>\n";
  if (config) source += "        CONFIG OSC = HS, WDT = OFF, LVP = OFF\n";
  if (ids) source += "        __idlocs _IDLOC0, 1\n        __idlocs _IDLOC1, 2\n";
  source +=
      "        org 0\nstart   movlw 0x55\n        goto start\n"
      "        org 0x4200\nloop    movwf 0x10, 0\n        movwf 0x11, 0\n"
      "        movwf 0x12, 0\n        bra loop\n";
  if (eeprom) source += "        org 0xF00000\n" + DeLine(BuildEepromImage(test::OldSettings()));
  return source + "        end\n";
}

// An enhanced mid-range program whose only data past its program memory
// are its ID locations, at word 0x8000.
std::string EnhancedIdLocationsSource() {
  return "        list p=16f1827\n        #include <p16f1827.inc>\n"
         "        __idlocs 0x1234\n        org 0\nstart   movlw 0x55\n        goto start\n"
         "        end\n";
}

// What gpasm wrote for `source`: the HEX file, or with `split` the pair of
// low-byte (.hxl) and high-byte (.hxh) files, joined by "|".
std::string Assembled(const std::string& source, bool split = false) {
  // The results are returned as bytes, so nothing refers to the folder once the function ends.
  TScratchFolder folder;
  testing::WriteFileBytes(folder / "timer.asm", source);
  // With `split` the output stays the bare name "timer", beside which the .hxl and .hxh files are
  // read back, and the format option goes in front. Otherwise element 1, the output name, becomes
  // "timer.hex". The names are relative, so gpasm has to run in the scratch folder.
  std::vector<std::string> args = {"-o", "timer", "timer.asm"};
  if (split)
    args.insert(args.begin(), {"-a", "inhx8s"});
  else
    args[1] = "timer.hex";
  // FindOnPath is dereferenced unchecked: callers run only after SetUp has found gpasm.
  const auto run = RunCommand(*FindOnPath("gpasm"), TCommandRun{args, {}, folder.Path()});
  EXPECT_EQ(run.ExitStatus, 0) << run.Out << run.Err;
  if (!split) return testing::ReadFileBytes(folder / "timer.hex");
  return testing::ReadFileBytes(folder / "timer.hxl") + "|" +
         testing::ReadFileBytes(folder / "timer.hxh");
}

std::string Classic() { return Assembled(ClassicSource()); }

// `text` with `insert` put in before the line that starts with `before`.
std::string Inserted(std::string text, const std::string& before, const std::string& insert) {
  // `before` must occur in the text, as insert throws on npos; the first place found is the one
  // used.
  text.insert(text.find(before), insert);
  return text;
}

std::string RandomBytes(std::size_t size) {
  std::mt19937 random(21);
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

constexpr std::string_view EndLine = ":00000001FF\n";

// One file to make and what both commands must answer to it. An exit status of 0 or 1 also selects
// which checks the tests make: a refusal is compared word for word, while a success is followed by
// checks of the output.
struct TToolchainCase {
  std::string Name;
  std::string FileName;  // the file is written under this name
  // A function, not the text itself, so that listing the cases runs no assembler; SetUp calls it
  // once gpasm is known to be there.
  std::function<std::string()> Make;
  int DecodeExit;
  // What decode says on standard error, FILE standing for the file's path;
  // all of it.
  std::string DecodeWords;
  int PatchExit;
  // What patch says before its count of changes (all of it when it
  // refuses), FILE standing for the file's path.
  std::string PatchWords;
  // The part of the file that patch keeps byte for byte at its end.
  std::string KeptEnd = {};
  // Added to the common patch arguments. The check for the byte-order mark also reads this: a case
  // with options is expected to lose its mark.
  std::vector<std::string> PatchOptions = {};
};

// Lets gtest show a failing case by its name instead of dumping the struct.
void PrintTo(const TToolchainCase& row, std::ostream* out) { *out << row.Name; }

// Searches again from the start after each replacement until no FILE is left, so `file` must not
// contain that word itself.
std::string Named(std::string words, const std::string& file) {
  for (std::size_t at; (at = words.find("FILE")) != std::string::npos;) words.replace(at, 4, file);
  return words;
}

const std::string Enhanced =
    "weektimer: FILE: this firmware is for an enhanced mid-range PIC16 (PIC16F1xxx): its data "
    "EEPROM is at 0x1E000; the timer's settings live at 0x4200 on the classic PIC16 parts\n";
const std::string Pic18Configuration =
    "weektimer: FILE: this firmware is for a PIC18: it holds configuration at 0x300001; the "
    "timer's settings live at 0x4200 on the classic PIC16 parts\n";
const std::string Pic18Eeprom =
    "weektimer: FILE: this firmware is for a PIC18: it holds data EEPROM at 0xF00000; the "
    "timer's settings live at 0x4200 on the classic PIC16 parts\n";
const std::string AboveClassic =
    "weektimer: FILE: data above the classic PIC16 range, at 0x200000: this firmware is for "
    "another part; the timer's settings live at 0x4200 on the classic PIC16 parts\n";
const std::string Split =
    "weektimer: FILE looks like one half of a split low/high-byte file (INHX8S); patch the "
    "merged file (INHX8M or INHX32)\n";
const std::string NotHex =
    "weektimer: FILE is not an Intel HEX file (line 1 does not start with ':')\n";
// Only the middle of a message: decode wraps it in a warning that mentions --drop-text-lines,
// patch in a plain refusal.
const std::string Bom = "line 1 starts with a UTF-8 byte-order mark, which PIC loaders do not read";

const std::vector<TToolchainCase>& ToolchainCases() {
  static const std::vector<TToolchainCase> cases = {
      {"Enhanced16F1827WithEeprom", "timer.hex",
       [] { return Assembled(EnhancedSource("16f1827", true, 0, 0, true)); }, 1, Enhanced, 1,
       Enhanced},
      {"Enhanced16F1939CodeAcrossWord0x2100", "timer.hex",
       [] { return Assembled(EnhancedSource("16f1939", true, 0x20F0, 200, false)); }, 1, Enhanced,
       1, Enhanced},
      {"Enhanced16F1939CodeOnly", "timer.hex",
       [] { return Assembled(EnhancedSource("16f1939", false, 0x20F0, 200, false)); }, 1,
       "weektimer: FILE: 0x4201: the EEPROM region holds program words, not EEPROM bytes: is the "
       "file for another part?\n",
       1,
       "weektimer: FILE: 0x4201: the EEPROM region holds program words, not EEPROM bytes: is the "
       "file for another part?\n"},
      {"Enhanced16F1827IdLocationsOnly", "timer.hex",
       [] { return Assembled(EnhancedIdLocationsSource()); }, 1, Enhanced, 1, Enhanced},
      {"Pic18F452WithConfigurationAndEeprom", "timer.hex",
       [] { return Assembled(Pic18Source(true, true, false)); }, 1, Pic18Configuration, 1,
       Pic18Configuration},
      {"Pic18F452EepromWithoutConfiguration", "timer.hex",
       [] { return Assembled(Pic18Source(false, true, false)); }, 1, Pic18Eeprom, 1, Pic18Eeprom},
      // gpasm writes no split-byte files for a PIC18: the name is a mistake.
      {"Pic18F452NamedAsASplitHalf", "timer.hxl",
       [] { return Assembled(Pic18Source(true, false, false)); }, 1, Pic18Configuration, 1,
       Pic18Configuration},
      {"Pic18F452IdLocationsOnly", "timer.hex",
       [] { return Assembled(Pic18Source(false, false, true)); }, 1, AboveClassic, 1, AboveClassic},
      {"LowByteHalfByName", "timer.hxl",
       [] {
         const auto pair = Assembled(ClassicSource(), true);
         return pair.substr(0, pair.find('|'));
       },
       1, Split, 1, Split},
      {"HighByteHalfByName", "timer.HXH",
       [] {
         const auto pair = Assembled(ClassicSource(), true);
         return pair.substr(pair.find('|') + 1);
       },
       1, Split, 1, Split},
      {"LowByteHalfRenamed", "timer.hex",
       [] {
         const auto pair = Assembled(ClassicSource(), true);
         return pair.substr(0, pair.find('|'));
       },
       1, Split, 1, Split},
      {"HighByteHalfRenamed", "timer.hex",
       [] {
         const auto pair = Assembled(ClassicSource(), true);
         return pair.substr(pair.find('|') + 1);
       },
       1, Split, 1, Split},
      {"CrcTrailerAndEndOfFileMark", "timer.hex",
       [] { return Classic() + ";CRC=1C5A CREATED=2026-12-21 10:15\r\n;BY=progtool 2.1\r\n\x1A"; },
       0,
       "weektimer: warning: FILE:11: text after the end record of line 10; loaders read no "
       "further, and patch keeps it as it is\n",
       0, "", ";CRC=1C5A CREATED=2026-12-21 10:15\r\n;BY=progtool 2.1\r\n\x1A"},
      {"EndOfFileMarkOnItsOwnLine", "timer.hex", [] { return Classic() + "\x1A\n"; }, 0, "", 0, "",
       std::string(EndLine) + "\x1A\n"},
      {"EndOfFileMarkOnTheEndRecordsLine", "timer.hex",
       [] {
         auto text = Classic();
         return text.insert(text.size() - 1, "\x1A");
       },
       0, "", 0, "", ":00000001FF\x1A\n"},
      {"SecondEndRecord", "timer.hex", [] { return Classic() + std::string(EndLine); }, 0,
       "weektimer: warning: FILE:11: text after the end record of line 10; loaders read no "
       "further, and patch keeps it as it is\n",
       0, "", std::string(EndLine) + std::string(EndLine)},
      {"DataAfterTheEndRecord", "timer.hex", [] { return Classic() + "\n:0100000041BE\n"; }, 1,
       "weektimer: FILE:12: a record after the end record of line 10: two files joined? Loaders "
       "read only up to the first end record\n",
       1,
       "weektimer: FILE:12: a record after the end record of line 10: two files joined? Loaders "
       "read only up to the first end record\n"},
      {"ByteOrderMark", "timer.hex", [] { return "\xEF\xBB\xBF" + Classic(); }, 0,
       "weektimer: warning: FILE: " + Bom + "; patch refuses it without --drop-text-lines\n", 1,
       "weektimer: FILE: " + Bom + "\n"},
      {"ByteOrderMarkDropped",
       "timer.hex",
       [] { return "\xEF\xBB\xBF" + Classic(); },
       0,
       "weektimer: warning: FILE: " + Bom + "; patch refuses it without --drop-text-lines\n",
       0,
       "weektimer: FILE: the UTF-8 byte-order mark of line 1 left out\n",
       "",
       {"--drop-text-lines"}},
      {"BlankLineBeforeTheEndRecord", "timer.hex",
       [] { return Inserted(Classic(), ":00000001FF", "\n"); }, 0,
       "weektimer: warning: FILE: line 10 is blank: some loaders (gpsim) stop reading there\n", 0,
       "weektimer: warning: FILE: line 10 is blank: some loaders (gpsim) stop reading there\n",
       "\n" + std::string(EndLine)},
      {"Empty", "timer.hex", [] { return std::string(); }, 1, "weektimer: FILE is empty\n", 1,
       "weektimer: FILE is empty\n"},
      {"RandomBytes", "timer.hex", [] { return RandomBytes(4096); }, 1, NotHex, 1, NotHex},
      {"TextFile", "timer.hex",
       [] { return std::string("Timer firmware, version 3\n\nFlash it with your programmer.\n"); },
       1, NotHex, 1, NotHex},
  };
  return cases;
}

// Each test gets its own fixture object and so its own folder, input file and patched file. SetUp
// makes and writes the input; the tests then run the commands on it.
class ToolchainFile : public ::testing::TestWithParam<TToolchainCase> {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns at once, before Make could dereference a missing gpasm, and a skip in
    // SetUp also keeps the test body from running.
    if (!FindOnPath("gpasm")) GTEST_SKIP() << "gputils (gpasm) is not installed";
    text_ = GetParam().Make();
    testing::WriteFileBytes(input_, text_);
  }
  std::string Words(const std::string& words) const { return Named(words, input_.string()); }
  // The file's own settings but for the correction: one change.
  TCommandResult Patch() const {
    // The intervals and the switch time repeat what OldSettings() put in the file, and only the
    // correction goes from -7 to 5. The "1 change" that the patch test expects depends on these
    // staying in step with OldSettings().
    auto args = std::vector<std::string>{"patch", input_.string(),
                                         "-i",    "1=06:00-07:00@mon-fri",
                                         "-i",    "3=21:30-05:45@sat,sun",
                                         "-s",    "12:00@wed",
                                         "-c",    "5",
                                         "-o",    output_.string()};
    args.insert(args.end(), GetParam().PatchOptions.begin(), GetParam().PatchOptions.end());
    return Weektimer(args);
  }

  // Must stay declared before the two paths, which are initialized from it in order of
  // declaration.
  TScratchFolder folder_;
  std::filesystem::path input_ = folder_ / GetParam().FileName;
  std::filesystem::path output_ = folder_ / "patched.hex";
  std::string text_;
};

TEST_P(ToolchainFile, DecodeReadsItOrSaysWhyNot) {
  const auto& row = GetParam();
  const auto result = Weektimer({"decode", input_.string()});
  EXPECT_EQ(result.ExitStatus, row.DecodeExit);
  // Compared whole, so a case with empty words demands that decode says nothing on standard error.
  EXPECT_EQ(result.Err, Words(row.DecodeWords));
  if (row.DecodeExit == 0) {
    // -7 is the correction of OldSettings(), so finding it shows that decode read the settings
    // assembled into the DE section.
    EXPECT_NE(result.Out.find("Correction  -7 steps"), std::string::npos) << result.Out;
  }
}

TEST_P(ToolchainFile, PatchWritesItWithTheRestKeptOrWritesNothing) {
  const auto& row = GetParam();
  const auto result = Patch();
  EXPECT_EQ(result.ExitStatus, row.PatchExit) << result.Err;
  // The input must be untouched whether patch succeeds or refuses.
  EXPECT_EQ(testing::ReadFileBytes(input_), text_);
  if (row.PatchExit != 0) {
    EXPECT_EQ(result.Err, Words(row.PatchWords));
    // A refusal must not leave even an empty or partial output file behind.
    EXPECT_FALSE(std::filesystem::exists(output_));
    return;
  }
  // Only the start is compared; what follows the count of changes is left open.
  EXPECT_TRUE(result.Err.starts_with(Words(row.PatchWords) + "weektimer: " + output_.string() +
                                     ": 1 change to the EEPROM region"))
      << result.Err;
  const auto patched = testing::ReadFileBytes(output_);
  // Holds trivially for a case with no KeptEnd.
  EXPECT_TRUE(patched.ends_with(row.KeptEnd)) << patched;
  // Of the cases that get this far only ByteOrderMarkDropped begins with a mark, and its option
  // makes the right side false. So no patched file here may start with one.
  EXPECT_EQ(patched.starts_with("\xEF\xBB\xBF"),
            text_.starts_with("\xEF\xBB\xBF") && row.PatchOptions.empty());
}

// What gpsim loads from a PIC16F628A file: the 48 bytes of the timer's
// EEPROM and the program's first words, as it prints them.
struct TLoaded {
  std::vector<std::string> Eeprom;
  std::string Program;
};

// Needs gpsim on the path, which the calling test checks first. The output is read line by line:
// rows of the EEPROM dump until EepromSize bytes are held, and lines that show a movlw or goto.
TLoaded Simulate(const std::filesystem::path& hex, const TScratchFolder& folder) {
  // The closing quit ends the simulator, so that the command returns.
  testing::WriteFileBytes(folder / "commands.stc", "dump e\ndisassemble 0:3\nquit\n");
  const auto run = RunCommand(*FindOnPath("gpsim"),
                              TCommandRun{{"-i", "-p", "p16f628a", "-c",
                                           (folder / "commands.stc").string(), hex.string()}});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  TLoaded loaded;
  std::istringstream lines(run.Out);
  for (std::string line; std::getline(lines, line);) {
    // A dump row is known by the colon at index 4, and its bytes start after it. Once the EEPROM
    // is full, such a line goes on to the mnemonic test below instead.
    if (line.size() > 6 && line[4] == ':' && loaded.Eeprom.size() < EepromSize) {
      std::istringstream bytes(line.substr(5));
      std::string byte;
      // At most 16 bytes are taken from a row, so anything printed after them is not read as data;
      // 48 bytes take three rows.
      for (int i = 0; i < 16 && loaded.Eeprom.size() < EepromSize && bytes >> byte; ++i)
        loaded.Eeprom.push_back(byte);
    } else if (line.find("movlw") != std::string::npos || line.find("goto") != std::string::npos) {
      loaded.Program += line + "\n";
    }
  }
  return loaded;
}

TEST_P(ToolchainFile, GpsimLoadsWhatPatchWrote) {
  if (GetParam().PatchExit != 0) GTEST_SKIP() << "patch refuses this file";
  if (!FindOnPath("gpsim")) GTEST_SKIP() << "gpsim is not installed";
  // Each test has a fresh folder, so the file has to be patched again here; without it there is
  // nothing to load.
  ASSERT_EQ(Patch().ExitStatus, 0);
  auto settings = test::OldSettings();
  // The same 5 that Patch() passes with -c; the two must change together.
  settings.Correction = {5};
  const auto image = BuildEepromImage(settings);
  const auto loaded = Simulate(output_, folder_);
  // An assertion that stops the test, since the loop below indexes all EepromSize entries.
  ASSERT_EQ(loaded.Eeprom.size(), EepromSize);
  for (std::size_t a = 0; a < EepromSize; ++a) {
    auto text = ToHexText(image[a], 2);
    // gpsim's dump is compared in lower case. The cast keeps tolower's argument within the range
    // it accepts.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(loaded.Eeprom[a], text) << "EEPROM byte " << a;
  }
  // Every case that patch accepts is made from Classic(), so the unpatched program is the right
  // reference for all of them: patching must leave the code words as they were.
  testing::WriteFileBytes(folder_ / "assembled.hex", Classic());
  EXPECT_EQ(loaded.Program, Simulate(folder_ / "assembled.hex", folder_).Program);
  // Guards the comparison above, which would also pass if both runs had printed no instructions
  // and both texts were empty.
  EXPECT_NE(loaded.Program.find("movlw\t0x55"), std::string::npos) << loaded.Program;
}

INSTANTIATE_TEST_SUITE_P(Gpasm, ToolchainFile, ::testing::ValuesIn(ToolchainCases()),
                         testing::CaseName);

}  // namespace
}  // namespace weektimer
