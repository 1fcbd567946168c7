// HEX texts the reader must refuse, with the line and the words of the reason.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace weektimer::test {

struct TBadHexFile {
  std::string Name;
  std::string Text;
  std::size_t Line;
  // Columns named in it count from 1 with the colon as the first, so the G in ":01000000G1BE" is
  // at column 10.
  std::string Reason;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TBadHexFile; a failed case then shows its name.
inline void PrintTo(const TBadHexFile& row, std::ostream* out) { *out << row.Name; }

inline const std::vector<TBadHexFile>& BadHexFiles() {
  static const std::string End = ":00000001FF\n";
  static const std::vector<TBadHexFile> files = {
      {"BadChecksum", "x\n:0100000041BF\n" + End, 2, "bad checksum 0xBF, expected 0xBE"},
      {"ByteCountTooLarge", ":0200000041BD\n" + End, 1,
       "byte count 0x02 does not match the 1 data bytes"},
      {"ByteCountTooSmall", ":000000004142FD\n" + End, 1,
       "byte count 0x00 does not match the 2 data bytes"},
      {"OddDigits", ":0100000041B\n" + End, 1, "odd number of hex digits (11)"},
      {"NonHexCharacter", ":01000000G1BE\n" + End, 1, "'G' at column 10 is not a hex digit"},
      // Just above '9': as a digit worth 10 it would give a wrong checksum instead.
      {"ColonInsideRecord", ":01000000:1BE\n" + End, 1, "':' at column 10 is not a hex digit"},
      {"BlankInsideRecord", ":01000000 41BE\n" + End, 1, "' ' at column 10"},
      {"ControlCharacter",
       ":0100\x01"
       "0041BE\n" +
           End,
       1, "byte 0x01 at column 6"},
      {"TooShort", ":00000001\n" + End, 1, "record too short"},
      {"ColonOnly", ":\n" + End, 1, "record too short"},
      {"UnknownType", ":00000006FA\n" + End, 1, "unknown record type 0x06"},
      {"SegmentRecordWrongCount", ":0100000210ED\n" + End, 1,
       "bad extended segment address record"},
      {"LinearRecordWithOffset", ":020010040001E9\n" + End, 1,
       "bad extended linear address record"},
      {"DataAfterEnd", End + "\n:0100000041BE\n", 3, "record after the end record of line 1"},
      // What follows an end-of-file mark on the end record's line is the next line.
      {"DataAfterAMarkedEnd",
       ":00000001FF\x1A"
       "note\n:0100000041BE\n",
       3, "record after the end record of line 1"},
      {"NoEndRecord", ":0100000041BE\nlast words\n", 2, "no end record"},
      {"TwoValuesForOneAddress", ":0200000041427B\n:0100010043BB\n" + End, 2,
       "address 0x0001 given 0x43 here and 0x42 on line 1"},
      {"TwoValuesBelow0x10", ":020000000102FB\n:0100010005F9\n" + End, 2,
       "address 0x0001 given 0x05 here and 0x02 on line 1"},
      {"TwoValuesEarlierLineHigherAddress", ":0100050043B7\n:0400020001020304F0\n" + End, 2,
       "address 0x0005 given 0x04 here and 0x43 on line 1"},
      {"ErrorAfterBlankLinesOfEveryEnding", "\n\r\n\r \t\n:0100000041BF\n" + End, 5,
       "bad checksum"},
      {"TwoValuesAcrossBlankLines", ":0200000041427B\n\n \n:0100010043BB\n" + End, 4,
       "address 0x0001 given 0x43 here and 0x42 on line 1"},
      {"NoEndRecordAfterBlankLines", ":0100000041BE\n\n\r\n\n", 4, "no end record"},
      // Any line longer than a record with blanks around it can hold, text
      // too, before its content is looked at.
      {"RecordLineTooLong", ":" + std::string(1024, '0') + "\n" + End, 1,
       "line longer than 1024 characters (a record has at most 521)"},
      {"TextLineTooLong", "heading\n" + std::string(5000, '\0') + End, 2,
       "line longer than 1024 characters"},
      {"TwoValuesThroughDifferentBases",
       ":020000021000EC\n:0100000011EE\n:020000040001F9\n:0100000022DD\n" + End, 4,
       "address 0x10000 given 0x22 here and 0x11 on line 2"},
  };
  return files;
}

}  // namespace weektimer::test
