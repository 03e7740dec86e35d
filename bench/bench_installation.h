// A large installation on disk for benchmarks of whole runs: what
// tools/make_installation makes from the sample (1040 own stock files in an
// expanded-memory cache), made once per benchmark process in a temporary
// directory and removed at its end; and a program run with its output
// thrown away (or kept in a file).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace zeb::bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Runs a program, standard output to `out` (empty: thrown away); false when
// it did not exit 0.
inline bool run_program(const std::vector<std::string>& args, const std::string& out = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The installation `make_installation SAMPLE ROOT` makes, in a directory of
// its own.
struct LargeInstallation {
  std::filesystem::path root;
  bool made = false;

  LargeInstallation(const std::string& make_installation, const std::string& sample, const std::string& name)
      : root(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root);
    made = run_program({make_installation, sample, root.string()});
  }
  ~LargeInstallation() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  LargeInstallation(const LargeInstallation&) = delete;
  LargeInstallation& operator=(const LargeInstallation&) = delete;
};

}  // namespace zeb::bench
