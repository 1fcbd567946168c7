// weektimer-calc.exe started with a file, as Explorer starts it for a file
// dropped onto the program or chosen with "Open with": once the start-up
// passes have run, the summary line shows the file's settings (Cyrillic and
// long names, relative ones too); a refused file, a folder and two files
// bring the window's message and leave the defaults.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "settings/eeprom_image.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/win32/calculator_run.h"
#include "ui/main_window.h"

namespace weektimer {
namespace {

namespace fs = std::filesystem;
using testing::TScratchFolder;

TTimerSettings FileSettings() {
  TTimerSettings settings;
  settings.Intervals[0] = {7, 30, 8, 15, {true, true, true, true, true, false, false}};
  settings.Intervals[7] = {23, 59, 0, 1, {false, false, false, false, false, false, true}};
  settings.Start = {6, 7, 6};
  settings.Correction = {-12};
  return settings;
}

// Written through the system's UTF-16 names, in their "\\?\" form, which
// has no length limit.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << Utf8Text(path);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(written, bytes.size());
}

// What the started program showed: its message box, if one came, and the
// summary line once it held `awaited` (after the box, once it was closed).
struct TSeen {
  std::string MessageTitle;
  std::string Message;
  std::string Summary;
};

TSeen RunStartedWith(const std::wstring& arguments, const std::string& awaited, bool messageAwaited,
                     const std::wstring& folder = L"") {
  TSeen seen;
  TCalculatorRun run(arguments, folder);
  EXPECT_TRUE(run.Started());
  if (!run.Started()) return seen;
  HWND window = nullptr;
  HWND codeLine = nullptr;
  for (int i = 0; i < 200; ++i) {
    Sleep(50);
    for (HWND shown : run.Windows()) {
      if (ClassOf(shown) == "#32770") {
        seen.MessageTitle = TextOf(shown);
        for (HWND child : Children(shown))
          if (ClassOf(child) == "Static" && !TextOf(child).empty()) seen.Message = TextOf(child);
        PostMessageW(shown, WM_COMMAND, IDOK, 0);
      } else if (ClassOf(shown) == "WeektimerWindow") {
        window = shown;
        for (HWND child : Children(window))
          if (ClassOf(child) == "Edit" && (GetWindowLongPtrW(child, GWL_STYLE) & ES_READONLY))
            codeLine = child;
      }
    }
    if (codeLine) seen.Summary = TextOf(codeLine);
    if (seen.Summary == awaited && (!messageAwaited || !seen.Message.empty())) break;
  }
  EXPECT_NE(window, nullptr);
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.WaitForExit(), 0u);
  return seen;
}

class OpenAtStart : public ::testing::Test {
 protected:
  std::wstring Folder() const { return folder_.Path().wstring(); }

  const std::string defaults_ = SummaryText(ValueTexts({}));
  const std::string expected_ = SummaryText(ValueTexts(FileSettings()));
  const std::string code_ = CodeText(MakeCode(BuildEepromImage(FileSettings())));
  TScratchFolder folder_;
};

TEST_F(OpenAtStart, ACyrillicNameWithSpacesOpensAfterTheStartUpPasses) {
  const std::wstring path = Folder() + L"\\прошивка таймера.hex";
  WriteBytes(path, code_);
  const TSeen seen = RunStartedWith(L"\"" + path + L"\"", expected_, false);
  EXPECT_EQ(seen.Summary, expected_);
  EXPECT_EQ(seen.Message, "");
}

TEST_F(OpenAtStart, ANameLongerThanTheOldLimitOpens) {
  std::wstring folder = Folder();
  while (folder.size() < MAX_PATH + 20) {
    folder += L"\\папка с длинным именем для проверки";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
  }
  const std::wstring path = folder + L"\\timer.hex";
  WriteBytes(path, code_);
  const TSeen seen = RunStartedWith(L"\"" + path + L"\"", expected_, false);
  EXPECT_EQ(seen.Summary, expected_);
  EXPECT_EQ(seen.Message, "");
}

// Started in its own folder, the program moves to Documents before its
// dialogs; the name it was given still means the file in the start folder.
TEST_F(OpenAtStart, ARelativeNameOpensFromTheStartFolder) {
  const std::wstring folder = WeektimerExecutable().parent_path().wstring();
  const std::wstring name = L"~open-at-start-" + std::to_wstring(GetCurrentProcessId()) + L".hex";
  WriteBytes(folder + L"\\" + name, code_);
  const TSeen seen = RunStartedWith(name, expected_, false, folder);
  DeleteFileW((folder + L"\\" + name).c_str());
  EXPECT_EQ(seen.Summary, expected_);
  EXPECT_EQ(seen.Message, "");
}

struct TRefusedCase {
  const char* Name;
  std::wstring Arguments;  // "@" stands for the scratch folder
  std::string Message;     // "@" likewise
};

class OpenAtStartRefused : public OpenAtStart,
                           public ::testing::WithParamInterface<TRefusedCase> {};

std::wstring Expanded(std::wstring text, const std::wstring& folder) {
  for (auto at = text.find(L'@'); at != std::wstring::npos; at = text.find(L'@', at + 1))
    text.replace(at, 1, folder);
  return text;
}

// Every drive letter of a path as "?": what a name without one becomes
// depends on the system (wine takes "/ih" for a Linux path, on Z:).
std::string AnyDrive(std::string text) {
  for (std::size_t at = 0; at + 2 < text.size(); ++at)
    if (text[at] >= 'A' && text[at] <= 'Z' && text[at + 1] == ':' && text[at + 2] == '\\')
      text[at] = '?';
  return text;
}

TEST_P(OpenAtStartRefused, LeavesTheDefaultsAndSaysWhy) {
  WriteBytes(Folder() + L"\\плохой.hex", ":0100000000FE\r\n:00000001FF\r\n");
  const TSeen seen =
      RunStartedWith(Expanded(GetParam().Arguments, Folder()), defaults_, true, Folder());
  const std::string message = Utf8Text(Expanded(WideText(GetParam().Message), Folder()));
  EXPECT_EQ(AnyDrive(seen.Message), AnyDrive(message));
  EXPECT_EQ(seen.MessageTitle, "Загрузка конфигурации");
  EXPECT_EQ(seen.Summary, defaults_);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, OpenAtStartRefused,
    ::testing::Values(
        TRefusedCase{"BadChecksum", L"\"@\\плохой.hex\"",
                     "Настройки не загружены из файла\n@\\плохой.hex:\n"
                     "строка 1: неверная контрольная сумма 0xFE, ожидалась 0xFF"},
        TRefusedCase{"Folder", L"\"@\"", "Настройки не загружены из файла\n@:\nэто папка"},
        TRefusedCase{"TwoFiles", L"\"@\\плохой.hex\" \"@\\плохой.hex\"",
                     "Настройки не загружены: программе передано файлов: 2, а открыть она может "
                     "только один:\n@\\плохой.hex\n@\\плохой.hex"},
        // Not the switch: file names, made full in the start folder.
        TRefusedCase{"Capitals", L"/IH",
                     "Настройки не загружены из файла\n?:\\IH:\nтакого файла нет"},
        TRefusedCase{"WithoutSlash", L"ih",
                     "Настройки не загружены из файла\n@\\ih:\nтакого файла нет"},
        TRefusedCase{"SwitchSecond", L"x /ih",
                     "Настройки не загружены: программе передано файлов: 2, а открыть она может "
                     "только один:\n@\\x\n?:\\ih"}),
    testing::CaseName);

}  // namespace
}  // namespace weektimer
