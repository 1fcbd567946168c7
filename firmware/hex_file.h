// An Intel HEX file as read: every line in order, with the record it holds.
//
// The lines are views into the text that was read, so that text must outlive
// the file. Copying a line's Text and Ending gives back its bytes exactly.
// The records' data lie in one buffer of the file's own, not one per record:
// a large file then takes little more memory than its text. The file can be
// moved, not copied, so that those views stay valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/hex_record.h"

namespace weektimer {

// A UTF-8 byte order mark, accepted at the very start of a file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct THexLine {
  std::size_t Number = 0;   // 1-based
  std::string_view Text;    // without its line end
  std::string_view Ending;  // "\r\n", "\n", "\r", or "" on a last line without one
  // The record of a line that starts with ":" (after blanks); nothing for a
  // text line such as the heading of a saved code file.
  std::optional<THexRecord> Record;
  // Where the record's characters lie in Text; blanks around it are kept.
  std::size_t RecordBegin = 0;
  std::size_t RecordEnd = 0;
};

struct THexFile {
  THexFile() = default;
  THexFile(THexFile&&) = default;
  THexFile& operator=(THexFile&&) = default;
  THexFile(const THexFile&) = delete;
  THexFile& operator=(const THexFile&) = delete;

  std::vector<THexLine> Lines;
  std::vector<std::uint8_t> DataBytes;  // every record's data, in line order
  std::size_t EndLine = 0;          // index in Lines of the end record
  TLetterCase LetterCase = lcUpper;  // of the first hex letter in a record
};

// A reason the reader refused a file, with the line it concerns.
class THexReadError : public std::runtime_error {
 public:
  THexReadError(std::size_t line, const std::string& reason)
      : std::runtime_error(reason), Line(line) {}
  std::size_t Line;
};

}  // namespace weektimer
