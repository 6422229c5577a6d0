/*
 * Turns the words of a wingloft-export command line into one ExportOptions record and holds the
 * usage text. The parser walks the arguments once from left to right, checks each value as it
 * meets it and fills a local record. What needs the whole line, that a design and at least one
 * output were named, is checked after the loop. The first fault ends the parse with its reason in
 * the error string.
 */
#include "export/export_options.h"

#include <cstdio>
#include <cstdlib>

namespace exporter {

// An option left out keeps the default its ExportOptions member starts with, so the defaults
// quoted in this text must be changed together with those members.
const char* const kExportUsage =
    "Usage: wingloft-export DESIGN.akf -o PLANE.glb|.gltf|.obj|.stl|.3mf [--span MM]\n"
    "       wingloft-export DESIGN.akf --drawing PLAN.svg|PLAN.pdf [--span MM] [--paper SIZE]\n"
    "       wingloft-export DESIGN.akf --png PICTURE.png [--view VIEW] [--size WxH]\n"
    "\n"
    "Exports plane 1 of a Wingloft design (.akf) as the program assembles it: the base model\n"
    "of each part group, the size and position changes, and the default paint.\n"
    "\n"
    "  DESIGN.akf        the design file; '-' stands for the all-defaults design\n"
    "  -o FILE           write a model, the format by the extension:\n"
    "                      .glb, .gltf  glTF 2.0 (binary, or text with embedded data); metres,\n"
    "                                   +Y up, right-handed, the nose towards +Z\n"
    "                      .obj         Wavefront OBJ, with FILE.mtl and the paint as PNG files\n"
    "                                   beside it; the same axes and units as glTF\n"
    "                      .stl, .3mf   for printing: every part a closed solid, millimetres,\n"
    "                                   Z up; binary STL, 3MF with one named object a part\n"
    "  --drawing FILE    a three-view drawing, full size: .svg (one sheet) or .pdf (tiled onto\n"
    "                    pages with overlap marks when it does not fit one)\n"
    "  --span MM         scale the plane to this wing span in millimetres (default: the\n"
    "                    design's own size, a model unit being a foot)\n"
    "  --paper SIZE      a4 or letter, the PDF drawing's pages (default a4)\n"
    "  --png FILE        render a picture of the plane on a transparent background, framed\n"
    "                    to fit; needs no display\n"
    "  --view VIEW       side, top, front or three-quarter (default three-quarter)\n"
    "  --size WxH        picture size in pixels (default 1024x768)\n"
    "  -h, --help        this text\n"
    "\n"
    "-o, --drawing and --png may be given together. A file that cannot be written is left as\n"
    "it was.\n"
    "Exit status: 0 on success, 1 when the design cannot be read or an output cannot be\n"
    "written, 2 on a usage error.\n";

// On failure `out` keeps its old contents, because the record is copied there only at the end. A
// repeated option overwrites the earlier value, while a second design is an error.
bool ParseExportOptions(const std::vector<std::string>& args, ExportOptions* out,
                        std::string* error) {
  ExportOptions o;
  const auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances the loop's own index, so the value is not read again as an argument. It takes the
    // next word whatever it looks like: in "-o --png" the file name is "--png", which the format
    // check then judges.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "-h" || arg == "--help") {
      o.help = true;
    } else if (arg == "-o") {
      auto v = value();
      if (!v) return fail("-o needs a file name");
      const auto f = FormatOfPath(*v);
      // Model and drawing formats share one lookup, so each option also has to turn away the
      // other's: "-o plan.svg" fails here although the format is known.
      if (!f || IsDrawing(*f)) return fail("-o takes a .glb, .gltf, .obj, .stl or .3mf file");
      o.modelPath = *v;
    } else if (arg == "--drawing") {
      auto v = value();
      if (!v) return fail("--drawing needs a file name");
      const auto f = FormatOfPath(*v);
      if (!f || !IsDrawing(*f)) return fail("--drawing takes a .svg or .pdf file");
      o.drawingPath = *v;
    } else if (arg == "--span") {
      auto v = value();
      char* end = nullptr;
      const double mm = v ? std::strtod(v->c_str(), &end) : 0;
      // strtod leaves `end` at the first character it could not use, so "1500mm" fails on the "m".
      // An empty value would end at its terminator and needs its own test. The range is written as
      // a negated "inside" test so that NaN, which fails every comparison, is refused too.
      if (!v || v->empty() || *end != 0 || !(mm >= 10 && mm <= 100000))
        return fail("--span takes a wing span in millimetres, 10 to 100000");
      o.model.spanMm = mm;
    } else if (arg == "--paper") {
      auto v = value();
      if (v && (*v == "a4" || *v == "A4"))
        o.model.paper = Paper::A4;
      else if (v && (*v == "letter" || *v == "Letter"))
        o.model.paper = Paper::Letter;
      else
        return fail("--paper takes a4 or letter");
    } else if (arg == "--png") {
      auto v = value();
      if (!v) return fail("--png needs a file name");
      o.pngPath = *v;
    } else if (arg == "--view") {
      auto v = value();
      if (!v || !ParseView(*v, &o.picture.view))
        return fail("--view takes side, top, front or three-quarter");
    } else if (arg == "--size") {
      auto v = value();
      unsigned w = 0, h = 0;
      char extra = 0;
      // The trailing %c catches leftovers: "1024x768" converts two fields and passes, "1024x768px"
      // converts three and "1024" only one, and both fail.
      if (!v || std::sscanf(v->c_str(), "%ux%u%c", &w, &h, &extra) != 2 || w < 16 || h < 16 ||
          w > 8192 || h > 8192)
        return fail("--size takes WxH, each 16 to 8192 pixels");
      o.picture.width = w;
      o.picture.height = h;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is one character long, so it misses this branch and is taken as the design
      // name.
      return fail("unknown option " + arg);
    } else if (o.design.empty()) {
      o.design = arg;
    } else {
      return fail("more than one design given");
    }
  }
  if (!o.help) {
    // Help needs neither a design nor an output, but a bad option beside it has already failed in
    // the loop.
    if (o.design.empty()) return fail("no design given");
    if (o.modelPath.empty() && o.drawingPath.empty() && o.pngPath.empty())
      return fail("nothing to do: give -o, --drawing or --png");
  }
  *out = o;
  return true;
}

}  // namespace exporter
