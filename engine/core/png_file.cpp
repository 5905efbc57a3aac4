/*
 * Reads and writes whole pictures through libpng's simplified interface, always as tightly packed
 * 8-bit RGBA rows. Reading checks the header's size before allocating, decodes into a local buffer
 * and touches the caller's image only on success. Writing makes pending pixels first.
 */
#include "engine/core/png_file.h"

#include <png.h>

#include <cstring>

namespace engine {
namespace {

// Far beyond any picture of ours; a bigger claim is a broken file, not a picture to allocate.
constexpr png_uint_32 MAX_SIDE = 16384;

void Say(std::string* error, const std::string& what) {
    if (error) *error = what;
}

}  // namespace

bool ReadPngFile(const std::string& path, Image& out, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        Say(error, png.message);
        return false;
    }
    // At the limit the buffer is 16384 * 16384 * 4 bytes, or 1 GiB.
    if (png.width == 0 || png.height == 0 || png.width > MAX_SIDE || png.height > MAX_SIDE) {
        Say(error, "a picture of " + std::to_string(png.width) + "x" + std::to_string(png.height));
        png_image_free(&png);
        return false;
    }
    // The header read fills in the file's own format; replacing it asks for conversion and must
    // come before PNG_IMAGE_SIZE, which depends on it.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        Say(error, png.message);
        png_image_free(&png);
        return false;
    }
    out.width = int(png.width);
    out.height = int(png.height);
    out.pixels = std::move(pixels);
    return true;
}

bool WritePngFile(const Image& image, const std::string& path, std::string* error) {
    const std::vector<uint8_t>& pixels = image.Pixels();
    // A maker that failed leaves the pixels short: a 2x3 image needs 24 bytes. Widening before
    // multiplying keeps the product out of int range limits.
    if (image.Empty() || pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        Say(error, "no pixels to write");
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr)) {
        Say(error, png.message);
        return false;
    }
    return true;
}

}  // namespace engine
