// wingloft-export: a design as a glTF 2.0 model or a picture, from the command line.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "export/export_design.h"
#include "export/gltf_writer.h"
#include "export/output_file.h"
#include "export/picture.h"
#include "shell/command_line.h"

namespace {

constexpr const char* kProgram = "wingloft-export";

constexpr const char* kUsageLines =
    "Usage: wingloft-export [OPTION]... DESIGN.akf -o PLANE.glb|PLANE.gltf\n"
    "       wingloft-export [OPTION]... DESIGN.akf --png PICTURE.png [--view VIEW] [--size WxH]\n";

constexpr const char* kAbout =
    "\n"
    "Exports plane 1 of a Wingloft design (.akf) as the program assembles it: the base model\n"
    "of each part group, the size and position changes, and the default paint. DESIGN.akf '-'\n"
    "reads the design from standard input; --default takes the all-defaults design instead.\n"
    "An output '-' is standard output, which must not be a terminal.\n"
    "\n";

constexpr const char* kClosing =
    "\n"
    "Both -o and --png may be given. A file that cannot be written is left as it was. A design\n"
    "record outside its range is read as the program reads it, with a warning.\n"
    "Exit status: 0 on success, 1 when the design cannot be read or an output cannot be\n"
    "written, 2 on a usage error.\n";

// What the command line asks for.
struct Request {
  bool defaultDesign = false;
  std::vector<std::string> operands;
  std::string gltfPath, pngPath;
  exporter::PictureOptions picture;
};

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The model formats -o writes, by the file's name; standard output gets binary glTF.
enum class ModelFormat { None, Glb, Gltf };
ModelFormat ModelFormatOf(const std::string& path) {
  if (path == "-" || EndsWith(path, ".glb")) return ModelFormat::Glb;
  if (EndsWith(path, ".gltf")) return ModelFormat::Gltf;
  return ModelFormat::None;
}

std::vector<cli::Option> Options(Request& r) {
  return {
      {"output", 'o', "FILE",
       "write a glTF 2.0 model: .glb (binary) or .gltf (text, embedded\n"
       "data); metres, +Y up, right-handed, the nose towards +Z",
       [&r](const char* v, std::string* error) {
         r.gltfPath = v;
         if (ModelFormatOf(r.gltfPath) != ModelFormat::None) return true;
         *error = "-o takes a .glb or .gltf file";
         return false;
       }},
      {"png", 0, "FILE",
       "render a picture of the plane on a transparent background,\n"
       "framed to fit; needs no display",
       [&r](const char* v, std::string*) {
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
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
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
  if (r.operands.size() > 1) return UsageError("more than one design given");
  if (r.defaultDesign && !r.operands.empty()) return UsageError("--default takes no DESIGN.akf");
  if (!r.defaultDesign && r.operands.empty()) return UsageError("no design given");
  if (r.gltfPath.empty() && r.pngPath.empty()) return UsageError("nothing to do: give -o or --png");
  if (r.gltfPath == "-" && r.pngPath == "-")
    return UsageError("only one output can go to standard output");
  // Binary output would garble a terminal.
  if ((r.gltfPath == "-" || r.pngPath == "-") && ::isatty(STDOUT_FILENO))
    return Fail("standard output is a terminal; give a file or redirect it");

  akf::Shape shape;
  std::vector<std::string> notes;
  const std::string design = r.defaultDesign ? "" : r.operands[0];
  const bool read =
      r.defaultDesign || (design == "-" ? exporter::ReadDesignStream(stdin, &shape, &notes, &error)
                                        : exporter::ReadDesign(design, &shape, &notes, &error));
  const std::string shown = design == "-" ? "standard input" : design;
  if (!read) return Fail(shown + ": " + error);
  for (const std::string& note : notes)
    std::fprintf(stderr, "%s: %s: warning: %s\n", kProgram, shown.c_str(), note.c_str());

  exporter::ExportPlane plane;
  if (!exporter::AssembleDesign(shape, &plane, &error))
    return Fail((r.defaultDesign ? std::string("the default design") : shown) + ": " + error);
  if (!r.gltfPath.empty()) {
    const auto container = ModelFormatOf(r.gltfPath) == ModelFormat::Glb
                               ? exporter::GltfContainer::Binary
                               : exporter::GltfContainer::Text;
    const std::vector<uint8_t> bytes = exporter::WriteGltf(plane, container, &error);
    if (bytes.empty() || !WriteOutput(r.gltfPath, bytes, &error)) return Fail(error);
  }
  if (!r.pngPath.empty()) {
    const std::vector<uint8_t> png = exporter::RenderPicture(plane, r.picture, &error);
    if (png.empty() || !WriteOutput(r.pngPath, png, &error)) return Fail(error);
  }
  return 0;
}
