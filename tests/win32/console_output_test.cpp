// weektimer.exe on Windows: what it writes arrives byte for byte, with no
// LF -> CR LF translation of the console's text mode.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/settings_json.h"
#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "tests/support/case_name.h"
#include "tests/win32/weektimer_executable.h"

namespace weektimer {
namespace {

namespace fs = std::filesystem;

// Status is the exit code of the program. It is -1 with empty Output when the pipe or the process
// could not be created, so a test expecting 0 fails then too.
struct TRun {
  int Status;
  std::string Output;
};

// Runs weektimer.exe with `arguments` and collects its standard output. The
// program is started directly, not through cmd, whose reading of a quoted
// command line is not to be relied on.
TRun RunWeektimer(const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {-1, ""};
  // Only the child's end is inherited.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  // The quotes keep a path with spaces in one piece. The string is not const because
  // CreateProcessW may write into the command line it is given.
  std::wstring command = L"\"" + WeektimerExecutable().native() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the three handles below are ignored. The child can use the pipe only because
  // CreateProcessW is also told to inherit handles.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process) != 0;
  // Ours closed, the pipe ends when the child's copy does.
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return {-1, ""};
  }
  std::string output;
  char buffer[4096];
  // The pipe is drained before the wait below: a child that fills it blocks in its write, and
  // waiting first would then never end. ReadFile fails once the last write end is closed, which
  // ends the loop.
  for (DWORD got = 0; ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    output.append(buffer, got);
  CloseHandle(readEnd);
  // The output can end a little before the process does. Asked too early, GetExitCodeProcess would
  // give STILL_ACTIVE instead of the exit code.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {static_cast<int>(status), output};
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

// The expected texts are computed in the test process from Defaults. Only the summary gets a line
// end added here, a bare LF: text mode would send it as CR LF, one byte more, and the comparison
// would fail.
INSTANTIATE_TEST_SUITE_P(
    Encode, ConsoleOutputTest,
    ::testing::Values(
        TOutputCase{"Code", L"encode", CodeText(MakeCode(BuildEepromImage(Defaults)))},
        TOutputCase{"Summary", L"encode -f summary", SummaryText(ValueTexts(Defaults)) + "\n"},
        TOutputCase{"Json", L"encode -f json", SettingsJson(Defaults)}),
    testing::CaseName);

// The text already ends its lines with CR LF, so a translation of LF would give CR CR LF. The
// search for two CRs in a row catches that.
TEST(ConsoleOutput, CodeIs338BytesWithCrLfLineEnds) {
  const auto run = RunWeektimer(L"encode");
  EXPECT_EQ(run.Output.size(), CodeTextSize);
  EXPECT_EQ(run.Output.find("\r\r"), std::string::npos);
  EXPECT_TRUE(run.Output.ends_with(":00000001FF\r\n"));
}

// The name reaches the program intact whatever the system's code page.
class OutputFileTest : public ::testing::TestWithParam<const char8_t*> {};

TEST_P(OutputFileTest, HoldsTheSameBytesAsStandardOutput) {
  // The process ID in the folder name keeps test programs running at the same time apart. The
  // cases of one program share the name, so each removes the folder when done.
  const auto file = fs::temp_directory_path() /
                    ("weektimer-" + std::to_string(GetCurrentProcessId())) / fs::path(GetParam());
  fs::create_directories(file.parent_path());
  const auto run = RunWeektimer(L"encode -o \"" + file.native() + L"\"");
  std::ifstream in(file, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Windows does not delete a file that is still open here, so the stream is closed before the
  // folder goes. The checks come after the removal, so a failed one leaves nothing behind.
  in.close();
  fs::remove_all(file.parent_path());

  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(written, RunWeektimer(L"encode").Output);
}

INSTANTIATE_TEST_SUITE_P(Encode, OutputFileTest,
                         ::testing::Values(u8"code.txt", u8"Код EEPROM.txt"), [](const auto& test) {
                           // Test names may hold only ASCII letters, digits and underscores, so
                           // the names come from the index and not from the file names.
                           return test.index == 0 ? "AsciiName" : "CyrillicName";
                         });

// The file sets the correction alone and must give the same summary as the switch -c 5. The last
// check shows that 5 changes the summary at all; without it, a file that was ignored could go
// unnoticed.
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

// The UTF-8 of a screen's text, for failure messages.
std::string Utf8(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  // Three bytes per UTF-16 unit are always enough: a single unit takes at most 3, a surrogate pair
  // 4 for its two. "нет" reserves 9 bytes and is then cut to the 6 written.
  std::string text(static_cast<std::size_t>(size) * 3, '\0');
  text.resize(static_cast<std::size_t>(
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), size * 3, nullptr, nullptr)));
  return text;
}

// On a console the text shows as written, whatever the console's code page:
// a message naming a Cyrillic file, and the code text with its heading.
class ConsoleScreenTest : public ::testing::Test {
 protected:
  ConsoleScreenTest() {
    for (DWORD name : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
      saved_.push_back(GetStdHandle(name));
    // A process can have only one console, so AllocConsole fails until the old one is given up.
    // The standard handles are saved before that, in the order in which the destructor puts them
    // back.
    FreeConsole();
    AllocConsole();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // CONOUT$ opens the console's screen even when standard output is redirected. Read access is
    // needed to get the text back, and the handle is inheritable so that the child can write to
    // it.
    screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  }
  ~ConsoleScreenTest() override {
    CloseHandle(screen_);
    FreeConsole();
    SetStdHandle(STD_INPUT_HANDLE, saved_[0]);
    SetStdHandle(STD_OUTPUT_HANDLE, saved_[1]);
    SetStdHandle(STD_ERROR_HANDLE, saved_[2]);
  }

  // Runs weektimer.exe with the console as its output; what the screen then shows.
  std::wstring Run(const std::wstring& arguments) {
    std::wstring command = L"\"" + WeektimerExecutable().native() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = screen_;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
      return L"(weektimer.exe did not start)";
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen_, &info);
    // The whole screen buffer is read from its top left cell, for example 80 x 25 = 2000
    // characters. Rows follow one another without line breaks, so a text that wraps at the right
    // edge is still found in one piece.
    std::wstring shown(
        static_cast<std::size_t>(info.dwSize.X) * static_cast<std::size_t>(info.dwSize.Y), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen_, shown.data(), static_cast<DWORD>(shown.size()), {0, 0},
                                &read);
    shown.resize(read);
    return shown;
  }

  std::vector<HANDLE> saved_;
  // Stays INVALID_HANDLE_VALUE if the console could not be opened; each test asserts this first,
  // since a constructor cannot end a test with ASSERT.
  HANDLE screen_ = INVALID_HANDLE_VALUE;
};

TEST_F(ConsoleScreenTest, ShowsACyrillicFileNameAsItIs) {
  ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
  // The code page belongs to the console and not to a process, so the child started by Run meets
  // it too.
  SetConsoleOutputCP(437);  // a code page without Cyrillic letters
  const std::wstring shown = Run(L"decode \"нет.hex\"");
  EXPECT_NE(shown.find(L"weektimer: нет.hex: "), std::wstring::npos) << Utf8(shown);
}

TEST_F(ConsoleScreenTest, ShowsTheCodeTextsHeadingInCyrillic) {
  ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
  const std::wstring shown = Run(L"encode");
  EXPECT_NE(shown.find(L"Замените эти строки"), std::wstring::npos) << Utf8(shown);
  EXPECT_NE(shown.find(L":00000001FF"), std::wstring::npos);
}

}  // namespace
}  // namespace weektimer
