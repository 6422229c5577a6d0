/*
 * Asks for a file name and an optional wing span, then writes one plane as a 3D model or a
 * three-view drawing in the format the name's ending selects. The plane is first captured into a
 * separate record, and the writer works from that record and the options. Each failing step leaves
 * a reason in one shared error text, which a single message box shows at the end.
 */
#include "app/export_model.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/export_design.h"
#include "export/model_file.h"

namespace app_export {
namespace {

// The span field: empty keeps the design's size.
bool ParseSpan(const std::string& text, double* mm) {
  const size_t first = text.find_first_not_of(" \t");
  // A blank field is valid and gives 0, the value that stands for the design's own size.
  if (first == std::string::npos) {
    *mm = 0;
    return true;
  }
  // The length runs from the first to the last non-blank: for " 250 " these are 1 and 3, so 3 + 1
  // - 1 = 3 characters, "250".
  const std::string trimmed = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  char* end = nullptr;
  const double v = std::strtod(trimmed.c_str(), &end);
  // Rejects text with no number, text with a remainder such as "250mm", and values outside 10 to
  // 100000. The range test is negated as a whole so that NaN, which fails every comparison, is
  // rejected too.
  if (end == trimmed.c_str() || *end != 0 || !(v >= 10 && v <= 100000)) return false;
  *mm = v;
  return true;
}

}  // namespace

// Returns 1 when the file was written or the user cancelled, and 0 on failure or without a window
// system.
int ExportModel(const aircraft::PlaneResources& planes, const aircraft::DesignState& design,
                int plane, bool canopyOpaque, CAppShell& shell) {
  platform::WindowSystem* ws = shell.windowSystem();
  if (!ws) return 0;
  platform::FileDialogRequest request;
  request.owner = ws->GetFocus();
  request.title = "Export Model";
  request.filters = {{"glTF binary model (*.glb)", "*.glb"},
                     {"glTF text model (*.gltf)", "*.gltf"},
                     {"Wavefront OBJ with MTL and paint (*.obj)", "*.obj"},
                     {"STL for printing, closed solids in mm (*.stl)", "*.stl"},
                     {"3MF for printing, one object a part (*.3mf)", "*.3mf"},
                     {"Three-view drawing, SVG (*.svg)", "*.svg"},
                     {"Three-view drawing, PDF on A4 pages (*.pdf)", "*.pdf"}};
  request.defaultExtension = "glb";
  request.confirmOverwrite = true;
  request.fieldLabel = "Wing span in mm (empty: the design's own size):";
  const platform::FileDialogResult chosen = ws->GetSaveFileName(request);
  if (chosen.outcome == platform::FileDialogResult::Outcome::Cancelled) return 1;
  std::string error;
  exporter::ModelOptions options;
  if (chosen.outcome == platform::FileDialogResult::Outcome::Error) {
    char code[16];
    std::snprintf(code, sizeof code, "%x", chosen.errorCode);
    error = std::string("the file dialog failed (") + code + ")";
  } else if (!exporter::FormatOfPath(chosen.path)) {
    error =
        "the file's name does not say a format: end it in .glb, .gltf, .obj, .stl, .3mf, "
        ".svg or .pdf";
  } else if (!ParseSpan(chosen.field, &options.spanMm)) {
    error = "the wing span is a number of millimetres, 10 to 100000 (or empty)";
  } else {
    exporter::ExportPlane captured;
    if (exporter::CapturePlane(planes, plane, design.FileShape(), canopyOpaque, &captured,
                               &error)) {
      // Planes count from 1 and the file names from 0, so plane 2 reads entry 1.
      captured.title = exporter::TitleOfPath(design.planeFile[plane - 1].data());
      if (exporter::WriteModelFile(captured, chosen.path, options, &error)) return 1;
    }
  }
  const std::string text = "   Unable to export the model !!    \n    " + error + "    ";
  ws->MessageBox(shell.window, text.c_str(), "Wingloft", platform::mb::kOk);
  return 0;
}

}  // namespace app_export
