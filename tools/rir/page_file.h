// The page images that render and burn work on: read from PNG, JPEG, TIFF or BMP files into
// image objects, and pictures written whole or not at all.
#pragma once

#include <memory>
#include <string>

#include "host_bindings/codecs/image_io.h"
#include "host_bindings/image.h"

namespace uao::rir {

// The page in an image object that owns its pixels; fails naming the file and the reason.
std::unique_ptr<Vemo> ReadPage(const std::string& path);

// The page's resolution in dots per inch as its file stored it, or CUAO::iResolution (the
// host's page resolution) when the file stored none.
int PageDpi(const Vemo& page);

// Writes the image's pixels through a temporary file renamed over `path`, so a failure leaves
// no partial output and an existing file untouched; fails naming the file.
void WritePicture(const Vemo& picture, codecs::ImageFormat format, const std::string& path);

}  // namespace uao::rir
