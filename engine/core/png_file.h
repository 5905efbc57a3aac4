#pragma once
// PNG files in and out of an Image, through libpng's whole-picture interface: any PNG colour type
// and depth decodes straight into 8-bit RGBA rows (no intermediate surface to convert and copy),
// and an image is written as 8-bit RGBA. The sprites, the screenshots and the test pictures all
// pass through here.
#include <string>

#include "engine/core/image.h"

namespace engine {

// Decodes `path` into `out` (its size and pixels; id and version untouched). On failure `out`
// is left as it was, and `error` (when given) says why.
bool ReadPngFile(const std::string& path, Image& out, std::string* error = nullptr);
// Writes the image's pixels as an RGBA PNG; false (and why in `error`) when it cannot.
bool WritePngFile(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace engine
