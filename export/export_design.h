// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a design file with the program's own reader and assembles plane 1 as the program
// draws it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "aircraft/aircraft_file.h"
#include "aircraft/plane_resources.h"
#include "export/export_plane.h"

namespace exporter {

// A design read from a file, or from a stream (standard input) to its end. False with `error`
// set (the reason the program would give) when it cannot be read; `notes` says which records
// were read other than as written (out of range), as the program would read them silently.
bool ReadDesign(const std::string& path, akf::Shape* shape, std::vector<std::string>* notes,
                std::string* error);
bool ReadDesignStream(std::FILE* stream, akf::Shape* shape, std::vector<std::string>* notes,
                      std::string* error);

// Plane 1 of a design. False with `error` set when a part cannot be loaded.
bool AssembleDesign(const akf::Shape& shape, ExportPlane* out, std::string* error);
// The same for a design file, named after it.
bool AssembleDesign(const std::string& designPath, ExportPlane* out, std::string* error);

// The plane the program holds now: plane `plane` (1 or 2) of `planes` with its loaded parts
// in the colours they have now and its paint surfaces as painted, placed by `shape`'s changes
// (plane 2 has none); the pilot only behind a transparent canopy. The command line and the
// program write what this or AssembleDesign gives through the same writers.
bool CapturePlane(const aircraft::PlaneResources& planes, int plane, const akf::Shape& shape,
                  bool canopyOpaque, ExportPlane* out, std::string* error);

// A design's name from its file's: the name without folder and extension.
std::string TitleOfPath(const std::string& path);

}  // namespace exporter
