// wingloft-export: a design as a glTF 2.0 model or a picture, from the command line.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "export/export_design.h"
#include "export/export_paint.h"
#include "export/gltf_writer.h"
#include "export/output_file.h"
#include "export/picture.h"

namespace {

constexpr const char* kUsage =
    "Usage: wingloft-export DESIGN.akf -o PLANE.glb|PLANE.gltf\n"
    "       wingloft-export DESIGN.akf --png PICTURE.png [--view VIEW] [--size WxH]\n"
    "\n"
    "Exports plane 1 of a Wingloft design (.akf) as the program assembles it: the base model\n"
    "of each part group, the size and position changes, and the default paint.\n"
    "\n"
    "  DESIGN.akf        the design file; '-' stands for the all-defaults design\n"
    "  -o FILE           write a glTF 2.0 model: .glb (binary) or .gltf (text, embedded data);\n"
    "                    metres, +Y up, right-handed, the nose towards +Z\n"
    "  --png FILE        render a picture of the plane on a transparent background, framed\n"
    "                    to fit; needs no display\n"
    "  --view VIEW       side, top, front or three-quarter (default three-quarter)\n"
    "  --size WxH        picture size in pixels (default 1024x768)\n"
    "  --paint FILE      paint with a paint scheme (.png) saved by the program instead of\n"
    "                    the default paint; it must have been painted on the design's parts\n"
    "  -h, --help        this text\n"
    "\n"
    "Both -o and --png may be given. A file that cannot be written is left as it was.\n"
    "Exit status: 0 on success, 1 when the design cannot be read or an output cannot be\n"
    "written, 2 on a usage error.\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "wingloft-export: %s\nTry 'wingloft-export --help'.\n", message.c_str());
  return 2;
}

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string design, gltfPath, pngPath, paintPath;
  exporter::PictureOptions picture;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "-o") {
      auto v = value();
      if (!v) return UsageError("-o needs a file name");
      gltfPath = *v;
    } else if (arg == "--png") {
      auto v = value();
      if (!v) return UsageError("--png needs a file name");
      pngPath = *v;
    } else if (arg == "--paint") {
      auto v = value();
      if (!v) return UsageError("--paint needs a file name");
      paintPath = *v;
    } else if (arg == "--view") {
      auto v = value();
      if (!v || !exporter::ParseView(*v, &picture.view))
        return UsageError("--view takes side, top, front or three-quarter");
    } else if (arg == "--size") {
      auto v = value();
      unsigned w = 0, h = 0;
      char extra = 0;
      if (!v || std::sscanf(v->c_str(), "%ux%u%c", &w, &h, &extra) != 2 || w < 16 || h < 16 ||
          w > 8192 || h > 8192)
        return UsageError("--size takes WxH, each 16 to 8192 pixels");
      picture.width = w;
      picture.height = h;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else if (design.empty()) {
      design = arg;
    } else {
      return UsageError("more than one design given");
    }
  }
  if (design.empty()) return UsageError("no design given");
  if (gltfPath.empty() && pngPath.empty()) return UsageError("nothing to do: give -o or --png");
  if (!gltfPath.empty() && !EndsWith(gltfPath, ".glb") && !EndsWith(gltfPath, ".gltf"))
    return UsageError("-o takes a .glb or .gltf file");

  std::string error;
  exporter::ExportPlane plane;
  if (!exporter::AssembleDesign(design, &plane, &error)) {
    std::fprintf(stderr, "wingloft-export: %s: %s\n", design.c_str(), error.c_str());
    return 1;
  }
  if (!paintPath.empty()) {
    std::string note;
    if (!exporter::ApplyPaintScheme(paintPath, &plane, &error, &note)) {
      std::fprintf(stderr, "wingloft-export: %s\n", error.c_str());
      return 1;
    }
    if (!note.empty()) std::fprintf(stderr, "wingloft-export: note: %s\n", note.c_str());
  }
  if (!gltfPath.empty()) {
    const auto container = EndsWith(gltfPath, ".glb") ? exporter::GltfContainer::Binary
                                                      : exporter::GltfContainer::Text;
    const std::vector<uint8_t> bytes = exporter::WriteGltf(plane, container, &error);
    if (bytes.empty() || !exporter::WriteWholeFile(gltfPath, bytes, &error)) {
      std::fprintf(stderr, "wingloft-export: %s\n", error.c_str());
      return 1;
    }
  }
  if (!pngPath.empty()) {
    const std::vector<uint8_t> png = exporter::RenderPicture(plane, picture, &error);
    if (png.empty() || !exporter::WriteWholeFile(pngPath, png, &error)) {
      std::fprintf(stderr, "wingloft-export: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
