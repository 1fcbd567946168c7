// The window's Qt application as the program starts it: Qt's own texts are
// Russian under any locale, using the save dialog writes nothing but the
// file chosen, the dialogs do not start where the user cannot save, the
// file it is started with opens as `weektimer decode` reads it, and without
// a display the program says so. Its own main points HOME and
// XDG_CONFIG_HOME at an empty folder before Qt starts, as a user's first run
// would find them.
#include "ui/qt/qt_start.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "code_output/summary.h"
#include "files/file_writer.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/run_command.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/qt/qt_toolkit.h"

namespace weektimer::testing {
namespace {

namespace fs = std::filesystem;

// Set by main() before Qt starts and shared by the whole run, so whatever a test leaves there
// stays visible to the tests after it.
fs::path emptyHome;

// Every file and folder below `folder`.
std::vector<std::string> EverythingIn(const fs::path& folder) {
  std::vector<std::string> found;
  // This form of the iterator throws when the folder cannot be read, so a missing home fails the
  // test instead of passing as an empty one.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    found.push_back(entry.path().string());
  return found;
}

// A text with its accelerator marks and its shortcut ("\tCtrl+Z") taken out.
QString Words(const QString& text) { return text.section('\t', 0, 0).remove('&'); }

// Only the letters a to z in either case count: "6 byte" has some, while "6 байт", digits and
// punctuation have none.
bool HasLatinLetters(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Runs `act` on the next modal dialog once it shows, from the event loop
// of whatever waits for it.
void WhenModal(std::function<void(QWidget&)> act) {
  // Has to be called before the call that blocks, because the timer fires inside that call's own
  // event loop. While no modal widget is up it arms itself again every 10 ms, without a limit.
  QTimer::singleShot(10, [act = std::move(act)] {
    if (QWidget* modal = QApplication::activeModalWidget())
      act(*modal);
    else
      WhenModal(act);
  });
}

// Members are destroyed in reverse order, so the window goes before the toolkit that made it. The
// dialogs open in a scratch folder of their own and suggest "code.txt", which tests create
// beforehand when they need it to exist.
class QtStart : public ::testing::Test {
 protected:
  TSaveDialogSettings Dialog() const {
    return {"Сохранение конфигурации", {{"All", "*"}}, folder_.Path().string(), "code.txt"};
  }

  TQtToolkit toolkit_;
  std::unique_ptr<TWindow> window_ =
      toolkit_.CreateMainWindow({"test", "ICON0", {300, 200}, 0, 0, {}});
  TScratchFolder folder_;
};

TEST_F(QtStart, SaveDialogHasNoEnglishWord) {
  // The text is itself six bytes long, so the size column has a number of plain bytes to show, the
  // unit that is spelled out as a word.
  WriteFileBytes(folder_ / "a.txt", "6 byte");
  fs::create_directory(folder_ / "sub");
  QStringList english;
  WhenModal([&](QWidget& dialog) {
    // The list of files: sizes, types and dates of a file and a folder.
    auto* list = dialog.findChild<QTreeView*>();
    // A failure here is only recorded. An ASSERT would return from the lambda before reject(), and
    // ShowSaveDialog would then wait forever for an answer.
    if (!list) ADD_FAILURE() << "no list of files";
    // The folder is read in the background.
    if (list && !QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }))
      ADD_FAILURE() << "the folder was not read";
    // Column 0 is left out because it holds the names, and "a.txt" and "sub" are Latin by
    // themselves.
    for (int row = 0; list && row < list->model()->rowCount(list->rootIndex()); ++row)
      for (int column = 1; column < list->model()->columnCount(list->rootIndex()); ++column) {
        const QString text = list->model()->index(row, column, list->rootIndex()).data().toString();
        if (HasLatinLetters(text)) english << text;
      }
    for (const auto* label : dialog.findChildren<QLabel*>())
      if (HasLatinLetters(Words(label->text()))) english << label->text();
    // Buttons that show only an icon have no text, so their tool tips are looked at as well.
    for (const auto* button : dialog.findChildren<QAbstractButton*>())
      for (const QString& text : {button->text(), button->toolTip()})
        if (HasLatinLetters(Words(text))) english << text;
    qobject_cast<QDialog*>(&dialog)->reject();
  });
  // The lambda above runs inside this call, and its reject() is what makes the call return without
  // a file name.
  EXPECT_EQ(toolkit_.ShowSaveDialog(*window_, Dialog()), std::nullopt);
  EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
}

// Sizes in Russian units, up to the largest; sparse files, so that they take
// no room on the disk.
TEST_F(QtStart, SaveDialogGivesSizesInRussianUnits) {
  // One file for each unit, in steps of 1024: 1536 bytes are 1.5 * 1024 and show as "1,5 КБ", and
  // 5 << 20 bytes show as "5,0 МБ". Plain bytes carry no decimal place.
  const std::vector<std::pair<std::string, std::uintmax_t>> files = {
      {"a.txt", 6},
      {"b.txt", 1536},
      {"c.txt", std::uintmax_t{5} << 20},
      {"d.txt", std::uintmax_t{3} << 30},
      {"e.txt", std::uintmax_t{2} << 40}};
  for (const auto& [name, size] : files) {
    WriteFileBytes(folder_ / name, "");
    std::error_code error;
    // Growing an empty file writes no data. The form with an error code lets a file system that
    // refuses such a size, 2 TB for the last one, skip the test rather than fail it with an
    // exception.
    fs::resize_file(folder_ / name, size, error);
    if (error) GTEST_SKIP() << "no sparse file of " << size << " bytes here: " << error.message();
  }
  // Keyed by file name, so the order in which the dialog sorts its rows does not matter.
  std::map<std::string, std::string> sizes;
  WhenModal([&](QWidget& dialog) {
    auto* list = dialog.findChild<QTreeView*>();
    if (!list) ADD_FAILURE() << "no list of files";
    // Reads through `list`, so it may be called only after the check for null, as both uses below
    // do.
    const auto rows = [&] { return list->model()->rowCount(list->rootIndex()); };
    // The model fills in the background, and reading earlier would give fewer rows than there are
    // files.
    if (list && !QTest::qWaitFor([&] { return rows() == static_cast<int>(files.size()); }))
      ADD_FAILURE() << "the folder was not read";
    for (int row = 0; list && row < rows(); ++row) {
      const auto cell = [&](int column) {
        return list->model()->index(row, column, list->rootIndex()).data().toString().toStdString();
      };
      sizes[cell(0)] = cell(1);
    }
    qobject_cast<QDialog*>(&dialog)->reject();
  });
  EXPECT_EQ(toolkit_.ShowSaveDialog(*window_, Dialog()), std::nullopt);
  EXPECT_EQ(sizes, (std::map<std::string, std::string>{{"a.txt", "6 байт"},
                                                       {"b.txt", "1,5 КБ"},
                                                       {"c.txt", "5,0 МБ"},
                                                       {"d.txt", "3,0 ГБ"},
                                                       {"e.txt", "2,0 ТБ"}}));
}

TEST_F(QtStart, OverwriteQuestionIsRussian) {
  // The file has the name the dialog suggests, so accepting the dialog unchanged must raise the
  // question.
  WriteFileBytes(folder_ / "code.txt", "old");
  QString question;
  // The inner wait is armed before accept(), which does not return until the question is answered.
  // By the time it fires, the active modal widget is the question and no longer the dialog.
  WhenModal([&](QWidget& dialog) {
    // The question comes up inside accept(); answering it ends both.
    WhenModal([&](QWidget& box) {
      question = qobject_cast<QMessageBox*>(&box)->text();
      // After "No" the file dialog stays open for another name, so it is rejected too, or
      // ShowSaveDialog would not return.
      qobject_cast<QMessageBox*>(&box)->button(QMessageBox::No)->click();
      qobject_cast<QDialog*>(&dialog)->reject();
    });
    qobject_cast<QDialog*>(&dialog)->accept();
  });
  toolkit_.ShowSaveDialog(*window_, Dialog());
  // The name has to be in the text first, which shows that this is the overwrite question. It is
  // then cut out, since its own Latin letters would count as English.
  ASSERT_TRUE(question.contains("code.txt")) << question.toStdString();
  EXPECT_FALSE(HasLatinLetters(question.remove("code.txt"))) << question.toStdString();
  // Neither the question nor the dialog may touch the file that is already there.
  EXPECT_EQ(ReadFileBytes(folder_ / "code.txt"), "old");
}

TEST_F(QtStart, MessageBoxHasNoEnglishWord) {
  QStringList texts;
  WhenModal([&](QWidget& box) {
    for (const auto* button : box.findChildren<QAbstractButton*>()) {
      texts << button->text();
      // done() hides the box, so the buttons after this one are no longer visible and it is called
      // just once, while the loop still collects their texts.
      if (button->isVisible()) qobject_cast<QMessageBox*>(&box)->done(0);
    }
  });
  toolkit_.ShowMessageBox(window_.get(), "Код не сохранён.", "Ошибка сохранения");
  // Without this check a box with no buttons would pass, as the loop below would have nothing to
  // look at.
  ASSERT_FALSE(texts.isEmpty());
  for (const QString& text : texts)
    EXPECT_FALSE(HasLatinLetters(Words(text))) << text.toStdString();
}

TEST_F(QtStart, EntryFieldContextMenusAreRussian) {
  // Qt builds a shorter menu for a read-only field, without the entries that change the text, so
  // both kinds are checked.
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "editable");
    auto field =
        toolkit_.CreateEntryField(*window_, {{0, 0, 50, 20}, "12", {}, taLeft, 0, readOnly});
    auto* edit = qobject_cast<QLineEdit*>(QtWidget(*field));
    ASSERT_NE(edit, nullptr);
    // createStandardContextMenu() hands the menu over to the caller, who has to delete it.
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    for (const QAction* action : menu->actions())
      EXPECT_FALSE(HasLatinLetters(Words(action->text()))) << action->text().toStdString();
  }
}

