/*
 * Runs a node child process over two pipes and exchanges JSON with it, one line per command and
 * one line per answer. Browser() starts the child on first use and reaps it at program exit, so
 * state left by one test is there for the next. Do() blocks until a whole line has come and
 * reports failures without throwing, so its caller runs on with a null value.
 */
#include "tests/web/browser_driver.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace weektimer::testing {

TBrowserDriver::TBrowserDriver() {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("no pipe");
  child_ = ::fork();
  if (child_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[1]);
    ::close(out[0]);
    ::execlp(WEEKTIMER_NODE, WEEKTIMER_NODE, WEEKTIMER_WEB_DRIVER, WEEKTIMER_WEB_PAGE,
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  toDriver_ = in[1];
  fromDriver_ = out[0];
}

TBrowserDriver::~TBrowserDriver() {
  // End of input ends the driver, which closes the browser.
  ::close(toDriver_);
  ::close(fromDriver_);
  int status = 0;
  // Blocks until the child has exited, so the pipes must be closed first.
  if (child_ > 0) ::waitpid(child_, &status, 0);
}

nlohmann::json TBrowserDriver::Do(const nlohmann::json& command) {
  const std::string line = command.dump() + "\n";
  if (::write(toDriver_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    ADD_FAILURE() << "the browser driver is gone";
    return {};
  }
  std::size_t end;
  // An answer may span several reads; a line already in pending_ needs none.
  while ((end = pending_.find('\n')) == std::string::npos) {
    char buffer[65536];
    const ssize_t got = ::read(fromDriver_, buffer, sizeof buffer);
    if (got <= 0) {
      ADD_FAILURE() << "the browser driver ended during " << command.dump();
      return {};
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  auto answer = nlohmann::json::parse(pending_.substr(0, end));
  // Bytes after the newline stay for the next call.
  pending_.erase(0, end + 1);
  if (!answer.value("ok", false)) {
    ADD_FAILURE() << command.dump() << ": " << answer.value("error", std::string("?"));
    return {};
  }
  return answer;
}

TBrowserDriver& Browser() {
  // SIGPIPE would end the test program with a driver that died: a failed
  // write says so instead.
  static const bool ignored = (::signal(SIGPIPE, SIG_IGN), true);
  (void)ignored;
  static TBrowserDriver driver;
  return driver;
}

bool InFirefox() {
  const char* name = std::getenv("WEEKTIMER_BROWSER");
  return name != nullptr && std::string(name) == "firefox";
}

std::string Base64Bytes(const std::string& text) {
  static const std::string Digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const auto at = Digits.find(c);
    // Skips "=" padding and line breaks; fewer than 8 leftover bits are dropped.
    if (at == std::string::npos) continue;
    bits = (bits << 6) | static_cast<unsigned>(at);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // "Oj" is 14 and 35, so bits is 931 and count 12 - 8 = 4; 931 >> 4 is 58, ":". The mask
      // removes bytes already taken.
      bytes += static_cast<char>((bits >> count) & 0xFFu);
    }
  }
  return bytes;
}

}  // namespace weektimer::testing
