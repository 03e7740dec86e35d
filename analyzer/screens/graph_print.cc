#include "analyzer/screens/graph_print.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "core/base/atomic_file.h"

namespace zeb::graph {
namespace {

constexpr uint8_t kEsc = 27;
// The line buffer is 499 bytes, but VGA lines send 565: the bytes beyond the
// buffer go out as zeros rather than whatever memory follows it.
constexpr size_t kLineBuffer = 565;

// The printing geometry of a display type.
struct PrintLayout {
  int rows = 0;        // screen rows, one byte each per line
  int columns = 0;     // the ESC "K" column count
  int offset = 0;      // where the image bytes begin in the line buffer
  int sent = 0;        // bytes sent per line
  int line_feeds = 0;  // before the first line
  int first_x = 0;     // rightmost pixel column
};

bool print_layout(int display_type, PrintLayout& l) {
  switch (display_type) {
    case 6:
    case 8: l = {350, 430, 84, 435, 12, 639}; return true;
    case 9:
    case 10: l = {480, 560, 8, 565, 12, 639}; return true;
    case 11: l = {348, 428, 84, 432, 3, 719}; return true;
    default: return false;
  }
}

bool ends_printout(int status) {
  return status == kPrinterTimeOut || status == kPrinterIoError || status == kPrinterOutOfPaper;
}

// Sends through `port` until a status ends the printout.
class Sender {
 public:
  explicit Sender(PrinterPort& port) : port_(port) {}
  bool send(uint8_t b) {
    if (!stopped_ && ends_printout(port_.send(b))) stopped_ = true;
    return !stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  PrinterPort& port_;
  bool stopped_ = false;
};

// A device or pipe: bytes are written as they come.
class DevicePort : public PrinterPort {
 public:
  explicit DevicePort(int fd) : fd_(fd) {}
  ~DevicePort() override { ::close(fd_); }
  int send(uint8_t byte) override {
    for (;;) {
      const ssize_t n = ::write(fd_, &byte, 1);
      if (n == 1) return 0;
      if (n < 0 && errno == EINTR) continue;
      return kPrinterIoError;
    }
  }

 private:
  int fd_;
};

// A regular file: the printout is appended when the port closes.
// The earlier printouts are read when it opens: a file that is there but
// cannot be read would lose them to the append, so the port then refuses
// every byte, as a printer that is not ready (the printout ends on its
// status) and the file stays as it is.
class FilePort : public PrinterPort {
 public:
  explicit FilePort(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) readable_ = read_file(path_, earlier_).is_ok();
  }
  ~FilePort() override {
    // A failed write leaves the file as it was (the atomic writer replaces
    // it whole or not at all); the printout has ended, no one is left to tell.
    if (!job_.empty()) write_file_atomic(path_, earlier_ + job_);
  }
  int send(uint8_t byte) override {
    if (!readable_) return kPrinterIoError;
    job_ += static_cast<char>(byte);
    return 0;
  }

 private:
  std::filesystem::path path_;
  bool readable_ = true;
  std::string earlier_;
  std::string job_;
};

class ClosedPort : public PrinterPort {
 public:
  int send(uint8_t) override { return kPrinterIoError; }
};

}  // namespace

PrintEnd print_screen(const gfx::Framebuffer& frame, int display_type, PrinterPort& port,
                      const std::function<bool()>& key_pressed) {
  PrintLayout l;
  if (!print_layout(display_type, l)) return PrintEnd::kNotPrinted;
  Sender out(port);
  out.send(kEsc);
  out.send('3');
  out.send(21);
  for (int i = 0; i < l.line_feeds; ++i) out.send('\n');
  if (out.stopped()) return PrintEnd::kStatus;
  const uint8_t background = frame.at(0, 0);
  uint8_t line[kLineBuffer] = {};
  line[0] = kEsc;
  line[1] = 'K';
  line[2] = static_cast<uint8_t>(l.columns & 0xFF);
  line[3] = static_cast<uint8_t>(l.columns >> 8);
  line[4] = 32;
  bool by_key = false;
  for (int x = l.first_x; x >= 7; x -= 8) {
    if (key_pressed && key_pressed()) {
      out.send(kEsc);
      out.send('2');
      by_key = true;
      break;
    }
    for (int y = 0; y < l.rows; ++y) {
      uint8_t bits = 0;
      for (int k = 0; k < 8; ++k)
        if (frame.at(x - k, y) != background) bits |= static_cast<uint8_t>(0x80 >> k);
      line[l.offset + y] = bits;
    }
    for (int i = 0; i < l.sent; ++i) out.send(line[i]);
    out.send('\r');
    out.send('\n');
    if (out.stopped()) return PrintEnd::kStatus;
  }
  out.send(12);
  if (out.stopped()) return PrintEnd::kStatus;
  return by_key ? PrintEnd::kKey : PrintEnd::kFinished;
}

std::filesystem::path printer_path(const CoreState& core, int port) {
  const int p = port == 1 ? 1 : 0;
  const char* named = std::getenv(kPrinterVariables[p]);
  if (named && *named) return std::filesystem::path(named);
  return core.dos.root() / kPrinterDefaultFiles[p];
}

std::unique_ptr<PrinterPort> open_printer(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return std::make_unique<ClosedPort>();
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::make_unique<ClosedPort>();
    return std::make_unique<DevicePort>(fd);
  }
  std::error_code ec;
  const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
  if (!std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), W_OK) != 0)
    return std::make_unique<ClosedPort>();
  return std::make_unique<FilePort>(path);
}

std::filesystem::path print_png_path(const CoreState& core, const std::filesystem::path& printer) {
  struct stat st {};
  const bool device = ::stat(printer.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  std::filesystem::path dir =
      device || printer.parent_path().empty() ? core.dos.root() : printer.parent_path();
  return first_free_numbered(dir, "PRINT", ".PNG");
}

}  // namespace zeb::graph
