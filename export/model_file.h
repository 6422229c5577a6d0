// SPDX-License-Identifier: GPL-3.0-or-later
// One entry for every format: the command line and the program's Export Model both write
// through here, so they differ only in where the plane and its paint come from.
#pragma once

#include <optional>
#include <string>

#include "export/drawing.h"
#include "export/export_plane.h"

namespace exporter {

enum class ModelFormat { Glb, Gltf, Obj, Stl, ThreeMf, Svg, Pdf };

// By the file name's extension (any case).
std::optional<ModelFormat> FormatOfPath(const std::string& path);
bool IsDrawing(ModelFormat format);

struct ModelOptions {
  double spanMm = 0;  // 0: the design's own size (a model unit is a foot)
  Paper paper = Paper::A4;
};

// Writes `path` (and for OBJ its MTL and PNG files beside it), each file whole or not at
// all. False with `error` set.
bool WriteModelFile(const ExportPlane& plane, const std::string& path, const ModelOptions& options,
                    std::string* error);

}  // namespace exporter
