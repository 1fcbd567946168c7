// The page writing the user's own files where the browser lets it (the
// File System Access API of chromium, its pickers stood in for by the
// driver), and falling back to downloads where the browser refuses its
// pickers; each written file compared with what the weektimer command
// makes of the same input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/settings_json.h"
#include "tests/property/random_settings.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/run_command.h"
#include "tests/web/browser_driver.h"
#include "ui/firmware_file.h"

namespace weektimer {
namespace {

using testing::Base64Bytes;
using testing::Browser;
using testing::InFirefox;
using testing::ReadFileBytes;
using testing::TScratchFolder;
using testing::WriteFileBytes;

const std::filesystem::path Fixtures = WEEKTIMER_FIRMWARE_FIXTURES;
const std::string CodeName = "Config_EEPROM_week_8.txt";
constexpr const char* NoPickers = "firefox has no file pickers to stand in for";

std::string Weektimer(const std::vector<std::string>& args) {
  const auto result = testing::RunCommand(WEEKTIMER_COMMAND, {args});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  return result.Out;
}

// A folder with the firmware fw.hex and the code file of random settings,
// and the command's patch of the one with the other.
struct TWriteFiles {
  explicit TWriteFiles(std::uint32_t seed) {
    WriteFileBytes(Firmware, ReadFileBytes(Fixtures / "lf_16.hex"));
    testing::TRandomSettings random(seed);
    WriteFileBytes(Folder / "settings.json", SettingsJson(random.Next()));
    Weektimer({"encode", (Folder / "settings.json").string(), "-o", Code.string()});
    Weektimer({"patch", Firmware.string(), (Folder / "settings.json").string(), "-o",
               (Folder / "patched.hex").string()});
    Patched = ReadFileBytes(Folder / "patched.hex");
  }
  TScratchFolder Folder;
  std::filesystem::path Firmware = Folder / "fw.hex";
  std::filesystem::path Code = Folder / "code.txt";
  std::string Patched;
};

nlohmann::json Dialog(const nlohmann::json& answer) { return answer["dialog"]; }

void Load(const std::filesystem::path& file) {
  EXPECT_TRUE(Dialog(Browser().Do({{"do", "load"}, {"file", file.string()}})).is_null());
}

// The bytes of the page's private file; nothing when there is none.
std::optional<std::string> PrivateFile(const std::string& name) {
  const auto bytes = Browser().Do({{"do", "privateFile"}, {"name", name}})["bytes"];
  if (bytes.is_null()) return std::nullopt;
  return Base64Bytes(bytes);
}

nlohmann::json LastPickerCall() { return Browser().Do({{"do", "pickerCalls"}})["calls"].back(); }

// The window's question about fw.hex, answered "Да" with Enter: the
// message after it, and the download when there is one.
nlohmann::json WriteFirmware(const std::filesystem::path& firmware, TFileWriting writing) {
  const auto asked = Dialog(Browser().Do({{"do", "write"}, {"file", firmware.string()}}));
  EXPECT_TRUE(std::string(asked["text"]).ends_with(OldVersionSentence(writing, "fw.hex")))
      << asked.dump();
  return Browser().Do(
      {{"do", "answer"}, {"key", "Enter"}, {"download", writing == fwDownload ? "fw.hex" : ""}});
}

std::string Told(const nlohmann::json& answer) { return Dialog(answer)["text"]; }

// Interval 1's on hour made another than it was.
void ChangeSettings() {
  const std::string hour = Browser().Do({{"do", "state"}})["fields"][0]["text"];
  Browser().Do({{"do", "keys"},
                {"field", 0},
                {"keys", hour == "7" ? "\x01"
                                       "8"
                                     : "\x01"
                                       "7"}});
}

// The issue's own case: loading fw.hex, changing a setting and writing
// changes fw.hex itself to the command's patch of it, with nothing
// downloaded; the write's picker starts at the loaded file.
TEST(WebInPlace, LoadedFirmwareIsWrittenItself) {
  if (InFirefox()) GTEST_SKIP() << NoPickers;
  TWriteFiles files(31);
  Browser().Do({{"do", "open"}, {"pickers", "opfs"}});
  Load(files.Firmware);
  ChangeSettings();
  // The command's patch with the page's settings, as its saved code holds them.
  WriteFileBytes(files.Code, Base64Bytes(Browser().Do({{"do", "save"}})["bytes"]));
  WriteFileBytes(files.Folder / "settings.json",
                 Weektimer({"decode", files.Code.string(), "-f", "json"}));
  Weektimer({"patch", files.Firmware.string(), (files.Folder / "settings.json").string(), "-o",
             (files.Folder / "patched.hex").string()});

  EXPECT_TRUE(Told(WriteFirmware(files.Firmware, fwInPlace)).starts_with("Настройки записаны"));
  Browser().Do({{"do", "answer"}, {"button", "OK"}});
  EXPECT_EQ(PrivateFile("fw.hex"), ReadFileBytes(files.Folder / "patched.hex"));
  const auto call = LastPickerCall();
  EXPECT_EQ(call["kind"], "open");
  EXPECT_EQ(call["startIn"], "fw.hex");
  EXPECT_EQ(
      call["types"],
      nlohmann::json::parse(R"([{"description":"Файлы HEX","accept":{"text/plain":[".hex"]}}])"));
  EXPECT_EQ(call["excludeAcceptAllOption"], false);
  EXPECT_EQ(Browser().Do({{"do", "downloads"}})["names"], nlohmann::json::array());
}

// What befalls the file between the question and "Да": the browser's write
// is refused with the window's words for it, and the file stays as it was.
struct TRefusedCase {
  std::string Name;
  nlohmann::json Befall;  // the driver's command, on fw.hex
  TChosenFileFault Fault;
};

class WebInPlaceRefusal : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(WebInPlaceRefusal, LeavesTheFileAsItWas) {
  if (InFirefox()) GTEST_SKIP() << NoPickers;
  TWriteFiles files(7);
  Browser().Do({{"do", "open"}, {"pickers", "opfs"}});
  Load(files.Code);
  const auto asked = Dialog(Browser().Do({{"do", "write"}, {"file", files.Firmware.string()}}));
  ASSERT_EQ(asked["buttons"], nlohmann::json::array({"Да", "Нет"})) << asked.dump();
  nlohmann::json befall = GetParam().Befall;
  befall["name"] = "fw.hex";
  Browser().Do(befall);
  const auto before = PrivateFile("fw.hex");

