// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program and its tools write goes through files::ReplaceFile: a scan of the
// sources for any other way to create or write a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Calls that open, create, rename or write a file by path, or hand a path to a library that
// writes it. Writing to memory (stbi_write_png_to_func, cairo's _for_stream, assimp's exporter
// given an IO handler, a tinygltf stream) is what a writer does before handing the bytes over.
const std::regex& FileWriting() {
  static const std::regex re(
      R"(\bO_(WRONLY|RDWR|CREAT|TRUNC|TMPFILE|APPEND)\b)"
      R"(|\bfopen\s*\([^;]*,\s*"[^"]*[wa+][^"]*"\s*\))"
      R"(|\bofstream\b|\bstd::(fstream|filebuf)\b)"
      R"(|\b(rename|renameat2?|linkat|link|creat|mkstemps?|mkostemps?|truncate)\s*\()"
      R"(|\b(fs|filesystem)::(rename|copy|copy_file|resize_file)\s*\()"
      R"(|\bstbi_write_(png|bmp|tga|jpg|hdr)\s*\()"
      R"(|\bpng_init_io\b|\bcairo_surface_write_to_png\s*\()"
      R"(|\bcairo_(pdf|svg|ps)_surface_create\s*\()"
      R"(|\bWriteGltfSceneToFile\b|[Ww]rite_?[Tt]o_?[Ff]ile)"
      R"(|\bQ(Save)?File\b|\bQIODevice::(WriteOnly|ReadWrite|Append|Truncate)\b)");
  return re;
}

// The asset library's exporter writes through the file system unless it is given an IO
// handler of the caller's (memory).
const std::regex& LibraryExport() {
  static const std::regex re(R"(\.Export\s*\()");
  return re;
}

// Lines of a source that write a file, comments left out.
std::vector<std::string> WritingLines(const std::string& text) {
  const bool exportsToMemory = text.find("SetIOHandler(") != std::string::npos;
  std::vector<std::string> found;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t comment = line.find("//");
    const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
    if (std::regex_search(code, FileWriting()) ||
        (!exportsToMemory && std::regex_search(code, LibraryExport())))
      found.push_back(line);
  }
  return found;
}

// The scan catches the ways a writer could bypass the routine, and lets the ways to memory by.
TEST(SingleWriter, TheScanSeesEveryWayToWriteAFile) {
  for (const char* bypass : {
           R"(FILE* f = std::fopen(path, "wb");)",
           R"(FILE* f = fopen(path.c_str(), "r+");)",
           R"(std::ofstream out(path, std::ios::binary);)",
           R"(std::fstream both(path);)",
           R"(int fd = ::open(path, O_WRONLY | O_CREAT, 0666);)",
           R"(if (::rename(tmp.c_str(), path.c_str()) != 0))",
           R"(std::filesystem::copy_file(from, to);)",
           R"(stbi_write_png(path, w, h, 4, pixels, w * 4);)",
           R"(cairo_surface_t* s = cairo_pdf_surface_create(path, 100, 100);)",
           R"(exporter.Export(scene, "stl", path);)",
           R"(writer->WriteToFile(path);)",
           R"(lib3mf_writer_writetofileutf8(writer, path);)",
           R"(QSaveFile file(name);)",
       })
    EXPECT_EQ(WritingLines(bypass).size(), 1u) << bypass;
  for (const char* fine : {
           R"(FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));)",
           R"(FILE* f = std::fopen(path, "rb");)",
           R"(std::FILE* status = std::fopen("/proc/self/status", "r");)",
           "#include <fstream>",
           R"(std::ifstream status("/proc/self/status");)",
           R"(stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4);)",
           R"(cairo_pdf_surface_create_for_stream(write, &out, 100, 100);)",
           R"(const aiExportDataBlob* blob = exporter.ExportToBlob(scene, "stl");)",
           "exporter.SetIOHandler(new MemoryFiles(files));\nexporter.Export(&scene, \"obj\", "
           "name);",
           R"(lib3mf_writer_writetobuffer(writer, bytes.data(), size);)",
           R"(// std::ofstream was used here once)",
       })
    EXPECT_TRUE(WritingLines(fine).empty()) << fine;
}

// Only the routine itself writes files, in every folder the program and its tools are built
// from; tests, benchmarks and fuzzers set up their own fixtures.
TEST(SingleWriter, NoWriterBypassesTheRoutine) {
  const fs::path root = WINGLOFT_SOURCE_DIR;
  const std::vector<std::string> allowed = {
      "shell/files/file_replace.cpp",
      // The art generator runs at build time and writes only into the build tree.
      "assets/generator/image.cpp",
      "assets/generator/main.cpp",
  };
  const std::vector<std::string> skipped = {"tests",   "bench",     "fuzz", "build",
                                            "scripts", "packaging", ".git", ".tools"};
  size_t scanned = 0;
  std::vector<std::string> bypasses;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path relative = it->path().lexically_relative(root);
    const std::string first = relative.begin()->string();
    if (it.depth() == 0 && (std::find(skipped.begin(), skipped.end(), first) != skipped.end() ||
                            first.rfind("build", 0) == 0)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension();
    if (!fs::is_regular_file(it->symlink_status()) ||
        (ext != ".cpp" && ext != ".h" && ext != ".c" && ext != ".cc"))
      continue;
    ++scanned;
    if (std::find(allowed.begin(), allowed.end(), relative.string()) != allowed.end()) continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& line : WritingLines(text.str()))
      bypasses.push_back(relative.string() + ": " + line);
  }
  EXPECT_GT(scanned, 50u) << "the sources were not found at " << root;
  std::string report;
  for (const std::string& b : bypasses) report += "\n  " + b;
  EXPECT_TRUE(bypasses.empty()) << "files written without files::ReplaceFile:" << report;
}

}  // namespace
