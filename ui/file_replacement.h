// What the window's two writes into a file the user chose share: whether a
// file holds a firmware, why one cannot be written now, and replacing a file
// while its old version is kept beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/file_reader.h"
#include "files/file_writer.h"
#include "ui/captions.h"

namespace weektimer {

// Whether `bytes` read as Intel HEX hold data outside the EEPROM region, one
// byte in a record of any size being enough: a firmware, not a code file the
// window saved.
bool HoldsFirmware(std::string_view bytes);

// Where the old content of `path` is kept when it is replaced.
inline std::string BackupPath(const std::string& path) { return path + ".bak"; }

// Why `path` or its backup could not be written now, in the window's words;
// nothing when both can. Writes nothing.
std::optional<std::string> WhyNotWritable(const std::string& path);

// Replaces `path`, which held `oldBytes` when the user was asked, by
// `newBytes`, keeping `oldBytes` in the backup. On any failure, or when the
// file changed meanwhile, both files stay as they were: the reason.
std::optional<std::string> ReplaceKeepingBackup(const std::string& path,
                                                const std::string& oldBytes,
                                                std::string_view newBytes);

}  // namespace weektimer
