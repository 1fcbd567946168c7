// Reading an Intel HEX file.
//
// Accepted: record types 00 (data), 01 (end of file), 02 (extended segment
// address), 03 and 05 (start addresses: kept, not used) and 04 (extended
// linear address); LF, CR LF and CR line ends, mixed too; hex digits in
// either case; blanks around a record; text lines that do not start with ":"
// (the heading of a saved code file, blank lines), which are passed over; a
// UTF-8 byte order mark at the start. Reading stops at the first end
// record, as loaders do: what follows (comments, more end records, DOS
// end-of-file marks, also right after the end record on its line) is the
// file's Trailer.
//
// Refused as a whole (TFileRefusalError): an empty text, and one that is no
// Intel HEX at all (NotIntelHex).
//
// Refused, with the line concerned: a line longer than MaxHexLineLength
// (before its content), a character that is not a hex digit, an odd number
// of digits, a record too short to hold its fields, a byte count that does
// not match the line, a bad checksum (found and expected value), an unknown
// record type, a 02 or 04 record whose count is not 2 or whose offset is not
// 0, a line after the end record that looks like any record but another end
// record, no end record, and one address given two different values.
//
// The time taken grows with the size of the text, apart from sorting the data
// records by address to find an address given twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "firmware/file_refusal.h"
#include "firmware/hex_file.h"
#include "intel_hex/records.h"

namespace weektimer {

// The longest record, 521 characters: 255 data bytes.
constexpr std::size_t MaxRecordLength = RecordLineLength(255);
// The longest line taken, its line end not counted: the longest record with
// room for blanks around it. Any line longer cannot be a record, so a reader
// of an endless input (/dev/zero) can stop at it.
constexpr std::size_t MaxHexLineLength = 1024;

// The largest firmware file read. The largest PIC16 has 28K words of program
// memory, about 150 KB of HEX text; this leaves room for any file a PIC
// toolchain writes and refuses a stray disk image or log before it is read.
constexpr std::size_t MaxFirmwareSize = std::size_t{16} << 20;

// One line of a text as split, before its record is read.
struct TSplitLine {
  // Without its line end; of a line longer than MaxHexLineLength only its
  // first MaxHexLineLength + 1 characters.
  std::string_view Text;
  std::size_t EndingSize = 0;  // of its own line end
  std::size_t BlanksSize = 0;  // of the blank lines after it, their line ends counted
  std::size_t BlankLines = 0;  // how many there are
  std::size_t Number = 0;      // 1-based
};

// The lines of a text one at a time, ended by LF, CR LF or CR, with the
// blank lines after the first joined to the line before them, so that a
// text of blank lines takes no memory beyond itself. The first step of
// ReadHexFile.
class THexLineSplitter {
 public:
  explicit THexLineSplitter(std::string_view text) : text_(text) {}
  // The next line, nothing past the last. A line longer than
  // MaxHexLineLength is the last.
  std::optional<TSplitLine> Next();

 private:
  std::optional<TSplitLine> Take();  // the next line, blank or not

  std::string_view text_;
  std::size_t begin_ = 0;   // of the line after next_
  std::size_t number_ = 0;  // of the last line taken
  std::optional<TSplitLine> next_;
};

// The file that `text` holds; throws THexReadError or TFileRefusalError.
THexFile ReadHexFile(std::string_view text);

}  // namespace weektimer
