// SPDX-License-Identifier: GPL-3.0-or-later
// The writers that need a large library of their own (the general asset library for OBJ and
// STL, lib3MF, cairo for the drawings, OpenGL for pictures) are modules, loaded on first use:
// a glTF export or a data sheet loads none of those libraries, which would take longer to
// load than the export takes.
#pragma once

#include <string>
#include <vector>

#include "export/assimp_writer.h"
#include "export/drawing.h"
#include "export/picture.h"
#include "export/threemf_writer.h"

namespace exporter {

// Each module's table; `build` tells a module of another build, which is refused.
struct AssetWriters {
  const char* build;
  decltype(&WriteObj) writeObj;
  decltype(&WriteStl) writeStl;
};
struct ThreeMfWriters {
  const char* build;
  decltype(&Write3mf) write3mf;
};
struct DrawingWriters {
  const char* build;
  decltype(&WriteSvgDrawing) writeSvg;
  decltype(&WritePdfDrawing) writePdf;
};
struct PictureWriters {
  const char* build;
  decltype(&RenderPicture) renderPicture;
};

// The module's table, loaded once; null with `error` set when it cannot be loaded.
const AssetWriters* LoadAssetWriters(std::string* error);
const ThreeMfWriters* LoadThreeMfWriters(std::string* error);
const DrawingWriters* LoadDrawingWriters(std::string* error);
const PictureWriters* LoadPictureWriters(std::string* error);

// Where the modules are looked for, in order: beside the installed program
// (<prefix>/bin/../<libdir>/wingloft), then the build tree's export folder.
std::vector<std::string> ModuleFolders();

// The build a module and the program must share.
const char* WriterBuild();

}  // namespace exporter

// Every module defines this one function: its table.
#define WINGLOFT_WRITER_MODULE(TABLE, ...)                                           \
  extern "C" __attribute__((visibility("default"))) const void* wingloft_writers() { \
    static const TABLE table{exporter::WriterBuild(), __VA_ARGS__};                  \
    return &table;                                                                   \
  }
