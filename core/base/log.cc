#include "core/base/log.h"

#include <cstdarg>

#include "core/base/dos_text.h"
#include "core/base/text_format.h"

namespace zeb {

bool Log::open(const std::filesystem::path& path) {
  close();
  // The log is a running record, streamed as the run goes, so that a crash
  // keeps what was logged before it.
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void Log::open_in_memory() {
  close();
  in_memory_ = true;
  memory_.clear();
}

void Log::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  in_memory_ = false;
}

void Log::write(std::string_view text) {
  if (in_memory_) memory_.append(text);
  if (!file_) return;
  std::string bytes = dos_bytes_from_text(text);
  std::fwrite(bytes.data(), 1, bytes.size(), file_);
  std::fflush(file_);
}

void Log::printf(const char* format, ...) {
  if (!on()) return;
  va_list ap;
  va_start(ap, format);
  const std::string text = vformat_text(format, ap);
  va_end(ap);
  write(text);
}

}  // namespace zeb
