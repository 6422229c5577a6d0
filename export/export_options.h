// The command line of wingloft-export as a record, and its parser: kept apart from main() so
// that other options (and other front ends) can join it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/model_file.h"
#include "export/picture.h"

namespace exporter {

struct ExportOptions {
  std::string design;       // the design file, "-" for the all-defaults design
  std::string modelPath;    // -o: .glb, .gltf, .obj, .stl or .3mf
  std::string drawingPath;  // --drawing: .svg or .pdf
  std::string pngPath;      // --png
  PictureOptions picture;
  ModelOptions model;  // --span, --paper
  bool help = false;
};

// Parses argv[1..]; false with `error` set (a usage error) when the line cannot be used.
bool ParseExportOptions(const std::vector<std::string>& args, ExportOptions* out,
                        std::string* error);

extern const char* const kExportUsage;

}  // namespace exporter
