// Palette PNG writing and reading over libpng; the written file goes through
// the safe writer of platform/file_io.h. libpng reports errors by
// longjmp, so the functions that call it hold no C++ objects of their own:
// everything they fill lives in their caller's frame.
#include "backends/headless/palette_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "platform/file_io.h"

namespace grani {

namespace {

// Errors end in a longjmp back to the caller's setjmp; nothing is printed.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void FlushNothing(png_structp) {}

// Encodes the picture into *bytes (a string of the caller's, as libpng's
// longjmp would skip the destructor of one of ours).
bool EncodePng(std::string* bytes, int width, int height, const uint8_t* pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, bytes, AppendToString, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[kPalette.size()];
  for (size_t i = 0; i < kPalette.size(); ++i) palette[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  png_set_PLTE(png, info, palette, int(kPalette.size()));
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + size_t(y) * size_t(width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Fills *image; on failure sets *why to a static reason.
bool ReadPng(FILE* file, IndexedImage* image, const char** why) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    *why = "not a non-interlaced palette picture";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  image->width = int(png_get_image_width(png, info));
  image->height = int(png_get_image_height(png, info));
  image->bitDepth = png_get_bit_depth(png, info);
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &entries, &count);
  image->palette.resize(size_t(count));
  for (int i = 0; i < count; ++i) image->palette[size_t(i)] = {entries[i].red, entries[i].green, entries[i].blue};
  if (image->bitDepth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  image->pixels.resize(size_t(image->width) * size_t(image->height));
  for (int y = 0; y < image->height; ++y) png_read_row(png, image->pixels.data() + size_t(y) * size_t(image->width), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::string WritePalettePng(const std::filesystem::path& file, int width, int height, const uint8_t* pixels) {
  std::string bytes;
  if (!EncodePng(&bytes, width, height, pixels)) return "the picture cannot be encoded";
  const int error = file_io::WriteFileReplacing(file, bytes);
  return error == 0 ? std::string() : file_io::ErrorText(error);
}

std::optional<std::string> EncodePalettePng(int width, int height, const uint8_t* pixels) {
  std::string bytes;
  if (!EncodePng(&bytes, width, height, pixels)) return std::nullopt;
  return bytes;
}

std::optional<IndexedImage> ReadPalettePng(const std::filesystem::path& file, std::string* error) {
  FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  IndexedImage image;
  const char* why = "not a readable PNG";
  const bool ok = ReadPng(in, &image, &why);
  std::fclose(in);
  if (ok) return image;
  if (error) *error = file.string() + ": " + why;
  return std::nullopt;
}

}  // namespace grani
