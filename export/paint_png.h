// SPDX-License-Identifier: GPL-3.0-or-later
// The paint images as PNG files for the model formats.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/platform/resource_types.h"

namespace exporter {

// A paint image of at most 256 colours (the paint is flat fills: a handful each) as an
// indexed PNG of the fewest bits a pixel that holds them, with the alpha of each colour when
// any is not opaque; any other image as RGBA. Empty when it cannot be encoded.
std::vector<uint8_t> EncodePaintPng(const platform::ArgbImage& image);

}  // namespace exporter
