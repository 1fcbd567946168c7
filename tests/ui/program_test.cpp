// The program's first argument: "/ih" shows the information box only; any
// other start shows the window, fills it from the start-up timers in the
// message loop and ends with 0. Other arguments name the file to open then.
#include "ui/program.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/ui/fake_toolkit.h"

namespace weektimer::testing {
namespace {

TEST(ProgramTest, InfoSwitchShowsMessageAndNoWindow) {
  TFakeToolkit toolkit;
  EXPECT_EQ(RunProgram(toolkit, {"/ih"}), 0);
  ASSERT_EQ(toolkit.Messages.size(), 1u);
  EXPECT_EQ(toolkit.Messages[0].Text, "Сделано на C++.");
  EXPECT_EQ(toolkit.Messages[0].Title, "Info");
  EXPECT_FALSE(toolkit.Messages[0].Owned);
  EXPECT_EQ(toolkit.WindowsCreated, 0);
  EXPECT_EQ(toolkit.MessageLoops, 0);
}

TEST(ProgramTest, WithoutArgumentsStartsTheWindow) {
  TFakeToolkit toolkit;
  int timersLeft = -1;
  toolkit.WhileLooping = [&] { timersLeft = toolkit.PendingTimers(); };
  EXPECT_EQ(RunProgram(toolkit, {}), 0);
  EXPECT_TRUE(toolkit.Messages.empty());
  EXPECT_EQ(toolkit.WindowsCreated, 1);
  EXPECT_EQ(toolkit.MessageLoops, 1);
  EXPECT_EQ(timersLeft, 0);  // the start-up passes ran in the loop
}

// Anything but "/ih" exactly, first, is a file to open in the window.
struct TArgumentsCase {
  std::string Name;
  std::vector<std::string> Arguments;
  std::string Message;  // what the window says once it has started
};

void PrintTo(const TArgumentsCase& row, std::ostream* out) { *out << row.Name; }

class FileArgumentsTest : public ::testing::TestWithParam<TArgumentsCase> {};

TEST_P(FileArgumentsTest, StartTheWindowWhichOpensThem) {
  TFakeToolkit toolkit;
  EXPECT_EQ(RunProgram(toolkit, GetParam().Arguments), 0);
  EXPECT_EQ(toolkit.WindowsCreated, 1);
  EXPECT_EQ(toolkit.MessageLoops, 1);
  ASSERT_EQ(toolkit.Messages.size(), 1u);
  EXPECT_EQ(toolkit.Messages[0].Text, GetParam().Message);
  EXPECT_TRUE(toolkit.Messages[0].Owned);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, FileArgumentsTest,
    ::testing::Values(
        TArgumentsCase{
            "Capitals", {"/IH"}, "Настройки не загружены из файла\n/IH:\nтакого файла нет"},
        TArgumentsCase{
            "WithoutSlash", {"ih"}, "Настройки не загружены из файла\nih:\nтакого файла нет"},
        TArgumentsCase{"SecondArgument",
                       {"x", "/ih"},
                       "Настройки не загружены: программе передано файлов: 2, а открыть она может "
                       "только один:\nx\n/ih"}),
    CaseName);

}  // namespace
}  // namespace weektimer::testing