  const auto told = Dialog(Browser().Do({{"do", "answer"}, {"key", "Enter"}}));
  EXPECT_EQ(told["text"],
            "Файл прошивки не записан:\nfw.hex\n" + ChosenFileFailureText({GetParam().Fault, ""}));
  Browser().Do({{"do", "answer"}, {"button", "OK"}});
  if (GetParam().Fault == cfReadOnly) Browser().Do({{"do", "unlock"}});
  EXPECT_EQ(PrivateFile("fw.hex"), before);
  EXPECT_EQ(Browser().Do({{"do", "downloads"}})["names"], nlohmann::json::array());
}

INSTANTIATE_TEST_SUITE_P(
    Files, WebInPlaceRefusal,
    ::testing::Values(TRefusedCase{"ChangedOnDisk",
                                   {{"do", "putPrivateFile"},
                                    {"bytes", "OjAwMDAwMDAxRkYK"}},  // ":00000001FF\n"
                                   cfChanged},
                      TRefusedCase{"Gone", {{"do", "removePrivateFile"}}, cfGone},
                      TRefusedCase{"HeldByAnother", {{"do", "lockPrivateFile"}}, cfReadOnly}),
    testing::CaseName);

// A real file dropped onto the page comes with its handle, and the write's
// picker starts at it; writing it needs the browser's permission, which
// this browser refuses: the file on disk stays as it was.
TEST(WebInPlace, RefusedPermissionLeavesTheDroppedFile) {
  if (InFirefox()) GTEST_SKIP() << NoPickers;
  TWriteFiles files(12);
  Browser().Do({{"do", "open"}, {"pickers", "opfs"}});
  Browser().Do({{"do", "drop"}, {"file", files.Firmware.string()}});
  ChangeSettings();
  const auto told = Told(WriteFirmware(files.Firmware, fwInPlace));
  EXPECT_EQ(told, "Файл прошивки не записан:\nfw.hex\n" + ChosenFileFailureText({cfRefused, ""}));
  Browser().Do({{"do", "answer"}, {"button", "OK"}});
  EXPECT_EQ(LastPickerCall()["startIn"], "fw.hex");
  EXPECT_EQ(ReadFileBytes(files.Firmware), ReadFileBytes(Fixtures / "lf_16.hex"));
}

// The save goes into the file the save picker gave, "Config_EEPROM_week_8.txt"
// proposed, ".txt" first and the browser's "all files" kept; saved again, the
// same file is replaced, and nothing is downloaded.
TEST(WebInPlace, SavedCodeGoesIntoThePickedFile) {
  if (InFirefox()) GTEST_SKIP() << NoPickers;
  TWriteFiles files(5);
  Browser().Do({{"do", "open"}, {"pickers", "opfs"}});
  Load(files.Code);
  for (int time = 0; time < 2; ++time)
    EXPECT_EQ(Base64Bytes(Browser().Do({{"do", "save"}})["bytes"]), ReadFileBytes(files.Code));
  const auto call = LastPickerCall();
  EXPECT_EQ(call["kind"], "save");
  EXPECT_EQ(call["suggestedName"], CodeName);
  EXPECT_EQ(call["types"],
            nlohmann::json::parse(R"([{"description":".txt","accept":{"text/plain":[".txt"]}}])"));
  EXPECT_EQ(call["excludeAcceptAllOption"], false);
  EXPECT_EQ(Browser().Do({{"do", "downloads"}})["names"], nlohmann::json::array());
}

// A picker the user cancels does nothing at all.
TEST(WebInPlace, CancelledPickerDoesNothing) {
  if (InFirefox()) GTEST_SKIP() << NoPickers;
  Browser().Do({{"do", "open"}, {"pickers", "opfs"}});
  const std::string before = Browser().Do({{"do", "state"}})["summary"];
  for (const int button : {1, 2}) {
    Browser().Do({{"do", "cancelPick"}, {"button", button}});
    EXPECT_FALSE(Browser().Do({{"do", "dialogOpen"}})["open"]);
  }
  EXPECT_EQ(Browser().Do({{"do", "state"}})["summary"], before);
  EXPECT_EQ(Browser().Do({{"do", "downloads"}})["names"], nlohmann::json::array());
}

// Where the browser refuses its pickers, the page falls back to its file
// input and to downloads, and says so.
TEST(WebRefusedPickers, WriteAndSaveDownload) {
  if (InFirefox()) GTEST_SKIP() << NoPickers;
  TWriteFiles files(3);
  Browser().Do({{"do", "open"}, {"pickers", "refused"}});
  Load(files.Code);
  const auto written = WriteFirmware(files.Firmware, fwDownload);
  EXPECT_TRUE(Told(written).starts_with("Записанная копия файла прошивки")) << written.dump();
  EXPECT_EQ(Base64Bytes(written["bytes"]), files.Patched);
  Browser().Do({{"do", "answer"}, {"button", "OK"}});
  EXPECT_EQ(ReadFileBytes(files.Firmware), ReadFileBytes(Fixtures / "lf_16.hex"));
  EXPECT_EQ(Base64Bytes(Browser().Do({{"do", "save"}})["bytes"]), ReadFileBytes(files.Code));
}

// A dropped file loads in both browsers; without a handle from the
// browser it is read-only, and the write that follows downloads.
TEST(WebDrop, LoadsAndTheWriteDownloads) {
  TWriteFiles files(17);
  Browser().Do({{"do", "open"}});
  Browser().Do({{"do", "drop"}, {"file", files.Code.string()}});
  EXPECT_FALSE(Browser().Do({{"do", "dialogOpen"}})["open"]);
  EXPECT_EQ(Browser().Do({{"do", "state"}})["summary"],
            Weektimer({"encode", (files.Folder / "settings.json").string(), "-f", "summary"})
                .substr(0, 153));
  const auto written = WriteFirmware(files.Firmware, fwDownload);
  EXPECT_EQ(Base64Bytes(written["bytes"]), files.Patched);
  EXPECT_EQ(ReadFileBytes(files.Firmware), ReadFileBytes(Fixtures / "lf_16.hex"));
}

}  // namespace
}  // namespace weektimer