TEST_F(QtStart, SaveDialogLeavesNothingInTheHome) {
  // Cancelled once, then confirmed, and the file saved.
  WhenModal([](QWidget& dialog) { qobject_cast<QDialog*>(&dialog)->reject(); });
  // A cancelled dialog is tried as well as a confirmed one, because Qt's file dialog may store its
  // state however it ends.
  EXPECT_EQ(toolkit_.ShowSaveDialog(*window_, Dialog()), std::nullopt);
  WhenModal([](QWidget& dialog) { qobject_cast<QDialog*>(&dialog)->accept(); });
  const auto chosen = toolkit_.ShowSaveDialog(*window_, Dialog());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(SaveFileUtf8(*chosen, "code"), std::nullopt);
  // The window is closed before the home is looked at, so that anything written on closing is
  // found too.
  window_.reset();

  EXPECT_EQ(ReadFileBytes(folder_ / "code.txt"), "code");
  // Qt's own file dialog normally keeps its history and layout in a settings file below
  // XDG_CONFIG_HOME, which main() has put inside this home. Even an empty folder left there fails
  // the test.
  EXPECT_EQ(EverythingIn(emptyHome), std::vector<std::string>{});
}

// Runs in the folder given, and goes back to the test's own folder after.
class StartFolder : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the process has left the scratch folder by the time
  // that is removed. The path is absolute and works even when the current folder no longer exists.
  ~StartFolder() override { fs::current_path(testFolder_); }
  static fs::path Current() { return fs::current_path(); }

  // Taken while the fixture is built, before the test body changes the folder.
  fs::path testFolder_ = fs::current_path();
  TScratchFolder scratch_;
};

