// Presents frames as PNG files, for runs without a window and for looking
// at graphs afterwards.
#include <png.h>

#include <array>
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

// Must be given although it does nothing: with a null flush function libpng falls back to one that
// treats the io pointer as a FILE.
void no_flush(png_structp) {}

constexpr int kCompressionLevel = 3;

// Writes the image through `png`; false when libpng gave up. No object with
// a destructor lives here, since libpng's errors leave by longjmp.
bool write_indexed(png_structp png, png_infop info, const Framebuffer& frame, const png_color* palette,
                   png_byte* row, std::string* out) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, out, append_bytes, no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  // A file is written for every key on the graph display: zlib's level 3
  // takes a fifth of the default level's time for a file a third larger
  // (about 0.9 ms and 12 KB for a VGA screen); palette rows go unfiltered.
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  const int w = frame.width;
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* p = frame.pixels.data() + size_t(y) * size_t(w);
    for (int x = 0; x + 1 < w; x += 2)
      row[x / 2] = static_cast<png_byte>(((p[x] & 15) << 4) | (p[x + 1] & 15));
    if (w % 2) row[w / 2] = static_cast<png_byte>((p[w - 1] & 15) << 4);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool encode_png(const Framebuffer& frame, std::string& out) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != size_t(frame.width) * size_t(frame.height))
    return false;
  // The frame's 16 colour indexes as a 4-bit palette image: two pixels a
  // byte, the left one in the high nibble.
  std::array<png_color, 16> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint32_t rgb = ega_colour_rgb(frame.palette[i]);
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  std::vector<png_byte> row((size_t(frame.width) + 1) / 2);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = png && info && write_indexed(png, info, frame, palette.data(), row.data(), &out);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

// The whole picture is encoded in memory first, so a failed encode leaves the file at the path
// untouched.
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
