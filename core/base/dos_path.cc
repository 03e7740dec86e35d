#include "core/base/dos_path.h"

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace zeb {

namespace fs = std::filesystem;

namespace {

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::vector<std::string_view> split_components(std::string_view p) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '\\' || p[i] == '/') {
      if (i > start) parts.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

DosFileSystem::DosFileSystem(fs::path root) : root_(std::move(root)) {}

DosFileSystem DosFileSystem::from_option(std::string_view option_value) {
  if (!option_value.empty()) return DosFileSystem(fs::path(std::string(option_value)));
  if (const char* env = std::getenv(kDriveRootVariable); env && *env)
    return DosFileSystem(fs::path(env));
  return DosFileSystem(fs::current_path());
}

Status DosFileSystem::resolve(std::string_view dos_path, fs::path& out) const {
  std::string_view p = path_field(dos_path);
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':')
    p.remove_prefix(2);
  fs::path cur = root_;
  bool exists_so_far = true;
  for (std::string_view comp : split_components(p)) {
    if (comp == ".") continue;
    if (comp == "..") {
      // Never climb above the drive root.
      if (cur != root_) cur = cur.parent_path();
      continue;
    }
    if (exists_so_far) {
      std::error_code ec;
      std::string found;
      if (fs::is_directory(cur, ec)) {
        for (const auto& entry : fs::directory_iterator(cur, ec)) {
          std::string name = entry.path().filename().string();
          if (!same_name_ignoring_case(name, comp)) continue;
          if (!found.empty() && found != name)
            return Status::invalid_argument("ambiguous name " + std::string(comp) + ": " +
                                            (cur / found).string() + " and " +
                                            (cur / name).string());
          if (found.empty() || name == comp) found = name;
        }
      }
      if (!found.empty()) {
        cur /= found;
        continue;
      }
      exists_so_far = false;
    }
    cur /= upper(comp);
  }
  out = cur;
  return Status::ok();
}

bool is_host_form(std::string_view arg) {
  if (arg.find('/') != std::string_view::npos) return true;
  std::error_code ec;
  return !arg.empty() && fs::exists(fs::path{std::string(arg)}, ec);
}

Status DosFileSystem::resolve_argument(std::string_view arg, fs::path& out) const {
  if (is_host_form(arg)) {
    out = fs::path{std::string(arg)};
    return Status::ok();
  }
  return resolve(arg, out);
}

fs::path DosFileSystem::host_path(std::string_view dos_path) const {
  fs::path out;
  Status st = resolve(dos_path, out);
  if (!st) {
    last_error_ = st.message();
    return {};
  }
  return out;
}

std::string_view path_field(std::string_view padded) {
  size_t end = padded.find_first_of(std::string_view(" \0", 2));
  return end == std::string_view::npos ? padded : padded.substr(0, end);
}

}  // namespace zeb
