// Key sequences for entry fields, as the window tests of every backend type
// them: plain characters (UTF-8) are typed, these stand for keys.
#pragma once

namespace weektimer::testing {

constexpr char KeyBackspace = '\b';
constexpr char KeyDelete = '\x7f';
constexpr char KeySelectAll = '\x01';
constexpr char KeyHome = '\x02';
constexpr char KeyEnd = '\x03';
constexpr char KeyLeft = '\x04';

}  // namespace weektimer::testing
