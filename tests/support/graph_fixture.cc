/*
 * Compares a drawn frame with a stored PNG pixel by pixel and counts the differences.
 * compare_with_golden finds the file, rewrites it first if asked to, and leaves the comparison to
 * compare_with_png; describe puts the result into words.
 */
#include "tests/support/graph_fixture.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "core/gfx/png_writer.h"

namespace zeb::testing {

std::string ImageDifference::describe() const {
  if (!readable) return "golden file missing or of another size";
  if (differing == 0) return "identical";
  return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(first_x) + ", " +
         std::to_string(first_y) + ")";
}

ImageDifference compare_with_png(const gfx::Framebuffer& frame, const std::filesystem::path& golden) {
  ImageDifference d;
  png_image image;
  // libpng's simplified API needs the structure zeroed and its version set before reading begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, golden.c_str())) return d;
  // Set before PNG_IMAGE_SIZE, which depends on the format: at three bytes a pixel, a 2 x 2 image
  // takes 12.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  // Returning here leaves readable false, so a wrong size is never taken for a match.
  if (!read || static_cast<int>(image.width) != frame.width || static_cast<int>(image.height) != frame.height)
    return d;
  d.readable = true;
  const std::vector<uint32_t> rgb = frame.to_rgb();
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const size_t i = size_t(y) * frame.width + x;
      const uint32_t got =
          (uint32_t(pixels[i * 3]) << 16) | (uint32_t(pixels[i * 3 + 1]) << 8) | pixels[i * 3 + 2];
      if (got == rgb[i]) continue;
      // The count is tested before it is raised, so only the first mismatch, in row order, sets
      // the position.
      if (d.differing++ == 0) {
        d.first_x = x;
        d.first_y = y;
      }
    }
  }
  return d;
}

ImageDifference compare_with_golden(const gfx::Framebuffer& frame, const std::string& name) {
  const std::filesystem::path golden = std::filesystem::path(ZEB_TEST_DATA) / "graphs" / (name + ".png");
  const char* update = std::getenv("ZEB_UPDATE_GOLDEN");
  // Only the exact value 1 rewrites the file; the comparison below then reads back what was
  // written.
  if (update && std::strcmp(update, "1") == 0) {
    std::filesystem::create_directories(golden.parent_path());
    gfx::write_png(golden, frame);
  }
  return compare_with_png(frame, golden);
}

}  // namespace zeb::testing
