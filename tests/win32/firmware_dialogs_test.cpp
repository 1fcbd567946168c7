// What the open and write buttons need of Windows: the system's open dialog
// with its title, filters, folder and file; the question with "Да" or "Нет"
// as its default button; and a file dropped onto the window. The dialogs are answered from
// a timer that runs in their own loops.
#include "tests/support/case_name.h"
#include "tests/win32/window_fixture.h"
// windows.h first, through the fixture:
#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <cstring>

namespace weektimer::testing {
namespace {

struct TDialogSeen {
  std::string Title;
  std::string Folder;
  std::vector<std::string> Filters;
  std::string FileName;  // the open dialog's name box as it opened
  std::string YesCaption;
  std::string NoCaption;
  int DefaultButton = 0;
  std::wstring Answer;  // the open dialog: typed before OK; empty: cancel
  WPARAM Key = 0;       // the question: the key pressed on it
  bool Answered = false;
};

TDialogSeen* seen = nullptr;

std::string WindowText(HWND window) {
  wchar_t text[1024]{};
  GetWindowTextW(window, text, 1024);
  return Utf8Text(text);
}

void CALLBACK AnswerOpenDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = ShownDialog();
  if (!dialog || seen->Answered) return;
  KillTimer(nullptr, timer);
  seen->Answered = true;
  seen->Title = WindowText(dialog);
  wchar_t folder[1024]{};
  SendMessageW(dialog, CDM_GETFOLDERPATH, 1024, reinterpret_cast<LPARAM>(folder));
  seen->Folder = Utf8Text(folder);
  wchar_t name[1024]{};
  SendMessageW(dialog, CDM_GETSPEC, 1024, reinterpret_cast<LPARAM>(name));
  seen->FileName = Utf8Text(name);
  const auto count = SendDlgItemMessageW(dialog, cmb1, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t filter[128]{};
    SendDlgItemMessageW(dialog, cmb1, CB_GETLBTEXT, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(filter));
    seen->Filters.push_back(Utf8Text(filter));
  }
  if (seen->Answer.empty()) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(seen->Answer.c_str()));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

void CALLBACK AnswerQuestion(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = ShownDialog();
  if (!box || seen->Answered) return;
  KillTimer(nullptr, timer);
  seen->Answered = true;
  seen->Title = WindowText(box);
  seen->YesCaption = WindowText(GetDlgItem(box, IDYES));
  seen->NoCaption = WindowText(GetDlgItem(box, IDNO));
  // The default button: the one Enter chooses, drawn as such.
  const auto defaultId = SendMessageW(box, DM_GETDEFID, 0, 0);
  if (HIWORD(defaultId) == DC_HASDEFID &&
      (GetWindowLongW(GetDlgItem(box, LOWORD(defaultId)), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
    seen->DefaultButton = LOWORD(defaultId);
  // To the box itself: where the focus is depends on the desktop, and the
  // box's loop hands a key for the box to it whatever has the focus.
  PostMessageW(box, WM_KEYDOWN, seen->Key, 1);
  PostMessageW(box, WM_KEYUP, seen->Key, 1 | (3u << 30));
}

class FirmwareDialogsTest : public ::testing::Test {
 protected:
  FirmwareDialogsTest()
      : window_(toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {
    seen = &seen_;
    window_->Show();
  }
  ~FirmwareDialogsTest() override { seen = nullptr; }

  std::wstring TemporaryFolder() {
    wchar_t temporary[MAX_PATH]{};
    GetTempPathW(MAX_PATH, temporary);
    std::wstring folder = temporary;
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
  }

  TWin32Toolkit toolkit_;
  std::unique_ptr<TWindow> window_;
  TDialogSeen seen_;
};

TEST_F(FirmwareDialogsTest, OpenDialogShowsItsSettingsAndReturnsAnExistingFile) {
  const std::wstring file = TemporaryFolder() + L"\\Прошивка.hex";
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  CloseHandle(handle);
  seen_.Answer = file;

  SetTimer(nullptr, 0, 100, &AnswerOpenDialog);
  const auto chosen =
      toolkit_.ShowOpenDialog(*window_, {"Загрузка конфигурации",
                                         {{"Файлы HEX и кода", "*.hex *.txt"}, {"Все файлы", "*"}},
                                         Utf8Text(TemporaryFolder()),
                                         "Прошивка.hex"});
  DeleteFileW(file.c_str());

  ASSERT_TRUE(seen_.Answered);
  EXPECT_EQ(seen_.Title, "Загрузка конфигурации");
  EXPECT_EQ(seen_.Folder, Utf8Text(TemporaryFolder()));
  EXPECT_EQ(seen_.FileName, "Прошивка.hex");
  EXPECT_EQ(seen_.Filters, (std::vector<std::string>{"Файлы HEX и кода", "Все файлы"}));
  EXPECT_EQ(chosen, Utf8Text(file));
}

TEST_F(FirmwareDialogsTest, OpenDialogCancelledReturnsNothing) {
  SetTimer(nullptr, 0, 100, &AnswerOpenDialog);
  EXPECT_EQ(
      toolkit_.ShowOpenDialog(*window_, {"Запись в файл прошивки", {{"Все файлы", "*"}}, "."}),
      std::nullopt);
  EXPECT_TRUE(seen_.Answered);
}

struct TQuestionCase {
  std::string Name;
  bool DefaultNo;  // asked with "Нет" as the default
  WPARAM Key;
  bool Answer;
};

void PrintTo(const TQuestionCase& row, std::ostream* out) { *out << row.Name; }

class Question : public FirmwareDialogsTest, public ::testing::WithParamInterface<TQuestionCase> {};

TEST_P(Question, SaysDaAndNetWithItsDefault) {
  const TQuestionCase& row = GetParam();
  seen_.Key = row.Key;
  SetTimer(nullptr, 0, 100, &AnswerQuestion);
  const bool answer =
      row.DefaultNo ? toolkit_.AskYesNoDefaultNo(*window_, "Заменить?", "Запись в файл прошивки")
                    : toolkit_.AskYesNo(*window_, "Записать?", "Запись в файл прошивки");
  ASSERT_TRUE(seen_.Answered);
  EXPECT_EQ(seen_.Title, "Запись в файл прошивки");
  EXPECT_EQ(seen_.YesCaption, "Да");
  EXPECT_EQ(seen_.NoCaption, "Нет");
  EXPECT_EQ(seen_.DefaultButton, row.DefaultNo ? IDNO : IDYES);
  EXPECT_EQ(answer, row.Answer);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Question,
    ::testing::Values(TQuestionCase{"EnterSaysDa", false, VK_RETURN, true},
                      TQuestionCase{"EscapeSaysNet", false, VK_ESCAPE, false},
                      TQuestionCase{"DefaultNoEnterSaysNet", true, VK_RETURN, false},
                      TQuestionCase{"DefaultNoEscapeSaysNet", true, VK_ESCAPE, false}),
    CaseName);

// A drop as the shell hands it over: a DROPFILES block with the names.
HGLOBAL DropOf(const std::vector<std::wstring>& names) {
  std::wstring list;
  for (const auto& name : names) list += name + L'\0';
  list += L'\0';
  const std::size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, size);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(),
              list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

TEST_F(FirmwareDialogsTest, AFileDroppedOntoTheWindowIsReportedWithItsPath) {
  HWND window = Win32Handle(*window_);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  std::vector<std::string> dropped;
  window_->SetOnFileDropped([&](const std::string& path) { dropped.push_back(path); });
  EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);

  SendMessageW(window, WM_DROPFILES,
               reinterpret_cast<WPARAM>(DropOf({L"C:\\Прошивка\\timer.hex", L"C:\\second.hex"})),
               0);
  EXPECT_EQ(dropped, (std::vector<std::string>{"C:\\Прошивка\\timer.hex"}));
}

}  // namespace
}  // namespace weektimer::testing
