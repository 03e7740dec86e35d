// Temporary paths of one test. Test programs run in parallel, and several
// checkouts may run their tests on one machine at once, so every name holds
// the process id and the running test's suite and name.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zeb::testing {

// <temp>/<prefix>-<pid>-<suite>.<test>[-<extra>]; outside a running test (a
// suite set-up) the suite and test parts are left out. Nothing is created.
inline std::filesystem::path unique_test_path(std::string_view prefix, std::string_view extra = {}) {
  std::string name = std::string(prefix) + "-" + std::to_string(::getpid());
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name += std::string("-") + info->test_suite_name() + "." + info->name();
  if (!extra.empty()) name += "-" + std::string(extra);
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised test names
  return std::filesystem::temp_directory_path() / name;
}

// The same path as a directory, removed and created empty.
inline std::filesystem::path fresh_temp_dir(std::string_view prefix, std::string_view extra = {}) {
  const std::filesystem::path dir = unique_test_path(prefix, extra);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  return dir;
}

// A fresh directory that is removed again when the test is done with it.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view prefix = "zeb") : path_(fresh_temp_dir(prefix)) {}
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zeb::testing
