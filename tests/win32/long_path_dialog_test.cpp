// A path far past the old 260 characters typed into the system's save and
// open dialogs: the program lives on, and the dialog either gives the path
// or the user is told why not. Every window that comes up is answered from
// a timer that runs in the dialogs' own loops.
#include "tests/support/case_name.h"
#include "tests/win32/window_fixture.h"
// windows.h first, through the fixture:
#include <commdlg.h>
#include <dlgs.h>

#include <string>
#include <vector>

namespace weektimer::testing {
namespace {

struct TLongPathCase {
  std::string Name;
  bool Save;
  int Length;  // characters of the typed path
};

void PrintTo(const TLongPathCase& row, std::ostream* out) { *out << row.Name; }

// What came up while the dialog ran.
struct TDialogRun {
  std::wstring Typed;
  bool TypedIn = false;
  std::vector<std::string> Messages;  // the texts of the boxes that came up after OK
  int Ticks = 0;
};

TDialogRun* run = nullptr;

std::string StaticText(HWND box) {
  std::string text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[16]{};
    GetClassNameW(child, className, 16);
    if (std::wstring_view(className) != L"Static") continue;
    wchar_t line[2048]{};
    GetWindowTextW(child, line, 2048);
    text += Utf8Text(line);
  }
  return text;
}

// The file dialog: its name box takes the path and OK is pressed. A box
// that comes up afterwards (the dialog's or the program's) is read and
// closed; a file dialog still open after it is cancelled.
void CALLBACK AnswerAll(HWND, UINT, UINT_PTR, DWORD) {
  ++run->Ticks;
  HWND dialog = ShownDialog();
  if (!dialog) return;
  const bool fileDialog = GetDlgItem(dialog, cmb13) || GetDlgItem(dialog, edt1);
  if (fileDialog && !run->TypedIn) {
    run->TypedIn = true;
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(run->Typed.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return;
  }
  if (fileDialog) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  run->Messages.push_back(StaticText(dialog));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

class LongPathDialog : public ::testing::TestWithParam<TLongPathCase> {
 protected:
  LongPathDialog() : window_(toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}})) {
    run = &run_;
    window_->Show();
  }
  ~LongPathDialog() override { run = nullptr; }

  TWin32Toolkit toolkit_;
  std::unique_ptr<TWindow> window_;
  TDialogRun run_;
};

TEST_P(LongPathDialog, GivesThePathOrSaysWhyNeverCrashes) {
  wchar_t temporary[MAX_PATH]{};
  GetTempPathW(MAX_PATH, temporary);
  const std::wstring folder = temporary;
  const auto length = static_cast<std::size_t>(GetParam().Length);
  run_.Typed = folder + std::wstring(length - folder.size() - 4, L'd') + L".hex";
  ASSERT_EQ(run_.Typed.size(), length);

  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerAll);
  const std::vector<TFileFilter> filters{{"Файлы HEX", "*.hex"}, {"Все файлы", "*"}};
  const std::optional<std::string> chosen =
      GetParam().Save
          ? toolkit_.ShowSaveDialog(*window_, {"Сохранение", filters, Utf8Text(folder), ""})
          : toolkit_.ShowOpenDialog(*window_, {"Открытие", filters, Utf8Text(folder)});
  KillTimer(nullptr, timer);

  EXPECT_TRUE(run_.TypedIn);
  if (chosen) {
    EXPECT_EQ(*chosen, Utf8Text(run_.Typed));
  } else {
    // Refused: a box told the user why, and the dialog stayed open for
    // another name.
    ASSERT_FALSE(run_.Messages.empty());
    EXPECT_NE(run_.Messages.front().find("слишком длинный"), std::string::npos)
        << run_.Messages.front();
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, LongPathDialog,
                         ::testing::Values(TLongPathCase{"Save300", true, 300},
                                           TLongPathCase{"Save1000", true, 1000},
                                           TLongPathCase{"Open300", false, 300},
                                           TLongPathCase{"Open1000", false, 1000}),
                         CaseName);

}  // namespace
}  // namespace weektimer::testing
