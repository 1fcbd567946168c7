// Writing into a firmware file, and saving the code, where only the
// toolkit can write the chosen file (a browser's): the window's code hands
// it the whole new content with what it read, makes no backup, says the
// sentence for that toolkit, and speaks only once the toolkit is done.
#include "code_output/code_text.h"
#include "tests/support/case_name.h"
#include "tests/ui/firmware_file_fixture.h"
#include "ui/firmware_file.h"

namespace weektimer::testing {
namespace {

struct TWritingCase {
  std::string Name;
  TFileWriting Writing;
  std::string Written;  // how the message after the write begins
};

class ToolkitWrite : public WriteFirmware, public ::testing::WithParamInterface<TWritingCase> {
 protected:
  ToolkitWrite() { toolkit_.Writing = GetParam().Writing; }
  // The one write handed to the toolkit, checked against what the window wants.
  TRecordingToolkit<TFakeBackend>::TChosenWrite& HandedOver() {
    EXPECT_EQ(toolkit_.ChosenWrites.size(), 1u);
    return toolkit_.ChosenWrites.back();
  }
};

TEST_P(ToolkitWrite, HandsThePatchOverAndSpeaksWhenDone) {
  StartUp();
  Type(window_->IntervalPanel(2).TimeField(ifOnHour), std::string(1, KeySelectAll) + "7");
  Click(window_->WriteButton());
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_TRUE(toolkit_.Questions[0].Text.ends_with(
      "\nизменится строк: 2, добавится записей: 0\n" +
      OldVersionSentence(GetParam().Writing, firmware_.string())))
      << toolkit_.Questions[0].Text;
  EXPECT_EQ(toolkit_.Questions[0].Text.find(".bak\n"), std::string::npos);

  auto& write = HandedOver();
  EXPECT_EQ(write.Path, firmware_.string());
  EXPECT_EQ(write.Expected, original_);
  EXPECT_EQ(write.Bytes, PatchFirmware(ReadHexFile(original_), *window_->Image()).Text());
  // The program itself wrote nothing, and says nothing yet.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
  EXPECT_TRUE(toolkit_.Messages.empty());
  write.Done(std::nullopt);
  EXPECT_TRUE(Message().starts_with(GetParam().Written)) << Message();
  EXPECT_EQ(Message().find("под тем же именем"), std::string::npos);
  EXPECT_EQ(toolkit_.Messages[0].Kind, mkInformation);
}

TEST_P(ToolkitWrite, AFailedWriteIsSaidWithTheReason) {
  StartUp();
  Type(window_->IntervalPanel(2).TimeField(ifOnHour), std::string(1, KeySelectAll) + "7");
  Click(window_->WriteButton());
  HandedOver().Done(TChosenFileFailure{cfOther, "AbortError: stopped"});
  EXPECT_EQ(Message(), "Файл прошивки не записан:\n" + firmware_.string() +
                           "\nAbortError: stopped\nФайл остался как был.");
  EXPECT_EQ(toolkit_.Messages[0].Kind, mkError);
}

// A file the program cannot write beside is no reason to refuse before the
// question: the toolkit writes it, and makes nothing beside it.
TEST_P(ToolkitWrite, AFolderThatTakesNoBackupIsNoRefusal) {
  StartUp();
  std::filesystem::create_directory(backup_);
  Type(window_->IntervalPanel(2).TimeField(ifOnHour), std::string(1, KeySelectAll) + "7");
  Click(window_->WriteButton());
  EXPECT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_EQ(toolkit_.ChosenWrites.size(), 1u);
}

// The save over a firmware asks in its own words with that toolkit's
// sentence, and hands the code over with what the file held; any other
// file gets the code as it is, and only a failure is said.
TEST_P(ToolkitWrite, SavedCodeIsHandedOver) {
  StartUp();
  toolkit_.DialogAnswer = firmware_.string();
  Click(window_->SaveButton());
  ASSERT_EQ(toolkit_.Questions.size(), 1u);
  EXPECT_TRUE(toolkit_.Questions[0].Text.ends_with(
      "\n" + OldVersionSentence(GetParam().Writing, firmware_.string())));
  EXPECT_EQ(HandedOver().Expected, original_);
  EXPECT_EQ(HandedOver().Bytes, CodeText(window_->Code()));

  toolkit_.DialogAnswer = (folder_ / "code.txt").string();
  Click(window_->SaveButton());
  ASSERT_EQ(toolkit_.ChosenWrites.size(), 2u);
  EXPECT_EQ(toolkit_.ChosenWrites[1].Expected, std::nullopt);
  toolkit_.ChosenWrites[1].Done(std::nullopt);
  EXPECT_TRUE(toolkit_.Messages.empty());
  toolkit_.ChosenWrites[1].Done(TChosenFileFailure{cfGone, ""});
  EXPECT_EQ(Message(), "Код не сохранён.\n" + (folder_ / "code.txt").string() + ": " +
                           ChosenFileFailureText({cfGone, ""}));
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"timer.hex"}));
}

INSTANTIATE_TEST_SUITE_P(
    Toolkits, ToolkitWrite,
    ::testing::Values(TWritingCase{"InPlace", fwInPlace, "Настройки записаны в файл прошивки\n"},
                      TWritingCase{"Download", fwDownload,
                                   "Записанная копия файла прошивки передана браузеру"}),
    CaseName);

}  // namespace
}  // namespace weektimer::testing
