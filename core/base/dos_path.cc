/*
 * Turns DOS paths into host paths below a drive root, one component at a time, from directory
 * listings kept in memory. resolve() asks listing_of() for the directories it walks through, which
 * checks each one with a stat and reads its entries again only when the kept listing may be out of
 * date. Around a file replacement, before_write() comes first and note_replaced() after it, so
 * that the listing can take over the new name and time instead of being read again. Listings are
 * keyed by the path's text, so a writer has to spell a directory as resolve() did to reach the
 * same one.
 */
#include "core/base/dos_path.h"

#include <sys/stat.h>
#include <time.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/base/text_format.h"

namespace zeb {

namespace fs = std::filesystem;

// A change within the same clock tick as the one before it may keep the
// directory's time (older kernels), so a listing made within a tick of the
// directory's last change is listed once more when that tick is over.
struct DirectoryListings::Listing {
  bool listed = false;
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime {};
  bool settled = false;  // listed more than a tick after the last change
  // Upper-case name to the names as they stand on disk; more than one under a key means entries
  // that differ only in case.
  std::unordered_map<std::string, std::vector<std::string>> by_upper;
};

// A std::map leaves its elements in place when others are added, so the pointers listing_of()
// returns survive the listing of further directories.
struct DirectoryListings::Impl {
  std::map<std::string, Listing> by_directory;
};

namespace {

using Listing = DirectoryListings::Listing;

// Longer than the coarsest tick of file times.
constexpr long long kTimeTickNs = 20'000'000;

bool directory_stat(const fs::path& dir, struct stat& st) {
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool unchanged(const Listing& l, const struct stat& st) {
  return l.listed && l.dev == st.st_dev && l.ino == st.st_ino && l.mtime.tv_sec == st.st_mtim.tv_sec &&
         l.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

void set_identity(Listing& l, const struct stat& st) {
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
}

bool older_than_a_tick(const struct timespec& t) {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  // With t at 5 s 995,000,000 ns and now at 6 s 5,000,000 ns this is 1,000,000,000 - 990,000,000 =
  // 10,000,000 ns, still within the tick. A time in the future gives a negative age and also
  // counts as within it.
  const long long ns =
      (static_cast<long long>(now.tv_sec) - t.tv_sec) * 1'000'000'000LL + (now.tv_nsec - t.tv_nsec);
  return ns > kTimeTickNs;
}

std::vector<std::string_view> split_components(std::string_view p) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The loop runs one step past the last character so that the final component is added too. Empty
  // parts are dropped: "\ZEB2\\LOG.ZEB" gives "ZEB2" and "LOG.ZEB". The parts are views into `p`
  // and must not outlive its text.
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '\\' || p[i] == '/') {
      if (i > start) parts.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

DirectoryListings::DirectoryListings() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can destroy Impl only where its type is complete.
DirectoryListings::~DirectoryListings() = default;

const DirectoryListings::Listing* DirectoryListings::listing_of(const fs::path& dir) {
  struct stat st;
  if (!directory_stat(dir, st)) return nullptr;
  Listing& l = impl_->by_directory[dir.string()];
  // A listing that is not settled is still used while its tick lasts; after that it is read once
  // more even though the time looks the same.
  if (unchanged(l, st) && (l.settled || !older_than_a_tick(st.st_mtim))) return &l;
  l.by_upper.clear();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    l.by_upper[ascii_upper(name)].push_back(std::move(name));
  }
  l.listed = true;
  // The identity comes from the stat made before the entries were read, so a change during the
  // reading shows up as a newer time on the next call.
  set_identity(l, st);
  l.settled = older_than_a_tick(st.st_mtim);
  return &l;
}

DosFileSystem::DosFileSystem(fs::path root)
    : root_(std::move(root)), listings_(std::make_shared<DirectoryListings>()) {}

DosFileSystem DosFileSystem::from_option(std::string_view option_value) {
  if (!option_value.empty()) return DosFileSystem(fs::path(std::string(option_value)));
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv(kDriveRootVariable); env && *env) return DosFileSystem(fs::path(env));
  return DosFileSystem(fs::current_path());
}

Status DosFileSystem::resolve(std::string_view dos_path, fs::path& out) const {
  std::string_view p = path_field(dos_path);
  // The drive letter is dropped, whichever it is, so "C:DATA\IBM.DAT" and "\DATA\IBM.DAT" lead to
  // the same file.
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') p.remove_prefix(2);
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
      const DirectoryListings::Listing* listing = listings_->listing_of(cur);
      const std::vector<std::string>* matches = nullptr;
      if (listing) {
        const auto it = listing->by_upper.find(ascii_upper(comp));
        if (it != listing->by_upper.end() && !it->second.empty()) matches = &it->second;
      }
      if (matches) {
        const std::vector<std::string>& names = *matches;
        if (names.size() > 1)
          return Status::invalid_argument("ambiguous name " + std::string(comp) + ": " +
                                          (cur / names[0]).string() + " and " + (cur / names[1]).string());
        // The spelling on disk is used, since the host's file names may depend on case.
        cur /= names[0];
        continue;
      }
      // Nothing can exist below a missing component, so the remaining ones are no longer looked
      // up.
      exists_so_far = false;
    }
    cur /= ascii_upper(comp);
  }
  // Set only on success; an ambiguous name leaves the caller's path untouched.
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
  if (!resolve(dos_path, out)) return {};
  return out;
}

Status DosFileSystem::check_root() const {
  std::error_code ec;
  const fs::file_status st = fs::status(root_, ec);
  if (!fs::exists(st)) return Status::not_found("drive root " + root_.string() + ": no such directory");
  if (!fs::is_directory(st)) return Status::not_found("drive root " + root_.string() + ": not a directory");
  return Status::ok();
}

std::string_view path_field(std::string_view padded) { return before_blank(padded); }

DirectoryListings::TimeBeforeWrite DirectoryListings::before_write(const fs::path& dir) const {
  TimeBeforeWrite t;
  const auto it = impl_->by_directory.find(dir.string());
  struct stat st;
  // Must be asked before the write, because the write itself changes the directory's time and
  // would make a current listing look old.
  t.listed_and_current =
      it != impl_->by_directory.end() && directory_stat(dir, st) && unchanged(it->second, st);
  return t;
}

void DirectoryListings::note_replaced(const fs::path& target, const TimeBeforeWrite& before) {
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const auto it = impl_->by_directory.find(dir.string());
  if (it == impl_->by_directory.end()) return;
  Listing& l = it->second;
  struct stat st;
  // If the listing was already out of date before the write, adopting the new time would hide that
  // other change for good.
  if (!before.listed_and_current || !directory_stat(dir, st)) {
    l.listed = false;  // list it again when next needed
    return;
  }
  const std::string name = target.filename().string();
  std::vector<std::string>& names = l.by_upper[ascii_upper(name)];
  bool known = false;
  // Replacing an existing file must not add its name twice, or resolve() would report it as
  // ambiguous with itself.
  for (const std::string& n : names) known = known || n == name;
  if (!known) names.push_back(name);
  set_identity(l, st);
  l.settled = false;  // listed once more when this change's tick is over
}

}  // namespace zeb
