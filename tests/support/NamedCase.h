#pragma once

#include <gtest/gtest.h>

#include <string>

namespace pelmora::testing {

// Names a row of a case table after its `name` field, so a test's name says which row it runs.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace pelmora::testing
