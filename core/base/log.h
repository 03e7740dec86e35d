// The log file: opened at start-up (replacing the old one), appended to by
// every part of a run, closed at the end. Messages begin with a newline
// rather than end with one. When the log could not be opened, logging is off
// and every write is skipped.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace zeb {

class Log {
 public:
  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  ~Log() { close(); }

  // Opens (replacing) the log file; on failure logging stays off.
  bool open(const std::filesystem::path& path);
  // Logs into memory instead of a file (tests, and runs that keep the text).
  void open_in_memory();
  void close();
  bool on() const { return file_ != nullptr || in_memory_; }

  // Appends text as given; line feeds are written as CR LF.
  void write(std::string_view text);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Everything written so far when logging into memory.
  const std::string& memory() const { return memory_; }

 private:
  std::FILE* file_ = nullptr;
  bool in_memory_ = false;
  std::string memory_;
};

}  // namespace zeb
