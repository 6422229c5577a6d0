// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of an assembled plane, rendered off screen through the graphics layer with the
// program's camera lens and lighting, on a transparent background, framed to fit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_plane.h"

namespace exporter {

enum class View { Side, Top, Front, ThreeQuarter };

struct PictureOptions {
  View view = View::ThreeQuarter;
  uint32_t width = 1024, height = 768;
};

bool ParseView(const std::string& name, View* out);

// The bytes of a PNG file, or empty with `error` set.
std::vector<uint8_t> RenderPicture(const ExportPlane& plane, const PictureOptions& options,
                                   std::string* error);

}  // namespace exporter
