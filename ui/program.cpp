#include "ui/program.h"

#include "ui/captions.h"
#include "ui/main_window.h"

namespace weektimer {

int RunProgram(TToolkit& toolkit, const std::vector<std::string>& arguments) {
  // Only the first argument counts, and only exactly as written.
  if (!arguments.empty() && arguments.front() == InfoSwitch) {
    toolkit.ShowMessageBox(nullptr, InfoText, InfoTitle);
    return 0;
  }
  TMainWindow window(toolkit);
  window.OpenAfterStart(arguments);
  window.Show();
  toolkit.RunMessageLoop();
  // Nothing is saved at the end.
  return 0;
}

}  // namespace weektimer
