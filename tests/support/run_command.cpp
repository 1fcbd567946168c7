/*
 * Runs a child process by fork and execve, with three pipes for its standard streams, and collects
 * what it prints and how it ended. RunCommand prepares the arguments and pipes, StartChild turns
 * the forked copy into the program, and the parent serves the pipes in one poll loop until both
 * outputs end; only then does it wait for the child. PythonWithIntelHex takes the same path to try
 * an import.
 */
#include "tests/support/run_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace weektimer::testing {

namespace {

struct TPipe {
  int Read = -1;
  int Write = -1;
  bool Open() {
    int ends[2];
    // Close-on-exec keeps the pipe ends themselves out of the program; the copies dup2 makes in
    // StartChild lack the flag and stay open.
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    Read = ends[0];
    Write = ends[1];
    return true;
  }
};

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void StartChild(const std::filesystem::path& program, char* const* argv,
                             const TCommandRun& run, TPipe& in, TPipe& out, TPipe& err) {
  ::signal(SIGPIPE, SIG_DFL);
  if (::dup2(in.Read, STDIN_FILENO) < 0 || ::dup2(out.Write, STDOUT_FILENO) < 0 ||
      ::dup2(err.Write, STDERR_FILENO) < 0)
    ::_exit(127);
  // The folder changes before the files are opened and the program is executed, so relative paths
  // for these start from WorkingFolder.
  if (!run.WorkingFolder.empty() && ::chdir(run.WorkingFolder.c_str()) != 0) ::_exit(127);
  if (run.InputFile) {
    const int fd = ::open(run.InputFile->c_str(), O_RDONLY);
    if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) ::_exit(127);
    ::close(fd);
  }
  if (run.NoInput) ::close(STDIN_FILENO);
  if (run.OutputFile) {
    const int fd = ::open(run.OutputFile->c_str(), O_WRONLY);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(127);
    ::close(fd);
  }
  if (run.MemoryLimit) {
    const rlimit limit{*run.MemoryLimit, *run.MemoryLimit};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
  }
  if (run.FileSizeLimit) {
    const rlimit limit{*run.FileSizeLimit, *run.FileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
  }
  ::execve(program.c_str(), argv, environ);
  ::_exit(127);
}

}  // namespace

TCommandResult RunCommand(const std::filesystem::path& program, const TCommandRun& run) {
  TCommandResult result;
  // A child that exits before reading all of its input must not kill us.
  ::signal(SIGPIPE, SIG_IGN);

  // Built before the fork, because the child must not allocate. argv points into these strings, so
  // they must stay unchanged until execve.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), run.Args.begin(), run.Args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  TPipe in, out, err;
  if (!in.Open() || !out.Open() || !err.Open()) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  if (pid == 0) StartChild(program, argv.data(), run, in, out, err);

  CloseFd(in.Read);
  // If the parent kept a write end, read would never report the end of the output and the loop
  // below would not finish.
  CloseFd(out.Write);
  CloseFd(err.Write);
  ::fcntl(in.Write, F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  if (run.Input.empty()) CloseFd(in.Write);

  // Feed the input and drain both outputs together, so that a child blocked
  // on a full pipe never waits for us while we wait for it.
  while (out.Read >= 0 || err.Read >= 0) {
    // poll skips an entry with a negative descriptor and sets its revents to 0, so ends closed by
    // CloseFd drop out.
    pollfd fds[3] = {{out.Read, POLLIN, 0}, {err.Read, POLLIN, 0}, {in.Write, POLLOUT, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      break;
    }
    if (fds[2].revents != 0) {
      // The pipe is non-blocking, so a write takes what fits and `written` marks where the next
      // one starts: with 100000 bytes of input and 65536 accepted, the next write offers 34464.
      const ssize_t n = ::write(in.Write, run.Input.data() + written, run.Input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) CloseFd(in.Write);  // EPIPE: the child stopped reading
      if (written == run.Input.size()) CloseFd(in.Write);
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up without data sets revents too; read then returns 0 and the end is closed.
      if (fds[i].revents == 0) continue;
      int& fd = i == 0 ? out.Read : err.Read;
      std::string& text = i == 0 ? result.Out : result.Err;
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0)
        text.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        CloseFd(fd);
    }
  }
  // Input may be left over when both outputs have ended. Closing the pipe gives a child that still
  // reads its end of file, so that it can finish and waitpid can return.
  CloseFd(in.Write);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.ExitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  // StartChild exits with 127 when one of its steps fails, execve included, so this status without
  // any output counts as a failed start.
  if (result.ExitStatus == 127 && result.Out.empty() && result.Err.empty())
    ADD_FAILURE() << program << " could not be started";
  return result;
}

std::optional<std::filesystem::path> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const auto candidate = std::filesystem::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> PythonWithIntelHex() {
  // The interpreter the build found (tests/support/CMakeLists.txt).
  const std::filesystem::path python = WEEKTIMER_PYTHON3;
  if (::access(python.c_str(), X_OK) != 0) return std::nullopt;
  if (RunCommand(python, TCommandRun{{"-c", "import intelhex"}}).ExitStatus != 0)
    return std::nullopt;
  return python;
}

}  // namespace weektimer::testing
