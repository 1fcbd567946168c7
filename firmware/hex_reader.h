// Reading an Intel HEX file.
//
// Accepted: record types 00 (data), 01 (end of file), 02 (extended segment
// address), 03 and 05 (start addresses: kept, not used) and 04 (extended
// linear address); LF, CR LF and CR line ends, mixed too; hex digits in
// either case; blanks around a record; text lines that do not start with ":"
// (the heading of a saved code file, blank lines), which are passed over; a
// UTF-8 byte order mark at the start.
//
// Refused, with the line concerned: a line longer than MaxHexLineLength
// (before its content), a character that is not a hex digit, an odd number
// of digits, a record too short to hold its fields, a byte count that does
// not match the line, a bad checksum (found and expected value), an unknown
// record type, a 02 or 04 record whose count is not 2 or whose offset is not
// 0, any record after the end record, no end record, and one address given
// two different values.
//
// The time taken grows with the size of the text, apart from sorting the data
// records by address to find an address given twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// Why a file of `size` bytes is refused: "20.0 MiB is larger than any PIC16
// firmware (the limit is 16 MiB)"; for an input whose size is not known, one
// that was read past the limit, "more than 16 MiB is ...".
std::string FirmwareTooLargeReason(std::optional<std::uint64_t> size);

// The file that `text` holds; throws THexReadError.
THexFile ReadHexFile(std::string_view text);

}  // namespace weektimer
