// Files through the page: the saved code file, a firmware file loaded and
// written back, and the messages of refusals, each compared with what the
// weektimer command (or the window's own code) makes of the same input.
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

std::string Weektimer(const std::vector<std::string>& args) {
  const auto result = testing::RunCommand(WEEKTIMER_COMMAND, {args});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  return result.Out;
}

// The code file of `settings` as the command writes it, in `folder`.
std::filesystem::path CodeFile(const TScratchFolder& folder, const TTimerSettings& settings,
                               const std::string& name = "code.txt") {
  WriteFileBytes(folder / "settings.json", SettingsJson(settings));
  Weektimer({"encode", (folder / "settings.json").string(), "-o", (folder / name).string()});
  return folder / name;
}

// The page's settings taken from a code file through the open button.
void Load(const std::filesystem::path& file) {
  const auto answer = Browser().Do({{"do", "load"}, {"file", file.string()}});
  EXPECT_TRUE(answer["dialog"].is_null()) << answer["dialog"].dump();
}

TEST(WebSave, SavedFileIsTheCommandsCodeForRandomSettings) {
  TScratchFolder folder;
  testing::TRandomSettings random(25);
  Browser().Do({{"do", "open"}});
  for (int i = 0; i < 200; ++i) {
    const TTimerSettings settings = random.Next();
    const auto code = CodeFile(folder, settings);
    Load(code);
    ASSERT_EQ(Base64Bytes(Browser().Do({{"do", "save"}})["bytes"]), ReadFileBytes(code))
        << SettingsJson(settings);
  }
}

// How the page reaches the user's files: chromium's own pickers (stood in
// for, handing out files of the page's private file system), or none, as
// in chromium without them and in firefox-esr.
struct TFilePath {
  std::string Name;
  nlohmann::json Open;  // the driver's command that opens the page
  TFileWriting Writing;
};

const TFilePath FilePaths[] = {
    {"Picker", {{"do", "open"}, {"pickers", "opfs"}}, fwInPlace},
    {"Download", {{"do", "open"}}, fwDownload},
};

class WebWrite : public ::testing::TestWithParam<std::tuple<std::string, TFilePath>> {};

