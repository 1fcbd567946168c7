// Names the rows of a table of cases after their Name field, for
// INSTANTIATE_TEST_SUITE_P(..., ::testing::ValuesIn(Cases()), CaseName). A
// character that cannot stand in a test's name becomes "_", so that a file
// name can name a row: "firmware-lf_16.hex" is firmware_lf_16_hex.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace weektimer::testing {

struct TCaseName {
  template <class TRow>
  std::string operator()(const ::testing::TestParamInfo<TRow>& test) const {
    std::string name(test.param.Name);
    for (auto& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
};

inline constexpr TCaseName CaseName{};

}  // namespace weektimer::testing
