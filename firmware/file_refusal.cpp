/*
 * Turns a refusal into one English message that starts with the file's name. The kind picks the
 * sentence, and three kinds also print the address stored in the refusal. Messages about a wrong
 * part end with the shared note on where the classic parts keep the settings.
 */
#include "firmware/file_refusal.h"

#include "firmware/hex_record.h"
#include "firmware/part_family.h"

namespace weektimer {

namespace {

// Where the timer looks, said after a part that is not it.
constexpr std::string_view ClassicSettingsPlace =
    "the timer's settings live at 0x4200 on the classic PIC16 parts";

}  // namespace

std::string FileRefusalMessage(const TFileRefusal& refusal, std::string_view file) {
  // A std::string, since a string_view cannot be joined to literals with +.
  std::string name(file);
  switch (refusal.Kind) {
    case frEmpty:
      return name + " is empty";
    case frNotIntelHex:
      return name + " is not an Intel HEX file (line 1 does not start with ':')";
    case frByteOrderMark:
      return name + ": line 1 starts with a UTF-8 byte-order mark, which PIC loaders do not read";
    case frPic18:
      // The address must be set for this kind: it is printed and also picks between the two
      // wordings.
      return name + ": this firmware is for a PIC18: it holds " +
             (IsPic18Eeprom(refusal.Address) ? "data EEPROM" : "configuration") + " at " +
             HexAddressText(refusal.Address) + "; " + std::string(ClassicSettingsPlace);
    case frEnhancedMidRange:
      // The address in this text is fixed; the refusal's own is not read.
      return name +
             ": this firmware is for an enhanced mid-range PIC16 (PIC16F1xxx): its data EEPROM is "
             "at 0x1E000; " +
             std::string(ClassicSettingsPlace);
    case frAboveClassic:
      return name + ": data above the classic PIC16 range, at " + HexAddressText(refusal.Address) +
             ": this firmware is for another part; " + std::string(ClassicSettingsPlace);
    case frSplitBytes:
      return name +
             " looks like one half of a split low/high-byte file (INHX8S); patch the merged file "
             "(INHX8M or INHX32)";
    case frProgramWords:
      return name + ": " + HexAddressText(refusal.Address) +
             ": the EEPROM region holds program words, not EEPROM bytes: is the file for another "
             "part?";
  }
  // Reached only for a value outside the enumerators, as each case above returns; the message is
  // then the bare name.
  return name;
}

}  // namespace weektimer
