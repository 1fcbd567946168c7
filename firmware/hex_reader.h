// Reading an Intel HEX file.
//
// Accepted: record types 00 (data), 01 (end of file), 02 (extended segment
// address), 03 and 05 (start addresses: kept, not used) and 04 (extended
// linear address); LF, CR LF and CR line ends, mixed too; hex digits in
// either case; blanks around a record; text lines that do not start with ":"
// (the heading of a saved code file, blank lines), which are passed over; a
// UTF-8 byte order mark at the start.
//
// Refused, with the line concerned: a character that is not a hex digit, an
// odd number of digits, a record too short to hold its fields, a byte count
// that does not match the line, a bad checksum (found and expected value), an
// unknown record type, a 02 or 04 record whose count is not 2 or whose offset
// is not 0, any record after the end record, no end record, and one address
// given two different values.
//
// Refused too, before its content: a line longer than MaxHexLineLength.
//
// The time taken grows with the size of the text, apart from sorting the data
// records by address; there is no limit of its own on the size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "firmware/address_conflicts.h"
#include "firmware/hex_digits.h"
#include "firmware/hex_file.h"
#include "intel_hex/records.h"

namespace weektimer {

// The longest record, 521 characters: 255 data bytes.
constexpr std::size_t MaxRecordLength = RecordLineLength(255);
// The longest line taken, its line end not counted: the longest record with
// room for blanks around it. Any line longer cannot be a record, so a reader
// of an endless input (/dev/zero) can stop at it.
constexpr std::size_t MaxHexLineLength = 1024;

// The file that `text` holds; throws THexReadError.
THexFile ReadHexFile(std::string_view text);

struct THexQuickLine;  // the reader's own

// One line as the reader found it. Its views point into the text handed to
// THexScanner::Scan and live only as long as the call that shows the line.
struct TScannedLine {
  std::size_t Index = 0;     // 0-based
  std::uint64_t Offset = 0;  // of its first byte in the whole input
  std::string_view Text;     // without its line end
  std::string_view Ending;   // "\r\n", "\n", "\r", or "" on a last line without one
  std::uint32_t Base = 0;    // the extended address in force on the line
  TAddressMode Mode = amLinear;
  const THexRecord* Record = nullptr;  // nothing for a text line
  // Nothing or only blanks, after the first line: such a line belongs to the
  // line before it.
  bool Blank = false;
  std::size_t RecordBegin = 0;  // where the record's characters lie in Text
  std::size_t RecordEnd = 0;
};

// The reader as a pass over the input in pieces, for a file too large to
// hold: every check of ReadHexFile but the one for an address given two
// values, which needs all records at once and which a file in address order
// does not need (AddressesAscending()). Each line is shown to a visitor once
// it has passed its checks.
class THexScanner {
 public:
  THexScanner() = default;
  // A scanner for the input from `offset` on, a line start, where `base` and
  // `mode` are taken to be in force: the later part of a large file read at
  // the same time as the earlier. Whether it was taken right shows when the
  // earlier part is done (Continues).
  THexScanner(std::uint64_t offset, std::uint32_t base, TAddressMode mode)
      : offset_(offset), base_(base), mode_(mode), start_{offset, base, mode} {}

  class TVisitor {
   public:
    virtual ~TVisitor() = default;
    virtual void Line(const TScannedLine& line) = 0;
  };

  // Reads the lines that `text` completes; `text` starts where the input
  // left off, that is with the bytes the last call did not read. With `last`
  // the input ends with `text`. Returns how many bytes were read: the rest
  // begins a line that continues in the next piece. Throws THexReadError.
  std::size_t Scan(std::string_view text, bool last, TVisitor& visitor);
  // After the last piece: throws THexReadError when there was no end record.
  void Finish() const;

  std::size_t LineCount() const { return lineCount_; }
  std::size_t EndLine() const { return endLine_.value_or(0); }  // index of the end record
  TLetterCase LetterCase() const { return letterCase_.value_or(lcUpper); }
  // Whether each data record starts past the end of the one before: then no
  // address is given twice.
  bool AddressesAscending() const { return order_.Ascending(); }

  // Whether `next` read the input that follows this scanner's in the state
  // this one ends in, so that its lines are what this one would have made of
  // them; then Append takes them on.
  bool Continues(const THexScanner& next) const {
    return !endLine_ && next.start_.Offset == offset_ && next.start_.Base == base_ &&
           next.start_.Mode == mode_;
  }
  void Append(const THexScanner& next);

 private:
  struct TStart {
    std::uint64_t Offset = 0;
    std::uint32_t Base = 0;
    TAddressMode Mode = amLinear;
  };

  // The line that starts at `begin` of `text` and ends before `end`, its end
  // `ending` long: checked and shown.
  void Line(std::string_view text, std::size_t begin, std::size_t end, std::size_t ending,
            TVisitor& visitor);
  // The same for `count` lines that are each one record and its line end,
  // read and checked already.
  void QuickRecords(THexQuickLine* lines, std::size_t count, TVisitor& visitor);
  // Throws for the line being read, longer than any record with blanks.
  [[noreturn]] void LineTooLong() const;
  void Record(TScannedLine& line, THexRecord& record, std::string_view digits, TVisitor& visitor);

  std::size_t lineCount_ = 0;
  std::uint64_t offset_ = 0;  // of the next line in the input
  std::uint32_t base_ = 0;
  TAddressMode mode_ = amLinear;
  std::optional<std::size_t> endLine_;
  std::optional<TLetterCase> letterCase_;
  TAddressOrder order_;
  TStart start_;
};

}  // namespace weektimer
