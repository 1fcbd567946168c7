// weektimer-calc.exe's start: the dialogs do not open where the user cannot
// save, which a Start-menu shortcut or the installer's last page would give.
#include "ui/win32/win32_start.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

namespace weektimer {
namespace {

std::wstring Current() {
  wchar_t folder[MAX_PATH]{};
  GetCurrentDirectoryW(MAX_PATH, folder);
  std::wstring path = folder;
  if (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

std::wstring Documents() {
  PWSTR path = nullptr;
  std::wstring documents;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) documents = path;
  CoTaskMemFree(path);
  return documents;
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH]{};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// Runs in the folder given and goes back to the test's own folder after.
class StartFolder : public ::testing::Test {
 protected:
  ~StartFolder() override { SetCurrentDirectoryW(testFolder_.c_str()); }
  std::wstring testFolder_ = Current();
};

TEST_F(StartFolder, FromTheProgramsOwnFolderTheDialogsStartInDocuments) {
  ASSERT_FALSE(Documents().empty());
  // Spelt in other letters, and with a backslash at its end.
  std::wstring own = ProgramFolder();
  for (wchar_t& letter : own) letter = static_cast<wchar_t>(towupper(letter));
  ASSERT_TRUE(SetCurrentDirectoryW((own + L"\\").c_str()));
  LeaveProgramFolder();
  EXPECT_EQ(Current(), Documents());
}

TEST_F(StartFolder, FromAnotherFolderTheUserMayWriteTheDialogsStartThere) {
  wchar_t temporary[MAX_PATH]{};
  GetTempPathW(MAX_PATH, temporary);
  ASSERT_TRUE(SetCurrentDirectoryW(temporary));
  const std::wstring before = Current();
  LeaveProgramFolder();
  EXPECT_EQ(Current(), before);
}

}  // namespace
}  // namespace weektimer
