// weektimer.exe on Windows: what it writes arrives byte for byte, with no
// LF -> CR LF translation of the console's text mode.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "tests/support/case_name.h"
#include "tests/win32/weektimer_executable.h"

namespace weektimer {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int Status;
  std::string Output;
};

// Runs weektimer.exe with `arguments` and collects its standard output.
TRun RunWeektimer(const std::wstring& arguments) {
  // cmd /c drops the outer pair of quotes and keeps the quoted program name.
  const std::wstring command =
      L"\"\"" + WeektimerExecutable().native() + L"\" " + arguments + L"\"";
  FILE* pipe = _wpopen(command.c_str(), L"rb");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  return {_pclose(pipe), output};
}

const TTimerSettings Defaults{};

struct TOutputCase {
  const char* Name;
  std::wstring Arguments;
  std::string Expected;
};

class ConsoleOutputTest : public ::testing::TestWithParam<TOutputCase> {};

TEST_P(ConsoleOutputTest, StandardOutputHasTheExactBytes) {
  const auto run = RunWeektimer(GetParam().Arguments);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Encode, ConsoleOutputTest,
    ::testing::Values(
        TOutputCase{"Code", L"encode", CodeText(MakeCode(BuildEepromImage(Defaults)))},
        TOutputCase{"Summary", L"encode -f summary", SummaryText(ValueTexts(Defaults)) + "\n"},
        TOutputCase{"Json", L"encode -f json", SettingsJson(Defaults)}),
    testing::CaseName);

TEST(ConsoleOutput, CodeIs338BytesWithCrLfLineEnds) {
  const auto run = RunWeektimer(L"encode");
  EXPECT_EQ(run.Output.size(), CodeTextSize);
  EXPECT_EQ(run.Output.find("\r\r"), std::string::npos);
  EXPECT_TRUE(run.Output.ends_with(":00000001FF\r\n"));
}

// The name reaches the program intact whatever the system's code page.
class OutputFileTest : public ::testing::TestWithParam<const char8_t*> {};

TEST_P(OutputFileTest, HoldsTheSameBytesAsStandardOutput) {
  const auto file = fs::temp_directory_path() /
                    ("weektimer-" + std::to_string(GetCurrentProcessId())) / fs::path(GetParam());
  fs::create_directories(file.parent_path());
  const auto run = RunWeektimer(L"encode -o \"" + file.native() + L"\"");
  std::ifstream in(file, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  fs::remove_all(file.parent_path());

  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(written, RunWeektimer(L"encode").Output);
}

INSTANTIATE_TEST_SUITE_P(Encode, OutputFileTest,
                         ::testing::Values(u8"code.txt", u8"Код EEPROM.txt"), [](const auto& test) {
                           return test.index == 0 ? "AsciiName" : "CyrillicName";
                         });

TEST(ConsoleInput, ReadsASettingsFileWithACyrillicName) {
  const auto folder =
      fs::temp_directory_path() / ("weektimer-in-" + std::to_string(GetCurrentProcessId()));
  const auto file = folder / fs::path(u8"Настройки таймера.json");
  fs::create_directories(folder);
  std::ofstream(file, std::ios::binary) << R"({ "correction": 5 })";

  const auto run = RunWeektimer(L"encode -f summary \"" + file.native() + L"\"");
  fs::remove_all(folder);

  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, RunWeektimer(L"encode -f summary -c 5").Output);
  EXPECT_NE(run.Output, RunWeektimer(L"encode -f summary").Output);
}

}  // namespace
}  // namespace weektimer