// Load settings, write them into the fixture: the file itself where the
// browser writes it, else the download, is the command's patch of it, and
// the question says which, with no backup. A fixture the command refuses
// (firmware of another part) is refused by the page too, with nothing
// written.
TEST_P(WebWrite, WrittenFirmwareIsTheCommandsPatch) {
  const std::string& fixture = std::get<0>(GetParam());
  const TFilePath& way = std::get<1>(GetParam());
  if (InFirefox() && way.Writing == fwInPlace) GTEST_SKIP() << "firefox has no file pickers";
  TScratchFolder folder;
  testing::TRandomSettings random(static_cast<std::uint32_t>(fixture.size()));
  const TTimerSettings settings = random.Next();
  const auto firmware = folder / fixture;
  const std::string original =
      ReadFileBytes(std::filesystem::path(WEEKTIMER_FIRMWARE_FIXTURES) / fixture);
  WriteFileBytes(firmware, original);
  Browser().Do(way.Open);
  Load(CodeFile(folder, settings));
  const auto patched = testing::RunCommand(
      WEEKTIMER_COMMAND, {{"patch", firmware.string(), (folder / "settings.json").string(),
                           "--drop-text-lines", "-o", (folder / "patched.hex").string()}});

  const auto writtenFile = [&] {
    if (way.Writing == fwDownload) return ReadFileBytes(firmware);
    return Base64Bytes(Browser().Do({{"do", "privateFile"}, {"name", fixture}})["bytes"]);
  };
  const auto asked = Browser().Do({{"do", "write"}, {"file", firmware.string()}});
  ASSERT_FALSE(asked["dialog"].is_null());
  if (patched.ExitStatus != 0) {
    EXPECT_EQ(asked["dialog"]["buttons"], nlohmann::json::array({"OK"})) << patched.Err;
    EXPECT_TRUE(std::string(asked["dialog"]["text"]).starts_with("Файл прошивки не записан"))
        << asked["dialog"]["text"];
    Browser().Do({{"do", "answer"}, {"button", "OK"}});
    EXPECT_EQ(Browser().Do({{"do", "downloads"}})["names"], nlohmann::json::array());
    EXPECT_EQ(writtenFile(), original);
    return;
  }
  const std::string question = asked["dialog"]["text"];
  EXPECT_EQ(asked["dialog"]["title"], WriteDialogTitle);
  EXPECT_EQ(asked["dialog"]["buttons"], nlohmann::json::array({"Да", "Нет"}));
  EXPECT_TRUE(question.starts_with("Записать настройки в файл прошивки?\n" + fixture + "\n"))
      << question;
  EXPECT_TRUE(question.ends_with("\n" + OldVersionSentence(way.Writing, fixture))) << question;
  EXPECT_EQ(question.find("под тем же именем"), std::string::npos) << question;

  // Enter answers "Да", as on the desktop.
  const std::string download = way.Writing == fwDownload ? fixture : "";
  const auto written = Browser().Do({{"do", "answer"}, {"key", "Enter"}, {"download", download}});
  const std::string told = written["dialog"]["text"];
  if (way.Writing == fwInPlace) {
    EXPECT_TRUE(told.starts_with("Настройки записаны в файл прошивки\n" + fixture + "\n")) << told;
    EXPECT_EQ(writtenFile(), ReadFileBytes(folder / "patched.hex"));
  } else {
    // The copy is named as it is downloaded, and the original stays.
    EXPECT_EQ(Base64Bytes(written["bytes"]), ReadFileBytes(folder / "patched.hex"));
    EXPECT_NE(told.find("в папке загрузок браузера под именем " + fixture + " или"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("Выбранный файл " + fixture + " не изменён"), std::string::npos) << told;
    EXPECT_EQ(writtenFile(), original);
  }
  EXPECT_EQ(told.find("под тем же именем"), std::string::npos) << told;
  Browser().Do({{"do", "answer"}, {"button", "OK"}});
  EXPECT_EQ(Browser().Do({{"do", "downloads"}})["names"], nlohmann::json::array());
}

std::vector<std::string> FirmwareFixtures() {
  std::vector<std::string> names;
  for (const auto& name : testing::NamesIn(WEEKTIMER_FIRMWARE_FIXTURES))
    if (name.ends_with(".hex")) names.push_back(name);
  return names;
}

// "records_32.hex" on the picker -> "records_32_Picker".
std::string FixtureName(const ::testing::TestParamInfo<WebWrite::ParamType>& row) {
  const std::string& fixture = std::get<0>(row.param);
  return fixture.substr(0, fixture.size() - 4) + "_" + std::get<1>(row.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WebWrite,
                         ::testing::Combine(::testing::ValuesIn(FirmwareFixtures()),
                                            ::testing::ValuesIn(FilePaths)),
                         FixtureName);

TEST(WebWrite, NoAnswersNoDownload) {
  TScratchFolder folder;
  const auto firmware = folder / "lf_16.hex";
  std::filesystem::copy_file(std::filesystem::path(WEEKTIMER_FIRMWARE_FIXTURES) / "lf_16.hex",
                             firmware);
  Browser().Do({{"do", "open"}});
  Browser().Do({{"do", "keys"}, {"field", 0}, {"keys", "5"}});
  ASSERT_FALSE(Browser().Do({{"do", "write"}, {"file", firmware.string()}})["dialog"].is_null());
  const auto answer = Browser().Do({{"do", "answer"}, {"key", "Escape"}});
  EXPECT_TRUE(answer["dialog"].is_null());
  EXPECT_EQ(Browser().Do({{"do", "downloads"}})["names"], nlohmann::json::array());
}

// A refused file: the page shows the window's own message for it, naming
// the file as the page knows it, and no control changes.
struct TRefusalCase {
  std::string Name;
  std::string Text;  // the file
  bool Write;        // written into rather than loaded
};

class WebRefusal : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(WebRefusal, ShowsTheWindowsMessage) {
  TScratchFolder folder;
  const std::string name = "refused.hex";
  WriteFileBytes(folder / name, GetParam().Text);
  Browser().Do({{"do", "open"}});
  const std::string before = Browser().Do({{"do", "state"}})["summary"];

  const auto answer = Browser().Do(
      {{"do", GetParam().Write ? "write" : "load"}, {"file", (folder / name).string()}});
  ASSERT_FALSE(answer["dialog"].is_null());
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  const std::string expected = ReadSettingsFile(name).Message;
  std::filesystem::current_path(previous);
  if (GetParam().Write)
    EXPECT_TRUE(
        std::string(answer["dialog"]["text"]).starts_with("Файл прошивки не записан:\n" + name))
        << answer["dialog"].dump();
  else
    EXPECT_EQ(answer["dialog"]["text"], expected);
  EXPECT_EQ(answer["dialog"]["buttons"], nlohmann::json::array({"OK"}));
  Browser().Do({{"do", "answer"}, {"button", "OK"}});
  EXPECT_EQ(Browser().Do({{"do", "state"}})["summary"], before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WebRefusal,
    ::testing::Values(
        TRefusalCase{"BadChecksum", ":10420000010068000100A40000000000000000FF\n:00000001FF\n",
                     false},
        TRefusalCase{"NotHex", "hello\n", false},
        TRefusalCase{"NoEepromRegion", ":0100000041BE\n:00000001FF\n", false},
        TRefusalCase{"WriteIntoBadChecksum", "x\n:0100000041BF\n:00000001FF\n", true},
        // Past the command line's limit for a firmware file.
        TRefusalCase{"TooLarge", std::string(std::size_t{17} << 20, '\n'), false},
        TRefusalCase{"WriteIntoTooLarge", std::string(std::size_t{17} << 20, '\n'), true}),
    testing::CaseName);

}  // namespace
}  // namespace weektimer