TEST_F(StartFolder, FromTheProgramsOwnFolderTheDialogsStartInTheHome) {
  // The running program is this test, so its own folder is the one that holds the test's binary.
  fs::current_path(QCoreApplication::applicationDirPath().toStdString());
  LeaveProgramFolder();
  // The home is what HOME names, and main() has pointed that at the empty folder.
  EXPECT_EQ(Current(), emptyHome);
}

TEST_F(StartFolder, FromAFolderThatIsGoneTheDialogsStartInTheHome) {
  fs::create_directory(scratch_ / "gone");
  fs::current_path(scratch_ / "gone");
  // Linux lets a process remove the folder it stands in. The process then has no valid current
  // folder, and asking for it fails.
  fs::remove(scratch_ / "gone");
  LeaveProgramFolder();
  EXPECT_EQ(Current(), emptyHome);
}

TEST_F(StartFolder, FromAnotherFolderTheUserMayWriteTheDialogsStartThere) {
  fs::current_path(scratch_.Path());
  LeaveProgramFolder();
  // A folder that exists, can be written and is not the program's own is kept as it is.
  EXPECT_EQ(Current(), scratch_.Path());
}

struct TArgumentCase {
  const char* Name;
  std::string Given;
  std::string Passed;  // "@" stands for the current folder
};

