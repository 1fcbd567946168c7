// weektimer interrupted while it writes a large file: by a signal that ends
// it, or by the file-size limit. Either way the old target stays whole and no
// temporary file stays behind.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace weektimer {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;

const std::string OldTarget = ":00000001FF\r\n";

std::string Record(unsigned type, unsigned offset, const std::vector<unsigned char>& data) {
  std::vector<unsigned char> body{
      static_cast<unsigned char>(data.size()), static_cast<unsigned char>(offset >> 8),
      static_cast<unsigned char>(offset & 0xFF), static_cast<unsigned char>(type)};
  body.insert(body.end(), data.begin(), data.end());
  unsigned sum = 0;
  std::string line = ":";
  char hex[3];
  for (unsigned char byte : body) {
    std::snprintf(hex, sizeof hex, "%02X", byte);
    line += hex;
    sum += byte;
  }
  std::snprintf(hex, sizeof hex, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return line + hex + "\r\n";
}

// A firmware file of some 9 MB: its EEPROM region and 48 times the same
// block of 64 KiB around it (the same bytes given again are no conflict,
// and a classic PIC16 file holds nothing from 0x10000 on), so that writing
// the patched copy takes a while.
const std::string& LargeFirmware() {
  static const std::string text = [] {
    std::string block;
    std::vector<unsigned char> data(16);
    for (unsigned offset = 0; offset < 0x10000; offset += 16) {
      if (offset >= 0x4200 && offset < 0x4300) continue;
      for (unsigned i = 0; i < 16; ++i) data[i] = static_cast<unsigned char>(offset + i);
      block += Record(0, offset, data);
    }
    std::string hex = Record(0, 0x4200, std::vector<unsigned char>(16, 0));
    for (unsigned copy = 1; copy <= 48; ++copy) hex += Record(4, 0, {0, 0}) + block;
    return hex + ":00000001FF\r\n";
  }();
  return text;
}

class InterruptedPatch : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(firmware_, LargeFirmware());
    WriteFileBytes(target_, OldTarget);
  }
  void ExpectNothingChanged() {
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"large.hex", "out.hex"}));
    EXPECT_EQ(ReadFileBytes(target_), OldTarget);
  }
  std::vector<std::string> Arguments() const {
    return {"patch", firmware_.string(), "-c", "5", "-o", target_.string()};
  }

  testing::TScratchFolder folder_;
  const std::filesystem::path firmware_ = folder_ / "large.hex";
  const std::filesystem::path target_ = folder_ / "out.hex";
};

bool TemporaryFileIn(const std::filesystem::path& folder) {
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(entries))
    found = found || (entry->d_name[0] == '.' && std::string(entry->d_name).size() > 2);
  ::closedir(entries);
  return found;
}

class SignalledPatch : public InterruptedPatch, public ::testing::WithParamInterface<int> {};

TEST_P(SignalledPatch, EndsByTheSignalAndLeavesNoTemporaryFile) {
  std::vector<std::string> words{WEEKTIMER_BINARY};
  for (const auto& argument : Arguments()) words.push_back(argument);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The write lasts a few milliseconds: on a busy machine this process may
  // look again only after it has ended. Such a run says nothing of the
  // signal, so the files are set up again and it runs once more.
  constexpr int Tries = 20;
  int status = 0;
  bool signalled = false;
  for (int attempt = 0; attempt < Tries && !signalled; ++attempt) {
    WriteFileBytes(target_, OldTarget);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As a shell starts it: default actions, nothing blocked.
      ::signal(GetParam(), SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    // The signal goes once the temporary file is there, in the middle of the write.
    bool ended = false;
    while (!TemporaryFileIn(folder_.Path()))
      if ((ended = ::waitpid(child, &status, WNOHANG) == child)) break;
    if (ended) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      continue;
    }
    ASSERT_EQ(::kill(child, GetParam()), 0);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The signal may still come after the write has ended, the new file in
    // place: a run that says nothing of the signal either.
    signalled = !WIFEXITED(status) && ReadFileBytes(target_) == OldTarget;
  }
  ASSERT_TRUE(signalled) << "every write of " << Tries << " ended before the signal came";

  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
  ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledPatch, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

// As under `ulimit -f 1024`: the write fails and says so; the program is not
// killed by SIGXFSZ.
TEST_F(InterruptedPatch, FileSizeLimitIsAFailedWrite) {
  const auto result = testing::RunCommand(WEEKTIMER_BINARY, {Arguments(), {}, {}, 1 << 20});
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Err, "weektimer: " + target_.string() + ": File too large\n");
  ExpectNothingChanged();
}

}  // namespace
}  // namespace weektimer
