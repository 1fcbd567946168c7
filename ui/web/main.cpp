// weektimer.html: the calculator window in a page.
#include "ui/main_window.h"
#include "ui/web/web_toolkit.h"

int main() {
  // The page keeps the window for as long as it is open: main() returns and
  // the browser's own loop delivers the events, the timers' first.
  static weektimer::TWebToolkit toolkit;
  static weektimer::TMainWindow window(toolkit);
  window.Show();
  return 0;
}
