// An Intel HEX file as read: every line in order, with the record it holds.
//
// The file keeps a view of the text that was read, so that text must outlive
// the file. Per line it keeps only where the line starts and the extended
// address in force there; a line, its record and the record's data are made
// again from the text when asked for. Blank lines (nothing, or only blanks)
// after the first have no line of their own: they belong to the line before
// them, as LineWithEnding gives it. A large file then takes little more
// memory than its text. Copying every LineWithEnding gives back the text
// exactly.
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

// The blanks a line may have around its record.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One line, made on request; its views point into the text that was read.
struct THexLine {
  std::string_view Text;    // without its line end
  std::string_view Ending;  // "\r\n", "\n", "\r", or "" on a last line without one
  // The record of a line that starts with ":" (after blanks); nothing for a
  // text line such as the heading of a saved code file.
  std::optional<THexRecord> Record;
  // Where the record's characters lie in Text; blanks around it are kept.
  std::size_t RecordBegin = 0;
  std::size_t RecordEnd = 0;
};

class THexFile {
 public:
  std::size_t LineCount() const { return lines_.size(); }
  std::string_view Text() const { return text_; }  // all of it, as read
  // Line `index` (0-based), made from the text: a value, not a reference.
  THexLine Line(std::size_t index) const;
  // Its number in the text (1-based), blank lines counted: for messages, as
  // it is counted from the start of the text.
  std::size_t LineNumber(std::size_t index) const;
  // The text of line `index` with its line end and the blank lines after it,
  // exactly as read: for copying a line without making it.
  std::string_view LineWithEnding(std::size_t index) const {
    const std::size_t next = index + 1 < lines_.size() ? lines_[index + 1].Begin : text_.size();
    return text_.substr(lines_[index].Begin, next - lines_[index].Begin);
  }
  // The extended address in force on line `index`: no byte of a record on
  // it lies below this.
  std::uint32_t LineBase(std::size_t index) const { return lines_[index].Base; }
  std::size_t EndLine() const { return endLine_; }        // index of the end record
  TLetterCase LetterCase() const { return letterCase_; }  // of the first hex letter in a record
  // A line the reader marked: its index and its number in the text.
  struct TMarkedLine {
    std::size_t Index;
    std::size_t Number;
  };
  // In order, the lines that hold no record but text (the heading of a code
  // file, a comment): PIC tools refuse them.
  const std::vector<TMarkedLine>& TextLines() const { return textLines_; }
  // In order, the record lines with blanks before the colon or after the
  // checksum.
  const std::vector<TMarkedLine>& BlankedLines() const { return blankedLines_; }

 private:
  friend THexFile ReadHexFile(std::string_view text);

  // 16 bytes a line, where a line of 16 data bytes is 45 or so of text; none
  // for a blank line.
  struct TLineStart {
    std::size_t Begin;   // of the line in the text
    std::uint32_t Base;  // the extended address in force on the line
    TAddressMode Mode;
  };
  std::string_view text_;
  std::vector<TLineStart> lines_;
  std::vector<TMarkedLine> textLines_;
  std::vector<TMarkedLine> blankedLines_;
  std::size_t endLine_ = 0;
  TLetterCase letterCase_ = lcUpper;
};

// What is wrong with a refused file, for messages in other words than the
// reason's.
enum THexErrorKind {
  heBadCharacter,      // a character that is not a hex digit
  heOddDigits,         // an odd number of hex digits
  heTooShort,          // too short to hold the fields of a record
  heCountMismatch,     // the byte count does not match the line
  heBadChecksum,       // a checksum that does not match the bytes
  heUnknownType,       // a record type other than 00..05
  heBadAddressRecord,  // a 02 or 04 record without count 2 and offset 0
  heAfterEnd,          // a record after the end record
  heNoEnd,             // no end record
  heConflict,          // an address given two different values (Address)
  heTextLine,          // a line that is not a record, where only records may stand
  heTooLong,           // a line longer than any record
};

// A reason the reader refused a file, with the line it concerns.
class THexReadError : public std::runtime_error {
 public:
  THexReadError(std::size_t line, THexErrorKind kind, const std::string& reason,
                std::uint64_t address = 0)
      : std::runtime_error(reason), Line(line), Kind(kind), Address(address) {}
  std::size_t Line;
  THexErrorKind Kind;
  std::uint64_t Address;  // the address given twice, for heConflict
};

}  // namespace weektimer