class ProgramArgumentsTest : public ::testing::TestWithParam<TArgumentCase> {};

TEST_P(ProgramArgumentsTest, RelativeNamesBecomeAbsoluteWithTheirBytes) {
  // argv holds pointers to writable characters, so both arguments live in local strings that last
  // through the call.
  std::string program = "weektimer-calc";
  std::string given = GetParam().Given;
  char* argv[] = {program.data(), given.data(), nullptr};
  std::string passed = GetParam().Passed;
  // With "/tmp/t" as the current folder, "@/fw.hex" becomes "/tmp/t/fw.hex". It is worked out at
  // run time because the folder depends on where the tests are started.
  if (passed.starts_with("@")) passed.replace(0, 1, fs::current_path().string());
  // The program's own name, argv[0], is not part of the result.
  EXPECT_EQ(ProgramArguments(2, argv), std::vector<std::string>{passed});
}

// "/ih" begins with a slash and so passes unchanged, which it must, because RunProgram knows the
// switch only in exactly that form. An empty argument stays empty and does not turn into the
// current folder.
INSTANTIATE_TEST_SUITE_P(
    Names, ProgramArgumentsTest,
    ::testing::Values(TArgumentCase{"Relative", "fw.hex", "@/fw.hex"},
                      TArgumentCase{"InAFolder", "sub/fw.hex", "@/sub/fw.hex"},
                      TArgumentCase{"Absolute", "/srv/timer/fw.hex", "/srv/timer/fw.hex"},
                      TArgumentCase{"Cyrillic", "прошивка таймера.hex", "@/прошивка таймера.hex"},
                      // Linux names are bytes: one from a Windows-1251 disk opens too.
                      TArgumentCase{"NotUtf8", "\xEF\xF0\xEE\xF8\xE8\xE2\xEA\xE0.hex",
                                    "@/\xEF\xF0\xEE\xF8\xE8\xE2\xEA\xE0.hex"},
                      TArgumentCase{"InfoSwitch", "/ih", "/ih"}, TArgumentCase{"Empty", "", ""}),
    CaseName);

// The program as main() runs it on Qt's widgets, started with `arguments`:
// what the summary line shows once it holds `awaited` (or, where a message
// box comes, the defaults after it), and what the box said. The test closes
// the window then.
struct TStartSeen {
  // The text at the last look before the window was closed, so after a timeout it is whatever was
  // showing then.
  std::string Summary;
  QString MessageTitle;
  QString Message;
};

TStartSeen RunStartedWith(const std::vector<std::string>& arguments, const std::string& awaited,
                          bool messageAwaited) {
  TStartSeen seen;
  TQtToolkit toolkit;
  QTimer watch;
  int ticks = 0;
  // RunProgram does not return until the window closes, so all watching happens in this timer. It
  // also ticks inside the message box's own event loop, which is how the box gets answered.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // A box is dealt with first and the tick ends there. The window is read only on a later tick,
    // when the box is gone and the defaults behind it can be checked.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen.MessageTitle = box->windowTitle();
      seen.Message = box->text();
      box->done(0);
      return;
    }
    QWidget* window = nullptr;
    // Found by its caption among the visible windows, since the test has no other hold on a window
    // that RunProgram creates.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->windowTitle().toStdString() == WindowCaption())
        window = widget;
    if (!window) return;
    for (const auto* line : window->findChildren<QLineEdit*>())
      if (line->isReadOnly()) seen.Summary = line->text().toStdString();
    // The defaults are on show before the message comes, so with a message awaited the summary
    // alone would end the run too early.
    const bool done = messageAwaited ? !seen.Message.isEmpty() && seen.Summary == awaited
                                     : seen.Summary == awaited;
    // Gives up after 500 ticks of 20 ms, about 10 s, not counting those spent on a box or before
    // the window shows. The window is closed then too, and the caller's comparison reports what
    // was missing.
    if (done || ++ticks > 500) window->close();
  });
  watch.start(20);
  EXPECT_EQ(RunProgram(toolkit, arguments), 0);
  return seen;
}

