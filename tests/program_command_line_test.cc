// The programs as a user meets them without a terminal: one answer to a bad
// command line in every program, and start-up errors on standard error that
// name the host path tried and why it could not be used.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `program` (a path under the build tree) with `args`, standard input
// from /dev/null.
Ran run(const std::string& program, const std::string& args) {
  const fs::path err_file = testing::unique_test_path("stderr");
  const std::string command = "'" + (fs::path(ZEB_BINARY_DIR) / program).string() + "' " + args +
                              " </dev/null 2>'" + err_file.string() + "'";
  Ran r;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  read_file(err_file, r.err);
  fs::remove(err_file);
  return r;
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(ProgramCommandLine, EveryProgramNamesABadOptionThenShowsItsUsage) {
  struct Case {
    const char* program;
    const char* name;
    const char* args;
    const char* error;
  } cases[] = {
      {"analyzer/analyzer", "analyzer", "--bogus", "unknown option '--bogus'"},
      {"updater/updater", "updater", "--bogus", "unknown option '--bogus'"},
      {"converter/converter", "converter", "--bogus", "unknown option '--bogus'"},
      {"tools/dump_record", "dump_record", "--bogus", "unknown option '--bogus'"},
      {"updater/updater", "updater", "--root", "option --root needs a value"},
      {"tools/dump_record", "dump_record", "--root", "option --root needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    const Ran r = run(c.program, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(first_line(r.err), std::string(c.name) + ": " + c.error);
    // Then the usage synopsis and nothing else: its lines begin with
    // "usage: NAME" or continue it indented.
    const std::string rest = r.err.substr(r.err.find('\n') + 1);
    EXPECT_EQ(rest.rfind("usage: " + std::string(c.name) + " ", 0), 0u) << rest;
    size_t at = rest.find('\n');
    while (at != std::string::npos && at + 1 < rest.size()) {
      EXPECT_EQ(rest[at + 1], ' ') << rest;
      at = rest.find('\n', at + 1);
    }
  }
}

TEST(ProgramCommandLine, EveryProgramShowsItsVersion) {
  for (const char* program :
       {"analyzer/analyzer", "updater/updater", "converter/converter", "tools/dump_record"}) {
    SCOPED_TRACE(program);
    const Ran r = run(program, "--version");
    EXPECT_EQ(r.status, 0);
    const std::string name = fs::path(program).filename().string();
    EXPECT_EQ(r.out, name + " (ZEB/2) " + ZEB_VERSION + "\n");
    EXPECT_EQ(r.err, "");
  }
}

// A drive root that does not exist is refused before start-up; a start list
// that cannot be used keeps the screens' message and adds the host path and
// the reason.
TEST(ProgramStartupErrors, NameTheHostPathAndWhy) {
  const fs::path root = testing::fresh_temp_dir("startup-errors");
  fs::create_directories(root / "ZEB2");
  const std::string r = "--root '" + root.string() + "' '*'";
  const std::string start_list = (root / "ZEB2" / "START.ZEB").string();
  for (const char* program : {"analyzer/analyzer", "updater/updater"}) {
    const std::string name = fs::path(program).filename().string();
    SCOPED_TRACE(name);
    const Ran missing_root = run(program, "--root '" + (root / "nowhere").string() + "' '*'");
    EXPECT_EQ(missing_root.status, 1);
    EXPECT_EQ(missing_root.err,
              name + ": drive root " + (root / "nowhere").string() + ": no such directory\n");

    if (name == "analyzer") {
      // PNG graphs need their directory, which is checked before start-up.
      const Ran no_png_dir = run(program, "--graphics 'png:" + (root / "nowhere").string() + "' " + r);
      EXPECT_EQ(no_png_dir.status, 1);
      EXPECT_EQ(no_png_dir.err,
                "analyzer: graphics directory " + (root / "nowhere").string() + ": no such directory\n");
      const fs::path file = root / "GRAPHS";
      if (FILE* f = std::fopen(file.c_str(), "w")) std::fclose(f);
      const Ran png_file = run(program, "--graphics 'png:" + file.string() + "' " + r);
      EXPECT_EQ(png_file.status, 1);
      EXPECT_EQ(png_file.err, "analyzer: graphics directory " + file.string() + ": not a directory\n");
    }

    fs::remove_all(root / "ZEB2" / "START.ZEB");
    const Ran missing = run(program, r);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(name + ": " + start_list + ": no such file\n"), std::string::npos)
        << missing.err;

    fs::create_directories(root / "ZEB2" / "START.ZEB");
    const Ran directory = run(program, r);
    EXPECT_EQ(directory.status, 1);
    EXPECT_NE(directory.err.find(name + ": " + start_list + ": not a regular file\n"), std::string::npos)
        << directory.err;
    // The first line stays as before.
    EXPECT_NE(first_line(directory.err).find("START.ZEB"), std::string::npos) << directory.err;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace zeb
