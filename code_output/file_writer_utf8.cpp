// The parts of the writer that every system shares: the words of a failure
// and the forms on UTF-8 names.
#include "code_output/file_writer.h"

namespace weektimer {

std::string TWriteFailure::Text() const {
  std::string text = Reason;
  if (!LinkedTo.empty()) text += " (the link leads to " + LinkedTo + ")";
  if (OldContent == ocWrittenBack) text += "; the old content was written back";
  if (OldContent == ocLost) text += "; the old content could not be written back";
  return text;
}

std::optional<TWriteFailure> SaveFileUtf8(std::string_view target, std::string_view bytes) {
  return SaveFileUtf8(target, [bytes](const TPieceWriter& write) { write(bytes); });
}

}  // namespace weektimer
