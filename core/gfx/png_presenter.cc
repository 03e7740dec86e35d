// Presents frames as PNG files, for runs without a window and for looking
// at graphs afterwards.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/gfx/graphics.h"
#include "core/gfx/png_writer.h"

namespace zeb::gfx {

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

}  // namespace

bool encode_png(const Framebuffer& frame, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // set after setjmp, read after a longjmp
  std::vector<uint32_t> rgb = frame.to_rgb();
  std::vector<png_byte> row(size_t(frame.width) * 3);
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, append_bytes, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        uint32_t p = rgb[size_t(y) * frame.width + x];
        row[size_t(x) * 3] = static_cast<png_byte>(p >> 16);
        row[size_t(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
        row[size_t(x) * 3 + 2] = static_cast<png_byte>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

bool write_png(const std::filesystem::path& path, const Framebuffer& frame) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  std::string bytes;
  if (!encode_png(frame, bytes)) return false;
  return write_file_atomic(path, bytes).is_ok();
}

namespace {

class PngPresenter : public Presenter {
 public:
  explicit PngPresenter(std::string directory) : directory_(std::move(directory)) {}
  void present(const Framebuffer& frame) override {
    // The first free number: the graphs of an earlier run stay.
    const std::filesystem::path path = first_free_numbered(directory_, "GRAPH", ".PNG");
    written_ = WrittenFrame{path.string(), write_png(path, frame)};
  }
  std::optional<WrittenFrame> written_frame() const override { return written_; }

 private:
  std::string directory_;
  std::optional<WrittenFrame> written_;
};

}  // namespace

std::unique_ptr<Presenter> make_png_presenter(std::string directory) {
  return std::make_unique<PngPresenter>(std::move(directory));
}

}  // namespace zeb::gfx
