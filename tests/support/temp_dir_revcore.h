// A scratch directory of its own for each test: the test process id and the
// running test's suite and name keep parallel runs and checkouts apart.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zeb::testing {

// <temp>/<prefix>-<pid>-<suite>-<test>, removed and created empty. Outside
// a running test (a suite set-up) the suite and test parts are left out.
inline std::filesystem::path fresh_temp_dir(std::string_view prefix) {
  std::string name = std::string(prefix) + "-" + std::to_string(::getpid());
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name += std::string("-") + info->test_suite_name() + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised test names
  std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace zeb::testing
