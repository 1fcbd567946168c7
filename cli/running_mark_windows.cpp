#include <windows.h>

#include "cli/running_mark.h"

namespace weektimer {

void MarkRunning() {
  // Closed by Windows when the process ends; where another user's program
  // made it first, this one is refused, and the installer sees theirs.
  CreateMutexW(nullptr, FALSE, L"Global\\" WEEKTIMER_RUNNING_MARK);
}

}  // namespace weektimer
