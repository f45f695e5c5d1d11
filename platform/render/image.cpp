/*
 * Shrinks RGBA8 pictures by half, reads the drawn frame back from GL and saves pictures as PNG
 * files. All three steps share one layout: rows from the top down, four bytes a pixel, no padding
 * between rows. Reading the frame needs a current GL context, while the other two work on memory
 * alone. A picture without a positive size passes through as an empty image, which the PNG writer
 * turns into an error.
 */
#include "platform/render/image.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zr {

RgbaImage half_size(const RgbaImage& image) {
  RgbaImage out;
  if (image.empty()) return out;
  out.width = std::max(image.width / 2, 1);
  out.height = std::max(image.height / 2, 1);
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  for (int y = 0; y < out.height; ++y) {
    const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
    for (int x = 0; x < out.width; ++x) {
      // The clamp matters for a side of one pixel: at x = 0 the right sample 1 is pulled back to
      // 0.
      const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
      const uint8_t *a = image.at(x0, y0), *b = image.at(x1, y0), *c = image.at(x0, y1), *d = image.at(x1, y1);
      uint8_t* o = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
      // Adding 2 before dividing rounds to the nearest value: 10, 10, 11, 11 sum to 42 and give
      // 11, not 10.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return out;
}

RgbaImage read_framebuffer(int width, int height) {
  RgbaImage img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // GL's rows start at the bottom; images start at the top.
  img.rgba.resize(flipped.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * row], &flipped[static_cast<size_t>(height - 1 - y) * row], row);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window has no use for alpha
  return img;
}

bool write_png(const std::string& path, const RgbaImage& image, std::string* error) {
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    if (error) *error = path + ": nothing to write (empty image)";
    return false;
  }
  // Cleared first so that an older failure's errno is not reported as the reason for this one.
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = path + ": cannot write the PNG" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
    return false;
  }
  return true;
}

}  // namespace zr
