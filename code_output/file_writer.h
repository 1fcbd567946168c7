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

#include "intel_hex/piece_writer.h"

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

// The same for content made piece by piece, so that it need not be held
// whole: `produce` hands every piece to the writer it is given. When it
// throws, the target keeps its old content and the exception goes on.
using TPieceProducer = std::function<void(const TPieceWriter&)>;
std::optional<TFileError> WriteFileAtomically(const std::filesystem::path& target,
                                              const TPieceProducer& produce);

// The same for a file name in UTF-8; on failure, the text of
// TFileError::Message(). On Windows this one needs nothing of
// std::filesystem, whose conversions of names bring all of the C++ locales
// into a static executable: the window's program stays small with it.
std::optional<std::string> WriteFileAtomicallyUtf8(std::string_view target, std::string_view bytes);

#ifdef _WIN32
// The Windows implementation of both, on the system's own UTF-16 names: the
// reason of a failure.
std::optional<std::string> WriteFileAtomicallyWide(const std::wstring& target,
                                                   const TPieceProducer& produce);
#endif

}  // namespace weektimer
