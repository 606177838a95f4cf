/*
 * Turns raw pixel rows into PNG bytes in memory, and writes a file only once that encoding has
 * succeeded, so a rejected image leaves an existing file untouched.
 */
#include "app/desktop/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace outpost::desktop {
namespace {

bool validImage(int width, int height, int channels, std::span<const std::uint8_t> pixels) {
  // The sign checks come before the casts, which would turn a negative size into a huge one; spare
  // bytes after the last row are accepted.
  return width > 0 && height > 0 && (channels == 3 || channels == 4) &&
         pixels.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
}

png_image describe(int width, int height, int channels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  return image;
}

}  // namespace

std::vector<std::uint8_t> encodePng(int width, int height, int channels, std::span<const std::uint8_t> pixels) {
  if (!validImage(width, height, channels, pixels)) return {};
  png_image image = describe(width, height, channels);
  // Room for the worst case (incompressible rows), so that the image is compressed once.
  std::vector<std::uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = out.size();
  // `size` goes in as the buffer's capacity and comes back as the bytes used. Row stride 0 means
  // tightly packed rows: 100 RGBA pixels take 400 bytes.
  const bool written = png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!written) return {};
  out.resize(size);
  return out;
}

std::string writePng(const std::string& path, int width, int height, int channels,
                     std::span<const std::uint8_t> pixels) {
  const std::vector<std::uint8_t> png = encodePng(width, height, channels, pixels);
  if (png.empty()) return "no image to write";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "cannot write " + path + ": " + std::strerror(errno);
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing flushes buffered bytes, so a full disk may show only here; it runs even after a short
  // write, releasing the handle.
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) return "cannot write " + path;
  return "";
}

}  // namespace outpost::desktop
