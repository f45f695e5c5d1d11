#pragma once
// RGBA8 images (top row first): screenshots and their PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace zr {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

// The next mipmap level: each pixel the mean of a 2x2 block (a last odd row or column is
// averaged with itself), at least 1x1.
RgbaImage half_size(const RgbaImage& image);

// Reads the current GL framebuffer (the frame just drawn, before it is presented).
RgbaImage read_framebuffer(int width, int height);

// Writes a PNG; false (with a reason naming the file) when it cannot be written.
bool write_png(const std::string& path, const RgbaImage& image, std::string* error = nullptr);

}  // namespace zr
