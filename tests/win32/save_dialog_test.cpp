// The system's save dialog as the backend opens it: its title, filter,
// folder and name, the path it returns, and the current directory it leaves
// alone. The test answers the dialog from a timer that runs in its loop.
#include "tests/win32/window_fixture.h"
// windows.h first, through the fixture:
#include <commdlg.h>
#include <dlgs.h>

#include "ui/save_code.h"

namespace weektimer::testing {
namespace {

struct TDialogSeen {
  std::string Title;
  std::string Name;
  std::string Folder;
  std::string Filter;
  std::wstring Answer;  // typed into the name field before OK; empty: cancel
  bool Answered = false;
};

TDialogSeen* seen = nullptr;

std::string Text(HWND dialog, UINT message) {
  wchar_t text[1024]{};
  SendMessageW(dialog, message, 1024, reinterpret_cast<LPARAM>(text));
  return Utf8Text(text);
}

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = ShownDialog();
  if (!dialog || seen->Answered) return;
  KillTimer(nullptr, timer);
  seen->Answered = true;
  wchar_t title[128]{};
  GetWindowTextW(dialog, title, 128);
  seen->Title = Utf8Text(title);
  seen->Name = Text(dialog, CDM_GETSPEC);
  seen->Folder = Text(dialog, CDM_GETFOLDERPATH);
  wchar_t filter[64]{};
  SendDlgItemMessageW(dialog, cmb1, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(filter));
  seen->Filter = Utf8Text(filter);
  if (seen->Answer.empty()) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(seen->Answer.c_str()));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

std::wstring CurrentFolder() {
  wchar_t folder[MAX_PATH]{};
  GetCurrentDirectoryW(MAX_PATH, folder);
  return folder;
}

class SaveDialogTest : public ::testing::Test {
 protected:
  SaveDialogTest() : window_(toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {
    seen = &seen_;
    window_->Show();
  }
  ~SaveDialogTest() override { seen = nullptr; }

  std::optional<std::string> Open() {
    SetTimer(nullptr, 0, 100, &AnswerDialog);
    return toolkit_.ShowSaveDialog(*window_, SaveDialogSettings({}));
  }

  TWin32Toolkit toolkit_;
  std::unique_ptr<TWindow> window_;
  TDialogSeen seen_;
};

TEST_F(SaveDialogTest, OpensWithItsSettingsAndReturnsTheChosenPath) {
  const std::wstring before = CurrentFolder();
  wchar_t temporary[MAX_PATH]{};
  GetTempPathW(MAX_PATH, temporary);
  seen_.Answer = std::wstring(temporary) + L"Код.txt";

  const auto chosen = Open();

  ASSERT_TRUE(seen_.Answered);
  EXPECT_EQ(seen_.Title, "Сохранение конфигурации");
  EXPECT_EQ(seen_.Name, "Config_EEPROM_week_8.txt");
  EXPECT_EQ(seen_.Filter, "All");
  EXPECT_EQ(seen_.Folder, Utf8Text(before));  // "." is the current directory
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, Utf8Text(seen_.Answer));
  EXPECT_EQ(CurrentFolder(), before);  // the window keeps the folder, not the process
}

TEST_F(SaveDialogTest, CancelReturnsNothing) {
  EXPECT_EQ(Open(), std::nullopt);
  EXPECT_TRUE(seen_.Answered);
}

}  // namespace
}  // namespace weektimer::testing
