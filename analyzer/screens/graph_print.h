// The screen print: the graphics screen sent to a dot-matrix printer as
// ESC "K" bit-image lines, in strips of 8 pixel columns from the right edge
// to the left, each strip one printed line. The printer port is a device or
// a file the user names; the byte stream is the same either way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/files/run_state.h"
#include "core/gfx/graphics.h"

namespace zeb::graph {

// Printer statuses that end a printout: time-out, I/O error, out of paper.
inline constexpr int kPrinterTimeOut = 1;
inline constexpr int kPrinterIoError = 8;
inline constexpr int kPrinterOutOfPaper = 32;

// Where printed bytes go, one at a time; each send returns the printer
// status (0 when all is well).
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual int send(uint8_t byte) = 0;
};

// How a printout ended.
enum class PrintEnd {
  kNotPrinted,  // the display type prints nothing (CGA)
  kFinished,    // all strips and the form feed
  kStatus,      // a printer status ended it (no form feed)
  kKey,         // a key ended it after a strip (ESC "2" and the form feed)
};

// Prints `frame` as display type `display_type` shows it. `key_pressed`
// is asked before each strip; it reads the key it reports.
PrintEnd print_screen(const gfx::Framebuffer& frame, int display_type, PrinterPort& port,
                      const std::function<bool()>& key_pressed);

// The environment variables that name the device or file of printer port
// 0 and 1, and the files in the drive root used when they are not set.
inline constexpr const char* kPrinterVariables[2] = {"ZEB_LPT1", "ZEB_LPT2"};
inline constexpr const char* kPrinterDefaultFiles[2] = {"LPT1.PRN", "LPT2.PRN"};

// The host path of printer port `port` (0 or 1; others count as 0).
std::filesystem::path printer_path(const CoreState& core, int port);

// A printer port on a host path. A character device or pipe receives the
// bytes as they are sent; a regular file receives the printout appended
// when the port is closed (through the atomic writer). A port that cannot
// be opened answers every byte with status 8.
std::unique_ptr<PrinterPort> open_printer(const std::filesystem::path& path);

// Where F10 writes the PNG of the screen: PRINTnnn.PNG (the first free
// number) beside the printer file, or in the drive root when the printer
// is a device.
std::filesystem::path print_png_path(const CoreState& core, const std::filesystem::path& printer);

}  // namespace zeb::graph
