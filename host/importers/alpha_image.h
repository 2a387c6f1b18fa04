#pragma once
#include "../standin.h"
// The alpha channel of an image as an image of its own: the renderer's bitmap reads colours only.
#include <string>

namespace XSI::host::import {

// A grey PNG of the image's alpha times `factor`; with a `cutoff` of 0 or more, white from that
// alpha on and black below. The image is a PNG (any of its colour types; one without alpha is
// opaque) or an uncompressed 32-bit TGA. False, with `error`, for any other image.
bool AlphaAsGreyPng(const std::string& image, double factor, double cutoff, std::string& png, std::string& error);

}  // namespace XSI::host::import
