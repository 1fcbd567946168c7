// weektimer.exe on Windows: what it writes arrives byte for byte, with no
// LF -> CR LF translation of the console's text mode.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "code_output/summary.h"

namespace weektimer {
namespace {

namespace fs = std::filesystem;

// weektimer.exe, found from this test program's own folder.
fs::path Executable() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return (fs::path(std::wstring(self, length)).parent_path() / WEEKTIMER_EXECUTABLE_FROM_TESTS)
      .lexically_normal();
}

struct TRun {
  int Status;
  std::string Output;
};

// Runs weektimer.exe with `arguments` and collects its standard output.
TRun RunWeektimer(const std::wstring& arguments) {
  // cmd /c drops the outer pair of quotes and keeps the quoted program name.
  const std::wstring command = L"\"\"" + Executable().native() + L"\" " + arguments + L"\"";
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
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ConsoleOutput, CodeIs338BytesWithCrLfLineEnds) {
  const auto run = RunWeektimer(L"encode");
  EXPECT_EQ(run.Output.size(), CodeTextSize);
  EXPECT_EQ(run.Output.find("\r\r"), std::string::npos);
  EXPECT_TRUE(run.Output.ends_with(":00000001FF\r\n"));
}

TEST(ConsoleOutput, OutputFileHoldsTheSameBytesAsStandardOutput) {
  const auto file = fs::temp_directory_path() / ("weektimer-" + std::to_string(GetCurrentProcessId()) + ".txt");
  const auto run = RunWeektimer(L"encode -o \"" + file.native() + L"\"");
  std::ifstream in(file, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  fs::remove(file);

  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(written, RunWeektimer(L"encode").Output);
}

}  // namespace
}  // namespace weektimer
