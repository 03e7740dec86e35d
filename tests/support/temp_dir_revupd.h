// A temporary path of one test: unique across the test programs and the
// checkouts that run tests on the machine at the same time (process id,
// test suite and test name in its name).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zeb::testing {

inline std::filesystem::path unique_test_path(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "_" + std::to_string(::getpid());
  if (info) name += std::string("_") + info->test_suite_name() + "_" + info->name();
  for (char& ch : name)
    if (ch == '/') ch = '_';
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace zeb::testing
