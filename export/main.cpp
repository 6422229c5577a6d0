// SPDX-License-Identifier: GPL-3.0-or-later
// wingloft-export: a design as a model, a drawing, a picture or a data sheet, from the
// command line.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "export/export_design.h"
#include "export/export_paint.h"
#include "export/flight_data.h"
#include "export/gltf_writer.h"
#include "export/model_file.h"
#include "export/output_file.h"
#include "export/picture.h"
#include "export/writer_modules.h"
#include "shell/command_line.h"

namespace {

// Turns one design into the outputs asked for on the command line, in a single pass through main.
// Options builds a table whose handlers fill a Request and refuse bad values, and main then checks
// the combination before it reads the design. The design becomes a shape, then one ExportPlane,
// repainted if --paint was given, and every output is made from that same plane. The order is
// fixed: data sheet, model to standard output, model and drawing files, picture. The first failure
// ends the run, and outputs already written stay.
constexpr const char* kProgram = "wingloft-export";

constexpr const char* kUsageLines =
    "Usage: wingloft-export [OPTION]... DESIGN.akf -o PLANE.glb|.gltf|.obj|.stl|.3mf [--span MM]\n"
    "       wingloft-export [OPTION]... DESIGN.akf --drawing PLAN.svg|PLAN.pdf [--span MM]\n"
    "       wingloft-export [OPTION]... DESIGN.akf --png PICTURE.png [--view VIEW] [--size WxH]\n"
    "       wingloft-export [OPTION]... DESIGN.akf --data\n";

constexpr const char* kAbout =
    "\n"
    "Exports plane 1 of a Wingloft design (.akf) as the program assembles it: the base model\n"
    "of each part group, the size and position changes, and the default paint. DESIGN.akf '-'\n"
    "reads the design from standard input; --default takes the all-defaults design instead.\n"
    "An output '-' is standard output, which must not be a terminal.\n"
    "\n";

constexpr const char* kClosing =
    "\n"
    "-o, --drawing and --png may be given together. A file that cannot be written is left as\n"
    "it was. A design record outside its range is read as the program reads it, with a\n"
    "warning.\n"
    "Exit status: 0 on success, 1 when the design cannot be read or an output cannot be\n"
    "written, 2 on a usage error.\n";

// What the command line asks for.
struct Request {
  bool defaultDesign = false;
  std::vector<std::string> operands;
  // gltfPath holds the -o path whatever the model format, .stl and .3mf included. An empty path
  // means that output was not asked for, and an empty paintPath keeps the default paint.
  std::string gltfPath, pngPath, drawingPath, paintPath;
  bool dataSheet = false;
  exporter::PictureOptions picture;
  exporter::ModelOptions model;  // --span, --paper
};

// The model formats -o writes, by the file's name; standard output gets binary glTF.
bool IsModelPath(const std::string& path) {
  // "-" has no extension and so no format; it needs its own test to be accepted.
  const auto format = exporter::FormatOfPath(path);
  return path == "-" || (format && !exporter::IsDrawing(*format));
}

// The handlers keep a reference to `r`, so the Request must outlive the returned table. The table
// serves both Parse and the help text, so a new option here shows up in both.
std::vector<cli::Option> Options(Request& r) {
  return {
      {"output", 'o', "FILE",
       "write a model, the format by the extension: .glb or .gltf,\n"
       "glTF 2.0 (binary, or text with embedded data), metres, +Y up,\n"
       "right-handed, the nose towards +Z; .obj, Wavefront OBJ with its\n"
       ".mtl and the paint as PNG files beside it, the same axes;\n"
       ".stl or .3mf, for printing: every part a closed solid,\n"
       "millimetres, Z up (binary STL; 3MF with one named object a part)",
       [&r](const char* v, std::string* error) {
         r.gltfPath = v;
         if (IsModelPath(r.gltfPath)) return true;
         *error = "-o takes a .glb, .gltf, .obj, .stl or .3mf file";
         return false;
       }},
      {"drawing", 0, "FILE",
       "a three-view drawing, full size: .svg (one sheet) or .pdf (tiled\n"
       "onto pages with overlap marks when it does not fit one)",
       [&r](const char* v, std::string* error) {
         r.drawingPath = v;
         const auto format = exporter::FormatOfPath(r.drawingPath);
         // "-" has no format here either, so a drawing cannot be sent to standard output.
         if (format && exporter::IsDrawing(*format)) return true;
         *error = "--drawing takes a .svg or .pdf file";
         return false;
       }},
      {"span", 0, "MM",
       "scale the plane to this wing span in millimetres, 10 to 100000\n"
       "(default: the design's own size, a model unit being a foot)",
       [&r](const char* v, std::string* error) {
         char* end = nullptr;
         const double mm = std::strtod(v, &end);
         // `end != v` refuses text with no number, `*end == 0` refuses a tail as in "1200mm", and
         // the range test refuses NaN, which fails both comparisons. The 0 that means the design's
         // own size cannot be given here.
         if (end != v && *end == 0 && mm >= 10 && mm <= 100000) {
           r.model.spanMm = mm;
           return true;
         }
         *error = "--span takes a wing span in millimetres, 10 to 100000";
         return false;
       }},
      {"paper", 0, "SIZE", "a4 or letter: the pages of a PDF drawing (default a4)",
       [&r](const char* v, std::string* error) {
         const std::string paper = v;
         if (paper == "a4" || paper == "A4" || paper == "letter" || paper == "Letter") {
           r.model.paper =
               paper[0] == 'a' || paper[0] == 'A' ? exporter::Paper::A4 : exporter::Paper::Letter;
           return true;
         }
         *error = "--paper takes a4 or letter";
         return false;
       }},
      {"png", 0, "FILE",
       "render a picture of the plane on a transparent background,\n"
       "framed to fit; needs no display",
       [&r](const char* v, std::string*) {
         // No extension is asked for: the bytes are PNG whatever the name, and "-" goes to
         // standard output.
         r.pngPath = v;
         return true;
       }},
      {"view", 0, "VIEW", "side, top, front or three-quarter (default three-quarter)",
       [&r](const char* v, std::string* error) {
         if (exporter::ParseView(v, &r.picture.view)) return true;
         *error = "--view takes side, top, front or three-quarter";
         return false;
       }},
      {"size", 0, "WxH", "picture size in pixels, 16 to 8192 each (default 1024x768)",
       [&r](const char* v, std::string* error) {
         unsigned w = 0, h = 0;
         // `extra` catches a tail: "800x600" fills two fields and passes, while "800x600px" fills
         // three and "800x" only one, and both are refused.
         char extra = 0;
         if (std::sscanf(v, "%ux%u%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 ||
             h > 8192) {
           *error = "--size takes WxH, each 16 to 8192 pixels";
           return false;
         }
         r.picture.width = w;
         r.picture.height = h;
         return true;
       }},
      {"paint", 0, "FILE",
       "paint with a paint scheme (.png) saved by the program instead\n"
       "of the default paint; it must be painted on the design's parts",
       [&r](const char* v, std::string*) {
         r.paintPath = v;
         return true;
       }},
      {"data", 0, nullptr,
       "print the design's data sheet: wing area, span, aspect ratio,\n"
       "mass, wing loading, centre of gravity, neutral point, static\n"
       "margin and stall speed, as the Real flight model computes them",
       [&r](const char*, std::string*) {
         r.dataSheet = true;
         return true;
       }},
      {"default", 0, nullptr, "export the all-defaults design (no DESIGN.akf)",
       [&r](const char*, std::string*) {
         r.defaultDesign = true;
         return true;
       }},
      {"help", 'h', nullptr, "show this help and exit", nullptr},
      {"version", 'V', nullptr, "show the version and exit", nullptr},
  };
}

std::string HelpText(const std::vector<cli::Option>& options) {
  return std::string(kUsageLines) + kAbout + "Options:\n" + cli::OptionLines(options) + kClosing;
}

// Writes a whole output: a file replaced only once complete, or standard output.
bool WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  if (path != "-") return exporter::WriteWholeFile(path, bytes, error);
  size_t done = 0;
  // write may take only part of the bytes, as a pipe can, so the loop goes on from `done` until
  // all are out.
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    // A signal that came before any byte was written is no failure; the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = std::string("standard output: ") + std::strerror(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

int UsageError(const std::string& message) {
  return cli::UsageError(kProgram, kUsageLines, message);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Request r;
  const std::vector<cli::Option> options = Options(r);
  // Comes before Parse and the checks below, so help and version need neither a design nor an
  // output.
  switch (cli::FindHelpOrVersion(argc, argv)) {
    case cli::Early::Help:
      std::fputs(HelpText(options).c_str(), stdout);
      return 0;
    case cli::Early::Version:
      std::fputs(cli::VersionText(kProgram).c_str(), stdout);
      return 0;
    case cli::Early::None:
      break;
  }
  std::string error;
  if (!cli::Parse(argc, argv, options, &r.operands, &error)) return UsageError(error);
  // Past these three checks there is exactly one operand, or none with --default, and operands[0]
  // below relies on that.
  if (r.operands.size() > 1) return UsageError("more than one design given");
  if (r.defaultDesign && !r.operands.empty()) return UsageError("--default takes no DESIGN.akf");
  if (!r.defaultDesign && r.operands.empty()) return UsageError("no design given");
  // --paint, --span, --view and the like only shape an output, so on their own they are refused.
  if (r.gltfPath.empty() && r.pngPath.empty() && r.drawingPath.empty() && !r.dataSheet)
    return UsageError("nothing to do: give -o, --drawing, --png or --data");
  if (r.gltfPath == "-" && r.pngPath == "-")
    return UsageError("only one output can go to standard output");
  // Binary output would garble a terminal.
  if ((r.gltfPath == "-" || r.pngPath == "-") && ::isatty(STDOUT_FILENO))
    return Fail("standard output is a terminal; give a file or redirect it");

  akf::Shape shape;
  std::vector<std::string> notes;
  const std::string design = r.defaultDesign ? "" : r.operands[0];
  // With --default nothing is read and `shape` stays as constructed, which is the all-defaults
  // design. Otherwise `notes` gathers the warnings printed below.
  const bool read =
      r.defaultDesign || (design == "-" ? exporter::ReadDesignStream(stdin, &shape, &notes, &error)
                                        : exporter::ReadDesign(design, &shape, &notes, &error));
  const std::string shown = design == "-" ? "standard input" : design;
  if (!read) return Fail(shown + ": " + error);
  // Warnings do not stop the export or change the exit status.
  for (const std::string& note : notes)
    std::fprintf(stderr, "%s: %s: warning: %s\n", kProgram, shown.c_str(), note.c_str());

  exporter::ExportPlane plane;
  if (!exporter::AssembleDesign(shape, &plane, &error))
    return Fail((r.defaultDesign ? std::string("the default design") : shown) + ": " + error);
  // After assembly, because the scheme is applied to the plane's parts, and before any output, so
  // that all are made from the repainted plane.
  if (!r.paintPath.empty()) {
    std::string note;
    if (!exporter::ApplyPaintScheme(r.paintPath, &plane, &error, &note)) return Fail(error);
    if (!note.empty()) std::fprintf(stderr, "%s: note: %s\n", kProgram, note.c_str());
  }
  // Works from the plane without r.model, so --span does not change the figures.
  if (r.dataSheet) {
    std::string text;
    if (!exporter::DataSheetText(plane, &text, &error)) return Fail(shown + ": " + error);
    std::fputs(text.c_str(), stdout);
  }
  // Set before the writers run, since the 3MF writer is given the title. The default design and
  // standard input have no file name to take one from.
  if (!r.defaultDesign && design != "-") plane.title = exporter::TitleOfPath(design);
  if (r.gltfPath == "-") {
    // WriteGltf takes metres a unit, hence the division: 304.8 mm a unit becomes 0.3048.
    const std::vector<uint8_t> bytes =
        exporter::WriteGltf(plane, exporter::GltfContainer::Binary, &error,
                            exporter::MillimetresPerUnit(plane, r.model.spanMm) / 1000);
    // No bytes means that the writer failed; this is tested first because WriteOutput would count
    // an empty vector as written.
    if (bytes.empty() || !WriteOutput(r.gltfPath, bytes, &error)) return Fail(error);
  }
  // Empty paths were not asked for, and "-" has been dealt with above.
  for (const std::string* path : {&r.gltfPath, &r.drawingPath})
    if (!path->empty() && *path != "-" && !exporter::WriteModelFile(plane, *path, r.model, &error))
      return Fail(error);
  if (!r.pngPath.empty()) {
    // Loaded only when a picture is wanted, so the other outputs do not depend on these writers
    // being available.
    const exporter::PictureWriters* writers = exporter::LoadPictureWriters(&error);
    if (!writers) return Fail(error);
    const std::vector<uint8_t> png = writers->renderPicture(plane, r.picture, &error);
    if (png.empty() || !WriteOutput(r.pngPath, png, &error)) return Fail(error);
  }
  return 0;
}