// What the command line makes of the file: decode -f json | encode -f summary.
std::string SummaryByTheCommandLine(const fs::path& file) {
  // The file goes through both commands: decode turns it into JSON, and encode reads that from its
  // standard input, named "-", and prints the summary.
  TCommandRun decode;
  decode.Args = {"decode", "-f", "json", file.string()};
  const auto json = RunCommand(WEEKTIMER_COMMAND, decode);
  // The command's error text goes into the failure message, since otherwise a refused file would
  // show up only as a wrong summary later.
  EXPECT_EQ(json.ExitStatus, 0) << json.Err;
  TCommandRun encode;
  encode.Args = {"encode", "-", "-f", "summary"};
  encode.Input = json.Out;
  auto summary = RunCommand(WEEKTIMER_COMMAND, encode).Out;
  while (!summary.empty() && (summary.back() == '\n' || summary.back() == '\r')) summary.pop_back();
  return summary;
}

class StartedWithAFile : public ::testing::Test {
 protected:
  // The summary of default settings, which the window shows until a file has been opened and keeps
  // when the file is refused.
  const std::string defaults_ = SummaryText(ValueTexts({}));
  TScratchFolder folder_;
};

TEST_F(StartedWithAFile, ShowsWhatTheCommandLineDecodes) {
  for (const char* fixture : {"crlf_16.hex", "code_file.txt"}) {
    SCOPED_TRACE(fixture);
    // The copy gets a name with a space and Cyrillic letters, so the path has to survive both the
    // command line and the window.
    const fs::path file = folder_ / (std::string("прошивка таймера ") + fixture);
    WriteFileBytes(file, ReadFileBytes(fs::path(WEEKTIMER_FIRMWARE_FIXTURES) / fixture));
    const std::string expected = SummaryByTheCommandLine(file);
    // A failed command would give an empty or short text, and this stops the test before it
    // compares the window with that.
    ASSERT_EQ(expected.size(), SummaryTextLength);
    // If the file held the defaults, the run would end at the first look, before the file was
    // opened, and prove nothing.
    ASSERT_NE(expected, defaults_);
    const TStartSeen seen = RunStartedWith({file.string()}, expected, false);
    EXPECT_EQ(seen.Summary, expected);
    EXPECT_TRUE(seen.Message.isEmpty()) << seen.Message.toStdString();
  }
}

TEST_F(StartedWithAFile, ARefusedOneLeavesTheDefaultsWithTheMessage) {
  const fs::path bad = folder_ / "неверная.hex";
  // The first record's bytes 01 00 00 00 00 add up to 0x01, so its checksum has to be 0x100 - 0x01
  // = 0xFF, and the FE given is wrong. The second record is a correct end of file, leaving only
  // one thing to refuse.
  WriteFileBytes(bad, ":0100000000FE\r\n:00000001FF\r\n");
  const struct {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Message;
  } cases[] = {
      {"BadChecksum",
       {bad.string()},
       "Настройки не загружены из файла\n" + bad.string() +
           ":\nстрока 1: неверная контрольная сумма 0xFE, ожидалась 0xFF"},
      {"Folder",
       {folder_.Path().string()},
       "Настройки не загружены из файла\n" + folder_.Path().string() + ":\nэто папка"},
      {"TwoFiles",
       {bad.string(), bad.string()},
       "Настройки не загружены: программе передано файлов: 2, а открыть она может только "
       "один:\n" +
           bad.string() + "\n" + bad.string()},
  };
  // The same path given twice still counts as two files, and the message lists it twice.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    // Waits for the message first and then for the defaults, so a program that stayed silent would
    // run into the time limit and fail on the empty message.
    const TStartSeen seen = RunStartedWith(row.Arguments, defaults_, true);
    EXPECT_EQ(seen.Message.toStdString(), row.Message);
    EXPECT_EQ(seen.MessageTitle.toStdString(), "Загрузка конфигурации");
    EXPECT_EQ(seen.Summary, defaults_);
  }
}

