// wingloft-export: a design as a model, a drawing or a picture, from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "export/export_design.h"
#include "export/export_options.h"
#include "export/model_file.h"
#include "export/output_file.h"
#include "export/picture.h"

int main(int argc, char** argv) {
  exporter::ExportOptions options;
  std::string error;
  if (!exporter::ParseExportOptions({argv + 1, argv + argc}, &options, &error)) {
    std::fprintf(stderr, "wingloft-export: %s\nTry 'wingloft-export --help'.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(exporter::kExportUsage, stdout);
    return 0;
  }

  exporter::ExportPlane plane;
  if (!exporter::AssembleDesign(options.design, &plane, &error)) {
    std::fprintf(stderr, "wingloft-export: %s: %s\n", options.design.c_str(), error.c_str());
    return 1;
  }
  for (const std::string* path : {&options.modelPath, &options.drawingPath})
    if (!path->empty() && !exporter::WriteModelFile(plane, *path, options.model, &error)) {
      std::fprintf(stderr, "wingloft-export: %s\n", error.c_str());
      return 1;
    }
  if (!options.pngPath.empty()) {
    const std::vector<uint8_t> png = exporter::RenderPicture(plane, options.picture, &error);
    if (png.empty() || !exporter::WriteWholeFile(options.pngPath, png, &error)) {
      std::fprintf(stderr, "wingloft-export: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
