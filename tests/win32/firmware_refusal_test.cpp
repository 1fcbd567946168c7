// The Windows window refuses firmware of another PIC16 and half of a
// split-byte file, on load and on write, with the words of every window,
// and leaves the file as it was; a firmware another program holds open is
// written in place or refused before the question, as that program shares
// it.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/case_name.h"
#include "tests/win32/window_fixture.h"

namespace weektimer::testing {
namespace {

// A PIC16F1827 program with configuration words and EEPROM data, as gpasm
// writes it.
const std::string Enhanced =
    ":020000040000FA\r\n:0600000055308D000028C0\r\n:020000040001F9\r\n:02000E00E4FF0D\r\n"
    ":02001000FFDF10\r\n:0CE0000000001E0001002C0000000000C9\r\n:00000001FF\r\n";

// A firmware file of each test's own in the temporary folder (the rows run
// side by side in one prefix), which the open dialog answers with.
class TFirmwareInTemporaryFolder : public TWin32WindowTest {
 protected:
  void Make(const std::wstring& name, const std::string& bytes) {
    wchar_t temporary[MAX_PATH]{};
    GetTempPathW(MAX_PATH, temporary);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::wstring owner(test.begin(), test.begin() + static_cast<long>(test.find('/')));
    file_ = std::filesystem::path(temporary) / (L"Прошивка " + owner + L" " + name);
    std::ofstream(file_, std::ios::binary) << bytes;
    Toolkit().OpenAnswer = Utf8Text(file_.wstring());
  }
  ~TFirmwareInTemporaryFolder() override {
    std::filesystem::remove(file_);
    std::filesystem::remove(file_.wstring() + L".bak");
  }
  std::string Bytes() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path file_;
};

struct TRefusalCase {
  std::string Name;
  std::wstring FileName;
  std::string Reason;
};

void PrintTo(const TRefusalCase& row, std::ostream* out) { *out << row.Name; }

class WindowRefuses : public TFirmwareInTemporaryFolder,
                      public ::testing::WithParamInterface<TRefusalCase> {
 protected:
  WindowRefuses() { Make(GetParam().FileName, Enhanced); }
};

TEST_P(WindowRefuses, ToLoadTheSettings) {
  StartUp();
  const auto summary = window_->CodeLine().Text();
  Click(Win32Handle(window_->OpenButton()));
  ASSERT_EQ(Toolkit().Messages.size(), 1u);
  EXPECT_EQ(Toolkit().Messages[0].Text, "Настройки не загружены из файла\n" +
                                            Utf8Text(file_.wstring()) + ":\n" + GetParam().Reason);
  EXPECT_EQ(window_->CodeLine().Text(), summary);
}

TEST_P(WindowRefuses, ToWriteAndAsksNothing) {
  StartUp();
  Click(Win32Handle(window_->WriteButton()));
  EXPECT_TRUE(Toolkit().Questions.empty());
  ASSERT_EQ(Toolkit().Messages.size(), 1u);
  EXPECT_EQ(Toolkit().Messages[0].Text,
            "Файл прошивки не записан:\n" + Utf8Text(file_.wstring()) + "\n" + GetParam().Reason);
  EXPECT_EQ(Bytes(), Enhanced);
  EXPECT_FALSE(std::filesystem::exists(file_.wstring() + L".bak"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowRefuses,
    ::testing::Values(
        TRefusalCase{"EnhancedMidRange", L"16F1827.hex",
                     "это прошивка для PIC16 среднего класса с расширенным ядром (PIC16F1xxx): "
                     "его EEPROM данных — по адресу 0x1E000, а настройки таймера лежат по адресу "
                     "0x4200 только на классических PIC16"},
        TRefusalCase{"SplitByteHalfByName", L"16F628A.HXL",
                     "файл похож на половину раздельного файла младших и старших байтов "
                     "(INHX8S); выберите объединённый файл (INHX8M или INHX32)"}),
    CaseName);

// Program bytes and a configuration word, without the EEPROM region.
const std::string Classic =
    ":10000000000102030405060708090A0B0C0D0E0F78\r\n:02400E00723FFF\r\n:00000001FF\r\n";

struct THeldCase {
  std::string Name;
  DWORD Sharing;  // how the other program shares the firmware it writes
  bool Written;
};

void PrintTo(const THeldCase& row, std::ostream* out) { *out << row.Name; }

class WindowHeldFirmware : public TFirmwareInTemporaryFolder,
                           public ::testing::WithParamInterface<THeldCase> {
 protected:
  WindowHeldFirmware() {
    Make(std::wstring(GetParam().Name.begin(), GetParam().Name.end()) + L".hex", Classic);
  }
};

TEST_P(WindowHeldFirmware, IsWrittenInPlaceOrRefusedBeforeTheQuestion) {
  StartUp();
  const HANDLE held = CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE, GetParam().Sharing,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Click(Win32Handle(window_->WriteButton()));
  CloseHandle(held);
  const std::string path = Utf8Text(file_.wstring());
  ASSERT_EQ(Toolkit().Messages.size(), 1u);
  if (GetParam().Written) {
    EXPECT_EQ(Toolkit().Questions.size(), 1u);
    EXPECT_EQ(Toolkit().Messages[0].Text, "Настройки записаны в файл прошивки\n" + path +
                                              "\nПрежняя версия сохранена в файле\n" + path +
                                              ".bak");
    EXPECT_NE(Bytes(), Classic);
  } else {
    EXPECT_TRUE(Toolkit().Questions.empty());
    EXPECT_EQ(Toolkit().Messages[0].Text,
              "Файл прошивки не записан:\n" + path + "\nфайл открыт другой программой");
    EXPECT_EQ(Bytes(), Classic);
    EXPECT_FALSE(std::filesystem::exists(file_.wstring() + L".bak"));
  }
}

INSTANTIATE_TEST_SUITE_P(Sharing, WindowHeldFirmware,
                         ::testing::Values(THeldCase{"ReadingAndWriting",
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE, true},
                                           THeldCase{"ReadingOnly", FILE_SHARE_READ, false}),
                         CaseName);

}  // namespace
}  // namespace weektimer::testing