// The environment variables named unset while the test runs.
class Unset {
 public:
  // Each value is copied before the variable is unset, because the pointer from getenv() need not
  // stay valid after that. A missing variable is stored as nullopt, which keeps it apart from one
  // set to an empty text.
  explicit Unset(const std::vector<std::string>& names) {
    for (const auto& name : names) {
      const char* value = std::getenv(name.c_str());
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name.c_str());
    }
  }
  // Variables that did not exist before are unset again, which also clears those the test body has
  // set in the meantime.
  ~Unset() {
    for (const auto& [name, value] : saved_)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
  }
  // A copy would put the old values back a second time, at a moment when the test may have set
  // others.
  Unset(const Unset&) = delete;
  Unset& operator=(const Unset&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct TNoDisplayCase {
  const char* Name;
  std::vector<std::string> Args;
};

class NoDisplay : public ::testing::TestWithParam<TNoDisplayCase> {};

TEST_P(NoDisplay, TheWindowSaysSoInOneLineAndEnds) {
  // QT_QPA_PLATFORM has to go as well: main() sets it to "offscreen" where it is empty, and with
  // that platform no display is needed.
  const Unset unset({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  TCommandRun run;
  run.Args = GetParam().Args;
  const TCommandResult result = RunCommand(WEEKTIMER_CALC, run);
  // No signal means that the program ended by itself. Qt left to find out on its own aborts the
  // process when no platform can be started.
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err,
            "weektimer-calc: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
            "the command line is weektimer\n");
}

// The information box is a window too, so "/ih" needs a display just as the plain start does.
INSTANTIATE_TEST_SUITE_P(Arguments, NoDisplay,
                         ::testing::Values(TNoDisplayCase{"None", {}},
                                           TNoDisplayCase{"InfoSwitch", {"/ih"}}),
                         CaseName);

// The steps build on each other. With nothing set there is a message; "offscreen" needs no display
// and removes it; "xcb" needs one and brings it back; and WAYLAND_DISPLAY, set while "xcb" is
// still chosen, removes it again.
TEST(NoDisplayMessage, NoneWhereAPlatformWithoutADisplayIsChosen) {
  const Unset unset({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  EXPECT_NE(NoDisplayMessage(), std::nullopt);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  EXPECT_EQ(NoDisplayMessage(), std::nullopt);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  EXPECT_NE(NoDisplayMessage(), std::nullopt);
  ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  EXPECT_EQ(NoDisplayMessage(), std::nullopt);
}

}  // namespace
}  // namespace weektimer::testing

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs neither Qt nor a home, so it ends here before either is set up.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Set only where it is empty, so a run can still choose another platform. Like the other
  // variables it has to be in place before QApplication is created, which reads it on starting.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Whatever the locale of the machine, Qt's texts must come out Russian.
  ::setenv("LANG", "C", 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LANGUAGE");
  // Declared before the application, so the folder is removed only after Qt has shut down.
  weektimer::testing::TScratchFolder home;
  weektimer::testing::emptyHome = home.Path();
  ::setenv("HOME", home.Path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home.Path() / ".config").c_str(), 1);
  // Without these variables the standard places for data, cache and state lie below HOME, so
  // anything written to them ends up in the folder that the tests look through.
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) ::unsetenv(name);
  QApplication application(argc, argv);
  // The locale is "C" by now, so the Russian texts that the tests expect have to come from this
  // call and not from the machine's settings.
  weektimer::PrepareQtApplication();
  return RUN_ALL_TESTS();
}
