// The start of the timer's kind of program in gpasm's source: a PIC16F628A,
// its configuration word and a loop at word 0. The tests that assemble
// programs add their own EEPROM data and code after it.
#pragma once

#include <string_view>

namespace weektimer::test {

inline constexpr std::string_view ClassicProgramStart =
    "        list p=16f628a\n"
    "        #include <p16f628a.inc>\n"
    "        __config _CP_OFF & _WDT_OFF & _INTOSC_OSC_NOCLKOUT & _LVP_OFF\n"
    "        org 0\n"
    "start   movlw 0x55\n"
    "        movwf PORTB\n"
    "        goto start\n";

}  // namespace weektimer::test
