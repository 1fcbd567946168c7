// The code text of the default settings exactly as it must stand in a saved
// file: the heading in Windows-1251, CR LF after every line, 338 bytes.
#pragma once

#include <string>

namespace weektimer::testing {

inline const std::string DefaultCodeBytes =
    "\xC7\xE0\xEC\xE5\xED\xE8\xF2\xE5 \xFD\xF2\xE8 \xF1\xF2\xF0\xEE\xEA\xE8 \xE2 "
    "\xF4\xE0\xE9\xEB\xE5 \xEF\xF0\xEE\xF8\xE8\xE2\xEA\xE8 Zarvelo_firmware\r\n"
    ":1042000000000000000000000000000000000000AE\r\n"
    ":10421000000000000000000000000000000000009E\r\n"
    ":10422000000000000000000000000000000000008E\r\n"
    ":10423000000000000000000000000000000000007E\r\n"
    ":10424000000000000000000000000000000000006E\r\n"
    ":1042500000000000000080000000FF00FF00FF00E1\r\n"
    ":00000001FF\r\n";

}  // namespace weektimer::testing
