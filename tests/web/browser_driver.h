// The calculator page in a real browser, for the web tests: tests/web/driver.mjs
// runs under node and drives weektimer.html in Debian's chromium; this end
// sends it one command at a time and reads its answer.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>

namespace weektimer::testing {

class TBrowserDriver {
 public:
  // Starts the driver on the page; the first "open" opens the calculator.
  TBrowserDriver();
  ~TBrowserDriver();
  TBrowserDriver(const TBrowserDriver&) = delete;
  TBrowserDriver& operator=(const TBrowserDriver&) = delete;

  // Sends the command and waits for its answer; a failed command fails the
  // test with the driver's words and gives an empty answer.
  nlohmann::json Do(const nlohmann::json& command);

 private:
  pid_t child_ = -1;
  int toDriver_ = -1;
  int fromDriver_ = -1;
  std::string pending_;  // read past the last answer
};

// The one driver all tests of a program share: a browser starts once.
TBrowserDriver& Browser();

// Whether the tests run in firefox-esr (WEEKTIMER_BROWSER=firefox), not chromium.
bool InFirefox();

// The bytes of a base64 answer.
std::string Base64Bytes(const std::string& text);

}  // namespace weektimer::testing
