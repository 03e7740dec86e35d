// End-to-end tests in a real terminal: a program of the package on a fresh
// copy of the sample installation, in a tmux terminal of 80 x 25 with a
// private server, driven by keys and read back with capture-pane. Every
// wait is bounded; nothing sleeps.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"

namespace zeb::testing {

// Runs a shell command; returns its exit status and its standard output.
inline int run_command(const std::string& command, std::string* out = nullptr) {
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  std::string text;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text as one shell word.
inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TerminalTest : public ::testing::Test {
 protected:
  // `prefix` names the tmux server and the installation copy of each test.
  explicit TerminalTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    namespace fs = std::filesystem;
    if (run_command("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    socket_ = prefix_ + "-" + std::to_string(::getpid()) + "-" + name;
    root_ = fs::temp_directory_path() / socket_;
    fs::remove_all(root_);
    fs::copy(fs::path(ZEB_SOURCE_DIR) / "sample", root_, fs::copy_options::recursive);
    // The generated files, as scripts/run-sample makes them.
    const std::string tools = std::string(ZEB_BINARY_DIR) + "/tools/";
    ASSERT_EQ(run_command(quoted(tools + "make_help") + " " + quoted((root_ / "help.txt").string()) + " " +
                          quoted((root_ / "ZEB2").string()) + " >/dev/null"),
              0);
    ASSERT_EQ(run_command(quoted(tools + "make_sample") + " " + quoted(root_.string()) + " >/dev/null"), 0);
  }
  void TearDown() override {
    if (!socket_.empty()) run_command(tmux("kill-server") + " 2>/dev/null");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::string tmux(const std::string& args) const {
    return "tmux -L " + quoted(socket_) + " -f /dev/null " + args;
  }
  // Runs the shell command `inner` in a fresh 80 x 25 terminal; when it
  // ends, the pane shows "EXIT=<code>" and stays open.
  void start_in_terminal(const std::string& inner) {
    const std::string shell = inner + "; echo EXIT=$?; exec cat >/dev/null";
    ASSERT_EQ(run_command(tmux("new-session -d -x 80 -y 25 -s " + session_ + " " + quoted(shell))), 0);
  }
  void keys(const std::string& names) { run_command(tmux("send-keys -t " + session_ + " " + names)); }
  std::string screen() const {
    std::string out;
    run_command(tmux("capture-pane -p -t " + session_) + " 2>/dev/null", &out);
    return out;
  }
  // Waits at most `seconds` for the screen to satisfy `pred`.
  bool wait_for(const std::function<bool(const std::string&)>& pred, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      last_ = screen();
      // Each look is a tmux call of its own, which paces the loop.
      if (pred(last_)) return true;
    }
    return false;
  }
  bool wait_for_text(const std::string& text, double seconds = 15) {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; }, seconds);
  }
  // Waits until the screen shows all of `texts` at once (a screen may be
  // caught half drawn).
  bool wait_for_all(const std::vector<std::string>& texts, double seconds = 15) {
    return wait_for(
        [&](const std::string& s) {
          for (const std::string& t : texts)
            if (s.find(t) == std::string::npos) return false;
          return true;
        },
        seconds);
  }
  std::string log_text() const {
    std::string bytes;
    read_file(root_ / "ZEB2" / "LOG.ZEB", bytes);
    return bytes;
  }

  std::string prefix_;
  std::string socket_;
  std::string session_ = "e2e";
  std::filesystem::path root_;
  std::string last_;
};

}  // namespace zeb::testing
