// What PIC loaders and programmers (gpsim, the programmers' own software)
// make of the text around the records: they read from the first line, a
// line at a time, up to the first end record, and stop at a line that does
// not start with ':' (gpsim at a blank line too). What follows the end
// record they never read: tools leave a DOS end-of-file mark (0x1A), a
// trailer of comment lines or a second end record there.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "firmware/file_refusal.h"

namespace weektimer {

// The DOS end-of-file mark, after the end record or on a line of its own.
constexpr char EndOfFileMark = '\x1A';

// How many lines a file may begin with before its first record line, as the
// heading of a code file or a comment does: past them a file without one is
// taken for something else.
constexpr std::size_t FirstLinesWithoutRecord = 16;

// frEmpty or frNotIntelHex for a text that is no Intel HEX file at all: an
// empty one; one with no line starting with ':' (after blanks, and the
// byte-order mark on line 1) among its first lines that are not blank; or
// one with a binary byte (a control character but a tab or a line end)
// before that line.
// Looks no further than the first lines, and not into a line longer than
// `longestLine`, which the reader refuses on its own.
std::optional<TFileRefusalKind> NotIntelHex(std::string_view text, std::size_t longestLine);

// The text of a line before its first DOS end-of-file mark: what of an end
// record's line is the record.
std::string_view BeforeEndOfFileMark(std::string_view line);

// Whether a line holds an end record, blanks around it and a DOS
// end-of-file mark after it aside.
bool EndRecordLine(std::string_view line);

// Nothing, or only blanks: gpsim stops reading at such a line.
bool IsBlankLine(std::string_view line);

// Whether a line after the end record holds something that is no further
// end record but looks like a record (it starts with ':' after blanks): data
// that loaders leave unread, as when two files are joined.
bool RecordAfterEnd(std::string_view line);

// Whether a line after the end record holds more than blanks and DOS
// end-of-file marks: a trailer that decode mentions.
bool TrailerText(std::string_view line);

}  // namespace weektimer
