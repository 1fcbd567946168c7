/*
 * Words each kind of refusal as one message that starts with the caller's name for the file;
 * TFileRefusalError uses the same text with "the file" as the name.
 */
#include "firmware/file_refusal.h"

#include "firmware/hex_record.h"

namespace weektimer {

std::string FileRefusalMessage(const TFileRefusal& refusal, std::string_view file) {
  std::string name(file);
  switch (refusal.Kind) {
    case frEmpty:
      return name + " is empty";
    case frNotIntelHex:
      return name + " is not an Intel HEX file (line 1 does not start with ':')";
    case frByteOrderMark:
      return name + ": line 1 starts with a UTF-8 byte-order mark, which PIC loaders do not read";
    case frEnhancedMidRange:
      return name +
             ": this firmware is for an enhanced mid-range PIC16 (PIC16F1xxx): its data EEPROM is "
             "at 0x1E000; the timer's settings live at 0x4200 on the classic PIC16 parts";
    case frSplitBytes:
      return name +
             " looks like one half of a split low/high-byte file (INHX8S); patch the merged file "
             "(INHX8M or INHX32)";
    // The one kind whose message uses Address, so whoever refuses for this reason has to set it.
    case frProgramWords:
      return name + ": " + HexAddressText(refusal.Address) +
             ": the EEPROM region holds program words, not EEPROM bytes: is the file for another "
             "part?";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return name;
}

}  // namespace weektimer
