// weektimer.exe carries the project's version in its version information.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/win32/weektimer_executable.h"

namespace weektimer {
namespace {

// SetUp reads the file's whole version block into data_ before each test. VerQueryValueW then
// hands out pointers into that buffer instead of copies, so data_ must not be resized while a
// queried value is in use.
class VersionResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = WeektimerExecutable();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test queries
    // an empty buffer.
    ASSERT_NE(size, 0u) << "no version information in " << path.string();
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data_.data()));
  }
  // A text of the English block, or of another language's.
  std::wstring Text(const wchar_t* name, const wchar_t* block = L"040904B0") {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
    // A missing or empty text becomes L"", so the caller's comparison fails with a readable
    // message and the null pointer is never read.
    if (!VerQueryValueW(data_.data(), key.c_str(), &value, &length) || length == 0) return L"";
    return static_cast<const wchar_t*>(value);
  }
  std::vector<char> data_;
};

TEST_F(VersionResourceTest, NumbersAreTheProjectVersion) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", &value, &length));
  const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
  // The high and low words of MS and the high word of LS make the three parts: MS 0x00010002 with
  // LS 0x00030000 gives "1.2.3". The low word of LS is left out of the text.
  const auto version = std::to_wstring(HIWORD(fixed.dwFileVersionMS)) + L"." +
                       std::to_wstring(LOWORD(fixed.dwFileVersionMS)) + L"." +
                       std::to_wstring(HIWORD(fixed.dwFileVersionLS));
  EXPECT_EQ(version, WEEKTIMER_PROJECT_VERSION);
  EXPECT_EQ(fixed.dwFileVersionMS, fixed.dwProductVersionMS);
  EXPECT_EQ(fixed.dwFileVersionLS, fixed.dwProductVersionLS);
}

TEST_F(VersionResourceTest, TextsNameTheProgramAndVersion) {
  EXPECT_EQ(Text(L"FileVersion"), WEEKTIMER_PROJECT_VERSION);
  EXPECT_EQ(Text(L"ProductVersion"), WEEKTIMER_PROJECT_VERSION);
  EXPECT_EQ(Text(L"OriginalFilename"), L"weektimer.exe");
  EXPECT_FALSE(Text(L"FileDescription").empty());
  EXPECT_EQ(Text(L"ProductName"), L"weektimer");
  EXPECT_EQ(Text(L"LegalCopyright"), L"\u00A9 2026 weektimer maintainers; GPL-3.0-or-later");
  EXPECT_EQ(Text(L"LegalCopyright", L"041904B0"), Text(L"LegalCopyright"));
}

TEST_F(VersionResourceTest, HasARussianBlockWithARussianDescription) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length));
  const auto* pairs = static_cast<const WORD*>(value);
  std::vector<WORD> languages;
  // The value is a row of WORD pairs, language then code page, and length counts bytes. Eight
  // bytes are four words, so i takes 0 and 2 and the code pages are stepped over.
  for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) languages.push_back(pairs[i]);
  EXPECT_EQ(languages, (std::vector<WORD>{0x409, 0x419}));

  EXPECT_EQ(Text(L"FileDescription", L"041904B0"),
            L"weektimer: код EEPROM и файлы прошивки недельного таймера");
  EXPECT_EQ(Text(L"ProductName", L"041904B0"), L"weektimer");
  EXPECT_EQ(Text(L"FileVersion", L"041904B0"), WEEKTIMER_PROJECT_VERSION);
}

}  // namespace
}  // namespace weektimer
