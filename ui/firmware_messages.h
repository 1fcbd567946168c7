// What the window says about a firmware or code file, in Russian: the
// reader's refusals, the findings in the EEPROM region and the lines PIC
// tools would refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firmware/eeprom_decode.h"
#include "firmware/file_refusal.h"
#include "firmware/firmware_decode.h"
#include "firmware/hex_file.h"

namespace weektimer {

// "строка 12: неверная контрольная сумма 0x9F, ожидалась 0x9E",
// "строка 3, столбец 10: «G» — не шестнадцатеричная цифра".
std::string HexErrorText(const THexReadError& error);

// "нет байта EEPROM 0x4228: интервал 6, время включения",
// "время включения интервала 3 — 24:00, больше 23:59",
// "коррекция 1200 вне пределов −99…999".
std::string FindingText(const TEepromFinding& finding);

// "строка 1: не запись Intel HEX (вставленный заголовок?)".
std::string LineFindingText(const TLineFinding& finding);

// Why a whole file is refused: "файл пуст",
// "0x4201: в области EEPROM — слова программы, а не байты EEPROM: файл для
// другой микросхемы?".
std::string FileRefusalText(const TFileRefusal& refusal);

// Why a file past the reader's limit is refused: "17,0 МиБ — таких больших
// прошивок PIC16 не бывает (предел — 16 МиБ)"; for one whose size is not
// known, that was read past the limit, "больше 16 МиБ — …".
std::string FirmwareTooLargeText(std::optional<std::uint64_t> size);

// "1, 9, 12".
std::string LineNumbersText(const std::vector<std::size_t>& numbers);

}  // namespace weektimer
