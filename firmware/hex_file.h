// An Intel HEX file as read: every line in order up to the first end
// record, with the record it holds, and what follows that, which loaders
// never read.
//
// The file keeps views of the text that was read, so that text must outlive
// the file. Blank lines (nothing, or only blanks) after the first have no
// line of their own: they belong to the line before them, whose WithEnding
// holds them. Copying every line's WithEnding and then the Trailer gives
// back the text exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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

// One line of the file, its record checked and its fields read once.
struct THexLine {
  std::string_view Text;         // without its line end
  std::uint32_t EndingSize = 0;  // of its line end and the blank lines after it
  std::uint32_t Number = 0;      // in the text, 1-based, blank lines counted
  // The record of a line that starts with ":" (after blanks), with the base
  // and mode in force on the line; nothing for a text line such as the
  // heading of a saved code file.
  std::optional<THexRecord> Record;

  bool HasRecord() const { return Record.has_value(); }
  // The record's text, from its ":" to its checksum: without the blanks
  // around it and a byte order mark. Empty on a line without a record.
  std::string_view RecordText() const {
    if (!HasRecord()) return {};
    auto text = Text.substr(LeadingMark().size());
    while (IsBlank(text.front())) text.remove_prefix(1);
    while (IsBlank(text.back())) text.remove_suffix(1);
    return text;
  }
  // The line end alone: "\r\n", "\n", "\r", or "" on a last line without one.
  std::string_view Ending() const {
    const auto rest = std::string_view(Text.data() + Text.size(), EndingSize);
    return rest.substr(0, rest.starts_with("\r\n") ? 2 : (EndingSize > 0 ? 1 : 0));
  }
  // The line with its line end and the blank lines after it, as read.
  std::string_view WithEnding() const { return {Text.data(), Text.size() + EndingSize}; }
  // The byte order mark at the start of the first line, if there is one.
  std::string_view LeadingMark() const {
    return Number == 1 && Text.starts_with(ByteOrderMark) ? ByteOrderMark : std::string_view();
  }
  // A line that holds no record but text (the heading of a code file, a
  // comment): PIC tools refuse it.
  bool IsText() const {
    return !HasRecord() && Text.find_first_not_of(" \t") != std::string_view::npos;
  }
  // A record with blanks before its colon or after its checksum.
  bool HasBlanksAround() const {
    return HasRecord() && RecordText().size() + LeadingMark().size() != Text.size();
  }
};

class THexFile {
 public:
  std::string_view Text() const { return text_; }  // all of it, as read
  // The lines up to the end record, which is the last of them.
  // (A deque: it grows without moving what it holds, and needs no guess of
  // its size.)
  const std::deque<THexLine>& Lines() const { return lines_; }
  TLetterCase LetterCase() const { return letterCase_; }  // of the first hex letter in a record
  // What follows the end record's line (or its DOS end-of-file mark, where
  // one stands right after it on that line): a trailer of comments, more
  // end records, end-of-file marks, blank lines. Kept as it is.
  std::string_view Trailer() const { return trailer_; }
  // The number of the first line of the trailer that holds more than blanks
  // and end-of-file marks; 0 for none.
  std::size_t TrailerTextLine() const { return trailerTextLine_; }
  // The number of the first blank line before the end record, where gpsim
  // stops reading; 0 for none.
  std::size_t FirstBlankLine() const { return firstBlankLine_; }

 private:
  friend THexFile ReadHexFile(std::string_view text);

  std::string_view text_;
  std::deque<THexLine> lines_;
  TLetterCase letterCase_ = lcUpper;
  std::string_view trailer_;
  std::size_t trailerTextLine_ = 0;
  std::size_t firstBlankLine_ = 0;
};

// What is wrong with a refused file. The reader words nothing: the command
// line and the window each say it in their language from the kind and the
// values.
enum THexErrorKind {
  heBadCharacter,      // a character that is not a hex digit
  heOddDigits,         // an odd number of hex digits
  heTooShort,          // too short to hold the fields of a record
  heCountMismatch,     // the byte count does not match the line
  heBadChecksum,       // a checksum that does not match the bytes
  heUnknownType,       // a record type other than 00..05
  heBadAddressRecord,  // a 02 or 04 record without count 2 and offset 0
  heAfterEnd,          // a record after the end record (OtherLine: the end record's)
  heNoEnd,             // no end record
  heConflict,          // an address given two different values (Address)
  heTextLine,          // a line that is not a record, where only records may stand
  heTooLong,           // a line longer than any record
};

// A reason the reader refused a file, with the line it concerns; what() is
// only a short name.
class THexReadError : public std::runtime_error {
 public:
  THexReadError(std::size_t line, THexErrorKind kind, std::uint64_t address = 0)
      : std::runtime_error("Intel HEX file refused"), Line(line), Kind(kind), Address(address) {}
  std::size_t Line;
  THexErrorKind Kind;
  std::uint64_t Address;  // the address given twice, for heConflict
  // The line of the end record, for heAfterEnd; of the other value, for
  // heConflict.
  std::size_t OtherLine = 0;
  std::size_t Column = 0;  // 1-based, of the character, for heBadCharacter
  // What the line holds: the character (heBadCharacter), the number of
  // digits (heOddDigits) or of bytes (heTooShort), the byte count
  // (heCountMismatch), the checksum (heBadChecksum), the record type
  // (heUnknownType, heBadAddressRecord), the value here (heConflict).
  std::uint64_t Value = 0;
  // What that is held against: the data bytes on the line
  // (heCountMismatch), the checksum expected (heBadChecksum), the value on
  // OtherLine (heConflict).
  std::uint64_t OtherValue = 0;
};

}  // namespace weektimer
