// SPDX-License-Identifier: GPL-3.0-or-later
// The model-file writers as a module of the program's, with the libraries only they use (the
// general 3D-asset library, lib3MF, cairo, tinygltf): loaded on the first export, so a run
// that never exports never maps them, and the program starts without linking them.
#pragma once

#include <string>

#include "export/export_plane.h"
#include "export/model_file.h"

namespace app_export {

struct Writers {
  // Whether the file's name says a format the writers know.
  bool (*knowsFormat)(const std::string& path);
  // exporter::WriteModelFile.
  bool (*write)(const exporter::ExportPlane& plane, const std::string& path,
                const exporter::ModelOptions& options, std::string* error);
};

// The name the module gives its Writers.
inline constexpr const char* kWritersSymbol = "wingloft_export_writers";

// The module, loaded on the first call and kept; nullptr with `error` set when it cannot be
// loaded (each call tries again).
const Writers* LoadWriters(std::string* error);

}  // namespace app_export
