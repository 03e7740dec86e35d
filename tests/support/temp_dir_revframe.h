// A fresh temporary directory for one test: its name holds the process id
// and the running test's name, so tests running side by side (in parallel,
// or from other checkouts on the same machine) never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zeb::testing {

// Creates (emptied) <temp>/<tag>-<pid>-<suite>.<test>; `extra` tells apart
// several directories of one test.
inline std::filesystem::path fresh_temp_dir(std::string_view tag, std::string_view extra = {}) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(tag) + "-" + std::to_string(::getpid());
  if (info) name += std::string("-") + info->test_suite_name() + "." + info->name();
  if (!extra.empty()) name += "-" + std::string(extra);
  for (char& c : name)
    if (c == '/') c = '_';  // parameterized test names
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace zeb::testing
