// Writing a file so that it is either wholly replaced or left as it was.
//
// The bytes go to a temporary file in the target's folder, which is flushed
// to disk and then renamed over the target. On any failure the temporary file
// is removed and the target keeps its old content; the caller gets the reason
// to show. Used for the code file and for every file the command line writes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace weektimer {

struct TFileError {
  std::filesystem::path Path;
  std::string Reason;  // the system's words, e.g. "No space left on device"

  // "PATH: REASON", for messages.
  std::string Message() const;
};

// Writes `bytes` to `target`, replacing it atomically. Nothing on success.
std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              std::string_view bytes);

// Takes the content piece by piece, in order.
using TPieceWriter = std::function<void(std::string_view)>;

// The same for content made piece by piece, so that it need not be held
// whole: `produce` hands every piece to the writer it is given. When it
// throws, the target keeps its old content and the exception goes on.
std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              const std::function<void(const TPieceWriter&)>& produce);

}  // namespace weektimer
