// The part of the writer that every system shares: the words of a failure.
#include "files/file_writer.h"

namespace weektimer {

std::string TWriteFailure::Text() const {
  std::string text = Reason;
  if (!LinkedTo.empty()) text += " (the link leads to " + LinkedTo + ")";
  if (OldContent == ocWrittenBack) text += "; the old content was written back";
  if (OldContent == ocLost) text += "; the old content could not be written back";
  return text;
}

}  // namespace weektimer
