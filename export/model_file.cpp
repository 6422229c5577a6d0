// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model_file.h"

#include <algorithm>
#include <cctype>

#include "export/gltf_writer.h"
#include "export/output_file.h"
#include "export/print_parts.h"
#include "export/writer_modules.h"

namespace exporter {

// Picks a format from the file name's extension and sends the plane to that format's writer.
// WriteModelFile asks FormatOfPath first and works out one scale, then one case of the switch
// fills `bytes`; OBJ alone writes several files and returns from its own case. The last dot
// counts, and only in the file's own name: "v1.2/plane" has no format, and "plane.GLB" is Glb.
std::optional<ModelFormat> FormatOfPath(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == "glb") return ModelFormat::Glb;
  if (ext == "gltf") return ModelFormat::Gltf;
  if (ext == "obj") return ModelFormat::Obj;
  if (ext == "stl") return ModelFormat::Stl;
  if (ext == "3mf") return ModelFormat::ThreeMf;
  if (ext == "svg") return ModelFormat::Svg;
  if (ext == "pdf") return ModelFormat::Pdf;
  return std::nullopt;
}

bool IsDrawing(ModelFormat format) {
  return format == ModelFormat::Svg || format == ModelFormat::Pdf;
}

bool WriteModelFile(const ExportPlane& plane, const std::string& path, const ModelOptions& options,
                    std::string* error) {
  const auto format = FormatOfPath(path);
  if (!format) {
    *error = "cannot tell the format of " + path;
    return false;
  }
  // The writers take different scales: glTF and OBJ get metres a unit, print parts millimetres a
  // unit, and drawings the span itself.
  const double mmPerUnit = MillimetresPerUnit(plane, options.spanMm);
  std::vector<uint8_t> bytes;
  switch (*format) {
    case ModelFormat::Glb:
    case ModelFormat::Gltf:
      bytes = WriteGltf(plane,
                        *format == ModelFormat::Glb ? GltfContainer::Binary : GltfContainer::Text,
                        error, mmPerUnit / 1000);
      break;
    case ModelFormat::Obj: {
      // "out/plane.obj" splits into "out/" and "plane.obj"; the folder keeps its slash so that
      // file names can be appended to it.
      const size_t slash = path.rfind('/');
      const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
      const std::string name = path.substr(folder.size());
      FileSet files;
      const AssetWriters* writers = LoadAssetWriters(error);
      if (!writers || !writers->writeObj(plane, name, mmPerUnit / 1000, &files, error))
        return false;
      // The OBJ last, so that it never names files that are not there yet.
      const std::string obj = name.substr(0, name.rfind('.')) + ".obj";
      for (const auto& [file, data] : files)
        if (file != obj && !WriteWholeFile(folder + file, data, error)) return false;
      // The model is looked up with a lower-case extension but written to `path` as given: for
      // "Plane.OBJ" the key is "Plane.obj".
      const auto it = files.find(obj);
      if (it == files.end()) {
        *error = "the obj exporter wrote no model";
        return false;
      }
      return WriteWholeFile(path, it->second, error);
    }
    case ModelFormat::Stl:
      // When the writers do not load, `bytes` stays empty and the last line returns false; the
      // cases below do the same.
      if (const AssetWriters* writers = LoadAssetWriters(error))
        bytes = writers->writeStl(PrintParts(plane, mmPerUnit), error);
      break;
    case ModelFormat::ThreeMf:
      if (const ThreeMfWriters* writers = LoadThreeMfWriters(error))
        bytes = writers->write3mf(PrintParts(plane, mmPerUnit), plane.title, error);
      break;
    case ModelFormat::Svg:
      if (const DrawingWriters* writers = LoadDrawingWriters(error))
        bytes = writers->writeSvg(plane, options.spanMm, error);
      break;
    case ModelFormat::Pdf:
      if (const DrawingWriters* writers = LoadDrawingWriters(error))
        bytes = writers->writePdf(plane, options.spanMm, options.paper, error, nullptr);
      break;
  }
  // Empty bytes never reach the disk, so a failed writer leaves an existing file as it was.
  return !bytes.empty() && WriteWholeFile(path, bytes, error);
}

}  // namespace exporter
