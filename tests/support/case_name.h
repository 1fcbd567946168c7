// Names the rows of a table of cases after their Name field, for
// INSTANTIATE_TEST_SUITE_P(..., ::testing::ValuesIn(Cases()), CaseName).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace weektimer::testing {

struct TCaseName {
  template <class TRow>
  std::string operator()(const ::testing::TestParamInfo<TRow>& test) const {
    return std::string(test.param.Name);
  }
};

inline constexpr TCaseName CaseName{};

}  // namespace weektimer::testing
